#include "lib/namematch.h"

#include <bitset>

#include "lib/bounded_string.h"

namespace {

// Patterns are at most a PathStr long; state I means "pattern[I] comes next".
constexpr std::size_t kMaxStates = PathStr::kCapacity + 1;
using States = std::bitset<kMaxStates>;

// Adds the states reachable without consuming a byte: past a *, and past a ?
// that may match nothing.
template <class Ch>
void Close(States& S, std::basic_string_view<Ch> P, const States& Optional) {
  for (std::size_t I = 0; I < P.size(); ++I)
    if (S[I] && (P[I] == Ch('*') || Optional[I])) S[I + 1] = true;
}

// ASCII letters in upper case; every other character is itself.
template <class Ch>
Ch Fold(Ch C) {
  return (C >= Ch('a') && C <= Ch('z')) ? static_cast<Ch>(C - 0x20) : C;
}

template <class Ch>
void Step(States& S, std::basic_string_view<Ch> P, Ch C, const States& Optional) {
  States Next;
  for (std::size_t I = 0; I < P.size(); ++I) {
    if (!S[I]) continue;
    Ch Q = P[I];
    if (Q == Ch('*'))
      Next[I] = true;
    else if (Q == Ch('?') || Fold(Q) == Fold(C))
      Next[I + 1] = true;
  }
  Close(Next, P, Optional);
  S = Next;
}

template <class Ch>
bool Matches(std::basic_string_view<Ch> Name, std::basic_string_view<Ch> Pattern) {
  if (Pattern.empty() || Pattern.size() >= kMaxStates) return false;
  States Optional;
  for (std::size_t I = Pattern.size(); I-- > 0;) {
    if (Pattern[I] != Ch('?')) continue;
    std::size_t J = I;
    while (J < Pattern.size() && Pattern[J] == Ch('?')) ++J;
    Optional[I] = (J == Pattern.size() || Pattern[J] == Ch('.'));
  }
  States S;
  S[0] = true;
  Close(S, Pattern, Optional);
  for (Ch C : Name) {
    Step(S, Pattern, C, Optional);
    if (S.none()) return false;
  }
  if (S[Pattern.size()]) return true;
  if (Name.find(Ch('.')) != Name.npos) return false;
  Step(S, Pattern, Ch('.'), Optional);
  return S[Pattern.size()];
}

}  // namespace

bool NameMatches(std::string_view Name, std::string_view Pattern) {
  return Matches(Name, Pattern);
}

bool NameMatches(std::u16string_view Name, std::u16string_view Pattern) {
  return Matches(Name, Pattern);
}

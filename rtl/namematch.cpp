#include "rtl/namematch.h"

#include <bitset>

#include "lib/bounded_string.h"
#include "lib/stringu.h"

namespace {

// Patterns are at most a PathStr long; state I means "pattern[I] comes next".
constexpr std::size_t kMaxStates = PathStr::kCapacity + 1;
using States = std::bitset<kMaxStates>;

// Adds the states reachable without consuming a byte: past a *, and past a ?
// that may match nothing.
void Close(States& S, std::string_view P, const States& Optional) {
  for (std::size_t I = 0; I < P.size(); ++I)
    if (S[I] && (P[I] == '*' || Optional[I])) S[I + 1] = true;
}

void Step(States& S, std::string_view P, char C, const States& Optional) {
  States Next;
  for (std::size_t I = 0; I < P.size(); ++I) {
    if (!S[I]) continue;
    char Q = P[I];
    if (Q == '*')
      Next[I] = true;
    else if (Q == '?' || UpperChar(Q) == UpperChar(C))
      Next[I + 1] = true;
  }
  Close(Next, P, Optional);
  S = Next;
}

}  // namespace

bool NameMatches(std::string_view Name, std::string_view Pattern) {
  if (Pattern.empty() || Pattern.size() >= kMaxStates) return false;
  States Optional;
  for (std::size_t I = Pattern.size(); I-- > 0;) {
    if (Pattern[I] != '?') continue;
    std::size_t J = I;
    while (J < Pattern.size() && Pattern[J] == '?') ++J;
    Optional[I] = (J == Pattern.size() || Pattern[J] == '.');
  }
  States S;
  S[0] = true;
  Close(S, Pattern, Optional);
  for (char C : Name) {
    Step(S, Pattern, C, Optional);
    if (S.none()) return false;
  }
  if (S[Pattern.size()]) return true;
  if (Name.find('.') != std::string_view::npos) return false;
  Step(S, Pattern, '.', Optional);
  return S[Pattern.size()];
}

#include "lib/namematch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A set of states sized to the pattern, state I meaning "pattern[I] comes
// next": its words in place for the patterns people type, on the heap for
// longer ones.
class States {
 public:
  explicit States(std::size_t Count) : n_((Count + 63) / 64) {
    if (n_ > kInPlace) heap_.resize(n_);
  }
  bool operator[](std::size_t I) const { return (Words()[I / 64] >> (I % 64)) & 1; }
  void Set(std::size_t I) { Words()[I / 64] |= std::uint64_t{1} << (I % 64); }
  void Clear() { std::fill(Words(), Words() + n_, 0); }
  bool None() const {
    return std::all_of(Words(), Words() + n_, [](auto W) { return W == 0; });
  }
  void Swap(States& O) { std::swap_ranges(Words(), Words() + n_, O.Words()); }

 private:
  static constexpr std::size_t kInPlace = 4;
  std::uint64_t* Words() { return heap_.empty() ? here_ : heap_.data(); }
  const std::uint64_t* Words() const { return heap_.empty() ? here_ : heap_.data(); }
  std::size_t n_;
  std::uint64_t here_[kInPlace] = {};
  std::vector<std::uint64_t> heap_;
};

// Adds the states reachable without consuming a byte: past a *, and past a ?
// that may match nothing.
template <class Ch>
void Close(States& S, std::basic_string_view<Ch> P, const States& Optional) {
  for (std::size_t I = 0; I < P.size(); ++I)
    if (S[I] && (P[I] == Ch('*') || Optional[I])) S.Set(I + 1);
}

// ASCII letters in upper case; every other character is itself.
template <class Ch>
Ch Fold(Ch C) {
  return (C >= Ch('a') && C <= Ch('z')) ? static_cast<Ch>(C - 0x20) : C;
}

template <class Ch>
void Step(States& S, States& Next, std::basic_string_view<Ch> P, Ch C, const States& Optional) {
  Next.Clear();
  for (std::size_t I = 0; I < P.size(); ++I) {
    if (!S[I]) continue;
    Ch Q = P[I];
    if (Q == Ch('*'))
      Next.Set(I);
    else if (Q == Ch('?') || Fold(Q) == Fold(C))
      Next.Set(I + 1);
  }
  Close(Next, P, Optional);
  S.Swap(Next);
}

template <class Ch>
bool Matches(std::basic_string_view<Ch> Name, std::basic_string_view<Ch> Pattern) {
  if (Pattern.empty()) return false;
  const std::size_t Count = Pattern.size() + 1;
  States Optional(Count), S(Count), Next(Count);
  for (std::size_t I = Pattern.size(); I-- > 0;) {
    if (Pattern[I] != Ch('?')) continue;
    std::size_t J = I;
    while (J < Pattern.size() && Pattern[J] == Ch('?')) ++J;
    if (J == Pattern.size() || Pattern[J] == Ch('.')) Optional.Set(I);
  }
  S.Set(0);
  Close(S, Pattern, Optional);
  for (Ch C : Name) {
    Step(S, Next, Pattern, C, Optional);
    if (S.None()) return false;
  }
  if (S[Pattern.size()]) return true;
  if (Name.find(Ch('.')) != Name.npos) return false;
  Step(S, Next, Pattern, Ch('.'), Optional);
  return S[Pattern.size()];
}

}  // namespace

bool NameMatches(std::string_view Name, std::string_view Pattern) {
  return Matches(Name, Pattern);
}

bool NameMatches(std::u16string_view Name, std::u16string_view Pattern) {
  return Matches(Name, Pattern);
}

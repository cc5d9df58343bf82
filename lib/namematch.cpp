#include "lib/namematch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lib/utf8.h"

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

// Adds the states reachable without consuming a character: past a *, and
// past a ? that may match nothing.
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

// The length of the character that starts at Name[I]. A name that is UTF-8
// throughout is cut into code points (a lone surrogate's three bytes are one),
// any other into bytes, as a name in a DOS code page is; in UTF-16 a pair of
// surrogates is one character.
std::size_t CharLength(std::string_view Name, std::size_t I, bool Utf8) {
  if (!Utf8 || static_cast<unsigned char>(Name[I]) < 0x80) return 1;
  return Utf8CharAt(Name, I).Length;
}
std::size_t CharLength(std::u16string_view Name, std::size_t I, bool) {
  bool Pair = Name[I] >= 0xD800 && Name[I] <= 0xDBFF && I + 1 < Name.size() &&
              Name[I + 1] >= 0xDC00 && Name[I + 1] <= 0xDFFF;
  return Pair ? 2 : 1;
}

bool CutIntoCodePoints(std::string_view Name) {
  for (std::size_t I = 0; I < Name.size();) {
    if (static_cast<unsigned char>(Name[I]) < 0x80) {
      ++I;
      continue;
    }
    std::size_t Length = Utf8CharAt(Name, I).Length;
    if (Length == 0) return false;
    I += Length;
  }
  return true;
}
bool CutIntoCodePoints(std::u16string_view) {
  return false;
}

// Consumes one character of the name, the Length units at C: a ? takes it
// whole, and a character of more than one unit matches only the same units
// in the pattern.
template <class Ch>
void Step(States& S, States& Next, std::basic_string_view<Ch> P, const Ch* C, std::size_t Length,
          const States& Optional) {
  Next.Clear();
  const Ch Folded = Fold(C[0]);
  for (std::size_t I = 0; I < P.size(); ++I) {
    if (!S[I]) continue;
    Ch Q = P[I];
    if (Q == Ch('*'))
      Next.Set(I);
    else if (Q == Ch('?'))
      Next.Set(I + 1);
    else if (Length == 1 ? Fold(Q) == Folded
                         : P.substr(I, Length) == std::basic_string_view<Ch>(C, Length))
      Next.Set(I + Length);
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
  const bool Utf8 = CutIntoCodePoints(Name);
  for (std::size_t I = 0; I < Name.size();) {
    std::size_t Length = CharLength(Name, I, Utf8);
    Step(S, Next, Pattern, Name.data() + I, Length, Optional);
    if (S.None()) return false;
    I += Length;
  }
  if (S[Pattern.size()]) return true;
  if (Name.find(Ch('.')) != Name.npos) return false;
  const Ch FullStop = Ch('.');
  Step(S, Next, Pattern, &FullStop, 1, Optional);
  return S[Pattern.size()];
}

}  // namespace

bool NameMatches(std::string_view Name, std::string_view Pattern) {
  return Matches(Name, Pattern);
}

bool NameMatches(std::u16string_view Name, std::u16string_view Pattern) {
  return Matches(Name, Pattern);
}

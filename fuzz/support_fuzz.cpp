// Fuzzes the support routines and the name matcher against the properties
// they promise. The first byte picks the routine and its small arguments; the
// rest of the input is split at the first NUL into two strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lib/doshu.h"
#include "lib/namematch.h"
#include "lib/stringu.h"

namespace {

void Check(bool Ok) {
  if (!Ok) std::abort();
}

// ASCII letters in upper case, from a table spelt out here apart from the
// product; every other byte is itself.
char ModelUpper(char C) {
  static const std::string_view Lower = "abcdefghijklmnopqrstuvwxyz",
                                Upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::size_t At = Lower.find(C);
  return At == std::string_view::npos ? C : Upper[At];
}

bool EqCi(char A, char B) {
  return ModelUpper(A) == ModelUpper(B);
}

// The length of the UTF-8 sequence at N[J], by the table of well-formed
// sequences (the surrogates' ED A0..BF xx kept), or 0 where none starts.
std::size_t ModelSequence(std::string_view N, std::size_t J) {
  struct Form {
    unsigned char Lead0, Lead1, Second0, Second1;
    std::size_t Length;
  } static const Forms[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4},
      {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  auto Byte = [&](std::size_t K) { return static_cast<unsigned char>(N[J + K]); };
  for (const Form& F : Forms) {
    if (Byte(0) < F.Lead0 || Byte(0) > F.Lead1) continue;
    if (J + F.Length > N.size()) return 0;
    if (F.Length > 1 && (Byte(1) < F.Second0 || Byte(1) > F.Second1)) return 0;
    for (std::size_t K = 2; K < F.Length; ++K)
      if (Byte(K) < 0x80 || Byte(K) > 0xBF) return 0;
    return F.Length;
  }
  return 0;
}

// The name's characters, as their lengths in bytes: the code points of a name
// that is UTF-8 throughout, else its bytes.
std::vector<std::size_t> ModelCharacters(std::string_view N) {
  std::vector<std::size_t> Lengths;
  for (std::size_t J = 0; J < N.size();) {
    std::size_t L = ModelSequence(N, J);
    if (L == 0) return std::vector<std::size_t>(N.size(), 1);
    Lengths.push_back(L);
    J += L;
  }
  return Lengths;
}

// The matching rules written as a recursion over (pattern position, name
// character) pairs: a ? takes one character, and a character of several bytes
// matches only those bytes in the pattern.
bool Reference(std::string_view P, std::string_view N) {
  const std::vector<std::size_t> Lengths = ModelCharacters(N);
  std::vector<std::size_t> Starts(1, 0);
  for (std::size_t L : Lengths) Starts.push_back(Starts.back() + L);
  const std::size_t Chars = Lengths.size();
  std::vector<signed char> Memo((P.size() + 1) * (Chars + 1), -1);
  auto Optional = [&](std::size_t I) {
    while (I < P.size() && P[I] == '?') ++I;
    return I == P.size() || P[I] == '.';
  };
  auto Same = [&](std::size_t I, std::size_t J) {
    if (Lengths[J] == 1) return EqCi(P[I], N[Starts[J]]);
    return P.substr(I, Lengths[J]) == N.substr(Starts[J], Lengths[J]);
  };
  auto Go = [&](auto&& Self, std::size_t I, std::size_t J) -> bool {
    signed char& M = Memo[I * (Chars + 1) + J];
    if (M >= 0) return M;
    bool R;
    if (I == P.size())
      R = J == Chars;
    else if (P[I] == '*')
      R = Self(Self, I + 1, J) || (J < Chars && Self(Self, I, J + 1));
    else if (P[I] == '?')
      R = (J < Chars && Self(Self, I + 1, J + 1)) || (Optional(I) && Self(Self, I + 1, J));
    else
      R = J < Chars && Same(I, J) && Self(Self, I + Lengths[J], J + 1);
    M = R;
    return R;
  };
  return Go(Go, 0, 0);
}

bool ReferenceMatches(std::string_view Name, std::string_view Pattern) {
  if (Pattern.empty()) return false;
  if (Reference(Pattern, Name)) return true;
  return Name.find('.') == std::string_view::npos && Reference(Pattern, std::string(Name) + ".");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0) return 0;
  std::string_view In(reinterpret_cast<const char*>(Data + 1), Size - 1);
  std::size_t Nul = In.find('\0');
  std::string_view A = In.substr(0, Nul),
                   B = Nul == std::string_view::npos ? "" : In.substr(Nul + 1);
  std::uint8_t Pick = Data[0];
  ShortString S(A);

  switch (Pick % 8) {
    case 0: {
      ShortString U = UpperString(S);
      Check(U.size() == S.size());
      for (std::size_t I = 0; I < S.size(); ++I) Check(U.data()[I] == ModelUpper(S.data()[I]));
      break;
    }
    case 1: {
      std::uint8_t Count = static_cast<std::uint8_t>(B.empty() ? Pick : B[0]);
      ShortString R = RepeatString(S, Count);
      std::size_t Want = std::min<std::size_t>(255, S.size() * Count);
      Check(R.size() == Want);
      for (std::size_t I = 0; I < R.size(); ++I) Check(R.data()[I] == S.data()[I % S.size()]);
      break;
    }
    case 2: {
      auto Side = static_cast<TPad>((Pick >> 3) % 4);
      char Ch = B.empty() ? ' ' : B[0];
      ShortString T = TrimChar(S, Side, Ch);
      Check(T.size() <= S.size());
      Check(S.view().find(T.view()) != std::string_view::npos);
      if (Side == OnLeft || Side == OnCenter) Check(T.At(1) != static_cast<unsigned char>(Ch));
      if (Side == OnRight || Side == OnCenter)
        Check(T.At(T.size()) != static_cast<unsigned char>(Ch));
      if (Side > OnRight) Check(T == S.view());
      break;
    }
    case 3: {
      ShortString P = PutSlash(S);
      Check(P.size() >= S.size() && P.size() <= 255);
      Check(P.view().substr(0, S.size()) == S.view());
      break;
    }
    case 4: {
      DirStr D = PredDir(DirStr(A));
      Check(D.size() <= 67);
      break;
    }
    case 5: {
      PathStr M = MaskWildcards(PathStr(A), PathStr(B));
      Check(M.size() <= 79);
      if (B.empty()) Check(M == PathStr(A).view());
      break;
    }
    default: {
      Check(NameMatches(B, A) == ReferenceMatches(B, A));
      break;
    }
  }
  return 0;
}

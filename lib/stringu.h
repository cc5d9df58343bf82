// String helpers on bounded strings: ASCII upper case, repetition, trimming of
// one character. Pure and total: every routine takes its strings by value and
// returns a new one. The view forms serve the extractor's per-line path, which
// compares lines without building strings.
#ifndef TREVANT_LIB_STRINGU_H_
#define TREVANT_LIB_STRINGU_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/bounded_string.h"

// The side on which TrimChar trims. Other values are possible and trim nothing.
enum TPad : std::uint8_t { OnLeft = 0, OnCenter = 1, OnRight = 2 };

// a..z become A..Z; every other byte, 0x80 and above included, is unchanged.
inline char UpperChar(char C) {
  return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 0x20) : C;
}

ShortString UpperString(ShortString S);

// S appended Count times, cut to 255 bytes.
ShortString RepeatString(ShortString S, std::uint8_t Count);

// S without the runs of Ch on the side(s) named by TypeOTrim.
ShortString TrimChar(ShortString S, TPad TypeOTrim, char Ch);

// TrimChar on a view: the kept part of S, as a view into S.
inline std::string_view TrimView(std::string_view S, TPad TypeOTrim, char Ch) {
  std::size_t A = 0, B = S.size();  // the kept bytes are [A, B)
  if (TypeOTrim == OnLeft || TypeOTrim == OnCenter)
    while (A < B && S[A] == Ch) ++A;
  if (TypeOTrim == OnCenter || TypeOTrim == OnRight)
    while (B > A && S[B - 1] == Ch) --B;
  return S.substr(A, B - A);
}

// True when UpperString(S) begins with Upper, resp. equals it exactly.
inline bool StartsUpper(std::string_view S, std::string_view Upper) {
  if (S.size() < Upper.size()) return false;
  for (std::size_t I = 0; I < Upper.size(); ++I)
    if (UpperChar(S[I]) != Upper[I]) return false;
  return true;
}

inline bool EqualsUpper(std::string_view S, std::string_view Upper) {
  return S.size() == Upper.size() && StartsUpper(S, Upper);
}

// True when A and B are the same but for the case of ASCII letters.
inline bool EqualsFolded(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t I = 0; I < A.size(); ++I)
    if (UpperChar(A[I]) != UpperChar(B[I])) return false;
  return true;
}

// The length of Path's directory part: up to and with its last separator,
// one of Seps; 0 when it has none. The rest is its name.
inline std::size_t DirPartSize(std::string_view Path, std::string_view Seps) {
  const std::size_t Cut = Path.find_last_of(Seps);
  return Cut == std::string_view::npos ? 0 : Cut + 1;
}

#endif  // TREVANT_LIB_STRINGU_H_

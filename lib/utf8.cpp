/*
 * Converts between UTF-8 and UTF-16 and checks whether bytes are UTF-8. Utf8CharAt is the one
 * strict decoder: Utf16FromUtf8, IsWholeUtf8 and Utf8WholeLength step through text by the length
 * it returns, where 0 means no character starts there. Lone surrogates pass in both directions, so
 * a UTF-16 name that holds one survives the round trip; malformed UTF-8 does not, as it becomes
 * U+FFFD.
 */
#include "lib/utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// Writes C in the shortest form, six bits to each byte after the first. Surrogates are not
// refused: a lone one takes the three-byte branch.
void PutUtf8(std::string& Out, std::uint32_t C) {
  if (C < 0x80) {
    Out.push_back(static_cast<char>(C));
  } else if (C < 0x800) {
    Out.push_back(static_cast<char>(0xC0 | C >> 6));
    Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  } else if (C < 0x10000) {
    Out.push_back(static_cast<char>(0xE0 | C >> 12));
    Out.push_back(static_cast<char>(0x80 | (C >> 6 & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  } else {
    Out.push_back(static_cast<char>(0xF0 | C >> 18));
    Out.push_back(static_cast<char>(0x80 | (C >> 12 & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | (C >> 6 & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
  }
}

bool IsHigh(std::uint32_t U) {
  return U >= 0xD800 && U <= 0xDBFF;
}
bool IsLow(std::uint32_t U) {
  return U >= 0xDC00 && U <= 0xDFFF;
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view S) {
  std::string Out;
  Out.reserve(S.size());
  for (std::size_t I = 0; I < S.size(); ++I) {
    std::uint32_t U = S[I];
    // A high surrogate without a low one after it falls through and is written on its own.
    if (IsHigh(U) && I + 1 < S.size() && IsLow(S[I + 1])) {
      // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      U = 0x10000 + ((U - 0xD800) << 10) + (static_cast<std::uint32_t>(S[I + 1]) - 0xDC00);
      ++I;
    }
    PutUtf8(Out, U);
  }
  return Out;
}

// At must be below S.size(), as the first byte is read unchecked. A Length of 0 reports a failure,
// so a caller must test it before stepping, or its loop would stand still.
Utf8Char Utf8CharAt(std::string_view S, std::size_t At) {
  auto B = static_cast<unsigned char>(S[At]);
  // 0xC0 and 0xC1 could only start overlong forms and 0xF5 upward only values past U+10FFFF, so
  // they get 0, as do continuation bytes.
  std::size_t Len = B < 0x80                ? 1
                    : B >= 0xC2 && B < 0xE0 ? 2
                    : B >= 0xE0 && B < 0xF0 ? 3
                    : B >= 0xF0 && B < 0xF5 ? 4
                                            : 0;
  if (Len == 0 || At + Len > S.size()) return {0, 0};
  std::uint32_t C = Len == 1 ? B : Len == 2 ? B & 0x1F : Len == 3 ? B & 0x0F : B & 0x07;
  for (std::size_t K = 1; K < Len; ++K) {
    auto T = static_cast<unsigned char>(S[At + K]);
    if ((T & 0xC0) != 0x80) return {0, 0};
    // For E6 BC A2, C goes from 0x6 to 0x1BC to 0x6F22.
    C = C << 6 | (T & 0x3F);
  }
  // Overlong forms and values past U+10FFFF are not UTF-8; surrogates are
  // kept, so that a name's lone surrogate comes back.
  if ((Len == 3 && C < 0x800) || (Len == 4 && (C < 0x10000 || C > 0x10FFFF))) return {0, 0};
  return {static_cast<char32_t>(C), Len};
}

// Only a tail that starts a character and stops short of its end can be
// cut; then the bytes before it must be whole UTF-8 for the cut to be one.
std::size_t Utf8WholeLength(std::string_view S) {
  std::size_t Lead = S.size();
  // Three steps back are enough, since a character has at most three continuation bytes.
  for (std::size_t Back = 0; Back < 3 && Lead > 0; ++Back) {
    if ((static_cast<unsigned char>(S[Lead - 1]) & 0xC0) != 0x80) break;
    --Lead;
  }
  if (Lead == 0) return S.size();
  --Lead;  // the byte before the continuation bytes at the end, if any
  const auto B = static_cast<unsigned char>(S[Lead]);
  const std::size_t Need = B >= 0xC2 && B < 0xE0   ? 2
                           : B >= 0xE0 && B < 0xF0 ? 3
                           : B >= 0xF0 && B < 0xF5 ? 4
                                                   : 0;
  // The last character is complete, or the tail starts none: nothing was cut. For "X" E6 BC, Lead
  // is 1 and Need is 3, which passes the size of 3, so the cut may be at 1.
  if (Need == 0 || Lead + Need <= S.size()) return S.size();
  for (std::size_t I = 0; I < Lead;) {
    const std::size_t Len = Utf8CharAt(S, I).Length;
    // The text is not UTF-8 even before the tail, so its full length is kept.
    if (Len == 0) return S.size();
    I += Len;
  }
  return Lead;
}

std::u16string Utf16FromUtf8(std::string_view S) {
  std::u16string Out;
  Out.reserve(S.size());
  std::size_t I = 0;
  while (I < S.size()) {
    Utf8Char U = Utf8CharAt(S, I);
    if (U.Length == 0) {
      Out.push_back(u'\uFFFD');
      // Only one byte is skipped, so a sequence cut short gives one U+FFFD for each of its bytes,
      // and a character right after a bad byte is still found.
      ++I;
      continue;
    }
    std::uint32_t C = U.Code;
    if (C >= 0x10000) {
      // The reverse of the joining above: 0x1F600 less 0x10000 is 0xF600, whose upper bits give
      // 0xD83D and lower ten 0xDE00.
      Out.push_back(static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10)));
      Out.push_back(static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF)));
    } else {
      Out.push_back(static_cast<char16_t>(C));
    }
    I += U.Length;
  }
  return Out;
}

bool IsWholeUtf8(std::string_view S) {
  std::size_t I = 0;
  while (I < S.size()) {
    // ASCII eight bytes at a time: no byte of the word has its high bit.
    std::uint64_t W;
    // The size test must come first, as it keeps memcpy within S. Copying avoids an unaligned
    // read, and the mask is the same for every byte, so byte order does not matter.
    if (I + 8 <= S.size() && (std::memcpy(&W, S.data() + I, 8), (W & 0x8080808080808080u) == 0)) {
      I += 8;
      continue;
    }
    // Steps singly through ASCII that shares its eight bytes with other characters or lies in the
    // last seven.
    if (static_cast<unsigned char>(S[I]) < 0x80) {
      ++I;
      continue;
    }
    const std::size_t Len = Utf8CharAt(S, I).Length;
    if (Len == 0) return false;
    I += Len;
  }
  return true;
}

// Stops at the first byte with its high bit set; an empty string counts as ASCII.
bool IsAscii(std::string_view S) {
  for (char C : S)
    if (static_cast<unsigned char>(C) >= 0x80) return false;
  return true;
}

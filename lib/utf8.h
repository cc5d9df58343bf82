// Names between the tool's UTF-8 bytes and a system's UTF-16 units. A lone
// surrogate, which a Windows name may hold, travels as its own three bytes
// (the WTF-8 form), so every name comes back to the system unchanged; a byte
// that starts no valid sequence becomes U+FFFD on the way to UTF-16.
#ifndef TREVANT_LIB_UTF8_H_
#define TREVANT_LIB_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

std::string Utf8FromUtf16(std::u16string_view S);
std::u16string Utf16FromUtf8(std::string_view S);

// The character whose UTF-8 (or a lone surrogate's three bytes) starts at
// S[At], At < S.size(), and its length in bytes: 1 to 4, or 0 where no valid
// sequence starts.
struct Utf8Char {
  char32_t Code;
  std::size_t Length;
};
Utf8Char Utf8CharAt(std::string_view S, std::size_t At);

// The length of S without its last character when that one is cut short and
// every character before it is whole UTF-8; otherwise S's whole length (S
// is whole, or not UTF-8). For a line cut at a byte count.
std::size_t Utf8WholeLength(std::string_view S);

// True when S is UTF-8 throughout (every sequence whole and valid).
bool IsWholeUtf8(std::string_view S);

// True when no byte of S is above 0x7F: the same text in every code page.
bool IsAscii(std::string_view S);

#endif  // TREVANT_LIB_UTF8_H_

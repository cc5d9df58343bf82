#include "lib/utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, NamesGoBothWaysUnchanged) {
  struct Case {
    std::u16string Wide;
    std::string Bytes;
  } Cases[] = {
      {u"FOO.PAS", "FOO.PAS"},
      {u"\u0416\u0423\u041A.PAS", "\xD0\x96\xD0\xA3\xD0\x9A.PAS"},    // ЖУК.PAS
      {u"\u8868*.PAS", "\xE8\xA1\xA8*.PAS"},                          // 表: no 0x5C byte in it
      {u"\U0001F600", "\xF0\x9F\x98\x80"},                            // a pair of surrogates
      {std::u16string(1, char16_t(0xD800)) + u"x", "\xED\xA0\x80x"},  // a lone surrogate
      {u"", ""},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(Utf8FromUtf16(C.Wide), C.Bytes);
    EXPECT_EQ(Utf16FromUtf8(C.Bytes), C.Wide);
  }
}

TEST(Utf8, BytesThatAreNoSequenceBecomeReplacementCharacters) {
  // The literal is split because b is a hex digit and would join the escape. 0xC4 needs a
  // continuation byte, b is none, and reading resumes at b.
  EXPECT_EQ(Utf16FromUtf8("a\xC4"
                          "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf16FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(Utf16FromUtf8("\xE8\xA1"), u"\uFFFD\uFFFD");  // cut short
}

TEST(Utf8, ALineCutInACharacterLosesThatCharacterOnly) {
  struct Case {
    std::string Bytes;
    std::size_t Whole;
  } Cases[] = {
      {"abc", 3},
      {"", 0},
      {"a\xC3\xA9", 3},             // whole: é
      {"a\xC3", 1},                 // é cut after its first byte
      {"a\xE2\x94", 1},             // U+2500 cut after two of its three
      {"\xF0\x9F\x98", 0},          // an emoji cut after three of four
      {"\xE2\x94\x80\xF0\x9F", 3},  // a whole one, then one cut short
      {"\xC4\xC4\xC4", 3},          // code page 437 bytes: not UTF-8, kept
      {"\xC4 a\xC3", 4},            // not UTF-8 before the cut: kept
      {"a\xC3x", 3},                // a lead byte followed by no continuation: kept
      {"a\xE2\x94\x80\x80", 5},     // a stray continuation byte: kept
  };
  for (const Case& C : Cases) EXPECT_EQ(Utf8WholeLength(C.Bytes), C.Whole) << C.Bytes;
}

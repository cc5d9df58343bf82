/*
 * Checks both conversions: well-formed names and a lone surrogate survive the round trip, while
 * broken sequences turn into U+FFFD byte by byte.
 */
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

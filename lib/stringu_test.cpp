/*
 * Tests the string helpers: case folding, repetition, trimming, keyword comparison and the
 * directory part's size. Expected values are mostly spelt out or built with std::string, so that
 * they do not depend on the helpers under test.
 */
#include "lib/stringu.h"

#include <gtest/gtest.h>

#include <string>

TEST(UpperChar, OnlyAsciiLowerCaseLettersChange) {
  // The 26 pairs spelt out; every other byte, code page letters included, is
  // itself.
  const std::string Lower = "abcdefghijklmnopqrstuvwxyz", Upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // An int counter, since a char could not count to 256 and end the loop.
  for (int C = 0; C < 256; ++C) {
    char In = static_cast<char>(C);
    std::size_t At = Lower.find(In);
    char Want = At == std::string::npos ? In : Upper[At];
    EXPECT_EQ(UpperChar(In), Want) << "byte " << C;
  }
}

TEST(UpperString, UpperCasesEveryLetterAndKeepsOtherBytes) {
  EXPECT_EQ(UpperString(""), "");
  EXPECT_EQ(UpperString("Interface {x} \x84\xE4z"), "INTERFACE {X} \x84\xE4Z");
  // A string of the full 255 bytes must come through without losing its last one.
  EXPECT_EQ(UpperString(std::string(255, 'q')), std::string(255, 'Q'));
}

TEST(RepeatString, RepeatsAndCutsAt255) {
  // 85 copies of three bytes make exactly 255, so the row that asks for 100 copies (300 bytes)
  // must be cut to this.
  std::string Abc255;
  for (int I = 0; I < 85; ++I) Abc255 += "abc";
  struct Case {
    std::string S;
    int Count;
    std::string Want;
  } Cases[] = {
      {"", 200, ""},        {"ab", 0, ""},
      {"ab", 3, "ababab"},  {"\xC4", 78, std::string(78, '\xC4')},
      {"abc", 100, Abc255}, {"x", 255, std::string(255, 'x')},
  };
  for (const Case& C : Cases) {
    ShortString R = RepeatString(C.S, static_cast<std::uint8_t>(C.Count));
    EXPECT_EQ(R.view(), C.Want) << C.S << " x" << C.Count;
    EXPECT_LE(R.size(), 255u);
  }
}

// Side is an int so that a row can hold 3, which names no side and must leave the string as it is.
TEST(TrimChar, TrimsOnlyChOnTheChosenSide) {
  struct Case {
    std::string S;
    int Side;
    char Ch;
    std::string Want;
  } Cases[] = {
      {"  a b  ", OnLeft, ' ', "a b  "},
      {"  a b  ", OnCenter, ' ', "a b"},
      {"  a b  ", OnRight, ' ', "  a b"},
      {"  a b  ", 3, ' ', "  a b  "},
      {"", OnLeft, ' ', ""},
      {"", OnCenter, ' ', ""},
      {"", OnRight, ' ', ""},
      {"    ", OnLeft, ' ', ""},
      {"    ", OnCenter, ' ', ""},
      {"    ", OnRight, ' ', ""},
      {"\t x \t", OnCenter, ' ', "\t x \t"},  // tabs stay when spaces are trimmed
      {"**x**", OnCenter, '*', "x"},
  };
  for (const Case& C : Cases) {
    ShortString R = TrimChar(C.S, static_cast<TPad>(C.Side), C.Ch);
    EXPECT_EQ(R.view(), C.Want) << "[" << C.S << "] side " << C.Side;
    // Beyond the expected text, the trimmed end must not still hold Ch. Rows with an empty result
    // come here too, so At(1), and At(0) below, are also tried on an empty string.
    if (C.Side == OnLeft || C.Side == OnCenter) {
      EXPECT_NE(R.At(1), C.Ch);
    }
    if (C.Side == OnRight || C.Side == OnCenter) {
      EXPECT_NE(R.At(R.size()), C.Ch);
    }
  }
}

// The second argument is given in upper case, as only the first one is folded.
TEST(KeywordTests, CompareInUpperCaseWithoutBuildingStrings) {
  EXPECT_TRUE(EqualsUpper("implementation", "IMPLEMENTATION"));
  EXPECT_TRUE(EqualsUpper("[Function]", "[FUNCTION]"));
  EXPECT_FALSE(EqualsUpper("[FUNCTION] x", "[FUNCTION]"));
  EXPECT_FALSE(EqualsUpper("INTERFAC", "INTERFACE"));
  EXPECT_TRUE(StartsUpper("(*- text", "(*-"));
  // A text shorter than the prefix must fail before the missing byte is compared.
  EXPECT_FALSE(StartsUpper("(*", "(*-"));
  // 0xE9 is 'i' with the high bit set; it must not be taken for the letter.
  EXPECT_FALSE(EqualsUpper("\xE9NTERFACE", "INTERFACE"));
}

// Either separator counts, whichever comes last: in "src\b/a" the slash is at index 5, so the size
// is 6.
TEST(DirPartSize, EndsAfterTheLastSeparator) {
  const struct {
    std::string_view Path;
    std::size_t Size;
  } Cases[] = {{"", 0}, {"a.pas", 0}, {"src/a.pas", 4}, {"src\\b/a", 6}, {"src/", 4}, {"/", 1}};
  for (const auto& C : Cases) EXPECT_EQ(DirPartSize(C.Path, "\\/"), C.Size) << C.Path;
}

#include "lib/namematch.h"

#include <gtest/gtest.h>

#include <string>

TEST(NameMatches, FollowsTheDosWildcardRules) {
  struct Case {
    std::string Pattern, Name;
    bool Want;
  } Cases[] = {
      {"*.PAS", "FOO.PAS", true},
      {"*.PAS", "foo.pas", true},
      {"*.PAS", "a.b.pas", true},
      {"*.PAS", "FOO.PASX", false},
      {"*.PAS", "FOO", false},
      {"*", "MAKEFILE", true},
      {"*", "a.b", true},
      {"*.*", "MAKEFILE", true},
      {"*.*", "FOO.PAS", true},
      {"FOO.*", "FOO", true},
      {"FOO.", "FOO", true},
      {"FOO.", "FOO.PAS", false},
      {"????????.???", "FOO.PAS", true},
      {"????????.???", "FOO.C", true},
      {"????????.???", "FOO", true},
      {"????????.???", "FOO.PASX", false},
      {"FO?.PAS", "FO.PAS", true},
      {"FO?.PAS", "FOX.PAS", true},
      {"FO?.PAS", "FOXY.PAS", false},
      {"F?O.PAS", "FO.PAS", false},  // only a ? before a full stop or the end may match nothing
      {"FOO*", "FOO.PAS", true},
      {"FOO", "foo", true},
      {"FOO", "FOOD", false},
      {"\xC4*", "\xC4x", true},
      {"\xE4*", "\xC4x", false},  // bytes 0x80 and above match only themselves
      {"A?", "A", true},
      {"", "A", false},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(NameMatches(C.Name, C.Pattern), C.Want) << C.Pattern << " on " << C.Name;
}

// A name that is UTF-8 throughout is matched code point by code point; any
// other, such as one in code page 437 bytes, byte by byte.
TEST(NameMatches, AQuestionMarkIsOneCharacter) {
  struct Case {
    std::string Pattern, Name;
    bool Want;
  } Cases[] = {
      {"A?C",
       "A\xC3\x84"
       "C",
       true},  // AÄC
      {"A??C",
       "A\xC3\x84"
       "C",
       false},
      {"???.PAS", "\xE6\xBC\xA2\xE5\xAD\x97.PAS", true},  // 漢字.PAS: ? may match nothing here
      {"?.PAS", "\xE6\xBC\xA2\xE5\xAD\x97.PAS", false},
      {"?.PAS", "\xF0\x9F\x98\x80.PAS", true},  // one code point of four bytes
      {"?.PAS", "\xED\xA0\x80.PAS", true},      // a lone surrogate, as a Windows name may hold
      {"X?Y", "X\xC3\x84\xC3\x96Y", false},
      {"X??Y", "X\xC3\x84\xC3\x96Y", true},
      {"*\xC3\x96.PAS", "\xC3\x84\xC3\x96.PAS", true},  // *Ö.PAS on ÄÖ.PAS
      {"\xC3\x84?.PAS", "\xC3\x84\xC3\x96.PAS", true},
      {"\xC3?.PAS", "\xC3\x84.PAS", false},  // a pattern byte never matches half a character
      {"\xC3\xA4*", "\xC3\x84.PAS", false},  // only ASCII letters match either case
      {"X?Y", "X\x8EY", true},               // code page 437: one byte each
      {"X?Y", "X\x80\x81Y", false},
      {"X??Y", "X\x80\x81Y", true},
      {"X??Y", "X\xC4\xCDY", true},                 // ─═: no UTF-8 sequence
      {"X?Y", "X\xC0\xAFY", false},                 // overlong: two bytes
      {"X?????Y", "X\xC3\x84\xFF\xC3\x84Y", true},  // one stray byte: every byte counts
      {"X???Y", "X\xC3\x84\xFF\xC3\x84Y", false},
      {"X??", "X\xE6\xBC", true},  // a sequence cut short
  };
  for (const Case& C : Cases)
    EXPECT_EQ(NameMatches(C.Name, C.Pattern), C.Want) << C.Pattern << " on " << C.Name;
}

TEST(NameMatches, ATwoByteUnitNameIsMatchedCharacterByCharacter) {
  // Upper case is the caller's: only ASCII letters are folded here.
  EXPECT_TRUE(NameMatches(u"\u00C9COLE.PAS", u"\u00C9*"));
  EXPECT_TRUE(NameMatches(u"\u0416\u0423\u041A.PAS", u"???.PAS"));
  EXPECT_FALSE(NameMatches(u"\u0416\u0423\u041A.PAS", u"??.PAS"));
  EXPECT_FALSE(NameMatches(u"FOO.PASCAL", u"*.PAS"));  // as a short name would
  EXPECT_TRUE(NameMatches(u"foo.pas", u"FOO.PAS"));
  EXPECT_TRUE(NameMatches(u"A\U0001F600B", u"A?B"));  // a pair of surrogates is one
  EXPECT_FALSE(NameMatches(u"A\U0001F600B", u"A??B"));
  EXPECT_TRUE(
      NameMatches(u"A\xD800"
                  u"B",
                  u"A?B"));
}

// Patterns of any length, each state of them kept: a long exact name, 80
// stars, 299 question marks, and long patterns that must not match.
TEST(NameMatches, PatternsOfAnyLength) {
  const std::string Long = std::string(90, 'L') + ".PAS";  // 94 bytes
  const std::string Name300 = "A" + std::string(299, 'x');
  struct Case {
    std::string Pattern, Name;
    bool Want;
  } Cases[] = {
      {Long, Long, true},
      {std::string(80, '*') + ".PAS", "FOO.PAS", true},
      {std::string(80, '*') + ".PAS", "FOO.PP", false},
      {"A" + std::string(299, '?'), Name300, true},
      {"A" + std::string(299, '?'), "A", true},  // trailing ? may match nothing
      {"A" + std::string(299, '?') + "x", Name300, false},
      {std::string(89, 'L') + "X.PAS", Long, false},
      {std::string(200, '?') + ".PAS", Long, true},
      {std::string(80, '?') + ".PAS", Long, false},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(NameMatches(C.Name, C.Pattern), C.Want)
        << C.Pattern.size() << "-byte pattern on " << C.Name.size() << " bytes";
}

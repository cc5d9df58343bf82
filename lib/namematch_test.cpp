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

TEST(NameMatches, ATwoByteUnitNameIsMatchedCharacterByCharacter) {
  // Upper case is the caller's: only ASCII letters are folded here.
  EXPECT_TRUE(NameMatches(u"\u00C9COLE.PAS", u"\u00C9*"));
  EXPECT_TRUE(NameMatches(u"\u0416\u0423\u041A.PAS", u"???.PAS"));
  EXPECT_FALSE(NameMatches(u"\u0416\u0423\u041A.PAS", u"??.PAS"));
  EXPECT_FALSE(NameMatches(u"FOO.PASCAL", u"*.PAS"));  // as a short name would
  EXPECT_TRUE(NameMatches(u"foo.pas", u"FOO.PAS"));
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

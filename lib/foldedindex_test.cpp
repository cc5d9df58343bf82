/*
 * The expected results come from NameMatches, run over the whole list name by name, and the index
 * has to give the same positions. One test uses names chosen by hand for the edge cases, another
 * draws them at random. The helpers build the list and collect the positions found as a set, so
 * the order in which they are reported does not matter.
 */
#include "lib/foldedindex.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "lib/namematch.h"

namespace {

NameList ListOf(const std::vector<std::string>& Names) {
  NameList L;
  for (const std::string& N : Names) L.Add(N);
  return L;
}

std::set<std::size_t> MatchesOf(const FoldedIndex& Index, const NameList& L,
                                std::string_view Pattern) {
  std::set<std::size_t> Got;
  // The insertion fails for a position already in the set, so a name reported twice, say by both
  // searches of ForEachMatch, fails the test.
  Index.ForEachMatch(L, Pattern, [&](std::size_t I) { EXPECT_TRUE(Got.insert(I).second); });
  return Got;
}

}  // namespace

TEST(HasWildcards, IsAStarOrAQuestionMark) {
  EXPECT_FALSE(HasWildcards("FOO.PAS"));
  EXPECT_FALSE(HasWildcards(""));
  EXPECT_TRUE(HasWildcards("FOO.*"));
  EXPECT_TRUE(HasWildcards("F?O"));
}

// The index finds what the matcher would: the spellings of one name, a name
// without a full stop for the pattern with one appended, bytes beyond ASCII
// as themselves.
TEST(FoldedIndex, FindsWhatTheMatcherMatches) {
  // The bytes C4 and E4 differ by 0x20, just as A and a do, and so do 84 and A4: a fold that
  // reached beyond ASCII would wrongly join these names.
  const std::vector<std::string> Names = {
      "FOO.PAS", "foo.pas",      "Foo.Pas",      "FOO",    "foo",    "FOO.",
      "FOO.P",   "FOO.PASX",     "FO.PAS",       "BAR.PP", "bar.pp", "\xC4x",
      "\xE4x",   "\xC3\xA4.PAS", "\xC3\x84.PAS", "A.B.C",  "a.b.c",  "A.B",
      "Z",       "zz",           "\xFF",         "a",      "A.",
  };
  const NameList L = ListOf(Names);
  FoldedIndex Index;
  Index.Build(L);
  // "FOO.." and "." take the early returns of ForEachMatch: the first still has a full stop in its
  // stem, the second is too short to have one.
  const char* Patterns[] = {"FOO.PAS", "foo.PAS", "FOO",   "FOO.",         "foo.",  "FOO..",  "FO",
                            "BAR.PP",  "\xC4X",   "\xC4x", "\xC3\xA4.pas", "A.B.C", "A.B.",   "A.",
                            "A",       "Z",       "ZZ.",   "\xFF.",        ".",     "MISSING"};
  for (std::string_view P : Patterns) {
    std::set<std::size_t> Want;
    for (std::size_t I = 0; I < Names.size(); ++I)
      if (NameMatches(Names[I], P)) Want.insert(I);
    EXPECT_EQ(MatchesOf(Index, L, P), Want) << P;
  }
}

// Random names over an alphabet that provokes every rule, as patterns and as
// names both ways: the index agrees with the matcher.
TEST(FoldedIndex, AgreesWithTheMatcherOnRandomNames) {
  const std::string Alphabet = "aAbB.\xC3\xA4";
  // The fixed seed gives the same names on each run, so a failure can be repeated.
  std::mt19937 Rng(32);
  std::vector<std::string> Names;
  for (int N = 0; N < 400; ++N) {
    std::string S;
    // Lengths run from 1 to 4 over seven bytes, so spellings that differ only in case, and plain
    // duplicates, are common; each duplicate has its own position and must be reported.
    for (std::size_t Len = 1 + Rng() % 4; S.size() < Len;) S.push_back(Alphabet[Rng() % 7]);
    Names.push_back(S);
  }
  const NameList L = ListOf(Names);
  FoldedIndex Index;
  Index.Build(L);
  for (const std::string& P : Names) {
    std::set<std::size_t> Want;
    bool Any = false;
    for (std::size_t I = 0; I < Names.size(); ++I) {
      if (NameMatches(Names[I], P)) Want.insert(I);
      // Here the roles are swapped: P is the name and the listed names are the patterns, as in
      // AnyMatches.
      Any |= NameMatches(P, Names[I]);
    }
    ASSERT_EQ(MatchesOf(Index, L, P), Want) << P;
    ASSERT_EQ(Index.AnyMatches(L, P), Any) << P;
  }
  NameList None;
  FoldedIndex Empty;
  Empty.Build(None);
  EXPECT_FALSE(Empty.AnyMatches(None, "FOO"));
  EXPECT_TRUE(MatchesOf(Empty, None, "FOO").empty());
}

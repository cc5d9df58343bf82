#include "lib/relpath.h"

#include <gtest/gtest.h>

#include <string>

TEST(RelativePath, GoesUpToWhatBothShareThenDown) {
  struct Case {
    std::string From, To, Cwd, Want;
  } Cases[] = {
      {"", "FOO.PAS", "/w", "FOO.PAS"},
      {"", "src/FOO.PAS", "/w", "src/FOO.PAS"},
      {"doc/", "src/FOO.PAS", "/w", "../src/FOO.PAS"},
      {"doc/sub/", "src/sub/FOO.PAS", "/w", "../../src/sub/FOO.PAS"},
      {"./doc//sub/.", "src/../src/sub/FOO.PAS", "/w", "../../src/sub/FOO.PAS"},
      // A folder above the current one is named through the current one.
      {"../out/", "FOO.PAS", "/w/here", "../here/FOO.PAS"},
      {"/tmp/out/", "src/FOO.PAS", "/w", "../../w/src/FOO.PAS"},
      {"doc/", "/w/src/FOO.PAS", "/w", "../src/FOO.PAS"},
      {"/", "/FOO.PAS", "/w", "FOO.PAS"},
      // Windows: either separator, drives; another drive is named in full.
      {"doc\\", "src\\FOO.PAS", "C:\\w", "../src/FOO.PAS"},
      {"D:\\doc\\", "src\\FOO.PAS", "C:\\w", "C:/w/src/FOO.PAS"},
      {"c:\\doc\\", "src\\FOO.PAS", "C:\\w", "../w/src/FOO.PAS"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(RelativePath(C.From, C.To, C.Cwd, "/\\"), C.Want) << C.From << " " << C.To;
  // Where a backslash is a name's byte, it parts nothing.
  EXPECT_EQ(RelativePath("d\\e/", "a\\b", "/w", "/"), "../a\\b");
}

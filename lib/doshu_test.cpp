#include "lib/doshu.h"

#include <gtest/gtest.h>

#include <string>

TEST(PutSlash, AppendsABackslashUnlessOneOrAColonEnds) {
  struct Case {
    std::string S, Want;
  } Cases[] = {
      {"", ""},           {"C:", "C:"},     {"C:\\DIR", "C:\\DIR\\"},
      {"DIR\\", "DIR\\"}, {"a/b", "a/b\\"}, {std::string(255, 'x'), std::string(255, 'x')},
  };
  for (const Case& C : Cases) EXPECT_EQ(PutSlash(C.S).view(), C.Want) << C.S;
}

TEST(PredDir, GivesTheParentWithATrailingBackslash) {
  struct Case {
    std::string S, Want;
  } Cases[] = {
      {"", ""},
      {"C:\\A\\B", "C:\\A\\"},
      {"C:\\A\\B\\", "C:\\A\\"},
      {"C:\\A", "C:\\"},
      {"C:\\", "C:\\"},
      {"FOO.PAS", "FOO.PAS\\"},
      {"A\\B.PAS", "A\\B.PAS\\"},
      // 67 bytes without a trailing backslash get none: the slash falls outside the bound.
      {"C:\\" + std::string(64, 'x'), "C:\\"},
      {std::string(67, 'x'), std::string(67, 'x')},
  };
  for (const Case& C : Cases) EXPECT_EQ(PredDir(C.S).view(), C.Want) << C.S;
}

TEST(MaskWildcards, RewritesTheNameFieldByField) {
  struct Case {
    std::string Fn, Mask, Want;
  } Cases[] = {
      {"FOO.PAS", "*.INT", "FOO.INT"},
      {"MAKEFILE", "*.INT", "MAKEFILE.INT"},
      {"A.B.C", "*.INT", "A.INT"},
      {"C:\\SRC\\FOO.PAS", "*.INT", "C:\\SRC\\FOO.INT"},
      {"FOO.PAS", "*", "FOO."},
      {"FOO.PAS", "*.*", "FOO.PAS"},
      {"FOO.PAS", "?.INT", "F.INT"},
      {"FOO.PAS", "??X*.*", "FOX.PAS"},
      {"FOO.PAS", "X?Y.*", "XOY.PAS"},
      {"FOO.PAS", "*.?N?", "FOO.PNS"},
      {"FOO.PAS", "*.I*", "FOO.IAS"},
      {"FOO.PAS", "*.INT.X", "FOO.INT.X"},
      {"FOO.PAS", "BAR.DOC", "BAR.DOC"},
      {"FOO.PAS", "ABCDEFGHIJ", "ABCDEFGHIJ."},
      {"C:\\SRC\\FOO.PAS", "BAR.DOC", "C:\\SRC\\BAR.DOC"},
      {"AB\\C.PAS", "BAR.DOC", "AB\\BAR.DOC"},
      {"A\\B.PAS", "BAR.DOC", "BAR.DOC"},
      {"C:\\", "*.INT", "C:\\.INT"},
      {"", "*.INT", ".INT"},
      {"FOO.PAS", "", "FOO.PAS"},
      {"AB", "????", "AB."},
      // Long names: the result keeps 79 bytes, so the extension can be lost.
      {std::string(75, 'x') + ".PAS", "*.INT", std::string(75, 'x') + ".INT"},
      {std::string(76, 'x') + ".PAS", "*.INT", std::string(76, 'x') + ".IN"},
      {std::string(90, 'x') + ".PAS", "*.INT", std::string(79, 'x')},
      {std::string(100, 'x'), "*.INT", std::string(79, 'x')},
  };
  for (const Case& C : Cases) {
    PathStr R = MaskWildcards(C.Fn, C.Mask);
    EXPECT_EQ(R.view(), C.Want) << C.Fn << " with " << C.Mask;
    EXPECT_LE(R.size(), 79u);
  }
}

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

TEST(MaskWildcards, OnAWholeNameCutsNothingOnTheWay) {
  struct Case {
    std::string Fn, Want;
  } Cases[] = {
      // Past the 67 bytes of a directory part the bounded renaming took the
      // name's head for its directory; the whole name has none.
      {std::string(63, 'F') + ".PAS", std::string(63, 'F') + ".INT"},
      {"a.b" + std::string(60, 'x') + ".pas", "a.INT"},
      {std::string(76, 'x') + ".PAS", std::string(76, 'x') + ".INT"},
      {std::string(250, 'x'), std::string(250, 'x') + ".INT"},
      // A backslash after a name's second byte still ends a directory part.
      {"a.b\\c.PAS", "a.b\\c.INT"},
      {std::string(70, 'd') + "\\FOO.PAS", std::string(70, 'd') + "\\FOO.INT"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(MaskWildcards(LongString(C.Fn), LongString("*.INT")).view(), C.Want) << C.Fn;
  // Up to 66 bytes nothing was cut, and both give the same name.
  for (std::size_t N = 1; N <= 66; ++N) {
    std::string Fn = std::string(N / 2, 'n') + "." + std::string(N - N / 2 - 1, 'e');
    EXPECT_EQ(MaskWildcards(LongString(Fn), LongString("*.INT")).view(),
              MaskWildcards(PathStr(Fn), PathStr("*.INT")).view())
        << Fn;
  }
}

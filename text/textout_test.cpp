#include "text/textout.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/runerror.h"
#include "tests/testkit.h"

TEST(TextOut, EndsEveryLineWithCrLfAndKeepsLongLines) {
  TempDir Dir;
  TextOut Out(kDocUnit, 16);  // a small buffer, so that lines pass it
  Out.Rewrite(Dir / "out");
  Out.WriteLn("short");
  Out.WriteLn(std::string(40, 'z'));
  Out.Write("a");
  Out.WriteLn();
  Out.Close();
  EXPECT_EQ(ReadFile(Dir / "out"), "short\r\n" + std::string(40, 'z') + "\r\na\r\n");
}

TEST(TextOut, FailuresRaiseTheDosNumberWithUnitAndOperation) {
  TempDir Dir;
  TextOut Out(kDocUnit, 64);
  try {
    Out.Rewrite(Dir / "no-such-dir/out");
    FAIL() << "created a file in a missing directory";
  } catch (const RunError& E) {
    EXPECT_EQ(E.Code, 2);
    EXPECT_EQ(E.Op, kOpCreate);
  }
  try {
    Out.Rewrite(Dir.path());  // a directory
    FAIL() << "created over a directory";
  } catch (const RunError& E) {
    EXPECT_EQ(E.Code, 5);
  }
  // A handle that is none: its write fails at the flush. (A full disk is
  // produced for real by the tests of the built tool.)
  Out.Open(OsFile(kNoHandle));
  Out.WriteLn("x");
  try {
    Out.Close();
    FAIL() << "wrote to no file";
  } catch (const RunError& E) {
    EXPECT_EQ(E.Code, 162);
    EXPECT_EQ(E.Unit, kDocUnit);
    EXPECT_EQ(E.Op, kOpWrite);
  }
}

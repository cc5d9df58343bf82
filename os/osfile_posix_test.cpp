#include <gtest/gtest.h>
#include <unistd.h>

#include "lib/exitcode.h"
#include "os/osfile.h"
#include "tests/testkit.h"

// The check before a create can be raced: a link put in place after it must
// still not be written through, and nothing it names may change.
TEST(OsCreate, NeverWritesThroughALinkPutInPlaceAfterTheCheck) {
  TempDir Dir;
  const std::string Theirs = "someone's file\r\n";
  WriteFile(Dir / "theirs", Theirs);
  ASSERT_EQ(::symlink("theirs", (Dir / "SYM.INT").c_str()), 0);
  ASSERT_EQ(::link((Dir / "theirs").c_str(), (Dir / "HARD.INT").c_str()), 0);
  OsHandle H = -1;
  EXPECT_EQ(OsCreate(Dir / "SYM.INT", &H), exitcode::kPathNotFound);
  EXPECT_EQ(OsCreate(Dir / "HARD.INT", &H), exitcode::kAccessDenied);
  EXPECT_EQ(ReadFile(Dir / "theirs"), Theirs);

  // A plain file of one name is emptied; a new one is made.
  WriteFile(Dir / "OLD.INT", "old");
  for (const char* Name : {"OLD.INT", "NEW.INT"}) {
    ASSERT_EQ(OsCreate(Dir / Name, &H), 0) << Name;
    ASSERT_EQ(OsWrite(H, "x", 1), 0);
    ASSERT_EQ(OsClose(H), 0);
    EXPECT_EQ(ReadFile(Dir / Name), "x");
  }
}

TEST(OsInspectDestination, TellsTheSourceALinkAndAFreeName) {
  TempDir Dir;
  WriteFile(Dir / "A.PAS", "a");
  WriteFile(Dir / "B.INT", "b");
  ASSERT_EQ(::symlink("A.PAS", (Dir / "A.INT").c_str()), 0);
  ASSERT_EQ(::symlink("B.INT", (Dir / "C.INT").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (Dir / "D.INT").c_str()), 0);
  EXPECT_EQ(OsInspectDestination(Dir / "A.PAS", Dir / "A.INT"), DestKind::kSource);
  EXPECT_EQ(OsInspectDestination(Dir / "A.PAS", Dir / "B.INT"), DestKind::kFree);
  EXPECT_EQ(OsInspectDestination(Dir / "A.PAS", Dir / "C.INT"), DestKind::kLink);
  EXPECT_EQ(OsInspectDestination(Dir / "A.PAS", Dir / "D.INT"), DestKind::kLink);
  EXPECT_EQ(OsInspectDestination(Dir / "A.PAS", Dir / "E.INT"), DestKind::kFree);
}

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/exitcode.h"
#include "os/osfile.h"
#include "tests/testkit.h"

// The look at a name before it is written over can be raced: a link put in
// place after it must still not be written through, and nothing it names may
// change. A new name is made only where none exists, a dangling link included.
TEST(OsCreate, NeverWritesThroughALinkPutInPlaceAfterTheCheck) {
  TempDir Dir;
  const std::string Theirs = "someone's file\r\n";
  WriteFile(Dir / "theirs", Theirs);
  ASSERT_EQ(::symlink("theirs", (Dir / "SYM.INT").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (Dir / "DANGLING.INT").c_str()), 0);
  ASSERT_EQ(::link((Dir / "theirs").c_str(), (Dir / "HARD.INT").c_str()), 0);
  OsHandle H = -1;
  FileId Id;
  for (const char* Name : {"SYM.INT", "DANGLING.INT", "HARD.INT"})
    EXPECT_EQ(OsCreateNew(Dir / Name, &H, &Id).Code, exitcode::kFileExists) << Name;
  EXPECT_EQ(OsCreateOver(Dir / "SYM.INT", &H, &Id).Code, exitcode::kPathNotFound);
  OsError Hard = OsCreateOver(Dir / "HARD.INT", &H, &Id);
  EXPECT_EQ(Hard.Code, exitcode::kAccessDenied);
  EXPECT_EQ(OsErrorText(Hard.System), "The file has more than one name");
  EXPECT_EQ(ReadFile(Dir / "theirs"), Theirs);
  EXPECT_FALSE(Exists(Dir / "nowhere"));

  // A plain file of one name is emptied; a new one is made; either tells its identity.
  WriteFile(Dir / "OLD.INT", "old");
  ASSERT_FALSE(OsCreateOver(Dir / "OLD.INT", &H, &Id));
  ASSERT_FALSE(OsWrite(H, "x", 1));
  ASSERT_FALSE(OsClose(H));
  ASSERT_FALSE(OsCreateNew(Dir / "NEW.INT", &H, &Id));
  ASSERT_FALSE(OsWrite(H, "y", 1));
  ASSERT_FALSE(OsClose(H));
  struct stat St;
  ASSERT_EQ(::stat((Dir / "NEW.INT").c_str(), &St), 0);
  EXPECT_EQ(Id, (FileId{static_cast<std::uint64_t>(St.st_dev), St.st_ino}));
  EXPECT_EQ(ReadFile(Dir / "OLD.INT"), "x");
  EXPECT_EQ(ReadFile(Dir / "NEW.INT"), "y");
}

TEST(OsLookUp, TellsALinkWhatItLeadsToAndAFreeName) {
  TempDir Dir;
  WriteFile(Dir / "A.PAS", "a");
  ASSERT_EQ(::symlink("A.PAS", (Dir / "A.INT").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (Dir / "D.INT").c_str()), 0);
  ASSERT_EQ(::link((Dir / "A.PAS").c_str(), (Dir / "H.INT").c_str()), 0);
  NameInfo Source = OsLookUp(Dir.path() + "/", "A.PAS");
  ASSERT_TRUE(Source.Exists && Source.Resolves);
  struct Case {
    const char* Name;
    bool Exists, Link, Resolves, IsSource;
  } Cases[] = {
      {"A.INT", true, true, true, true},      // a symbolic link to the source
      {"D.INT", true, true, false, false},    // a dangling one
      {"H.INT", true, true, true, true},      // a second name of the source
      {"E.INT", false, false, false, false},  // nothing
  };
  for (const Case& C : Cases) {
    NameInfo I = OsLookUp(Dir.path() + "/", C.Name);
    EXPECT_EQ(I.Exists, C.Exists) << C.Name;
    EXPECT_EQ(I.Link, C.Link) << C.Name;
    EXPECT_EQ(I.Resolves, C.Resolves) << C.Name;
    EXPECT_EQ(I.Resolves && I.Id == Source.Id, C.IsSource) << C.Name;
  }
}

// A source is read only when it is a regular file once open: a device or FIFO
// put in its place is never read, and opening one never waits.
TEST(OsOpenRead, OpensOnlyARegularFile) {
  TempDir Dir;
  ASSERT_EQ(::mkfifo((Dir / "FIFO.PAS").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (Dir / "ZERO.PAS").c_str()), 0);
  OsHandle H = -1;
  FileId Id;
  for (const char* Name : {"FIFO.PAS", "ZERO.PAS"}) {
    OsError E = OsOpenRead(Dir.path() + "/", Name, &H, &Id);
    EXPECT_EQ(E.Code, exitcode::kFileNotFound) << Name;
    EXPECT_EQ(E.System, kNotARegularFile) << Name;
  }
}

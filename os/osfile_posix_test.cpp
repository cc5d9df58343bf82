#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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
  OsOpenedFolder Opened = OsOpenFolder(Dir.path());
  ASSERT_FALSE(Opened.Error);
  const OsFolder& In = Opened.Folder;
  for (const char* Name : {"SYM.INT", "DANGLING.INT", "HARD.INT"}) {
    OsOpenedFile F = OsCreateNew(In, Name);
    EXPECT_TRUE(F.Taken && !F.Error && !F.File.IsOpen()) << Name;
  }
  EXPECT_EQ(OsCreateOver(In, "SYM.INT", OsLookUp(In, "SYM.INT").Stamp.Id).Error.Code,
            exitcode::kPathNotFound);
  OsError Hard = OsCreateOver(In, "HARD.INT", OsLookUp(In, "HARD.INT").Stamp.Id).Error;
  EXPECT_EQ(Hard.Code, exitcode::kAccessDenied);
  EXPECT_EQ(OsErrorText(Hard.System), "The file has more than one name");
  EXPECT_EQ(ReadFile(Dir / "theirs"), Theirs);
  EXPECT_FALSE(Exists(Dir / "nowhere"));

  // A file other than the one looked at is never emptied.
  WriteFile(Dir / "OLD.INT", "old");
  WriteFile(Dir / "OTHER.INT", "other");
  OsError Other = OsCreateOver(In, "OLD.INT", OsLookUp(In, "OTHER.INT").Stamp.Id).Error;
  EXPECT_EQ(Other.Code, exitcode::kAccessDenied);
  EXPECT_EQ(ReadFile(Dir / "OLD.INT"), "old");

  // A plain file of one name is opened with its bytes, written from its start
  // and cut; a new one is made; either tells its identity.
  OsOpenedFile Over = OsCreateOver(In, "OLD.INT", OsLookUp(In, "OLD.INT").Stamp.Id);
  ASSERT_FALSE(Over.Error);
  EXPECT_EQ(Over.Stamp.Size, 3u);
  ASSERT_FALSE(OsWrite(Over.File.Get(), "x", 1));
  EXPECT_EQ(ReadFile(Dir / "OLD.INT"), "xld");
  ASSERT_FALSE(OsCutAt(Over.File.Get(), 1));
  ASSERT_FALSE(Over.File.Close());
  OsOpenedFile New = OsCreateNew(In, "NEW.INT");
  ASSERT_FALSE(New.Error || New.Taken);
  ASSERT_FALSE(OsWrite(New.File.Get(), "y", 1));
  ASSERT_FALSE(New.File.Close());
  struct stat St;
  ASSERT_EQ(::stat((Dir / "NEW.INT").c_str(), &St), 0);
  EXPECT_EQ(New.Stamp.Id, (FileId{static_cast<std::uint64_t>(St.st_dev), St.st_ino}));
  EXPECT_EQ(ReadFile(Dir / "OLD.INT"), "x");
  EXPECT_EQ(ReadFile(Dir / "NEW.INT"), "y");
}

TEST(OsLookUp, TellsALinkWhatItLeadsToAndAFreeName) {
  TempDir Dir;
  WriteFile(Dir / "A.PAS", "a");
  ASSERT_EQ(::symlink("A.PAS", (Dir / "A.INT").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (Dir / "D.INT").c_str()), 0);
  ASSERT_EQ(::link((Dir / "A.PAS").c_str(), (Dir / "H.INT").c_str()), 0);
  ASSERT_EQ(::mkfifo((Dir / "F.INT").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir((Dir / "SUB").c_str(), 0755), 0);
  OsOpenedFolder Opened = OsOpenFolder(Dir.path());
  ASSERT_FALSE(Opened.Error);
  const OsFolder& In = Opened.Folder;
  NameInfo Source = OsLookUp(In, "A.PAS");
  ASSERT_TRUE(Source.Exists && Source.Resolves);
  struct Case {
    const char* Name;
    bool Exists, Link, Resolves, IsSource;
    NameKind Kind;
  } Cases[] = {
      {"A.INT", true, true, true, true, NameKind::kOther},      // a symbolic link to the source
      {"D.INT", true, true, false, false, NameKind::kOther},    // a dangling one
      {"H.INT", true, true, true, true, NameKind::kRegular},    // a second name of the source
      {"E.INT", false, false, false, false, NameKind::kOther},  // nothing
      {"F.INT", true, false, true, false, NameKind::kOther},    // a FIFO
      {"SUB", true, false, true, false, NameKind::kFolder},     // a folder
  };
  for (const Case& C : Cases) {
    NameInfo I = OsLookUp(In, C.Name);
    EXPECT_EQ(I.Kind, C.Kind) << C.Name;
    EXPECT_EQ(I.Exists, C.Exists) << C.Name;
    EXPECT_EQ(I.Link, C.Link) << C.Name;
    EXPECT_EQ(I.Resolves, C.Resolves) << C.Name;
    EXPECT_EQ(I.Resolves && I.Stamp.Id == Source.Stamp.Id, C.IsSource) << C.Name;
  }
}

// A source is read only when it is a regular file once open: a device or FIFO
// put in its place is never read, and opening one never waits.
TEST(OsOpenRead, OpensOnlyARegularFile) {
  TempDir Dir;
  ASSERT_EQ(::mkfifo((Dir / "FIFO.PAS").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (Dir / "ZERO.PAS").c_str()), 0);
  // A socket cannot be opened at all: it is no regular file either.
  int Sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un Addr{};
  Addr.sun_family = AF_UNIX;
  std::string SockPath = Dir / "SOCK.PAS";
  ASSERT_LT(SockPath.size(), sizeof Addr.sun_path);
  SockPath.copy(Addr.sun_path, SockPath.size());
  ASSERT_EQ(::bind(Sock, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr), 0);
  for (const char* Name : {"FIFO.PAS", "ZERO.PAS", "SOCK.PAS"}) {
    OsError E = OsOpenRead(OsFolder(), Dir / Name).Error;
    EXPECT_EQ(E.Code, exitcode::kFileNotFound) << Name;
    EXPECT_EQ(E.System, kNotARegularFile) << Name;
  }
  ::close(Sock);
}

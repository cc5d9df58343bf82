// Nothing lost, nothing clobbered: a dead standard output found before any
// file is made, every finished console line kept through a break, closed
// standard handles never shared with a file, and no write through a link.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

const std::string kUnit = Dos({"UNIT U;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION"});
const std::string kUnitDoc = Dos({"UNIT U;", "PROCEDURE P;"});

struct TwoUnits {
  TempDir Dir;
  TwoUnits() {
    WriteFile(Dir / "A.PAS", kUnit);
    WriteFile(Dir / "B.PAS", kUnit);
  }
  RunResult Run(RunOptions O = {}) const {
    O.cwd = Dir.path();
    O.args = {"*.PAS"};
    return RunTool(O);
  }
  std::vector<std::string> Files() const { return ListDir(Dir.path()); }
};

const std::vector<std::string> kOnlySources = {"A.PAS", "B.PAS"};

// A Unix socket bound at Path, left open for the test's life.
void BindSocket(const std::string& Path) {
  int Sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un Addr{};
  Addr.sun_family = AF_UNIX;
  ASSERT_LT(Path.size(), sizeof Addr.sun_path);
  Path.copy(Addr.sun_path, Path.size());
  ASSERT_EQ(::bind(Sock, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr), 0);
}

}  // namespace

// The banner goes out before the search: a standard output that cannot be
// written ends the run with its error before any documentation file exists.
// This is the one home of the faults of standard output: 101, 160 and 162.
TEST(Safety, ADeadStandardOutputStopsTheRunBeforeAnyFileIsMade) {
  struct Case {
    const char* What;
    int Code;
    std::function<int()> Output;  // the descriptor to run with; -1: closed
    std::string Reason;           // on standard error, on Linux
  } Cases[] = {
      {"a full device", 101, [] { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); },
       "No space left on device"},
      {"a pipe without reader", 160,
       [] {
         int P[2];
         if (::pipe2(P, O_CLOEXEC) != 0) return -1;
         ::close(P[0]);
         return P[1];
       },
       "Broken pipe"},
      {"a closed standard output", 162, [] { return -1; }, "Bad file descriptor"},
  };
  for (const Case& C : Cases) {
    TwoUnits U;
    RunOptions O;
    int Fd = C.Output();
    if (Fd >= 0) {
      O.stdout_fd = Fd;
    } else {
      O.stdout_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      O.in_child = [] { ::close(STDOUT_FILENO); };
    }
    RunResult R = U.Run(O);
    ::close(O.stdout_fd);
    EXPECT_EQ(R.exit_code, C.Code) << C.What;
    EXPECT_EQ(R.signal, 0) << C.What;
    EXPECT_EQ(U.Files(), kOnlySources) << C.What;
    std::string Said = "trevant: standard output: cannot write: ";
    EXPECT_EQ(R.err.substr(0, Said.size()), Said) << C.What;
    if (!WindowsSide()) {
      EXPECT_EQ(R.err, Said + C.Reason + "\n") << C.What;
    }
    // Quiet, nothing is written there: its state cannot end the run.
    TwoUnits Quiet;
    RunOptions Q;
    Q.cwd = Quiet.Dir.path();
    Q.args = {"-q", "*.PAS"};
    Fd = C.Output();
    if (Fd >= 0) {
      Q.stdout_fd = Fd;
    } else {
      Q.stdout_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
      Q.in_child = [] { ::close(STDOUT_FILENO); };
    }
    R = RunTool(Q);
    ::close(Q.stdout_fd);
    EXPECT_EQ(R.exit_code, 0) << C.What << ", quiet";
    EXPECT_EQ(R.err, "") << C.What << ", quiet";
    EXPECT_EQ(ReadFile(Quiet.Dir / "B.INT"), kUnitDoc) << C.What << ", quiet";
  }
}

// With standard input and error closed the run is as any other; with standard
// output closed too, no documentation file receives the console's lines.
TEST(Safety, ClosedStandardHandlesAreNeverGivenToAFile) {
  SKIP_ON_WINDOWS_SIDE("Wine's loader takes closed descriptors 0 and 1 for its own use");
  TwoUnits U;
  RunOptions O;
  O.in_child = [] {
    ::close(STDIN_FILENO);
    ::close(STDERR_FILENO);
  };
  RunResult R = U.Run(O);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() +
                       "A.PAS -=> A.INT  Functions/Procedures:0\r\n"
                       "B.PAS -=> B.INT  Functions/Procedures:0\r\n" +
                       Totals(0));
  EXPECT_EQ(ReadFile(U.Dir / "A.INT"), kUnitDoc);

  TwoUnits Closed;
  RunOptions C;
  C.stdout_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  C.in_child = [] {
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
  };
  R = Closed.Run(C);
  ::close(C.stdout_fd);
  EXPECT_EQ(R.exit_code, 162);
  EXPECT_EQ(Closed.Files(), kOnlySources);
}

// A break while a big unit is written, or the moment its documentation file
// is created (an old one emptied): standard output keeps the banner and
// every progress line finished before it, then the names of the unit in
// progress, whatever standard output is; standard error says that its
// documentation file is incomplete, quiet or not.
TEST(Safety, ABreakKeepsEveryFinishedLineAndNamesTheFileInProgress) {
  SKIP_ON_WINDOWS_SIDE("a library preloaded into a Linux process holds the run");
  TempDir Dir;
  ::mkdir((Dir / "src").c_str(), 0755);
  ::mkdir((Dir / "out").c_str(), 0755);
  for (int I = 100; I < 600; ++I)
    WriteFile(Dir / ("src/" + std::to_string(I).insert(0, 1, 'U') + ".PAS"), kUnit);
  // The last unit is larger than the documentation file's buffer: the run
  // waits at the first write of its documentation file, in the middle of the
  // unit, until the break (tests/shim.cpp makes that pause and marks it).
  std::vector<std::string> Big = {"UNIT Z;", "INTERFACE"};
  for (int I = 0; I < 20000; ++I) Big.push_back(std::string(60, 'z'));
  WriteFile(Dir / "src/Z.PAS", Dos(Big));
  struct Case {
    std::vector<std::string> Args;
    bool ToFile;                 // standard output is a file, else a pipe
    std::string Dest;            // the documentation folder as the console names it
    std::string Wait = "pause";  // where the run waits: its first write, or its create
  };
  const Case Cases[] = {
      {{"../src/*.PAS"}, true, ""},
      {{"-o", "../doc", "../src/*.PAS"}, false, "../doc/"},
      {{"-q", "-o", "../doc", "../src/*.PAS"}, true, "../doc/"},
      {{"-o", "../doc", "../src/*.PAS"}, true, "../doc/", "opened"},
  };
  for (const Case& C : Cases) {
    const bool Quiet = C.Args[0] == "-q";
    std::string Expected = Quiet ? "" : Banner();
    for (int I = 100; I < 600 && !Quiet; ++I) {
      std::string Name = std::to_string(I).insert(0, 1, 'U');
      Expected += Name + ".PAS -=> " + C.Dest + Name + ".INT  Functions/Procedures:0\r\n";
    }
    if (!Quiet) Expected += "Z.PAS -=> " + C.Dest + "Z.INT";
    const std::string Mark = Dir / "paused";
    ::unlink(Mark.c_str());
    int Log = -1;
    if (C.ToFile)
      Log = ::open((Dir / "log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    RunOptions O;
    O.cwd = Dir / "out";
    O.args = C.Args;
    O.stdout_fd = Log;
    O.in_child = [&] { PreloadShim(C.Wait + ":Z.INT:" + Mark); };
    O.while_running = [&](int Pid) {
      for (int Tries = 0; Tries < 6000 && !Exists(Mark); ++Tries) ::usleep(10000);
      ::kill(Pid, SIGINT);
    };
    RunResult R = RunTool(O);
    if (C.ToFile) ::close(Log);
    const std::string Why = C.Args[0] + " " + C.Wait;
    EXPECT_TRUE(Exists(Mark)) << Why;
    EXPECT_EQ(R.exit_code, 255) << Why;
    EXPECT_EQ(C.ToFile ? ReadFile(Dir / "log.txt") : R.out, Expected) << Why;
    EXPECT_EQ(
        WithoutSanitizerReport(R.err),
        "trevant: " + C.Dest + "Z.INT is incomplete: the run was broken off while writing it\n")
        << Why;
    EXPECT_EQ(ReadFile(Dir / (C.Dest.empty() ? "out/U599.INT" : "doc/U599.INT")), kUnitDoc) << Why;
  }
}

// A documentation file's name that is a link, symbolic or hard, is reported
// and left alone, and so is the file it names; a link to the source itself
// keeps the message of the source.
TEST(Safety, ALinkInPlaceOfADocumentationFileIsSkipped) {
  TempDir Dir;
  const std::string Other = Dos({"the user's own file"});
  WriteFile(Dir / "A.PAS", kUnit);
  WriteFile(Dir / "B.PAS", kUnit);
  WriteFile(Dir / "C.PAS", kUnit);
  WriteFile(Dir / "D.PAS", kUnit);
  WriteFile(Dir / "E.PAS", kUnit);
  WriteFile(Dir / "profile", Other);
  ASSERT_EQ(::link((Dir / "profile").c_str(), (Dir / "C.INT").c_str()), 0);
  ASSERT_EQ(::link((Dir / "E.PAS").c_str(), (Dir / "E.INT").c_str()), 0);
  bool Symlinks = !WindowsSide();  // Wine follows Unix links as if they were the file
  if (Symlinks) {
    ASSERT_EQ(::symlink("A.PAS", (Dir / "B.INT").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/new", (Dir / "D.INT").c_str()), 0);
    ASSERT_EQ(::symlink("A.PAS", (Dir / "A.INT").c_str()), 0);
  }
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0);
  std::string Link = "  Skipped: the destination is a link\r\n";
  std::string Done = "  Functions/Procedures:0\r\n";
  EXPECT_EQ(R.out, Banner() + "A.PAS -=> A.INT" +
                       (Symlinks ? "  Skipped: the destination is the source file\r\n" : Done) +
                       "B.PAS -=> B.INT" + (Symlinks ? Link : Done) + "C.PAS -=> C.INT" + Link +
                       "D.PAS -=> D.INT" + (Symlinks ? Link : Done) +
                       "E.PAS -=> E.INT  Skipped: the destination is the source file\r\n" +
                       Totals(0));
  EXPECT_EQ(ReadFile(Dir / "A.PAS"), kUnit);
  EXPECT_EQ(ReadFile(Dir / "E.PAS"), kUnit);
  EXPECT_EQ(ReadFile(Dir / "profile"), Other);
  EXPECT_FALSE(Exists(Dir / "nowhere"));
}

// A directory that may be listed but not searched: every matching name is
// found, and opening the first one says why it cannot be read.
TEST(Safety, ADirectoryThatCannotBeSearchedStopsAtItsFirstSource) {
  SKIP_ON_WINDOWS_SIDE("Unix access rights on a directory");
  TempDir Dir;
  ::mkdir((Dir / "sub").c_str(), 0755);
  WriteFile(Dir / "sub/B.PAS", kUnit);
  // The type of a link is never in the listing: it must be looked up.
  ASSERT_EQ(::symlink("B.PAS", (Dir / "sub/A.PAS").c_str()), 0);
  ::mkdir((Dir / "out").c_str(), 0777);
  ::chmod((Dir / "sub").c_str(), 0644);
  ::chmod(Dir.path().c_str(), 0755);
  std::string Tool = Dir / "tool";
  WriteFile(Tool, ReadFile(ToolBinary()));
  ::chmod(Tool.c_str(), 0755);
  RunOptions O;
  O.binary = Tool;
  O.cwd = Dir / "out";
  O.args = {"../sub/*.PAS"};
  O.in_child = BecomeNobody;
  RunResult R = RunTool(O);
  ::chmod((Dir / "sub").c_str(), 0755);
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_EQ(R.out, Banner() + "A.PAS -=> A.INT" + "Runtime error 005 at 0001:0001.\r\n");
  EXPECT_TRUE(ListDir(Dir / "out").empty());
}

// The log on standard output or standard error redirected into a file that
// would be documented: that file is reported and left to the log, whole.
TEST(Safety, TheLogIsNeverADocumentationFile) {
  struct Case {
    const char* What;
    int Which;  // 1: standard output, 2: standard error
    int Flags;  // how the shell opened the log
    std::string Before, Words;
  } Cases[] = {
      {"> A.INT", 1, O_TRUNC, "", "standard output"},
      {">> A.INT", 1, O_APPEND, "the log so far\r\n", "standard output"},
      {"2> A.INT", 2, O_TRUNC, "", "standard error"},
  };
  for (const Case& C : Cases) {
    TwoUnits U;
    WriteFile(U.Dir / "A.INT", C.Before);
    int Log = ::open((U.Dir / "A.INT").c_str(), O_WRONLY | C.Flags | O_CLOEXEC);
    ASSERT_GE(Log, 0);
    RunOptions O;
    (C.Which == 1 ? O.stdout_fd : O.stderr_fd) = Log;
    RunResult R = U.Run(O);
    ::close(Log);
    std::string Console = Banner() + "A.PAS -=> A.INT  Skipped: the destination is " + C.Words +
                          "\r\nB.PAS -=> B.INT  Functions/Procedures:0\r\n" + Totals(0);
    EXPECT_EQ(R.exit_code, 0) << C.What;
    EXPECT_EQ(ReadFile(U.Dir / "A.INT"), C.Before + (C.Which == 1 ? Console : "")) << C.What;
    if (C.Which == 2) {
      EXPECT_EQ(R.out, Console) << C.What;
    }
    EXPECT_EQ(ReadFile(U.Dir / "B.INT"), kUnitDoc) << C.What;
  }
}

// Sources of one base name write one documentation file: the first in the
// search's order keeps it, the others are reported. The check is by the
// file's identity, so a file system blind to case (Windows's) is right too.
TEST(Safety, TwoSourcesNeverShareADocumentationFile) {
  TempDir Dir;
  const std::string Pas = Dos({"UNIT Foo;", "INTERFACE", "CONST Pas = 1;", "IMPLEMENTATION"});
  WriteFile(Dir / "FOO.PAS", Pas);
  WriteFile(Dir / "FOO.PP", kUnit);
  WriteFile(Dir / "FOO.X.PAS", kUnit);
  WriteFile(Dir / "foo.pp", kUnit);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*"};
  RunResult R = RunTool(O);
  const std::string Written = "  Skipped: the destination was written by this run\r\n";
  const std::string Done = "  Functions/Procedures:0\r\n";
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + "FOO.PAS -=> FOO.INT" + Done + "FOO.PP -=> FOO.INT" + Written +
                       "FOO.X.PAS -=> FOO.X.INT" + Done + "foo.pp -=> foo.INT" +
                       (WindowsSide() ? Written : Done) + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "FOO.INT"), Dos({"UNIT Foo;", "CONST Pas = 1;"}));
  EXPECT_EQ(ReadFile(Dir / "FOO.PP"), kUnit);
}

// A source that a device or a FIFO takes the place of after the search is
// never read: the file that matched is gone, and the run ends at once.
TEST(Safety, ASourceReplacedByADeviceEndsTheRunWithoutReadingIt) {
  SKIP_ON_WINDOWS_SIDE("Unix devices and FIFOs, which Wine shows as ordinary files");
  struct Case {
    const char* What;
    std::function<void(const std::string& Path)> Replace;
  } Cases[] = {
      {"a link to /dev/zero",
       [](const std::string& P) {
         ::unlink(P.c_str());
         ::symlink("/dev/zero", P.c_str());
       }},
      {"a FIFO without writer",
       [](const std::string& P) {
         ::unlink(P.c_str());
         ::mkfifo(P.c_str(), 0644);
       }},
      {"a socket",
       [](const std::string& P) {
         ::unlink(P.c_str());
         BindSocket(P);
       }},
  };
  for (const Case& C : Cases) {
    TempDir Dir;
    MakeManyUnits(Dir.path(), kUnit);
    WriteFile(Dir / "Z.PAS", kUnit);
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {"*.PAS"};
    RunResult R = RunUntilBlocked(O, [&](int) { C.Replace(Dir / "Z.PAS"); });
    EXPECT_EQ(R.exit_code, 2) << C.What;
    EXPECT_TRUE(R.out.ends_with("Z.PAS -=> Z.INTRuntime error 002 at 0001:0001.\r\n")) << C.What;
    EXPECT_EQ(R.err, "trevant: Z.PAS: cannot open: Not a regular file\n") << C.What;
    EXPECT_FALSE(Exists(Dir / "Z.INT")) << C.What;
    EXPECT_EQ(ReadFile(Dir / "U12999.INT"), kUnitDoc) << C.What;
  }
}

// Names are shown without their control bytes, so that none can colour the
// terminal or forge a line of the log; the files keep their real names.
TEST(Safety, NamesCannotDriveTheTerminal) {
  SKIP_ON_WINDOWS_SIDE("control bytes in names, which Windows does not allow");
  TempDir Dir;
  // A terminal's CSI as an escape byte and as the UTF-8 of U+009B, and a line
  // end; a lone byte 0x9B is a code page 437 letter and shows as it is.
  const std::string Red = "\x1B[31mRED\x1B[0m", Split = "A\r\nB",
                    Csi =
                        "\xC2\x9B"
                        "31mCSI";
  WriteFile(Dir / (Red + ".PAS"), kUnit);
  WriteFile(Dir / (Split + ".PAS"), Dos({"UNIT Split;"}));
  WriteFile(Dir / (Csi + ".PAS"), Dos({"UNIT Csi;"}));
  WriteFile(Dir / "\x9B.PAS", kUnit);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + "?[31mRED?[0m.PAS -=> ?[31mRED?[0m.INT  Functions/Procedures:0\r\n" +
                       "A??B.PAS -=> A??B.INT  Functions/Procedures:0\r\n"
                       "\x9B.PAS -=> \x9B.INT  Functions/Procedures:0\r\n"
                       "?31mCSI.PAS -=> ?31mCSI.INT  Functions/Procedures:0\r\n" +
                       Totals(0));
  EXPECT_EQ(R.err.find_first_of("\x1B\r"), std::string::npos);
  EXPECT_EQ(R.err.find("\xC2\x9B"), std::string::npos);
  EXPECT_NE(R.err.find("trevant: A??B.PAS: no IMPLEMENTATION line"), std::string::npos);
  EXPECT_NE(R.err.find("trevant: ?31mCSI.PAS: no IMPLEMENTATION line"), std::string::npos);
  EXPECT_EQ(ReadFile(Dir / (Red + ".INT")), kUnitDoc);
  EXPECT_EQ(ReadFile(Dir / (Split + ".INT")), Dos({"UNIT Split;"}));
}

// Names that Windows's path rules would change or send elsewhere: a drive or
// folder in a documentation file's name is refused, and device names,
// trailing dots and spaces are files like any other. On POSIX all are plain
// names.
TEST(Safety, NamesThatPathRulesWouldChangeAreFilesLikeAnyOther) {
  TempDir Dir;
  struct Case {
    std::string Source, Dest;
    bool NotHere;  // on Windows
  } Cases[] = {
      {"AUX.PAS", "AUX.INT", false},          {"CON.PAS", "CON.INT", false},
      {"NUL.DOC.PAS", "NUL.DOC.INT", false},  {"SPACE.PAS ", "SPACE.INT", false},
      {"TRAIL.PAS.", "TRAIL.PAS.INT", false}, {"Z:x.PAS", "Z:x.INT", true},
  };
  std::string Want = Banner();
  for (const Case& C : Cases) {
    WriteFile(Dir / C.Source, kUnit);
    bool Skipped = C.NotHere && WindowsSide();
    Want += C.Source + " -=> " + C.Dest +
            (Skipped ? "  Skipped: the name is not a file name here\r\n"
                     : "  Functions/Procedures:0\r\n");
  }
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*"};
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Want + Totals(0));
  for (const Case& C : Cases) {
    EXPECT_EQ(ReadFile(Dir / C.Source), kUnit) << C.Source;
    if (!(C.NotHere && WindowsSide())) {
      EXPECT_EQ(ReadFile(Dir / C.Dest), kUnitDoc) << C.Dest;
    }
  }
  EXPECT_FALSE(Exists(Dir / "x.INT"));
}

// A specification that names a device, or a name the path rules would change,
// is searched for as a name like any other: in an empty folder it matches
// nothing, and each of those files is found by its own name.
TEST(Safety, SpecificationsThatPathRulesWouldChangeAreNamesLikeAnyOther) {
  TempDir Empty;
  for (std::string Spec : {"NUL", "CON", "AUX", "PRN", "COM1", "LPT1", "CONIN$", "NUL.*"}) {
    RunOptions O;
    O.cwd = Empty.path();
    O.args = {Spec};
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, 0) << Spec;
    EXPECT_EQ(R.out, Banner() + Totals(0)) << Spec;
    EXPECT_TRUE(ListDir(Empty.path()).empty()) << Spec;
  }
  TempDir Dir;
  for (std::string Name : {"NUL.PAS", "COM1.PAS", "TRAIL.PAS.", "SPACE.PAS "}) {
    WriteFile(Dir / Name, kUnit);
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {Name};
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, 0) << Name;
    std::string Dest = Name.substr(0, Name.rfind('.')) + ".INT";
    EXPECT_EQ(R.out, Banner() + Name + " -=> " + Dest + "  Functions/Procedures:0\r\n" + Totals(0))
        << Name;
    EXPECT_EQ(ReadFile(Dir / Dest), kUnitDoc) << Name;
  }
}

// A source that cannot be opened creates nothing; when its documentation file
// must not be written anyway, the skip line is shown instead of the error.
TEST(Safety, ASkipLineWinsOverASourceThatCannotBeOpened) {
  if (IsRoot()) SKIP_ON_WINDOWS_SIDE("Wine as root ignores access rights and runs no other user");
  TempDir Dir;
  WriteFile(Dir / "X.PAS", kUnit);
  WriteFile(Dir / "XOLD.INT", kUnitDoc);
  WriteFile(Dir / "theirs", "theirs\r\n");
  ASSERT_EQ(::link((Dir / "theirs").c_str(), (Dir / "X.INT").c_str()), 0);
  ::chmod((Dir / "X.PAS").c_str(), 0);
  ::chmod((Dir / "XOLD.INT").c_str(), 0);
  RunOptions O;
  O.binary = OpenToAll(Dir);
  O.cwd = Dir.path();
  O.args = {"X*"};
  O.in_child = BecomeNobody;
  RunResult R = RunTool(O);
  ::chmod((Dir / "X.PAS").c_str(), 0644);
  ::chmod((Dir / "XOLD.INT").c_str(), 0644);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + "X.INT -=> X.INT  Skipped: the destination is the source file\r\n" +
                       "X.PAS -=> X.INT  Skipped: the destination is a link\r\n" +
                       "XOLD.INT -=> XOLD.INT  Skipped: the destination is the source file\r\n" +
                       Totals(0));
  EXPECT_EQ(ReadFile(Dir / "theirs"), "theirs\r\n");
  EXPECT_EQ(ReadFile(Dir / "XOLD.INT"), kUnitDoc);
}

// A documentation file's name that is a FIFO, a socket or a device is never
// opened for writing: no program is fed and no disk overwritten, and a run
// whose log goes into such a FIFO keeps the log to itself. (A block device is
// not made here: that needs a disk image on a loop device.)
TEST(Safety, DestinationsThatAreNoRegularFilesAreNeverOpened) {
  SKIP_ON_WINDOWS_SIDE("Unix FIFOs, sockets and device nodes");
  TempDir Dir;
  for (const char* S : {"A.PAS", "B.PAS", "C.PAS", "D.PAS"}) WriteFile(Dir / S, kUnit);
  ASSERT_EQ(::mkfifo((Dir / "A.INT").c_str(), 0644), 0);
  BindSocket(Dir / "B.INT");
  // A character device where the system lets the test make one (/dev/null's
  // numbers); where it does not, C.INT is written as a new file.
  bool Device = ::mknod((Dir / "C.INT").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
  if (!Device) std::printf("note: no device node can be made here; C.INT is a plain file\n");
  // The FIFO has a reader, and the run's standard output is that FIFO.
  int Reader = ::open((Dir / "A.INT").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int Writer = ::open((Dir / "A.INT").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(Reader, 0);
  ASSERT_GE(Writer, 0);
  ::fcntl(Reader, F_SETFL, 0);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  O.stdout_fd = Writer;
  std::string Log;
  O.while_running = [&](int) {
    ::close(Writer);
    char Buf[4096];
    for (ssize_t N; (N = ::read(Reader, Buf, sizeof Buf)) > 0;)
      Log.append(Buf, static_cast<std::size_t>(N));
  };
  RunResult R = RunTool(O);
  ::close(Reader);
  EXPECT_EQ(R.exit_code, 0);
  const std::string Skip = "  Skipped: the destination is not a regular file\r\n";
  EXPECT_EQ(Log, Banner() + "A.PAS -=> A.INT" + Skip + "B.PAS -=> B.INT" + Skip +
                     (Device ? "C.PAS -=> C.INT" + Skip
                             : std::string("C.PAS -=> C.INT  Functions/Procedures:0\r\n")) +
                     "D.PAS -=> D.INT  Functions/Procedures:0\r\n" + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "D.INT"), kUnitDoc);
}

// The race of a name swapped for the moment of the open, made certain:
// tests/shim.cpp, preloaded into the tool, turns U.INT at the very moment the
// tool opens it to write it over into a second name of a file elsewhere (or
// into a FIFO with a reader), and back into the plain file just after. The
// open file is then not the one looked at: nothing is emptied or written, and
// the run stops with 5.
TEST(Safety, AFileSlippedInForTheMomentOfTheOpenIsNeverWritten) {
  // Wine opens files in its server, a process the library preloaded into
  // the tool never reaches, so the swap cannot be made certain there.
  SKIP_ON_WINDOWS_SIDE("Wine opens files in its server process, out of the test library's reach");
  for (std::string Kind : {"swap", "fifo"}) {
    TempDir Dir;
    ::mkdir((Dir / "elsewhere").c_str(), 0755);
    ::mkdir((Dir / "out").c_str(), 0755);
    const std::string Victim = Dir / "elsewhere/victim.txt", Theirs = "someone's file\r\n";
    const std::string Old = Dos({"an old documentation file"});
    WriteFile(Victim, Theirs);
    WriteFile(Dir / "U.PAS", kUnit);
    WriteFile(Dir / "out/U.INT", Old);
    RunOptions O;
    O.cwd = Dir / "out";
    O.args = {"../U.PAS"};
    O.in_child = [&] { PreloadShim(Kind + ":U.INT:" + Victim); };
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, 5) << Kind;
    EXPECT_EQ(R.out, Banner() + "U.PAS -=> U.INTRuntime error 005 at 0002:0002.\r\n") << Kind;
    EXPECT_EQ(R.err, std::string("trevant: U.INT: cannot create: The name led to another file "
                                 "when it was opened") +
                         (WindowsSide() ? "\r\n" : "\n"))
        << Kind;
    EXPECT_EQ(ReadFile(Victim), Theirs) << Kind;
    EXPECT_EQ(ReadFile(Dir / "out/U.INT"), Old) << Kind;
    EXPECT_EQ(ListDir(Dir / "out"), std::vector<std::string>{"U.INT"}) << Kind;
  }
}

// A folder whose path takes nearly all of PATH_MAX, and a name that takes the
// joined path past it: the source is opened in the folder the search opened.
TEST(Safety, AMatchPastPathMaxIsDocumented) {
  SKIP_ON_WINDOWS_SIDE("Wine turns every name into a Unix path, which has PATH_MAX");
  TempDir Dir;
  std::string Deep;  // 4,043 bytes, as 19 folders of 210 bytes and one of 33
  for (int I = 0; I < 20; ++I) {
    Deep += std::string(I < 19 ? 210 : 33, static_cast<char>('a' + I)) + "/";
    ASSERT_EQ(::mkdir((Dir.path() + "/" + Deep).c_str(), 0755), 0);
  }
  ASSERT_EQ(Deep.size(), 4043u);
  // 75 bytes, and its documentation file's name as long, within the 79 of a name.
  const std::string Unit(71, 'U'), Name = Unit + ".PAS";
  int Folder = ::open((Dir.path() + "/" + Deep).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(Folder, 0);
  int Fd = ::openat(Folder, Name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(::write(Fd, kUnit.data(), kUnit.size()), static_cast<ssize_t>(kUnit.size()));
  ::close(Fd);
  ::close(Folder);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {Deep + "*.PAS"};
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0) << R.err;
  EXPECT_EQ(R.out,
            Banner() + Name + " -=> " + Unit + ".INT  Functions/Procedures:0\r\n" + Totals(0));
  EXPECT_EQ(ReadFile(Dir / (Unit + ".INT")), kUnitDoc);
}

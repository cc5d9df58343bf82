// Faults produced for real against the built tool. Each run must stop at the
// first failure with the run-time error line (on the unfinished progress line)
// and its number as exit code, keep every documentation file closed before the
// failure, touch nothing after it, and leave every source as it was.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/harness.h"

namespace {

const std::string kUnit =
    Dos({"UNIT U;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION", "(*-", "[FUNCTION]", "-*)"});
const std::string kUnitDoc = Dos({"UNIT U;", "PROCEDURE P;", "", Rule(), "", "[FUNCTION]"});
const std::string kFirstLine = "A.PAS -=> A.INT  Functions/Procedures:1\r\n";

// A directory with A.PAS, B.PAS and C.PAS: the second of them meets the fault.
struct ThreeUnits {
  TempDir Dir;
  ThreeUnits(const std::string& B = kUnit) {
    WriteFile(Dir / "A.PAS", kUnit);
    WriteFile(Dir / "B.PAS", B);
    WriteFile(Dir / "C.PAS", kUnit);
  }
  RunResult Run(RunOptions O = {}) const {
    O.cwd = Dir.path();
    O.args = {"*.PAS"};
    return RunTool(O);
  }
  // A failure at the first documentation file: the message on its progress
  // line, nothing written, the source intact.
  void ExpectStoppedAtA(const RunResult& R, const char* Message) const {
    EXPECT_EQ(R.out, Banner() + "A.PAS -=> A.INT" + Message);
    EXPECT_FALSE(Exists(Dir / "A.INT"));
    EXPECT_EQ(ReadFile(Dir / "A.PAS"), kUnit);
  }
  // What every failure at B leaves: A documented, nothing after B, sources intact.
  void ExpectStoppedAtB(const std::string& B) const {
    EXPECT_EQ(ReadFile(Dir / "A.INT"), kUnitDoc);
    EXPECT_FALSE(Exists(Dir / "C.INT"));
    EXPECT_EQ(ReadFile(Dir / "A.PAS"), kUnit);
    EXPECT_EQ(ReadFile(Dir / "B.PAS"), B);
    EXPECT_EQ(ReadFile(Dir / "C.PAS"), kUnit);
  }
};

std::string StopsAt(const std::string& Progress, const char* Message) {
  return Banner() + kFirstLine + Progress + Message;
}

// The run over many units that blocks on its console, with Change made while
// it waits; returns the output and the name of the unit the run stopped at.
struct BlockedRun {
  TempDir Dir;
  RunResult R;
  std::string Stopped;  // e.g. U11392
  explicit BlockedRun(const std::function<void(const TempDir&)>& Change) {
    ::mkdir((Dir / "src").c_str(), 0755);
    ::mkdir((Dir / "out").c_str(), 0755);
    MakeManyUnits(Dir / "src", kUnit);
    RunOptions O;
    O.cwd = Dir / "out";
    O.args = {"../src/*.PAS"};
    R = RunUntilBlocked(O, [&](int) { Change(Dir); });
    std::size_t Msg = R.out.rfind("Runtime error");
    std::size_t Line = R.out.rfind("\r\n", Msg) + 2;
    if (Msg != std::string::npos) Stopped = R.out.substr(Line, 6);
  }
  // The progress line the message must follow, then every document before it.
  void ExpectStoppedCleanly(const std::string& Message) const {
    ASSERT_FALSE(Stopped.empty()) << R.out.substr(R.out.size() > 200 ? R.out.size() - 200 : 0);
    std::string Tail = Stopped + ".PAS -=> " + Stopped + ".INT" + Message;
    ASSERT_GE(R.out.size(), Tail.size());
    EXPECT_EQ(R.out.substr(R.out.size() - Tail.size()), Tail);
    int StoppedAt = std::stoi(Stopped.substr(1));
    ASSERT_GT(StoppedAt, 10000);
    std::vector<std::string> Docs = ListDir(Dir / "out");
    EXPECT_EQ(Docs.size(), static_cast<std::size_t>(StoppedAt - 10000));
    for (const std::string& D : Docs) EXPECT_EQ(ReadFile(Dir / ("out/" + D)), kUnitDoc) << D;
  }
};

}  // namespace

TEST(Faults, Error2ASourceGoneBeforeItIsOpened) {
  BlockedRun B([](const TempDir& Dir) {
    ::mkdir((Dir / "gone").c_str(), 0755);
    for (const std::string& S : ListDir(Dir / "src"))
      ::rename((Dir / ("src/" + S)).c_str(), (Dir / ("gone/" + S)).c_str());
  });
  EXPECT_EQ(B.R.exit_code, 2);
  B.ExpectStoppedCleanly("Runtime error 002 at 0001:0001.\r\n");
  for (const std::string& S : ListDir(B.Dir / "gone"))
    ASSERT_EQ(ReadFile(B.Dir / ("gone/" + S)), kUnit);
}

// The folder of the sources is held open: a folder renamed under the run
// changes nothing. One below it that is gone, or no longer a folder, when
// its turn comes cannot be entered: the path is not found, as DOS says of a
// missing folder.
TEST(Faults, Error3ASourceFolderThatIsGoneOrNoLongerAFolder) {
  SKIP_ON_WINDOWS_SIDE("Wine cannot hold a folder against a rename made from Linux");
  for (bool File : {true, false}) {
    TempDir Dir;
    ::mkdir((Dir / "src").c_str(), 0755);
    ::mkdir((Dir / "src/a").c_str(), 0755);
    ::mkdir((Dir / "src/b").c_str(), 0755);
    ::mkdir((Dir / "out").c_str(), 0755);
    MakeManyUnits(Dir / "src/a", kUnit);
    WriteFile(Dir / "src/b/B.PAS", kUnit);
    RunOptions O;
    O.cwd = Dir / "out";
    O.args = {"-r", "../src/*.PAS"};
    RunResult R = RunUntilBlocked(O, [&](int) {
      ::rename((Dir / "src").c_str(), (Dir / "moved").c_str());
      ::rename((Dir / "moved/b").c_str(), (Dir / "b-moved").c_str());
      if (File) WriteFile(Dir / "moved/b", "a file where the folder was");
    });
    EXPECT_EQ(R.exit_code, 3) << File;
    std::string Tail =
        "a/U12999.PAS -=> a/U12999.INT  Functions/Procedures:1\r\n"
        "b/B.PAS -=> b/B.INTRuntime error 003 at 0001:0001.\r\n";
    ASSERT_GE(R.out.size(), Tail.size());
    EXPECT_EQ(R.out.substr(R.out.size() - Tail.size()), Tail) << File;
    EXPECT_EQ(ListDir(Dir / "out/a").size(), 3000u);
    EXPECT_EQ(ReadFile(Dir / "out/a/U12999.INT"), kUnitDoc);
    EXPECT_EQ(ListDir(Dir / "out"), std::vector<std::string>{"a"});
  }
}

TEST(Faults, Error4TooManyOpenFiles) {
  SKIP_ON_WINDOWS_SIDE("a limit on descriptors stops Wine itself");
  ThreeUnits U;
  RunOptions O;
  // Standard input, output and error, and two more: the folder of the sources
  // and the source take the last.
  O.in_child = [] { LimitOpenFiles(5); };
  RunResult R = U.Run(O);
  EXPECT_EQ(R.exit_code, 4);
  U.ExpectStoppedAtA(R, "Runtime error 004 at 0002:0002.\r\n");
}

TEST(Faults, Error5ADestinationThatIsADirectory) {
  ThreeUnits U;
  ::mkdir((U.Dir / "B.INT").c_str(), 0755);
  RunResult R = U.Run();
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_EQ(R.out, StopsAt("B.PAS -=> B.INT", "Runtime error 005 at 0002:0002.\r\n"));
  U.ExpectStoppedAtB(kUnit);
}

TEST(Faults, Error5AReadOnlyDestination) {
  if (IsRoot()) SKIP_ON_WINDOWS_SIDE("Wine as root ignores access rights and runs no other user");
  ThreeUnits U;
  const std::string Old = Dos({"kept"});
  WriteFile(U.Dir / "B.INT", Old);
  ::chmod((U.Dir / "B.INT").c_str(), 0444);
  RunOptions O;
  O.binary = OpenToAll(U.Dir);
  O.in_child = BecomeNobody;
  RunResult R = U.Run(O);
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_EQ(R.out, StopsAt("B.PAS -=> B.INT", "Runtime error 005 at 0002:0002.\r\n"));
  EXPECT_EQ(ReadFile(U.Dir / "B.INT"), Old);
  U.ExpectStoppedAtB(kUnit);
}

TEST(Faults, Error5AnUnreadableSource) {
  if (IsRoot()) SKIP_ON_WINDOWS_SIDE("Wine as root ignores access rights and runs no other user");
  ThreeUnits U;
  ::chmod((U.Dir / "B.PAS").c_str(), 0);
  RunOptions O;
  O.binary = OpenToAll(U.Dir);
  O.in_child = BecomeNobody;
  RunResult R = U.Run(O);
  ::chmod((U.Dir / "B.PAS").c_str(), 0644);
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_EQ(R.out, StopsAt("B.PAS -=> B.INT", "Runtime error 005 at 0001:0001.\r\n"));
  EXPECT_FALSE(Exists(U.Dir / "B.INT"));  // the source is opened first
  U.ExpectStoppedAtB(kUnit);
}

namespace {

// A unit whose documentation file takes its buffer twice over.
std::string BigUnit() {
  std::vector<std::string> Lines = {"UNIT Big;", "INTERFACE"};
  for (int I = 0; I < 4000; ++I) Lines.push_back(std::string(98, 'i'));
  return Dos(Lines);
}

// Old bytes of a documentation file written over, longer than its new ones.
const std::string kOldDoc(1 << 20, 'o');

}  // namespace

// Whether the file was new or is written over, it holds what landed before
// the fault and no old byte after it.
TEST(Faults, Error101AFileSizeLimitStopsAWriteThatLandsOnlyPartly) {
  SKIP_ON_WINDOWS_SIDE("a Unix file-size limit, whose signal ends Wine");
  const std::string Big = BigUnit();
  // Inside the first buffer written, at its end (the next write lands
  // nothing), and one byte into the second.
  for (rlim_t Limit : {100000u, 262144u, 262145u}) {
    for (bool Over : {false, true}) {
      ThreeUnits U(Big);
      if (Over) WriteFile(U.Dir / "B.INT", kOldDoc);
      RunOptions O;
      O.in_child = [Limit] {
        struct rlimit L = {Limit, Limit};
        ::setrlimit(RLIMIT_FSIZE, &L);
      };
      RunResult R = U.Run(O);
      EXPECT_EQ(R.exit_code, 101) << Limit;
      EXPECT_EQ(R.out, StopsAt("B.PAS -=> B.INT", "Runtime error 101 at 0002:0004.\r\n")) << Limit;
      const std::string Doc = ReadFile(U.Dir / "B.INT");
      EXPECT_EQ(Doc.size(), Limit) << Over;  // what landed before the limit
      EXPECT_EQ(Doc.find('o'), std::string::npos) << Over;
      U.ExpectStoppedAtB(Big);
    }
  }
}

// A device that fails a write part way, as a bad sector does: the bytes
// before it landed, and a file written over keeps none of its old ones.
TEST(Faults, Error160AWriteThatFailsPartWayIsCutAtWhatLanded) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  const std::string Big = BigUnit();
  for (std::size_t At : {100000u, 262144u, 262145u}) {
    for (bool Over : {false, true}) {
      ThreeUnits U(Big);
      if (Over) WriteFile(U.Dir / "B.INT", kOldDoc);
      RunOptions O;
      O.in_child = [At] { PreloadShim("eio:B.INT:" + std::to_string(At)); };
      RunResult R = U.Run(O);
      EXPECT_EQ(R.exit_code, 160) << At;
      EXPECT_EQ(R.out, StopsAt("B.PAS -=> B.INT", "Runtime error 160 at 0002:0004.\r\n")) << At;
      const std::string Doc = ReadFile(U.Dir / "B.INT");
      EXPECT_EQ(Doc.size(), At) << Over;
      EXPECT_EQ(Doc.find('o'), std::string::npos) << Over;
      U.ExpectStoppedAtB(Big);
    }
  }
}

// A documentation file that exists is written over from its start and cut
// to the new length: a file longer than the new one, as long with other
// bytes, shorter, of one byte or empty gives the bytes a fresh run gives, in
// either text.
TEST(Faults, ARerunOverOldFilesGivesExactlyTheFreshBytes) {
  const std::string Big = BigUnit();
  for (const char* Text : {"--text=dos", "--text=unix"}) {
    TempDir Fresh;
    WriteFile(Fresh / "A.PAS", kUnit);
    WriteFile(Fresh / "B.PAS", Big);
    const RunResult F = RunIn(Fresh.path(), {Text, "*.PAS"});
    ASSERT_EQ(F.exit_code, 0) << Text;
    const std::string DocA = ReadFile(Fresh / "A.INT"), DocB = ReadFile(Fresh / "B.INT");
    ASSERT_GT(DocB.size(), 262144u);
    for (const std::string& Old : {kOldDoc, std::string(DocB.size(), 'o'), std::string(1000, 'o'),
                                   std::string("o"), std::string()}) {
      TempDir Dir;
      WriteFile(Dir / "A.PAS", kUnit);
      WriteFile(Dir / "B.PAS", Big);
      WriteFile(Dir / "A.INT", Old);
      WriteFile(Dir / "B.INT", Old);
      const RunResult R = RunIn(Dir.path(), {Text, "*.PAS"});
      EXPECT_EQ(R.exit_code, 0) << Text << Old.size();
      EXPECT_EQ(R.out, F.out) << Text << Old.size();
      EXPECT_EQ(ReadFile(Dir / "A.INT"), DocA) << Text << Old.size();
      EXPECT_TRUE(ReadFile(Dir / "B.INT") == DocB) << Text << Old.size();
    }
  }
}

TEST(Faults, Error150ADestinationOnAReadOnlyFileSystem) {
  SKIP_ON_WINDOWS_SIDE("Wine's server opens files outside the child's mount namespace");
  ThreeUnits U;
  const std::string D = U.Dir.path();
  // In the child's own mount namespace the directory becomes a read-only view of itself.
  auto MakeReadOnly = [D] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(D.c_str(), D.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, D.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      ::_exit(125);
    if (::chdir(D.c_str()) != 0) ::_exit(125);  // onto the read-only view
  };
  pid_t Probe = ::fork();
  if (Probe == 0) {
    MakeReadOnly();
    ::_exit(0);
  }
  int Status = 0;
  ::waitpid(Probe, &Status, 0);
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
    GTEST_SKIP() << "a read-only bind mount in a mount namespace needs root, or a system that "
                    "lends user namespaces";
  }
  RunOptions O;
  O.in_child = MakeReadOnly;
  RunResult R = U.Run(O);
  EXPECT_EQ(R.exit_code, 150);
  U.ExpectStoppedAtA(R, "Runtime error 150 at 0002:0002.\r\n");
}

TEST(Faults, Error161ASourceThatFailsToRead) {
  SKIP_ON_WINDOWS_SIDE("a Unix process-memory file");
  // The process's own memory file is a regular file whose first page is never
  // mapped: reading it fails with a device error.
  ThreeUnits U;
  ::unlink((U.Dir / "B.PAS").c_str());
  ASSERT_EQ(::symlink("/proc/self/mem", (U.Dir / "B.PAS").c_str()), 0);
  RunResult R = U.Run();
  EXPECT_EQ(R.exit_code, 161);
  EXPECT_EQ(R.out, StopsAt("B.PAS -=> B.INT", "Runtime error 161 at 0001:0003.\r\n"));
  EXPECT_EQ(ReadFile(U.Dir / "A.INT"), kUnitDoc);
  EXPECT_FALSE(Exists(U.Dir / "C.INT"));
}

// Also when the parent started the tool with Ctrl-C ignored: the ignore is
// handed down, and the tool takes the break back.
TEST(Faults, Break255EndsTheRunAtOnceWithNoMessage) {
  for (bool ParentIgnores : {false, true}) {
    TempDir Dir;
    MakeManyUnits(Dir.path(), kUnit);
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {"*.PAS"};
    if (ParentIgnores) O.in_child = [] { ::signal(SIGINT, SIG_IGN); };
    RunResult R = RunUntilBlocked(O, [](int Pid) { ::kill(Pid, SIGINT); });
    EXPECT_EQ(R.exit_code, 255) << ParentIgnores;
    EXPECT_EQ(R.out.find("Runtime error"), std::string::npos);
    EXPECT_EQ(R.out.rfind(Banner(), 0), 0u);
    // A break between two files says nothing; one that came while a file
    // was written (the pipe looked full while a slow run worked on it) names
    // that file, the one whose names end standard output, and nothing else.
    const std::string Err = WithoutSanitizerReport(R.err);
    if (!Err.empty() && !WindowsSide()) {
      const std::size_t Arrow = R.out.rfind(" -=> ");
      ASSERT_NE(Arrow, std::string::npos);
      const std::string InProgress = R.out.substr(Arrow + 5);
      EXPECT_EQ(InProgress.find('\n'), std::string::npos) << R.out;
      EXPECT_EQ(Err, "trevant: " + InProgress +
                         " is incomplete: the run was broken off while writing it\n");
    }
    // The files of every finished progress line were closed before the break
    // and keep their content.
    std::size_t Lines = 0;
    for (std::size_t P = 0; (P = R.out.find("Procedures:1\r\n", P)) != std::string::npos; ++P)
      ++Lines;
    ASSERT_GT(Lines, 10u);
    EXPECT_EQ(ReadFile(Dir / "U10000.INT"), kUnitDoc);
    std::string Last = std::to_string(10000 + Lines - 1).insert(0, 1, 'U');
    EXPECT_EQ(ReadFile(Dir / (Last + ".INT")), kUnitDoc);
    EXPECT_FALSE(Exists(Dir / "U12999.INT"));
    EXPECT_EQ(ReadFile(Dir / "U12999.PAS"), kUnit);
  }
}

// A break that came before the tool could take it, held back by the parent:
// it is taken as the run starts, before anything is written or made.
TEST(Faults, Break255EvenWhenItCameBeforeTheStart) {
  SKIP_ON_WINDOWS_SIDE("Unix signal masks");
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kUnit);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  O.in_child = [] {
    sigset_t Break;
    ::sigemptyset(&Break);
    ::sigaddset(&Break, SIGINT);
    ::sigprocmask(SIG_BLOCK, &Break, nullptr);
    ::raise(SIGINT);
  };
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 255);
  EXPECT_EQ(R.out, "");
  EXPECT_FALSE(Exists(Dir / "A.INT"));
}

// A break while a documentation file is written over cuts it to what was
// written: the run waits at the write of its second buffer until the break
// (tests/shim.cpp), and the file holds the first buffer and no old byte.
TEST(Faults, Break255WhileAFileIsWrittenOverLeavesNoOldBytesAfterTheNew) {
  SKIP_ON_WINDOWS_SIDE("a library preloaded into a Linux process holds the run");
  TempDir Fresh, Dir;
  for (const TempDir* D : {&Fresh, &Dir}) WriteFile(*D / "B.PAS", BigUnit());
  ASSERT_EQ(RunIn(Fresh.path(), {"B.PAS"}).exit_code, 0);
  const std::string Doc = ReadFile(Fresh / "B.INT");
  WriteFile(Dir / "B.INT", kOldDoc);
  const std::string Mark = Dir / "paused";
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"B.PAS"};
  O.in_child = [&] { PreloadShim("pause:B.INT:" + Mark + ":262144"); };
  O.while_running = [&](int Pid) {
    for (int Tries = 0; Tries < 6000 && !Exists(Mark); ++Tries) ::usleep(10000);
    ::kill(Pid, SIGINT);
  };
  RunResult R = RunTool(O);
  EXPECT_TRUE(Exists(Mark));
  EXPECT_EQ(R.exit_code, 255);
  EXPECT_EQ(WithoutSanitizerReport(R.err),
            "trevant: B.INT is incomplete: the run was broken off while writing it\n");
  EXPECT_TRUE(ReadFile(Dir / "B.INT") == Doc.substr(0, 262144));
}

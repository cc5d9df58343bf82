// Every file is what a one-thread run would make at that file's turn, with
// readers ahead or without: a source saved anew meanwhile, a folder swapped
// under the run, a source that is a file the run wrote, a documentation
// folder made by another run, a deep tree, the last free descriptors, and
// work thrown away. Each race is made certain by the test library
// (tests/shim.cpp); the suite runs each test both ways.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

const std::string kUnit = Dos({"UNIT U;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION"});
const std::string kUnitDoc = Dos({"UNIT U;", "PROCEDURE P;"});

// A unit whose documentation file is large enough to keep the run busy
// while a reader goes ahead.
std::string LargeUnit() {
  std::vector<std::string> Lines = {"UNIT L;", "INTERFACE"};
  for (int I = 0; I < 20000; ++I) Lines.push_back("PROCEDURE P" + std::to_string(I) + ";");
  Lines.push_back("IMPLEMENTATION");
  return Dos(Lines);
}

// Descriptors from 3 on closed, the limit set to Limit, and all but Free of
// those under it taken.
void LeaveFree(int Limit, int Free) {
  LimitOpenFiles(Limit);
  for (int Fd = 3; Fd < Limit - Free; ++Fd) ::dup2(0, Fd);
}

}  // namespace

// An editor saves FOO.INT anew (a new file renamed over its name) after a
// reader has read the old one: at its turn it is its own documentation
// file's name, so it is skipped and keeps what the editor saved.
TEST(Turn, ASourceSavedAnewMeanwhileIsSkippedAsTheSource) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  TempDir Dir, Elsewhere;
  WriteFile(Dir / "A.PAS", LargeUnit());
  WriteFile(Dir / "FOO.INT", kUnit);
  const std::string Saved = Dos({"UNIT FOO;", "{ saved anew }"});
  WriteFile(Elsewhere / "FOO.NEW", Saved);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*"};
  const std::string Wait = OneThread() ? "" : "FOO.INT";
  O.in_child = [&] { PreloadShim("then:A.INT:" + Wait + ":" + Elsewhere / "FOO.NEW>FOO.INT"); };
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("A.PAS", "A.INT") +
                       Skipped("FOO.INT", "FOO.INT", "the destination is the source file") +
                       Totals(0));
  EXPECT_EQ(ReadFile(Dir / "FOO.INT"), Saved);
}

// The tree is swapped for another release under the run (the folder renamed
// away, a new one put in its place) at the first create, while the folder
// below it is still more files ahead than readers go: every file comes from
// the tree the run listed.
TEST(Turn, ATreeSwappedUnderTheRunIsStillTheOneListed) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  TempDir Dir;
  std::string Want = Banner();
  for (const char* Tree : {"src", "v2"}) {
    ::mkdir((Dir / Tree).c_str(), 0755);
    ::mkdir((Dir / Tree + "/sub").c_str(), 0755);
    for (char C = 'A'; C <= 'L'; ++C) {
      WriteFile(Dir / Tree + "/" + C + ".PAS", kUnit);
      if (Tree == std::string("src"))
        Want += Line(C + std::string(".PAS"), C + std::string(".INT"));
    }
    WriteFile(Dir / Tree + "/sub/B.PAS", Dos({"UNIT " + std::string(Tree) + ";"}));
  }
  ::mkdir((Dir / "doc").c_str(), 0755);
  RunOptions O;
  O.cwd = Dir / "doc";
  O.args = {"-r", "../src/*.PAS"};
  O.in_child = [] { PreloadShim("then:A.INT::../src>../v1,../v2>../src"); };
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Want + Line("sub/B.PAS", "sub/B.INT") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "doc/sub/B.INT"), Dos({"UNIT src;"}));
}

// A folder on the way is swapped for another under the run (renamed away, a
// new one put in its place) at the first create below it: the run holds it
// open as the folder above the next one it goes to, so the next folder's
// files still come from the tree the run listed.
TEST(Turn, AFolderOnTheWaySwappedUnderTheRunIsStillTheOneListed) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  TempDir Dir;
  for (const char* Tree : {"src/a", "v2"}) {
    ::mkdir((Dir / "src").c_str(), 0755);
    ::mkdir((Dir / Tree).c_str(), 0755);
    for (const char* Sub : {"x", "y"}) {
      ::mkdir((Dir / Tree + "/" + Sub).c_str(), 0755);
      WriteFile(Dir / Tree + "/" + Sub + "/" + Sub + ".PAS",
                Dos({"UNIT " + std::string(Tree) + ";"}));
    }
  }
  ::mkdir((Dir / "doc").c_str(), 0755);
  RunOptions O;
  O.cwd = Dir / "doc";
  O.args = {"-r", "../src/*.PAS"};
  O.in_child = [] { PreloadShim("then:x.INT::../src/a>../old,../v2>../src/a"); };
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0) << R.out;
  EXPECT_EQ(R.out,
            Banner() + Line("a/x/x.PAS", "a/x/x.INT") + Line("a/y/y.PAS", "a/y/y.INT") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "doc/a/y/y.INT"), Dos({"UNIT src/a;"}));
}

// Which folders a run holds does not depend on its readers: at limits on
// open files where a run has one reader or none, a folder on the way is
// swapped under it at X.INT's create, and the run with readers gives what
// the run on one processor gives: both still hold the folders they entered.
// On the source side the listed folder d was moved out of the held b into a
// new tree; on the documentation side the held a was swapped for one whose b
// is a link.
TEST(Turn, TheFoldersARunHoldsDoNotDependOnItsReaders) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  const std::string Progress =
      Banner() + Line("a/b/c/X.PAS", "out/a/b/c/X.INT") + "a/b/d/Y.PAS -=> out/a/b/d/Y.INT";
  struct Case {
    const char* Side;
    const char* Moves;
    int Code;
    std::string Out;
    const char* Written;  // where Y.INT is written
  } Cases[] = {
      {"source", "src/a>old,new>src/a,old/b/d>src/a/b/d", 3,
       Progress + "Runtime error 003 at 0001:0001.\r\n", nullptr},
      {"documentation", "out/a>old,new>out/a", 0,
       Progress + "  Functions/Procedures:0\r\n" + Totals(0), "old/b/d/Y.INT"},
  };
  for (const Case& C : Cases) {
    for (int Limit = 20; Limit <= 26; ++Limit) {
      RunResult R[2];
      for (int W = 0; W < 2; ++W) {
        TempDir Dir;
        for (const char* Folder : {"src/a/b/c", "src/a/b/d", "new/b", "out", "else"})
          std::filesystem::create_directories(Dir / Folder);
        WriteFile(Dir / "src/a/b/c/X.PAS", Dos({"UNIT X;"}));
        WriteFile(Dir / "src/a/b/d/Y.PAS", Dos({"UNIT Y;"}));
        WriteFile(Dir / "src/a/b/d/Z.PAS", Dos({"UNIT Z;"}));
        if (C.Written != nullptr) {
          ::rmdir((Dir / "new/b").c_str());
          ::unlink((Dir / "src/a/b/d/Z.PAS").c_str());
          ASSERT_EQ(::symlink("../else", (Dir / "new/b").c_str()), 0);
        }
        RunOptions O;
        O.cwd = Dir.path();
        O.args = {"-r", "-o", "out", "src/*.PAS"};
        O.in_child = [&] {
          if (W == 1) LendOneProcessor();
          LeaveFree(Limit, Limit - 3);
          PreloadShim(std::string("then:X.INT::") + C.Moves);
        };
        R[W] = RunTool(O);
        if (C.Written != nullptr) {
          EXPECT_TRUE(Exists(Dir / C.Written)) << C.Side << " under " << Limit << ", way " << W;
          EXPECT_TRUE(ListDir(Dir / "else").empty()) << C.Side << " under " << Limit;
        }
      }
      EXPECT_EQ(R[1].exit_code, C.Code) << C.Side << " under " << Limit;
      EXPECT_EQ(R[1].out, C.Out) << C.Side << " under " << Limit;
      EXPECT_EQ(R[0].exit_code, R[1].exit_code) << C.Side << " under " << Limit;
      EXPECT_EQ(R[0].out, R[1].out) << C.Side << " under " << Limit;
      EXPECT_EQ(R[0].err, R[1].err) << C.Side << " under " << Limit;
    }
  }
}

// So do the folders it holds on the way to includes: at every limit on open
// files, whether the run holds them, some or none, with readers or without,
// a folder on the way swapped under the run at B.INT's create gives the same
// files; held, C's includes come from the folder A's entered.
TEST(Turn, TheIncludeFoldersARunHoldsDoNotDependOnItsReaders) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  for (const char* Include : {"inc/x.inc", "inc/deep/x.inc"}) {
    for (int Limit = 20; Limit <= 100; Limit += 4) {
      RunResult R[2];
      std::string Doc[2];
      for (int W = 0; W < 2; ++W) {
        TempDir Dir;
        for (const char* Tree : {"inc", "new"}) {
          for (const char* Sub : {"/deep", "/later"})
            std::filesystem::create_directories(Dir / Tree + Sub);
          for (const char* F : {"x.inc", "deep/x.inc", "later/z.inc"})
            WriteFile(Dir / Tree + "/" + F, Dos({F + std::string(" ") + Tree + ";"}));
        }
        WriteFile(Dir / "A.PAS", Dos({"UNIT A;", std::string("{$I ") + Include + "}"}));
        WriteFile(Dir / "B.PAS", Dos({"UNIT B;"}));
        WriteFile(Dir / "C.PAS",
                  Dos({"UNIT C;", std::string("{$I ") + Include + "}", "{$I inc/later/z.inc}"}));
        RunOptions O;
        O.cwd = Dir.path();
        O.args = {"-i", "*.PAS"};
        O.in_child = [&] {
          if (W == 1) LendOneProcessor();
          LeaveFree(Limit, Limit - 3);
          PreloadShim("then:B.INT::inc>old,new>inc");
        };
        R[W] = RunTool(O);
        Doc[W] = ReadFile(Dir / "C.INT");
      }
      EXPECT_EQ(R[1].exit_code, 0) << Include << " under " << Limit;
      EXPECT_EQ(R[0].exit_code, R[1].exit_code) << Include << " under " << Limit;
      EXPECT_EQ(R[0].out, R[1].out) << Include << " under " << Limit;
      EXPECT_EQ(R[0].err, R[1].err) << Include << " under " << Limit;
      EXPECT_EQ(Doc[0], Doc[1]) << Include << " under " << Limit;
      const std::string Inc = std::string(Include).substr(4);
      if (Limit == 100) {
        EXPECT_EQ(Doc[1], Dos({"UNIT C;", Inc + " inc;", "later/z.inc inc;"})) << Include;
      }
    }
  }
}

// B.PAS is a link to A.INT, which the run writes first: B.INT documents what
// the run wrote there, not what a reader may have read before.
TEST(Turn, ASourceThatIsAFileTheRunWroteIsReadAsWritten) {
  SKIP_ON_WINDOWS_SIDE("a symbolic link made by the test");
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kUnit);
  WriteFile(Dir / "A.INT", Dos({"UNIT OLD;", "{ from before }"}));
  ASSERT_EQ(::symlink("A.INT", (Dir / "B.PAS").c_str()), 0);
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("A.PAS", "A.INT") + Line("B.PAS", "B.INT") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "B.INT"), kUnitDoc);
}

// Another run into the same tree makes the documentation folder between
// this run's look and its mkdir: the folder is entered, not a failure.
TEST(Turn, ADocumentationFolderMadeMeanwhileIsEntered) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  TempDir Dir;
  ::mkdir((Dir / "src").c_str(), 0755);
  ::mkdir((Dir / "src/K").c_str(), 0755);
  WriteFile(Dir / "src/K/K0.PAS", kUnit);
  ::mkdir((Dir / "doc").c_str(), 0755);
  RunOptions O;
  O.cwd = Dir / "doc";
  O.args = {"-r", "../src/*.PAS"};
  O.in_child = [] { PreloadShim("premake:K"); };
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("K/K0.PAS", "K/K0.INT") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "doc/K/K0.INT"), kUnitDoc);
}

// A walk holds a few descriptors however deep the tree: a tree deeper than
// the limit on open files is documented whole, and one that needs more than
// a limit allows ends the run with error 4, never with files left out.
TEST(Turn, ADeepTreeIsDocumentedWholeOrTheRunEndsWithError4) {
  SKIP_ON_WINDOWS_SIDE("a limit on descriptors stops Wine itself");
  struct Case {
    int Depth, Limit;
  } Cases[] = {{1100, 1024}, {120, 10}, {120, 8}};
  for (const Case& C : Cases) {
    TempDir Dir;
    std::string Path = Dir / "src", Below;
    ::mkdir(Path.c_str(), 0755);
    for (int I = 0; I < C.Depth; ++I) {
      WriteFile(Path + "/U.PAS", kUnit);
      Path += "/d";
      Below += "d/";
      ASSERT_EQ(::mkdir(Path.c_str(), 0755), 0);
    }
    ::mkdir((Dir / "doc").c_str(), 0755);
    RunOptions O;
    O.cwd = Dir / "doc";
    O.args = {"-r", "../src/*.PAS"};
    O.in_child = [&] { LeaveFree(C.Limit, C.Limit - 3); };
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, 0) << C.Depth << " under " << C.Limit << ": " << R.err;
    EXPECT_EQ(R.err, "");
    std::string Doc = Dir / "doc";
    for (int I = 0; I < C.Depth; ++I, Doc += "/d")
      if (!Exists(Doc + "/U.INT")) {
        ADD_FAILURE() << C.Depth << " under " << C.Limit << ": level " << I << " missing";
        break;
      }
  }
  // Many folders named by as many words: the listing holds them only while
  // a run's own descriptors stay free.
  {
    TempDir Dir;
    std::vector<std::string> Words;
    for (int I = 1; I <= 12; ++I) {
      const std::string N = std::to_string(I);
      std::string Folder = Dir.path();
      Folder.append("/d").append(N);
      ::mkdir(Folder.c_str(), 0755);
      WriteFile(Folder + "/U" + N + ".PAS", kUnit);
      Words.push_back(Folder + "/*.PAS");
    }
    RunOptions O;
    O.cwd = Dir.path();
    O.args = Words;
    O.in_child = [] { LeaveFree(14, 11); };
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, 0) << "12 folders under 14: " << R.err;
    for (int I = 1; I <= 12; ++I) {
      std::string Doc = Dir.path();
      Doc.append("/U").append(std::to_string(I)).append(".INT");
      EXPECT_TRUE(Exists(Doc)) << Doc;
    }
  }
  // Too few descriptors to list the folder at all.
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kUnit);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  O.in_child = [] { LeaveFree(4, 1); };
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 4);
  EXPECT_EQ(R.out, Banner() + "Runtime error 004 at 0003:0001.\r\n");
  EXPECT_FALSE(Exists(Dir / "A.INT"));
}

// At a limit above any that could be counted one by one, with few
// descriptors free, a run with readers ends as a one-thread run does.
TEST(Turn, TheLastFreeDescriptorsEndTheRunAsInOneThread) {
  SKIP_ON_WINDOWS_SIDE("a limit on descriptors stops Wine itself");
  TempDir Dir;
  constexpr int kFiles = 60;
  auto Clean = [&] {
    for (int I = 0; I < kFiles; ++I) ::unlink((Dir / "U" + std::to_string(I) + ".INT").c_str());
  };
  for (int I = 0; I < kFiles; ++I) WriteFile(Dir / "U" + std::to_string(I) + ".PAS", LargeUnit());
  for (int Free = 0; Free <= 20; ++Free) {
    Clean();
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {"*.PAS"};
    O.in_child = [&] { LeaveFree(5000, Free); };
    RunResult Ahead = RunTool(O);
    Clean();
    O.in_child = [&] {
      LendOneProcessor();
      LeaveFree(5000, Free);
    };
    RunResult One = RunTool(O);
    EXPECT_EQ(Ahead.exit_code, One.exit_code) << Free << " free";
    EXPECT_EQ(Ahead.out, One.out) << Free << " free";
    EXPECT_EQ(Ahead.err, One.err) << Free << " free";
  }
}

// Work a one-thread run never does is not waited for: a huge source whose
// match is skipped, or one after the run's failure, is not read to its end
// (a sparse file of 256 GiB takes minutes to read).
TEST(Turn, WorkThrownAwayIsNotWaitedFor) {
  SKIP_ON_WINDOWS_SIDE("a sparse file made by the test");
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    int Code;
    std::string Out;
  } Cases[] = {
      {"a skip",
       {"X*"},
       0,
       Skipped("X.INT", "X.INT", "the destination is the source file") + Totals(0)},
      {"a failure", {"*.PAS"}, 5, "A.PAS -=> A.INTRuntime error 005 at 0002:0002.\r\n"},
  };
  for (const Case& C : Cases) {
    TempDir Dir;
    WriteFile(Dir / "A.PAS", kUnit);
    ::mkdir((Dir / "A.INT").c_str(), 0755);
    for (const char* Huge : {"B.PAS", "X.INT"}) {
      int Fd = ::open((Dir / Huge).c_str(), O_WRONLY | O_CREAT, 0644);
      ASSERT_GE(Fd, 0);
      ASSERT_EQ(::ftruncate(Fd, off_t{256} << 30), 0);
      ::close(Fd);
    }
    auto Start = std::chrono::steady_clock::now();
    RunResult R = RunIn(Dir.path(), C.Args);
    auto Took = std::chrono::steady_clock::now() - Start;
    EXPECT_EQ(R.exit_code, C.Code) << C.What;
    EXPECT_EQ(R.out, Banner() + C.Out) << C.What;
    EXPECT_LT(Took, std::chrono::seconds(20)) << C.What;
  }
}

// A documentation file reaches the disk in the very writes a one-thread run
// takes, whether a reader prepared it (one of one write, one of several) or
// it was more than the readers' memory holds and the run wrote it through
// its own buffer; in DOS and in Unix text.
TEST(Turn, APreparedFileIsWrittenInTheWritesOfTheRunsOwnRead) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  auto Unit = [](const std::string& Name, int Lines) {
    std::vector<std::string> L = {"UNIT " + Name + ";", "INTERFACE"};
    for (int I = 0; I < Lines; ++I)
      L.push_back("PROCEDURE P" + std::to_string(I) + ";" + std::string(I * 37 % 211, 'x'));
    L.push_back("IMPLEMENTATION");
    L.push_back("(*-");
    for (int I = 0; I < Lines / 4; ++I) L.push_back(std::string(I * 53 % 250, 'd'));
    L.push_back("-*)");
    return Dos(L);
  };
  const std::vector<std::string> Names = {"A", "B", "C", "D", "E"};
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kUnit);
  WriteFile(Dir / "B.PAS", Unit("B", 1000));   // about 140 KB of documentation
  WriteFile(Dir / "C.PAS", Unit("C", 5000));   // about 0.7 MB
  WriteFile(Dir / "D.PAS", Unit("D", 16000));  // about 2.3 MB
  WriteFile(Dir / "E.PAS", kUnit);
  for (const char* Text : {"--text=dos", "--text=unix"}) {
    struct Way {
      RunResult R;
      std::string Log;
      std::vector<std::string> Docs;
    } Ways[2];
    for (int W = 0; W < 2; ++W) {
      for (const std::string& N : Names) ::unlink((Dir / N + ".INT").c_str());
      const std::string Log = Dir / ("writes" + std::to_string(W));
      ::unlink(Log.c_str());
      RunOptions O;
      O.cwd = Dir.path();
      O.args = {Text, "*.PAS"};
      O.in_child = [&] {
        if (W == 1) LendOneProcessor();
        PreloadShim("writes:" + Log);
      };
      Ways[W].R = RunTool(O);
      Ways[W].Log = ReadFile(Log);
      for (const std::string& N : Names) Ways[W].Docs.push_back(ReadFile(Dir / N + ".INT"));
    }
    EXPECT_EQ(Ways[0].R.exit_code, 0) << Text;
    EXPECT_EQ(Ways[0].R.out, Ways[1].R.out) << Text;
    EXPECT_EQ(Ways[0].Log, Ways[1].Log) << Text;
    EXPECT_EQ(Ways[0].Docs, Ways[1].Docs) << Text;
    // The larger files take several writes, cut where the buffer filled.
    EXPECT_NE(Ways[1].Log.find("B.INT " + std::to_string(Ways[1].Docs[1].size())),
              std::string::npos)
        << Ways[1].Log;
    EXPECT_NE(Ways[1].Log.find("C.INT 262"), std::string::npos) << Ways[1].Log;
    EXPECT_NE(Ways[1].Log.find("D.INT 262"), std::string::npos) << Ways[1].Log;
    EXPECT_GT(Ways[1].Docs[3].size(), 2200000u);
  }
}

// A source that fails to read part way, at a read's start, one byte into it,
// or after its documentation filled the run's buffer: the documentation file
// keeps the writes a one-thread run made before the failure, whole buffers
// only, whether a reader prepared it or not.
TEST(Turn, AReadErrorPartWayLeavesTheWritesMadeBeforeIt) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  std::vector<std::string> Lines = {"UNIT B;", "INTERFACE"};
  for (int I = 0; I < 8000; ++I)
    Lines.push_back("PROCEDURE P" + std::to_string(I) + ";" + std::string(I * 37 % 151, 'x'));
  Lines.push_back("IMPLEMENTATION");
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kUnit);
  WriteFile(Dir / "B.PAS", Dos(Lines));  // about 0.7 MB
  WriteFile(Dir / "C.PAS", kUnit);
  // Both ways, into a new file and over an old one longer than the new.
  for (std::size_t At : {65536u, 65537u, 600000u}) {
    RunResult R[4];
    std::string Doc[4];
    for (int W = 0; W < 4; ++W) {
      for (const char* Name : {"A.INT", "B.INT", "C.INT"}) ::unlink((Dir / Name).c_str());
      if (W >= 2) WriteFile(Dir / "B.INT", std::string(1 << 20, 'o'));
      RunOptions O;
      O.cwd = Dir.path();
      O.args = {"*.PAS"};
      O.in_child = [&] {
        if (W % 2 == 1) LendOneProcessor();
        PreloadShim("eio:B.PAS:" + std::to_string(At));
      };
      R[W] = RunTool(O);
      Doc[W] = ReadFile(Dir / "B.INT");
      EXPECT_FALSE(Exists(Dir / "C.INT")) << At;
    }
    EXPECT_EQ(R[1].exit_code, 161) << At;
    for (int W = 0; W < 4; ++W) {
      EXPECT_EQ(R[W].exit_code, R[1].exit_code) << At << W;
      EXPECT_EQ(R[W].out, R[1].out) << At << W;
      EXPECT_EQ(Doc[W].size(), Doc[1].size()) << At << W;
      EXPECT_TRUE(Doc[W] == Doc[1]) << At << W;
    }
    EXPECT_EQ(Doc[1].size() % 262144, 0u) << At;
    if (At > 262144) {
      EXPECT_GT(Doc[1].size(), 0u);  // the buffer was written before the failure
    }
  }
}

// A large source read ahead in chunks by helper threads, and its
// documentation file written behind, give what a run reading and writing it
// itself gives: the same console, notes, files and exit status, at every
// chunk boundary and at every failure. TREVANT_TEST_CHUNKS puts the size from
// which a source is read in chunks, and the chunk's size, where a test wants
// them; lent one processor, the tool reads every source itself either way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

const std::string kSmall =
    Dos({"UNIT S;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION", "(*-", "[FUNCTION]", "-*)"});

// A unit of about Size bytes whose every stretch holds what a chunk boundary
// could break: CR LF pairs (or LFs), lines cut at 255, lines led by the bytes
// the reader watches after spaces, keywords led by a tab, empty lines, blocks
// with markers and in them lines that are not whole (too long, or in DOS text
// a CR with no LF after it). The interface part is Share of it. With CtrlZ, a Ctrl-Z two
// thirds of the way ends the input.
std::string BigUnit(std::size_t Size, double Share, bool Unix, bool CtrlZ) {
  const std::string End = Unix ? "\n" : "\r\n";
  std::string S = "UNIT Big;" + End + "{ a unit made long }" + End + "INTERFACE" + End;
  const std::vector<std::string> Interface = {"  PROCEDURE P(A: Integer);",
                                              std::string(300, 'i'),
                                              "",
                                              "   ",
                                              "\tIMPLEMENTATION",
                                              "  { a comment }",
                                              "  FUNCTION F: Boolean;",
                                              std::string(255, 'j'),
                                              "lone\nLF"};
  const std::vector<std::string> Implementation = {"  BEGIN",
                                                   "(*-",
                                                   "[FUNCTION]",
                                                   "  what it does",
                                                   std::string(256, 'd'),
                                                   std::string(255, 'e'),
                                                   "lone\rCR",
                                                   "ends\r",
                                                   "\t-*)",
                                                   "  [function] ",
                                                   "-*)",
                                                   "  X := X + 1;",
                                                   "   (*- a separator -*)",
                                                   "  (*-",
                                                   "  (*- kept *)",
                                                   "    inside",
                                                   "  -*) ",
                                                   "(*-",
                                                   "[FUNCTION]",
                                                   "-*)",
                                                   "  END;"};
  for (std::size_t I = 0; S.size() < Size * Share; ++I) S += Interface[I % Interface.size()] + End;
  S += "IMPLEMENTATION" + End;
  for (std::size_t I = 0; S.size() < Size; ++I) {
    S += Implementation[I % Implementation.size()] + End;
    if (CtrlZ && S.size() >= Size * 2 / 3 && S.size() < Size * 2 / 3 + 40) S += "\x1A(*-" + End;
  }
  return S + "END." + End;
}

// Three sources, the second the large one, in a folder of their own.
struct Tree {
  TempDir Dir;
  explicit Tree(const std::string& Big) {
    WriteFile(Dir / "A.PAS", kSmall);
    WriteFile(Dir / "B.PAS", Big);
    WriteFile(Dir / "C.PAS", kSmall);
  }
};

struct Outcome {
  RunResult R;
  std::vector<std::string> Files;
  std::string A, B, C;  // the documentation files, "-" when missing
};

// Runs the tool over a fresh copy of the sources with TREVANT_TEST_CHUNKS set
// to Chunks, the shim's plan Plan (when given) and Limit as the size a file
// may be written to (when given).
Outcome RunOver(const std::string& Big, const std::string& Chunks, const std::string& Plan = "",
                rlim_t Limit = 0, const std::function<void(int)>& WhileRunning = nullptr) {
  Tree T(Big);
  RunOptions O;
  O.cwd = T.Dir.path();
  O.args = {"*.PAS"};
  O.in_child = [&] {
    ::setenv("TREVANT_TEST_CHUNKS", Chunks.c_str(), 1);
    if (!Plan.empty()) PreloadShim(Plan);
    if (Limit != 0) {
      struct rlimit L = {Limit, Limit};
      ::setrlimit(RLIMIT_FSIZE, &L);
    }
  };
  O.while_running = WhileRunning;
  Outcome Out{RunTool(O), ListDir(T.Dir.path()), "-", "-", "-"};
  for (auto [Name, Into] : {std::pair{"A.INT", &Out.A}, {"B.INT", &Out.B}, {"C.INT", &Out.C}})
    if (Exists(T.Dir / Name)) *Into = ReadFile(T.Dir / Name);
  return Out;
}

const std::string kNever = "1000000000000";  // no source is that large: read as always

void ExpectSame(const Outcome& Chunked, const Outcome& Own, const std::string& Why) {
  EXPECT_EQ(Chunked.R.out, Own.R.out) << Why;
  EXPECT_EQ(Chunked.R.err, Own.R.err) << Why;
  EXPECT_EQ(Chunked.R.exit_code, Own.R.exit_code) << Why;
  EXPECT_EQ(Chunked.Files, Own.Files) << Why;
  EXPECT_EQ(Chunked.A, Own.A) << Why;
  EXPECT_EQ(Chunked.B, Own.B) << Why;
  EXPECT_EQ(Chunked.C, Own.C) << Why;
}

}  // namespace

// Chunks of a few bytes break every CR LF, cut line, Ctrl-Z and watched lead
// somewhere; the documentation file passes the buffer several times.
TEST(Chunks, EveryChunkingGivesTheBytesOfAReadOfItsOwn) {
  // Under Wine every hand-over between threads is a call to its server: the
  // Windows side, whose reads at an offset are calls of their own, takes one
  // chunking.
  const std::vector<const char*> Chunkings =
      WindowsSide() ? std::vector<const char*>{"0:4093"}
                    : std::vector<const char*>{"0:3", "0:255", "0:4093", "0"};
  for (bool Unix : {false, true}) {
    for (bool CtrlZ : {false, true}) {
      const std::string Big = BigUnit(600000, 0.6, Unix, CtrlZ);
      const Outcome Own = RunOver(Big, kNever);
      ASSERT_EQ(Own.R.exit_code, 0);
      ASSERT_GT(Own.B.size(), 300000u);
      for (const char* Chunks : Chunkings) {
        ExpectSame(RunOver(Big, Chunks), Own,
                   std::string(Chunks) + (Unix ? " Unix" : " DOS") + (CtrlZ ? " Ctrl-Z" : ""));
      }
    }
  }
}

// A read that fails at any chunk, at its start or after some of its bytes
// (the shim gives those first), is met at that chunk's turn: the same line
// and number, the same bytes of the documentation file on disk, no later file.
TEST(Chunks, AReadErrorIsMetAtItsChunksTurn) {
  SKIP_ON_WINDOWS_SIDE("a preloaded library");
  const std::string Big = BigUnit(600000, 0.6, false, false);
  for (std::size_t At : {65536u, 65537u, 131072u, 300000u, 599000u}) {
    const std::string Plan = "eio:B.PAS:" + std::to_string(At);
    const Outcome Own = RunOver(Big, kNever, Plan);
    EXPECT_EQ(Own.R.exit_code, 161) << At;
    EXPECT_EQ(Own.C, "-") << At;
    for (const char* Chunks : {"0:4096", "0"})
      ExpectSame(RunOver(Big, Chunks, Plan), Own, std::to_string(At) + " " + Chunks);
  }
}

// A write that fails, wherever it falls among the buffers written behind,
// ends the run with its number and the bytes that landed before it, before
// the count is written and before the next file is created.
TEST(Chunks, AWriteErrorLeavesTheSamePrefixOnDisk) {
  SKIP_ON_WINDOWS_SIDE("a Unix file-size limit");
  const std::string Big = BigUnit(1200000, 0.6, false, false);
  for (rlim_t Limit : {1000u, 100000u, 262144u, 262145u, 524295u, 700000u}) {
    const Outcome Own = RunOver(Big, kNever, "", Limit);
    EXPECT_EQ(Own.R.exit_code, 101) << Limit;
    EXPECT_EQ(Own.B.size(), Limit);
    EXPECT_EQ(Own.C, "-") << Limit;
    for (const char* Chunks : {"0:4096", "0"})
      ExpectSame(RunOver(Big, Chunks, "", Limit), Own, std::to_string(Limit) + " " + Chunks);
  }
}

// A break while the documentation file is written behind leaves what it
// leaves at one thread: the files finished before it, the console up to the
// names of the unfinished file, nothing after, and the line that says that
// file is incomplete, whichever thread the break comes to.
TEST(Chunks, ABreakWhileWritingBehindLeavesTheFinishedFiles) {
  SKIP_ON_WINDOWS_SIDE("a preloaded library");
  const std::string Big = BigUnit(600000, 0.6, false, false);
  std::string Mark = TempDir().path() + ".paused";
  auto Break = [&](int Pid) {
    for (int Tries = 0; Tries < 6000 && !Exists(Mark); ++Tries) ::usleep(10000);
    ::kill(Pid, SIGINT);
  };
  const Outcome Own = RunOver(Big, kNever, "pause:B.INT:" + Mark, 0, Break);
  ::unlink(Mark.c_str());
  EXPECT_EQ(Own.R.exit_code, 255);
  EXPECT_EQ(Own.B, "");
  EXPECT_TRUE(Own.R.out.ends_with("\r\nB.PAS -=> B.INT")) << Own.R.out;
  const std::string Incomplete =
      "trevant: B.INT is incomplete: the run was broken off while writing it\n";
  EXPECT_EQ(WithoutSanitizerReport(Own.R.err), Incomplete);
  Outcome Chunked = RunOver(Big, "0", "pause:B.INT:" + Mark, 0, Break);
  ::unlink(Mark.c_str());
  EXPECT_EQ(WithoutSanitizerReport(Chunked.R.err), Incomplete);
  // What a sanitizer says of the threads a break ends is no part of the run.
  Chunked.R.err = Own.R.err;
  ExpectSame(Chunked, Own, "break");
}

// Passing over and copying runs of lines: the lines a caller never sees must
// be exactly those not led by the bytes it names, wherever reads end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/testkit.h"
#include "text/textin.h"
#include "text/textout.h"

namespace {

// Lines of every kind, many of them, so that reads end at all sorts of places.
struct Lines {
  std::vector<std::string> All;
  std::string Bytes;
  Lines() {
    std::mt19937 Rng(5);
    const std::vector<std::string> Kinds = {"plain", "   [x", "(y", "  z(", "", "\n[", "   "};
    for (int I = 0; I < 40000; ++I) {
      std::string L = Kinds[Rng() % Kinds.size()] + std::to_string(I);
      if (Rng() % 500 == 0) L += std::string(300, 'w');  // longer than a line may be
      All.push_back(L);
    }
    for (std::size_t I = 0; I < All.size(); ++I) {
      // A lone CR, unless the next line begins with an LF, which would join the line end.
      bool LoneCr = Rng() % 3 == 0 && (I + 1 == All.size() || All[I + 1][0] != '\n');
      Bytes += All[I] + (LoneCr ? "\r" : "\r\n");
    }
  }
  static bool Led(std::string_view L) {
    L.remove_prefix(std::min(L.find_first_not_of(' '), L.size()));
    return !L.empty() && (L[0] == '[' || L[0] == '(');
  }
};

}  // namespace

TEST(TextIn, SkippingLinesPassesOverOnlyLinesNotLedByTheBytes) {
  Lines L;
  const std::vector<std::string>& All = L.All;
  TempDir Dir;
  WriteFile(Dir / "in", L.Bytes);
  TextIn In(kSourceUnit);
  In.Open(OpenToRead(Dir / "in"));
  std::size_t Next = 0;  // the index in All of the next line the reader may return
  std::size_t Returned = 0;
  while (!In.Eof()) {
    In.SkipLinesNotLedBy({'[', '(', '[', '('});
    if (In.Eof()) break;
    std::string Got(In.ReadLn());
    auto Same = [](const std::string& Line, const std::string& Read) {
      return Line.substr(0, 255) == Read;
    };
    // Every line passed over is one not led by the bytes.
    while (Next < All.size() && !Same(All[Next], Got)) {
      ASSERT_FALSE(Lines::Led(All[Next])) << "skipped " << All[Next];
      ++Next;
    }
    ASSERT_LT(Next, All.size()) << "returned a line that is not in the file: " << Got;
    ++Next;
    ASSERT_EQ(In.LineNumber(), Next) << "the line number of " << Got;
    ++Returned;
  }
  // Two kinds in seven are led by the bytes: most of the others are passed over.
  EXPECT_LT(Returned, All.size() / 2);
}

// Runs taken whole, and the lines between them read one by one, make every
// line as reading and writing it would; a run never holds a led line.
TEST(TextIn, RunsOfLinesReadAsTheyAreWritten) {
  Lines L;
  TextIn In(kSourceUnit);
  In.AssignMemory(L.Bytes);
  std::string Got, Want;
  std::size_t Runs = 0, LineCount = 0, Counted = 0;
  while (!In.Eof()) {
    for (std::string_view Run; !(Run = In.TakeLinesNotLedBy({'[', '(', '[', '('})).empty();) {
      for (std::size_t P = 0; P < Run.size(); P = Run.find("\r\n", P) + 2) {
        std::string_view Line = Run.substr(P, Run.find("\r\n", P) - P);
        ASSERT_FALSE(Lines::Led(Line)) << Line;
        ASSERT_LE(Line.size(), 255u);
      }
      Got += Run;
      ++Runs;
    }
    if (In.Eof()) break;
    Got.append(In.ReadLn()).append("\r\n");
    for (std::size_t P = Counted; (P = Got.find("\r\n", P)) != std::string::npos; P += 2)
      ++LineCount;
    Counted = Got.size();
    ASSERT_EQ(In.LineNumber(), LineCount) << "runs and lines counted alike";
  }
  for (const std::string& Line : L.All) Want += Line.substr(0, 255) + "\r\n";
  EXPECT_EQ(Got, Want);
  EXPECT_GT(Runs, 1000u);
}

// Other bytes asked for in the middle of a file: the led lines of the buffer
// already read were listed for the old bytes, so the reader must not take
// that list for the new ones, and no wanted line is passed over.
TEST(TextIn, WatchingOtherBytesMidFileLosesNoLine) {
  const std::string Bytes = Dos({"first", "plain", "[wanted", "(also", "last"});
  TextIn In(kSourceUnit);
  In.AssignMemory(Bytes);
  ASSERT_EQ(In.ReadLn(), "first");
  In.SkipLinesNotLedBy({'p', 'p', 'p', 'p'});  // lists the buffer for p: "plain" is next
  In.SkipLinesNotLedBy({'[', '(', '[', '('});
  ASSERT_FALSE(In.Eof());
  EXPECT_EQ(In.ReadLn(), "[wanted");
  In.SkipLinesNotLedBy({'(', '(', '(', '('});
  EXPECT_EQ(In.ReadLn(), "(also");
}

// Whatever line the bytes asked for change at, the lines passed over after it
// are exactly those not led by them: the rest of the buffer is listed again,
// and its first lines right after the change are seen as lines.
TEST(TextIn, ANewWatchListsTheRestOfTheBufferRight) {
  std::vector<std::string> All;
  std::string Bytes;
  const std::vector<std::string> Kinds = {"p", "   [x", "(y", "\n[", "", "  ", "abcdefghij"};
  for (int I = 0; I < 400; ++I) {
    All.push_back(Kinds[(I * 7 + I / 3) % Kinds.size()]);
    Bytes += All.back() + "\r\n";
  }
  for (std::size_t K = 0; K < 120; ++K) {
    TextIn In(kSourceUnit);
    In.AssignMemory(Bytes);
    for (std::size_t I = 0; I < K; ++I) In.ReadLn();
    std::size_t Next = K;
    while (!In.Eof()) {
      In.SkipLinesNotLedBy({'[', '(', '[', '('});
      if (In.Eof()) break;
      std::string Got(In.ReadLn());
      while (Next < All.size() && All[Next] != Got) {
        ASSERT_FALSE(Lines::Led(All[Next])) << "after " << K << " lines, passed over line " << Next;
        ++Next;
      }
      ASSERT_LT(Next, All.size()) << "after " << K << " lines, read " << Got;
      ++Next;
    }
  }
}

// Unix text handed out in runs and written with CR LF: every line as reading
// it and writing it alone would give, its CR before the LF dropped and a stray
// CR kept, whatever the mix of LF and CR LF.
TEST(TextIn, RunsOfUnixLinesAreWrittenWithCrLf) {
  std::mt19937 Rng(9);
  const std::vector<std::string> Kinds = {"plain", "   [x", "(y", "a\rb", "", "  ", "z("};
  std::string Bytes, Want;
  for (int I = 0; I < 40000; ++I) {
    std::string L = Kinds[Rng() % Kinds.size()] + std::to_string(I);
    if (Rng() % 500 == 0) L += std::string(300, 'w');
    Bytes += L + (Rng() % 4 == 0 ? "\r\n" : "\n");
    Want += L.substr(0, 255) + "\r\n";
  }
  TextIn In(kSourceUnit);
  In.AssignMemory(Bytes);
  TextOut Out(kDocUnit, 4096);
  std::string Got;
  Out.AssignMemory(&Got);
  std::size_t Runs = 0;
  while (!In.Eof()) {
    for (std::string_view Run; !(Run = In.TakeLinesNotLedBy({'[', '(', '[', '('})).empty(); ++Runs)
      Out.WriteLines(Run, In.Ends());
    if (In.Eof()) break;
    Out.WriteLn(In.ReadLn());
  }
  Out.Close();
  EXPECT_EQ(In.Ends(), LineEnds::kUnix);
  EXPECT_EQ(Got, Want);
  EXPECT_GT(Runs, 1000u);
}

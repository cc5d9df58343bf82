#include "text/textin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/runerror.h"
#include "tests/testkit.h"
#include "text/textout.h"

namespace {

struct Read {
  std::vector<std::string> Lines;
  LineEnds Ends;
  std::size_t Cut;
};

Read ReadLines(const std::string& Bytes) {
  TempDir Dir;
  WriteFile(Dir / "in", Bytes);
  TextIn In(kSourceUnit);
  In.Open(OpenToRead(Dir / "in"));
  Read R;
  R.Cut = 0;
  while (!In.Eof()) {
    R.Lines.emplace_back(In.ReadLn());
    R.Cut += In.LastCut();
  }
  R.Ends = In.Ends();
  In.Close();
  return R;
}

constexpr LineEnds kDos = LineEnds::kDos, kUnix = LineEnds::kUnix;

}  // namespace

// The line ends are told from the first 65,536 bytes: Unix text when the LFs
// that follow no CR outnumber the CRs there. Either way Ctrl-Z ends the input
// and a line keeps its first 255 bytes.
TEST(TextIn, ReadsByTheTextRulesItsLineEndsShow) {
  using L = std::vector<std::string>;
  const std::string X(65535 - 4, 'x');  // "a\rb\n" and X end at byte 65,535
  struct Case {
    std::string Name, Bytes;
    L Want;
    LineEnds Ends;
    std::size_t Cut = 0;
  } Cases[] = {
      {"empty file", "", {}, kDos},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, kDos},
      {"CR alone", "a\rb\r", {"a", "b"}, kDos},
      {"LF alone", "a\nb\n", {"a", "b"}, kUnix},
      {"one LF", "\n", {""}, kUnix},
      {"as many lone LFs as CRs: DOS", "a\nb\r", {"a\nb"}, kDos},
      {"LF before CR LF", "a\n\r\nb", {"a\n", "b"}, kDos},
      {"LF after CR LF is data", "a\r\n\nb", {"a", "\nb"}, kDos},
      {"a lone LF inside CR LF text", "a\r\nb\nc\r\n", {"a", "b\nc"}, kDos},
      {"CR CR LF", "a\r\r\n", {"a", ""}, kDos},
      {"a stray CR inside Unix text", "a\rb\nc\nd\n", {"a\rb", "c", "d"}, kUnix},
      {"CR LF inside Unix text", "a\r\nb\nc\n", {"a", "b", "c"}, kUnix},
      {"CR CR LF in Unix text", "a\r\r\nb\nc\nd\n", {"a\r", "b", "c", "d"}, kUnix},
      {"a last CR of Unix text is data", "a\nb\nc\r", {"a", "b", "c\r"}, kUnix},
      {"last line without CR", "a\r\nb", {"a", "b"}, kDos},
      {"Ctrl-Z inside a line",
       "ab\x1A"
       "cd\r\n",
       {"ab"},
       kDos},
      {"Ctrl-Z first",
       "\x1A"
       "ab\r\n",
       {},
       kDos},
      {"Ctrl-Z after a line",
       "a\r\n\x1A"
       "b\r\n",
       {"a"},
       kDos},
      {"Ctrl-Z in Unix text",
       "a\nb\x1A"
       "c\n",
       {"a", "b"},
       kUnix},
      {"LFs after a Ctrl-Z count for nothing", "a\r\x1A\n\n\n", {"a"}, kDos},
      {"300-byte line", std::string(300, 'x') + "\r\nb", {std::string(255, 'x'), "b"}, kDos, 1},
      {"300-byte Unix line",
       std::string(300, 'x') + "\nb\n",
       {std::string(255, 'x'), "b"},
       kUnix,
       1},
      {"255 bytes and CR LF in Unix text",
       std::string(255, 'x') + "\r\nb\nc\n",
       {std::string(255, 'x'), "b", "c"},
       kUnix},
      {"256 bytes and CR LF in Unix text",
       std::string(256, 'x') + "\r\nb\nc\n",
       {std::string(255, 'x'), "b", "c"},
       kUnix,
       1},
      {"the deciding LF at byte 65,536",
       "a\rb\n" + X + "\nc",
       {"a\rb", std::string(255, 'x'), "c"},
       kUnix,
       1},
      {"the deciding LF at byte 65,537",
       "a\rb\n" + X + "x\nc",
       {"a", ("b\n" + X).substr(0, 255)},
       kDos,
       1},
      {"bytes pass unchanged",
       std::string("\t\x00\xC4\xFF\r\n", 6),
       {std::string("\t\x00\xC4\xFF", 4)},
       kDos},
  };
  for (const Case& C : Cases) {
    Read R = ReadLines(C.Bytes);
    EXPECT_EQ(R.Lines, C.Want) << C.Name;
    EXPECT_EQ(R.Ends, C.Ends) << C.Name;
    EXPECT_EQ(R.Cut, C.Cut) << C.Name;
  }
}

TEST(TextIn, LinesAcrossBufferBoundariesReadTheSame) {
  // First lines of many lengths around the read buffer's size, so that a CR, its
  // LF and a short line each fall on a boundary in some case; in DOS text and,
  // after two empty lines, in Unix text.
  for (std::size_t N = TextIn::kBufferSize - 12; N <= TextIn::kBufferSize + 2; ++N) {
    std::string Bytes = std::string(N, 'x') + "\r\nabcdef\r\n\r\n" + std::string(300, 'y') + "\r";
    std::vector<std::string> Want = {std::string(255, 'x'), "abcdef", "", std::string(255, 'y')};
    ASSERT_EQ(ReadLines(Bytes).Lines, Want) << "first line of " << N;
    Bytes = "\n\n" + std::string(N, 'x') + "\r\nabcdef\n\n" + std::string(300, 'y') + "\r";
    Want = {"", "", std::string(255, 'x'), "abcdef", "", std::string(255, 'y')};
    Read R = ReadLines(Bytes);
    ASSERT_EQ(R.Ends, kUnix) << "Unix, first line of " << N;
    ASSERT_EQ(R.Lines, Want) << "Unix, first line of " << N;
  }
}

// A read that fails raises the DOS number with the file's unit and the
// operation. (A bad sector is produced for real by the tests of the built
// tool.)
TEST(TextIn, FailuresRaiseTheDosNumberWithUnitAndOperation) {
  TextIn In(kSourceUnit);
  In.Open(OsFile(kNoHandle));
  try {
    In.Eof();
    FAIL() << "read no file";
  } catch (const RunError& E) {
    EXPECT_EQ(E.Code, 162);
    EXPECT_EQ(E.Unit, kSourceUnit);
    EXPECT_EQ(E.Op, kOpRead);
  }
}

// Lines passed over and runs taken whole give, wherever a buffer ends, what
// reading each line gives: a first line of every length over one turn of the
// lines puts the end of the first 64 KiB inside each of them in turn (a CR
// LF, a line cut at 255, a watched lead after spaces, a lone CR or LF), and
// a Ctrl-Z at the start of the next buffer or inside it ends the input there.
// The walk asks for the leads a caller looking for blocks would.
TEST(TextIn, LinesPassedAndTakenAcrossBufferEndsAreThoseReadOneByOne) {
  auto Walk = [](const std::string& Bytes, bool Passing) {
    TextIn In(kSourceUnit);
    In.AssignMemory(Bytes);
    std::string Seen;
    TextOut Out(kDocUnit, 4096);
    Out.AssignMemory(&Seen);
    bool Inside = false;
    std::size_t Cut = 0, FirstCut = 0;
    const WatchedBytes Outside = {'(', '[', '(', '['}, InBlock = {'-', '[', '-', '['};
    for (;;) {
      // Inside a block the lines are kept, outside passed over.
      if (Passing && !Inside) In.SkipLinesNotLedBy(Outside);
      for (std::string_view Run;
           Passing && Inside && !(Run = In.TakeLinesNotLedBy(InBlock)).empty();)
        Out.WriteLines(Run, In.Ends());
      if (In.Eof()) break;
      std::string_view L = In.ReadLn();
      // A line kept (inside a block) that was cut is counted.
      if (Inside && In.LastCut() && Cut++ == 0) FirstCut = In.LineNumber();
      bool Opens = !Inside && L.starts_with("(*-"), Closes = Inside && L.starts_with("-*)");
      if (Opens || Closes) Out.WriteLn(std::to_string(In.LineNumber()));
      if (Inside && !Closes) Out.WriteLn(L);
      Inside = Opens || (Inside && !Closes);
    }
    Out.Close();
    Seen += std::to_string(Cut) + "," + std::to_string(FirstCut) + "," +
            std::to_string(In.LineNumber()) + (In.Ends() == kUnix ? " Unix" : " DOS");
    return Seen;
  };
  const std::string Lines[] = {"(*-",
                               "  [FUNCTION]",
                               std::string(300, 'x'),
                               "  -*)",
                               "(",
                               "",
                               "  (*- inside",
                               "a\rb",
                               "-*)",
                               "lone\nLF",
                               std::string(255, 'y'),
                               "\t(*- tab",
                               "  z",
                               "   -*)",
                               "-*) after"};
  for (const char* End : {"\r\n", "\n"}) {
    std::size_t Turn = 0;
    for (const std::string& L : Lines) Turn += L.size() + std::strlen(End);
    for (std::size_t First = 0; First <= Turn; ++First) {
      std::string Bytes = std::string(First, 'p') + End;
      for (std::size_t I = 0; Bytes.size() < TextIn::kBufferSize + 2 * Turn; ++I)
        Bytes += Lines[I % std::size(Lines)] + End;
      for (std::size_t CtrlZ : {std::size_t{0}, TextIn::kBufferSize, TextIn::kBufferSize + 400}) {
        std::string In = Bytes;
        if (CtrlZ != 0) In.insert(CtrlZ, 1, '\x1A');
        const std::string Want = Walk(In, false);
        ASSERT_TRUE(Want.ends_with(*End == '\n' ? " Unix" : " DOS")) << Want;
        ASSERT_EQ(Walk(In, true), Want) << "first line of " << First << " bytes, Ctrl-Z at "
                                        << CtrlZ << (*End == '\n' ? ", Unix" : ", DOS");
      }
    }
  }
}

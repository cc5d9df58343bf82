#include "text/textin.h"

#include <gtest/gtest.h>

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
  In.Reset(Dir / "in");
  Read R;
  while (!In.Eof()) R.Lines.emplace_back(In.ReadLn());
  R.Ends = In.Ends();
  R.Cut = In.CutLines();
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

TEST(TextIn, FailuresRaiseTheDosNumberWithUnitAndOperation) {
  TempDir Dir;
  TextIn In(kSourceUnit);
  try {
    In.Reset(Dir / "missing");
    FAIL() << "opened a missing file";
  } catch (const RunError& E) {
    EXPECT_EQ(E.Code, 2);
    EXPECT_EQ(E.Unit, kSourceUnit);
    EXPECT_EQ(E.Op, kOpOpen);
  }
}

// Read ahead in chunks of any size, a file gives the same lines, runs, line
// numbers and facts as read by the reader itself: each boundary after the
// first 64 KiB falls inside a CR LF, a line cut at 255, a watched lead, a
// Ctrl-Z. The walk asks for the leads a caller looking for blocks would.
TEST(TextIn, ReadInChunksGivesWhatItsOwnReadsGive) {
  auto Walk = [](const std::string& Path, std::size_t Chunk) {
    TextIn In(kSourceUnit);
    In.Reset(Path);
    if (Chunk != 0) In.ReadInChunks(2, Chunk);
    std::string Seen;
    TextOut Out(kDocUnit, 4096);
    Out.AssignMemory(&Seen);
    bool Inside = false;
    const WatchedBytes Outside = {'(', '[', '(', '['}, InBlock = {'-', '[', '-', '['};
    for (;;) {
      // Inside a block the lines are kept, outside passed over.
      if (!Inside) In.SkipLinesNotLedBy(Outside);
      for (std::string_view Run; Inside && !(Run = In.TakeLinesNotLedBy(InBlock)).empty();)
        Out.WriteLines(Run, In.Ends());
      if (In.Eof()) break;
      std::string_view L = In.ReadLn();
      // Lines led by a byte watched are never part of a run: their numbers
      // are the same however the file was read.
      bool Opens = !Inside && L.starts_with("(*-"), Closes = Inside && L.starts_with("-*)");
      if (Opens || Closes) Out.WriteLn(std::to_string(In.LineNumber()));
      if (Inside && !Closes) Out.WriteLn(L);
      Inside = Opens || (Inside && !Closes);
    }
    Seen.append(std::to_string(In.CutLines()) + "," + std::to_string(In.FirstCutLine()));
    In.Close();
    return Seen;
  };
  for (const char* End : {"\r\n", "\n"}) {
    std::string Bytes;
    const std::string Lines[] = {
        "(*-",  "  [FUNCTION]", std::string(300, 'x'), "  -*)", "(", "", "  (*- inside",
        "a\rb", "-*)",          std::string(255, 'y'), "  z"};
    for (std::size_t I = 0; Bytes.size() < 70000; ++I) Bytes += Lines[I % std::size(Lines)] + End;
    for (bool CtrlZ : {false, true}) {
      TempDir Dir;
      WriteFile(Dir / "in", CtrlZ ? Bytes.substr(0, 68000) + "\x1A" + Bytes.substr(68000) : Bytes);
      const std::string Own = Walk(Dir / "in", 0);
      for (std::size_t Chunk = 1; Chunk <= 300; ++Chunk)
        ASSERT_EQ(Walk(Dir / "in", Chunk), Own) << Chunk << (CtrlZ ? " Ctrl-Z" : "");
    }
  }
}

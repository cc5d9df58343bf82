#include "text/textout.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/runerror.h"
#include "tests/testkit.h"
#include "text/blocktext.h"

TEST(TextOut, EndsEveryLineWithCrLfAndKeepsLongLines) {
  TempDir Dir;
  TextOut Out(kDocUnit, 16);  // a small buffer, so that lines pass it
  Out.Open(CreateToWrite(Dir / "out"));
  Out.WriteLn("short");
  Out.WriteLn(std::string(40, 'z'));
  Out.Write("a");
  Out.WriteLn();
  Out.Close();
  EXPECT_EQ(ReadFile(Dir / "out"), "short\r\n" + std::string(40, 'z') + "\r\na\r\n");
}

// Runs of lines as a reader hands them out, in either text, are written with
// the file's own line ends; an LF inside a DOS line is a byte of the line.
TEST(TextOut, WritesRunsAndLinesInTheTextItIsSetTo) {
  struct Case {
    std::string Run;
    LineEnds Read;
    std::string Dos, Unix;
  } Cases[] = {
      {"a\r\nb\r\n", LineEnds::kDos, "a\r\nb\r\n", "a\nb\n"},
      {"a\nb\r\n", LineEnds::kDos, "a\nb\r\n", "a\nb\n"},
      {"a\nb\r\nc\n", LineEnds::kUnix, "a\r\nb\r\nc\r\n", "a\nb\nc\n"},
      {"a\rb\n", LineEnds::kUnix, "a\rb\r\n", "a\rb\n"},
      {"", LineEnds::kUnix, "", ""},
  };
  for (const Case& C : Cases) {
    for (LineEnds Ends : {LineEnds::kDos, LineEnds::kUnix}) {
      std::string Got;
      TextOut Out(kDocUnit, 4);  // smaller than the runs: they pass the buffer
      Out.AssignMemory(&Got);
      Out.SetEnds(Ends);
      Out.WriteLines(C.Run, C.Read);
      Out.WriteLn("end");
      Out.Close();
      const bool Dos = Ends == LineEnds::kDos;
      EXPECT_EQ(Got, (Dos ? C.Dos : C.Unix) + (Dos ? "end\r\n" : "end\n"))
          << C.Run << (Dos ? " as DOS text" : " as Unix text");
    }
  }
}

TEST(TextOut, FailuresRaiseTheDosNumberWithUnitAndOperation) {
  TextOut Out(kDocUnit, 64);
  // A handle that is none: its write fails at the flush. (A full disk is
  // produced for real by the tests of the built tool.)
  Out.Open(OsFile(kNoHandle));
  Out.WriteLn("x");
  try {
    Out.Close();
    FAIL() << "wrote to no file";
  } catch (const RunError& E) {
    EXPECT_EQ(E.Code, 162);
    EXPECT_EQ(E.Unit, kDocUnit);
    EXPECT_EQ(E.Op, kOpWrite);
  }
}

// Prepared blocks go out uncopied, their last bytes with the buffer's next
// write, among lines written before and after them, at buffer sizes smaller
// and larger than a block; a file written over is cut to what was written.
TEST(TextOut, BlocksAndLinesLandInTheirOrderAndCutAnOldFile) {
  BlockPool Pool(64);
  BlockText Long, Short;
  Long.Use(&Pool);
  Short.Use(&Pool);
  std::string LongBytes;
  for (int I = 0; I < 3000; ++I) LongBytes += std::to_string(I * 7919 % 10007) + ",";
  ASSERT_TRUE(Long.Append(LongBytes.data(), LongBytes.size()));
  ASSERT_TRUE(Short.Append("short", 5));
  const std::string Expected = "head\r\n" + LongBytes + "short" + "short" + "mid\r\n" + LongBytes;
  for (std::size_t Cap : {1000u, 20000u, 40000u}) {
    for (const std::string& Old : {std::string(), std::string(100000, 'o')}) {
      TempDir Dir;
      const std::string Path = Dir / "out";
      WriteFile(Path, Old);
      OsOpenedFile F = OsCreateOver(OsFolder(), Path, OsLookUp(OsFolder(), Path).Stamp.Id);
      ASSERT_FALSE(F.Error);
      TextOut Out(kDocUnit, Cap);
      Out.Open(std::move(F.File), F.Stamp.Size);
      Out.WriteLn("head");
      Out.Write(Long);
      Out.Write(Short);
      Out.Write(Short);
      Out.WriteLn("mid");
      Out.Write(Long);
      Out.Close();
      EXPECT_TRUE(ReadFile(Path) == Expected) << Cap << " " << Old.size();
    }
  }
}

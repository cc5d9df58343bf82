#include "text/textin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/runerror.h"
#include "tests/testkit.h"

namespace {

std::vector<std::string> ReadLines(const std::string& Bytes) {
  TempDir Dir;
  WriteFile(Dir / "in", Bytes);
  TextIn In(kSourceUnit);
  In.Reset(Dir / "in");
  std::vector<std::string> Lines;
  while (!In.Eof()) Lines.emplace_back(In.ReadLn());
  In.Close();
  return Lines;
}

}  // namespace

TEST(TextIn, ReadsByTheDosTextRules) {
  using L = std::vector<std::string>;
  struct Case {
    std::string Name, Bytes;
    L Want;
  } Cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"lone LF is data", "a\nb\n", {"a\nb\n"}},
      {"LF before CR LF", "a\n\r\nb", {"a\n", "b"}},
      {"LF after CR LF is data", "a\r\n\nb", {"a", "\nb"}},
      {"CR CR LF", "a\r\r\n", {"a", ""}},
      {"last line without CR", "a\r\nb", {"a", "b"}},
      {"Ctrl-Z inside a line",
       "ab\x1A"
       "cd\r\n",
       {"ab"}},
      {"Ctrl-Z first",
       "\x1A"
       "ab\r\n",
       {}},
      {"Ctrl-Z after a line",
       "a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"300-byte line", std::string(300, 'x') + "\r\nb", {std::string(255, 'x'), "b"}},
      {"bytes pass unchanged",
       std::string("\t\x00\xC4\xFF\r\n", 6),
       {std::string("\t\x00\xC4\xFF", 4)}},
  };
  for (const Case& C : Cases) EXPECT_EQ(ReadLines(C.Bytes), C.Want) << C.Name;
}

TEST(TextIn, LinesAcrossBufferBoundariesReadTheSame) {
  // First lines of many lengths around the read buffer's size, so that a CR, its
  // LF and a short line each fall on a boundary in some case.
  for (std::size_t N = TextIn::kBufferSize - 12; N <= TextIn::kBufferSize + 2; ++N) {
    std::string Bytes = std::string(N, 'x') + "\r\nabcdef\r\n\r\n" + std::string(300, 'y') + "\r";
    std::vector<std::string> Want = {std::string(255, 'x'), "abcdef", "", std::string(255, 'y')};
    ASSERT_EQ(ReadLines(Bytes), Want) << "first line of " << N;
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

// Names as users have them, on both sides: folders with spaces, names beyond
// any code page, long names that only look like a match through an 8.3
// alias, and paths past 260 characters.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

const std::string kUnit = Dos({"UNIT U;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION"});
const std::string kUnitDoc = Dos({"UNIT U;", "PROCEDURE P;"});
const std::string kTotals = Totals(0);

std::string DocLine(const std::string& Source, const std::string& Doc) {
  return Source + " -=> " + Doc + "  Functions/Procedures:0\r\n";
}

}  // namespace

TEST(Names, AFolderWithASpaceIsNamedAsOneArgument) {
  TempDir Dir;
  ::mkdir((Dir / "my src").c_str(), 0755);
  WriteFile(Dir / "my src/A.PAS", kUnit);
  std::vector<std::string> FileSpecs = {"my src/*.PAS"};
  if (WindowsSide()) FileSpecs.push_back("my src\\*.PAS");
  for (const std::string& FileSpec : FileSpecs) {
    RunResult R = RunIn(Dir.path(), {FileSpec});
    EXPECT_EQ(R.out, Banner() + DocLine("A.PAS", "A.INT") + kTotals) << FileSpec;
    EXPECT_EQ(ReadFile(Dir / "A.INT"), kUnitDoc);
  }
}

// Names travel as UTF-8 bytes: a Cyrillic name beside an ASCII one is found,
// read, written and shown as itself.
TEST(Names, ANameOutsideAnyCodePageIsDocumentedAsItself) {
  TempDir Dir;
  const std::string Zhuk = "\xD0\x96\xD0\xA3\xD0\x9A";  // ЖУК
  WriteFile(Dir / "A.PAS", kUnit);
  WriteFile(Dir / (Zhuk + ".PAS"), kUnit);
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out,
            Banner() + DocLine("A.PAS", "A.INT") + DocLine(Zhuk + ".PAS", Zhuk + ".INT") + kTotals);
  EXPECT_EQ(ReadFile(Dir / (Zhuk + ".INT")), kUnitDoc);
}

// Letters beyond ASCII match only themselves, on every side: the tool's own
// rule decides, never the system's search.
TEST(Names, LettersBeyondAsciiMatchOnlyThemselvesOnEverySide) {
  TempDir Dir;
  const std::string Ecole =
      "\xC3\xA9"
      "cole.pas";  // école.pas
  WriteFile(Dir / Ecole, kUnit);
  EXPECT_EQ(RunIn(Dir.path(), {"\xC3\x89*"}).out, Banner() + kTotals);  // É*
  EXPECT_EQ(RunIn(Dir.path(), {"\xC3\xA9*"}).out,                       // é*
            Banner() +
                DocLine(Ecole,
                        "\xC3\xA9"
                        "cole.INT") +
                kTotals);
}

TEST(Names, OnlyTheLongNameMatches) {
  TempDir Dir;
  for (const char* Name : {"FOO.PAS", "FOO.PASCAL", "NOTES.PASX"}) WriteFile(Dir / Name, kUnit);
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  EXPECT_EQ(R.out, Banner() + DocLine("FOO.PAS", "FOO.INT") + kTotals);
  EXPECT_EQ(ReadFile(Dir / "FOO.INT"), kUnitDoc);
}

TEST(Names, AFullPathPast260CharactersWorks) {
  TempDir Dir;
  std::string Deep = Dir.path();
  // The current folder itself stays short of 260: Wine cannot start in one longer.
  for (int I = 0; I < 3; ++I) {
    Deep += "/" + std::string(60, static_cast<char>('a' + I));
    ASSERT_EQ(::mkdir(Deep.c_str(), 0755), 0);
  }
  const std::string Name(60, 'n');
  WriteFile(Deep + "/" + Name + ".PAS", kUnit);
  ASSERT_GT(Deep.size() + Name.size() + 5, 260u);
  ASSERT_LT(Deep.size(), 250u);
  RunResult R = RunIn(Deep, {"*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + DocLine(Name + ".PAS", Name + ".INT") + kTotals);
  EXPECT_EQ(ReadFile(Deep + "/" + Name + ".INT"), kUnitDoc);
}

#include "run/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lib/runerror.h"
#include "run/commit.h"
#include "tests/testkit.h"

namespace {

// Works in Dir for as long as it lives, then goes back to the folder it came
// from, whatever the test did meanwhile.
class InFolder {
 public:
  explicit InFolder(const TempDir& Dir) : was_(std::filesystem::current_path()) {
    std::filesystem::current_path(Dir.path());
  }
  ~InFolder() { std::filesystem::current_path(was_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path was_;
};

// Runs the tool in Dir, in this process, with its console in memory.
std::string RunHere(const TempDir& Dir, const std::vector<std::string>& Words, int* Code) {
  InFolder Here(Dir);
  TextOut Console(kConsoleUnit, 64 * 1024);
  std::string Out;
  Console.AssignMemory(&Out);
  const std::vector<std::string_view> Views(Words.begin(), Words.end());
  *Code = RunTrevant(Views, Console, [](std::string_view) {});
  return Out;
}

}  // namespace

TEST(RunTrevant, TwoRunsInOneProcessGiveTheSameOutput) {
  TempDir Dir;
  WriteFile(Dir / "FOO.PAS", kWorkedExample);
  int Code = -1;
  std::string First = RunHere(Dir, {"*.PAS"}, &Code);
  EXPECT_EQ(Code, 0);
  EXPECT_EQ(First, Banner() + "FOO.PAS -=> FOO.INT  Functions/Procedures:2\r\n" + Totals(2));
  EXPECT_EQ(RunHere(Dir, {"*.PAS"}, &Code), First);
  EXPECT_EQ(ReadFile(Dir / "FOO.INT"), kWorkedExampleDoc);
}

TEST(RunTrevant, AFailureEndsTheRunWithItsLineAndNumber) {
  TempDir Dir;
  WriteFile(Dir / "FOO.PAS", kWorkedExample);
  std::filesystem::create_directory(Dir / "FOO.INT");
  int Code = -1;
  std::string Out = RunHere(Dir, {"*.PAS"}, &Code);
  EXPECT_EQ(Code, 5);
  EXPECT_EQ(Out, Banner() + "FOO.PAS -=> FOO.INTRuntime error 005 at 0002:0002.\r\n");
}

// A listing made by hand: one that failed part way ends the run with its
// error at the search's location before any match is documented; a whole
// one is documented name by name.
TEST(DocumentMatches, AListingThatFailedPartWayEndsTheRun) {
  TempDir Dir;
  WriteFile(Dir / "FOO.PAS", kWorkedExample);
  InFolder Here(Dir);
  std::string Out, Said;
  TextOut Console(kConsoleUnit, 4096);
  Console.AssignMemory(&Out);
  ::Run R(Console, [&](std::string_view Line) { Said.append(Line).push_back('\n'); });
  Committer Commit(R);
  ListedRoot& Root = R.Found.Roots.emplace_back();
  Root.Held = std::move(OsOpenFolder("").Folder);
  Root.Id = Root.Held.Id();
  ListedSpec& Spec = R.Found.Specs.emplace_back();
  Spec.Pattern = "*.PAS";
  Spec.Error = {161, 5};
  Spec.EndFolder = 1;
  R.Found.Folders.push_back({0, 0, Root.Id, 0, 0, 1});
  R.Found.Names.Add("FOO.PAS");
  const std::vector<std::string_view> Words = {"*.PAS"};
  try {
    Commit.DocumentMatches(Words);
    ADD_FAILURE() << "a failed listing was documented";
  } catch (const RunError& E) {
    EXPECT_EQ(E.Code, 161);
    EXPECT_EQ(E.Unit, kSearchUnit);
    EXPECT_EQ(E.Op, kOpRead);
  }
  EXPECT_EQ(Out, "");
  EXPECT_FALSE(Exists(Dir / "FOO.INT"));

  Spec.Error = {};
  Commit.DocumentMatches(Words);
  // The run's last empty line is the entry's, after the scan.
  std::string Scan = "FOO.PAS -=> FOO.INT  Functions/Procedures:2\r\n" + Totals(2);
  EXPECT_EQ(Out, Scan.substr(0, Scan.size() - 2));
  EXPECT_EQ(ReadFile(Dir / "FOO.INT"), kWorkedExampleDoc);
  EXPECT_EQ(Said, "");
}

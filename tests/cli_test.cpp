// The built tool, run in real temporary directories: console bytes, files
// written and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

const std::string kUsage = "Usage:  TREVANT filespec\r\n\r\n";

// Every file of a directory with its bytes, to show that a run changed nothing.
std::map<std::string, std::string> Snapshot(const std::string& Dir) {
  std::map<std::string, std::string> Files;
  for (const std::string& Name : ListDir(Dir)) {
    struct stat St;
    std::string P = Dir + "/" + Name;
    if (::stat(P.c_str(), &St) == 0 && S_ISREG(St.st_mode)) Files[Name] = ReadFile(P);
  }
  return Files;
}

// The names on the progress lines of a transcript.
std::vector<std::string> Documented(const std::string& Out) {
  std::vector<std::string> Names;
  std::size_t Pos = 0;
  while ((Pos = Out.find(" -=> ", Pos)) != std::string::npos) {
    std::size_t Start = Out.rfind("\r\n", Pos) + 2;
    Names.push_back(Out.substr(Start, Pos - Start));
    Pos += 5;
  }
  return Names;
}

const std::string kBar = Dos({"UNIT Bar;", "INTERFACE", "CONST B = 1;", "IMPLEMENTATION", "END."});
const std::string kBarDoc = Dos({"UNIT Bar;", "CONST B = 1;"});

}  // namespace

TEST(Cli, DocumentsEveryMatchWithTheTranscript) {
  TempDir Dir;
  WriteFile(Dir / "FOO.PAS", kWorkedExample);
  WriteFile(Dir / "BAR.PAS", kBar);
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() +
                       "BAR.PAS -=> BAR.INT  Functions/Procedures:0\r\n"
                       "FOO.PAS -=> FOO.INT  Functions/Procedures:2\r\n" +
                       Totals(2));
  EXPECT_EQ(ReadFile(Dir / "FOO.INT"), kWorkedExampleDoc);
  EXPECT_EQ(ReadFile(Dir / "BAR.INT"), kBarDoc);
  EXPECT_EQ(ReadFile(Dir / "FOO.PAS"), kWorkedExample);
  EXPECT_EQ(ReadFile(Dir / "BAR.PAS"), kBar);
}

TEST(Cli, NoSpecificationPrintsTheUsageLine) {
  // A word is one argument, whatever bytes it holds: an empty one, or one with
  // spaces or control bytes, is a specification that matches nothing here.
  struct Case {
    std::vector<std::string> Args;
    bool Usage;
  } Cases[] = {
      {{}, true},
      {{"--"}, true},
      {{"-r", "--"}, true},
      {{" ", "\t"}, false},
      {{""}, false},
      {{"a b"}, false},
      {{" FOO.PAS "}, false},
      {{"\tFOO.PAS"}, false},
      {{"FOO.PAS\x01"}, false},
      {{"-r"}, true},
  };
  for (const Case& C : Cases) {
    TempDir Dir;
    WriteFile(Dir / "FOO.PAS", kWorkedExample);
    RunResult R = RunIn(Dir.path(), C.Args);
    EXPECT_EQ(R.exit_code, 0);
    EXPECT_EQ(R.out, Banner() + (C.Usage ? kUsage : Totals(0)))
        << C.Args.size() << " arguments: " << (C.Args.empty() ? "" : C.Args[0]);
    EXPECT_EQ(ListDir(Dir.path()), std::vector<std::string>{"FOO.PAS"});
  }
}

TEST(Cli, NoMatchShowsTheTotalOfZero) {
  TempDir Dir;
  for (std::string FileSpec : {"*.XYZ", "missing-dir/*.PAS", "sub/", "FOO.PAS/x"}) {
    WriteFile(Dir / "FOO.PAS", kWorkedExample);
    RunResult R = RunIn(Dir.path(), {FileSpec});
    EXPECT_EQ(R.exit_code, 0) << FileSpec;
    EXPECT_EQ(R.out, Banner() + Totals(0)) << FileSpec;
  }
  EXPECT_EQ(ListDir(Dir.path()), std::vector<std::string>{"FOO.PAS"});
}

TEST(Cli, OnlyOrdinaryVisibleFilesMatch) {
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kBar);
  WriteFile(Dir / "RO.PAS", kBar);
  ::chmod((Dir / "RO.PAS").c_str(), 0444);
  WriteFile(Dir / ".HIDDEN.PAS", kBar);
  ::mkdir((Dir / "DIR.PAS").c_str(), 0755);
  ::mkdir((Dir / "real").c_str(), 0755);
  ASSERT_EQ(::symlink("real", (Dir / "LINKDIR.PAS").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (Dir / "DANGLING.PAS").c_str()), 0);
  ASSERT_EQ(::symlink("A.PAS", (Dir / "LINK.PAS").c_str()), 0);
  // Under Wine a FIFO looks like an ordinary file; Windows has none.
  if (!WindowsSide()) {
    ASSERT_EQ(::mkfifo((Dir / "FIFO.PAS").c_str(), 0644), 0);
  }
  auto Before = Snapshot(Dir.path());
  RunResult R = RunIn(Dir.path(), {"*.pas"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(Documented(R.out), (std::vector<std::string>{"A.PAS", "LINK.PAS", "RO.PAS"}));
  EXPECT_EQ(ReadFile(Dir / "RO.INT"), kBarDoc);
  EXPECT_EQ(ReadFile(Dir / "LINK.INT"), kBarDoc);
  auto After = Snapshot(Dir.path());
  for (const auto& [Name, Bytes] : Before) EXPECT_EQ(After[Name], Bytes) << Name;
}

TEST(Cli, WildcardsFollowTheDosRules) {
  const std::vector<std::string> Files = {"FOO.PAS", "foo.pas", "a.b.pas",  "MAKEFILE", "FOO",
                                          "FO.PAS",  "FOX.PAS", "FOXY.PAS", "FOO.C"};
  using Names = std::vector<std::string>;
  const Names All = {"FO.PAS",   "FOO",      "FOO.C",   "FOO.PAS", "FOX.PAS",
                     "FOXY.PAS", "MAKEFILE", "a.b.pas", "foo.pas"};
  // The Windows side uses the system's own matching. Wine departs from it in
  // two cases, which are not checked there: Windows gives every name but
  // a.b.pas for ????????.???, and FO.PAS too for FO?.PAS.
  struct Case {
    std::string FileSpec;
    Names Want;
    bool WineDeparts = false;
  } Cases[] = {
      {"*.PAS", {"FO.PAS", "FOO.PAS", "FOX.PAS", "FOXY.PAS", "a.b.pas", "foo.pas"}},
      {"*", All},
      {"*.*", All},
      {"FOO.*", {"FOO", "FOO.C", "FOO.PAS", "foo.pas"}},
      {"FOO.", {"FOO"}},
      // ? takes any byte, a full stop too: a.b.pas is a?b plus three optional ?.
      {"????????.???", All, true},
      {"FO?.PAS", {"FO.PAS", "FOO.PAS", "FOX.PAS", "foo.pas"}, true},
      {"FOO*", {"FOO", "FOO.C", "FOO.PAS", "foo.pas"}},
      {"makefile", {"MAKEFILE"}},
  };
  for (const Case& C : Cases) {
    if (WindowsSide() && C.WineDeparts) continue;
    TempDir Dir;
    for (const std::string& F : Files) WriteFile(Dir / F, kBar);
    RunResult R = RunIn(Dir.path(), {C.FileSpec});
    EXPECT_EQ(R.exit_code, 0) << C.FileSpec;
    EXPECT_EQ(Documented(R.out), C.Want) << C.FileSpec;
  }
}

// Dotted unit names keep every field but the last: each unit has a
// documentation file of its own, and none is skipped as written by this run.
TEST(Cli, DottedUnitNamesEachGetTheirOwnFile) {
  TempDir Dir;
  const std::vector<std::string> Units = {"generics.collections", "generics.defaults", "laz",
                                          "laz.virtualtrees"};
  std::string Want = Banner();
  for (const std::string& U : Units) {
    WriteFile(Dir / (U + ".pas"), Dos({"UNIT " + U + ";", "INTERFACE", "IMPLEMENTATION"}));
    Want += U + ".pas -=> " + U + ".INT  Functions/Procedures:0\r\n";
  }
  RunResult R = RunIn(Dir.path(), {"*.pas"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Want + Totals(0));
  for (const std::string& U : Units)
    EXPECT_EQ(ReadFile(Dir / (U + ".INT")), Dos({"UNIT " + U + ";"}));
}

TEST(Cli, AllFilesSkipsADocumentationFileThatWouldBeItsOwnDestination) {
  TempDir Dir;
  const std::string Stale = Dos({"old documentation"});
  WriteFile(Dir / "OLD.INT", Stale);
  WriteFile(Dir / "README.TXT", Dos({"Read me.", "IMPLEMENTATION", "(*-", "note"}));
  RunResult R = RunIn(Dir.path(), {"*.*"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() +
                       "OLD.INT -=> OLD.INT  Skipped: the destination is the source file\r\n"
                       "README.TXT -=> README.INT  Functions/Procedures:0\r\n" +
                       Totals(0));
  EXPECT_EQ(ReadFile(Dir / "OLD.INT"), Stale);
  EXPECT_EQ(ReadFile(Dir / "README.INT"), Dos({"Read me.", "", Rule(), "", "note"}));
}

TEST(Cli, ADirectoryPartReadsSourcesThereAndWritesHere) {
  TempDir Dir;
  ::mkdir((Dir / "src").c_str(), 0755);
  ::mkdir((Dir / "out").c_str(), 0755);
  WriteFile(Dir / "src/FOO.PAS", kWorkedExample);
  WriteFile(Dir / "out/FOO.PAS", kBar);  // a same-named file where the tool runs is not read
  RunOptions O;
  O.cwd = Dir / "out";
  std::vector<std::string> FileSpecs = {"../src/*.PAS", Dir / "src/F*"};
  // On Windows a backslash and a drive end a directory part too (Wine's Z: is /).
  if (WindowsSide()) FileSpecs.insert(FileSpecs.end(), {"..\\src\\*.PAS", "Z:" + Dir / "src/F*"});
  // Elsewhere a backslash is a byte of the name pattern, which then matches nothing.
  const std::string Backslash = "..\\src\\*.PAS";
  for (const std::string& FileSpec : FileSpecs) {
    O.args = {FileSpec};
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, 0) << FileSpec;
    EXPECT_EQ(R.out, Banner() + "FOO.PAS -=> FOO.INT  Functions/Procedures:2\r\n" + Totals(2));
    EXPECT_EQ(ReadFile(Dir / "out/FOO.INT"), kWorkedExampleDoc) << FileSpec;
    EXPECT_FALSE(Exists(Dir / "src/FOO.INT"));
  }
  if (!WindowsSide()) {
    O.args = {Backslash};
    EXPECT_EQ(RunTool(O).out, Banner() + Totals(0));
  }
  EXPECT_EQ(ReadFile(Dir / "src/FOO.PAS"), kWorkedExample);
  EXPECT_EQ(ReadFile(Dir / "out/FOO.PAS"), kBar);
}

TEST(Cli, ASpecificationIsUsedWholeWhateverItsLength) {
  TempDir Dir;
  WriteFile(Dir / "FOO.PAS", kWorkedExample);
  WriteFile(Dir / "MAKEFILE", "all:\r\n");
  const std::string Foo = "FOO.PAS -=> FOO.INT  Functions/Procedures:2\r\n";
  // 79 bytes that would match, and more that make the whole match nothing.
  std::string FileSpec;
  for (int I = 0; I < 38; ++I) FileSpec += "./";
  FileSpec += "/F*";
  ASSERT_EQ(FileSpec.size(), 79u);
  EXPECT_EQ(RunIn(Dir.path(), {FileSpec}).out, Banner() + Foo + Totals(2));
  EXPECT_EQ(RunIn(Dir.path(), {FileSpec + "NOTHING"}).out, Banner() + Totals(0));
  // Directory parts that lead back here. Cut to 79 bytes, the first would end
  // in "/*" and name MAKEFILE too; the others are longer than any bound.
  for (std::size_t Dots : {39u, 150u, 600u}) {
    std::string FileSpec;
    for (std::size_t I = 0; I < Dots; ++I) FileSpec += "./";
    RunResult R = RunIn(Dir.path(), {FileSpec + "*.PAS"});
    EXPECT_EQ(R.out, Banner() + Foo + Totals(2)) << FileSpec.size() + 5 << " bytes";
  }
  EXPECT_FALSE(Exists(Dir / "MAKEFILE.INT"));
}

TEST(Cli, NamesTooLongForTheirDocumentationFileAreSkipped) {
  TempDir Dir;
  const std::string A = std::string(90, 'x') + ".PAS", B = std::string(100, 'x');
  const std::string C = std::string(75, 'y') + ".PAS";
  // Past 66 bytes the renaming still takes the whole name, to its last full stop.
  const std::string D = std::string(63, 'F') + ".PAS", E = "a.b" + std::string(60, 'x') + ".pas";
  const std::string EDoc = "a.b" + std::string(60, 'x') + ".INT";
  for (const std::string& Name : {A, C, D, E}) WriteFile(Dir / Name, kBar);
  WriteFile(Dir / B, kWorkedExample);
  auto Before = Snapshot(Dir.path());
  RunResult R = RunIn(Dir.path(), {"*"});
  const std::string Documented = "  Functions/Procedures:0\r\n";
  const std::string Skipped = "  Skipped: the name is too long\r\n";
  EXPECT_EQ(R.out, Banner() + D + " -=> " + std::string(63, 'F') + ".INT" + Documented + E +
                       " -=> " + EDoc + Documented + A + " -=> " + std::string(90, 'x') + ".INT" +
                       Skipped + B + " -=> " + B + ".INT" + Skipped + C + " -=> " +
                       std::string(75, 'y') + ".INT" + Documented + Totals(0));
  auto After = Snapshot(Dir.path());
  for (const auto& [Name, Bytes] : Before) EXPECT_EQ(After[Name], Bytes) << Name;
  EXPECT_EQ(ListDir(Dir.path()).size(), Before.size() + 3);
  for (const std::string& Doc :
       {std::string(75, 'y') + ".INT", std::string(63, 'F') + ".INT", EDoc})
    EXPECT_EQ(ReadFile(Dir / Doc), kBarDoc) << Doc;
}

// A name pattern of any length is matched whole: 80 stars, an exact 94-byte
// name, a letter and 299 question marks.
TEST(Cli, NamePatternsOfAnyLengthMatch) {
  TempDir Dir;
  ::mkdir((Dir / "sub").c_str(), 0755);
  const std::string Long = "L." + std::string(88, 'x') + ".PAS";
  WriteFile(Dir / ("sub/" + Long), kBar);
  std::string Stars(80, '*'), Marks(300, '?');
  Stars.append(".PAS");
  Marks[0] = 'L';
  for (const std::string& Pattern : {Stars, Long, Marks}) {
    std::string Spec = WindowsSide() ? "sub\\" : "sub/";
    RunResult R = RunIn(Dir.path(), {Spec.append(Pattern)});
    // Its documentation file's name, cut at the last full stop, is too long.
    EXPECT_EQ(R.out, Banner() + Long + " -=> L." + std::string(88, 'x') +
                         ".INT  Skipped: the name is too long\r\n" + Totals(0))
        << Pattern.size() << "-byte pattern";
  }
}

// A block whose opening comment ends on a later line, as in comments that
// open with (*---- and close with *----*), and that no -*) line closes,
// ends at the line where its comment ends: the code after it is outside a
// block again, and the next such comment opens a block of its own. A -*)
// line that comes later still closes the block as it always did.
TEST(Cli, ACommentThatNoClosingLineEndsEndsItsBlockWhereTheCommentEnds) {
  const std::string Header = "(*----------------------------------------------------------------";
  const std::string Footer = "*----------------------------------------------------------------*)";
  struct Case {
    const char* What;
    std::vector<std::string> Source;
    std::string Doc, Err;
    int Funcs;
  } Cases[] = {
      {"comment headers only",
       {"unit Soft;",
        "interface",
        "function A: integer;",
        "implementation",
        Header,
        "| Returns one.",
        Footer,
        "function A: integer;",
        "begin",
        "  [FUNCTION]",
        "  A := 1;",
        "end;",
        Header,
        "| Returns two,",
        "| always.",
        Footer,
        "function B: integer;",
        "begin",
        "  B := 2;",
        "end;",
        "end."},
       Dos({"unit Soft;", "function A: integer;", "", Rule(), "", "| Returns one.", Footer, "",
            Rule(), "", "| Returns two,", "| always.", Footer}),
       "trevant: SOFT.PAS: documentation blocks are never closed by a line that begins with "
       "-*), so each ends at the line where its comment ends: lines 7 and 16",
       1},
      {"a closing line after them",
       {"unit Soft;", "implementation", Header, "| doc", Footer, "code;", "-*)", "private;"},
       Dos({"unit Soft;", "", Rule(), "", "| doc", Footer, "code;"}),
       "",
       0},
  };
  // More code after a comment's end than a reader holds: the run reads it
  // itself, with the same result. (Another unit first, so that readers
  // read ahead.)
  std::vector<std::string> Code = {"unit Soft;", "implementation", Header, "| big", Footer};
  for (int I = 0; I < 200000; ++I) Code.push_back("  X := X + " + std::to_string(I) + ";");
  std::vector<std::string> Closed = Code;
  Closed.push_back("-*)");
  std::vector<std::string> ClosedDoc(Closed.begin() + 3, Closed.end() - 1);
  ClosedDoc.insert(ClosedDoc.begin(), {"unit Soft;", "", Rule(), ""});
  const Case Large[] = {
      {"much code after the comment", Code, Dos({"unit Soft;", "", Rule(), "", "| big", Footer}),
       "trevant: SOFT.PAS: a documentation block is never closed by a line that begins with -*), "
       "so it ends at line 5, where its comment ends",
       0},
      {"much code, then a closing line", Closed, Dos(ClosedDoc), "", 0},
  };
  std::vector<Case> All(std::begin(Cases), std::end(Cases));
  All.insert(All.end(), std::begin(Large), std::end(Large));
  for (const Case& C : All) {
    TempDir Dir;
    WriteFile(Dir / "SOFT.PAS", Dos(C.Source));
    WriteFile(Dir / "BAR.PAS", kBar);
    RunResult R = RunIn(Dir.path(), {"BAR.PAS", "SOFT.PAS"});
    EXPECT_EQ(R.exit_code, 0) << C.What;
    EXPECT_EQ(R.out, Banner() + Line("BAR.PAS", "BAR.INT") + Line("SOFT.PAS", "SOFT.INT", C.Funcs) +
                         Totals(C.Funcs))
        << C.What;
    EXPECT_EQ(ReadFile(Dir / "BAR.INT"), kBarDoc);
    EXPECT_EQ(ReadFile(Dir / "SOFT.INT"), C.Doc) << C.What;
    EXPECT_EQ(R.err.substr(0, C.Err.size()), C.Err) << C.What;
    EXPECT_EQ(ErrLines(R.err).size(), C.Err.empty() ? 0u : 1u) << C.What;
  }
}

// The tool at home with native text and whole trees, run built in real
// folders: Unix text documented as its DOS twin, several specifications in one
// run (and many words over one folder), a tree of folders with -r, and a
// quiet run with -q.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

const std::string kUnit = Dos({"UNIT U;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION"});
const std::string kUnitDoc = Dos({"UNIT U;", "PROCEDURE P;"});

// The separator the tool shows paths with.
std::string Sep() {
  return WindowsSide() ? "\\" : "/";
}

// Lines for standard error as the platform writes them: on Windows quoted as
// its prompt quotes, each ending in CR LF.
std::string Said(std::string Lines) {
  if (!WindowsSide()) return Lines;
  std::string W;
  for (char C : Lines) {
    if (C == '\n') W.push_back('\r');
    W.push_back(C == '\'' ? '"' : C);
  }
  return W;
}

void MakeDirs(const TempDir& Dir, const std::vector<std::string>& Paths) {
  for (const std::string& P : Paths) ASSERT_EQ(::mkdir((Dir / P).c_str(), 0755), 0) << P;
}

}  // namespace

// A unit saved with LF line ends gives, byte for byte, the documentation of
// its CR LF twin, and so does one with a stray CR inside a line.
TEST(Tree, UnixTextIsDocumentedAsItsDosTwin) {
  TempDir Dir;
  const std::string Long(300, 'L');
  const std::string Twin = Dos({"UNIT Long;", "INTERFACE", Long, "IMPLEMENTATION", "(*-", Long,
                                "  [FUNCTION]", "-*)", "[function]"});
  WriteFile(Dir / "A.PAS", kWorkedExample);
  WriteFile(Dir / "B.PAS", Unix(kWorkedExample));
  WriteFile(Dir / "C.PAS", Twin);
  WriteFile(Dir / "D.PAS", Unix(Twin));
  RunResult R = RunIn(Dir.path(), {"*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("A.PAS", "A.INT", 2) + Line("B.PAS", "B.INT", 2) +
                       Line("C.PAS", "C.INT", 2) + Line("D.PAS", "D.INT", 2) + Totals(8));
  EXPECT_EQ(ReadFile(Dir / "A.INT"), kWorkedExampleDoc);
  EXPECT_EQ(ReadFile(Dir / "B.INT"), kWorkedExampleDoc);
  EXPECT_EQ(ReadFile(Dir / "D.INT"), ReadFile(Dir / "C.INT"));
  // Both long lines cut, the same way: the note is the same too.
  EXPECT_NE(R.err.find("trevant: D.PAS: line 3 and 1 more were longer than 255 bytes"),
            std::string::npos);
}

// Each word is a specification: all matches of one before the next, under one
// banner and one total; a file an earlier one matched is not visited again;
// one that matches nothing is said and the run goes on; the names are taken
// when the run starts, so no file the run writes is ever visited.
TEST(Tree, SeveralSpecificationsAreDocumentedInTheOrderGiven) {
  TempDir Dir;
  MakeDirs(Dir, {"a", "b"});
  WriteFile(Dir / "a/FOO.PAS", kWorkedExample);
  WriteFile(Dir / "a/BAR.PAS", kUnit);
  WriteFile(Dir / "b/BAZ.PP", kUnit);
  // (Built a piece at a time: the compiler takes short literals joined in
  // one expression for overlapping copies.)
  std::string A = "a", B = "b", Foo = "a";
  A.append(Sep()).append("*.PAS");
  B.append(Sep()).append("*.PP");
  Foo.append(Sep()).append("FOO.PAS");
  RunResult R = RunIn(Dir.path(), {A, "*.INT", B, Foo, "-q"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("BAR.PAS", "BAR.INT") + Line("FOO.PAS", "FOO.INT", 2) +
                       Line("BAZ.PP", "BAZ.INT") + Totals(2));
  EXPECT_EQ(R.err, Said("trevant: no file in the current folder matches '*.INT'\n"
                        "trevant: no file in the current folder matches '-q'; options come "
                        "before the first file specification (to document a file of that name, "
                        "put -- before the first specification)\n"));
  EXPECT_EQ(ReadFile(Dir / "FOO.INT"), kWorkedExampleDoc);
  EXPECT_EQ(ReadFile(Dir / "BAZ.INT"), kUnitDoc);
}

// A file named like an option is named after --.
TEST(Tree, AFileNamedLikeAnOptionIsNamedAfterTheEndOfTheOptions) {
  TempDir Dir;
  WriteFile(Dir / "-r", kUnit);
  RunResult R = RunIn(Dir.path(), {"--", "-r"});
  EXPECT_EQ(R.out, Banner() + Line("-r", "-r.INT") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "-r.INT"), kUnitDoc);
}

// The root's files in byte order, then each folder below it in byte order,
// depth first; hidden folders are not entered. Each documentation file lands
// at the same path below the current folder, its folders made as needed.
TEST(Tree, RecursiveDocumentsTheTreeBelowEachSpecification) {
  TempDir Dir;
  MakeDirs(Dir, {"src", "src/sub", "src/sub/deeper", "src/zz", "src/.hidden", "src/empty", "out"});
  for (std::string P : {"src/A.PAS", "src/sub/B.PAS", "src/sub/deeper/C.PAS", "src/zz/D.PAS",
                        "src/.hidden/H.PAS", "src/zz/E.TXT"})
    WriteFile(Dir / P, kUnit);
  if (!WindowsSide()) {
    // A link to a folder is not entered (Wine shows it as the folder itself).
    ASSERT_EQ(::symlink("sub", (Dir / "src/link").c_str()), 0);
  }
  const std::string S = Sep();
  RunResult R = RunIn(Dir / "out", {"--recursive", ".." + S + "src" + S + "*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out,
            Banner() + Line("A.PAS", "A.INT") + Line("sub" + S + "B.PAS", "sub" + S + "B.INT") +
                Line("sub" + S + "deeper" + S + "C.PAS", "sub" + S + "deeper" + S + "C.INT") +
                Line("zz" + S + "D.PAS", "zz" + S + "D.INT") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "out/sub/deeper/C.INT"), kUnitDoc);
  EXPECT_EQ(ListDir(Dir / "out"), (std::vector<std::string>{"A.INT", "sub", "zz"}));
  EXPECT_EQ(ListDir(Dir / "out/zz"), std::vector<std::string>{"D.INT"});

  // Run again in place: the tree is the same, nothing the first run wrote is
  // visited, and "no file matches" is said once for the whole tree.
  R = RunIn(Dir / "out", {"-r", "*.PAS"});
  EXPECT_EQ(R.out, Banner() + Totals(0));
  EXPECT_EQ(R.err, Said("trevant: no file in the current folder or below it matches '*.PAS'\n"));
}

// --exclude-dir: a folder below a specification's own whose name matches a
// pattern (by the wildcard rule of names, at any depth) is not entered; the
// specification's own folder is listed whatever its name.
TEST(Tree, AnExcludedFolderIsNotEntered) {
  TempDir Dir;
  MakeDirs(Dir, {"tests", "tests/sub", "src", "src/tests", "src/test1", "src/testing", "src/keep",
                 "src/keep/Examples"});
  for (std::string P :
       {"tests/T.PAS", "tests/sub/S.PAS", "src/A.PAS", "src/tests/B.PAS", "src/test1/C.PAS",
        "src/testing/D.PAS", "src/keep/E.PAS", "src/keep/Examples/F.PAS"})
    WriteFile(Dir / P, kUnit);
  const std::string S = Sep();
  struct Case {
    std::vector<std::string> Options;
    std::vector<std::string> Docs;  // the documentation files made, below out
  } Cases[] = {
      {{},
       {"A.INT", "keep/E.INT", "keep/Examples/F.INT", "test1/C.INT", "testing/D.INT",
        "tests/B.INT"}},
      {{"--exclude-dir=tests"},
       {"A.INT", "keep/E.INT", "keep/Examples/F.INT", "test1/C.INT", "testing/D.INT"}},
      {{"--exclude-dir", "test?", "--exclude-dir=EXAMPLES"},
       {"A.INT", "keep/E.INT", "testing/D.INT"}},
      {{"--exclude-dir=test*", "--exclude-dir=*s"}, {"A.INT", "keep/E.INT"}},
  };
  int N = 0;
  for (const Case& C : Cases) {
    const std::string Out = "out" + std::to_string(N++);
    std::vector<std::string> Args = {"-qr", "-o", Out};
    Args.insert(Args.end(), C.Options.begin(), C.Options.end());
    Args.push_back("src" + S + "*.PAS");
    RunResult R = RunIn(Dir.path(), Args);
    EXPECT_EQ(R.exit_code, 0);
    EXPECT_EQ(R.err, "");
    std::vector<std::string> Made;
    std::function<void(const std::string&)> Walk = [&](const std::string& Below) {
      for (const std::string& N : ListDir(Dir / Out + Below)) {
        const std::string P = Below.empty() ? N : Below.substr(1) + "/" + N;
        if (N.ends_with(".INT"))
          Made.push_back(P);
        else
          Walk(Below + "/" + N);
      }
    };
    Walk("");
    std::sort(Made.begin(), Made.end());
    EXPECT_EQ(Made, C.Docs) << Out;
  }
  // The specification's own folder is listed, though its name matches.
  RunResult R =
      RunIn(Dir.path(), {"-qr", "--exclude-dir=tests", "-o", "own", "tests" + S + "*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(ListDir(Dir / "own"), (std::vector<std::string>{"T.INT", "sub"}));
}

// Going from folder to folder, each source is read in its own folder and
// documented in its own: folders whose names begin alike, a folder beside
// one deeper down, and a deep folder after a shallow one, with -o and
// without, each file naming its folder.
TEST(Tree, EachFolderOfATreeIsItsOwnWhereverTheWalkComesFrom) {
  const std::vector<std::string> Folders = {"a",  "a/b",  "a/b/c",  "a/b/c/d", "a/bc",   "a/bc/d",
                                            "ab", "ab/b", "ab/b/c", "b",       "b/a/b/c"};
  for (bool Out : {false, true}) {
    TempDir Dir;
    MakeDirs(Dir, {"src", "doc", "src/b", "src/b/a", "src/b/a/b"});
    for (const std::string& F : Folders) {
      if (!Exists(Dir / "src/" + F)) MakeDirs(Dir, {"src/" + F});
      WriteFile(Dir / "src/" + F + "/U.PAS", Dos({"UNIT " + F + ";"}));
    }
    const std::string S = Sep();
    std::vector<std::string> Args = {"-r", ".." + S + "src" + S + "*.PAS"};
    if (Out) Args.insert(Args.begin(), {"-o", "there"});
    RunResult R = RunIn(Dir / "doc", Args);
    EXPECT_EQ(R.exit_code, 0) << R.err;
    for (const std::string& F : Folders)
      EXPECT_EQ(ReadFile(Dir / "doc/" + (Out ? "there/" : "") + F + "/U.INT"),
                Dos({"UNIT " + F + ";"}))
          << F;
  }
}

// A documentation folder on the way that is a link, or not a folder, skips its
// files, and the link's target is never touched.
TEST(Tree, DocumentationFoldersThatAreLinksOrFilesSkipTheirFiles) {
  TempDir Dir;
  MakeDirs(Dir, {"src", "src/sub", "src/sub/deeper", "src/zz", "elsewhere", "out"});
  for (std::string P : {"src/sub/B.PAS", "src/sub/deeper/C.PAS", "src/zz/D.PAS"})
    WriteFile(Dir / P, kUnit);
  WriteFile(Dir / "out/zz", "a file where a folder would go");
  bool Link = !WindowsSide();  // Wine shows a Unix link to a folder as the folder
  if (Link) {
    ASSERT_EQ(::symlink("../elsewhere", (Dir / "out/sub").c_str()), 0);
  }
  const std::string S = Sep();
  RunResult R = RunIn(Dir / "out", {"-r", ".." + S + "src" + S + "*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  const std::string Sub = "sub" + S, Deeper = "sub" + S + "deeper" + S;
  const std::string IsLink = "the destination folder is a link";
  EXPECT_EQ(R.out, Banner() +
                       (Link ? Skipped(Sub + "B.PAS", Sub + "B.INT", IsLink) +
                                   Skipped(Deeper + "C.PAS", Deeper + "C.INT", IsLink)
                             : Line(Sub + "B.PAS", Sub + "B.INT") +
                                   Line(Deeper + "C.PAS", Deeper + "C.INT")) +
                       Skipped("zz" + S + "D.PAS", "zz" + S + "D.INT",
                               "the destination folder is not a folder") +
                       Totals(0));
  EXPECT_TRUE(ListDir(Dir / "elsewhere").empty());
  EXPECT_EQ(ReadFile(Dir / "out/zz"), "a file where a folder would go");
}

// A documentation folder that cannot be made ends the run as a create does.
TEST(Tree, AFolderThatCannotBeMadeEndsTheRun) {
  if (IsRoot()) SKIP_ON_WINDOWS_SIDE("Wine as root ignores access rights and runs no other user");
  TempDir Dir;
  MakeDirs(Dir, {"src", "src/sub", "out"});
  WriteFile(Dir / "src/sub/B.PAS", kUnit);
  RunOptions O;
  O.binary = OpenToAll(Dir);
  ::chmod((Dir / "out").c_str(), 0555);
  O.in_child = BecomeNobody;
  O.cwd = Dir / "out";
  O.args = {"-r", ".." + Sep() + "src" + Sep() + "*.PAS"};
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_EQ(R.out, Banner() + "sub" + Sep() + "B.PAS -=> sub" + Sep() +
                       "B.INTRuntime error 005 at 0002:0002.\r\n");
  EXPECT_TRUE(ListDir(Dir / "out").empty());
}

// Quiet: nothing on the console but a run-time error line, and on standard
// error only errors, a specification that matched nothing and the count of
// notes; the files and the exit codes are those of a run that is not quiet.
TEST(Tree, QuietSaysOnlyWhatWentWrong) {
  TempDir Dir;
  WriteFile(Dir / "A.PAS", kWorkedExample);
  WriteFile(Dir / "B.PAS", Dos({"UNIT B;"}));  // no IMPLEMENTATION line: a note, counted
  const std::string Notes = "trevant: 1 note: 1 no IMPLEMENTATION line\n";
  RunResult R = RunIn(Dir.path(), {"-q", "*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, "");
  EXPECT_EQ(R.err, Said(Notes));
  EXPECT_EQ(ReadFile(Dir / "A.INT"), kWorkedExampleDoc);

  R = RunIn(Dir.path(), {"-rq", "*.PAS", "*.XYZ"});
  EXPECT_EQ(R.out, "");
  EXPECT_EQ(R.err,
            Said("trevant: no file in the current folder or below it matches '*.XYZ'\n" + Notes));

  ::mkdir((Dir / "B.INT.d").c_str(), 0755);
  ::unlink((Dir / "B.INT").c_str());
  ::rename((Dir / "B.INT.d").c_str(), (Dir / "B.INT").c_str());
  R = RunIn(Dir.path(), {"--quiet", "--", "*.PAS"});
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_EQ(R.out, "Runtime error 005 at 0002:0002.\r\n");
  const std::string Said = "trevant: B.INT: cannot create: ";
  EXPECT_EQ(R.err.substr(0, Said.size()), Said);
}

// Many words over one folder, as a makefile or the shell gives them, mixed
// with words over another: each is matched in its turn with the rules of a
// wildcard (a name without wildcards matches every spelling of its letters,
// "NAME." a name without a full stop), a file an earlier word had is not
// documented again, and the words that match nothing are said in their order.
TEST(Tree, ManyWordsOverOneFolderAreEachMatchedInTheirTurn) {
  TempDir Dir;
  MakeDirs(Dir, {"src", "src/SUB.PAS", "lib"});
  for (const char* Name : {"FOO.PAS", "bar.pas", "Baz.pp", "QUX.PAS", "MAKE"})
    WriteFile(Dir / ("src/" + std::string(Name)), kUnit);
  WriteFile(Dir / "lib/ONE.PAS", kWorkedExample);
  auto In = [](const std::string& Folder, const std::string& Name) {
    return Folder + Sep() + Name;
  };
  RunResult R =
      RunIn(Dir.path(),
            {"-s", In("src", "foo.pas"), In("lib", "NONE.PAS"), In("src", "*.PP"),
             In("src", "FOO.PAS"), In("src", "MISSING.PAS"), In("lib", "one.pas"),
             In("src", "b?r.PAS"), In("src", "make."), In("src", "*.PAS"), In("src", "sub.pas"),
             In("lib", "ONE.PAS"), In("nowhere", "A.PAS"), In("nowhere", "*.PAS")});
  EXPECT_EQ(R.exit_code, 1);
  const std::string NoSuch = WindowsSide() ? "File not found" : "No such file or directory";
  EXPECT_EQ(R.out, Banner() + Line("FOO.PAS", "FOO.INT") + Line("Baz.pp", "Baz.INT") +
                       Line("ONE.PAS", "ONE.INT", 2) + Line("bar.pas", "bar.INT") +
                       Line("MAKE", "MAKE.INT") + Line("QUX.PAS", "QUX.INT") + Totals(2));
  EXPECT_EQ(
      R.err,
      Said("trevant: no file in the folder 'lib" + Sep() + "' matches 'NONE.PAS'\n" +
           "trevant: no file in the folder 'src" + Sep() + "' matches 'MISSING.PAS'\n" +
           "trevant: no file in the folder 'src" + Sep() + "' matches 'sub.pas'" +
           // A folder's name is no file's on either side; only Windows finds
           // SUB.PAS by the spelling sub.pas, and says so.
           (WindowsSide() ? ", which is a folder: to document its units, give 'src\\sub.pas\\*.PAS'"
                          : "") +
           "\n" + "trevant: cannot open the folder 'nowhere" + Sep() + "': " + NoSuch + "\n" +
           "trevant: cannot open the folder 'nowhere" + Sep() + "': " + NoSuch + "\n"));
  EXPECT_EQ(ListDir(Dir.path()),
            (std::vector<std::string>{"Baz.INT", "FOO.INT", "MAKE.INT", "ONE.INT", "QUX.INT",
                                      "bar.INT", "lib", "src"}));
  EXPECT_EQ(ReadFile(Dir / "ONE.INT"), kWorkedExampleDoc);
  EXPECT_EQ(ReadFile(Dir / "QUX.INT"), kUnitDoc);

  // With -r, each word walks the folders below its own, which is read once.
  TempDir Out;
  WriteFile(Dir / "src/SUB.PAS/FOO.PAS", kUnit);
  R = RunIn(Out.path(), {"-r", Dir / In("src", "foo.pas"), Dir / In("src", "FOO.PAS"),
                         Dir / In("src", "*.pp")});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("FOO.PAS", "FOO.INT") +
                       Line(In("SUB.PAS", "FOO.PAS"), In("SUB.PAS", "FOO.INT")) +
                       Line("Baz.pp", "Baz.INT") + Totals(0));
  EXPECT_EQ(R.err, "");
}

// On a file system that keeps the case of names, a name without wildcards
// matches each spelling there is, in byte order; a later word's spellings of
// the same files are not visited again, though two names of one file that
// one word matches both are.
TEST(Tree, ANameWithoutWildcardsMatchesEverySpelling) {
  SKIP_ON_WINDOWS_SIDE("names differing only in case are one name there");
  TempDir Dir;
  MakeDirs(Dir, {"src"});
  for (const char* Name : {"foo.pas", "FOO.PAS", "Foo.pas", "FOOD.PAS"})
    WriteFile(Dir / ("src/" + std::string(Name)), kUnit);
  ASSERT_EQ(::link((Dir / "src/FOOD.PAS").c_str(), (Dir / "src/food.pas").c_str()), 0);
  RunResult R = RunIn(Dir.path(), {"src/Foo.PAS", "src/foo.pas", "src/food.pas", "src/FOOD.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("FOO.PAS", "FOO.INT") + Line("Foo.pas", "Foo.INT") +
                       Line("foo.pas", "foo.INT") + Line("FOOD.PAS", "FOOD.INT") +
                       Line("food.pas", "food.INT") + Totals(0));
  EXPECT_EQ(R.err, "");
}

// A folder that cannot be listed fails for each word that names it, each
// in its turn.
TEST(Tree, AFolderThatCannotBeListedFailsForEveryWordNamingIt) {
  if (IsRoot()) SKIP_ON_WINDOWS_SIDE("Wine as root ignores access rights and runs no other user");
  TempDir Dir;
  MakeDirs(Dir, {"src", "lib"});
  WriteFile(Dir / "src/FOO.PAS", kUnit);
  WriteFile(Dir / "lib/ONE.PAS", kUnit);
  ::chmod((Dir / "src").c_str(), 0);
  RunOptions O;
  O.binary = OpenToAll(Dir);
  O.in_child = BecomeNobody;
  O.cwd = Dir.path();
  O.args = {"-s"};
  std::string Lines;
  for (int I = 0; I < 40; ++I) {
    O.args.push_back("src" + Sep() + (I % 2 ? "FOO.PAS" : "*.PAS"));
    Lines += "trevant: cannot open the folder 'src" + Sep() +
             "': " + (WindowsSide() ? "Access denied" : "Permission denied") + "\n";
  }
  O.args.push_back("lib" + Sep() + "ONE.PAS");
  RunResult R = RunTool(O);
  ::chmod((Dir / "src").c_str(), 0755);
  EXPECT_EQ(R.exit_code, 1);
  EXPECT_EQ(R.out, Banner() + Line("ONE.PAS", "ONE.INT") + Totals(0));
  EXPECT_EQ(R.err, Said(Lines));
}

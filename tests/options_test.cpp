// The options of a run, end to end: which words are options and what a
// refused one does, the output folder, Unix text out, the strict exit status
// and the skips a quiet run says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lib/utf8.h"
#include "tests/harness.h"

namespace {

const std::string kUnit = Dos({"UNIT U;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION"});
const std::string kUnitDoc = Dos({"UNIT U;", "PROCEDURE P;"});
const std::string kUsage = "Usage:  TREVANT filespec\r\n\r\n";

std::string Sep() {
  return WindowsSide() ? "\\" : "/";
}

// A line of standard error as the platform words it: on Windows quoted as at
// its prompt, with its own example.
std::string Said(std::string Line) {
  if (!WindowsSide()) return Line;
  for (std::size_t At; (At = Line.find("src/*.PAS")) != std::string::npos;)
    Line.replace(At, 9, "src\\*.PAS");
  std::replace(Line.begin(), Line.end(), '\'', '"');
  return Line;
}

}  // namespace

// Before the first specification every word that begins with - and is longer
// than one byte is an option; any other such word is refused before anything
// is searched or written, with exit status 1.
TEST(Options, WhichWordsAreOptionsAndWhatARefusedOneDoes) {
  const std::string Advice = "; to document a file of that name, put -- before it: trevant -- ";
  const std::string kOptionsFirst =
      "; options come before the first file specification (to document a file of that name, put "
      "-- before the first specification)";
  const std::string kNoSpec =
      "trevant: no file specification was given; for example: trevant 'src/*.PAS' (trevant "
      "--help tells more)";
  const std::string Foo = Line("FOO.PAS", "FOO.INT");
  struct Case {
    std::vector<std::string> Args;
    int Code;
    std::string Out;
    std::string Err;  // the one line on standard error, or none
  } Cases[] = {
      {{"-x"}, 1, "", "trevant: unknown option '-x'" + Advice + "'-x'"},
      {{"-rx", "*.PAS"}, 1, "", "trevant: unknown option '-rx'" + Advice + "'-rx'"},
      {{"--recursve", "*.PAS"},
       1,
       "",
       "trevant: unknown option '--recursve'" + Advice + "'--recursve'"},
      {{"-q", "-x"}, 1, "", "trevant: unknown option '-x'" + Advice + "'-x'"},
      {{"-r", "--help"},
       1,
       "",
       "trevant: --help is an option only as the only word" + Advice + "'--help'"},
      {{"-V", "FOO.PAS"},
       1,
       "",
       "trevant: -V is an option only as the only word" + Advice + "'-V'"},
      {{"FOO.PAS", "-o"},
       0,
       Banner() + Foo + Totals(0),
       "trevant: no file in the current folder matches '-o'" + kOptionsFirst},
      {{"--", "FOO.PAS", "-o"},
       0,
       Banner() + Foo + Totals(0),
       "trevant: no file in the current folder matches '-o'"},
      {{"-o"},
       1,
       "",
       "trevant: -o needs the folder to write the documentation files below; for example: trevant "
       "-o doc 'src/*.PAS'"},
      {{"--output=", "FOO.PAS"},
       1,
       "",
       "trevant: --output needs the folder to write the documentation files below; for example: "
       "trevant --output=doc 'src/*.PAS'"},
      {{"-I"},
       1,
       "",
       "trevant: -I needs a folder to look for included files in; for example: trevant -I inc "
       "'src/*.PAS'"},
      {{"--include-dir=", "FOO.PAS"},
       1,
       "",
       "trevant: --include-dir needs a folder to look for included files in; for example: "
       "trevant --include-dir=inc 'src/*.PAS'"},
      {{"--text=mac", "FOO.PAS"},
       1,
       "",
       "trevant: --text takes dos or unix, not 'mac'; for example: trevant --text=unix "
       "'src/*.PAS'"},
      {{"--text"},
       1,
       "",
       "trevant: --text takes dos or unix, not ''; for example: trevant --text=unix 'src/*.PAS'"},
      {{"--format=html", "FOO.PAS"},
       1,
       "",
       "trevant: --format takes int or markdown, not 'html'; for example: trevant "
       "--format=markdown 'src/*.PAS'"},
      {{"--from=", "FOO.PAS"},
       1,
       "",
       "trevant: --from needs the code page the sources are written in; for example: trevant "
       "--from=cp437 --format=markdown 'src/*.PAS'"},
      {{"--from=cp9999", "FOO.PAS"},
       1,
       "",
       "trevant: --from: the system knows no code page 'cp9999'; for example: trevant "
       "--from=cp437 'src/*.PAS'"},
      {{"--index=", "FOO.PAS"},
       1,
       "",
       "trevant: --index= needs the name of the index to write; for example: trevant "
       "--index=doc/INDEX.md 'src/*.PAS'"},
      // An option alone is the usage case, and quiet it is silent.
      {{"-r"},
       0,
       Banner() + kUsage,
       "trevant: no file specification was given; for example: trevant 'src/*.PAS' (trevant --help "
       "tells more)"},
      {{"-q"}, 0, "", ""},
      // Strict, no specification fails, and is said quiet too.
      {{"-s"}, 1, Banner() + kUsage, kNoSpec},
      {{"-rqs", "-o", "out", "--"}, 1, "", kNoSpec},
      {{"--strict=notes", "-q"}, 1, "", kNoSpec},
      {{"--strict=all", "FOO.PAS"},
       1,
       "",
       "trevant: --strict takes no value or =notes, not 'all'; for example: trevant "
       "--strict=notes 'src/*.PAS'"},
      // A file named like an option, after -- or the first specification.
      {{"--", "-x"}, 0, Banner() + Line("-x", "-x.INT") + Totals(0), ""},
      {{"-", "-x"},
       0,
       Banner() + Line("-x", "-x.INT") + Totals(0),
       "trevant: no file in the current folder matches '-'"},
      // Every form of every option.
      {{"-r", "-q", "-s", "FOO.PAS"}, 0, "", ""},
      {{"--recursive", "--quiet", "--strict", "FOO.PAS"}, 0, "", ""},
      {{"-q", "--strict=notes", "FOO.PAS"}, 0, "", ""},
      {{"-i", "-qI.", "-I", ".", "--includes", "--include-dir=.", "--include-dir", ".", "FOO.PAS"},
       0,
       "",
       ""},
      {{"--text=dos", "FOO.PAS"}, 0, Banner() + Foo + Totals(0), ""},
      {{"--format=int", "--format", "markdown", "--from", "cp437", "--index", "FOO.PAS"},
       0,
       Banner() + Line("FOO.PAS", "FOO.md") + Totals(0),
       ""},
      {{"--format=markdown", "--format", "int", "--from=CP850", "--index=IDX.md", "FOO.PAS"},
       0,
       Banner() + Foo + Totals(0),
       ""},
      {{"--text", "unix", "FOO.PAS"}, 0, Unix(Banner() + Foo + Totals(0)), ""},
      {{"-odoc", "FOO.PAS"},
       0,
       Banner() + Line("FOO.PAS", "doc" + Sep() + "FOO.INT") + Totals(0),
       ""},
      {{"-ro", "doc", "FOO.PAS"},
       0,
       Banner() + Line("FOO.PAS", "doc" + Sep() + "FOO.INT") + Totals(0),
       ""},
      {{"--output", "doc", "FOO.PAS"},
       0,
       Banner() + Line("FOO.PAS", "doc" + Sep() + "FOO.INT") + Totals(0),
       ""},
      {{"--output=doc", "FOO.PAS"},
       0,
       Banner() + Line("FOO.PAS", "doc" + Sep() + "FOO.INT") + Totals(0),
       ""},
  };
  for (const Case& C : Cases) {
    TempDir Dir;
    WriteFile(Dir / "FOO.PAS", kUnit);
    WriteFile(Dir / "-x", kUnit);
    RunResult R = RunIn(Dir.path(), C.Args);
    std::string Words;
    for (const std::string& A : C.Args) Words += A + " ";
    EXPECT_EQ(R.exit_code, C.Code) << Words;
    EXPECT_EQ(R.out, C.Out) << Words;
    std::vector<std::string> Err = ErrLines(R.err);
    EXPECT_EQ(Err,
              C.Err.empty() ? std::vector<std::string>{} : std::vector<std::string>{Said(C.Err)})
        << Words;
    if (C.Code != 0) {
      EXPECT_EQ(ListDir(Dir.path()), (std::vector<std::string>{"-x", "FOO.PAS"})) << Words;
    }
  }
}

// -o: the documentation files, and with -r their folders, go below the folder
// named, made with its parents; the sources are read where they are.
TEST(Options, AnOutputFolderTakesTheDocumentationFilesAndTheirFolders) {
  TempDir Dir;
  ASSERT_EQ(::mkdir((Dir / "src").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((Dir / "src/sub").c_str(), 0755), 0);
  WriteFile(Dir / "src/A.PAS", kUnit);
  WriteFile(Dir / "src/sub/B.PAS", kWorkedExample);
  const std::string S = Sep();
  for (const std::string& Out : {"out" + S + "doc", "out" + S + "doc" + S}) {
    RunResult R = RunIn(Dir.path(), {"-r", "-o", Out, "src" + S + "*.PAS"});
    const std::string Doc = "out" + S + "doc" + S;
    EXPECT_EQ(R.exit_code, 0) << Out;
    EXPECT_EQ(R.out, Banner() + Line("A.PAS", Doc + "A.INT") +
                         Line("sub" + S + "B.PAS", Doc + "sub" + S + "B.INT", 2) + Totals(2))
        << Out;
    EXPECT_EQ(ReadFile(Dir / "out/doc/A.INT"), kUnitDoc);
    EXPECT_EQ(ReadFile(Dir / "out/doc/sub/B.INT"), kWorkedExampleDoc);
    EXPECT_EQ(ListDir(Dir / "src"), (std::vector<std::string>{"A.PAS", "sub"}));
  }
  // Run from elsewhere, by a full path; the makefile's one line.
  TempDir Elsewhere;
  RunResult R = RunIn(Elsewhere.path(),
                      {"-q", "--output=" + Dir / "made", Dir / "src/A.PAS", Dir / "src/sub/B.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out + R.err, "");
  EXPECT_EQ(ListDir(Dir / "made"), (std::vector<std::string>{"A.INT", "B.INT"}));
  EXPECT_TRUE(ListDir(Elsewhere.path()).empty());
}

// -o's path is resolved as the system resolves a path, as a specification's
// folder is: on Windows a drive is a drive (one missing is a path not found,
// never a folder named after it), C:name is below that drive's current
// folder, a name ending in full stops or spaces is made without them, as md
// makes it, and a name holding a colon is refused. Elsewhere every such word
// is a plain name. The drive T: of the Windows side is a folder of the test's
// own, mapped in the Wine prefix; Q: is none.
TEST(Options, AnOutputFolderIsResolvedAsTheSystemResolvesAPath) {
  struct Case {
    std::string Out;
    int WindowsCode;
    std::string WindowsMade;  // where the file is, below the test's folder ("" none)
    std::string PosixMade;
  } Cases[] = {
      {"Q:\\doc", 3, "", "Q:\\doc/A.INT"},
      {"T:out7", 0, "drive/out7/A.INT", "T:out7/A.INT"},
      {"T:\\a\\b", 0, "drive/a/b/A.INT", "T:\\a\\b/A.INT"},
      {":doc9", 3, "", ":doc9/A.INT"},
      {"newx.", 0, "newx/A.INT", "newx./A.INT"},
      {"space ", 0, "space/A.INT", "space /A.INT"},
      {"sub\\x.\\y ", 0, "sub/x/y/A.INT", "sub\\x.\\y /A.INT"},
  };
  std::string Drive;
  if (WindowsSide()) Drive = std::string(std::getenv("WINEPREFIX")) + "/dosdevices/t:";
  for (const Case& C : Cases) {
    TempDir Dir;
    ASSERT_EQ(::mkdir((Dir / "drive").c_str(), 0755), 0);
    WriteFile(Dir / "A.PAS", kUnit);
    if (!Drive.empty()) {
      ::unlink(Drive.c_str());
      ASSERT_EQ(::symlink((Dir / "drive").c_str(), Drive.c_str()), 0);
    }
    RunResult R = RunIn(Dir.path(), {"-o", C.Out, "A.PAS"});
    if (!Drive.empty()) ::unlink(Drive.c_str());
    const int Code = WindowsSide() ? C.WindowsCode : 0;
    const std::string Made = WindowsSide() ? C.WindowsMade : C.PosixMade;
    EXPECT_EQ(R.exit_code, Code) << C.Out;
    if (Code != 0) {
      EXPECT_EQ(R.out, Banner() + "Runtime error 003 at 0002:0002.\r\n") << C.Out;
      EXPECT_TRUE(R.err.starts_with("trevant: " + C.Out + ": cannot create: ")) << R.err;
      EXPECT_EQ(ListDir(Dir.path()), (std::vector<std::string>{"A.PAS", "drive"})) << C.Out;
      EXPECT_TRUE(ListDir(Dir / "drive").empty()) << C.Out;
    } else {
      const std::string S = Sep(), Typed = C.Out + S;
      EXPECT_EQ(R.out, Banner() + Line("A.PAS", Typed + "A.INT") + Totals(0)) << C.Out;
      EXPECT_EQ(ReadFile(Dir / Made), kUnitDoc) << C.Out;
    }
  }
}

// --parents: each documentation file lands below the output folder (or the
// current one) at its word's directory part, then with -r the folders below;
// a root (and a drive) is left out, and a word that climbs with .. is refused
// before anything is searched.
TEST(Options, ParentsKeepTheFoldersOfEachWord) {
  TempDir Dir;
  for (const char* D : {"rtl", "rtl/unix", "rtl/win", "pk", "pk/sub"})
    ASSERT_EQ(::mkdir((Dir / D).c_str(), 0755), 0);
  for (const char* P :
       {"rtl/unix/SYSTEM.PP", "rtl/win/SYSTEM.PP", "pk/FPMAKE.PP", "pk/sub/FPMAKE.PP"})
    WriteFile(Dir / P, kUnit);
  const std::string S = Sep();
  RunResult R =
      RunIn(Dir.path(), {"-s", "--parents", "-o", "doc", "rtl" + S + "unix" + S + "SYSTEM.PP",
                         "rtl" + S + "win" + S + "SYSTEM.PP"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("SYSTEM.PP", "doc" + S + "rtl" + S + "unix" + S + "SYSTEM.INT") +
                       Line("SYSTEM.PP", "doc" + S + "rtl" + S + "win" + S + "SYSTEM.INT") +
                       Totals(0));
  EXPECT_EQ(ReadFile(Dir / "doc/rtl/unix/SYSTEM.INT"), kUnitDoc);
  EXPECT_EQ(ReadFile(Dir / "doc/rtl/win/SYSTEM.INT"), kUnitDoc);

  // -r over two roots: each tree below its own word's folders.
  R = RunIn(Dir.path(),
            {"-qrs", "--parents", "-o", "tree", "rtl" + S + "*.PP", "." + S + "pk" + S + "*.PP"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.err, "");
  EXPECT_EQ(ListDir(Dir / "tree"), (std::vector<std::string>{"pk", "rtl"}));
  EXPECT_EQ(ListDir(Dir / "tree/pk"), (std::vector<std::string>{"FPMAKE.INT", "sub"}));
  EXPECT_EQ(ListDir(Dir / "tree/pk/sub"), (std::vector<std::string>{"FPMAKE.INT"}));
  EXPECT_EQ(ListDir(Dir / "tree/rtl"), (std::vector<std::string>{"unix", "win"}));

  // Without -o, below the current folder; a full path without its root.
  TempDir Elsewhere;
  R = RunIn(Elsewhere.path(), {"-qs", "--parents", Dir / "pk/FPMAKE.PP"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(ReadFile(Elsewhere / Dir.path().substr(1) + "/pk/FPMAKE.INT"), kUnitDoc);

  // Climbing is refused, whichever word climbs.
  for (const std::string& Word :
       {".." + S + "pk" + S + "FPMAKE.PP", "pk" + S + ".." + S + "*.PP"}) {
    R = RunIn(Dir / "rtl", {"--parents", "unix" + S + "SYSTEM.PP", Word});
    EXPECT_EQ(R.exit_code, 1) << Word;
    EXPECT_EQ(R.out, "") << Word;
    EXPECT_EQ(ErrLines(R.err),
              std::vector<std::string>{Said(
                  "trevant: --parents keeps the folders of '" + Word +
                  "' below the documentation folder, which .. would climb above; name the folder "
                  "without .. (run from the folder above, or give its full path)")})
        << Word;
    EXPECT_EQ(ListDir(Dir / "rtl"), (std::vector<std::string>{"unix", "win"})) << Word;
  }
}

// The folder named may be a link, which is followed; below it, a link on the
// way is never followed. A file where the folder must be ends the run.
TEST(Options, AnOutputFolderIsTheFolderNamedAndNothingBelowIt) {
  SKIP_ON_WINDOWS_SIDE("Wine shows a Unix symbolic link as the folder it names");
  TempDir Dir;
  for (const char* D : {"src", "src/sub", "real", "theirs"})
    ASSERT_EQ(::mkdir((Dir / D).c_str(), 0755), 0);
  WriteFile(Dir / "src/A.PAS", kUnit);
  WriteFile(Dir / "src/sub/B.PAS", kUnit);
  ASSERT_EQ(::symlink("real", (Dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink("../theirs", (Dir / "real/sub").c_str()), 0);
  WriteFile(Dir / "file", "x");
  RunResult R = RunIn(Dir.path(), {"-r", "-o", "link", "src/*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out,
            Banner() + Line("A.PAS", "link/A.INT") +
                "sub/B.PAS -=> link/sub/B.INT  Skipped: the destination folder is a link\r\n" +
                Totals(0));
  EXPECT_EQ(ReadFile(Dir / "real/A.INT"), kUnitDoc);
  EXPECT_TRUE(ListDir(Dir / "theirs").empty());

  // A file where the folder of -o or one above it would be: the path of the
  // documentation files is not found, as DOS says of a path through a file.
  for (const char* Out : {"file/doc", "file"}) {
    R = RunIn(Dir.path(), {"-o", Out, "src/*.PAS"});
    EXPECT_EQ(R.exit_code, 3) << Out;
    EXPECT_EQ(R.out, Banner() + "Runtime error 003 at 0002:0002.\r\n") << Out;
    EXPECT_EQ(R.err, "trevant: " + std::string(Out) +
                         ": cannot create: A folder on the way is a link or no folder\n");
  }
  EXPECT_EQ(ReadFile(Dir / "file"), "x");
}

// --text=unix: the console and the documentation files end their lines in LF
// and the rule is UTF-8, so a UTF-8 unit gives a UTF-8 file; --text=dos is a
// run without it.
TEST(Options, UnixTextGivesLfLinesAndAUtf8Rule) {
  TempDir Dir;
  const std::string Author =
      "Vojt\xC4\x9B"
      "ch \xC4\x8Ckh\xC3\xA1k";  // Vojtěch Čihák
  WriteFile(Dir / "U.PAS", Dos({"UNIT U;", "{ " + Author + " }", "INTERFACE", "IMPLEMENTATION",
                                "(*-", "[FUNCTION]", "  " + Author, "-*)"}));
  RunResult Dos = RunIn(Dir.path(), {"U.PAS"});
  const std::string DosDoc = ReadFile(Dir / "U.INT");
  EXPECT_EQ(RunIn(Dir.path(), {"--text=dos", "U.PAS"}).out, Dos.out);
  EXPECT_EQ(ReadFile(Dir / "U.INT"), DosDoc);

  RunResult R = RunIn(Dir.path(), {"--text=unix", "U.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Unix(Banner() + Line("U.PAS", "U.INT", 1) + Totals(1)));
  const std::string Doc = ReadFile(Dir / "U.INT");
  EXPECT_EQ(Doc.find('\r'), std::string::npos);
  // Decoded, the file is the unit's text with a rule of box-drawing lines.
  const std::u16string Text = Utf16FromUtf8(Doc);
  EXPECT_EQ(Utf8FromUtf16(Text), Doc);
  EXPECT_EQ(Text.find(u'\uFFFD'), std::u16string::npos);
  EXPECT_EQ(Text, u"UNIT U;\n{ Vojt\u011Bch \u010Ckh\u00E1k }\n\n" + std::u16string(78, u'\u2500') +
                      u"\n\n[FUNCTION]\n  Vojt\u011Bch \u010Ckh\u00E1k\n");

  // A run-time error's line is in the console's text too.
  ASSERT_EQ(::mkdir((Dir / "X.INT").c_str(), 0755), 0);
  WriteFile(Dir / "X.PAS", kUnit);
  R = RunIn(Dir.path(), {"--text=unix", "X.PAS"});
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_EQ(R.out, Unix(Banner()) + "X.PAS -=> X.INTRuntime error 005 at 0002:0002.\n");
  // So are the lines of standard error: LF alone, where the platform's own
  // end is CR LF on Windows.
  EXPECT_TRUE(R.err.starts_with("trevant: X.INT: cannot create: ") && R.err.ends_with("\n"))
      << R.err;
  EXPECT_EQ(R.err.find('\r'), std::string::npos) << R.err;
  RunResult D = RunIn(Dir.path(), {"X.PAS"});
  EXPECT_EQ(D.err.ends_with("\r\n"), WindowsSide()) << D.err;
  EXPECT_EQ(RunIn(Dir.path(), {"--text=unix", "-x"}).err.find('\r'), std::string::npos);
}

// A line cut at 255 bytes is cut at its last whole character in Unix text,
// so that a UTF-8 unit still gives UTF-8; DOS text keeps its 255 bytes.
TEST(Options, UnixTextCutsALongLineAtAWholeCharacter) {
  struct Case {
    std::string Line;  // the unit's second line
    std::string Unix;  // as the Unix file holds it
  } Cases[] = {
      {"{ " + std::string(252, 'a') + "\xC3\xA9 }", "{ " + std::string(252, 'a')},  // é cut
      {"{ " + std::string(250, 'a') + "\xE2\x94\x80\xE2\x94\x80 }",                 // ─ cut
       "{ " + std::string(250, 'a') + "\xE2\x94\x80"},
      {"{ " + std::string(253, 'a') + "\xC3\xA9 }", "{ " + std::string(253, 'a')},  // whole
      {std::string(254, '\xC4') + "\xC3\xA9", std::string(254, '\xC4') + "\xC3"},   // not UTF-8
  };
  for (const Case& C : Cases) {
    TempDir Dir;
    WriteFile(Dir / "U.PAS", Dos({"UNIT U;", C.Line, "IMPLEMENTATION", "(*-", C.Line}));
    ASSERT_EQ(RunIn(Dir.path(), {"U.PAS"}).exit_code, 0);
    EXPECT_EQ(ReadFile(Dir / "U.INT"),
              Dos({"UNIT U;", C.Line.substr(0, 255), "", Rule(), "", C.Line.substr(0, 255)}));
    RunResult R = RunIn(Dir.path(), {"--text=unix", "U.PAS"});
    ASSERT_EQ(R.exit_code, 0);
    std::string Utf8Rule;
    for (int I = 0; I < 78; ++I) Utf8Rule += "\xE2\x94\x80";
    EXPECT_EQ(ReadFile(Dir / "U.INT"),
              "UNIT U;\n" + C.Unix + "\n\n" + Utf8Rule + "\n\n" + C.Unix + "\n");
    EXPECT_NE(R.err.find("line 2 and 1 more were longer than 255 bytes"), std::string::npos);
  }
}

// -s: a specification that matched nothing, a folder that could not be
// listed, a match skipped or an -I folder that could not be opened makes the
// exit status 1, after a run that did all it could, and --strict=notes a note
// as well; a run-time error keeps its own number.
TEST(Options, StrictExitsOneWhenSomethingWasNotDocumented) {
  struct Case {
    const char* What;
    std::vector<std::string> Args;
    int Code;
    bool Documents = true;  // A.PAS is documented all the same
    bool PosixOnly = false;
  } Cases[] = {
      {"everything documented", {"-s", "*.PAS"}, 0},
      {"a repeat is no mistake", {"-s", "*.PAS", "A.PAS"}, 0},
      {"not strict", {"*.XYZ"}, 0, false},
      {"a specification that matched nothing", {"-s", "*.XYZ", "*.PAS"}, 1},
      {"a missing folder", {"--strict", "nosuchdir/*.PAS"}, 1, false},
      {"a match skipped", {"-s", "A.PAS", "A.PP"}, 1},
      {"quiet too", {"-qs", "A.PAS", "A.PP"}, 1},
      {"a folder that could not be listed", {"-rs", "*.PAS"}, 1, true, true},
      {"a run-time error", {"-s", "*.PAS", "B.TXT"}, 5},
      {"an include folder that cannot be opened", {"-s", "-I", "nosuchdir", "A.PAS"}, 1},
      {"not strict of it", {"-I", "nosuchdir", "A.PAS"}, 0},
      {"a note does not count", {"-s", "A.PAS", "N.PAS"}, 0},
      {"but with --strict=notes", {"--strict=notes", "A.PAS", "N.PAS"}, 1},
      {"quiet too", {"-q", "--strict=notes", "A.PAS", "N.PAS"}, 1},
      {"without notes", {"--strict=notes", "A.PAS"}, 0},
  };
  for (const Case& C : Cases) {
    if (C.PosixOnly && WindowsSide()) continue;
    TempDir Dir;
    WriteFile(Dir / "A.PAS", kUnit);
    WriteFile(Dir / "A.PP", kUnit);
    WriteFile(Dir / "B.TXT", kUnit);
    WriteFile(Dir / "N.PAS", Dos({"UNIT N;", "INTERFACE"}));  // no IMPLEMENTATION line
    ASSERT_EQ(::mkdir((Dir / "B.INT").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((Dir / "locked").c_str(), 0), 0);
    RunOptions O;
    O.cwd = Dir.path();
    O.args = C.Args;
    if (C.PosixOnly) {
      O.binary = OpenToAll(Dir);
      O.in_child = BecomeNobody;
    }
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, C.Code) << C.What;
    if (C.Documents) {
      EXPECT_EQ(ReadFile(Dir / "A.INT"), kUnitDoc) << C.What;
    }
  }
}

// Quiet, each skip is said on standard error, so that no unit goes missing
// without a word; the other notes about sources stay unsaid.
TEST(Options, AQuietRunSaysEachSkip) {
  TempDir Dir;
  WriteFile(Dir / "FOO.PAS", kUnit);
  WriteFile(Dir / "FOO.PP", Dos({"UNIT U;"}));
  WriteFile(Dir / "OLD.INT", kUnitDoc);
  RunResult R = RunIn(Dir.path(), {"-q", "*"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, "");
  EXPECT_EQ(ErrLines(R.err),
            (std::vector<std::string>{
                "trevant: FOO.PP -=> FOO.INT: skipped: the destination was written by this run",
                "trevant: OLD.INT -=> OLD.INT: skipped: the destination is the source file"}));
  EXPECT_EQ(ReadFile(Dir / "FOO.INT"), kUnitDoc);

  // Two sources of one name in one folder of documentation files: the one
  // skipped is named by the path it was opened by.
  ASSERT_EQ(::mkdir((Dir / "a").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((Dir / "b").c_str(), 0755), 0);
  WriteFile(Dir / "a/X.PAS", kUnit);
  WriteFile(Dir / "b/X.PAS", kUnit);
  const std::string S = Sep();
  R = RunIn(Dir.path(), {"-q", "-o", "flat", "a" + S + "X.PAS", "b" + S + "X.PAS"});
  EXPECT_EQ(R.out, "");
  EXPECT_EQ(ErrLines(R.err), std::vector<std::string>{"trevant: b" + S + "X.PAS -=> flat" + S +
                                                      "X.INT: skipped: the destination was "
                                                      "written by this run"});
}

namespace {

// Sets the time the contents of Path were last written, in seconds.
void SetModified(const std::string& Path, time_t Seconds) {
  struct timespec Times[2] = {{Seconds, 0}, {Seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0) << Path;
}

time_t ModifiedOf(const std::string& Path) {
  struct stat St;
  EXPECT_EQ(::stat(Path.c_str(), &St), 0) << Path;
  return St.st_mtime;
}

}  // namespace

// -u: a documentation file that is a regular file and not older than its
// source (nor, with -i, than what the source includes) is left as it is; the
// source is read all the same, so the console, the total and the notes are
// those of a run that wrote it. A run over an unchanged tree writes nothing,
// not even its make rules.
TEST(Options, UpdateLeavesTheFilesThatAreUpToDate) {
  TempDir Dir;
  ASSERT_EQ(::mkdir((Dir / "src").c_str(), 0755), 0);
  WriteFile(Dir / "src/A.PAS", Dos({"UNIT A;", "INTERFACE", "{$I a.inc}", "IMPLEMENTATION", "(*-",
                                    "[FUNCTION]", "-*)"}));
  WriteFile(Dir / "src/a.inc", Dos({"PROCEDURE P;"}));
  WriteFile(Dir / "src/B.PAS", Dos({"UNIT B;", "INTERFACE"}));  // a note: no IMPLEMENTATION line
  const time_t Old = 946684800;                                 // 2000-01-01
  for (const char* P : {"src/A.PAS", "src/a.inc", "src/B.PAS"}) SetModified(Dir / P, Old);
  const std::string S = Sep();
  const std::vector<std::string> Args = {"-i", "-o", "doc", "--deps=doc" + S + "t.d",
                                         "src" + S + "*.PAS"};
  const RunResult First = RunIn(Dir.path(), Args);
  ASSERT_EQ(First.exit_code, 0);
  const std::string A = Dir / "doc/A.INT", B = Dir / "doc/B.INT";
  // The files as written, given a time of their own to tell a write by.
  const time_t Written = Old + 1000;
  SetModified(A, Written);
  SetModified(B, Written);
  const std::string ADoc = ReadFile(A), BDoc = ReadFile(B);

  // Each run: -u and what it writes, by the files whose time changed.
  auto Update = [&](const std::string& What, std::vector<std::string> Rewritten) {
    RunOptions O;
    O.cwd = Dir.path();
    O.args = Args;
    O.args.insert(O.args.begin(), "-u");
    const std::string Log = Dir / "writes.log";
    WriteFile(Log, "");
    if (!WindowsSide()) O.in_child = [Log] { PreloadShim("writes:" + Log); };
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, 0) << What;
    EXPECT_EQ(R.out, First.out) << What;
    EXPECT_EQ(R.err, First.err) << What;
    std::vector<std::string> Changed;
    for (const char* N : {"A.INT", "B.INT"})
      if (ModifiedOf(Dir / "doc/" + N) != Written) Changed.push_back(N);
    EXPECT_EQ(Changed, Rewritten) << What;
    if (!WindowsSide()) {
      const std::string Writes = ReadFile(Log);
      // Nothing at all when nothing changed: the make rules are the same too.
      if (Rewritten.empty()) {
        EXPECT_EQ(Writes, "") << What;
      }
      for (const char* N : {"A.INT", "B.INT"}) {
        const bool Wrote = Writes.find(N) != std::string::npos;
        EXPECT_EQ(Wrote, std::find(Rewritten.begin(), Rewritten.end(), N) != Rewritten.end())
            << What << ": " << N << "\n"
            << Writes;
      }
    }
    // Those written get the time of the others again; their sources are
    // put back before the next run.
    for (const std::string& N : Changed) SetModified(Dir / "doc/" + N, Written);
  };
  Update("an unchanged tree", {});
  Update("again", {});
  SetModified(Dir / "src/B.PAS", Written + 10);
  Update("a touched source", {"B.INT"});
  SetModified(Dir / "src/B.PAS", Old);
  WriteFile(Dir / "src/a.inc", Dos({"PROCEDURE Q;"}));
  SetModified(Dir / "src/a.inc", Written + 10);
  Update("a touched include", {"A.INT"});
  SetModified(Dir / "src/a.inc", Old);
  EXPECT_NE(ReadFile(A), ADoc);
  EXPECT_EQ(ReadFile(A).find("PROCEDURE Q;"), 9u);
  SetModified(B, Old - 10);
  Update("an older documentation file", {"B.INT"});
  EXPECT_EQ(ReadFile(B), BDoc);
  SetModified(Dir / "src/A.PAS", Written);
  Update("of the same time", {});

  // A link in a documentation file's place is skipped as without -u.
  if (WindowsSide()) return;
  ASSERT_EQ(::unlink(B.c_str()), 0);
  WriteFile(Dir / "other", "x");
  ASSERT_EQ(::symlink((Dir / "other").c_str(), B.c_str()), 0);
  RunResult R = RunIn(Dir.path(), {"-u", "-o", "doc", "src" + S + "B.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out,
            Banner() + Skipped("B.PAS", "doc/B.INT", "the destination is a link") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "other"), "x");
}

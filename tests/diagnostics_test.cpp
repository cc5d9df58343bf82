// What the tool tells people on standard error, and its two options: each
// diagnostic is one line that begins "trevant: " and names the file or
// specification concerned, while standard output, the files and the exit
// code stay exactly as they were without it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

// The lines from INTERFACE up to IMPLEMENTATION reach the documentation without the keywords, and
// there is no (*- block. A run over this unit therefore writes "UNIT U;" and "PROCEDURE P;" and
// reports 0 functions, because the heading in the interface is not counted.
const std::string kUnit = Dos({"UNIT U;", "INTERFACE", "PROCEDURE P;", "IMPLEMENTATION"});
const std::string kUsage = "Usage:  TREVANT filespec\r\n\r\n";

// Tail carries everything after the arrow: the destination, two spaces and the count. The helper
// adds only the arrow and the CR LF, so the spacing inside Tail has to match the tool's byte for
// byte.
std::string NameLine(const std::string& Name, const std::string& Tail) {
  return Name + " -=> " + Tail + "\r\n";
}

// The lines of standard error, each without its line end, but the count of
// notes at the end.
std::vector<std::string> EndedErrLines(const std::string& Err) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  for (std::size_t End; (End = Err.find('\n', Start)) != std::string::npos; Start = End + 1) {
    std::size_t Cut = End > Start && Err[End - 1] == '\r' ? End - 1 : End;
    Lines.push_back(Err.substr(Start, Cut - Start));
  }
  if (!Lines.empty() && IsNoteCount(Lines.back())) Lines.pop_back();
  EXPECT_EQ(Start, Err.size()) << "standard error ends in a line end";
  return Lines;
}

// The cases fill these members by position and leave trailing ones to their defaults. A case that
// sets PosixOnly must therefore spell out Code first, even when it is 0, and a new member put
// anywhere but at the end shifts the existing cases.
struct Case {
  const char* What;
  std::vector<std::string> Args;
  std::function<void(const TempDir&)> Make;  // the files of the case
  std::string Out;                           // standard output, whole
  std::string Err;  // the one line on standard error; on Windows up to its last ": "
  int Code = 0;
  bool PosixOnly = false;
  std::function<void()> InChild = nullptr;
};

// Runs one case in a fresh temporary directory, so no case sees another's files. The folder src is
// made before Make is called, because some cases write into it or change its mode. Exit code and
// standard output are compared whole on both platforms; only the diagnostic is compared more
// loosely on the Windows side.
void Check(const Case& C) {
  if (C.PosixOnly && WindowsSide()) return;
  TempDir Dir;
  ::mkdir((Dir / "src").c_str(), 0755);
  C.Make(Dir);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = C.Args;
  // A case with a child hook also replaces the binary by the one OpenToAll returns for this
  // directory; the other cases leave the default in RunOptions.
  if (C.InChild) {
    O.binary = OpenToAll(Dir);
    O.in_child = C.InChild;
  }
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, C.Code) << C.What;
  EXPECT_EQ(R.out, C.Out) << C.What;
  std::vector<std::string> Err = EndedErrLines(R.err);
  // This must stop the function, since Err[0] is read below. It returns from Check alone, so the
  // calling loop still goes on to the next case.
  ASSERT_EQ(Err.size(), 1u) << C.What << ": " << R.err;
  std::string Want = C.Err;
  if (WindowsSide()) {
    // Quoted as at the Windows prompt, and the system's reason in its own words.
    std::replace(Want.begin(), Want.end(), '\'', '"');
    if (Want.rfind(": ") > Want.find(": ")) Want = Want.substr(0, Want.rfind(": ") + 2);
    EXPECT_EQ(Err[0].substr(0, Want.size()), Want) << C.What;
  } else {
    EXPECT_EQ(Err[0], Want) << C.What;
  }
}

// Leaves a source that could be documented, so a total of zero comes from the specification and
// not from an empty folder. The case that uses a file as a folder also relies on FOO.PAS being
// there.
void OneUnit(const TempDir& D) {
  WriteFile(D / "FOO.PAS", kUnit);
}

}  // namespace

TEST(Diagnostics, WhyNothingWasDocumented) {
  const std::string None = Banner() + Totals(0);
  const Case Cases[] = {
      {"a typo",
       {"*.PSA"},
       OneUnit,
       None,
       "trevant: no file in the current folder matches '*.PSA'"},
      {"a missing folder",
       {"nosuchdir/*.PAS"},
       OneUnit,
       None,
       "trevant: cannot open the folder 'nosuchdir/': No such file or directory"},
      {"a file for a folder",
       {"FOO.PAS/*.PAS"},
       OneUnit,
       None,
       "trevant: cannot open the folder 'FOO.PAS/': Not a directory",
       0,
       true},
      {"a folder without access",
       {"src/*.PAS"},
       [](const TempDir& D) {
         WriteFile(D / "src/FOO.PAS", kUnit);
         ::chmod((D / "src").c_str(), 0);
       },
       None,
       "trevant: cannot open the folder 'src/': Permission denied",
       0,
       true,
       BecomeNobody},
      {"a folder named alone",
       {"src"},
       OneUnit,
       None,
       "trevant: no file in the current folder matches 'src', which is a folder: to document "
       "its units, give 'src/*.PAS'",
       0,
       true},
      {"a folder without a pattern",
       {"src/"},
       OneUnit,
       None,
       "trevant: 'src/' names a folder but no file pattern; for example: trevant 'src/*.PAS'",
       0,
       true},
      {"a DOS habit",
       {"..\\src\\*.PAS"},
       OneUnit,
       None,
       "trevant: no file in the current folder matches '..\\src\\*.PAS'; here a backslash is "
       "part of a name, and folders are separated by '/'",
       0,
       true},
      {"an empty word",
       {""},
       OneUnit,
       None,
       "trevant: the file specification is empty, so it matches nothing; for example: trevant "
       "'src/*.PAS'",
       0,
       true},
      {"options and no specification",
       {"-r", "-s"},
       OneUnit,
       Banner() + kUsage,
       "trevant: no file specification was given; for example: trevant 'src/*.PAS' (trevant "
       "--help tells more)",
       1,
       true},
      {"no word",
       {},
       OneUnit,
       Banner() + kUsage,
       "trevant: no file specification was given; for example: trevant 'src/*.PAS' (trevant "
       "--help tells more)",
       0,
       true},
      {"only the end of the options",
       {"--"},
       OneUnit,
       Banner() + kUsage,
       "trevant: no file specification was given; for example: trevant 'src/*.PAS' (trevant "
       "--help tells more)",
       0,
       true},
  };
  for (const Case& C : Cases) Check(C);

  // A word such as /r is a path, on Windows a file in the drive's root
  // folder: there one that matches nothing is told that options begin with -.
  TempDir Dir;
  OneUnit(Dir);
  RunResult R = RunIn(Dir.path(), {"/r", "*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:0") + Totals(0));
  EXPECT_EQ(R.err, WindowsSide() ? "trevant: no file in the folder \"/\" matches \"r\"; options "
                                   "begin with -, and /r names a file in the root folder of the "
                                   "drive\r\n"
                                 : "trevant: no file in the folder '/' matches 'r'\n");
}

TEST(Diagnostics, WhatASourceShowedOfItself) {
  // The inner lambda holds its own copy of Bytes. It is called later, from Check, when the
  // parameter of the outer one is gone, so a capture by reference would dangle.
  auto With = [](std::string Bytes) {
    return [Bytes](const TempDir& D) { WriteFile(D / "FOO.PAS", Bytes); };
  };
  const std::string Long(300, 'L');
  const Case Cases[] = {
      {"mixed line ends",
       {"*.PAS"},
       With("UNIT U;\nINTERFACE\r\nIMPLEMENTATION\r\n"),
       Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:0") + Totals(0),
       "trevant: FOO.PAS: its first line holds an LF that ends no line: it was read as DOS "
       "text, whose lines end at CR, so its line ends may be mixed"},
      {"long lines",
       {"*.PAS"},
       With(Dos({"UNIT U;", Long, "IMPLEMENTATION", "(*-", Long, "-*)"})),
       Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:0") + Totals(0),
       "trevant: FOO.PAS: line 2 and 1 more were longer than 255 bytes and cut to their first "
       "255 bytes"},
      {"one long line",
       {"*.PAS"},
       With(Dos({"UNIT U;", "IMPLEMENTATION", "(*-", "x", Long, "-*)"})),
       Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:0") + Totals(0),
       "trevant: FOO.PAS: line 5 was longer than 255 bytes and cut to its first 255 bytes"},
      {"a keyword led by a tab",
       {"*.PAS"},
       With(Dos({"UNIT U;", "\tIMPLEMENTATION ", "IMPLEMENTATION"})),
       Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:0") + Totals(0),
       "trevant: FOO.PAS: line 2 is led by a tab, so it is an ordinary line and not the "
       "IMPLEMENTATION line it looks like (only spaces may lead a keyword or delimiter)"},
      {"delimiters and a marker led by tabs",
       {"*.PAS"},
       With(Dos({"UNIT U;", "IMPLEMENTATION", "\t(*-", " \t[function]", "x", "  \t-*)"})),
       Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:0") + Totals(0),
       "trevant: FOO.PAS: line 3 and 1 more are led by a tab, so each is an ordinary line; the "
       "first is not the (*- line it looks like (only spaces may lead a keyword or delimiter)"},
      {"no IMPLEMENTATION line",
       {"*.PAS"},
       With(Dos({"UNIT U;", "Implementation // note"})),
       Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:0") + Totals(0),
       "trevant: FOO.PAS: no IMPLEMENTATION line was found (the keyword must stand alone on its "
       "line, with only spaces around it), so the whole unit was copied to FOO.INT"},
      {"a block never closed",
       {"*.PAS"},
       With(Dos({"UNIT U;", "IMPLEMENTATION", "(*-", "[FUNCTION]", "END."})),
       Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:1") + Totals(1),
       "trevant: FOO.PAS: its last documentation block is never closed by a line that begins "
       "with -*), so it runs to the end of the file"},
      {"a folder in the documentation file's place",
       {"src/*.PAS"},
       [](const TempDir& D) {
         // The source lies in src, but its documentation goes to the directory the tool runs in,
         // so the obstacle is made there. The run-time error follows the destination directly on
         // the unfinished progress line, no total is printed, and the exit code equals the error
         // number.
         WriteFile(D / "src/GEOMETRY.PAS", kUnit);
         ::mkdir((D / "GEOMETRY.INT").c_str(), 0755);
       },
       Banner() + "GEOMETRY.PAS -=> GEOMETRY.INTRuntime error 005 at 0002:0002.\r\n",
       "trevant: GEOMETRY.INT: cannot create: Is a directory",
       5},
  };
  for (const Case& C : Cases) Check(C);
}

// A line longer than 255 bytes is noted when, and only when, it is written
// cut: lines of the interface and of blocks wherever they lie, before, across
// and after the 64 KiB reads, and never a line of code; the same lines in a
// unit's LF and CR LF copies, read alone or with includes.
TEST(Diagnostics, ALongLineIsNotedWhenItIsWrittenCut) {
  const std::string Long(302, 'L');
  std::vector<std::string> Lines = {"UNIT U;", "INTERFACE", Long, "IMPLEMENTATION"};
  for (int I = 0; I < 150; ++I) Lines.push_back("code " + Long);  // about 45 KiB of code
  Lines.push_back("(*-");
  for (int I = 0; I < 150; ++I) Lines.push_back("doc " + Long);  // across the 64 KiB mark
  Lines.push_back("-*)");
  for (int I = 0; I < 300; ++I) Lines.push_back("code " + Long);  // across the next one
  Lines.push_back("(*- last");
  Lines.push_back(Long);
  Lines.push_back("-*)");
  const std::string Want =
      "trevant: U.PAS: line 3 and 151 more were longer than 255 bytes and "
      "cut to their first 255 bytes";
  for (const std::string& Bytes : {Dos(Lines), Unix(Dos(Lines))}) {
    for (bool Includes : {false, true}) {
      TempDir Dir;
      WriteFile(Dir / "U.PAS", Bytes);
      std::vector<std::string> Args = {"U.PAS"};
      if (Includes) Args.insert(Args.begin(), "-i");
      RunResult R = RunIn(Dir.path(), Args);
      ASSERT_EQ(R.exit_code, 0);
      EXPECT_EQ(EndedErrLines(R.err), std::vector<std::string>{Want})
          << "line ends " << (Bytes.find('\r') == std::string::npos ? "LF" : "CR LF")
          << (Includes ? ", with -i" : "");
    }
  }
}

// A program or a library has no IMPLEMENTATION line to miss, and a line that
// opens and closes its comment opens no block: neither is worth a note. A
// unit without IMPLEMENTATION still gets its note.
TEST(Diagnostics, ProgramsLibrariesAndSeparatorCommentsBringNoNote) {
  TempDir Dir;
  WriteFile(Dir / "fpmake.pp", Dos({"{$mode objfpc}{$H+}", "program fpmake;", "begin", "end."}));
  WriteFile(Dir / "plugin.pp", Dos({"{ Copyright notice", "}", "LIBRARY plugin;", "exports X;"}));
  // "(*------*)" begins with the opening delimiter (*- but closes on its own line. Had it opened a
  // block, "VAR Secret: INTEGER;" would appear in sep.INT; the expected file holds the unit line
  // alone.
  WriteFile(Dir / "sep.pp", Dos({"UNIT Sep;", "INTERFACE", "IMPLEMENTATION", "(*------*)",
                                 "VAR Secret: INTEGER;", "-*)", "  (*- x -*)", "Private;"}));
  WriteFile(Dir / "unit.pp", Dos({"unit U;", "interface"}));
  RunResult R = RunIn(Dir.path(), {"*.pp"});
  EXPECT_EQ(R.exit_code, 0);
  // Comparing with a list of exactly one line also proves that the other three sources brought no
  // note.
  EXPECT_EQ(
      EndedErrLines(R.err),
      std::vector<std::string>{"trevant: unit.pp: no IMPLEMENTATION line was found (the keyword "
                               "must stand alone on its line, with only spaces around it), so "
                               "the whole unit was copied to unit.INT"});
  // Without an IMPLEMENTATION line the source is copied whole, so these two files must equal their
  // sources byte for byte.
  EXPECT_EQ(ReadFile(Dir / "fpmake.INT"), ReadFile(Dir / "fpmake.pp"));
  EXPECT_EQ(ReadFile(Dir / "plugin.INT"), ReadFile(Dir / "plugin.pp"));
  EXPECT_EQ(ReadFile(Dir / "sep.INT"), Dos({"UNIT Sep;"}));
}

// The standard output's console is kept whole while standard error fails.
TEST(Diagnostics, AFailingStandardErrorChangesNothing) {
  SKIP_ON_WINDOWS_SIDE("a closed Unix descriptor");
  TempDir Dir;
  // The unit has no IMPLEMENTATION line on purpose: that makes the tool write a note, so the
  // broken descriptor is really used.
  WriteFile(Dir / "FOO.PAS", Dos({"UNIT U;"}));
  int P[2];
  ASSERT_EQ(::pipe2(P, O_CLOEXEC), 0);
  ::close(P[0]);  // a pipe without reader: every write to it fails
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"*.PAS"};
  O.stderr_fd = P[1];
  RunResult R = RunTool(O);
  ::close(P[1]);
  EXPECT_EQ(R.exit_code, 0);
  // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process. A signal
  // of 0 shows that the run survived the write and finished by itself.
  EXPECT_EQ(R.signal, 0);
  EXPECT_EQ(R.out, Banner() + NameLine("FOO.PAS", "FOO.INT  Functions/Procedures:0") + Totals(0));
}

TEST(Options, HelpAndVersionAloneSearchNothing) {
  TempDir Dir;
  WriteFile(Dir / "FOO.PAS", kUnit);
  auto RunWord = [&](const std::string& W) {
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {W};
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, 0) << W;
    EXPECT_EQ(R.err, "") << W;
    return R.out;
  };
  std::vector<std::string> Help = {"--help", "-h"};
  if (WindowsSide()) Help.push_back("/?");
  for (const std::string& W : Help) {
    std::string Out = RunWord(W);
    EXPECT_EQ(
        Out.rfind("Usage: trevant [-r] [-q] [-s] [-i] [-I DIR]... [-o DIR] [--text=dos|unix]\r\n",
                  0),
        0u)
        << W;
    for (const char* Option :
         {"  -V, --version", "  -r, --recursive", "  -s, --strict", "  -o DIR, --output=DIR",
          "  --text=unix", "  -i, --includes", "  -I DIR, --include-dir=DIR"})
      EXPECT_NE(Out.find(Option), std::string::npos) << W << ": " << Option;
    // A help of 80 columns at most.
    for (std::size_t At = 0, End; (End = Out.find("\r\n", At)) != std::string::npos; At = End + 2)
      EXPECT_LE(End - At, 80u) << Out.substr(At, End - At);
    // Each platform's words: its manual, its own help switch, its quoting.
    if (WindowsSide()) {
      EXPECT_TRUE(Out.ends_with("The manual is trevant.html, beside trevant.exe.\r\n")) << W;
      EXPECT_NE(Out.find("  -h, --help, /? show this help"), std::string::npos) << W;
      EXPECT_NE(Out.find("passes wildcards to the tool as typed"), std::string::npos) << W;
      EXPECT_EQ(Out.find("trevant(1)"), std::string::npos) << W;
    } else {
      EXPECT_TRUE(Out.ends_with("See trevant(1).\r\n")) << W;
      EXPECT_EQ(Out.find("/?"), std::string::npos) << W;
    }
  }
  for (const char* W : {"--version", "-V"})
    EXPECT_EQ(RunWord(W), "trevant (Corbane Make Documentation) 0.9\r\n") << W;
  // Into a pipe whose reader has gone (as `trevant --help | head -1` leaves
  // it), the end is quiet.
  for (const char* W : {"--help", "--version"}) {
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    ::close(Pipe[0]);
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {W};
    O.stdout_fd = Pipe[1];
    RunResult R = RunTool(O);
    ::close(Pipe[1]);
    EXPECT_EQ(R.exit_code, 0) << W;
    EXPECT_EQ(R.err, "") << W;
  }
  EXPECT_EQ(ListDir(Dir.path()), std::vector<std::string>{"FOO.PAS"});
  // The Windows executable's properties show the same version: each value of
  // its version information, in UTF-16, after its name and the padding.
  if (!WindowsSide()) return;
  const std::string Exe = ReadFile(std::getenv("TREVANT_TEST_WINDOWS_EXE"));
  auto Utf16 = [](const std::string& Ascii) {
    std::string U;
    for (char C : Ascii) U.append({C, '\0'});
    return U;
  };
  for (const auto& [Name, Value] : std::vector<std::pair<std::string, std::string>>{
           {"ProductName", "trevant"},
           {"ProductVersion", "0.9"},
           {"FileVersion", "0.9"},
           {"FileDescription", "Writes the interface part and documentation blocks"}}) {
    std::size_t At = Exe.find(Utf16(Name) + std::string(2, '\0'));
    ASSERT_NE(At, std::string::npos) << Name;
    At = Exe.find_first_not_of('\0', At + 2 * Name.size());
    EXPECT_EQ(Exe.compare(At, 2 * Value.size(), Utf16(Value)), 0) << Name;
  }
}

// After a run that had notes, said or (quiet) unsaid, one line counts them by
// kind, most first; a run without notes says none.
TEST(Diagnostics, TheNotesOfARunAreCountedByKindAtItsEnd) {
  TempDir Dir;
  WriteFile(Dir / "A.PAS", Dos({"UNIT A;", "INTERFACE"}));
  WriteFile(Dir / "B.PAS", Dos({"UNIT B;", "{ " + std::string(300, 'b') + " }", "INTERFACE"}));
  WriteFile(Dir / "C.PAS", Dos({"UNIT C;", "INTERFACE", "{$I none.inc}", "IMPLEMENTATION"}));
  WriteFile(Dir / "D.PAS", kUnit);
  const std::string Count =
      "trevant: 4 notes: 2 no IMPLEMENTATION line, 1 line cut, 1 include not found";
  struct Case {
    std::vector<std::string> Args;
    std::size_t Said;  // the notes said before the count
    std::string Last;  // the last line of standard error
  } Cases[] = {
      {{"-i", "*.PAS"}, 4, Count},
      {{"-qi", "*.PAS"}, 0, Count},
      {{"*.PAS"}, 3, "trevant: 3 notes: 2 no IMPLEMENTATION line, 1 line cut"},
      {{"-q", "B.PAS"}, 0, "trevant: 2 notes: 1 no IMPLEMENTATION line, 1 line cut"},
      {{"-q", "A.PAS"}, 0, "trevant: 1 note: 1 no IMPLEMENTATION line"},
  };
  for (const Case& C : Cases) {
    RunResult R = RunIn(Dir.path(), C.Args);
    EXPECT_EQ(R.exit_code, 0) << C.Args[0];
    std::vector<std::string> Lines = EndedErrLines(R.err);
    EXPECT_EQ(Lines.size(), C.Said) << C.Args[0];
    EXPECT_TRUE(R.err.ends_with(C.Last + (WindowsSide() ? "\r\n" : "\n"))) << R.err;
  }
  RunResult R = RunIn(Dir.path(), {"D.PAS"});
  EXPECT_EQ(R.err, "");
}

// After --, every word is a specification, so that a file named --help can be
// named; after the first specification too.
TEST(Options, TheEndOfTheOptionsAndWordsThatOnlyLookLikeOptions) {
  TempDir Dir;
  WriteFile(Dir / "--help", kUnit);
  WriteFile(Dir / "-V", kUnit);
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"--", "--help"};
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + NameLine("--help", "--help.INT  Functions/Procedures:0") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "--help.INT"), Dos({"UNIT U;", "PROCEDURE P;"}));
  // After the first specification, every word is one, whatever it looks like.
  O.args = {"*help", "-V"};
  R = RunTool(O);
  EXPECT_EQ(R.out, Banner() + NameLine("--help", "--help.INT  Functions/Procedures:0") +
                       NameLine("-V", "-V.INT  Functions/Procedures:0") + Totals(0));
  O.args = {"--help", "-V"};
  R = RunTool(O);
  EXPECT_EQ(R.exit_code, 1);
  EXPECT_EQ(R.out, "");
  // Windows' own help word too is refused among other words, before a
  // specification or after options.
  if (!WindowsSide()) return;
  for (std::vector<std::string> Words : {std::vector<std::string>{"/?", "*help"}, {"-r", "/?"}}) {
    O.args = Words;
    R = RunTool(O);
    EXPECT_EQ(R.exit_code, 1) << Words[0];
    EXPECT_EQ(R.out, "") << Words[0];
    EXPECT_TRUE(R.err.starts_with("trevant: /? is an option only as the only word; ")) << R.err;
  }
  EXPECT_EQ(ListDir(Dir.path()),
            (std::vector<std::string>{"--help", "--help.INT", "-V", "-V.INT"}));
}

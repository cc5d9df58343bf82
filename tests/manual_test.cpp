// The manual page's examples, run: every line of output the page shows is a
// line the tool prints, in the words of the platform the page is for (its
// separators, its quotes), and the page's example command lines run clean.
// The page is read from its source, with the blocks of the platform under
// test kept; a run where the source cannot be read skips.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

// The lines of the page for this platform as they print: the other
// platform's blocks left out, a request's words without roff's quotes, and
// the escapes the page uses as the characters they stand for.
std::vector<std::string> PageLines() {
  std::ifstream In(TREVANT_MANUAL_SOURCE);
  std::vector<std::string> Lines;
  const std::string Mine = WindowsSide() ? "windows" : "posix";
  std::string Block;  // the platform block being read, if any
  for (std::string L; std::getline(In, L);) {
    if (L.starts_with(".\\\" platform ")) {
      Block = L.substr(13) == "end" ? "" : L.substr(13);
      continue;
    }
    if (!Block.empty() && Block != Mine) continue;
    if (L.starts_with(".B ") || L.starts_with(".BR ")) {
      L.erase(0, L.find(' ') + 1);
      std::erase(L, '"');
    }
    for (const auto& [Escape, Char] : std::vector<std::pair<std::string, std::string>>{
             {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\-", "-"}, {"\\&", ""}, {"\\e", "\\"}}) {
      for (std::size_t At; (At = L.find(Escape)) != std::string::npos;)
        L.replace(At, Escape.size(), Char);
    }
    Lines.push_back(L);
  }
  return Lines;
}

bool PageHolds(const std::vector<std::string>& Page, const std::string& Text) {
  for (const std::string& L : Page)
    if (L.find(Text) != std::string::npos) return true;
  return false;
}

// Whether Line is the page's Shown, where each "..." stands for any text.
bool Matches(const std::string& Line, const std::string& Shown) {
  std::size_t At = 0, From = 0;
  for (std::size_t Dots; (Dots = Shown.find("...", From)) != std::string::npos; From = Dots + 3) {
    const std::string Part = Shown.substr(From, Dots - From);
    const std::size_t Found = Line.find(Part, At);
    if (Found == std::string::npos || (From == 0 && Found != 0)) return false;
    At = Found + Part.size();
  }
  const std::string Last = Shown.substr(From);
  if (From == 0) return Line == Last;
  return Line.size() >= At + Last.size() && Line.ends_with(Last);
}

// The tree every example runs in: sources with long lines, an include that
// is nowhere and three functions, below src and src/sub; a folder where a
// documentation file goes; two sources of one base name; a source in code
// page 437; an empty folder.
void MakeTree(const TempDir& D) {
  for (const char* F : {"src", "src/sub", "geo", "geo/GEOMETRY.INT", "pp", "cp", "empty"})
    ::mkdir((D / F).c_str(), 0755);
  const std::string Long(300, 'x');
  const std::string Unit =
      Dos({"UNIT FOO;", "INTERFACE", Long, Long, Long, Long, Long, "CONST A = 1;", "CONST B = 2;",
           "CONST C = 3;", "CONST D = 4;", "{$I types.inc}", "IMPLEMENTATION", "(*-", "[FUNCTION]",
           "[FUNCTION]", "[FUNCTION]", "-*)"});
  WriteFile(D / "src/FOO.PAS", Unit);
  WriteFile(D / "src/sub/FOO.PAS", Dos({"UNIT FOO;", "INTERFACE", "IMPLEMENTATION", "(*-",
                                        "[FUNCTION]", "[FUNCTION]", "[FUNCTION]", "-*)"}));
  WriteFile(D / "OLD.INT", Dos({"UNIT OLD;"}));
  WriteFile(D / "cp/FOO.PAS", Dos({"UNIT FOO; { Gr\x81"
                                   "\xE1"
                                   "e }",
                                   "INTERFACE", "IMPLEMENTATION"}));
  for (const char* F : {"geo/GEOMETRY.PAS", "pp/FOO.PAS", "pp/FOO.PP"})
    WriteFile(D / F, Dos({"UNIT U;", "INTERFACE", "IMPLEMENTATION"}));
}

// The words of a command line as the page writes it: quotes group.
std::vector<std::string> WordsOf(const std::string& Command) {
  std::vector<std::string> Words;
  std::string W;
  bool Have = false;
  char Quote = 0;
  for (char C : Command) {
    if (Quote != 0 && C == Quote) {
      Quote = 0;
    } else if (Quote == 0 && (C == '"' || C == '\'')) {
      Quote = C, Have = true;
    } else if (Quote == 0 && C == ' ') {
      if (Have) Words.push_back(W);
      W.clear(), Have = false;
    } else {
      W.push_back(C), Have = true;
    }
  }
  if (Have) Words.push_back(W);
  return Words;
}

}  // namespace

// Each line of output the page shows, from a run that gives it: [0] as the
// page of POSIX systems shows it and its run's words, [1] as the Windows
// page does ("" where that page shows none). On Windows the system's reason
// after the last ": " is in the system's own words, which Wine's are not.
TEST(Manual, EveryLineOfOutputShownIsWhatTheToolPrints) {
  const std::vector<std::string> Page = PageLines();
  if (Page.empty()) GTEST_SKIP() << "the manual's source cannot be read here";
  struct Example {
    std::string Shown[2];
    std::vector<std::string> Args[2];
    std::string Cwd = "";  // below the tree; its top when empty
    bool Reason = false;   // the line ends in the system's reason
  } Examples[] = {
      {{"sub/FOO.PAS -=> sub/FOO.INT  Functions/Procedures:3",
        "sub\\FOO.PAS -=> sub\\FOO.INT  Functions/Procedures:3"},
       {{"-r", "src/*.PAS"}, {"-r", "src\\*.PAS"}}},
      {{"FOO.PAS -=> doc/FOO.INT  Functions/Procedures:3",
        "FOO.PAS -=> doc\\FOO.INT  Functions/Procedures:3"},
       {{"-o", "doc", "src/*.PAS"}, {"-o", "doc", "src\\*.PAS"}}},
      {{"OLD.INT -=> OLD.INT  Skipped: the destination is the source file",
        "OLD.INT -=> OLD.INT  Skipped: the destination is the source file"},
       {{"OLD.INT"}, {"OLD.INT"}}},
      {{"trevant: no file in the folder 'src/' matches '*.PSA'",
        "trevant: no file in the folder \"src\\\" matches \"*.PSA\""},
       {{"src/*.PSA"}, {"src\\*.PSA"}}},
      {{"trevant: no file in the current folder or below it matches '*.PAS'",
        "trevant: no file in the current folder or below it matches \"*.PAS\""},
       {{"-r", "*.PAS"}, {"-r", "*.PAS"}},
       "empty"},
      {{"trevant: cannot open the folder 'nosuchdir/': No such file or directory",
        "trevant: cannot open the folder \"nosuchdir\\\": The system cannot find the file "
        "specified"},
       {{"nosuchdir/*.PAS"}, {"nosuchdir\\*.PAS"}},
       "",
       true},
      {{"",
        "trevant: cannot open the folder \"'../src/\": The system cannot find the path specified"},
       {{}, {"'../src/*.PAS"}},
       "",
       true},
      {{"trevant: no file in the current folder matches 'src', which is a folder: ...",
        "trevant: no file in the current folder matches \"src\", which is a folder: ..."},
       {{"src"}, {"src"}}},
      {{"trevant: no file specification was given; for example: trevant 'src/*.PAS' ...",
        "trevant: no file specification was given; for example: trevant \"src\\*.PAS\" ..."},
       {{}, {}}},
      {{"trevant: unknown option '-x'; to document a file of that name, put -- before it: ...",
        "trevant: unknown option \"-x\"; to document a file of that name, put -- before it: ..."},
       {{"-x"}, {"-x"}}},
      {{"trevant: --help is an option only as the only word; ...",
        "trevant: --help is an option only as the only word; ..."},
       {{"--help", "x"}, {"--help", "x"}}},
      {{"", "trevant: /? is an option only as the only word; ..."}, {{}, {"/?", "x"}}},
      {{"",
        "trevant: no file in the folder \"/\" matches \"r\"; options begin with -, and /r "
        "names a file in the root folder of the drive"},
       {{}, {"/r"}}},
      {{"trevant: -o needs the folder to write the documentation files below; ...",
        "trevant: -o needs the folder to write the documentation files below; ..."},
       {{"-o"}, {"-o"}}},
      {{"trevant: --text takes dos or unix, not 'mac'; ...",
        "trevant: --text takes dos or unix, not \"mac\"; ..."},
       {{"--text=mac", "x"}, {"--text=mac", "x"}}},
      {{"trevant: FOO.PP -=> FOO.INT: skipped: the destination was written by this run",
        "trevant: FOO.PP -=> FOO.INT: skipped: the destination was written by this run"},
       {{"-q", "FOO.PAS", "FOO.PP"}, {"-q", "FOO.PAS", "FOO.PP"}},
       "pp"},
      {{"trevant: src/FOO.PAS: line 3 and 4 more were longer than 255 bytes and cut ...",
        "trevant: src\\FOO.PAS: line 3 and 4 more were longer than 255 bytes and cut ..."},
       {{"src/*.PAS"}, {"src\\*.PAS"}}},
      {{"trevant: src/FOO.PAS: line 12: the include 'types.inc' was not found in the...",
        "trevant: src\\FOO.PAS: line 12: the include \"types.inc\" was not found in the..."},
       {{"-i", "src/*.PAS"}, {"-i", "src\\*.PAS"}}},
      {{"trevant: cannot open the include folder 'inc': ...; includes are not looked for there",
        "trevant: cannot open the include folder \"inc\": ...; includes are not looked for there"},
       {{"-I", "inc", "src/*.PAS"}, {"-I", "inc", "src\\*.PAS"}}},
      {{"trevant: FOO.PAS: its text is not UTF-8 and was written as it is; name its code page "
        "with --from, for example --from=cp437",
        "trevant: FOO.PAS: its text is not UTF-8 and was written as it is; name its code page "
        "with --from, for example --from=cp437"},
       {{"--format=markdown", "FOO.PAS"}, {"--format=markdown", "FOO.PAS"}},
       "cp"},
      {{"trevant: GEOMETRY.INT: cannot create: Is a directory",
        "trevant: GEOMETRY.INT: cannot create: Access is denied"},
       {{"GEOMETRY.PAS"}, {"GEOMETRY.PAS"}},
       "geo",
       true},
  };
  const int P = WindowsSide() ? 1 : 0;
  for (const Example& E : Examples) {
    std::string Shown = E.Shown[P];
    if (Shown.empty()) continue;
    // The page shows a line cut short as its start and "...".
    EXPECT_TRUE(PageHolds(Page, Shown.ends_with("...") ? Shown.substr(0, Shown.size() - 3) : Shown))
        << "the page does not show: " << Shown;
    if (P == 1 && E.Reason) Shown = Shown.substr(0, Shown.rfind(": ") + 2) + "...";
    TempDir Dir;
    MakeTree(Dir);
    RunResult R = RunIn(E.Cwd.empty() ? Dir.path() : Dir / E.Cwd, E.Args[P]);
    bool Printed = false;
    for (const std::string& L : ErrLines(R.out + R.err)) Printed = Printed || Matches(L, Shown);
    EXPECT_TRUE(Printed) << "the tool does not print: " << Shown << "\n" << R.out << R.err;
  }
}

// The page's example command lines run clean in a tree of sources, and each
// that names doc documents the sources there.
TEST(Manual, TheExampleCommandsRun) {
  const std::vector<std::string> Page = PageLines();
  if (Page.empty()) GTEST_SKIP() << "the manual's source cannot be read here";
  const std::vector<std::string> Commands =
      WindowsSide()
          ? std::vector<
                std::string>{"trevant -r -o doc \"src\\*.PAS\" \"src\\*.PP\"",
                             "trevant -q -o doc \"src\\*.PAS\" \"src\\*.PP\"",
                             "trevant -q \"src\\*.PAS\"",
                             "trevant -qs -r -o docs --format=markdown --from=cp437 --index "
                             "\"src\\*.PAS\""}
          : std::vector<std::string>{
                "trevant -r -o doc --text=unix 'src/*.PAS' 'src/*.PP'", "trevant -s 'src/*.PAS'",
                "trevant --text=unix --from=cp437 'src/*.PAS'",
                "trevant -qs -r -o docs --format=markdown --from=cp437 --index "
                "'src/*.PAS'"};
  for (const std::string& Command : Commands) {
    EXPECT_TRUE(PageHolds(Page, Command)) << "the page does not show: " << Command;
    TempDir Dir;
    MakeTree(Dir);
    std::vector<std::string> Words = WordsOf(Command);
    Words.erase(Words.begin());
    RunResult R = RunIn(Dir.path(), Words);
    EXPECT_EQ(R.exit_code, 0) << Command << "\n" << R.out << R.err;
    if (Command.find(" doc ") != std::string::npos) {
      EXPECT_TRUE(Exists(Dir / "doc/FOO.INT")) << Command;
    }
    if (Command.find(" --index ") != std::string::npos) {
      EXPECT_TRUE(Exists(Dir / "docs/FOO.md")) << Command;
      EXPECT_TRUE(Exists(Dir / "docs/sub/FOO.md")) << Command;
      EXPECT_TRUE(Exists(Dir / "docs/INDEX.md")) << Command;
    }
  }
}

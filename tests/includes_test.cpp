// Include directives followed with -i: the interface as the compiler reads
// it, each included file by its own rules, looked for in held folders only;
// what cannot be followed is kept and said; the run without -i is as before;
// readers ahead give what the run would read at each file's turn.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

// A unit whose documentation file is large enough to keep the run busy
// while a reader goes ahead.
std::string LargeUnit() {
  std::vector<std::string> Lines = {"UNIT L;", "INTERFACE"};
  for (int I = 0; I < 20000; ++I) Lines.push_back("PROCEDURE P" + std::to_string(I) + ";");
  Lines.push_back("IMPLEMENTATION");
  return Dos(Lines);
}

std::string Numbered(const char* Before, int N, const char* After) {
  return std::string(Before).append(std::to_string(N)).append(After);
}

// A name quoted as the platform's prompt quotes it.
std::string Quote(const std::string& Name) {
  const std::string Q = WindowsSide() ? "\"" : "'";
  return Q + Name + Q;
}

std::string Kept(const std::string& Source, const std::string& Where, const std::string& Name,
                 const std::string& Why) {
  return "trevant: " + Source + ": line " + Where + ": the include " + Quote(Name) + " " + Why +
         "; the line is copied as it stands";
}

const std::string kNotFound =
    "was not found in the folder of the file that holds it, the source's folder or a folder of -I";
const std::string kAbove =
    "climbs above the folders it is looked for in (the specification's folder and those of -I), "
    "which the run does not leave";
const std::string kLinkOnWay =
    "passes through a link or a file where a folder should be, which is not followed";
const std::string kDocument =
    "is a documentation file of this run (the one being written, or one it wrote or will write), "
    "which is never read";

// A unit whose interface includes a file of its folder, which includes one
// found only through -I (in Unix text, named in upper case without its
// extension), beside the I/O switch, a macro and a quoted name; and whose
// implementation is an included file holding a documentation block with
// markers.
void MakeFixture(const TempDir& Dir) {
  ::mkdir((Dir / "src").c_str(), 0755);
  ::mkdir((Dir / "inc").c_str(), 0755);
  WriteFile(Dir / "src/U.PAS", Dos({"UNIT U;", "INTERFACE", "  {$I a.inc}  ", "{$I+}", "{$I-}",
                                    "{$I %DATE%}", "{$I 'Q.INC'}", "(*$INCLUDE impl*)", "END."}));
  WriteFile(Dir / "src/a.inc", Dos({"PROCEDURE A;", "{$include B}", "PROCEDURE A2;"}));
  WriteFile(Dir / "inc/b.inc", "PROCEDURE B;\n  { from inc, in Unix text }\n");
  WriteFile(Dir / "src/q.inc", Dos({"PROCEDURE Q;"}));
  WriteFile(Dir / "src/impl.inc", Dos({"IMPLEMENTATION", "[FUNCTION]", "(*- About A", "[FUNCTION]",
                                       "  It does a.", "-*)", "[FUNCTION]"}));
}

}  // namespace

TEST(Includes, TheInterfaceAsTheCompilerReadsIt) {
  TempDir Dir;
  MakeFixture(Dir);
  RunResult R = RunIn(Dir.path(), {"-i", "-I", "inc", "src/*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.err, "");
  EXPECT_EQ(R.out, Banner() + Line("U.PAS", "U.INT", 3) + Totals(3));
  EXPECT_EQ(ReadFile(Dir / "U.INT"),
            Dos({"UNIT U;", "PROCEDURE A;", "PROCEDURE B;", "  { from inc, in Unix text }",
                 "PROCEDURE A2;", "{$I+}", "{$I-}", "{$I %DATE%}", "PROCEDURE Q;", "", Rule(), "",
                 "[FUNCTION]", "  It does a."}));
  // --text=unix: the whole file in the run's text, whatever each file's.
  RunResult U = RunIn(Dir.path(), {"--includes", "--text=unix", "--include-dir=inc", "src/*.PAS"});
  EXPECT_EQ(U.exit_code, 0);
  std::string Doc = ReadFile(Dir / "U.INT");
  EXPECT_EQ(Doc.find('\r'), std::string::npos);
  const std::string Start = "UNIT U;\nPROCEDURE A;\nPROCEDURE B;\n  { from inc,";
  EXPECT_EQ(Doc.substr(0, Start.size()), Start);
}

TEST(Includes, WithoutTheOptionEveryByteIsAsBefore) {
  TempDir Dir;
  MakeFixture(Dir);
  RunResult R = RunIn(Dir.path(), {"-I", "inc", "-o", "with", "src/*.PAS"});
  ASSERT_EQ(R.exit_code, 0);
  RunResult N = RunIn(Dir.path(), {"src/*.PAS"});
  EXPECT_EQ(N.exit_code, 0);
  // The implementation part begins in the file not followed.
  EXPECT_EQ(ErrLines(N.err),
            std::vector<std::string>{"trevant: src/U.PAS: no IMPLEMENTATION line was found (the "
                                     "keyword must stand alone on its line, with only spaces "
                                     "around it), so the whole unit was copied to U.INT"});
  EXPECT_EQ(N.out, Banner() + Line("U.PAS", "U.INT") + Totals(0));
  EXPECT_EQ(ReadFile(Dir / "U.INT"),
            Dos({"UNIT U;", "  {$I a.inc}  ", "{$I+}", "{$I-}", "{$I %DATE%}", "{$I 'Q.INC'}",
                 "(*$INCLUDE impl*)", "END."}));
}

// Each included file is text by its own rules: its own line ends, its own
// Ctrl-Z, its own cut at 255 bytes (counted at the directive's line).
TEST(Includes, EachIncludedFileIsTextByItsOwnRules) {
  TempDir Dir;
  WriteFile(Dir / "U.PAS", Dos({"UNIT U;", "{$I z.inc}", "{$I long.inc}", "AFTER;"}) + "\x1A" +
                               Dos({"NOT READ;"}));
  WriteFile(Dir / "z.inc", "Z1;\nZ2;\n\x1AGONE;\n");
  WriteFile(Dir / "long.inc", Dos({"L1;", std::string(300, 'x')}));
  RunResult R = RunIn(Dir.path(), {"-i", "*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(ReadFile(Dir / "U.INT"),
            Dos({"UNIT U;", "Z1;", "Z2;", "L1;", std::string(255, 'x'), "AFTER;"}));
  std::string Name = "U.PAS";
  EXPECT_EQ(
      ErrLines(R.err),
      (std::vector<std::string>{
          "trevant: " + Name + ": line 3 was longer than 255 bytes and cut to its first 255 bytes",
          "trevant: " + Name +
              ": no IMPLEMENTATION line was found (the keyword must stand alone on its line, "
              "with only spaces around it), so the whole unit was copied to U.INT"}));
}

// An include's name is found by the platform's rule of letter case: as
// written, then in lower case, on POSIX systems; in either case on Windows,
// whose file system finds a name so.
TEST(Includes, AnIncludesNameIsFoundByThePlatformsLetterCase) {
  struct Case {
    std::string File;     // the include's file; the directive names types.inc
    bool Posix, Windows;  // found
  } Cases[] = {
      {"types.inc", true, true},
      {"Types.INC", false, true},
      {"TYPES.INC", false, true},
  };
  for (const Case& C : Cases) {
    TempDir Dir;
    WriteFile(Dir / "U.PAS", Dos({"UNIT U;", "{$I types.inc}", "IMPLEMENTATION"}));
    WriteFile(Dir / C.File, Dos({"TYPE T = INTEGER;"}));
    RunResult R = RunIn(Dir.path(), {"-i", "U.PAS"});
    EXPECT_EQ(R.exit_code, 0) << C.File;
    const bool Found = WindowsSide() ? C.Windows : C.Posix;
    EXPECT_EQ(ReadFile(Dir / "U.INT"),
              Dos({"UNIT U;", Found ? "TYPE T = INTEGER;" : "{$I types.inc}"}))
        << C.File;
    EXPECT_EQ(ErrLines(R.err),
              Found ? std::vector<std::string>{}
                    : std::vector<std::string>{Kept("U.PAS", "2", "types.inc", kNotFound)})
        << C.File;
  }
}

// What cannot be followed is said, with the line and why, and the line kept.
TEST(Includes, WhatCannotBeFollowedIsSaidAndKept) {
  TempDir Top;
  const std::string W = Top / "w";
  ::mkdir(W.c_str(), 0755);
  const bool Posix = !WindowsSide();
  for (int I = 1; I <= 17; ++I)
    WriteFile(W + "/" + Numbered("d", I, ".inc"),
              Dos({Numbered("D", I, ";"), Numbered("{$I d", I + 1, ".inc}")}));
  WriteFile(W + "/" + "d18.inc", Dos({"D18;"}));
  WriteFile(W + "/" + "self.inc", Dos({"S;", "{$I loop.inc}"}));
  WriteFile(W + "/" + "loop.inc", Dos({"L;", "{$I self.inc}"}));
  if (Posix) {
    ASSERT_EQ(::mkfifo((W + "/" + "fifo.inc").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("d18.inc", (W + "/" + "link.inc").c_str()), 0);
    ::mkdir((W + "/" + "real").c_str(), 0755);
    WriteFile(W + "/" + "real/x.inc", Dos({"X;"}));
    ASSERT_EQ(::symlink("real", (W + "/" + "linked").c_str()), 0);
  }
  WriteFile(W + "/" + "A.PAS",
            Dos({"UNIT A;", "{$I missing.inc}", "{$I ../up.inc}", "{$I /abs.inc}", "{$I self.inc}",
                 "{$I d1.inc}", "IMPLEMENTATION"}));
  WriteFile(Top / "up.inc", Dos({"OUTSIDE;"}));
  if (Posix)
    WriteFile(W + "/" + "B.PAS", Dos({"UNIT B;", "{$I fifo.inc}", "{$I link.inc}",
                                      "{$I linked/x.inc}", "{$I real/x.inc}", "IMPLEMENTATION"}));
  RunResult R = RunIn(W, {"-i", "*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  std::vector<std::string> Deep;
  for (int I = 1; I <= 16; ++I) Deep.push_back(Numbered("D", I, ";"));
  std::vector<std::string> A = {
      "UNIT A;", "{$I missing.inc}", "{$I ../up.inc}", "{$I /abs.inc}", "S;",
      "L;",      "{$I self.inc}"};
  A.insert(A.end(), Deep.begin(), Deep.end());
  A.push_back("{$I d17.inc}");
  EXPECT_EQ(ReadFile(W + "/" + "A.INT"), Dos(A));
  std::vector<std::string> Err = ErrLines(R.err);
  std::vector<std::string> Want = {
      Kept("A.PAS", "2", "missing.inc", kNotFound),
      Kept("A.PAS", "3", "../up.inc", kAbove),
      Kept("A.PAS", "4", "/abs.inc",
           "names a root or a drive, and includes are looked for only in folders"),
      Kept("A.PAS", "2 of " + Quote("loop.inc"), "self.inc",
           "is a file already being read on the way to it, which would include itself"),
      Kept("A.PAS", "2 of " + Quote("d16.inc"), "d17.inc",
           "would be deeper than 16 levels of includes"),
  };
  if (Posix) {
    EXPECT_EQ(ReadFile(W + "/" + "B.INT"),
              Dos({"UNIT B;", "{$I fifo.inc}", "{$I link.inc}", "{$I linked/x.inc}", "X;"}));
    for (const std::string& L : std::vector<std::string>{
             Kept("B.PAS", "2", "fifo.inc", "is not a regular file, so it was not read"),
             Kept("B.PAS", "3", "link.inc",
                  "is a link (a symbolic link or a file of more than one name), which is not "
                  "followed"),
             Kept("B.PAS", "4", "linked/x.inc", kLinkOnWay)})
      Want.push_back(L);
  }
  EXPECT_EQ(Err, Want);
  // Quiet, only their count is said, and the files are the same.
  RunResult Q = RunIn(W, {"-qi", "*.PAS"});
  EXPECT_EQ(ErrLines(Q.err), std::vector<std::string>{});
  const std::string Count = Posix ? "8 notes: 7 includes not followed, 1 include not found"
                                  : "5 notes: 4 includes not followed, 1 include not found";
  EXPECT_EQ(Q.err.rfind("trevant: " + Count, 0), 0u) << Q.err;
  EXPECT_EQ(ReadFile(W + "/" + "A.INT"), Dos(A));
}

// A .. climbs within the specification's folder, and each -I folder is one
// opened once, as named; one that cannot be opened is said and left out.
TEST(Includes, WhereANameIsLookedFor) {
  TempDir Dir;
  ::mkdir((Dir / "rtl").c_str(), 0755);
  ::mkdir((Dir / "rtl/unix").c_str(), 0755);
  ::mkdir((Dir / "rtl/inc").c_str(), 0755);
  ::mkdir((Dir / "shared").c_str(), 0755);
  WriteFile(Dir / "rtl/unix/U.PAS",
            Dos({"UNIT U;", "{$I ..\\inc\\h.inc}", "{$I s.inc}", "IMPLEMENTATION"}));
  WriteFile(Dir / "rtl/inc/h.inc", Dos({"H;", "{$I near.inc}"}));
  // The folder of the file that holds the directive comes before the source's.
  WriteFile(Dir / "rtl/inc/near.inc", Dos({"NEAR INC;"}));
  WriteFile(Dir / "rtl/unix/near.inc", Dos({"NEAR UNIX;"}));
  WriteFile(Dir / "shared/s.inc", Dos({"SHARED;"}));
  RunResult R =
      RunIn(Dir.path(), {"-r", "-I", "nowhere", "-I", "shared", "-o", "doc", "rtl/*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  std::vector<std::string> Err = ErrLines(R.err);
  ASSERT_EQ(Err.size(), 1u) << R.err;
  std::string Said = WindowsSide() ? "trevant: cannot open the include folder \"nowhere\": "
                                   : "trevant: cannot open the include folder 'nowhere': ";
  EXPECT_EQ(Err[0].substr(0, Said.size()), Said);
  EXPECT_EQ(ReadFile(Dir / "doc/unix/U.INT"), Dos({"UNIT U;", "H;", "NEAR INC;", "SHARED;"}));
  // From the folder of the specification, the .. climbs above it.
  RunResult Up = RunIn(Dir.path(), {"-i", "-o", "doc", "rtl/unix/*.PAS"});
  EXPECT_EQ(ReadFile(Dir / "doc/U.INT"), Dos({"UNIT U;", "{$I ..\\inc\\h.inc}", "{$I s.inc}"}));
  EXPECT_EQ(ErrLines(Up.err).size(), 2u) << Up.err;
}

// Readers ahead read includes too, and at a file's turn every name a reader
// looked at is looked at again: a file put in front of the one it read
// (earlier where the name is looked for) and an include saved anew are read
// as they are then.
TEST(Includes, WhatAReaderReadIsWhatTheRunReadsAtTheFilesTurn) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  TempDir Dir, Elsewhere;
  ::mkdir((Dir / "inc").c_str(), 0755);
  WriteFile(Dir / "A.PAS", LargeUnit());
  WriteFile(Dir / "B.PAS", Dos({"UNIT B;", "{$I x.inc}"}));
  WriteFile(Dir / "C.PAS", Dos({"UNIT C;", "{$I y.inc}"}));
  WriteFile(Dir / "inc/x.inc", Dos({"X FROM INC;"}));
  WriteFile(Dir / "inc/y.inc", Dos({"Y OLD;"}));
  WriteFile(Elsewhere / "x.new", Dos({"X IN FRONT;"}));
  WriteFile(Elsewhere / "y.new", Dos({"Y SAVED ANEW;"}));
  RunOptions O;
  O.cwd = Dir.path();
  O.args = {"-I", "inc", "*.PAS"};
  const std::string Wait = OneThread() ? "" : "y.inc";
  O.in_child = [&] {
    PreloadShim("then:A.INT:" + Wait + ":" + Elsewhere / "x.new>x.inc," +
                Elsewhere / "y.new>inc/y.inc");
  };
  RunResult R = RunTool(O);
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(ReadFile(Dir / "B.INT"), Dos({"UNIT B;", "X IN FRONT;"}));
  EXPECT_EQ(ReadFile(Dir / "C.INT"), Dos({"UNIT C;", "Y SAVED ANEW;"}));
}

// The folders entered on the way to includes are held: a folder swapped for
// another under the run (renamed away, a new one put in its place) at B.INT's
// create, after A's includes entered it, is still the one read for C's, and
// so is the tree below it, one folder of it entered only then too; with
// readers or without.
TEST(Includes, AFolderOnTheWayToIncludesSwappedUnderTheRunIsStillTheOneRead) {
  SKIP_ON_WINDOWS_SIDE("the test library is preloaded into a Linux process");
  struct Case {
    const char* Include;  // what A and C include
    const char* Later;    // what C includes besides, below a folder A did not enter
  } Cases[] = {
      {"inc/x.inc", "inc/later/z.inc"},
      {"inc/deep/x.inc", "inc/later/z.inc"},
  };
  for (const Case& C : Cases) {
    TempDir Dir;
    for (const char* Tree : {"inc", "new"}) {
      const std::string Was = Tree == std::string("inc") ? "OLD;" : "NEW;";
      std::filesystem::create_directories(Dir / Tree + "/deep");
      std::filesystem::create_directories(Dir / Tree + "/later");
      for (const char* F : {"x.inc", "deep/x.inc", "later/z.inc"})
        WriteFile(Dir / Tree + "/" + F, Dos({std::string(F) + " " + Was}));
    }
    WriteFile(Dir / "A.PAS", Dos({"UNIT A;", std::string("{$I ") + C.Include + "}"}));
    WriteFile(Dir / "B.PAS", Dos({"UNIT B;"}));
    WriteFile(Dir / "C.PAS", Dos({"UNIT C;", std::string("{$I ") + C.Include + "}",
                                  std::string("{$I ") + C.Later + "}"}));
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {"-i", "*.PAS"};
    O.in_child = [] { PreloadShim("then:B.INT::inc>old,new>inc"); };
    RunResult R = RunTool(O);
    const std::string Inc = std::string(C.Include).substr(4),
                      Later = std::string(C.Later).substr(4);
    EXPECT_EQ(R.exit_code, 0) << C.Include << R.err;
    EXPECT_EQ(ReadFile(Dir / "A.INT"), Dos({"UNIT A;", Inc + " OLD;"})) << C.Include;
    EXPECT_EQ(ReadFile(Dir / "C.INT"), Dos({"UNIT C;", Inc + " OLD;", Later + " OLD;"}))
        << C.Include;
  }
}

// A documentation file of the run is never read as an include, whether it
// exists yet or not, was written already or is to be written, found in the
// source's folder or through -I: its directive line is kept and a note names
// it, so the file neither empties itself, nor reads what the run writes into
// it, nor depends on whether a reader looked before the create.
TEST(Includes, ADocumentationFileOfTheRunIsNeverReadAsAnInclude) {
  TempDir Dir;
  // X includes its own documentation file, which does not exist yet, after
  // an interface that passes the file's buffer; Y its own, hand-written
  // before the run; A that of a later unit, B; C that of an earlier one, A.
  std::vector<std::string> Big = {"UNIT X;"};
  for (int I = 0; I < 16000; ++I) Big.push_back(Numbered("PROCEDURE Procedure", I, ";"));
  std::vector<std::string> X = Big;
  X.insert(X.begin() + 1, "INTERFACE");
  X.insert(X.end(), {"{$I X.INT}", "IMPLEMENTATION"});
  WriteFile(Dir / "X.PAS", Dos(X));
  WriteFile(Dir / "Y.PAS", Dos({"UNIT Y;", "{$I Y.INT}", "IMPLEMENTATION"}));
  WriteFile(Dir / "Y.INT", Dos({"PROCEDURE WrittenByHand;"}));
  WriteFile(Dir / "A.PAS", Dos({"UNIT A;", "{$I B.INT}", "{$I ok.inc}", "IMPLEMENTATION"}));
  WriteFile(Dir / "ok.inc", Dos({"OK;"}));
  WriteFile(Dir / "B.PAS", Dos({"UNIT B;", "IMPLEMENTATION"}));
  WriteFile(Dir / "C.PAS", Dos({"UNIT C;", "{$I A.INT}", "IMPLEMENTATION"}));
  RunResult R = RunIn(Dir.path(), {"-i", "*.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(R.out, Banner() + Line("A.PAS", "A.INT") + Line("B.PAS", "B.INT") +
                       Line("C.PAS", "C.INT") + Line("X.PAS", "X.INT") + Line("Y.PAS", "Y.INT") +
                       Totals(0));
  Big.push_back("{$I X.INT}");
  EXPECT_EQ(ReadFile(Dir / "X.INT"), Dos(Big));
  EXPECT_EQ(ReadFile(Dir / "Y.INT"), Dos({"UNIT Y;", "{$I Y.INT}"}));
  EXPECT_EQ(ReadFile(Dir / "A.INT"), Dos({"UNIT A;", "{$I B.INT}", "OK;"}));
  EXPECT_EQ(ReadFile(Dir / "C.INT"), Dos({"UNIT C;", "{$I A.INT}"}));
  EXPECT_EQ(ErrLines(R.err), (std::vector<std::string>{
                                 Kept("A.PAS", "2", "B.INT", kDocument),
                                 Kept("C.PAS", "2", "A.INT", kDocument),
                                 Kept("X.PAS", "16003", "X.INT", kDocument),
                                 Kept("Y.PAS", "2", "Y.INT", kDocument),
                             }));

  // Over a tree into -o, a documentation folder named by -I: its file of a
  // unit of this run is not read, another file there is.
  TempDir T;
  for (const char* D : {"src", "src/sub", "doc", "doc/sub"}) ::mkdir((T / D).c_str(), 0755);
  WriteFile(T / "src/sub/D.PAS", Dos({"UNIT D;", "{$I D.INT}", "{$I E.INT}", "IMPLEMENTATION"}));
  WriteFile(T / "doc/sub/D.INT", Dos({"OLD D;"}));
  WriteFile(T / "doc/sub/E.INT", Dos({"E BY HAND;"}));
  RunResult Tree = RunIn(T.path(), {"-r", "-o", "doc", "-I", "doc/sub", "src/*.PAS"});
  EXPECT_EQ(Tree.exit_code, 0);
  EXPECT_EQ(ReadFile(T / "doc/sub/D.INT"), Dos({"UNIT D;", "{$I D.INT}", "E BY HAND;"}));
  const std::string Source = WindowsSide() ? "src/sub\\D.PAS" : "src/sub/D.PAS";
  EXPECT_EQ(ErrLines(Tree.err), std::vector<std::string>{Kept(Source, "2", "D.INT", kDocument)});
}

// The system out of descriptors at an include ends the run with error 4, as
// at a listing, and names the include: the documentation would be short for
// no fault of the tree. At every limit the run is whole or ends so.
TEST(Includes, OutOfDescriptorsAtAnIncludeEndsTheRunWithError4) {
  SKIP_ON_WINDOWS_SIDE("a limit on descriptors stops Wine itself");
  TempDir Dir;
  for (int I = 1; I < 16; ++I)
    WriteFile(Dir / Numbered("d", I, ".inc"),
              Dos({Numbered("D", I, ";"), Numbered("{$I d", I + 1, ".inc}")}));
  WriteFile(Dir / "d16.inc", Dos({"D16;"}));
  WriteFile(Dir / "A.PAS", Dos({"UNIT A;", "IMPLEMENTATION"}));
  WriteFile(Dir / "U.PAS", Dos({"UNIT U;", "{$I d1.inc}", "IMPLEMENTATION"}));
  std::vector<std::string> Lines = {"UNIT U;"};
  for (int I = 1; I <= 16; ++I) Lines.push_back(Numbered("D", I, ";"));
  int Ended = 0, Whole = 0;
  for (int Limit = 8; Limit <= 40; ++Limit) {
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {"-i", "-s", "*.PAS"};
    O.in_child = [Limit] { LimitOpenFiles(Limit); };
    RunResult R = RunTool(O);
    if (R.exit_code == 0) {
      ++Whole;
      EXPECT_EQ(ReadFile(Dir / "U.INT"), Dos(Lines)) << Limit;
      continue;
    }
    EXPECT_EQ(R.exit_code, 4) << Limit;
    // The source itself opened: the run ends at an include.
    if (R.out !=
        Banner() + Line("A.PAS", "A.INT") + "U.PAS -=> U.INTRuntime error 004 at 0001:0001.\r\n")
      continue;
    ++Ended;
    std::vector<std::string> Err = ErrLines(R.err);
    ASSERT_EQ(Err.size(), 1u) << R.err;
    EXPECT_TRUE(Err[0].starts_with("trevant: U.PAS: the include 'd")) << Err[0];
    EXPECT_TRUE(Err[0].ends_with(".inc': cannot open: Too many open files")) << Err[0];
  }
  EXPECT_GT(Ended, 0);
  EXPECT_GT(Whole, 0);
}

// At every limit on open files, a documentation file of the run that an -I
// folder shows, written later in the run and there already, is not read: the
// directive is kept with its note, or the run ends with error 4.
TEST(Includes, ADocumentationFileIsNotReadAtAnyLimit) {
  SKIP_ON_WINDOWS_SIDE("a limit on descriptors stops Wine itself");
  TempDir Dir;
  for (const char* D : {"src", "src/a", "src/a/b", "out", "out/a", "out/a/b"})
    ::mkdir((Dir / D).c_str(), 0755);
  WriteFile(Dir / "src/a/b/X.PAS", Dos({"UNIT X;", "{$I Y.INT}", "IMPLEMENTATION"}));
  WriteFile(Dir / "src/a/b/Y.PAS", Dos({"UNIT Y;", "IMPLEMENTATION"}));
  int Whole = 0;
  for (int Limit = 8; Limit <= 40; ++Limit) {
    WriteFile(Dir / "out/a/b/Y.INT", Dos({"OLD;"}));
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {"-r", "-i", "-o", "out", "-I", "out/a/b", "src/*.PAS"};
    O.in_child = [Limit] { LimitOpenFiles(Limit); };
    RunResult R = RunTool(O);
    if (R.exit_code == 4) continue;
    ++Whole;
    EXPECT_EQ(R.exit_code, 0) << Limit << R.err;
    EXPECT_EQ(ReadFile(Dir / "out/a/b/X.INT"), Dos({"UNIT X;", "{$I Y.INT}"})) << Limit;
  }
  EXPECT_GT(Whole, 0);
}

// A .. climbs as high as the specification's folder at every limit on open
// files, whether the listing could hold that folder or a role opened it
// again: the same documentation, or error 4.
TEST(Includes, AClimbReachesTheSpecificationsFolderAtEveryLimit) {
  SKIP_ON_WINDOWS_SIDE("a limit on descriptors stops Wine itself");
  TempDir Dir;
  for (const char* D : {"src", "src/b"}) ::mkdir((Dir / D).c_str(), 0755);
  WriteFile(Dir / "src/common.inc", Dos({"COMMON;"}));
  WriteFile(Dir / "src/b/U.PAS", Dos({"UNIT U;", "{$I ../common.inc}", "IMPLEMENTATION"}));
  int Whole = 0;
  for (int Limit = 8; Limit <= 40; ++Limit) {
    ::unlink((Dir / "b/U.INT").c_str());
    RunOptions O;
    O.cwd = Dir.path();
    O.args = {"-r", "-i", "-s", "src/*.PAS"};
    O.in_child = [Limit] { LimitOpenFiles(Limit); };
    RunResult R = RunTool(O);
    if (R.exit_code == 4) continue;
    ++Whole;
    EXPECT_EQ(R.exit_code, 0) << Limit << R.err;
    EXPECT_EQ(ReadFile(Dir / "b/U.INT"), Dos({"UNIT U;", "COMMON;"})) << Limit;
  }
  EXPECT_GT(Whole, 0);
}

// Any other include that cannot be opened stays a note, and --strict counts
// it: the documentation file lacks what the include holds.
TEST(Includes, StrictCountsAnIncludeThatCannotBeOpened) {
  SKIP_ON_WINDOWS_SIDE("Wine cannot look at a file its user may not read: it is not found");
  TempDir Dir;
  WriteFile(Dir / "U.PAS", Dos({"UNIT U;", "{$I secret.inc}", "IMPLEMENTATION"}));
  WriteFile(Dir / "V.PAS", Dos({"UNIT V;", "IMPLEMENTATION"}));
  WriteFile(Dir / "secret.inc", Dos({"SECRET;"}));
  ::chmod((Dir / "secret.inc").c_str(), 0);
  const std::string Tool = OpenToAll(Dir);
  for (const char* Strict : {"-i", "-is", "-iqs"}) {
    RunOptions O;
    O.binary = Tool;
    O.cwd = Dir.path();
    O.args = {Strict, "*.PAS"};
    O.in_child = BecomeNobody;
    RunResult R = RunTool(O);
    EXPECT_EQ(R.exit_code, std::string(Strict) == "-i" ? 0 : 1) << Strict;
    EXPECT_EQ(ReadFile(Dir / "U.INT"), Dos({"UNIT U;", "{$I secret.inc}"})) << Strict;
    if (std::string(Strict) != "-iqs") {
      EXPECT_TRUE(R.err.starts_with("trevant: U.PAS: line 2: the include " + Quote("secret.inc") +
                                    " cannot be opened: "))
          << R.err;
    }
  }
  ::chmod((Dir / "secret.inc").c_str(), 0644);
}

// --deps=FILE: after the run, one make rule per documented file, the file,
// its source, then each file the source included, once, by the folder it was
// found in as the user named it; names escaped as make reads them. A run that
// ends in a run-time error writes none, and a file this run must not write
// is not written over.
TEST(Includes, TheMakeRulesOfTheRunAreWrittenAfterTheLastFile) {
  TempDir Dir;
  for (const char* D : {"src", "src/my inc", "inc", "doc"})
    ASSERT_EQ(::mkdir((Dir / D).c_str(), 0755), 0);
  WriteFile(Dir / "src/A.PAS",
            Dos({"UNIT A;", "INTERFACE", "{$I a.inc}", "{$I 'my inc/b$#.inc'}", "{$I c.inc}",
                 "{$I a.inc}", "{$I none.inc}", "IMPLEMENTATION"}));
  WriteFile(Dir / "src/a.inc", Dos({"PROCEDURE P;"}));
  WriteFile(Dir / "src/my inc/b$#.inc", Dos({"PROCEDURE Q;"}));
  WriteFile(Dir / "inc/c.inc", Dos({"PROCEDURE R;"}));
  WriteFile(Dir / "src/B.PAS", Dos({"UNIT B;", "INTERFACE", "IMPLEMENTATION"}));
  WriteFile(Dir / "src/C.TXT", Dos({"UNIT C;"}));
  const std::string S = WindowsSide() ? "\\" : "/";
  const std::vector<std::string> Args = {
      "-qi", "-I", "inc", "-o", "doc", "--deps=doc" + S + "t.d", "src" + S + "*.PAS"};
  RunResult R = RunIn(Dir.path(), Args);
  EXPECT_EQ(R.exit_code, 0);
  const std::string Doc = "doc" + S, Src = "src" + S;
  EXPECT_EQ(ReadFile(Dir / "doc/t.d"), Doc + "A.INT: " + Src + "A.PAS \\\n " + Src + "a.inc \\\n " +
                                           Src + "my\\ inc/b$$\\#.inc \\\n inc" + S + "c.inc\n" +
                                           Doc + "B.INT: " + Src + "B.PAS\n");
  // As make reads it.
  if (!WindowsSide()) {
    WriteFile(Dir / "Makefile", "all: doc/A.INT doc/B.INT\n-include doc/t.d\n");
    RunOptions O;
    O.binary = "/bin/sh";
    O.cwd = Dir.path();
    O.args = {"-c", "make -pq 2>/dev/null | grep '^doc/[AB].INT:'"};
    RunResult M = RunTool(O);
    EXPECT_EQ(M.out,
              "doc/A.INT: src/A.PAS src/a.inc src/my inc/b$#.inc inc/c.inc\n"
              "doc/B.INT: src/B.PAS\n");
  }
  // A run-time error writes none; a source in its place is not written over.
  ::unlink((Dir / "doc/t.d").c_str());
  ASSERT_EQ(::mkdir((Dir / "doc/C.INT").c_str(), 0755), 0);
  std::vector<std::string> Failing = Args;
  Failing.push_back("src" + S + "C.TXT");
  R = RunIn(Dir.path(), Failing);
  EXPECT_EQ(R.exit_code, 5);
  EXPECT_FALSE(Exists(Dir / "doc/t.d"));
  R = RunIn(Dir.path(), {"-q", "--deps=src" + S + "B.PAS", "src" + S + "B.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(ReadFile(Dir / "src/B.PAS"), Dos({"UNIT B;", "INTERFACE", "IMPLEMENTATION"}));
  EXPECT_EQ(ErrLines(R.err), std::vector<std::string>{"trevant: src" + S +
                                                      "B.PAS: the make rules "
                                                      "were not written: the destination is the "
                                                      "source file"});
}

#include "document/extractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/textsink.h"
#include "lib/runerror.h"
#include "tests/testkit.h"

namespace {

struct DocAndCount {
  std::string Doc;
  std::int32_t Count;
  bool HeldPast;
};

// The extractor over a source in memory, its documentation file in memory too.
DocAndCount Extract(const std::string& Source, bool IncPreFace = true, bool GetComments = true,
                    std::size_t HoldLimit = ~std::size_t{0}) {
  TextIn FI(kSourceUnit);
  TextOut FO(kDocUnit, 4096);
  std::string Doc;
  FI.AssignMemory(Source);
  FO.AssignMemory(&Doc);
  TextSink To(FO, DocForm::kDosText);
  const Extracted E = ExtractUnit(FI, To, IncPreFace, GetComments, HoldLimit);
  FI.Close();
  FO.Close();
  return {Doc, E.ThisFuncs, E.HeldPast};
}

const std::string kSeparator = "\r\n" + Rule() + "\r\n\r\n";

}  // namespace

TEST(ExtractUnit, WorkedExampleWithEachOption) {
  DocAndCount Both = Extract(kWorkedExample);
  EXPECT_EQ(Both.Doc, kWorkedExampleDoc);
  EXPECT_EQ(Both.Count, 2);

  DocAndCount NoPreface = Extract(kWorkedExample, false, true);
  EXPECT_EQ(NoPreface.Doc,
            Dos({"USES Dos;", "PROCEDURE A;", "", Rule(), "", "  [FUNCTION]", "  A does things"}));
  EXPECT_EQ(NoPreface.Count, 2);

  DocAndCount NoComments = Extract(kWorkedExample, true, false);
  EXPECT_EQ(NoComments.Doc, Dos({"UNIT Foo;", "{ preface }", "USES Dos;", "PROCEDURE A;"}));
  EXPECT_EQ(NoComments.Count, 0);
}

TEST(ExtractUnit, KeywordsMarkersAndDelimiters) {
  struct Case {
    std::string Name;
    std::vector<std::string> Source;
    std::string Want;
    int Count;
  } Cases[] = {
      {"keywords in any case, spaces around",
       {"u", " interface ", "a", "   implementation", "(*-", "d"},
       Dos({"u", "a", "", Rule(), "", "d"}),
       0},
      {"keyword with text or a tab is an ordinary line",
       {"Interface { x }", "\tINTERFACE", "IMPLEMENTATION;", "[FUNCTION]"},
       Dos({"Interface { x }", "\tINTERFACE", "IMPLEMENTATION;", "[FUNCTION]"}),
       0},
      {"a second INTERFACE is dropped", {"INTERFACE", "a", "Interface", "b"}, Dos({"a", "b"}), 0},
      {"no IMPLEMENTATION: everything copied, nothing counted",
       {"a", "(*-", "[FUNCTION]", "-*)"},
       Dos({"a", "(*-", "[FUNCTION]", "-*)"}),
       0},
      {"marker in any case counts outside blocks",
       {"IMPLEMENTATION", "  [function]  ", "[Function]", "[FUNCTION] x"},
       "",
       2},
      {"delimiters with text after them, indented closing line",
       {"IMPLEMENTATION", "  (*- dropped", "kept", "   -*) dropped", "skipped"},
       kSeparator + Dos({"kept"}),
       0},
      {"an opening line inside a block is text",
       {"IMPLEMENTATION", "(*-", "(*- text", "-*)"},
       kSeparator + Dos({"(*- text"}),
       0},
      {"a line that also ends its comment opens no block",
       {"IMPLEMENTATION", "(*- doc -*)", "a", "-*)", "  (*------*)  ", "b", "(*-*)", "c"},
       "",
       0},
      {"separator comments between blocks publish nothing",
       {"IMPLEMENTATION", "(*------*)", "secret", "(*-", "d", "-*)", "(*- x *) y", "secret"},
       kSeparator + Dos({"d"}),
       0},
      {"a closed comment inside a block is text, and (*-) opens one",
       {"IMPLEMENTATION", "(*-)", "(*------*)", "-*)"},
       kSeparator + Dos({"(*------*)"}),
       0},
      {"a block left open runs to the end",
       {"IMPLEMENTATION", "(*-", "a", "", "b"},
       kSeparator + Dos({"a", "", "b"}),
       0},
      {"two blocks, a marker in each",
       {"IMPLEMENTATION", "(*-", "[FUNCTION]", "-*)", "x", "(*-", " [FUNCTION]", "-*)"},
       kSeparator + Dos({"[FUNCTION]"}) + kSeparator + Dos({" [FUNCTION]"}),
       2},
      {"a comment that no -*) line closes ends the block at the line where it ends",
       {"IMPLEMENTATION", "(*----", "| doc a", "*----*)", "function A;", "begin", "end;",
        "  (*----", "| doc b", "*----*)", "code b"},
       kSeparator + Dos({"| doc a", "*----*)"}) + kSeparator + Dos({"| doc b", "*----*)"}),
       0},
      {"a -*) line after the comment's end closes the block as it always did",
       {"IMPLEMENTATION", "(*-", "a *)", "code", "(*- b", "-*)", "x", "(*-", "c *) d", "-*)"},
       kSeparator + Dos({"a *)", "code", "(*- b"}) + kSeparator + Dos({"c *) d"}),
       0},
      {"after a comment's end, a block whose comment never ends runs to the end",
       {"IMPLEMENTATION", "(*-", "a *)", "code", "(*-", "b", "", "c"},
       kSeparator + Dos({"a *)"}) + kSeparator + Dos({"b", "", "c"}),
       0},
      {"markers count once, whichever way the block is decided",
       {"IMPLEMENTATION", "(*-", "*)", "[FUNCTION]", "(*-", "[FUNCTION]", "x *)", "[FUNCTION]"},
       kSeparator + Dos({"*)"}) + kSeparator + Dos({"[FUNCTION]", "x *)"}),
       3},
      {"empty source", {}, "", 0},
  };
  for (const Case& C : Cases) {
    DocAndCount R = Extract(Dos(C.Source));
    EXPECT_EQ(R.Doc, C.Want) << C.Name;
    EXPECT_EQ(R.Count, C.Count) << C.Name;
  }
}

// A program's or library's heading is told by its first word, and the lines
// read to find it are copied as every other line is.
TEST(ExtractUnit, TellsAProgramOrLibraryByItsHeading) {
  struct Case {
    std::vector<std::string> Source;
    bool Program;
  } Cases[] = {
      {{"{$mode objfpc}{$H+}", "program fpmake;", "uses fpmkunit;", "begin", "end."}, true},
      {{"{ Copyright", "  notice }", "", "  Library plugin;", "exports X;"}, true},
      {{"unit U;", "interface", "implementation", "program"}, false},
      {{"(* program P; *)", "unit U;"}, false},
      {{"{ never closed", "program P;"}, false},
  };
  for (const Case& C : Cases) {
    TextIn FI(kSourceUnit);
    TextOut FO(kDocUnit, 4096);
    std::string Doc;
    const std::string Source = Dos(C.Source);
    FI.AssignMemory(Source);
    FO.AssignMemory(&Doc);
    TextSink To(FO, DocForm::kDosText);
    Extracted E = ExtractUnit(FI, To, true, true);
    FI.Close();
    FO.Close();
    EXPECT_EQ(E.ProgramOrLibrary, C.Program) << C.Source[0];
    if (!E.FoundImp) {
      EXPECT_EQ(Doc, Source) << C.Source[0];
    }
  }
}

// In Unix text every line ends in LF and the rule is UTF-8, from sources of
// either text.
TEST(ExtractUnit, WritesUnixTextWithItsOwnRule) {
  std::string Lf;
  for (char C : kWorkedExampleDoc)
    if (C != '\r') Lf.push_back(C);
  const std::size_t At = Lf.find(Rule());
  ASSERT_NE(At, std::string::npos);
  std::string Utf8Rule;
  for (int I = 0; I < 78; ++I) Utf8Rule += "\xE2\x94\x80";  // U+2500
  const std::string Want = Lf.replace(At, Rule().size(), Utf8Rule);
  std::string UnixSource;
  for (char C : kWorkedExample)
    if (C != '\r') UnixSource.push_back(C);
  for (const std::string& Source : {kWorkedExample, UnixSource}) {
    TextIn FI(kSourceUnit);
    TextOut FO(kDocUnit, 4096);
    std::string Doc;
    FI.AssignMemory(Source);
    FO.AssignMemory(&Doc);
    TextSink To(FO, DocForm::kUnixText);
    EXPECT_EQ(ExtractUnit(FI, To, true, true).ThisFuncs, 2);
    FI.Close();
    FO.Close();
    EXPECT_EQ(Doc, Want);
  }
  EXPECT_EQ(RuleLine(DocForm::kUnixText), Utf8Rule);
}

TEST(ExtractUnit, WithoutInterfaceLineThePrefaceOptionDecides) {
  std::string Source = Dos({"UNIT X;", "TYPE T = INTEGER;", "IMPLEMENTATION", "(*-", "d"});
  EXPECT_EQ(Extract(Source, true).Doc,
            Dos({"UNIT X;", "TYPE T = INTEGER;"}) + kSeparator + Dos({"d"}));
  EXPECT_EQ(Extract(Source, false).Doc, kSeparator + Dos({"d"}));
}

TEST(ExtractUnit, LongLinesAreComparedAndCopiedAsTheirFirst255Bytes) {
  std::string Long = std::string(250, ' ') + "IMPLEMENTATION";  // the keyword is cut
  std::string Cut = Long.substr(0, 255);
  DocAndCount R = Extract(Dos({Long, "(*-", std::string(300, 'd')}));
  EXPECT_EQ(R.Doc, Dos({Cut, "(*-", std::string(255, 'd')}));
}

TEST(ExtractUnit, LinesCopiedAsAWholeReadAndWriteAsTheirOwn) {
  // Runs of lines copied at once meet every line that must be written
  // otherwise: a lone CR, a line longer than 255 bytes, an LF in a line, a
  // line end split across reads, and a run that reaches the end of a read.
  std::vector<std::string> Interface = {"UNIT Big;", "INTERFACE"},
                           Block = {"IMPLEMENTATION", "(*-"};
  std::string WantInterface = "UNIT Big;\r\n", WantBlock;
  for (int I = 0; I < 9000; ++I) {
    std::string L = I % 97 == 0 ? std::string(300 + I % 7, 'L') : "line " + std::to_string(I);
    if (I % 89 == 0) L += "\nwith an LF";
    Interface.push_back(L);
    Block.push_back("  " + L);
    WantInterface += L.substr(0, 255) + "\r\n";
    WantBlock += ("  " + L).substr(0, 255) + "\r\n";
  }
  std::string Source = Dos(Interface) + Dos(Block);
  // Some lone CRs: each still ends a line, and is written as CR LF.
  for (std::size_t P = Source.find("line 5"); P != std::string::npos;
       P = Source.find("line 5", P + 1))
    if (Source.compare(P, 8, "line 50\r") == 0) Source.erase(P + 8, 1);
  DocAndCount R = Extract(Source);
  EXPECT_EQ(R.Doc, WantInterface + kSeparator + WantBlock);
}

namespace {

// A writer that writes down what it is told, one word a call.
class Recorder {
 public:
  std::string Said;
  void Lines(std::string_view Run, LineEnds) { Said += "run:" + std::string(Run) + "|"; }
  void Line(std::string_view T, bool Cut) {
    Said += (Cut ? "cut:" : "line:") + std::string(T.substr(0, 8)) + "|";
  }
  void InterfaceEnd() { Said += "interface end|"; }
  void StartBlock(std::size_t Number, std::string_view Opening) {
    Said += "block " + std::to_string(Number) + " " + std::string(Opening) + "|";
  }
  void EndBlock(BlockEnd How) {
    Said += How == BlockEnd::kClosed         ? "closed|"
            : How == BlockEnd::kAtCommentEnd ? "at comment end|"
                                             : "at file end|";
  }
  void End() { Said += "end"; }
};

}  // namespace

// The extractor says what it finds, in order, to the writer of a form: the
// interface lines, each block's opening line and number, its lines, how it
// ended; where each block that no -*) line closes ended, and the lines
// written that were cut (a line passed over is never counted).
TEST(ExtractUnit, SaysWhatItFindsToTheWriterOfTheForm) {
  const std::string Long(300, 'x');
  const std::string Source =
      Dos({"unit U;", Long, "implementation", Long, "(*- A", "a", Long, "-*)", Long,  //
           "(*----", Long, "b *)", Long, "(*- C", "\t[FUNCTION]", "c *)", Long});
  TextIn FI(kSourceUnit);
  FI.AssignMemory(Source);
  Recorder To;
  Extracted E = ExtractUnit(FI, To, true, true);
  EXPECT_EQ(To.Said,
            "line:unit U;|cut:xxxxxxxx|interface end|"
            "block 5 (*- A|run:a\r\n|cut:xxxxxxxx|closed|"
            "block 10 (*----|cut:xxxxxxxx|line:b *)|at comment end|"
            "block 14 (*- C|line:\t[FUNCTI|line:c *)|at comment end|end");
  EXPECT_EQ(E.EndedAt, (std::vector<std::size_t>{12, 16}));
  EXPECT_FALSE(E.InComment);
  EXPECT_EQ(E.ThisFuncs, 0);  // a tab leads it
  EXPECT_EQ(E.CutLines, 3u);
  EXPECT_EQ(E.FirstCutLine, 2u);
  EXPECT_EQ(E.TabLed, 1u);
  EXPECT_EQ(E.FirstTabLed, 15u);
}

namespace {

// The block rule line by line, as a reader of the source would apply it: a
// block closed by a -*) line keeps every line up to it; one that none
// closes ends at the first line after its opening that holds *), or runs to
// the end when none does; the lines after it are outside a block again.
std::string BlocksByHand(const std::vector<std::string>& Lines) {
  auto Lead = [](const std::string& L) {
    return L.substr(std::min(L.find_first_not_of(' '), L.size()));
  };
  auto Closes = [&](const std::string& L) { return Lead(L).starts_with("-*)"); };
  auto Opens = [&](const std::string& L) {
    return Lead(L).starts_with("(*-") && Lead(L).find("*)", 3) == std::string::npos;
  };
  std::string Doc;
  auto Emit = [&](std::size_t From, std::size_t To) {
    for (std::size_t I = From; I < To; ++I) Doc += Lines[I].substr(0, 255) + "\r\n";
  };
  // The next closing line at or after each line.
  std::vector<std::size_t> NextClosing(Lines.size() + 1, Lines.size());
  for (std::size_t K = Lines.size(); K-- > 0;)
    NextClosing[K] = Closes(Lines[K].substr(0, 255)) ? K : NextClosing[K + 1];
  std::size_t I = 0;
  while (I < Lines.size() && Lines[I] != "IMPLEMENTATION") ++I;
  for (++I; I < Lines.size(); ++I) {
    if (!Opens(Lines[I].substr(0, 255))) continue;
    Doc += kSeparator;
    std::size_t J = I + 1, End = Lines.size(), Next = Lines.size();
    for (; J < Lines.size(); ++J) {
      const std::string L = Lines[J].substr(0, 255);
      if (Closes(L)) {
        End = J, Next = J;
        break;
      }
      if (L.find("*)") != std::string::npos) {
        const std::size_t K = NextClosing[J + 1];
        End = K < Lines.size() ? K : J + 1;
        Next = K < Lines.size() ? K : J;
        break;
      }
    }
    Emit(I + 1, End);
    I = Next;
  }
  return Doc;
}

}  // namespace

// Over sources of many reads, in DOS and in Unix text, the blocks are those
// the rule gives line by line, however the lines held after a comment's end
// fall into runs and reads.
TEST(ExtractUnit, BlocksAreTheRuleLineByLineOverManyReads) {
  const std::string Words[] = {"code;",  "(*------",   "*------*)", "| doc",
                               "  -*)",  "[FUNCTION]", "x *) y",    "(*- t",
                               "\tcode", "(",          "-",         std::string(300, 'L'),
                               "begin",  "end;",       "  (*----",  "a *)"};
  std::uint32_t Seed = 7;
  auto Next = [&Seed] { return (Seed = Seed * 1103515245 + 12345) >> 16; };
  for (int Round = 0; Round < 12; ++Round) {
    std::vector<std::string> Lines = {"UNIT U;", "IMPLEMENTATION"};
    // Few closing lines in some rounds, so that blocks are held long.
    const std::uint32_t Closing = Round % 3 == 0 ? 5000 : 40;
    while (Lines.size() < 30000) {
      std::string W = Words[Next() % std::size(Words)];
      if (W == "  -*)" && Next() % Closing != 0) W = "code;";
      Lines.push_back(W);
    }
    std::string Source = Dos(Lines);
    if (Round % 2 == 1) Source = Unix(Source);
    DocAndCount R = Extract(Source);
    EXPECT_EQ(R.Doc, "UNIT U;\r\n" + BlocksByHand(Lines)) << "round " << Round;
  }
}

// Past the bytes it may hold, the extractor stops and says so; below them,
// the lines held are the unit's.
TEST(ExtractUnit, StopsPastTheBytesItMayHold) {
  std::vector<std::string> Lines = {"UNIT U;", "IMPLEMENTATION", "(*----", "doc", "*----*)"};
  for (int I = 0; I < 1000; ++I) Lines.push_back("code;");
  const std::string Source = Dos(Lines);
  for (std::size_t Limit : {std::size_t{1000}, std::size_t{100000}}) {
    const DocAndCount R = Extract(Source, true, true, Limit);
    EXPECT_EQ(R.HeldPast, Limit == 1000);
    if (!R.HeldPast) {
      EXPECT_EQ(R.Doc, "UNIT U;\r\n" + kSeparator + Dos({"doc", "*----*)"}));
    }
  }
}

/*
 * Runs ExtractUnit over sources held in memory and compares the text it writes, byte for byte,
 * with the text wanted. Most cases go through the helper Extract, which attaches both ends to
 * strings, extracts, closes them and then hands back the text and the marker count. Cases that
 * look at other result fields or write Unix text take the same steps by hand. The cases share
 * nothing but constants, so their order does not matter.
 */
#include "app/extractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/runerror.h"
#include "tests/testkit.h"

namespace {

// Keeps ThisFuncs alone of the Extracted record, so a case that needs FoundImp or ProgramOrLibrary
// calls ExtractUnit itself.
struct DocAndCount {
  std::string Doc;
  std::int32_t Count;
};

// The extractor over a source in memory, its documentation file in memory too.
DocAndCount Extract(const std::string& Source, bool IncPreFace = true, bool GetComments = true) {
  TextIn FI(kSourceUnit);
  TextOut FO(kDocUnit, 4096);
  std::string Doc;
  FI.AssignMemory(Source);
  FO.AssignMemory(&Doc);
  std::int32_t Count = ExtractUnit(FI, FO, IncPreFace, GetComments).ThisFuncs;
  FI.Close();
  FO.Close();
  return {Doc, Count};
}

// An empty line, the rule, an empty line: the text before has ended its own line, so the leading
// CR LF is a line in itself.
const std::string kSeparator = "\r\n" + Rule() + "\r\n\r\n";

}  // namespace

TEST(ExtractUnit, WorkedExampleWithEachOption) {
  DocAndCount Both = Extract(kWorkedExample);
  EXPECT_EQ(Both.Doc, kWorkedExampleDoc);
  EXPECT_EQ(Both.Count, 2);

  // Without the preface the text starts after the INTERFACE line; the count stays 2, because
  // markers are counted in the implementation part.
  DocAndCount NoPreface = Extract(kWorkedExample, false, true);
  EXPECT_EQ(NoPreface.Doc,
            Dos({"USES Dos;", "PROCEDURE A;", "", Rule(), "", "  [FUNCTION]", "  A does things"}));
  EXPECT_EQ(NoPreface.Count, 2);

  // With GetComments off the markers are not counted either: 0, where the same source gave 2
  // above.
  DocAndCount NoComments = Extract(kWorkedExample, true, false);
  EXPECT_EQ(NoComments.Doc, Dos({"UNIT Foo;", "{ preface }", "USES Dos;", "PROCEDURE A;"}));
  EXPECT_EQ(NoComments.Count, 0);
}

TEST(ExtractUnit, KeywordsMarkersAndDelimiters) {
  struct Case {
    std::string Name;
    std::vector<std::string> Source;
    std::string Want;
    // Three lines of the marker row look like markers, but [FUNCTION] x has text after it, so the
    // row wants 2.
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
    // Comments are skipped before the first word is taken: (* program P; *) leaves unit as that
    // word, and a brace that never closes swallows program P; and leaves none. Both rows want
    // false.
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
    Extracted E = ExtractUnit(FI, FO, true, true);
    FI.Close();
    FO.Close();
    EXPECT_EQ(E.ProgramOrLibrary, C.Program) << C.Source[0];
    // The rows without an IMPLEMENTATION line have no INTERFACE line either, so the output must
    // equal the source; a line lost or doubled while looking for the heading shows here.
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
  // Asserted, because replace at npos would throw. The rule found here then gives way to 78 * 3 =
  // 234 bytes of UTF-8.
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
    FO.SetEnds(LineEnds::kUnix);
    EXPECT_EQ(ExtractUnit(FI, FO, true, true).ThisFuncs, 2);
    FI.Close();
    FO.Close();
    EXPECT_EQ(Doc, Want);
  }
  EXPECT_EQ(RuleLine(LineEnds::kUnix), Utf8Rule);
}

// Without an INTERFACE line everything before IMPLEMENTATION counts as preface, so the option
// keeps or drops both lines together.
TEST(ExtractUnit, WithoutInterfaceLineThePrefaceOptionDecides) {
  std::string Source = Dos({"UNIT X;", "TYPE T = INTEGER;", "IMPLEMENTATION", "(*-", "d"});
  EXPECT_EQ(Extract(Source, true).Doc,
            Dos({"UNIT X;", "TYPE T = INTEGER;"}) + kSeparator + Dos({"d"}));
  EXPECT_EQ(Extract(Source, false).Doc, kSeparator + Dos({"d"}));
}

TEST(ExtractUnit, LongLinesAreComparedAndCopiedAsTheirFirst255Bytes) {
  // 250 spaces and 14 letters make 264 bytes; the first 255 end in IMPLE, so no keyword is seen
  // and the (*- after it is copied as ordinary text.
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
    // An LF inside a DOS line stays part of it: at 89 the text is one line with an LF in it. At 0
    // the LF comes after 300 bytes and falls to the cut.
    if (I % 89 == 0) L += "\nwith an LF";
    Interface.push_back(L);
    // The two spaces count towards the 255 bytes, so a long line keeps 253 bytes of its own here.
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

/*
 * Exercises ExtractUnit on real files: a test hands source text to Extract, which writes it to a
 * folder of its own, runs the extractor and returns the bytes of the resulting documentation file
 * with the marker count. Expected texts are compared byte for byte, line ends included. Since each
 * call has a fresh folder and fresh readers and writers, the cases can stand in any order.
 */
#include "app/trevant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

struct Extracted {
  std::string Doc;
  std::int32_t Count;
};

Extracted Extract(const std::string& Source, bool IncPreFace = true, bool GetComments = true) {
  TempDir Dir;
  WriteFile(Dir / "U.PAS", Source);
  TextIn FI(kSourceUnit);
  TextOut FO(kDocUnit, 4096);
  FI.Reset(Dir / "U.PAS");
  FO.Rewrite(Dir / "U.INT");
  std::int32_t Count = ExtractUnit(FI, FO, IncPreFace, GetComments);
  // Both files are closed before the result is read: text still in FO's buffer would be missing
  // from Doc.
  FI.Close();
  FO.Close();
  return {ReadFile(Dir / "U.INT"), Count};
}

const std::string kRule(78, '\xC4');
// What the extractor writes on each opening line: an empty line, the rule, an empty line.
const std::string kSeparator = "\r\n" + kRule + "\r\n\r\n";

// Holds two markers, one inside the block and one in the code after it. Both are counted, but only
// the first is copied.
const std::string kWorkedExample =
    Dos({"UNIT Foo;", "{ preface }", "INTERFACE", "USES Dos;", "PROCEDURE A;", "IMPLEMENTATION",
         "USES Crt;", "(*-", "  [FUNCTION]", "  A does things", "-*)", "PROCEDURE A; BEGIN END;",
         "[FUNCTION]", "END."});

}  // namespace

TEST(ExtractUnit, WorkedExampleWithEachOption) {
  Extracted Both = Extract(kWorkedExample);
  EXPECT_EQ(Both.Doc, Dos({"UNIT Foo;", "{ preface }", "USES Dos;", "PROCEDURE A;", "", kRule, "",
                           "  [FUNCTION]", "  A does things"}));
  EXPECT_EQ(Both.Count, 2);

  Extracted NoPreface = Extract(kWorkedExample, false, true);
  EXPECT_EQ(NoPreface.Doc,
            Dos({"USES Dos;", "PROCEDURE A;", "", kRule, "", "  [FUNCTION]", "  A does things"}));
  EXPECT_EQ(NoPreface.Count, 2);

  // Markers are counted in the same pass that copies the blocks, so leaving that pass out gives 0,
  // not 2.
  Extracted NoComments = Extract(kWorkedExample, true, false);
  EXPECT_EQ(NoComments.Doc, Dos({"UNIT Foo;", "{ preface }", "USES Dos;", "PROCEDURE A;"}));
  EXPECT_EQ(NoComments.Count, 0);
}

// Keywords and markers must fill the line once spaces are trimmed, so a tab or a semicolon makes
// it plain text. Delimiters need only lead it: "(*- doc -*)" opens a block and does not close it.
TEST(ExtractUnit, KeywordsMarkersAndDelimiters) {
  struct Case {
    std::string Name;
    std::vector<std::string> Source;
    std::string Want;
    int Count;
  } Cases[] = {
      {"keywords in any case, spaces around",
       {"u", " interface ", "a", "   implementation", "(*-", "d"},
       Dos({"u", "a", "", kRule, "", "d"}),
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
      {"a one-line block stays open",
       {"IMPLEMENTATION", "(*- doc -*)", "a", "-*)", "b"},
       kSeparator + Dos({"a"}),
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
    Extracted R = Extract(Dos(C.Source));
    EXPECT_EQ(R.Doc, C.Want) << C.Name;
    EXPECT_EQ(R.Count, C.Count) << C.Name;
  }
}

// With no INTERFACE line FoundInterface stays false, so IncPreFace alone decides whether the
// heading is copied; blocks are extracted either way.
TEST(ExtractUnit, WithoutInterfaceLineThePrefaceOptionDecides) {
  std::string Source = Dos({"UNIT X;", "TYPE T = INTEGER;", "IMPLEMENTATION", "(*-", "d"});
  EXPECT_EQ(Extract(Source, true).Doc,
            Dos({"UNIT X;", "TYPE T = INTEGER;"}) + kSeparator + Dos({"d"}));
  EXPECT_EQ(Extract(Source, false).Doc, kSeparator + Dos({"d"}));
}

TEST(ExtractUnit, LongLinesAreComparedAndCopiedAsTheirFirst255Bytes) {
  // 250 spaces and 14 letters make 264 bytes; the first 255 end in "IMPLE", so the implementation
  // part never starts and "(*-" is copied as text.
  std::string Long = std::string(250, ' ') + "IMPLEMENTATION";  // the keyword is cut
  std::string Cut = Long.substr(0, 255);
  Extracted R = Extract(Dos({Long, "(*-", std::string(300, 'd')}));
  EXPECT_EQ(R.Doc, Dos({Cut, "(*-", std::string(255, 'd')}));
}

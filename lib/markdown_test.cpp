#include "lib/markdown.h"

#include <gtest/gtest.h>

#include <string>

// A fence must outrun every backtick run that could close it: one at a
// line's start after up to three spaces, never one further in or indented
// four; tildes never close a backtick fence.
TEST(FenceLength, OutrunsEveryRunThatCouldCloseIt) {
  struct Case {
    std::string Text;
    std::size_t Want;
  } Cases[] = {
      {"", 3},
      {"unit A;\n", 3},
      {"```\n", 4},
      {"   `````x\n", 6},
      {"    ``````\n", 3},  // indented four: code, no fence
      {"a ``````` b\n", 3},
      {"~~~~~~~~\n", 3},
      {"``\n```\n````\n", 5},
      {"x\n````", 5},  // the last line has no line end
  };
  for (const Case& C : Cases) EXPECT_EQ(FenceLength(C.Text), C.Want) << C.Text;
}

TEST(MarkdownText, EscapesMarkupAndEncodesLinks) {
  struct Case {
    std::string In, Text, Link, Anchor;
  } Cases[] = {
      {"Open a file", "Open a file", "Open%20a%20file", "open-a-file"},
      {"*Foo* `x` [y](z) <b> &amp; a|b #",
       "\\*Foo\\* \\`x\\` \\[y\\]\\(z\\) \\<b\\> \\&amp; a\\|b \\#",
       "%2AFoo%2A%20%60x%60%20%5By%5D%28z%29%20%3Cb%3E%20%26amp%3B%20a%7Cb%20%23",
       "foo-x-yz-b-amp-ab-"},
      {"..\\src\\FOO.PAS", "..\\\\src\\\\FOO.PAS", "../src/FOO.PAS", "srcfoopas"},
      {"Caf\xC3\xA9 Tree_2-x", "Caf\xC3\xA9 Tree\\_2-x", "Caf%C3%A9%20Tree_2-x",
       "caf\xC3\xA9-tree_2-x"},
      {"  two  spaces ", "  two  spaces ", "%20%20two%20%20spaces%20", "--two--spaces-"},
  };
  for (const Case& C : Cases) {
    std::string Text, Link, Anchor;
    AppendMarkdownText(Text, C.In);
    AppendLinkTarget(Link, C.In);
    AppendAnchor(Anchor, C.In);
    EXPECT_EQ(Text, C.Text) << C.In;
    EXPECT_EQ(Link, C.Link) << C.In;
    EXPECT_EQ(Anchor, C.Anchor) << C.In;
  }
}

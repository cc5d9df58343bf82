/*
 * Tests UnitNameOf on headings with comments, a byte-order mark, line ends and dotted names, and
 * on texts that must give an empty name: another first word, no second word, or a comment left
 * open.
 */
#include "lib/unitname.h"

#include <gtest/gtest.h>

#include <string>

TEST(UnitNameOf, TakesTheWordAfterTheHeadingsFirstWord) {
  struct Case {
    std::string Heading, Want;
  } Cases[] = {
      {"unit Foo;\n", "Foo"},
      {"UNIT laz.virtualtrees;\n", "laz.virtualtrees"},
      {"Program Hello(input, output);\n", "Hello"},
      {"library Lib ;", "Lib"},
      {"\xEF\xBB\xBF{ c }\n(* d *) // e\n  unit {x} A_1;", "A_1"},
      {"unit\r\n  Split\r\n;", "Split"},
      {"{$mode objfpc}unit M;", "M"},
      {"interface\nunit X;", ""},
      {"", ""},
      {"{ never closed", ""},
      {"unit", ""},
      {"unitary X;", ""},
  };
  for (const Case& C : Cases) EXPECT_EQ(UnitNameOf(C.Heading), C.Want) << C.Heading;
}

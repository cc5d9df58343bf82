#include "lib/docname.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/doshu.h"

TEST(DocNameOf, CutsAtTheLastFullStopOfTheName) {
  struct Case {
    std::string Name, Want;
  } Cases[] = {
      {"FOO.PAS", "FOO.INT"},
      {"MAKEFILE", "MAKEFILE.INT"},
      {"FOO.", "FOO.INT"},
      {".PAS", ".INT"},
      {"", ".INT"},
      {"laz.virtualtrees.pas", "laz.virtualtrees.INT"},
      {"generics.collections.pas", "generics.collections.INT"},
      {"a.b.c", "a.b.INT"},
      {"OLD.INT", "OLD.INT"},
      // A full stop before the last backslash belongs to a directory.
      {"x.y\\z", "x.y\\z.INT"},
      {"a.b\\c.PAS", "a.b\\c.INT"},
      {"a\\b.c.d", "a\\b.c.INT"},
      // A slash is an ordinary byte, as in DOS names.
      {"a/b.c", "a/b.INT"},
      {std::string(90, 'x') + ".PAS", std::string(90, 'x') + ".INT"},
  };
  for (const Case& C : Cases) EXPECT_EQ(DocNameOf(C.Name), C.Want) << C.Name;
  // The Markdown form's name is cut the same way.
  EXPECT_EQ(DocNameOf("laz.virtualtrees.pas", ".md"), "laz.virtualtrees.md");
  EXPECT_EQ(DocNameOf("MAKEFILE", ".md"), "MAKEFILE.md");
}

// Every DOS name, with one full stop at most, is renamed as the mask *.INT
// renamed it before.
TEST(DocNameOf, RenamesEveryDosNameAsTheMaskDid) {
  for (std::string Name : {"FOO.PAS", "F.P", "MAKEFILE", "ABCDEFGH.XYZ", "FOO.", "A", "12345678.9",
                           "X.\\Y", "AB\\CD.PAS", "$$$.$$$"})
    EXPECT_EQ(DocNameOf(Name), MaskWildcards(LongString(Name), LongString("*.INT")).view()) << Name;
}

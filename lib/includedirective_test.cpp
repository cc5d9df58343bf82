/*
 * Each case pairs a line with the name it should yield, and the near misses outnumber the accepted
 * forms.
 */
#include "lib/includedirective.h"

#include <gtest/gtest.h>

#include <string>

TEST(IncludeNameOf, TellsAnIncludeDirectiveAloneOnItsLine) {
  struct Case {
    std::string Line;
    std::string Name;  // empty: not an include
  } Cases[] = {
      {"{$I types.inc}", "types.inc"},
      {"   {$i sysutilh.inc}   ", "sysutilh.inc"},
      {"{$INCLUDE inc/x.inc}", "inc/x.inc"},
      {"{$Include\t..\\INC\\X.INC}", "..\\INC\\X.INC"},
      {"(*$I old.inc*)", "old.inc"},
      {"(*$include  old.inc  *)", "old.inc"},
      {"{$I 'with space.inc'}", "with space.inc"},
      {"{$I'quoted.inc'}", "quoted.inc"},
      {"{$I  name }", "name"},
      // The I/O check switch, a macro, other directives.
      {"{$I+}", ""},
      {"{$I-}", ""},
      {"{$I +}", ""},
      {"{$I %DATE%}", ""},
      {"{$IFDEF UNIX}", ""},
      {"{$INCLUDEPATH x}", ""},
      {"{$IX x.inc}", ""},
      {"{$H+}", ""},
      // Not alone, or not whole.
      {"{$I a.inc} {$I b.inc}", ""},
      {"{$I a.inc} x := 1;", ""},
      {"x := 1; {$I a.inc}", ""},
      {"(*$I a.inc*) (* c *)", ""},
      {"\t{$I tab.inc}", ""},
      {"{$I two names}", ""},
      {"{$I ''}", ""},
      {"{$I 'a'b'}", ""},
      {"{$I }", ""},
      {"{$I", ""},
      {"(*$I*)", ""},
      {"{ $I a.inc}", ""},
      {"", ""},
  };
  for (const Case& C : Cases) EXPECT_EQ(IncludeNameOf(C.Line), C.Name) << C.Line;
}

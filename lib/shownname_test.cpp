#include "lib/shownname.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShownName, ControlBytesBecomeQuestionMarks) {
  struct Case {
    std::string Name, Want;
  } Cases[] = {
      {"FOO.PAS", "FOO.PAS"},
      {"\x1B[31mRED\x1B[0m.PAS", "?[31mRED?[0m.PAS"},
      {"A\r\nB.PAS", "A??B.PAS"},
      {std::string("\x00\x1F\x7F\x20\x7E", 5), "??? ~"},
      // Bytes from 0x80 on are the letters of other scripts, in UTF-8 or a code page.
      {"\xC3\xA9"
       "cole\xFF.PAS",
       "\xC3\xA9"
       "cole\xFF.PAS"},
      // The C1 controls in UTF-8 (U+009B is a terminal's CSI); U+00A0 is not one.
      {"A\xC2\x9B"
       "31mB\xC2\x80\xC2\x9F\xC2\xA0.PAS",
       "A?31mB??\xC2\xA0.PAS"},
      // Bytes 0x80 to 0x9F on their own are code page 437 letters, and a lone
      // 0xC2 at the end is no control.
      {"\x80\x9B\x9F.PAS\xC2", "\x80\x9B\x9F.PAS\xC2"},
  };
  for (const Case& C : Cases) EXPECT_EQ(ShownName(C.Name), C.Want) << C.Want;
}

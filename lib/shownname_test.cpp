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
  };
  for (const Case& C : Cases) EXPECT_EQ(ShownName(C.Name), C.Want) << C.Want;
}

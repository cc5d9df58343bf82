/*
 * Table tests of ParentsPath and ClimbsUp with POSIX and Windows separators. The same bytes are
 * tried under different separator sets, since these decide what is a name.
 */
#include "lib/parentspath.h"

#include <gtest/gtest.h>

TEST(ParentsPath, KeepsTheFolderNamesOfTheDirectoryPart) {
  struct Case {
    std::string_view Dir, Separators;
    bool Drives;
    std::string_view Path;
  } Cases[] = {
      {"", "/", false, ""},
      {"rtl/unix/", "/", false, "rtl/unix/"},
      {"./rtl//unix/./", "/", false, "rtl/unix/"},
      {"/usr/src/", "/", false, "usr/src/"},
      {"C:/src/", "/", false, "C:/src/"},  // a folder named C: on POSIX
      {"a\\b/", "/", false, "a\\b/"},      // a backslash is part of a name
      {"C:\\src\\rtl/", "\\/", true, "src\\rtl\\"},
      {"C:", "\\/", true, ""},
      {"\\\\server\\share\\x\\", "\\/", true, "server\\share\\x\\"},
      {"\\src\\", "\\/", true, "src\\"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(ParentsPath(C.Dir, C.Separators, C.Drives), C.Path) << C.Dir;
}

TEST(ParentsPath, ClimbingIsANameOfTwoFullStops) {
  EXPECT_TRUE(ClimbsUp("../rtl/", "/"));
  EXPECT_TRUE(ClimbsUp("rtl/../x/", "/"));
  EXPECT_TRUE(ClimbsUp("rtl\\..\\", "\\/"));
  // With "/" alone the whole text is one name, so its two full stops are not a name of their own.
  EXPECT_FALSE(ClimbsUp("rtl\\..\\", "/"));
  // Names that merely begin or end with two full stops, or have three, do not climb.
  EXPECT_FALSE(ClimbsUp("..a/b../.../", "/"));
  EXPECT_FALSE(ClimbsUp("", "/"));
}

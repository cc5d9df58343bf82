/*
 * Checks the rules for include names against tables of literal cases, with no files involved. Each
 * table row runs through one function and prints its input on failure, so a new case needs only a
 * new row.
 */
#include "lib/includepath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PathBelow, JoinsTheNameToItsFolderWithoutClimbingAboveTheHeldOne) {
  struct Case {
    std::string Below, Name;
    bool Ok;
    std::string Path;
    // Set only in the rows that climb too far; a name that gives no file, such as inc/, fails with
    // it false.
    bool Climbs = false;
  } Cases[] = {
      {"", "x.inc", true, "x.inc"},
      {"rtl/unix/", "x.inc", true, "rtl/unix/x.inc"},
      {"rtl\\unix\\", "inc/x.inc", true, "rtl/unix/inc/x.inc"},
      {"rtl/unix/", "../inc/x.inc", true, "rtl/inc/x.inc"},
      {"rtl/unix/", "..\\..\\x.inc", true, "x.inc"},
      {"rtl/", "./a//b/./x.inc", true, "rtl/a/b/x.inc"},
      {"a/", "b/../../c/x.inc", true, "c/x.inc"},
      {"rtl/", "../../x.inc", false, "", true},
      {"", "../x.inc", false, "", true},
      {"a/", "b/../../../x.inc", false, "", true},
      {"", "inc/", false, ""},
      {"", "inc/..", false, ""},
      {"", ".", false, ""},
      {"", "", false, ""},
  };
  for (const Case& C : Cases) {
    std::string Path = "left over";
    // Path starts with stale text and Climbs with the opposite of the wanted value, so a call that
    // leaves either as it was shows up.
    bool Climbs = !C.Climbs;
    EXPECT_EQ(PathBelow(C.Below, C.Name, Path, &Climbs), C.Ok) << C.Below << " + " << C.Name;
    EXPECT_EQ(Climbs, C.Climbs) << C.Below << " + " << C.Name;
    if (C.Ok) {
      EXPECT_EQ(Path, C.Path) << C.Below << " + " << C.Name;
    }
  }
  EXPECT_EQ(FolderOfPath("rtl/inc/x.inc"), "rtl/inc/");
  EXPECT_EQ(NameOfPath("rtl/inc/x.inc"), "x.inc");
  EXPECT_EQ(FolderOfPath("x.inc"), "");
  EXPECT_EQ(NameOfPath("x.inc"), "x.inc");
}

TEST(IsAbsoluteName, TellsARootOrADrive) {
  EXPECT_TRUE(IsAbsoluteName("/usr/x.inc"));
  EXPECT_TRUE(IsAbsoluteName("\\INC\\X.INC"));
  // No separator follows the drive here; a colon as the second byte is enough.
  EXPECT_TRUE(IsAbsoluteName("C:X.INC"));
  EXPECT_FALSE(IsAbsoluteName("inc/x.inc"));
  EXPECT_FALSE(IsAbsoluteName("x"));
}

TEST(IncludeForms, AsWrittenThenLowerThenWithIncAdded) {
  struct Case {
    std::string Name;
    std::vector<std::string> Forms;
  } Cases[] = {
      {"Types", {"Types", "types", "Types.inc", "types.inc"}},
      {"types", {"types", "types.inc"}},
      {"SYSUTILH.INC", {"SYSUTILH.INC", "sysutilh.inc"}},
      {"x.inc", {"x.inc"}},
      {"Dir.X/Name", {"Dir.X/Name", "dir.x/name", "Dir.X/Name.inc", "dir.x/name.inc"}},
      {"..\\INC\\A.B", {"..\\INC\\A.B", "..\\inc\\a.b"}},
  };
  for (const Case& C : Cases) {
    std::array<std::string, 4> Forms;
    std::size_t N = IncludeForms(C.Name, Forms);
    // Comparing the first N entries as a vector checks the count and the order together; the array
    // itself always has four.
    EXPECT_EQ(std::vector<std::string>(Forms.begin(), Forms.begin() + N), C.Forms) << C.Name;
  }
}

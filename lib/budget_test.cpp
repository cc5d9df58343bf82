#include "lib/budget.h"

#include <gtest/gtest.h>

#include <cstddef>

// What a run is lent, in the order a run asks: its specifications' folders,
// a walk's levels (given back), the committer's ways and, following
// includes, its folders on the way to them, then its readers and theirs.
// What the committer holds never depends on the readers: it is lent first.
TEST(DescriptorBudget, LendsTheHeldFoldersAndWaysBeforeTheReaders) {
  struct Case {
    std::size_t Free, Roots;
    bool Includes;
    std::size_t HeldRoots, WalkLevels, WayLevels, IncludeFolders, Readers, ReaderFolders;
  } Cases[] = {
      {0, 1, false, 0, kHeldLevels, 1, 0, 0, 0},
      {8, 1, false, 0, kHeldLevels, 1, 0, 0, 0},
      {9, 1, false, 1, kHeldLevels, 1, 0, 0, 0},
      {11, 3, false, 3, kHeldLevels, 1, 0, 0, 0},
      {13, 1, false, 1, kHeldLevels, kWayLevels, 0, 0, 0},
      {18, 1, false, 1, kHeldLevels, kWayLevels, 0, 1, 0},
      {22, 1, false, 1, kHeldLevels, kWayLevels, 0, 1, 0},
      {23, 1, false, 1, kHeldLevels, kWayLevels, 0, 2, 0},
      {26, 1, false, 1, kDeepHeldLevels, kWayLevels, 0, 2, 0},
      {100, 20, false, kHeldRoots, kDeepHeldLevels, kWayLevels, 0, 2, 0},
      {26, 1, true, 0, kHeldLevels, 1, 0, 0, 0},
      {31, 1, true, 1, kHeldLevels, kWayLevels, 0, 0, 0},
      {40, 1, true, 1, kHeldLevels, kWayLevels, 9, 0, 0},
      {54, 1, true, 1, kDeepHeldLevels, kWayLevels, kIncludeFolders, 0, 0},
      {70, 1, true, 1, kDeepHeldLevels, kWayLevels, kIncludeFolders, 1, 0},
      {80, 1, true, 1, kDeepHeldLevels, kWayLevels, kIncludeFolders, 1, 10},
      {DescriptorBudget::Most(true), 1, true, 1, kDeepHeldLevels, kWayLevels, kIncludeFolders, 2,
       kIncludeFolders},
  };
  for (const Case& C : Cases) {
    DescriptorBudget B(C.Free, C.Includes);
    std::size_t Held = 0;
    for (std::size_t R = 0; R < C.Roots; ++R) Held += B.LendHeldRoot() ? 1 : 0;
    const std::size_t Walk = B.LendWalkLevels();
    B.GiveBackWalkLevels(Walk);
    const std::size_t Way = B.LendWayLevels();
    EXPECT_EQ(Held, C.HeldRoots) << C.Free << " free";
    EXPECT_EQ(Walk, C.WalkLevels) << C.Free << " free";
    EXPECT_EQ(Way, C.WayLevels) << C.Free << " free";
    const std::size_t Folders = C.Includes ? B.LendIncludeFolders(1) : 0;
    const std::size_t Readers = B.LendReaders(8);
    EXPECT_EQ(Folders, C.IncludeFolders) << C.Free << " free";
    EXPECT_EQ(Readers, C.Readers) << C.Free << " free";
    EXPECT_EQ(C.Includes ? B.LendIncludeFolders(Readers) : 0, C.ReaderFolders) << C.Free << " free";
  }
  // Never more readers than wanted, and nothing lent by an empty budget.
  DescriptorBudget Plenty(DescriptorBudget::Most(true), true);
  EXPECT_EQ(Plenty.LendReaders(1), 1u);
  DescriptorBudget None;
  EXPECT_FALSE(None.LendHeldRoot());
  EXPECT_EQ(None.LendWayLevels(), 1u);
  EXPECT_EQ(None.LendReaders(2), 0u);
  EXPECT_EQ(None.LendIncludeFolders(1), 0u);
  EXPECT_EQ(None.LendIncludeFolders(0), 0u);
}

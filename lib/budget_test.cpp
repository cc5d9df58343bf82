#include "lib/budget.h"

#include <gtest/gtest.h>

#include <cstddef>

// What a run is lent, in the order a run asks: its specifications' folders,
// a walk's levels (given back), the committer's ways, then its readers. The
// ways never depend on the readers: they are lent before them.
TEST(DescriptorBudget, LendsTheHeldFoldersAndWaysBeforeTheReaders) {
  struct Case {
    std::size_t Free, Roots;
    bool Includes;
    std::size_t HeldRoots, WalkLevels, WayLevels, Readers;
  } Cases[] = {
      {0, 1, false, 0, kHeldLevels, 1, 0},
      {8, 1, false, 0, kHeldLevels, 1, 0},
      {9, 1, false, 1, kHeldLevels, 1, 0},
      {11, 3, false, 3, kHeldLevels, 1, 0},
      {13, 1, false, 1, kHeldLevels, kWayLevels, 0},
      {18, 1, false, 1, kHeldLevels, kWayLevels, 1},
      {22, 1, false, 1, kHeldLevels, kWayLevels, 1},
      {23, 1, false, 1, kHeldLevels, kWayLevels, 2},
      {26, 1, false, 1, kDeepHeldLevels, kWayLevels, 2},
      {100, 20, false, kHeldRoots, kDeepHeldLevels, kWayLevels, 2},
      {26, 1, true, 0, kHeldLevels, 1, 0},
      {31, 1, true, 1, kHeldLevels, kWayLevels, 0},
      {54, 1, true, 1, kDeepHeldLevels, kWayLevels, 1},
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
    EXPECT_EQ(B.LendReaders(8), C.Readers) << C.Free << " free";
  }
  // Never more readers than wanted, and nothing lent by an empty budget.
  DescriptorBudget Plenty(DescriptorBudget::Most(true), true);
  EXPECT_EQ(Plenty.LendReaders(1), 1u);
  DescriptorBudget None;
  EXPECT_FALSE(None.LendHeldRoot());
  EXPECT_EQ(None.LendWayLevels(), 1u);
  EXPECT_EQ(None.LendReaders(2), 0u);
}

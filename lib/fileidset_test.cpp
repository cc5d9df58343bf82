#include "lib/fileidset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

// Numbers in order, in reverse and scattered, on two volumes, across many
// merges of the recent ones, some of them past 32 bits: the set holds exactly
// what was added.
TEST(FileIdSet, HoldsExactlyWhatWasAdded) {
  FileIdSet Set;
  Set.Reserve(1000);
  std::set<std::pair<std::uint64_t, std::uint64_t>> Model;
  std::uint64_t X = 12345;
  for (int I = 0; I < 3000; ++I) {
    std::uint64_t Index = I < 1000   ? 5000 + I
                          : I < 2000 ? 9000 - I
                                     : (X = X * 6364136223846793005u + 1) >> 40;
    if (I % 5 == 0) Index += std::uint64_t{1} << 32;
    FileId Id{I % 7 == 0 ? 2u : 1u, Index};
    Set.Add(Id);
    Model.insert({Id.Volume, Id.Index});
  }
  for (std::uint64_t Vol : {1u, 2u, 3u})
    for (std::uint64_t High : {std::uint64_t{0}, std::uint64_t{1} << 32})
      for (std::uint64_t Index = High; Index < High + 20000; ++Index)
        ASSERT_EQ(Set.Contains({Vol, Index}), Model.count({Vol, Index}) == 1)
            << Vol << ":" << Index;
  Set.Clear();
  EXPECT_FALSE(Set.Contains({1, 5000}));
}

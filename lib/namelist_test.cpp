/*
 * Checks that names come back byte for byte across block boundaries, first in the order added and
 * then sorted.
 */
#include "lib/namelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NameList, KeepsEveryNameAndSortsThemBytewise) {
  NameList L;
  std::vector<std::string> Want;
  // Enough names to fill several blocks, with long and empty ones among them.
  for (int I = 0; I < 20000; ++I) {
    // 7919 and 20000 share no factor, so the numbers are scattered without repeats: I = 3 gives
    // 23757 % 20000 = 3757.
    std::string N = I % 1000 == 0 ? std::string(600, 'z') : std::to_string(I * 7919 % 20000);
    if (I == 5) N.clear();
    Want.push_back(N);
    L.Add(N);
  }
  L.Add(std::string(2000, 'w'));
  Want.push_back(std::string(NameList::kMaxName, 'w'));  // cut to the longest name kept
  ASSERT_EQ(L.size(), Want.size());
  for (std::size_t I = 0; I < Want.size(); ++I) ASSERT_EQ(L[I], Want[I]) << I;
  L.SortBytewise();
  std::sort(Want.begin(), Want.end());
  for (std::size_t I = 0; I < Want.size(); ++I) ASSERT_EQ(L[I], Want[I]) << I;
  L.Clear();
  EXPECT_EQ(L.size(), 0u);
}

TEST(NameList, BytesAbove0x7FSortAfterAscii) {
  NameList L;
  // 0xC3 is negative as a signed char, yet it must sort after z (0x7A).
  for (const char* N : {"\xC3\xA9", "z", "A"}) L.Add(N);
  L.SortBytewise();
  EXPECT_EQ(L[0], "A");
  EXPECT_EQ(L[1], "z");
  EXPECT_EQ(L[2], "\xC3\xA9");
}

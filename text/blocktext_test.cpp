#include "text/blocktext.h"

#include <gtest/gtest.h>

#include <string>

// Texts of every size across block ends, each kept whole or not at all when
// the pool runs out, and the blocks of a cleared text lent to the next.
TEST(BlockText, KeepsItsBytesInBlocksOfTheSharedPool) {
  constexpr std::size_t B = BlockPool::kBlock;
  BlockPool Pool(3);
  BlockText One, Two;
  One.Use(&Pool);
  Two.Use(&Pool);
  std::string Want;
  for (std::size_t N : {std::size_t{1}, B - 2, std::size_t{3}, B}) {
    const std::string Bytes(N, static_cast<char>('a' + Want.size() % 26));
    ASSERT_TRUE(One.Append(Bytes.data(), Bytes.size())) << N;
    Want += Bytes;
  }
  EXPECT_EQ(One.size(), 2 * B + 2);
  EXPECT_EQ(One.ToString(), Want);  // all three blocks taken
  std::string Piece;
  One.Pieces(B - 1, B + 1, [&](const char* P, std::size_t N) { Piece.append(P, N); });
  EXPECT_EQ(Piece, Want.substr(B - 1, 2));

  // No block left: the bytes are refused whole, and what was kept stays.
  EXPECT_FALSE(Two.Append("x", 1));
  EXPECT_FALSE(One.Append(Want.data(), B));
  EXPECT_EQ(One.ToString(), Want);
  One.Clear();
  EXPECT_EQ(One.size(), 0u);
  const std::string Big(3 * B, 'z');
  ASSERT_TRUE(Two.Append(Big.data(), Big.size()));
  EXPECT_EQ(Two.ToString(), Big);
}

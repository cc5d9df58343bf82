/*
 * Appending reserves blocks from the pool first and copies bytes second. Only the pool's lists are
 * locked, so a text needs one thread at a time, and the pool must outlive its texts.
 */
#include "text/blocktext.h"

#include <algorithm>
#include <cstring>

char* BlockPool::Take() {
  std::lock_guard<std::mutex> Lock(m_);
  if (!free_.empty()) {
    char* B = free_.back();
    free_.pop_back();
    return B;
  }
  // Blocks are made only when none is free, and made_ owns them until the pool dies.
  if (made_.size() == cap_) return nullptr;
  made_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
  return made_.back().get();
}

void BlockPool::Give(char* Block) {
  std::lock_guard<std::mutex> Lock(m_);
  free_.push_back(Block);
}

bool BlockText::Append(const char* P, std::size_t N) {
  // With 16383 bytes held, Room is 1; appending 3 takes (2 + 16383) / 16384 = 1 more block.
  const std::size_t Room = blocks_.size() * BlockPool::kBlock - size_;
  if (N > Room) {
    // Every block the bytes need is taken first, so that a text either
    // takes them whole or keeps what it had.
    const std::size_t More = (N - Room + BlockPool::kBlock - 1) / BlockPool::kBlock;
    const std::size_t Had = blocks_.size();
    for (std::size_t I = 0; I < More; ++I) {
      char* B = pool_ == nullptr ? nullptr : pool_->Take();
      if (B == nullptr) {
        for (std::size_t J = Had; J < blocks_.size(); ++J) pool_->Give(blocks_[J]);
        blocks_.resize(Had);
        return false;
      }
      blocks_.push_back(B);
    }
  }
  while (N > 0) {
    const std::size_t In = size_ % BlockPool::kBlock;
    const std::size_t K = std::min(N, BlockPool::kBlock - In);
    std::memcpy(blocks_[size_ / BlockPool::kBlock] + In, P, K);
    P += K;
    N -= K;
    size_ += K;
  }
  return true;
}

void BlockText::Clear() {
  // Blocks go to the pool set now, so Use must not change it while any are held.
  for (char* B : blocks_) pool_->Give(B);
  blocks_.clear();
  size_ = 0;
}

std::string BlockText::ToString() const {
  std::string S;
  S.reserve(size_);
  Pieces(0, size_, [&](const char* P, std::size_t N) { S.append(P, N); });
  return S;
}

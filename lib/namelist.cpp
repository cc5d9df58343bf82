/*
 * Packs each name as a two-byte length, low byte first, and then its bytes, into 64 KiB blocks.
 * Add writes to the last block and notes the place; At turns a place back into block and offset.
 * Sorting and truncating touch the places alone.
 */
#include "lib/namelist.h"

#include <algorithm>
#include <cstring>

void NameList::Clear() {
  blocks_.clear();
  // Counted as full, so the next Add allocates a block before it calls back().
  used_ = kBlock;
  at_.clear();
}

void NameList::Add(std::string_view Name) {
  std::size_t N = Name.size() < kMaxName ? Name.size() : kMaxName;
  // A record never crosses a block's end; at 1025 bytes or fewer it fits a fresh one.
  if (kBlock - used_ < N + 2) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
    used_ = 0;
  }
  char* P = blocks_.back().get() + used_;
  P[0] = static_cast<char>(N & 0xFF);
  P[1] = static_cast<char>(N >> 8);
  if (N != 0) std::memcpy(P + 2, Name.data(), N);
  at_.push_back(static_cast<std::uint32_t>((blocks_.size() - 1) * kBlock + used_));
  used_ += N + 2;
}

std::string_view NameList::At(std::uint32_t Place) const {
  const auto* P =
      reinterpret_cast<const unsigned char*>(blocks_[Place / kBlock].get() + Place % kBlock);
  std::size_t N = P[0] | static_cast<std::size_t>(P[1]) << 8;
  return std::string_view(reinterpret_cast<const char*>(P + 2), N);
}

std::string_view NameList::operator[](std::size_t I) const {
  return At(at_[I]);
}

void NameList::Truncate(std::size_t N) {
  // The dropped names' bytes stay in their blocks until Clear.
  if (N < at_.size()) at_.resize(N);
}

void NameList::SortBytewise(std::size_t First) {
  std::sort(at_.begin() + static_cast<std::ptrdiff_t>(First), at_.end(),
            [this](std::uint32_t A, std::uint32_t B) { return At(A) < At(B); });
}

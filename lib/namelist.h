// The names a directory search found, packed: their bytes in blocks that never
// move, and one 32-bit place per name. Sorting moves only the places, so the
// names of a large directory cost little more than their bytes.
#ifndef TREVANT_LIB_NAMELIST_H_
#define TREVANT_LIB_NAMELIST_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class NameList {
 public:
  void Clear();
  // Names longer than kMaxName bytes are kept as their first kMaxName bytes.
  void Add(std::string_view Name);
  // Puts the names from the First on in byte order.
  void SortBytewise(std::size_t First = 0);
  // Drops the names from the N-th on.
  void Truncate(std::size_t N);
  // Gives back the room kept for names to come.
  void ShrinkToFit() { at_.shrink_to_fit(); }
  std::size_t size() const { return at_.size(); }
  // Valid until the next Clear.
  std::string_view operator[](std::size_t I) const;

  static constexpr std::size_t kMaxName = 1023;

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  std::string_view At(std::uint32_t Place) const;

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlock;  // bytes taken in the last block
  // Block number times kBlock plus the offset of a two-byte length and the bytes.
  std::vector<std::uint32_t> at_;
};

#endif  // TREVANT_LIB_NAMELIST_H_

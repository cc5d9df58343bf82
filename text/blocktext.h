// Texts kept in memory in blocks of one size from a pool that threads share:
// the pool makes at most its cap of blocks, and a text cleared gives its
// blocks back for the next rather than freeing them, so that the texts held
// at once never take more memory than the cap, however their sizes vary.
#ifndef TREVANT_TEXT_BLOCKTEXT_H_
#define TREVANT_TEXT_BLOCKTEXT_H_

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BlockPool {
 public:
  static constexpr std::size_t kBlock = 16 * 1024;
  explicit BlockPool(std::size_t Blocks) : cap_(Blocks) {}
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  char* Take();  // a block, or nullptr when all are in use
  void Give(char* Block);

 private:
  std::mutex m_;
  std::vector<std::unique_ptr<char[]>> made_;
  std::vector<char*> free_;
  const std::size_t cap_;
};

class BlockText {
 public:
  BlockText() = default;
  ~BlockText() { Clear(); }
  BlockText(const BlockText&) = delete;
  BlockText& operator=(const BlockText&) = delete;

  void Use(BlockPool* Pool) { pool_ = Pool; }
  // Appends the N bytes at P: false, and nothing of them kept, when the pool
  // has no block left for them.
  bool Append(const char* P, std::size_t N);
  std::size_t size() const { return size_; }
  void Clear();  // its blocks go back to the pool
  // Calls Each(bytes, count) for the text's bytes [From, To), in order.
  template <class Fn>
  void Pieces(std::size_t From, std::size_t To, Fn&& Each) const {
    while (From < To) {
      const std::size_t In = From % BlockPool::kBlock;
      const std::size_t N = std::min(To - From, BlockPool::kBlock - In);
      Each(blocks_[From / BlockPool::kBlock] + In, N);
      From += N;
    }
  }
  std::string ToString() const;

 private:
  BlockPool* pool_ = nullptr;
  std::vector<char*> blocks_;
  std::size_t size_ = 0;
};

#endif  // TREVANT_TEXT_BLOCKTEXT_H_

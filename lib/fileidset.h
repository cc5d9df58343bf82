// The identity of a file (the volume it lives on and its number there) and a
// set of identities, for telling whether a name leads to a file already
// written. The files of a run live on one volume or very few, and most file
// numbers fit in 32 bits, so the set costs about 4 bytes a file (8 for larger
// numbers); adding is constant time on the average, looking up logarithmic.
#ifndef TREVANT_LIB_FILEIDSET_H_
#define TREVANT_LIB_FILEIDSET_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A device and inode, or a volume serial and file index: two names name one
// file when their identities are equal.
struct FileId {
  std::uint64_t Volume = 0, Index = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

class FileIdSet {
 public:
  // Room for N files on the first volume, so that the set never grows by copying.
  void Reserve(std::size_t N);
  void Add(FileId Id);
  bool Contains(FileId Id) const;
  void Clear();

 private:
  static constexpr std::size_t kRecent = 32;
  // The numbers of one volume's files: most in order (those that fit in 32
  // bits apart from the others), the latest few as they came.
  struct Volume {
    std::uint64_t Id = 0;
    std::vector<std::uint32_t> Narrow;
    std::vector<std::uint64_t> Wide;
    std::array<std::uint64_t, kRecent> Recent{};
    std::size_t RecentCount = 0;
  };
  static void Merge(Volume& V);

  std::vector<Volume> volumes_;
  std::size_t reserve_ = 0;
};

#endif  // TREVANT_LIB_FILEIDSET_H_

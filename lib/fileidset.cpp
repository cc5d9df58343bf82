/*
 * An added number first waits, unsorted, in its volume's small buffer, and a full buffer is merged
 * into the two sorted vectors by the next Add. A lookup therefore searches one vector by halving
 * and then scans the buffer. Duplicates are kept, since adding looks nothing up.
 */
#include "lib/fileidset.h"

#include <algorithm>

void FileIdSet::Reserve(std::size_t N) {
  reserve_ = N;
}

void FileIdSet::Clear() {
  volumes_.clear();
}

namespace {

constexpr std::uint64_t kNarrow = std::uint64_t{1} << 32;

// Merges the sorted numbers New[0, N) into the sorted Into from the back:
// numbers that come in order, as a file system gives them to new files, move
// nothing.
template <class T>
void MergeInto(std::vector<T>& Into, const std::uint64_t* New, std::size_t N) {
  std::size_t I = Into.size(), J = N;
  Into.resize(I + J);
  std::size_t K = I + J;
  while (J > 0) {
    // K stays equal to I + J, so no old number is overwritten before it has moved: 15 merged into
    // {10, 20} shifts 20 to slot 2, goes into slot 1 and leaves 10 in place.
    if (I > 0 && Into[I - 1] > New[J - 1])
      Into[--K] = Into[--I];
    else
      Into[--K] = static_cast<T>(New[--J]);
  }
}

}  // namespace

void FileIdSet::Merge(Volume& V) {
  auto* Begin = V.Recent.begin();
  auto* End = Begin + static_cast<std::ptrdiff_t>(V.RecentCount);
  std::sort(Begin, End);
  // Numbers below 2^32 come before Split, so narrowing them to 32 bits loses nothing.
  auto* Split = std::lower_bound(Begin, End, kNarrow);
  MergeInto(V.Narrow, Begin, static_cast<std::size_t>(Split - Begin));
  MergeInto(V.Wide, Split, static_cast<std::size_t>(End - Split));
  V.RecentCount = 0;
}

void FileIdSet::Add(FileId Id) {
  auto It = std::find_if(volumes_.begin(), volumes_.end(),
                         [&](const Volume& V) { return V.Id == Id.Volume; });
  if (It == volumes_.end()) {
    volumes_.emplace_back().Id = Id.Volume;
    // Growing the vector invalidates It, so it is taken anew.
    It = volumes_.end() - 1;
    if (volumes_.size() == 1) It->Narrow.reserve(reserve_);
  }
  // Merging first keeps the write below in range.
  if (It->RecentCount == kRecent) Merge(*It);
  It->Recent[It->RecentCount++] = Id.Index;
}

bool FileIdSet::Contains(FileId Id) const {
  for (const Volume& V : volumes_) {
    if (V.Id != Id.Volume) continue;
    if (Id.Index < kNarrow ? std::binary_search(V.Narrow.begin(), V.Narrow.end(),
                                                static_cast<std::uint32_t>(Id.Index))
                           : std::binary_search(V.Wide.begin(), V.Wide.end(), Id.Index))
      return true;
    auto RecentEnd = V.Recent.begin() + static_cast<std::ptrdiff_t>(V.RecentCount);
    return std::find(V.Recent.begin(), RecentEnd, Id.Index) != RecentEnd;
  }
  return false;
}

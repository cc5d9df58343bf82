#include "lib/fileidset.h"

#include <algorithm>

void FileIdSet::Reserve(std::size_t N) {
  reserve_ = N;
}

void FileIdSet::Clear() {
  volumes_.clear();
}

// The recent numbers join the ordered ones from the back: numbers that come in
// order, as a file system gives them to new files, move nothing.
void FileIdSet::Merge(Volume& V) {
  std::sort(V.Recent.begin(), V.Recent.begin() + static_cast<std::ptrdiff_t>(V.RecentCount));
  std::size_t I = V.Sorted.size(), J = V.RecentCount;
  V.Sorted.resize(I + J);
  std::size_t K = I + J;
  while (J > 0) {
    if (I > 0 && V.Sorted[I - 1] > V.Recent[J - 1])
      V.Sorted[--K] = V.Sorted[--I];
    else
      V.Sorted[--K] = V.Recent[--J];
  }
  V.RecentCount = 0;
}

void FileIdSet::Add(FileId Id) {
  auto It = std::find_if(volumes_.begin(), volumes_.end(),
                         [&](const Volume& V) { return V.Id == Id.Volume; });
  if (It == volumes_.end()) {
    volumes_.emplace_back().Id = Id.Volume;
    It = volumes_.end() - 1;
    if (volumes_.size() == 1) It->Sorted.reserve(reserve_);
  }
  if (It->RecentCount == kRecent) Merge(*It);
  It->Recent[It->RecentCount++] = Id.Index;
}

bool FileIdSet::Contains(FileId Id) const {
  for (const Volume& V : volumes_) {
    if (V.Id != Id.Volume) continue;
    if (std::binary_search(V.Sorted.begin(), V.Sorted.end(), Id.Index)) return true;
    auto RecentEnd = V.Recent.begin() + static_cast<std::ptrdiff_t>(V.RecentCount);
    return std::find(V.Recent.begin(), RecentEnd, Id.Index) != RecentEnd;
  }
  return false;
}

#include "app/folderway.h"

#include <utility>

void FolderWay::Clear() {
  levels_.clear();
  ends_.clear();
  below_.clear();
}

std::size_t FolderWay::Shared(std::string_view Below, char Sep) const {
  std::size_t N = 0;
  for (const std::string_view Was(below_); N < ends_.size(); ++N) {
    const std::size_t Through = ends_[N] + 1;  // the name and its separator
    if (Below.size() < Through || Below[Through - 1] != Sep ||
        Below.substr(0, Through) != Was.substr(0, Through))
      break;
  }
  while (N > 0 && !levels_[N - 1].IsHeld()) --N;
  return N;
}

void FolderWay::Keep(std::size_t N) {
  if (N >= levels_.size()) return;
  levels_.resize(N);
  below_.resize(N == 0 ? 0 : ends_[N - 1] + 1);
  ends_.resize(N);
}

OsError FolderWay::Enter(const OsFolder& Start, std::string_view Name, char Sep) {
  OsOpenedFolder Next = OsEnterFolder(End(Start), Name);
  if (Next.Error) return Next.Error;
  levels_.push_back(std::move(Next.Folder));
  below_.append(Name);
  ends_.push_back(below_.size());
  below_.push_back(Sep);
  // Only the deepest hold_ stay open.
  if (levels_.size() > hold_) levels_[levels_.size() - 1 - hold_] = OsFolder();
  return {};
}

/*
 * Keeps three records of one path in step: a folder for each name, the path's text, and the offset
 * at which each name ends.
 */
#include "app/folderway.h"

#include <algorithm>
#include <utility>

void FolderWay::Clear() {
  levels_.clear();
  ends_.clear();
  below_.clear();
}

// A name is shared when the two paths agree up to its separator.
std::size_t FolderWay::Shared(std::string_view Below) const {
  const std::size_t Agree = static_cast<std::size_t>(
      std::mismatch(Below.begin(), Below.end(), below_.begin(), below_.end()).first -
      Below.begin());
  // With below_ "a/bc/" and Below "a/bd/", Agree is 3 and ends_ is {1, 4}, so N is 1.
  std::size_t N =
      static_cast<std::size_t>(std::lower_bound(ends_.begin(), ends_.end(), Agree) - ends_.begin());
  while (N > 0 && !levels_[N - 1].IsHeld()) --N;
  return N;
}

void FolderWay::Keep(std::size_t N) {
  if (N >= levels_.size()) return;
  levels_.resize(N);
  // Reads ends_ before it is shrunk; the 1 keeps the last name's separator.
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

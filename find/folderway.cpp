#include "find/folderway.h"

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
  std::size_t N =
      static_cast<std::size_t>(std::lower_bound(ends_.begin(), ends_.end(), Agree) - ends_.begin());
  while (N > 0 && !levels_[N - 1].IsHeld()) --N;
  return N;
}

OsFolder FolderWay::Release() {
  OsFolder End = levels_.empty() ? OsFolder() : std::move(levels_.back());
  Clear();
  return End;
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

OsError FolderWay::GoTo(const OsFolder& Start, std::string_view Below, char Sep) {
  const std::size_t Shared = this->Shared(Below);
  Keep(Shared);
  std::size_t Level = 0;
  OsError E;
  ForEachFolder(
      Below,
      [&](std::string_view Name) {
        if (Level++ >= Shared && !E) E = Enter(Start, Name, Sep);
      },
      Sep);
  return E;
}

OsOpenedFolder FolderWay::Open(const OsFolder& Start, std::string_view Below, char Sep) {
  FolderWay Way;
  OsOpenedFolder To;
  To.Error = Way.GoTo(Start, Below, Sep);
  if (!To.Error) To.Folder = Way.Release();
  return To;
}

// A name that mkdir finds taken, or that exists when mkdir failed, is looked
// at: another program made it meanwhile.
OsError FolderWay::Make(const OsFolder& Start, std::string_view Name, char Sep, NameInfo* There) {
  const OsMade M = OsMakeFolder(End(Start), Name);
  if (M.Taken || M.Error) {
    NameInfo I = OsLookUp(End(Start), Name);
    if (M.Error && !I.Exists) return M.Error;
    if (I.Exists && (I.Kind != NameKind::kFolder || I.Link)) {
      *There = I;
      return {};
    }
  }
  return Enter(Start, Name, Sep);
}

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

void HeldFolders::Hold(std::size_t Most) {
  most_ = Most;
  if (held_.size() > most_) held_.resize(most_);
  held_.reserve(most_);
}

// With Keep, every folder entered on the way is held too, and the folder
// entered from becomes the most recently used: the folders beside one
// another below it are then each entered with one open.
OsError HeldFolders::Open(const OsFolder& Start, std::string_view Below, char Sep, bool Keep,
                          OsFolder& Own, const OsFolder*& Folder) {
  // The folder itself, or the deepest held above it.
  std::size_t Deepest = held_.size();
  for (std::size_t I = 0; I < held_.size(); ++I) {
    const Held& H = held_[I];
    if (!(H.Start == Start.Id()) || !Below.starts_with(H.Below)) continue;
    if (Deepest == held_.size() || H.Below.size() > held_[Deepest].Below.size()) Deepest = I;
    if (H.Below.size() == Below.size()) break;
  }
  if (Keep && most_ > 0 && Deepest < held_.size()) {
    std::rotate(held_.begin(), held_.begin() + Deepest, held_.begin() + Deepest + 1);
    Deepest = 0;
  }
  std::size_t At = Deepest == held_.size() ? 0 : held_[Deepest].Below.size();
  const OsFolder* From = Deepest == held_.size() ? &Start : &held_[Deepest].Folder;
  if (At == Below.size()) {
    Folder = From;
    return {};
  }
  if (!Keep || most_ == 0) {
    OsOpenedFolder F = FolderWay::Open(*From, Below.substr(At), Sep);
    if (F.Error) return F.Error;
    Own = std::move(F.Folder);
    Folder = &Own;
    return {};
  }
  while (At < Below.size()) {
    const std::size_t End = Below.find(Sep, At) + 1;
    OsOpenedFolder F = FolderWay::Open(*From, Below.substr(At, End - At), Sep);
    if (F.Error) return F.Error;
    if (held_.size() == most_) held_.pop_back();
    held_.insert(held_.begin(),
                 Held{Start.Id(), std::string(Below.substr(0, End)), std::move(F.Folder)});
    From = &held_.front().Folder;
    At = End;
  }
  Folder = From;
  return {};
}

#include "run/destination.h"

#include <utility>
#include <vector>

#include "find/listing.h"

namespace {

[[noreturn]] void Fail(OsError E) {
  throw RunErrorAt(E, kDocUnit, kOpCreate);
}

}  // namespace

// The current folder is named as such, not held: it may be one that can be
// written but not read, and a run holds no descriptor it does not need. Its
// identity is taken once, from the folder opened for the moment, or else
// from a look at it.
Destination::Destination() {
  OsOpenedFolder Here = OsOpenFolder("");
  root_id_ = Here.Error ? OsLookUp(root_, ".").Stamp.Id : Here.Folder.Id();
}

void Destination::StartIn(OsFolder Root) {
  root_ = std::move(Root);
  root_id_ = root_.Id();
  way_.Clear();
}

FileId Destination::FolderId() const {
  return way_.Depth() == 0 ? root_id_ : way_.End(root_).Id();
}

Skip Destination::OnTheWay(const NameInfo& I) {
  if (I.Kind == NameKind::kFolder && !I.Link) return Skip::kNone;
  return I.Kind == NameKind::kOther && I.Link ? Skip::kFolderLink : Skip::kFolderNotFolder;
}

void Destination::Enter(std::string_view Name) {
  if (OsError E = way_.Enter(root_, Name, DirSeparators()[0])) Fail(E);
  ++at_;
}

Skip Destination::GoTo(std::string_view Below) {
  below_.assign(Below);
  count_ = 0;
  ForEachFolder(Below, [&](std::string_view) { ++count_; });
  const std::size_t Shared = way_.Shared(Below);
  way_.Keep(Shared);
  at_ = Shared;
  Skip K = Skip::kNone;
  bool Missing = false;
  std::size_t Level = 0;
  ForEachFolder(Below, [&](std::string_view Name) {
    if (Level++ < Shared || Missing || K != Skip::kNone) return;
    NameInfo I = OsLookUp(Folder(), Name);
    if (!I.Exists) {
      Missing = true;
    } else if ((K = OnTheWay(I)) == Skip::kNone) {
      Enter(Name);
    }
  });
  return K;
}

// A folder made between the look and now: what it is decides, as a look
// would have.
Skip Destination::Make() {
  std::size_t I = 0;
  Skip K = Skip::kNone;
  ForEachFolder(below_, [&](std::string_view Name) {
    if (I++ < at_ || K != Skip::kNone) return;
    NameInfo There;
    if (OsError E = way_.Make(root_, Name, DirSeparators()[0], &There)) Fail(E);
    if (There.Exists)
      K = OnTheWay(There);
    else
      ++at_;
  });
  return K;
}

// The folders that are there are found by name, from the last one back;
// those after them are made and entered one in the other. The path is the
// system's resolving of the one typed, so that its root (a drive, a share)
// is never made as a name.
OsOpenedFolder OpenMadeFolder(std::string_view Typed) {
  const OsFolderPath Resolved = OsResolveFolderPath(Typed);
  if (Resolved.Error) return {{}, Resolved.Error};
  const std::string_view Path = Resolved.Path;
  if (Path.empty() || OsIsDirectory(Path)) return OsOpenFolder(Path);
  // The names of Path below its root, as the places where each begins and ends.
  std::vector<std::pair<std::size_t, std::size_t>> Names;
  auto IsSeparator = [](char C) { return DirSeparators().find(C) != std::string_view::npos; };
  for (std::size_t At = Resolved.Root; At < Path.size();) {
    while (At < Path.size() && IsSeparator(Path[At])) ++At;
    std::size_t End = At;
    while (End < Path.size() && !IsSeparator(Path[End])) ++End;
    if (End > At) Names.emplace_back(At, End);
    At = End;
  }
  // The first missing one: every folder before it is there.
  std::size_t Missing = Names.size();
  while (Missing > 0 && !OsIsDirectory(Path.substr(0, Names[Missing - 1].second))) --Missing;
  OsOpenedFolder Base =
      OsOpenFolder(Path.substr(0, Missing < Names.size() ? Names[Missing].first : Path.size()));
  if (Base.Error) return Base;
  FolderWay Way;
  for (std::size_t N = Missing; N < Names.size(); ++N) {
    std::string_view Name = Path.substr(Names[N].first, Names[N].second - Names[N].first);
    // A name there already that is no folder says why it cannot be entered.
    NameInfo There;
    OsError E = Way.Make(Base.Folder, Name, DirSeparators()[0], &There);
    if (!E && There.Exists) E = Way.Enter(Base.Folder, Name, DirSeparators()[0]);
    if (E) return {{}, E};
    Base.Folder = OsFolder();  // the way holds the folder made, and only that
  }
  if (Way.Depth() == 0) return Base;
  return {Way.Release(), {}};
}

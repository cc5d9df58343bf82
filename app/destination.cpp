#include "app/destination.h"

#include <utility>

#include "app/listing.h"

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

Skip Destination::MoveTo(std::string_view Below) {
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

Skip Destination::Make() {
  std::size_t I = 0;
  Skip K = Skip::kNone;
  ForEachFolder(below_, [&](std::string_view Name) {
    if (I++ < at_ || K != Skip::kNone) return;
    OsMade M = OsMakeFolder(Folder(), Name);
    if (M.Error) Fail(M.Error);
    if (M.Taken) {
      // Made between the look and now: what it is decides, as a look would have.
      NameInfo Now = OsLookUp(Folder(), Name);
      if (Now.Exists && (K = OnTheWay(Now)) != Skip::kNone) return;
    }
    Enter(Name);
  });
  return K;
}

#include "app/listing.h"

#include <algorithm>
#include <utility>

#include "lib/exitcode.h"
#include "lib/namematch.h"

namespace {

// One specification's walk over its folder and, with Recursive, below it.
struct Walk {
  Listing& L;
  ListedSpec& S;
  bool Recursive, Unique;
  const OsFolder& Root;
  std::vector<FileId> Ids;  // the files of this specification, with Unique
};

// Ends the walk with the run's error: the tree cannot be listed whole.
bool Fatal(Walk& W, OsError E, IoOp Op) {
  W.S.Error = E;
  W.S.ErrorOp = Op;
  return false;
}

// Lists the folder Here (Id when listed, at Below in the specification's
// folder), then its subfolders. A folder Depth levels down or deeper lets go
// of Here while a subfolder is listed and enters it again for the next one.
// False when the listing failed.
bool ListFolder(Walk& W, OsFolder& Here, const FileId& Id, const std::string& Below,
                std::size_t Depth) {
  std::size_t First = W.L.Names.size();
  std::vector<std::string> Subfolders;
  OsListed R = OsListFolder(
      Here, [&](std::string_view Name) { return W.Recursive || NameMatches(Name, W.S.Pattern); },
      [&](std::string_view Name, EntryKind K) {
        if (K == EntryKind::kFolder && W.Recursive) Subfolders.emplace_back(Name);
        if (K != EntryKind::kFile || (W.Recursive && !NameMatches(Name, W.S.Pattern))) return;
        if (W.Unique) {
          NameInfo I = OsLookUp(Here, Name);
          if (I.Resolves) {
            if (W.L.Seen.Contains(I.Stamp.Id)) {
              ++W.S.Repeats;
              return;
            }
            W.Ids.push_back(I.Stamp.Id);
          }
        }
        W.L.Names.Add(Name);
      });
  if (!R.Started || R.Error) {
    W.L.Names.Truncate(First);
    if (R.Started || OsIsShortOfResources(R.Error)) return Fatal(W, R.Error, kOpRead);
    if (Depth == 0)
      W.S.OpenError = R.Error;
    else
      W.S.Unopened.emplace_back(Below.substr(0, Below.size() - 1), R.Error);
    return Depth != 0;
  }
  if (W.L.Names.size() != First) {
    W.L.Names.SortBytewise(First);
    W.L.Folders.push_back({Below, Id, W.L.Specs.size() - 1, First, W.L.Names.size()});
  }
  std::sort(Subfolders.begin(), Subfolders.end());
  const bool LetGo = Depth >= kHeldLevels;
  for (const std::string& Name : Subfolders) {
    if (!Here.IsHeld()) {
      OsOpenedFolder Again = EnterBelow(W.Root, Below);
      if (!Again.Error && Again.Folder.Id() != Id)
        Again.Error = {exitcode::kPathNotFound, kNotTheFolderListed};
      if (Again.Error) {
        if (OsIsShortOfResources(Again.Error)) return Fatal(W, Again.Error, kOpOpen);
        W.S.Unopened.emplace_back(Below.substr(0, Below.size() - 1), Again.Error);
        return true;
      }
      Here = std::move(Again.Folder);
    }
    OsOpenedFolder Sub = OsEnterFolder(Here, Name);
    if (Sub.Error) {
      if (OsIsShortOfResources(Sub.Error)) return Fatal(W, Sub.Error, kOpOpen);
      // A folder replaced by a link or a file since it was listed is not one to enter.
      if (Sub.Error.System != kNotAFolder) W.S.Unopened.emplace_back(Below + Name, Sub.Error);
      continue;
    }
    if (LetGo) Here = OsFolder();
    const FileId SubId = Sub.Folder.Id();
    if (!ListFolder(W, Sub.Folder, SubId, Below + Name + std::string(DirSeparators().substr(0, 1)),
                    Depth + 1))
      return false;
  }
  return true;
}

// The root of the specification Dir: one already listed under the same
// name, or the folder opened now, held while fewer than kHeldRoots are.
// Answers the error of opening it.
OsError FindRoot(Listing& L, ListedSpec& S, OsFolder* Temp, OsFolder** Root) {
  for (std::size_t R = 0; R < L.Roots.size(); ++R) {
    if (L.Roots[R].Dir != S.Dir || !L.Roots[R].Held.IsHeld()) continue;
    S.Root = R;
    *Root = &L.Roots[R].Held;
    return {};
  }
  OsOpenedFolder F = OsOpenFolder(S.Dir);
  if (F.Error) return F.Error;
  S.Root = L.Roots.size();
  ListedRoot& New = L.Roots.emplace_back();
  New.Dir = S.Dir;
  New.Id = F.Folder.Id();
  std::size_t HeldNow = 0;
  for (const ListedRoot& R : L.Roots) HeldNow += R.Held.IsHeld() ? 1 : 0;
  if (HeldNow < kHeldRoots) {
    New.Held = std::move(F.Folder);
    *Root = &New.Held;
  } else {
    *Temp = std::move(F.Folder);
    *Root = Temp;
  }
  return {};
}

}  // namespace

void Listing::Clear() {
  Specs.clear();
  Folders.clear();
  Roots.clear();
  Names.Clear();
  Seen.Clear();
}

std::size_t Listing::FolderOf(std::size_t I) const {
  auto In = std::upper_bound(Folders.begin(), Folders.end(), I,
                             [](std::size_t N, const ListedFolder& F) { return N < F.First; });
  return static_cast<std::size_t>(In - Folders.begin()) - 1;
}

void ListMatches(std::string_view Spec, bool Recursive, bool Unique, Listing& L) {
  std::size_t Cut = Spec.find_last_of(DirSeparators());
  std::size_t NameAt = Cut == std::string_view::npos ? 0 : Cut + 1;
  ListedSpec& S = L.Specs.emplace_back();
  S.Dir.assign(Spec.substr(0, NameAt));
  S.Pattern.assign(Spec.substr(NameAt));
  S.FirstFolder = S.EndFolder = L.Folders.size();
  S.FirstName = L.Names.size();
  OsFolder Temp;
  OsFolder* Root = nullptr;
  if (OsError E = FindRoot(L, S, &Temp, &Root)) {
    if (OsIsShortOfResources(E)) {
      S.Error = E;
      S.ErrorOp = kOpOpen;
    } else {
      S.OpenError = E;
    }
    return;
  }
  if (S.Pattern.empty()) return;
  Walk W{L, S, Recursive, Unique, *Root, {}};
  // The specification's own folder is listed through the root itself, which
  // a walk at depth 0 never lets go.
  bool Ok = ListFolder(W, *Root, Root->Id(), "", 0);
  // A failed listing keeps none of its names, not even those of the folder
  // whose reading failed.
  if (!Ok && S.Error) {
    L.Names.Truncate(S.FirstName);
    L.Folders.resize(S.FirstFolder);
  } else {
    for (const FileId& Id : W.Ids) L.Seen.Add(Id);
  }
  S.EndFolder = L.Folders.size();
}

OsOpenedFolder EnterBelow(const OsFolder& From, std::string_view Below) {
  OsOpenedFolder To;
  bool First = true;
  ForEachFolder(Below, [&](std::string_view Name) {
    if (To.Error) return;
    OsOpenedFolder Next = OsEnterFolder(First ? From : To.Folder, Name);
    First = false;
    To = std::move(Next);
  });
  return To;
}

OsError SourceFolder::MoveTo(const Listing& L, std::size_t F) {
  if (F == at_) return error_;
  at_ = F;
  folder_ = OsFolder();
  const ListedFolder& Folder = L.Folders[F];
  const ListedRoot& Root = L.Roots[L.Specs[Folder.Spec].Root];
  const OsFolder* From = &Root.Held;
  if (!Root.Held.IsHeld()) {
    // Past the folders the listing holds: opened again by name, it must be
    // the folder listed.
    OsOpenedFolder Again = OsOpenFolder(Root.Dir);
    if (!Again.Error && Again.Folder.Id() != Root.Id)
      Again.Error = {exitcode::kPathNotFound, kNotTheFolderListed};
    error_ = Again.Error;
    if (error_) {
      here_ = &folder_;
      return error_;
    }
    root_ = std::move(Again.Folder);
    From = &root_;
  }
  if (Folder.Below.empty()) {
    here_ = From;
    return error_ = {};
  }
  OsOpenedFolder Below = EnterBelow(*From, Folder.Below);
  if (!Below.Error && Below.Folder.Id() != Folder.Id)
    Below.Error = {exitcode::kPathNotFound, kNotTheFolderListed};
  error_ = Below.Error;
  folder_ = std::move(Below.Folder);
  here_ = &folder_;
  return error_;
}

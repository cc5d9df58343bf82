#include "find/listing.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "lib/foldedindex.h"
#include "lib/namematch.h"
#include "lib/stringu.h"
#include "os/processors.h"

namespace {

// The reading of a specification's folder, taken once for all the
// specifications that name it by the same directory part: the entries one of
// them wants (with Recursive, all), with their kinds, indexed by their folded
// names for the patterns without wildcards. With Unique, a file's identity
// is looked up when a specification matches it, as its own listing would.
struct Reading {
  OsListed Outcome;
  NameList Names;
  std::vector<EntryKind> Kinds;
  FoldedIndex Index;
  std::vector<std::uint32_t> Folders;  // the folders to enter, with Recursive
};

// A directory part named by specifications still to be listed: its folder,
// or why it could not be opened, and its reading once taken.
struct Group {
  std::size_t Root = 0;  // Listing::Roots[Root], when OpenError is none
  OsError OpenError;
  bool Read = false;
  Reading R;
  // The folder, when the listing does not hold it: kept for the walks below
  // of the specifications that follow one another, opened again by name
  // (and checked to be the one listed) for a later one.
  OsFolder Temp;
};

// The patterns of one group's specifications, for what its reading wants.
struct GroupPatterns {
  NameList Literals;  // those without wildcards
  FoldedIndex LiteralIndex;
  std::vector<std::string_view> Wild;  // those with, each once
  bool Any(std::string_view Name) const {
    if (LiteralIndex.AnyMatches(Literals, Name)) return true;
    return std::any_of(Wild.begin(), Wild.end(),
                       [Name](std::string_view P) { return NameMatches(Name, P); });
  }
};

// One specification's walk over its folder and, with Recursive, below it.
struct Walk {
  Listing& L;
  ListedSpec& S;
  std::size_t Spec;  // S is Listing::Specs[Spec]
  bool Recursive, Unique;
  const OsFolder& Root;
  std::vector<FileId> Ids;  // the files of this specification, with Unique
  std::size_t HeldLevels = kHeldLevels;
  std::span<const std::string_view> Excluded;  // patterns of folders not entered
};

// Whether a folder below a specification's own, named Name, is left out.
bool IsExcluded(const Walk& W, std::string_view Name) {
  return std::any_of(W.Excluded.begin(), W.Excluded.end(),
                     [&](std::string_view P) { return NameMatches(Name, P); });
}

// Adds the file Name of the folder Here, which the specification matches,
// to its names; with Unique, unless an earlier specification listed that
// very file: its identity is looked at when the specification matches it,
// as a listing of that specification alone would.
void Take(Walk& W, const OsFolder& Here, std::string_view Name) {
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
}

// Ends the walk with the run's error: the tree cannot be listed whole. Below
// is where, for the words beside the error.
bool Fatal(Walk& W, OsError E, IoOp Op, const std::string& Below) {
  W.S.Error = E;
  W.S.ErrorOp = Op;
  if (!Below.empty()) W.L.FailedBelow.emplace_back(W.Spec, Below);
  return false;
}

// A folder whose listing R failed: none of its names are kept. A folder
// below the specification's is said and left out, unless the failure is the
// system's; the specification's own is its open error. False when the walk
// ends.
bool ListingFailed(Walk& W, const OsListed& R, const std::string& Below, std::size_t Depth,
                   std::size_t First) {
  W.L.Names.Truncate(First);
  if (R.Started || OsIsShortOfResources(R.Error))
    return Fatal(W, R.Error, R.Started ? kOpRead : kOpOpen, Below);
  if (Depth == 0)
    W.S.OpenError = R.Error;
  else
    W.S.Unopened.emplace_back(Below.substr(0, Below.size() - 1), R.Error);
  return Depth != 0;
}

bool ListFolder(Walk& W, OsFolder& Here, const FileId& Id, const std::string& Below,
                std::size_t Depth);

// Puts the names the folder Here gave from First on in byte order as its
// listed folder, then lists its Subfolders. A folder Depth levels down or
// deeper lets go of Here while a subfolder is listed and enters it again for
// the next one. False when the listing failed.
bool ListBelow(Walk& W, OsFolder& Here, const FileId& Id, const std::string& Below,
               std::size_t Depth, std::size_t First, std::vector<std::string>& Subfolders) {
  if (W.L.Names.size() != First) {
    W.L.Names.SortBytewise(First);
    W.L.Folders.push_back({static_cast<std::uint32_t>(W.L.BelowText.size()),
                           static_cast<std::uint32_t>(Below.size()), Id,
                           static_cast<std::uint32_t>(W.Spec), static_cast<std::uint32_t>(First),
                           static_cast<std::uint32_t>(W.L.Names.size())});
    W.L.BelowText += Below;
  }
  if (!W.Excluded.empty())
    std::erase_if(Subfolders, [&](const std::string& Name) { return IsExcluded(W, Name); });
  std::sort(Subfolders.begin(), Subfolders.end());
  const bool LetGo = Depth >= W.HeldLevels;
  for (const std::string& Name : Subfolders) {
    if (!Here.IsHeld()) {
      OsOpenedFolder Again = AsListed(FolderWay::Open(W.Root, Below, DirSeparators()[0]), Id);
      if (Again.Error) {
        if (OsIsShortOfResources(Again.Error)) return Fatal(W, Again.Error, kOpOpen, Below);
        // Its own files are listed; what is lost is the subfolders still to come.
        for (auto Rest = Subfolders.begin() + (&Name - Subfolders.data()); Rest != Subfolders.end();
             ++Rest)
          W.S.Unopened.emplace_back(Below + *Rest, Again.Error);
        return true;
      }
      Here = std::move(Again.Folder);
    }
    OsOpenedFolder Sub = OsEnterFolder(Here, Name);
    if (Sub.Error) {
      if (OsIsShortOfResources(Sub.Error)) return Fatal(W, Sub.Error, kOpOpen, Below + Name);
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

// Lists the folder Here below the specification's own (Id when listed, at
// Below in it), reading it now, then its subfolders.
bool ListFolder(Walk& W, OsFolder& Here, const FileId& Id, const std::string& Below,
                std::size_t Depth) {
  std::size_t First = W.L.Names.size();
  std::vector<std::string> Subfolders;
  OsListed R = OsListFolder(
      Here, [&](std::string_view) { return true; },
      [&](std::string_view Name, EntryKind K) {
        if (K == EntryKind::kFolder) Subfolders.emplace_back(Name);
        if (K == EntryKind::kFile && NameMatches(Name, W.S.Pattern)) Take(W, Here, Name);
      });
  if (!R.Started || R.Error) return ListingFailed(W, R, Below, Depth, First);
  return ListBelow(W, Here, Id, Below, Depth, First, Subfolders);
}

// Lists the specification's own folder Here (Id when listed) from its
// reading: the files its pattern matches (found in the index when it has no
// wildcards), then, with Recursive, the folders below. Here is used only
// for those and, with Unique, for the identities of the files matched.
bool ListFromReading(Walk& W, OsFolder& Here, const FileId& Id, const Reading& R) {
  std::size_t First = W.L.Names.size();
  if (!R.Outcome.Started || R.Outcome.Error) return ListingFailed(W, R.Outcome, "", 0, First);
  auto Match = [&](std::size_t I) {
    if (R.Kinds[I] == EntryKind::kFile) Take(W, Here, R.Names[I]);
  };
  const std::string_view Pattern = W.S.Pattern;
  if (HasWildcards(Pattern)) {
    for (std::size_t I = 0; I < R.Names.size(); ++I)
      if (NameMatches(R.Names[I], Pattern)) Match(I);
  } else {
    R.Index.ForEachMatch(R.Names, Pattern, Match);
  }
  std::vector<std::string> Subfolders;
  for (std::uint32_t I : R.Folders) Subfolders.emplace_back(R.Names[I]);
  return ListBelow(W, Here, Id, "", 0, First, Subfolders);
}

// Reads the folder F once for the specifications Specs[Of] of one group:
// the entries one of their patterns matches (with Recursive, all).
void ReadGroupFolder(const OsFolder& F, const Listing& L, std::span<const std::uint32_t> Of,
                     bool Recursive, Reading& R) {
  GroupPatterns P;
  for (std::uint32_t S : Of) {
    std::string_view Pattern = L.Specs[S].Pattern;
    if (Pattern.empty()) continue;
    if (!HasWildcards(Pattern))
      P.Literals.Add(Pattern);
    else if (std::find(P.Wild.begin(), P.Wild.end(), Pattern) == P.Wild.end())
      P.Wild.push_back(Pattern);
  }
  P.LiteralIndex.Build(P.Literals);
  R.Outcome = OsListFolder(
      F, [&](std::string_view Name) { return Recursive || P.Any(Name); },
      [&](std::string_view Name, EntryKind K) {
        if (K == EntryKind::kFolder && Recursive)
          R.Folders.push_back(static_cast<std::uint32_t>(R.Names.size()));
        R.Names.Add(Name);
        R.Kinds.push_back(K);
      });
  R.Names.ShrinkToFit();
  if (P.Literals.size() != 0) R.Index.Build(R.Names);
}

// The error of a specification's folder that could not be opened: the
// run's when the system is short of resources, else the search's.
void FolderUnopened(ListedSpec& S, OsError E) {
  if (OsIsShortOfResources(E)) {
    S.Error = E;
    S.ErrorOp = kOpOpen;
  } else {
    S.OpenError = E;
  }
}

// Opens the folder of the group G's first specification S, held when the
// budget lends it.
void OpenGroup(Listing& L, const ListedSpec& S, DescriptorBudget& Budget, Group& G) {
  OsOpenedFolder F = OsOpenFolder(S.Dir);
  if (F.Error) {
    G.OpenError = F.Error;
    return;
  }
  G.Root = L.Roots.size();
  ListedRoot& New = L.Roots.emplace_back();
  New.Dir = S.Dir;
  New.Id = F.Folder.Id();
  if (Budget.LendHeldRoot()) {
    New.Held = std::move(F.Folder);
  } else {
    G.Temp = std::move(F.Folder);
  }
}

// The folder of group G: the listing's, or its own, opened again by name
// when let go (and then checked to be the folder listed).
OsFolder* GroupFolder(Listing& L, const ListedSpec& S, Group& G, OsError* E) {
  ListedRoot& Root = L.Roots[G.Root];
  if (Root.Held.IsHeld()) return &Root.Held;
  if (!G.Temp.IsHeld()) {
    OsOpenedFolder Again = AsListed(OsOpenFolder(S.Dir), Root.Id);
    if ((*E = Again.Error)) return nullptr;
    G.Temp = std::move(Again.Folder);
  }
  return &G.Temp;
}

}  // namespace

void Listing::Clear() {
  Specs.clear();
  Folders.clear();
  Roots.clear();
  Names.Clear();
  BelowText.clear();
  Seen.Clear();
  FailedBelow.clear();
}

std::size_t Listing::FolderOf(std::size_t I) const {
  auto In = std::upper_bound(Folders.begin(), Folders.end(), I,
                             [](std::size_t N, const ListedFolder& F) { return N < F.First; });
  return static_cast<std::size_t>(In - Folders.begin()) - 1;
}

void ListMatches(std::span<const std::string_view> Specs, bool Recursive, DescriptorBudget& Budget,
                 Listing& L, std::span<const std::string_view> ExcludeDirs) {
  const bool Unique = Specs.size() > 1;
  const std::size_t Base = L.Specs.size(), N = Specs.size();
  // A word costs its specification and, without Recursive, at most one
  // listed folder: room for them at once, not by doubling.
  L.Specs.reserve(Base + N);
  if (!Recursive) L.Folders.reserve(L.Folders.size() + N);
  for (std::string_view Spec : Specs) {
    const std::size_t NameAt = DirPartSize(Spec, DirSeparators());
    ListedSpec& S = L.Specs.emplace_back();
    S.Dir = Spec.substr(0, NameAt);
    S.Pattern = Spec.substr(NameAt);
  }
  // The specifications by directory part, each part's in their order: a
  // group, whose folder is opened and read once.
  std::vector<std::uint32_t> Order(N);
  for (std::size_t I = 0; I < N; ++I) Order[I] = static_cast<std::uint32_t>(Base + I);
  std::stable_sort(Order.begin(), Order.end(), [&L](std::uint32_t A, std::uint32_t B) {
    return L.Specs[A].Dir < L.Specs[B].Dir;
  });
  std::vector<std::uint32_t> GroupOf(N), GroupStart;
  for (std::size_t K = 0; K < N; ++K) {
    if (K == 0 || L.Specs[Order[K]].Dir != L.Specs[Order[K - 1]].Dir)
      GroupStart.push_back(static_cast<std::uint32_t>(K));
    GroupOf[Order[K] - Base] = static_cast<std::uint32_t>(GroupStart.size() - 1);
  }
  GroupStart.push_back(static_cast<std::uint32_t>(N));
  std::vector<std::uint32_t> Left(GroupStart.size() - 1);  // specifications still to list
  for (std::size_t G = 0; G + 1 < GroupStart.size(); ++G)
    Left[G] = GroupStart[G + 1] - GroupStart[G];
  std::vector<std::optional<Group>> Groups(Left.size());

  for (std::size_t I = 0; I < N; ++I) {
    const std::size_t Index = Base + I, GroupNo = GroupOf[I];
    ListedSpec& S = L.Specs[Index];
    S.FirstFolder = S.EndFolder = L.Folders.size();
    S.FirstName = L.Names.size();
    if (!Groups[GroupNo]) {
      Groups[GroupNo].emplace();
      OpenGroup(L, S, Budget, *Groups[GroupNo]);
    }
    Group& G = *Groups[GroupNo];
    const bool Last = --Left[GroupNo] == 0;
    const bool NextToo = !Last && I + 1 < N && GroupOf[I + 1] == GroupNo;
    [&] {
      if (G.OpenError) return FolderUnopened(S, G.OpenError);
      S.Root = G.Root;
      if (S.Pattern.empty()) return;
      // Once read, the folder itself is wanted only for the walks below and
      // the identities of the files matched.
      OsFolder None;
      OsFolder* Root = &None;
      if (!G.Read || Recursive || Unique) {
        OsError E;
        Root = GroupFolder(L, S, G, &E);
        if (E) return FolderUnopened(S, E);
      }
      if (!G.Read) {
        std::span<const std::uint32_t> Of(Order.data() + GroupStart[GroupNo],
                                          Order.data() + GroupStart[GroupNo + 1]);
        ReadGroupFolder(*Root, L, Of, Recursive, G.R);
        G.Read = true;
      }
      Walk W{L, S, Index, Recursive, Unique, *Root, {}, kHeldLevels, ExcludeDirs};
      if (Recursive) W.HeldLevels = Budget.LendWalkLevels();
      // The specification's own folder is listed through the root itself,
      // which a walk at depth 0 never lets go.
      bool Ok = ListFromReading(W, *Root, L.Roots[G.Root].Id, G.R);
      Budget.GiveBackWalkLevels(W.HeldLevels);
      // A failed listing keeps none of its names, not even those of the
      // folder whose reading failed.
      if (!Ok && S.Error) {
        L.Names.Truncate(S.FirstName);
        L.Folders.resize(S.FirstFolder);
      } else {
        for (const FileId& Id : W.Ids) L.Seen.Add(Id);
      }
    }();
    S.EndFolder = L.Folders.size();
    // A folder the listing does not hold is kept only for the next
    // specification's walk below it.
    if (Last)
      Groups[GroupNo].reset();
    else if (!NextToo || !Recursive)
      G.Temp = OsFolder();
  }
}

OsOpenedFolder AsListed(OsOpenedFolder F, const FileId& Listed) {
  if (!F.Error && F.Folder.Id() != Listed) return {{}, OsError::NotTheFolderListed()};
  return F;
}

OsError SourceFolder::Enter(const Listing& L, std::size_t F) {
  if (F == at_) return error_;
  at_ = F;
  const ListedFolder& Folder = L.Folders[F];
  const std::size_t RootAt = L.Specs[Folder.Spec].Root;
  const std::string_view Below = L.BelowOf(Folder);
  const char Sep = DirSeparators()[0];
  if (error_ || RootAt != root_at_) {
    // Another specification's folder: its way starts anew.
    error_ = {};
    way_.Clear();
    root_ = OsFolder();
    root_at_ = RootAt;
    const ListedRoot& Root = L.Roots[RootAt];
    from_ = &Root.Held;
    if (!Root.Held.IsHeld()) {
      // Past the folders the listing holds: opened again by name, it must be
      // the folder listed.
      OsOpenedFolder Again = AsListed(OsOpenFolder(Root.Dir), Root.Id);
      if ((error_ = Again.Error)) {
        root_at_ = ~std::size_t{0};
        return error_;
      }
      root_ = std::move(Again.Folder);
      from_ = &root_;
    }
  }
  error_ = way_.GoTo(*from_, Below, Sep);
  if (!error_ && Folder.BelowSize > 0 && way_.End(*from_).Id() != Folder.Id)
    error_ = OsError::NotTheFolderListed();
  if (error_) {
    way_.Clear();
    root_at_ = ~std::size_t{0};
  }
  return error_;
}

std::string_view DocBelowOf(const Listing& L, std::span<const std::string> Parents,
                            const ListedFolder& F, std::string& Room) {
  if (Parents.empty()) return L.BelowOf(F);
  Room.assign(Parents[F.Spec]).append(L.BelowOf(F));
  return Room;
}

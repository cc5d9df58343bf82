#include "document/docfiles.h"

#include <algorithm>
#include <utility>

#include "document/skip.h"
#include "lib/docname.h"
#include "lib/stringu.h"
#include "os/dirlist.h"

namespace {

std::string Compared(std::string_view Name, bool Fold) {
  std::string S(Name);
  if (Fold)
    for (char& C : S) C = UpperChar(C);
  return S;
}

}  // namespace

// A match whose documentation file's name is refused by the name alone is
// never written, so it has none.
void DocFiles::Collect(const Listing& L, const OsFolder& Root, const FileId& RootId,
                       std::string_view Extension, const std::vector<std::string>* Parents) {
  listing_ = &L;
  parents_ =
      Parents != nullptr ? std::span<const std::string>(*Parents) : std::span<const std::string>();
  root_ = &Root;
  root_id_ = RootId;
  fold_ = NamesFoldCase();
  entries_.clear();
  entries_.reserve(L.Names.size());
  for (std::uint32_t F = 0; F < L.Folders.size(); ++F) {
    for (std::size_t I = L.Folders[F].First; I < L.Folders[F].End; ++I) {
      std::string Doc = DocNameOf(L.Names[I], Extension);
      if (NameSkip(Doc) == Skip::kNone) entries_.push_back({Compared(Doc, fold_), F});
    }
  }
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& A, const Entry& B) { return A.Name < B.Name; });
}

// Only a name that is some match's documentation name costs a look at the
// folders: the documentation folder of each listed folder with that name,
// entered from the root as it is now, is compared with In by identity.
bool DocFiles::Holds(const OsFolder& In, std::string_view Name, OsError* Short) const {
  if (entries_.empty()) return false;
  std::string Folded;
  if (fold_) Folded = Compared(Name, true);
  const std::string_view Key = fold_ ? std::string_view(Folded) : Name;
  auto At = std::lower_bound(entries_.begin(), entries_.end(), Key,
                             [](const Entry& E, std::string_view K) { return E.Name < K; });
  for (; At != entries_.end() && At->Name == Key; ++At) {
    const ListedFolder& F = listing_->Folders[At->Folder];
    std::string Room;
    const std::string_view Below = DocBelowOf(*listing_, parents_, F, Room);
    if (Below.empty()) {
      if (In.Id() == root_id_) return true;
      continue;
    }
    OsOpenedFolder Doc = FolderWay::Open(*root_, Below, DirSeparators()[0]);
    if (!Doc.Error && Doc.Folder.Id() == In.Id()) return true;
    if (Doc.Error && !*Short && OsIsShortOfResources(Doc.Error)) *Short = Doc.Error;
  }
  return false;
}

/*
 * Keeps the books of a Listing for the platform searches, and walks down a path folder by folder.
 * StartSpec comes first, then EndFolder for a folder's names, then EndSpec, which works on the
 * last specification.
 */
#include "os/findfile.h"

OsError EnterBelow(const OsFolder& From, std::string_view Below, OsFolder* To) {
  OsCloseFolder(To);
  OsError E;
  const OsFolder* At = &From;
  ForEachFolder(Below, [&](std::string_view Name) {
    // ForEachFolder cannot be stopped early, so later names are skipped and the first error
    // stands.
    if (E) return;
    OsFolder Next;
    E = OsEnterFolder(*At, Name, &Next);
    // At may point to To, which therefore stays open until Next has been entered from it.
    OsCloseFolder(To);
    *To = Next;
    At = To;
  });
  return E;
}

void Listing::Clear() {
  Specs.clear();
  Folders.clear();
  Names.Clear();
  Seen.Clear();
}

ListedSpec& StartSpec(std::string_view Spec, Listing& L) {
  std::size_t Cut = Spec.find_last_of(DirSeparators());
  std::size_t NameAt = Cut == std::string_view::npos ? 0 : Cut + 1;
  ListedSpec& S = L.Specs.emplace_back();
  S.Dir.assign(Spec.substr(0, NameAt));
  S.Pattern.assign(Spec.substr(NameAt));
  S.FirstFolder = S.EndFolder = L.Folders.size();
  S.FirstName = L.Names.size();
  return S;
}

void EndFolder(Listing& L, std::size_t First, std::string Below) {
  if (L.Names.size() == First) return;
  L.Names.SortBytewise(First);
  L.Folders.push_back({std::move(Below), First, L.Names.size()});
}

void EndSpec(Listing& L) {
  ListedSpec& S = L.Specs.back();
  // A failed listing keeps none of its names, not even those of the folder
  // whose reading failed.
  if (S.ReadError) {
    L.Names.Truncate(S.FirstName);
    L.Folders.resize(S.FirstFolder);
  }
  S.EndFolder = L.Folders.size();
}

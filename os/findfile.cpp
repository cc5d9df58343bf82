#include "os/findfile.h"

void SplitSpec(std::string_view Spec, Listing& L) {
  std::size_t Cut = Spec.find_last_of(DirSeparators());
  std::size_t NameAt = Cut == std::string_view::npos ? 0 : Cut + 1;
  L.Dir.assign(Spec.substr(0, NameAt));
  L.Pattern.assign(Spec.substr(NameAt));
  L.Names.Clear();
  L.OpenError = {};
  L.ReadError = {};
}

void FinishListing(Listing& L) {
  if (L.ReadError)
    L.Names.Clear();
  else
    L.Names.SortBytewise();
}

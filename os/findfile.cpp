#include "os/findfile.h"

#include "lib/exitcode.h"
#include "os/findfile_results.h"

std::string_view BeginSearch(std::string_view FileSpec, std::string_view Separators, SearchRec& F) {
  std::size_t Cut = FileSpec.find_last_of(Separators);
  std::size_t NameAt = Cut == std::string_view::npos ? 0 : Cut + 1;
  F.Dir.assign(FileSpec.substr(0, NameAt));
  F.Found.Clear();
  F.Next = 0;
  F.Name = {};
  F.ReadError = 0;
  return FileSpec.substr(NameAt);
}

int StartResults(SearchRec& F) {
  if (F.ReadError != 0) {
    F.Found.Clear();
    return F.ReadError;
  }
  F.Found.SortBytewise();
  F.Next = 0;
  return FindNext(F);
}

int FindNext(SearchRec& F) {
  if (F.Next >= F.Found.size()) {
    F.Name = {};
    return exitcode::kNoMoreFiles;
  }
  F.Name = F.Found[F.Next++];
  return 0;
}

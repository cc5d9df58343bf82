#include "os/findfile.h"

#include "lib/exitcode.h"
#include "os/findfile_results.h"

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

/*
 * Sorts the gathered names and hands them out one per call, with DosError telling a match from the
 * end.
 */
#include "rtl/findfile.h"

#include <algorithm>

#include "rtl/exitcode.h"

int DosError = 0;

void StartResults(SearchRec& F) {
  std::sort(F.Found.begin(), F.Found.end());
  F.Found.shrink_to_fit();
  F.Next = 0;
  // An empty list ends here at once with kNoMoreFiles.
  FindNext(F);
}

void FindNext(SearchRec& F) {
  if (F.Next >= F.Found.size()) {
    DosError = exitcode::kNoMoreFiles;
    F.Name.clear();
    return;
  }
  F.Name = std::move(F.Found[F.Next++]);
  DosError = 0;
}

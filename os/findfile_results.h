// For the platform's FindFirst alone: once F.Found holds every match, puts
// them in byte order and answers as FindNext does for the first; a failed
// listing answers its error and matches nothing.
#ifndef TREVANT_OS_FINDFILE_RESULTS_H_
#define TREVANT_OS_FINDFILE_RESULTS_H_

#include "os/findfile.h"

int StartResults(SearchRec& F);

#endif  // TREVANT_OS_FINDFILE_RESULTS_H_

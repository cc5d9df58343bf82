// For the platform's FindFirst alone: BeginSearch empties the record and
// splits the specification at its last directory separator; once F.Found
// holds every match, StartResults puts them in byte order and answers as
// FindNext does for the first (a failed listing answers its error).
#ifndef TREVANT_OS_FINDFILE_RESULTS_H_
#define TREVANT_OS_FINDFILE_RESULTS_H_

#include <string_view>

#include "os/findfile.h"

// F.Dir becomes the specification up to and including the last of the
// Separators; returns the rest, the name pattern.
std::string_view BeginSearch(std::string_view FileSpec, std::string_view Separators, SearchRec& F);

int StartResults(SearchRec& F);

#endif  // TREVANT_OS_FINDFILE_RESULTS_H_

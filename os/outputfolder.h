// The folder a run writes its documentation files below, named by the user:
// opened as named (a link to a folder is followed), after making it and the
// folders above it that are missing, each made and entered in the one above
// it, never through a link.
#ifndef TREVANT_OS_OUTPUTFOLDER_H_
#define TREVANT_OS_OUTPUTFOLDER_H_

#include <string_view>

#include "os/osfile.h"

// Holds the folder Path in *F, made first where missing; the first failure
// is the answer, and *F is then the default folder.
OsError OsOpenMadeFolder(std::string_view Path, OsFolder* F);

#endif  // TREVANT_OS_OUTPUTFOLDER_H_

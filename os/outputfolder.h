// The folder a run writes its documentation files below, named by the user:
// opened as named (a link to a folder is followed), after making it and the
// folders above it that are missing, each made and entered in the one above
// it, never through a link.
#ifndef TREVANT_OS_OUTPUTFOLDER_H_
#define TREVANT_OS_OUTPUTFOLDER_H_

#include <string_view>

#include "os/osfile.h"

// The folder Path, made first where missing, held; or the first failure.
OsOpenedFolder OsOpenMadeFolder(std::string_view Path);

#endif  // TREVANT_OS_OUTPUTFOLDER_H_

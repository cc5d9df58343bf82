// The one table from POSIX errno values to DOS error numbers. The operation
// matters only for EIO (a device fault on write or read) and a write that made
// no progress (disk full).
#ifndef TREVANT_OS_ERRNOMAP_POSIX_H_
#define TREVANT_OS_ERRNOMAP_POSIX_H_

#include "lib/runerror.h"

int DosErrorFromErrno(int Err, IoOp Op);
// The same for a folder opened or entered: a folder that is gone is a path
// not found (3), as DOS says of any missing folder on a path.
int DosFolderErrorFromErrno(int Err);

#endif  // TREVANT_OS_ERRNOMAP_POSIX_H_

// For the Windows side alone: the one table from the system's error codes to
// DOS error numbers. Codes 2 to 5 are DOS's own; the device errors 19 to 31
// are DOS's device errors 0 to 12, reported as 150 plus that number.
#ifndef TREVANT_OS_ERRORMAP_WIN32_H_
#define TREVANT_OS_ERRORMAP_WIN32_H_

#include <cstdint>

int DosErrorFromLastError(std::uint32_t Err);
// The same for a folder opened or entered: a folder that is gone is a path
// not found (3), as DOS says of any missing folder on a path.
int DosFolderErrorFromLastError(std::uint32_t Err);

#endif  // TREVANT_OS_ERRORMAP_WIN32_H_

/*
 * Maps Windows error codes to DOS error numbers: first a run of device errors by arithmetic, then
 * single codes by a switch. A code that neither covers becomes a hardware failure.
 */
#include "os/errormap_win32.h"

#include <windows.h>

#include "lib/exitcode.h"

namespace {

// Two codes that not every SDK names.
constexpr DWORD kStoppedOnSymlink = 681;
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

int DosErrorFromLastError(std::uint32_t Err) {
  // Codes 19 to 31 keep their order from kDeviceErrorBase up: ERROR_NOT_READY, 21, gives the base
  // plus 2. ERROR_SHARING_VIOLATION, 32, is just past the run and reaches the switch.
  if (Err >= ERROR_WRITE_PROTECT && Err <= ERROR_GEN_FAILURE)
    return exitcode::kDeviceErrorBase + static_cast<int>(Err - ERROR_WRITE_PROTECT);
  switch (Err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
      // These four, 2 to 5, have the same numbers in DOS, so the code is returned as it is.
      return static_cast<int>(Err);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_CANT_RESOLVE_FILENAME:  // a loop of symbolic links
    case kStoppedOnSymlink:
      return exitcode::kPathNotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return exitcode::kAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kDiskQuotaExceeded:
      return exitcode::kDiskFull;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      return exitcode::kDeviceWriteFault;
    default:
      return exitcode::kHardwareFailure;
  }
}

// A missing folder may come back as ERROR_FILE_NOT_FOUND, 2, which is turned into path not found;
// other codes take the common table.
int DosFolderErrorFromLastError(std::uint32_t Err) {
  return Err == ERROR_FILE_NOT_FOUND ? exitcode::kPathNotFound : DosErrorFromLastError(Err);
}

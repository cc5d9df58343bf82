/*
 * Maps errno values to DOS error numbers in one switch, so that callers report the same numbers
 * whichever system call failed. The operation decides the answer for ENXIO and EIO alone; a value
 * not listed, 0 included, counts as a hardware failure.
 */
#include "os/errnomap_posix.h"

#include <cerrno>

#include "lib/exitcode.h"

int DosErrorFromErrno(int Err, IoOp Op) {
  switch (Err) {
    case ENOENT:
      return exitcode::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return exitcode::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return exitcode::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return exitcode::kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    // A file-size limit arrives here as an error because InstallBreakHandler ignores SIGXFSZ.
    case EFBIG:
      return exitcode::kDiskFull;
    case EROFS:
      return exitcode::kWriteProtected;
    case ENXIO:
      // A FIFO without reader or a socket in a file's place: no file to read,
      // and none that may be written.
      if (Op == kOpOpen) return exitcode::kFileNotFound;
      if (Op == kOpCreate) return exitcode::kAccessDenied;
      return exitcode::kHardwareFailure;
    case EPIPE:
      return exitcode::kDeviceWriteFault;
    case EIO:
      // Only a read or a write names its direction; EIO from another operation, such as an open,
      // is a hardware failure.
      if (Op == kOpWrite) return exitcode::kDeviceWriteFault;
      if (Op == kOpRead) return exitcode::kDeviceReadFault;
      return exitcode::kHardwareFailure;
    default:
      return exitcode::kHardwareFailure;
  }
}

// Only ENOENT differs from the file table. The rest is mapped as for an open, so EACCES is still
// access denied.
int DosFolderErrorFromErrno(int Err) {
  return Err == ENOENT ? exitcode::kPathNotFound : DosErrorFromErrno(Err, kOpOpen);
}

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
    case EFBIG:
      return exitcode::kDiskFull;
    case EROFS:
      return exitcode::kWriteProtected;
    case EPIPE:
      return exitcode::kDeviceWriteFault;
    case EIO:
      if (Op == kOpWrite) return exitcode::kDeviceWriteFault;
      if (Op == kOpRead) return exitcode::kDeviceReadFault;
      return exitcode::kHardwareFailure;
    default:
      return exitcode::kHardwareFailure;
  }
}

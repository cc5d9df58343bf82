#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "rtl/errnomap_posix.h"
#include "rtl/exitcode.h"
#include "rtl/osfile.h"

namespace {

// Opens without blocking: a FIFO or device in a file's place must not hang the
// run. The handle stays non-blocking; OsRead and OsWrite wait where needed.
int OpenFile(const std::string& Path, int Flags, IoOp Op, OsHandle* H) {
  int Fd = ::open(Path.c_str(), Flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (Fd < 0) return DosErrorFromErrno(errno, Op);
  *H = Fd;
  return 0;
}

void WaitFor(OsHandle H, short Events) {
  struct pollfd P = {static_cast<int>(H), Events, 0};
  while (::poll(&P, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

int OsOpenRead(const std::string& Path, OsHandle* H) {
  return OpenFile(Path, O_RDONLY, kOpOpen, H);
}

int OsCreate(const std::string& Path, OsHandle* H) {
  return OpenFile(Path, O_WRONLY | O_CREAT | O_TRUNC, kOpCreate, H);
}

// Handles stay non-blocking (standard output may be so too): when one has
// nothing to give or no room yet, the call waits for it and tries again, as a
// blocking one would. A regular file never makes it wait.
int OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got) {
  for (;;) {
    ssize_t R = ::read(static_cast<int>(H), Buf, N);
    if (R >= 0) {
      *Got = static_cast<std::size_t>(R);
      return 0;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(H, POLLIN);
    } else if (errno != EINTR) {
      return DosErrorFromErrno(errno, kOpRead);
    }
  }
}

int OsWrite(OsHandle H, const char* Buf, std::size_t N) {
  while (N > 0) {
    ssize_t R = ::write(static_cast<int>(H), Buf, N);
    if (R < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitFor(H, POLLOUT);
        continue;
      }
      if (errno == EINTR) continue;
      return DosErrorFromErrno(errno, kOpWrite);
    }
    if (R == 0) return exitcode::kDiskFull;  // the write did not complete
    Buf += R;
    N -= static_cast<std::size_t>(R);
  }
  return 0;
}

int OsClose(OsHandle H) {
  if (::close(static_cast<int>(H)) < 0 && errno != EINTR) return DosErrorFromErrno(errno, kOpClose);
  return 0;
}

OsHandle OsStdout() {
  return STDOUT_FILENO;
}

bool OsIsTerminal(OsHandle H) {
  return ::isatty(static_cast<int>(H)) == 1;
}

bool OsSameFile(const std::string& A, const std::string& B) {
  struct stat SA, SB;
  if (::stat(B.c_str(), &SB) != 0 || ::stat(A.c_str(), &SA) != 0) return false;
  return SA.st_dev == SB.st_dev && SA.st_ino == SB.st_ino;
}

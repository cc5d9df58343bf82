#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/exitcode.h"
#include "os/errnomap_posix.h"
#include "os/osfile.h"

namespace {

// Opens without blocking: a FIFO or device in a file's place must not hang the
// run. The handle stays non-blocking; OsRead and OsWrite wait where needed.
// Answers the descriptor, or -1 with errno set.
int OpenFd(const std::string& Path, int Flags) {
  return ::open(Path.c_str(), Flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

// An existing file opened to be written is emptied when it is a regular file
// of one name; a second name makes it another file's, which is refused.
int EmptyIfPlain(int Fd) {
  struct stat St;
  if (::fstat(Fd, &St) != 0) return DosErrorFromErrno(errno, kOpCreate);
  if (!S_ISREG(St.st_mode)) return 0;
  if (St.st_nlink > 1) return exitcode::kAccessDenied;
  if (St.st_size != 0 && ::ftruncate(Fd, 0) != 0) return DosErrorFromErrno(errno, kOpCreate);
  return 0;
}

void WaitFor(OsHandle H, short Events) {
  struct pollfd P = {static_cast<int>(H), Events, 0};
  while (::poll(&P, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

int OsOpenRead(const std::string& Path, OsHandle* H) {
  int Fd = OpenFd(Path, O_RDONLY);
  if (Fd < 0) return DosErrorFromErrno(errno, kOpOpen);
  *H = Fd;
  return 0;
}

// A new file is made with O_EXCL, so that nothing already there is touched.
// An existing one is opened without following a symbolic link: a link planted
// after the caller's check is never written through.
int OsCreate(const std::string& Path, OsHandle* H) {
  int Fd = OpenFd(Path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  bool Existed = Fd < 0 && errno == EEXIST;
  if (Existed) Fd = OpenFd(Path, O_WRONLY | O_NOFOLLOW);
  if (Fd < 0) return DosErrorFromErrno(errno, kOpCreate);
  if (Existed) {
    if (int E = EmptyIfPlain(Fd)) {
      ::close(Fd);
      return E;
    }
  }
  *H = Fd;
  return 0;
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

int OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N) {
  return OsWrite(H, Buf, N);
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

DestKind OsInspectDestination(const std::string& Source, const std::string& Dest) {
  struct stat SD, SS;
  if (::lstat(Dest.c_str(), &SD) != 0) return DestKind::kFree;
  bool Link = S_ISLNK(SD.st_mode) || (S_ISREG(SD.st_mode) && SD.st_nlink > 1);
  if (S_ISLNK(SD.st_mode) && ::stat(Dest.c_str(), &SD) != 0) return DestKind::kLink;
  if (::stat(Source.c_str(), &SS) == 0 && SS.st_dev == SD.st_dev && SS.st_ino == SD.st_ino)
    return DestKind::kSource;
  return Link ? DestKind::kLink : DestKind::kFree;
}

// A standard handle that was closed gets a stand-in, so that no file the run
// opens can take its number. Output gets a handle open for reading only, on
// which every write fails as a write to a closed handle does.
void OsReserveStandardHandles() {
  for (int Fd = 0; Fd <= 2; ++Fd) {
    if (::fcntl(Fd, F_GETFD) != -1 || errno != EBADF) continue;
    int Flags = (Fd == STDOUT_FILENO ? O_RDONLY : O_RDWR);
    int Got = ::open("/dev/null", Flags | O_NOCTTY);
    if (Got < 0) Got = ::open("/", O_RDONLY | O_DIRECTORY);
    if (Got >= 0 && Got != Fd) {
      ::dup2(Got, Fd);
      ::close(Got);
    }
  }
}

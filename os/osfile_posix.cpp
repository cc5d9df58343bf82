#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lib/exitcode.h"
#include "os/errnomap_posix.h"
#include "os/osfile.h"

namespace {

OsError Fail(int Err, IoOp Op) {
  return {DosErrorFromErrno(Err, Op), Err};
}

// The descriptor names are taken relative to: the folder's, or the current
// folder's.
int DirFd(const OsFolder& In) {
  return In.H == kNoHandle ? AT_FDCWD : static_cast<int>(In.H);
}

FileId IdOf(const struct stat& St) {
  return {static_cast<std::uint64_t>(St.st_dev), static_cast<std::uint64_t>(St.st_ino)};
}

// Opens without blocking: a FIFO or device in a file's place must not hang the
// run. The handle stays non-blocking; OsRead and OsWrite wait where needed.
// Answers the descriptor, or -1 with errno set.
int OpenFd(const OsFolder& In, std::string_view Name, int Flags) {
  return ::openat(DirFd(In), std::string(Name).c_str(), Flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                  0666);
}

// The identity of an open file, or the error of asking for it.
OsError Identify(int Fd, IoOp Op, FileId* Id, struct stat* St) {
  if (::fstat(Fd, St) != 0) return Fail(errno, Op);
  *Id = IdOf(*St);
  return {};
}

OsError CloseAfter(int Fd, OsError E) {
  ::close(Fd);
  return E;
}

void WaitFor(OsHandle H, short Events) {
  struct pollfd P = {static_cast<int>(H), Events, 0};
  while (::poll(&P, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string OsSystemErrorText(int System) {
  return std::strerror(System);
}

OsError OsOpenFolder(std::string_view Path, OsFolder* F) {
  std::string P(Path.empty() ? "." : Path);
  int Fd = ::open(P.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return Fail(errno, kOpOpen);
  F->H = Fd;
  return {};
}

OsError OsEnterFolder(const OsFolder& In, std::string_view Name, OsFolder* F) {
  int Fd = ::openat(DirFd(In), std::string(Name).c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (Fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR) return {exitcode::kPathNotFound, kNotAFolder};
    return Fail(errno, kOpOpen);
  }
  F->H = Fd;
  return {};
}

OsError OsMakeFolder(const OsFolder& In, std::string_view Name) {
  if (::mkdirat(DirFd(In), std::string(Name).c_str(), 0777) != 0) return Fail(errno, kOpCreate);
  return {};
}

void OsCloseFolder(OsFolder* F) {
  if (F->H != kNoHandle) ::close(static_cast<int>(F->H));
  *F = OsFolder();
}

// A socket in a file's place cannot be opened at all (ENXIO): it is no
// regular file either.
OsError OsOpenRead(const OsFolder& In, std::string_view Name, OsHandle* H, FileId* Id) {
  int Fd = OpenFd(In, Name, O_RDONLY);
  if (Fd < 0) {
    if (errno == ENXIO) return {exitcode::kFileNotFound, kNotARegularFile};
    return Fail(errno, kOpOpen);
  }
  struct stat St;
  if (OsError E = Identify(Fd, kOpOpen, Id, &St)) return CloseAfter(Fd, E);
  if (!S_ISREG(St.st_mode)) return CloseAfter(Fd, {exitcode::kFileNotFound, kNotARegularFile});
  *H = Fd;
  return {};
}

// O_EXCL with O_NOFOLLOW fails on any name that exists, a link included, so
// that nothing already there is touched.
OsError OsCreateNew(const OsFolder& In, std::string_view Name, OsHandle* H, FileId* Id) {
  int Fd = OpenFd(In, Name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (Fd < 0) {
    if (errno == EEXIST) return {kFileExists, EEXIST};
    return Fail(errno, kOpCreate);
  }
  struct stat St;
  if (OsError E = Identify(Fd, kOpCreate, Id, &St)) return CloseAfter(Fd, E);
  *H = Fd;
  return {};
}

// Opened without following a symbolic link and without emptying it: one
// planted after the caller's look at the name is never written through, and a
// second name or another file slipped in for the moment of the open is seen
// on the descriptor before a byte changes. Only then is the file emptied.
OsError OsCreateOver(const OsFolder& In, std::string_view Name, const FileId& Seen, OsHandle* H,
                     FileId* Id) {
  int Fd = OpenFd(In, Name, O_WRONLY | O_NOFOLLOW);
  // A FIFO without reader or a socket put in the file's place cannot be opened.
  if (Fd < 0 && errno == ENXIO) return {exitcode::kAccessDenied, kNotTheFileSeen};
  if (Fd < 0) return Fail(errno, kOpCreate);
  struct stat St;
  if (OsError E = Identify(Fd, kOpCreate, Id, &St)) return CloseAfter(Fd, E);
  if (!S_ISREG(St.st_mode) || *Id != Seen)
    return CloseAfter(Fd, {exitcode::kAccessDenied, kNotTheFileSeen});
  if (St.st_nlink > 1) return CloseAfter(Fd, {exitcode::kAccessDenied, kMoreThanOneName});
  if (St.st_size != 0 && ::ftruncate(Fd, 0) != 0) return CloseAfter(Fd, Fail(errno, kOpCreate));
  *H = Fd;
  return {};
}

// Handles stay non-blocking (standard output may be so too): when one has
// nothing to give or no room yet, the call waits for it and tries again, as a
// blocking one would. A regular file never makes it wait.
OsError OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got) {
  for (;;) {
    ssize_t R = ::read(static_cast<int>(H), Buf, N);
    if (R >= 0) {
      *Got = static_cast<std::size_t>(R);
      return {};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(H, POLLIN);
    } else if (errno != EINTR) {
      return Fail(errno, kOpRead);
    }
  }
}

OsError OsWrite(OsHandle H, const char* Buf, std::size_t N) {
  while (N > 0) {
    ssize_t R = ::write(static_cast<int>(H), Buf, N);
    if (R < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitFor(H, POLLOUT);
        continue;
      }
      if (errno == EINTR) continue;
      return Fail(errno, kOpWrite);
    }
    if (R == 0) return {exitcode::kDiskFull, kWriteIncomplete};
    Buf += R;
    N -= static_cast<std::size_t>(R);
  }
  return {};
}

OsError OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N) {
  return OsWrite(H, Buf, N);
}

OsError OsClose(OsHandle H) {
  if (::close(static_cast<int>(H)) < 0 && errno != EINTR) return Fail(errno, kOpClose);
  return {};
}

OsHandle OsStdout() {
  return STDOUT_FILENO;
}

bool OsIsTerminal(OsHandle H) {
  return ::isatty(static_cast<int>(H)) == 1;
}

NameInfo OsLookUp(const OsFolder& In, std::string_view Name) {
  NameInfo I;
  std::string N(Name);
  struct stat St;
  if (::fstatat(DirFd(In), N.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0) return I;
  I.Exists = true;
  I.Link = S_ISLNK(St.st_mode) || (S_ISREG(St.st_mode) && St.st_nlink > 1);
  I.Kind = S_ISREG(St.st_mode)   ? NameKind::kRegular
           : S_ISDIR(St.st_mode) ? NameKind::kFolder
                                 : NameKind::kOther;
  if (S_ISLNK(St.st_mode) && ::fstatat(DirFd(In), N.c_str(), &St, 0) != 0) return I;
  I.Resolves = true;
  I.Id = IdOf(St);
  return I;
}

bool OsIsDirectory(std::string_view Path) {
  struct stat St;
  return ::stat(std::string(Path).c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool OsStandardFile(int Which, FileId* Id) {
  struct stat St;
  if (::fstat(Which, &St) != 0 || !S_ISREG(St.st_mode)) return false;
  *Id = IdOf(St);
  return true;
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

// Waits where standard error has no room yet, as standard output does, so
// that every line arrives whole; any other failure is dropped.
void OsSayOnStderr(std::string_view Line) {
  std::string Out(Line);
  Out.push_back('\n');
  OsWrite(STDERR_FILENO, Out.data(), Out.size());
}

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "os/errnomap_posix.h"
#include "os/osfile.h"

namespace {

OsError Fail(int Err, IoOp Op) {
  return {DosErrorFromErrno(Err, Op), Err};
}

// A folder that could not be opened or entered.
OsError FolderFail(int Err) {
  return {DosFolderErrorFromErrno(Err), Err};
}

// The descriptor names are taken relative to: the folder's, or the current
// folder's.
int DirFd(const OsFolder& In) {
  return In.IsHeld() ? static_cast<int>(In.Handle()) : AT_FDCWD;
}

FileId IdOf(const struct stat& St) {
  return {static_cast<std::uint64_t>(St.st_dev), static_cast<std::uint64_t>(St.st_ino)};
}

FileStamp StampOf(const struct stat& St) {
  return {IdOf(St), static_cast<std::uint64_t>(St.st_size),
          static_cast<std::int64_t>(St.st_ctim.tv_sec) * 1000000000 + St.st_ctim.tv_nsec,
          static_cast<std::int64_t>(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec};
}

// Opens without blocking: a FIFO or device in a file's place must not hang the
// run. The handle stays non-blocking; OsRead and OsWrite wait where needed.
// Answers the descriptor, or -1 with errno set.
int OpenFd(const OsFolder& In, std::string_view Name, int Flags) {
  return ::openat(DirFd(In), std::string(Name).c_str(), Flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                  0666);
}

// A folder open on Fd, with its identity; Fd is owned from here on.
OsOpenedFolder FolderOn(int Fd, IoOp Op) {
  OsFile F(Fd);
  struct stat St;
  if (::fstat(Fd, &St) != 0) return {{}, Fail(errno, Op)};
  return {OsFolder(std::move(F), {}, IdOf(St)), {}};
}

void WaitFor(OsHandle H, short Events) {
  struct pollfd P = {static_cast<int>(H), Events, 0};
  while (::poll(&P, 1, -1) < 0 && errno == EINTR) {
  }
}

// After a call on H failed: true when it is to be made again, a signal having
// stopped it or the handle having had no room or nothing to give (waited for
// now, for Events); false for a failure of its own, in errno.
bool Again(OsHandle H, short Events) {
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    WaitFor(H, Events);
    return true;
  }
  return errno == EINTR;
}

}  // namespace

bool OsIsShortOfResources(const OsError& E) {
  return E.System == EMFILE || E.System == ENFILE || E.System == ENOMEM;
}

std::string OsSystemErrorText(int System) {
  return std::strerror(System);
}

OsError OsFile::Close() {
  if (h_ == kNoHandle) return {};
  int Fd = static_cast<int>(std::exchange(h_, kNoHandle));
  if (::close(Fd) < 0 && errno != EINTR) return Fail(errno, kOpClose);
  return {};
}

void OsFile::Abandon() {
  if (h_ != kNoHandle) ::close(static_cast<int>(std::exchange(h_, kNoHandle)));
}

OsOpenedFolder OsOpenFolder(std::string_view Path) {
  std::string P(Path.empty() ? "." : Path);
  int Fd = ::open(P.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return {{}, FolderFail(errno)};
  return FolderOn(Fd, kOpOpen);
}

OsOpenedFolder OsEnterFolder(const OsFolder& In, std::string_view Name) {
  int Fd = ::openat(DirFd(In), std::string(Name).c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (Fd < 0) {
    int Err = errno;
    OsError E = FolderFail(Err);
    if (Err == ELOOP || Err == ENOTDIR) E = OsError::NotAFolder();
    return {{}, E};
  }
  return FolderOn(Fd, kOpOpen);
}

OsMade OsMakeFolder(const OsFolder& In, std::string_view Name) {
  if (::mkdirat(DirFd(In), std::string(Name).c_str(), 0777) == 0) return {};
  if (errno == EEXIST) return {true, {}};
  return {false, Fail(errno, kOpCreate)};
}

// A socket in a file's place cannot be opened at all (ENXIO): it is no
// regular file either.
OsOpenedFile OsOpenRead(const OsFolder& In, std::string_view Name) {
  OsOpenedFile R;
  int Fd = OpenFd(In, Name, O_RDONLY);
  if (Fd < 0) {
    int Err = errno;
    R.Error = Fail(Err, kOpOpen);
    if (Err == ENXIO) R.Error = OsError::NotARegularFile();
    return R;
  }
  OsFile F(Fd);
  struct stat St;
  if (::fstat(Fd, &St) != 0) {
    R.Error = Fail(errno, kOpOpen);
  } else if (!S_ISREG(St.st_mode)) {
    R.Error = OsError::NotARegularFile();
  } else {
    R.File = std::move(F);
    R.Stamp = StampOf(St);
  }
  return R;
}

// O_EXCL with O_NOFOLLOW fails on any name that exists, a link included, so
// that nothing already there is touched.
OsOpenedFile OsCreateNew(const OsFolder& In, std::string_view Name) {
  OsOpenedFile R;
  int Fd = OpenFd(In, Name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (Fd < 0) {
    if (errno == EEXIST)
      R.Taken = true;
    else
      R.Error = Fail(errno, kOpCreate);
    return R;
  }
  OsFile F(Fd);
  struct stat St;
  if (::fstat(Fd, &St) != 0) {
    R.Error = Fail(errno, kOpCreate);
    return R;
  }
  R.File = std::move(F);
  R.Stamp = StampOf(St);
  return R;
}

// Opened without following a symbolic link and without emptying it: one
// planted after the caller's look at the name is never written through, and a
// second name or another file slipped in for the moment of the open is seen
// on the descriptor before a byte changes. The file is not emptied: emptying
// frees its blocks only for the writes to take them again, and makes its close
// write it back; its writer cuts it when it is done instead.
// A FIFO without reader or a socket put in the file's place cannot be opened
// (ENXIO, which the table gives as 5 for a create).
OsOpenedFile OsCreateOver(const OsFolder& In, std::string_view Name, const FileId& Seen) {
  OsOpenedFile R;
  int Fd = OpenFd(In, Name, O_WRONLY | O_NOFOLLOW);
  if (Fd < 0) {
    int Err = errno;
    R.Error = Fail(Err, kOpCreate);
    if (Err == ENXIO) R.Error = OsError::NotTheFileSeen(kOpCreate);
    return R;
  }
  OsFile F(Fd);
  struct stat St;
  if (::fstat(Fd, &St) != 0) {
    R.Error = Fail(errno, kOpCreate);
  } else if (!S_ISREG(St.st_mode) || IdOf(St) != Seen) {
    R.Error = OsError::NotTheFileSeen(kOpCreate);
  } else if (St.st_nlink > 1) {
    R.Error = OsError::MoreThanOneName();
  } else {
    R.File = std::move(F);
    R.Stamp = StampOf(St);
  }
  return R;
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
    if (!Again(H, POLLIN)) return Fail(errno, kOpRead);
  }
}

OsError OsWrite(OsHandle H, const char* Buf, std::size_t N, std::size_t* Wrote) {
  std::size_t Done = 0;
  if (Wrote == nullptr) Wrote = &Done;
  *Wrote = 0;
  while (N > 0) {
    ssize_t R = ::write(static_cast<int>(H), Buf, N);
    if (R < 0) {
      if (Again(H, POLLOUT)) continue;
      return Fail(errno, kOpWrite);
    }
    if (R == 0) return OsError::WriteIncomplete();
    Buf += R;
    N -= static_cast<std::size_t>(R);
    *Wrote += static_cast<std::size_t>(R);
  }
  return {};
}

// A write that lands short goes on from the byte it stopped at, in the piece
// it stopped in, as OsWrite does.
OsError OsWritePieces(OsHandle H, const OsBytes* Pieces, std::size_t Count, std::size_t* Wrote) {
  constexpr std::size_t kAtOnce = 64;
  struct iovec V[kAtOnce];
  *Wrote = 0;
  std::size_t First = 0, Skip = 0;  // the piece to start at, and its bytes already written
  while (First < Count) {
    std::size_t N = 0;
    for (std::size_t I = First; I < Count && N < kAtOnce; ++I, ++N) {
      const std::size_t From = I == First ? Skip : 0;
      V[N] = {const_cast<char*>(Pieces[I].Data) + From, Pieces[I].Size - From};
    }
    ssize_t R = ::writev(static_cast<int>(H), V, static_cast<int>(N));
    if (R < 0) {
      if (Again(H, POLLOUT)) continue;
      return Fail(errno, kOpWrite);
    }
    std::size_t Left = static_cast<std::size_t>(R);
    *Wrote += Left;
    while (First < Count && Left >= Pieces[First].Size - Skip) {
      Left -= Pieces[First].Size - Skip;
      Skip = 0;
      ++First;
    }
    Skip += Left;
    if (R == 0 && First < Count) return OsError::WriteIncomplete();
  }
  return {};
}

OsError OsCutAt(OsHandle H, std::uint64_t Length) {
  while (::ftruncate(static_cast<int>(H), static_cast<off_t>(Length)) != 0) {
    if (errno != EINTR) return Fail(errno, kOpWrite);
  }
  return {};
}

OsError OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N) {
  return OsWrite(H, Buf, N);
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
  I.Stamp = StampOf(St);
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

// Here a folder's path is as typed; its root is its leading slashes.
OsFolderPath OsResolveFolderPath(std::string_view Path) {
  OsFolderPath P;
  P.Path.assign(Path);
  while (P.Root < Path.size() && Path[P.Root] == '/') ++P.Root;
  return P;
}

// Waits where standard error has no room yet, as standard output does, so
// that every line arrives whole; any other failure is dropped.
void OsSayOnStderr(std::string_view Line, bool) {
  std::string Out(Line);
  Out.push_back('\n');
  OsWrite(STDERR_FILENO, Out.data(), Out.size());
}

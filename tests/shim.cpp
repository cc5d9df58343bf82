// A library the end-to-end tests preload into the tool to make a race
// certain: at the very moment the tool opens a named file to write it over,
// the name is swapped for something else and put back just after, or the
// tool's first write to that file waits until the test ends the run. The
// environment variable TREVANT_SHIM says which, for which name:
//   swap:NAME:OTHER  NAME becomes a second name of the file OTHER for the open
//   fifo:NAME        NAME becomes a FIFO with a reader for the open
//   pause:NAME:MARK  the first write to NAME makes the file MARK, then waits
// Opens for reading are left alone, and so are creates but for pause.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Plan {
  std::string Kind, Name, Other;
};

const Plan& ThePlan() {
  static const Plan P = [] {
    Plan Q;
    const char* Env = std::getenv("TREVANT_SHIM");
    if (Env == nullptr) return Q;
    std::string S(Env);
    std::size_t A = S.find(':'), B = S.find(':', A + 1);
    Q.Kind = S.substr(0, A);
    Q.Name = S.substr(A + 1, B == std::string::npos ? std::string::npos : B - A - 1);
    if (B != std::string::npos) Q.Other = S.substr(B + 1);
    return Q;
  }();
  return P;
}

using OpenAtFn = int (*)(int, const char*, int, ...);
using WriteFn = ssize_t (*)(int, const void*, size_t);

int RealOpenAt(int Dir, const char* Path, int Flags, mode_t Mode) {
  static auto Real = reinterpret_cast<OpenAtFn>(::dlsym(RTLD_NEXT, "openat"));
  return Real(Dir, Path, Flags, Mode);
}

int PausedFd = -1;

bool IsTheName(const char* Path) {
  const char* Base = std::strrchr(Path, '/');
  return ThePlan().Name == (Base ? Base + 1 : Path);
}

int OpenAt(int Dir, const char* Path, int Flags, mode_t Mode) {
  const Plan& P = ThePlan();
  bool Writes = (Flags & O_ACCMODE) != O_RDONLY;
  if (P.Kind.empty() || !Writes || !IsTheName(Path)) return RealOpenAt(Dir, Path, Flags, Mode);
  if (P.Kind == "pause") {
    int Fd = RealOpenAt(Dir, Path, Flags, Mode);
    PausedFd = Fd;
    return Fd;
  }
  if ((Flags & O_CREAT) != 0) return RealOpenAt(Dir, Path, Flags, Mode);
  std::string Saved = std::string(Path) + ".shim-saved";
  ::renameat(Dir, Path, Dir, Saved.c_str());
  int Reader = -1;
  if (P.Kind == "swap") {
    ::linkat(AT_FDCWD, P.Other.c_str(), Dir, Path, 0);
  } else {
    ::mkfifoat(Dir, Path, 0644);
    Reader = RealOpenAt(Dir, Path, O_RDONLY | O_NONBLOCK, 0);
  }
  int Fd = RealOpenAt(Dir, Path, Flags, Mode);
  int Err = errno;
  ::unlinkat(Dir, Path, 0);
  ::renameat(Dir, Saved.c_str(), Dir, Path);
  if (Reader >= 0) ::close(Reader);
  errno = Err;
  return Fd;
}

}  // namespace

// The four names the C library opens files by, each taking its mode only
// with a create.
#define TREVANT_SHIM_OPEN(Name, Params, Dir)                                               \
  extern "C" int Name Params {                                                             \
    va_list Args;                                                                          \
    va_start(Args, Flags);                                                                 \
    mode_t Mode =                                                                          \
        (Flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(Args, int)) : 0; \
    va_end(Args);                                                                          \
    return OpenAt(Dir, Path, Flags, Mode);                                                 \
  }
TREVANT_SHIM_OPEN(open, (const char* Path, int Flags, ...), AT_FDCWD)
TREVANT_SHIM_OPEN(open64, (const char* Path, int Flags, ...), AT_FDCWD)
TREVANT_SHIM_OPEN(openat, (int Dir, const char* Path, int Flags, ...), Dir)
TREVANT_SHIM_OPEN(openat64, (int Dir, const char* Path, int Flags, ...), Dir)

extern "C" ssize_t write(int Fd, const void* Buf, size_t N) {
  static auto Real = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
  if (Fd >= 0 && Fd == PausedFd) {
    int Mark = RealOpenAt(AT_FDCWD, ThePlan().Other.c_str(), O_WRONLY | O_CREAT, 0644);
    if (Mark >= 0) ::close(Mark);
    for (;;) ::pause();  // until the test's break ends the process
  }
  return Real(Fd, Buf, N);
}

// A library the end-to-end tests preload into the tool to make a race
// certain: at the very moment the tool opens a named file to write it over,
// the name is swapped for something else and put back just after, or the
// tool's first write to that file waits until the test ends the run. The
// environment variable TREVANT_SHIM says which, for which name:
//   swap:NAME:OTHER  NAME becomes a second name of the file OTHER for the open
//   fifo:NAME        NAME becomes a FIFO with a reader for the open
//   pause:NAME:MARK[:AT]  the first write to NAME (the first to start at its
//                    byte AT or later) makes the file MARK, then waits
//   opened:NAME:MARK the open of NAME to be written, once it has returned,
//                    makes the file MARK, then waits
//   then:NAME:READ:FROM>TO,...  at the first open of NAME to be written, waits
//                    (up to 3 s; not at all when READ is empty) until a file
//                    named READ, opened for reading, has been closed, then
//                    renames each FROM to TO and goes on with the open
//   premake:NAME     a folder NAME is made at the very moment the tool makes it
//   eio:NAME:OFFSET  a read or write of NAME fails with EIO once the file's
//                    offset is OFFSET or more, as a bad sector does, and one
//                    before it stops short of OFFSET
//   writes:LOG       each write (or writev) to a file opened for writing is
//                    logged to LOG as a line of the file's name and the bytes
//                    written
// Opens for reading are left alone, and so are creates but for pause, opened
// and then.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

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

// The mark a pause plan makes, and the byte from which its write waits.
std::string PauseMark() {
  const std::string& O = ThePlan().Other;
  std::size_t Colon = O.rfind(':');
  return Colon == std::string::npos ? O : O.substr(0, Colon);
}
off_t PauseAt() {
  const std::string& O = ThePlan().Other;
  std::size_t Colon = O.rfind(':');
  return Colon == std::string::npos ? 0 : std::stoll(O.substr(Colon + 1));
}
// The descriptors of NAME opened for reading under an eio plan.
constexpr int kFaultyFds = 8;
std::atomic<int> FaultyFds[kFaultyFds] = {-1, -1, -1, -1, -1, -1, -1, -1};

void NoteFaulty(int Fd) {
  for (std::atomic<int>& F : FaultyFds) {
    int Free = -1;
    if (F.compare_exchange_strong(Free, Fd)) return;
  }
}

// What a read of N bytes from At may still give under an eio plan: -1 at
// the bad offset or after it, else the bytes up to it, as a disk hands out
// the sectors before a bad one.
ssize_t ShortOfFault(off_t At, size_t N) {
  const long long Bad = std::stoll(ThePlan().Other);
  if (At >= Bad) return -1;
  return static_cast<ssize_t>(std::min<long long>(static_cast<long long>(N), Bad - At));
}

bool IsFaulty(int Fd) {
  for (const std::atomic<int>& F : FaultyFds)
    if (Fd >= 0 && F.load() == Fd) return true;
  return false;
}
std::atomic<int> ReadFd{-1};
std::atomic<bool> ReadClosed{false}, Moved{false};

// The renames of a then plan, once, after the read it waits for.
void MoveThen() {
  const Plan& P = ThePlan();
  if (Moved.exchange(true)) return;
  std::size_t Colon = P.Other.find(':');
  std::string Wait = P.Other.substr(0, Colon), Moves = P.Other.substr(Colon + 1);
  if (!Wait.empty()) {
    auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!ReadClosed && std::chrono::steady_clock::now() < Until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (std::size_t At = 0; At < Moves.size();) {
    std::size_t Comma = Moves.find(',', At);
    std::string Move =
        Moves.substr(At, Comma == std::string::npos ? std::string::npos : Comma - At);
    std::size_t Arrow = Move.find('>');
    ::rename(Move.substr(0, Arrow).c_str(), Move.substr(Arrow + 1).c_str());
    At = Comma == std::string::npos ? Moves.size() : Comma + 1;
  }
}

// The files opened for writing under a writes plan, by descriptor.
std::mutex WrittenM;
std::string WrittenNames[64];

void NoteWritten(int Fd, const char* Path) {
  if (Fd < 0 || Fd >= 64) return;
  std::lock_guard<std::mutex> Lock(WrittenM);
  const char* Base = std::strrchr(Path, '/');
  WrittenNames[Fd] = Base ? Base + 1 : Path;
}

void LogWrite(int Fd, ssize_t Wrote, WriteFn Real) {
  if (Fd < 0 || Fd >= 64 || Wrote < 0) return;
  std::string Line;
  {
    std::lock_guard<std::mutex> Lock(WrittenM);
    if (WrittenNames[Fd].empty()) return;
    Line = WrittenNames[Fd] + " " + std::to_string(Wrote) + "\n";
  }
  int Log = RealOpenAt(AT_FDCWD, ThePlan().Name.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (Log < 0) return;
  Real(Log, Line.data(), Line.size());
  ::close(Log);
}

bool IsTheName(const char* Path) {
  const char* Base = std::strrchr(Path, '/');
  return ThePlan().Name == (Base ? Base + 1 : Path);
}

bool IsBaseName(const char* Path, const std::string& Name) {
  const char* Base = std::strrchr(Path, '/');
  return Name == (Base ? Base + 1 : Path);
}

// Makes the file MARK of the plan, then waits until the test's break ends
// the process.
[[noreturn]] void MarkAndWait() {
  int Mark = RealOpenAt(AT_FDCWD, PauseMark().c_str(), O_WRONLY | O_CREAT, 0644);
  if (Mark >= 0) ::close(Mark);
  for (;;) ::pause();
}

int OpenAt(int Dir, const char* Path, int Flags, mode_t Mode) {
  const Plan& P = ThePlan();
  bool Writes = (Flags & O_ACCMODE) != O_RDONLY;
  if (P.Kind == "then") {
    if (!Writes) {
      int Fd = RealOpenAt(Dir, Path, Flags, Mode);
      std::string Wait = P.Other.substr(0, P.Other.find(':'));
      if (Fd >= 0 && !Wait.empty() && IsBaseName(Path, Wait)) ReadFd = Fd;
      return Fd;
    }
    if (IsTheName(Path)) MoveThen();
    return RealOpenAt(Dir, Path, Flags, Mode);
  }
  if (P.Kind == "writes") {
    int Fd = RealOpenAt(Dir, Path, Flags, Mode);
    if (Writes) NoteWritten(Fd, Path);
    return Fd;
  }
  if (P.Kind == "eio") {
    int Fd = RealOpenAt(Dir, Path, Flags, Mode);
    if (Fd >= 0 && IsTheName(Path)) NoteFaulty(Fd);
    return Fd;
  }
  if (P.Kind.empty() || P.Kind == "premake" || !Writes || !IsTheName(Path))
    return RealOpenAt(Dir, Path, Flags, Mode);
  if (P.Kind == "pause") {
    int Fd = RealOpenAt(Dir, Path, Flags, Mode);
    PausedFd = Fd;
    return Fd;
  }
  if (P.Kind == "opened") {
    int Fd = RealOpenAt(Dir, Path, Flags, Mode);
    if (Fd >= 0) MarkAndWait();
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

WriteFn RealWrite() {
  static auto Real = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
  return Real;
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

// A call on the faulty Fd of N bytes from its offset: N cut to the bytes
// before the fault, or false with errno EIO when the fault is at hand.
static bool ClipToFault(int Fd, size_t& N) {
  ssize_t Short = ShortOfFault(::lseek(Fd, 0, SEEK_CUR), N);
  if (Short < 0) {
    errno = EIO;
    return false;
  }
  N = static_cast<size_t>(Short);
  return true;
}

extern "C" ssize_t write(int Fd, const void* Buf, size_t N) {
  if (Fd >= 0 && Fd == PausedFd && ::lseek(Fd, 0, SEEK_CUR) >= PauseAt()) MarkAndWait();
  if (IsFaulty(Fd) && !ClipToFault(Fd, N)) return -1;
  ssize_t Wrote = RealWrite()(Fd, Buf, N);
  if (ThePlan().Kind == "writes") LogWrite(Fd, Wrote, RealWrite());
  return Wrote;
}

// A gathering write is logged as one write; under a pause or an eio plan it
// is made piece by piece through write, as far as the pieces land whole.
extern "C" ssize_t writev(int Fd, const struct iovec* V, int N) {
  using WritevFn = ssize_t (*)(int, const struct iovec*, int);
  static auto Real = reinterpret_cast<WritevFn>(::dlsym(RTLD_NEXT, "writev"));
  if ((Fd >= 0 && Fd == PausedFd) || IsFaulty(Fd)) {
    ssize_t All = 0;
    for (int I = 0; I < N; ++I) {
      ssize_t Wrote = write(Fd, V[I].iov_base, V[I].iov_len);
      if (Wrote < 0) return All > 0 ? All : -1;
      All += Wrote;
      if (static_cast<size_t>(Wrote) < V[I].iov_len) break;
    }
    return All;
  }
  ssize_t Wrote = Real(Fd, V, N);
  if (ThePlan().Kind == "writes") LogWrite(Fd, Wrote, RealWrite());
  return Wrote;
}

extern "C" ssize_t read(int Fd, void* Buf, size_t N) {
  using ReadFn = ssize_t (*)(int, void*, size_t);
  static auto Real = reinterpret_cast<ReadFn>(::dlsym(RTLD_NEXT, "read"));
  if (IsFaulty(Fd) && !ClipToFault(Fd, N)) return -1;
  return Real(Fd, Buf, N);
}

extern "C" int close(int Fd) {
  using CloseFn = int (*)(int);
  static auto Real = reinterpret_cast<CloseFn>(::dlsym(RTLD_NEXT, "close"));
  if (ThePlan().Kind == "writes" && Fd >= 0 && Fd < 64) {
    std::lock_guard<std::mutex> Lock(WrittenM);
    WrittenNames[Fd].clear();
  }
  for (std::atomic<int>& F : FaultyFds) {
    int Was = Fd;
    F.compare_exchange_strong(Was, -1);
  }
  if (Fd >= 0 && Fd == ReadFd.load()) {
    ReadFd = -1;
    ReadClosed = true;
  }
  return Real(Fd);
}

extern "C" int mkdirat(int Dir, const char* Path, mode_t Mode) {
  using MkdirAtFn = int (*)(int, const char*, mode_t);
  static auto Real = reinterpret_cast<MkdirAtFn>(::dlsym(RTLD_NEXT, "mkdirat"));
  if (ThePlan().Kind == "premake" && IsTheName(Path)) Real(Dir, Path, Mode);
  return Real(Dir, Path, Mode);
}

#include <windows.h>

#include <string>

#include "lib/exitcode.h"
#include "lib/utf8.h"
#include "os/errormap_win32.h"
#include "os/osfile.h"
#include "os/widepath_win32.h"

namespace {

HANDLE AsHandle(OsHandle H) {
  return reinterpret_cast<HANDLE>(H);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Open(const std::string& Path, DWORD Access, DWORD Disposition, DWORD Flags) {
  return ::CreateFileW(WidePath(Path).c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       Disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | Flags,
                       nullptr);
}

// The file's identity and kind, without following a link when NoFollow is set.
bool Identify(const std::string& Path, bool NoFollow, BY_HANDLE_FILE_INFORMATION* Info) {
  DWORD Flags = FILE_FLAG_BACKUP_SEMANTICS | (NoFollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE F =
      ::CreateFileW(WidePath(Path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, Flags, nullptr);
  if (F == INVALID_HANDLE_VALUE) return false;
  bool Ok = ::GetFileInformationByHandle(F, Info) != 0;
  ::CloseHandle(F);
  return Ok;
}

bool IsLink(const BY_HANDLE_FILE_INFORMATION& I) {
  return (I.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
         ((I.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && I.nNumberOfLinks > 1);
}

bool Same(const BY_HANDLE_FILE_INFORMATION& A, const BY_HANDLE_FILE_INFORMATION& B) {
  return A.dwVolumeSerialNumber == B.dwVolumeSerialNumber && A.nFileIndexHigh == B.nFileIndexHigh &&
         A.nFileIndexLow == B.nFileIndexLow;
}

}  // namespace

int OsOpenRead(const std::string& Path, OsHandle* H) {
  HANDLE F = Open(Path, GENERIC_READ, OPEN_EXISTING, 0);
  if (F == INVALID_HANDLE_VALUE) return DosErrorFromLastError(::GetLastError());
  *H = reinterpret_cast<OsHandle>(F);
  return 0;
}

// A new file is made with CREATE_NEW, so that nothing already there is
// touched. An existing one is opened as itself, not as what a link names, and
// emptied only when it is a plain file of one name.
int OsCreate(const std::string& Path, OsHandle* H) {
  HANDLE F = Open(Path, GENERIC_WRITE, CREATE_NEW, 0);
  if (F == INVALID_HANDLE_VALUE) {
    DWORD Err = ::GetLastError();
    if (Err != ERROR_FILE_EXISTS && Err != ERROR_ALREADY_EXISTS) return DosErrorFromLastError(Err);
    F = Open(Path, GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (F == INVALID_HANDLE_VALUE) return DosErrorFromLastError(::GetLastError());
    BY_HANDLE_FILE_INFORMATION Info;
    int E = 0;
    if (!::GetFileInformationByHandle(F, &Info))
      E = DosErrorFromLastError(::GetLastError());
    else if (IsLink(Info))
      E = exitcode::kAccessDenied;
    else if (!::SetEndOfFile(F))
      E = DosErrorFromLastError(::GetLastError());
    if (E != 0) {
      ::CloseHandle(F);
      return E;
    }
  }
  *H = reinterpret_cast<OsHandle>(F);
  return 0;
}

int OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got) {
  DWORD Done = 0;
  if (!::ReadFile(AsHandle(H), Buf, static_cast<DWORD>(N), &Done, nullptr)) {
    DWORD Err = ::GetLastError();
    if (Err == ERROR_BROKEN_PIPE || Err == ERROR_HANDLE_EOF) {  // the writer has gone: the end
      *Got = 0;
      return 0;
    }
    return DosErrorFromLastError(Err);
  }
  *Got = Done;
  return 0;
}

int OsWrite(OsHandle H, const char* Buf, std::size_t N) {
  while (N > 0) {
    DWORD Chunk = N > (1u << 30) ? (1u << 30) : static_cast<DWORD>(N), Done = 0;
    if (!::WriteFile(AsHandle(H), Buf, Chunk, &Done, nullptr))
      return DosErrorFromLastError(::GetLastError());
    if (Done == 0) return exitcode::kDiskFull;  // the write did not complete
    Buf += Done;
    N -= Done;
  }
  return 0;
}

// A console shows characters, not bytes: the UTF-8 of the names goes to it as
// UTF-16, so that every name shows as it is, whatever the console's code page.
int OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N) {
  std::u16string U = Utf16FromUtf8(std::string_view(Buf, N));
  const auto* P = reinterpret_cast<const wchar_t*>(U.data());
  std::size_t Left = U.size();
  while (Left > 0) {
    DWORD Chunk = Left > 16384 ? 16384 : static_cast<DWORD>(Left), Done = 0;
    if (!::WriteConsoleW(AsHandle(H), P, Chunk, &Done, nullptr))
      return DosErrorFromLastError(::GetLastError());
    if (Done == 0) return exitcode::kDiskFull;
    P += Done;
    Left -= Done;
  }
  return 0;
}

int OsClose(OsHandle H) {
  if (!::CloseHandle(AsHandle(H))) return DosErrorFromLastError(::GetLastError());
  return 0;
}

OsHandle OsStdout() {
  return reinterpret_cast<OsHandle>(::GetStdHandle(STD_OUTPUT_HANDLE));
}

bool OsIsTerminal(OsHandle H) {
  DWORD Mode = 0;
  return ::GetConsoleMode(AsHandle(H), &Mode) != 0;
}

DestKind OsInspectDestination(const std::string& Source, const std::string& Dest) {
  BY_HANDLE_FILE_INFORMATION D, S;
  if (!Identify(Dest, true, &D)) return DestKind::kFree;
  bool Link = IsLink(D);
  if ((D.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !Identify(Dest, false, &D))
    return DestKind::kLink;
  if (Identify(Source, false, &S) && Same(S, D)) return DestKind::kSource;
  return Link ? DestKind::kLink : DestKind::kFree;
}

// A missing standard handle is never reused by the system for a file: writes
// to it fail, as they must.
void OsReserveStandardHandles() {}

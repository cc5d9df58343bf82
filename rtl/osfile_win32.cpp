/*
 * Carries out the file calls of the text files and the console with the Win32 API. Open serves
 * both OsOpenRead and OsCreate, and the handle then travels through OsRead, OsWrite and OsClose as
 * an integer that AsHandle turns back. When one of these calls fails, the last error is fetched at
 * once, before another call can replace it, and translated to a DOS number. OsIsTerminal and
 * OsSameFile answer false instead of reporting an error.
 */
#include <windows.h>

#include "rtl/exitcode.h"
#include "rtl/osfile.h"

namespace {

// The numbers 2 to 5 are DOS's own and pass unchanged; the rest are mapped.
int DosErrorFromLastError(DWORD Err) {
  switch (Err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_ACCESS_DENIED:
      return static_cast<int>(Err);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return exitcode::kPathNotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return exitcode::kAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return exitcode::kDiskFull;
    case ERROR_WRITE_PROTECT:
      return exitcode::kWriteProtected;
    case ERROR_NOT_READY:
      return exitcode::kWriteProtected + 2;  // drive not ready
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_WRITE_FAULT:
      return exitcode::kDeviceWriteFault;
    case ERROR_READ_FAULT:
      return exitcode::kDeviceReadFault;
    default:
      return exitcode::kHardwareFailure;
  }
}

HANDLE AsHandle(OsHandle H) {
  return reinterpret_cast<HANDLE>(H);
}

int Open(const std::string& Path, DWORD Access, DWORD Disposition, OsHandle* H) {
  // Others may read and write the file while it is open, but without FILE_SHARE_DELETE they cannot
  // delete or rename it until the handle is closed.
  HANDLE F = ::CreateFileA(Path.c_str(), Access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           Disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (F == INVALID_HANDLE_VALUE) return DosErrorFromLastError(::GetLastError());
  *H = reinterpret_cast<OsHandle>(F);
  return 0;
}

}  // namespace

int OsOpenRead(const std::string& Path, OsHandle* H) {
  return Open(Path, GENERIC_READ, OPEN_EXISTING, H);
}

int OsCreate(const std::string& Path, OsHandle* H) {
  return Open(Path, GENERIC_WRITE, CREATE_ALWAYS, H);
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
    // WriteFile takes a 32-bit count, so a larger N goes out in pieces of at most 1 GiB: 2.5 GiB
    // takes at least three calls.
    DWORD Chunk = N > (1u << 30) ? (1u << 30) : static_cast<DWORD>(N), Done = 0;
    if (!::WriteFile(AsHandle(H), Buf, Chunk, &Done, nullptr))
      return DosErrorFromLastError(::GetLastError());
    if (Done == 0) return exitcode::kDiskFull;  // the write did not complete
    Buf += Done;
    N -= Done;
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
  // GetConsoleMode succeeds only for a console, so output sent to a file or a pipe gives false.
  return ::GetConsoleMode(AsHandle(H), &Mode) != 0;
}

bool OsSameFile(const std::string& A, const std::string& B) {
  auto Identify = [](const std::string& Path, BY_HANDLE_FILE_INFORMATION* Info) {
    // Access 0 asks for attributes alone, which works even while another program holds the file
    // without sharing it; FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened too.
    HANDLE F =
        ::CreateFileA(Path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (F == INVALID_HANDLE_VALUE) return false;
    bool Ok = ::GetFileInformationByHandle(F, Info) != 0;
    ::CloseHandle(F);
    return Ok;
  };
  BY_HANDLE_FILE_INFORMATION IB, IA;
  if (!Identify(B, &IB) || !Identify(A, &IA)) return false;
  // A file index is unique only within its volume, so the serial number has to match as well.
  return IA.dwVolumeSerialNumber == IB.dwVolumeSerialNumber &&
         IA.nFileIndexHigh == IB.nFileIndexHigh && IA.nFileIndexLow == IB.nFileIndexLow;
}

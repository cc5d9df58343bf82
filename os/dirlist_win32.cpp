#include <windows.h>

#include <string>

#include "lib/utf8.h"
#include "os/dirlist.h"
#include "os/errormap_win32.h"

namespace {

constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Directories, hidden and system files never match; read-only files do. A
// link matches when what it names is an ordinary file: a dangling one never.
bool IsOrdinaryFile(const WIN32_FIND_DATAW& D, const std::wstring& Path) {
  constexpr DWORD kNever = FILE_ATTRIBUTE_DIRECTORY | kHidden | FILE_ATTRIBUTE_DEVICE;
  if ((D.dwFileAttributes & kNever) != 0) return false;
  if ((D.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  DWORD Target = ::GetFileAttributesW(Path.c_str());
  return Target != INVALID_FILE_ATTRIBUTES && (Target & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A folder to enter: no link or junction, not hidden, no leading full stop.
bool IsFolderToEnter(const WIN32_FIND_DATAW& D) {
  constexpr DWORD kNever = FILE_ATTRIBUTE_REPARSE_POINT | kHidden;
  return (D.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (D.dwFileAttributes & kNever) == 0 && D.cFileName[0] != L'.';
}

OsError Fail(DWORD Err) {
  return {DosErrorFromLastError(Err), static_cast<int>(Err)};
}

}  // namespace

std::string_view DirSeparators() {
  return "\\/:";
}

bool NamesFoldCase() {
  return true;
}

// Every entry is asked for ("*", long names only), so that the tool's own
// rule decides what matches, exactly as on other systems; the folder's full
// \\?\ form makes device names and trailing dots or spaces ordinary names.
OsListed OsListFolder(const OsFolder& F, const EntryWanted& Wanted, const EntryEach& Each) {
  std::u16string Where16 = Utf16FromUtf8(F.Where());
  const std::wstring Where(Where16.begin(), Where16.end());
  WIN32_FIND_DATAW D;
  HANDLE H = ::FindFirstFileExW((Where + L"*").c_str(), FindExInfoBasic, &D, FindExSearchNameMatch,
                                nullptr, 0);
  if (H == INVALID_HANDLE_VALUE) {
    DWORD E = ::GetLastError();
    if (E == ERROR_FILE_NOT_FOUND || E == ERROR_NO_MORE_FILES) return {true, {}};
    return {false, Fail(E)};
  }
  do {
    if (D.cFileName[0] == L'.' &&
        (D.cFileName[1] == 0 || (D.cFileName[1] == L'.' && D.cFileName[2] == 0)))
      continue;
    std::string Name = Utf8FromUtf16(reinterpret_cast<const char16_t*>(D.cFileName));
    if (!Wanted(Name)) continue;
    EntryKind K = IsFolderToEnter(D)                                     ? EntryKind::kFolder
                  : IsOrdinaryFile(D, Where + std::wstring(D.cFileName)) ? EntryKind::kFile
                                                                         : EntryKind::kOther;
    Each(Name, K);
  } while (::FindNextFileW(H, &D));
  DWORD E = ::GetLastError();
  ::FindClose(H);
  if (E == ERROR_NO_MORE_FILES) return {true, {}};
  return {true, Fail(E)};
}

#include <windows.h>

#include <string>
#include <string_view>

#include "lib/namematch.h"
#include "lib/utf8.h"
#include "os/errormap_win32.h"
#include "os/findfile.h"
#include "os/widepath_win32.h"

namespace {

// Directories, hidden and system files never match; read-only files do. A
// link matches when what it names is an ordinary file: a dangling one never.
bool IsOrdinaryFile(const WIN32_FIND_DATAW& D, const std::string& Dir, const std::string& Name) {
  constexpr DWORD kNever = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                           FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  if ((D.dwFileAttributes & kNever) != 0) return false;
  if ((D.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  DWORD Target = ::GetFileAttributesW(WideFilePath(Dir, Name).c_str());
  return Target != INVALID_FILE_ATTRIBUTES && (Target & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Letters in upper case by the system's own rule, for the whole of Unicode.
std::u16string Upper(std::u16string S) {
  if (!S.empty())
    ::CharUpperBuffW(reinterpret_cast<wchar_t*>(S.data()), static_cast<DWORD>(S.size()));
  return S;
}

OsError Fail(DWORD Err) {
  return {DosErrorFromLastError(Err), static_cast<int>(Err)};
}

}  // namespace

std::string_view DirSeparators() {
  return "\\/:";
}

// The system's own search does the DOS wildcard matching, on long and short
// names alike; a name is kept only when its long name matches too, so that an
// 8.3 alias never brings in FOO.PASCAL for *.PAS.
void ListMatches(std::string_view Spec, Listing& L) {
  SplitSpec(Spec, L);
  if (L.Pattern.empty()) return;
  std::u16string WantUpper = Upper(Utf16FromUtf8(L.Pattern));
  WIN32_FIND_DATAW D;
  HANDLE H = ::FindFirstFileW(WidePath(Spec).c_str(), &D);
  if (H == INVALID_HANDLE_VALUE) {
    DWORD Err = ::GetLastError();
    if (Err != ERROR_FILE_NOT_FOUND && Err != ERROR_NO_MORE_FILES) L.OpenError = Fail(Err);
    return;
  }
  do {
    std::u16string Long(reinterpret_cast<const char16_t*>(D.cFileName));
    if (!NameMatches(Upper(Long), WantUpper)) continue;
    std::string Name = Utf8FromUtf16(Long);
    if (IsOrdinaryFile(D, L.Dir, Name)) L.Names.Add(Name);
  } while (::FindNextFileW(H, &D));
  DWORD Err = ::GetLastError();
  if (Err != ERROR_NO_MORE_FILES) L.ReadError = Fail(Err);
  ::FindClose(H);
  FinishListing(L);
}

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "lib/namematch.h"
#include "lib/utf8.h"
#include "os/errormap_win32.h"
#include "os/findfile.h"
#include "os/widepath_win32.h"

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

// Letters in upper case by the system's own rule, for the whole of Unicode.
std::u16string Upper(std::u16string S) {
  if (!S.empty())
    ::CharUpperBuffW(reinterpret_cast<wchar_t*>(S.data()), static_cast<DWORD>(S.size()));
  return S;
}

std::wstring Wide(std::string_view Utf8) {
  std::u16string U = Utf16FromUtf8(Utf8);
  return std::wstring(U.begin(), U.end());
}

std::u16string Long(const WIN32_FIND_DATAW& D) {
  return std::u16string(reinterpret_cast<const char16_t*>(D.cFileName));
}

OsError Fail(DWORD Err) {
  return {DosErrorFromLastError(Err), static_cast<int>(Err)};
}

struct Walk {
  Walk(Listing& Into, bool R, bool U) : L(Into), Recursive(R), Unique(U) {}
  Listing& L;
  bool Recursive, Unique;
  OsFolder Root;             // the specification's folder, by its full \\?\ path
  std::u16string WantUpper;  // the pattern in upper case
  std::vector<FileId> Ids;   // the files of this specification, with Unique
};

// Searches Where (a full \\?\ path ending in a separator) for What; calls
// Each for every entry. False, with the error, when the search failed: at
// once (*Started false) or part way; a folder with no such entry is no failure.
template <class Fn>
bool Search(const std::wstring& Where, const std::wstring& What, OsError* Err, bool* Started,
            Fn Each) {
  WIN32_FIND_DATAW D;
  *Started = false;
  HANDLE H = ::FindFirstFileW((Where + What).c_str(), &D);
  if (H == INVALID_HANDLE_VALUE) {
    DWORD E = ::GetLastError();
    if (E == ERROR_FILE_NOT_FOUND || E == ERROR_NO_MORE_FILES) return true;
    *Err = Fail(E);
    return false;
  }
  *Started = true;
  do Each(D);
  while (::FindNextFileW(H, &D));
  DWORD E = ::GetLastError();
  ::FindClose(H);
  if (E == ERROR_NO_MORE_FILES) return true;
  *Err = Fail(E);
  return false;
}

// The system's own search does the DOS wildcard matching, on long and short
// names alike; a name is kept only when its long name matches too, so that an
// 8.3 alias never brings in FOO.PASCAL for *.PAS.
bool ListFolder(Walk& W, const std::string& Below) {
  ListedSpec& S = W.L.Specs.back();
  const std::wstring Where = Wide(W.Root.Where + Below);
  std::size_t First = W.L.Names.size();
  OsError Err;
  bool Started = false;
  // A pattern longer than a name may be is more than the system's search
  // takes: every name is listed then, and the tool's own rule matches them.
  std::wstring What = Wide(S.Pattern);
  if (What.size() > 255) What = L"*";
  bool Ok = Search(Where, What, &Err, &Started, [&](const WIN32_FIND_DATAW& D) {
    std::u16string Name16 = Long(D);
    if (!NameMatches(Upper(Name16), W.WantUpper)) return;
    if (!IsOrdinaryFile(D, Where + std::wstring(Name16.begin(), Name16.end()))) return;
    std::string Name = Utf8FromUtf16(Name16);
    if (W.Unique) {
      NameInfo I = OsLookUp(W.Root, Below + Name);
      if (I.Resolves) {
        if (W.L.Seen.Contains(I.Id)) {
          ++S.Repeats;
          return;
        }
        W.Ids.push_back(I.Id);
      }
    }
    W.L.Names.Add(Name);
  });
  if (!Ok && !Started && !Below.empty()) {
    // A folder below that cannot be searched: its files are not listed.
    S.Unopened.emplace_back(Below.substr(0, Below.size() - 1), Err);
    return true;
  }
  if (!Ok) {
    if (Started)
      S.ReadError = Err;
    else
      S.OpenError = Err;
    return false;
  }
  EndFolder(W.L, First, Below);
  if (!W.Recursive) return true;
  std::vector<std::string> Subfolders;
  Ok = Search(Where, L"*", &Err, &Started, [&](const WIN32_FIND_DATAW& D) {
    if (IsFolderToEnter(D)) Subfolders.push_back(Utf8FromUtf16(Long(D)));
  });
  if (!Ok) {
    S.ReadError = Err;
    return false;
  }
  std::sort(Subfolders.begin(), Subfolders.end());
  for (const std::string& Name : Subfolders)
    if (!ListFolder(W, Below + Name + "\\")) return false;
  return true;
}

}  // namespace

std::string_view DirSeparators() {
  return "\\/:";
}

// The search runs on the folder's full \\?\ form with the pattern, so that
// device names and trailing dots or spaces are ordinary names there too.
void ListMatches(std::string_view Spec, bool Recursive, bool Unique, Listing& L) {
  ListedSpec& S = StartSpec(Spec, L);
  Walk W(L, Recursive, Unique);
  W.WantUpper = Upper(Utf16FromUtf8(S.Pattern));
  if (OsError E = OsOpenFolder(S.Dir, &W.Root)) {
    S.OpenError = E;
    EndSpec(L);
    return;
  }
  if (!S.Pattern.empty()) ListFolder(W, "");
  OsCloseFolder(&W.Root);
  EndSpec(L);
  for (const FileId& Id : W.Ids) L.Seen.Add(Id);
}

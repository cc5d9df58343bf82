#include <windows.h>

#include <algorithm>
#include <string_view>

#include "rtl/exitcode.h"
#include "rtl/findfile.h"

int DosError = 0;

namespace {

// Directories, hidden and system files never match; read-only files do.
bool IsOrdinaryFile(const WIN32_FIND_DATAA& D) {
  constexpr DWORD kNever = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                           FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  return (D.dwFileAttributes & kNever) == 0;
}

}  // namespace

// The system's own search does the DOS wildcard matching. The names are taken
// at once and sorted, so that files the run creates are never visited.
void FindFirst(const PathStr& Path, std::uint8_t /*Attr*/, SearchRec& F) {
  std::string_view Spec = Path.view();
  std::size_t Cut = Spec.find_last_of("\\/:");
  F.Dir.assign(Cut == std::string_view::npos ? std::string_view() : Spec.substr(0, Cut + 1));
  F.Found.clear();
  F.Next = 0;
  F.Name.clear();
  std::string_view Pattern = Cut == std::string_view::npos ? Spec : Spec.substr(Cut + 1);
  if (!Pattern.empty()) {
    WIN32_FIND_DATAA D;
    HANDLE H = ::FindFirstFileA(std::string(Spec).c_str(), &D);
    if (H == INVALID_HANDLE_VALUE) {
      DosError = ::GetLastError() == ERROR_PATH_NOT_FOUND ? exitcode::kPathNotFound
                                                          : exitcode::kNoMoreFiles;
      return;
    }
    do {
      if (IsOrdinaryFile(D)) F.Found.emplace_back(D.cFileName);
    } while (::FindNextFileA(H, &D));
    ::FindClose(H);
  }
  std::sort(F.Found.begin(), F.Found.end());
  F.Found.shrink_to_fit();
  FindNext(F);
}

void FindNext(SearchRec& F) {
  if (F.Next >= F.Found.size()) {
    DosError = exitcode::kNoMoreFiles;
    F.Name.clear();
    return;
  }
  F.Name = std::move(F.Found[F.Next++]);
  DosError = 0;
}

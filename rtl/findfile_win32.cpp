#include <windows.h>

#include <string_view>

#include "rtl/exitcode.h"
#include "rtl/findfile.h"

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
  StartResults(F);
}

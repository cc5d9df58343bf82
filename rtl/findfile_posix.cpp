/*
 * Reads the whole directory into the record before the first match is returned, so that later
 * steps need only the list and no open directory.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

#include "rtl/exitcode.h"
#include "rtl/findfile.h"
#include "rtl/namematch.h"

namespace {

// Only regular files match, after following symbolic links; hidden entries
// (a leading full stop) never do.
bool IsOrdinaryFile(DIR* D, const dirent* E) {
  if (E->d_type == DT_REG) return true;
  // Only a link or an entry of unreported type costs a system call; a link whose target is gone
  // fails it and is left out.
  if (E->d_type != DT_LNK && E->d_type != DT_UNKNOWN) return false;
  struct stat St;
  return ::fstatat(::dirfd(D), E->d_name, &St, 0) == 0 && S_ISREG(St.st_mode);
}

}  // namespace

void FindFirst(const PathStr& Path, std::uint8_t /*Attr*/, SearchRec& F) {
  std::string_view Spec = Path.view();
  std::size_t Slash = Spec.rfind('/');
  std::string_view Pattern = Spec;
  F.Dir.clear();
  if (Slash != std::string_view::npos) {
    F.Dir.assign(Spec.substr(0, Slash + 1));
    Pattern = Spec.substr(Slash + 1);
  }
  F.Found.clear();
  F.Next = 0;
  F.Name.clear();

  DIR* D = ::opendir(F.Dir.empty() ? "." : F.Dir.c_str());
  if (D == nullptr) {
    DosError = exitcode::kPathNotFound;
    return;
  }
  // A specification ending in a slash has no pattern and matches nothing, but its directory must
  // still open.
  if (!Pattern.empty()) {
    while (const dirent* E = ::readdir(D)) {
      if (E->d_name[0] == '.') continue;
      // The name is tested first, so that only matching entries can need a look at the file.
      if (NameMatches(E->d_name, Pattern) && IsOrdinaryFile(D, E)) F.Found.emplace_back(E->d_name);
    }
  }
  ::closedir(D);
  StartResults(F);
}

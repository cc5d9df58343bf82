#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "lib/namematch.h"
#include "os/errnomap_posix.h"
#include "os/findfile.h"

namespace {

// Only regular files match, after following symbolic links; hidden entries
// (a leading full stop) never do. An entry whose type cannot be learnt because
// the directory may be listed but not searched matches, as it does when the
// listing reports the type itself: opening it then says why it cannot be read.
bool IsOrdinaryFile(DIR* D, const dirent* E) {
  if (E->d_type == DT_REG) return true;
  if (E->d_type != DT_LNK && E->d_type != DT_UNKNOWN) return false;
  struct stat St;
  if (::fstatat(::dirfd(D), E->d_name, &St, 0) != 0) return errno == EACCES;
  return S_ISREG(St.st_mode);
}

}  // namespace

std::string_view DirSeparators() {
  return "/";
}

void ListMatches(std::string_view Spec, Listing& L) {
  SplitSpec(Spec, L);
  DIR* D = ::opendir(L.Dir.empty() ? "." : L.Dir.c_str());
  if (D == nullptr) {
    L.OpenError = {DosErrorFromErrno(errno, kOpOpen), errno};
    return;
  }
  if (!L.Pattern.empty()) {
    for (;;) {
      errno = 0;
      const dirent* E = ::readdir(D);
      if (E == nullptr) {
        if (errno != 0) L.ReadError = {DosErrorFromErrno(errno, kOpRead), errno};
        break;
      }
      if (E->d_name[0] == '.') continue;
      if (NameMatches(E->d_name, L.Pattern) && IsOrdinaryFile(D, E)) L.Names.Add(E->d_name);
    }
  }
  ::closedir(D);
  FinishListing(L);
}

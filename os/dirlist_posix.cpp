#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/dirlist.h"
#include "os/errnomap_posix.h"

namespace {

// Only regular files match, after following symbolic links; a folder is one
// to enter only when it is no link. An entry whose type cannot be learnt
// because the directory may be listed but not searched is a file, as it is
// when the listing reports the type itself.
EntryKind KindOf(int Dir, const dirent* E) {
  if (E->d_type == DT_REG) return EntryKind::kFile;
  if (E->d_type == DT_DIR) return EntryKind::kFolder;
  if (E->d_type != DT_LNK && E->d_type != DT_UNKNOWN) return EntryKind::kOther;
  struct stat St;
  if (E->d_type == DT_UNKNOWN) {
    if (::fstatat(Dir, E->d_name, &St, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == EACCES ? EntryKind::kFile : EntryKind::kOther;
    if (S_ISDIR(St.st_mode)) return EntryKind::kFolder;
    if (S_ISREG(St.st_mode)) return EntryKind::kFile;
    if (!S_ISLNK(St.st_mode)) return EntryKind::kOther;
  }
  if (::fstatat(Dir, E->d_name, &St, 0) != 0)
    return errno == EACCES ? EntryKind::kFile : EntryKind::kOther;
  return S_ISREG(St.st_mode) ? EntryKind::kFile : EntryKind::kOther;
}

OsError Fail(int Err) {
  return {DosErrorFromErrno(Err, kOpRead), Err};
}

}  // namespace

std::string_view DirSeparators() {
  return "/";
}

bool NamesFoldCase() {
  return false;
}

// The folder is read through a copy of the held descriptor (a folder that
// may be read but not searched cannot be opened again through "."), from
// its start whatever an earlier listing left.
OsListed OsListFolder(const OsFolder& F, const EntryWanted& Wanted, const EntryEach& Each) {
  int Fd = F.IsHeld() ? ::fcntl(static_cast<int>(F.Handle()), F_DUPFD_CLOEXEC, 0)
                      : ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return {false, Fail(errno)};
  DIR* D = ::fdopendir(Fd);
  if (D == nullptr) {
    OsListed R{false, Fail(errno)};
    ::close(Fd);
    return R;
  }
  ::rewinddir(D);
  OsListed R{true, {}};
  for (;;) {
    errno = 0;
    const dirent* E = ::readdir(D);
    if (E == nullptr) {
      if (errno != 0) R.Error = Fail(errno);
      break;
    }
    if (E->d_name[0] == '.' || !Wanted(E->d_name)) continue;
    Each(E->d_name, KindOf(Fd, E));
  }
  ::closedir(D);
  return R;
}

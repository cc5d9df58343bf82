#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "lib/namematch.h"
#include "os/errnomap_posix.h"
#include "os/findfile.h"

namespace {

enum class EntryKind { kFile, kFolder, kOther };

// Only regular files match, after following symbolic links; a folder is one
// to enter only when it is no link. An entry whose type cannot be learnt
// because the directory may be listed but not searched is a file, as it is
// when the listing reports the type itself: opening it then says why it
// cannot be read.
EntryKind KindOf(DIR* D, const dirent* E) {
  if (E->d_type == DT_REG) return EntryKind::kFile;
  if (E->d_type == DT_DIR) return EntryKind::kFolder;
  if (E->d_type != DT_LNK && E->d_type != DT_UNKNOWN) return EntryKind::kOther;
  struct stat St;
  if (E->d_type == DT_UNKNOWN) {
    if (::fstatat(::dirfd(D), E->d_name, &St, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == EACCES ? EntryKind::kFile : EntryKind::kOther;
    if (S_ISDIR(St.st_mode)) return EntryKind::kFolder;
    if (S_ISREG(St.st_mode)) return EntryKind::kFile;
    if (!S_ISLNK(St.st_mode)) return EntryKind::kOther;
  }
  if (::fstatat(::dirfd(D), E->d_name, &St, 0) != 0)
    return errno == EACCES ? EntryKind::kFile : EntryKind::kOther;
  return S_ISREG(St.st_mode) ? EntryKind::kFile : EntryKind::kOther;
}

OsError Fail(int Err, IoOp Op) {
  return {DosErrorFromErrno(Err, Op), Err};
}

struct Walk {
  Listing& L;
  bool Recursive, Unique;
  std::vector<FileId> Ids;  // the files of this specification, with Unique
};

// Lists the folder open on Fd, whose path below the specification's folder is
// Below, then its subfolders. Closes Fd. False when the listing failed.
bool ListFolder(Walk& W, int Fd, const std::string& Below) {
  ListedSpec& S = W.L.Specs.back();
  DIR* D = ::fdopendir(Fd);
  if (D == nullptr) {
    S.ReadError = Fail(errno, kOpRead);
    ::close(Fd);
    return false;
  }
  std::size_t First = W.L.Names.size();
  std::vector<std::string> Subfolders;
  for (;;) {
    errno = 0;
    const dirent* E = ::readdir(D);
    if (E == nullptr) {
      if (errno == 0) break;
      S.ReadError = Fail(errno, kOpRead);
      ::closedir(D);
      return false;
    }
    if (E->d_name[0] == '.') continue;
    bool Wanted = NameMatches(E->d_name, S.Pattern);
    if (!Wanted && !W.Recursive) continue;
    EntryKind K = KindOf(D, E);
    if (K == EntryKind::kFolder && W.Recursive) Subfolders.emplace_back(E->d_name);
    if (K != EntryKind::kFile || !Wanted) continue;
    if (W.Unique) {
      struct stat St;
      if (::fstatat(::dirfd(D), E->d_name, &St, 0) == 0) {
        FileId Id{static_cast<std::uint64_t>(St.st_dev), static_cast<std::uint64_t>(St.st_ino)};
        if (W.L.Seen.Contains(Id)) {
          ++S.Repeats;
          continue;
        }
        W.Ids.push_back(Id);
      }
    }
    W.L.Names.Add(E->d_name);
  }
  EndFolder(W.L, First, Below);
  std::sort(Subfolders.begin(), Subfolders.end());
  bool Ok = true;
  for (const std::string& Name : Subfolders) {
    int Sub = ::openat(::dirfd(D), Name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Sub < 0) {
      // A folder replaced by a link or a file since it was listed is not one to enter.
      if (errno != ELOOP && errno != ENOTDIR)
        S.Unopened.emplace_back(Below + Name, Fail(errno, kOpOpen));
      continue;
    }
    if (!(Ok = ListFolder(W, Sub, Below + Name + "/"))) break;
  }
  ::closedir(D);
  return Ok;
}

}  // namespace

std::string_view DirSeparators() {
  return "/";
}

void ListMatches(std::string_view Spec, bool Recursive, bool Unique, Listing& L) {
  ListedSpec& S = StartSpec(Spec, L);
  std::string Dir = S.Dir.empty() ? "." : S.Dir;
  int Fd = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) {
    S.OpenError = Fail(errno, kOpOpen);
    EndSpec(L);
    return;
  }
  if (S.Pattern.empty()) {
    ::close(Fd);
    EndSpec(L);
    return;
  }
  Walk W{L, Recursive, Unique, {}};
  ListFolder(W, Fd, "");
  EndSpec(L);
  for (const FileId& Id : W.Ids) L.Seen.Add(Id);
}

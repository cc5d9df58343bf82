#include "document/skip.h"

#include "lib/bounded_string.h"
#include "os/dirlist.h"

namespace {

// A documentation file's name keeps at most the 79 bytes of a DOS path.
constexpr std::size_t kMaxDocName = PathStr::kCapacity;

}  // namespace

std::string_view SkipWords(Skip S) {
  switch (S) {
    case Skip::kTooLong:
      return "  Skipped: the name is too long";
    case Skip::kNotHere:
      return "  Skipped: the name is not a file name here";
    case Skip::kFolderLink:
      return "  Skipped: the destination folder is a link";
    case Skip::kFolderNotFolder:
      return "  Skipped: the destination folder is not a folder";
    case Skip::kSource:
      return "  Skipped: the destination is the source file";
    case Skip::kStdout:
      return "  Skipped: the destination is standard output";
    case Skip::kStderr:
      return "  Skipped: the destination is standard error";
    case Skip::kWritten:
      return "  Skipped: the destination was written by this run";
    case Skip::kLink:
      return "  Skipped: the destination is a link";
    case Skip::kNotRegular:
      return "  Skipped: the destination is not a regular file";
    case Skip::kNone:
      break;
  }
  return {};
}

Skip NameSkip(std::string_view Dest) {
  if (Dest.size() > kMaxDocName) return Skip::kTooLong;
  if (Dest.find_first_of(DirSeparators()) != std::string_view::npos) return Skip::kNotHere;
  return Skip::kNone;
}

// The source: creating it would empty it before it is read. The log: the
// run would write into its own console. A file this run has written: a
// second source of the same base name would replace it. A link: writing it
// would change the file it names, anyone's. A FIFO, socket or device:
// writing it would feed a program or a disk. A folder is left to the
// create, which fails on it.
Skip ExistingSkip(const Guarded& G, const NameInfo& D, const FileId* Source) {
  if (!D.Exists) return Skip::kNone;
  if (D.Resolves) {
    if (Source != nullptr && D.Stamp.Id == *Source) return Skip::kSource;
    if (G.HasStdout && D.Stamp.Id == G.StdoutId) return Skip::kStdout;
    if (G.HasStderr && D.Stamp.Id == G.StderrId) return Skip::kStderr;
    if (G.Written.Contains(D.Stamp.Id)) return Skip::kWritten;
  }
  if (D.Link) return Skip::kLink;
  return D.Kind == NameKind::kOther ? Skip::kNotRegular : Skip::kNone;
}

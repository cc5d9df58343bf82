// Why a match is not documented, decided before anything is opened for
// writing: from its documentation file's name alone, from the folders on the
// way, or from what an existing name leads to. Each reason has its words on
// the console line.
#ifndef TREVANT_DOCUMENT_SKIP_H_
#define TREVANT_DOCUMENT_SKIP_H_

#include <string_view>

#include "lib/fileidset.h"
#include "os/osfile.h"

enum class Skip {
  kNone,
  kTooLong,
  kNotHere,
  kFolderLink,
  kFolderNotFolder,
  kSource,
  kStdout,
  kStderr,
  kWritten,
  kLink,
  kNotRegular,
};

// The words after the progress line's names; empty for kNone.
std::string_view SkipWords(Skip S);

// What the name alone tells: a name past 79 bytes would be cut, lose its
// .INT and could name another source; one that holds a directory separator
// would be written outside its folder, or not be a file at all.
Skip NameSkip(std::string_view Dest);

// The files a documentation file must never be, besides its source: the
// files standard output and error write to, and those this run has written.
struct Guarded {
  bool HasStdout = false, HasStderr = false;
  FileId StdoutId, StderrId;
  FileIdSet Written;
};

// What an existing destination D must not be: the source Source (when
// known), a guarded file, a link, or a FIFO, socket or device.
Skip ExistingSkip(const Guarded& G, const NameInfo& D, const FileId* Source);

#endif  // TREVANT_DOCUMENT_SKIP_H_

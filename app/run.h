// One run of the tool: the command line's words (file specifications with
// their options, or --help, --version), the banner, the listing of every
// specification, the documentation file of each match and the total. A Run
// holds all that lasts for a run; a failed file or console operation ends it
// through RunError, which only RunTrevant catches. Words for people go to
// Say, never to the console.
#ifndef TREVANT_APP_RUN_H_
#define TREVANT_APP_RUN_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/diagnostics.h"
#include "app/extractor.h"
#include "app/readahead.h"
#include "lib/fileidset.h"
#include "lib/runerror.h"
#include "os/findfile.h"
#include "os/osfile.h"
#include "text/textin.h"
#include "text/textout.h"

// Why a match is not documented. Each has its words on the console line.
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

struct Run {
  Run(TextOut& Console, SayFn SayLine) : Con(Console), Say(std::move(SayLine)) {}
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  std::int32_t TotalFuncs = 0;  // markers counted over the whole run
  bool Quiet = false;           // only errors and specifications that matched nothing are said
  bool Recursive = false;       // the folders below each specification's are searched too
  Listing Found;                // the matches of every specification
  ReadAhead* Ahead = nullptr;   // the readers of the sources to come, when there are any
  std::size_t SpecAt = 0;       // the specification at work
  // One source and one documentation file are open at a time; their buffers
  // serve every file of the run.
  TextIn FI{kSourceUnit};
  TextOut FO{kDocUnit, 256 * 1024};
  TextOut& Con;
  SayFn Say;
  // What a destination must not be: the files standard output and error
  // write to, and the documentation files written so far.
  bool HasStdout = false, HasStderr = false;
  FileId StdoutId, StderrId;
  FileIdSet Written;
  // The folder of the specification at work and the folder below it of the
  // sources at work, held open (or why they could not be entered), and the
  // documentation folder for them: held once every folder on its way below
  // the current one is entered (DestAt of them), or the skip that a folder on
  // the way gives.
  OsFolder SpecDir, SubDir;
  const OsFolder* SourceDir = &SpecDir;
  OsError SourceDirError;
  OsFolder DestDir;
  // The root of the documentation folders, where DestDir starts for each
  // listed folder: the current folder, or the folder -o names, held open for
  // the whole run; DocPrefix is how that folder is named before a
  // documentation file's path on the console ("" for the current folder).
  OsFolder DocRoot;
  std::string DocPrefix;
  // What --strict counts: specifications that matched nothing, folders that
  // could not be listed, matches skipped.
  std::size_t NotDone = 0;
  std::size_t DestAt = 0;
  Skip DestSkip = Skip::kNone;
  // The files at work, named for the words beside a run-time error.
  std::string Source, Dest;
  // Room for a name as shown and a line for people, kept for the whole run
  // so that a file costs no allocation for them.
  std::string Shown, Said;
  Extracted Last;     // what the last documented unit gave
  SourceReport Read;  // and what its reader saw, taken before it was closed
};

// Writes the documentation file OutFile, in the documentation folder at work
// (below it, Below's folders are made first where missing), from the source
// Name in the source folder at work (as a reader prepared it, when P is set),
// and adds its markers to TotalFuncs;
// what the unit gave is then in R.Last. A destination that exists is looked
// at first: when it must not be written, nothing is opened for writing and
// the reason is returned.
Skip GrabInterface(Run& R, bool IncPreFace, bool GetComments, std::string_view Below,
                   std::string_view Name, std::string_view OutFile, Prepared* P = nullptr);

// Lists every specification, documents every match, then prints the total.
void SearchFiles(Run& R, const std::vector<std::string_view>& WildCards, bool Recursive);

// The part of SearchFiles after the listing: documents the matches in R.Found
// in order (or ends the run with a listing's error at its turn), then prints
// the total. WildCards are the words the specifications were given as.
void DocumentMatches(Run& R, const std::vector<std::string_view>& WildCards);

// The whole run for the command line's words, written to Console, with words
// for people to Say; returns the process exit code.
int RunTrevant(const std::vector<std::string>& Words, TextOut& Console, const SayFn& Say);

#endif  // TREVANT_APP_RUN_H_

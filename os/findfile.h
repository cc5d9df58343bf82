// The directory search: the ordinary files that match each file specification
// of a run (a directory part, then a name pattern with * and ?), taken once
// when the run starts. Within a folder its matches come in byte order; with
// Recursive, then its subfolders in byte order, depth first (hidden folders
// and links to folders are not entered). A specification's listing answers
// its matches, or why its folder could not be opened, or the error that
// stopped its reading part way.
#ifndef TREVANT_OS_FINDFILE_H_
#define TREVANT_OS_FINDFILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/fileidset.h"
#include "lib/namelist.h"
#include "os/osfile.h"

// One specification of the run.
struct ListedSpec {
  std::string Dir;      // the specification up to its last directory separator, as typed
  std::string Pattern;  // the rest: the name pattern
  std::size_t FirstFolder = 0, EndFolder = 0;  // its folders, Listing::Folders[First, End)
  std::size_t FirstName = 0;                   // where its names begin in Listing::Names
  // The folder could not be opened (no matches): why, for people; the search
  // itself is not an error.
  OsError OpenError;
  // A folder of it was opened but not read to its end: the run's error (no matches).
  OsError ReadError;
  // Matches left out because an earlier specification listed their files.
  std::size_t Repeats = 0;
  // Folders below it that could not be opened, and why: their files are not listed.
  std::vector<std::pair<std::string, OsError>> Unopened;
};

// A folder that holds matches.
struct ListedFolder {
  // Its path below its specification's folder, each folder's name followed by
  // the platform's separator; "" for that folder itself.
  std::string Below;
  std::size_t First = 0, End = 0;  // its matches, Listing::Names[First, End)
};

// Every name belongs to exactly one listed folder, and the folders' ranges
// follow one another: the names are in the order they are documented.
struct Listing {
  std::vector<ListedSpec> Specs;
  std::vector<ListedFolder> Folders;
  NameList Names;  // the matching names, as stored
  // With more than one specification: the files listed so far, so that a
  // file an earlier specification matched is not listed again.
  FileIdSet Seen;
  void Clear();
};

// Adds to L the listing of the specification Spec, used whole; with
// Recursive, of the folders below its folder too. When Unique is set, a file
// that an earlier specification listed is left out.
void ListMatches(std::string_view Spec, bool Recursive, bool Unique, Listing& L);

// The bytes that end a specification's directory part here: "/" on POSIX;
// "\", "/" and ":" on Windows. The first is the one the tool writes.
std::string_view DirSeparators();

// Calls Each with the name of every folder of Below, a path as in
// ListedFolder::Below: each folder's name followed by the platform's separator.
template <class Fn>
void ForEachFolder(std::string_view Below, Fn Each) {
  const char Sep = DirSeparators()[0];
  for (std::size_t At = 0, End; (End = Below.find(Sep, At)) != std::string_view::npos; At = End + 1)
    Each(Below.substr(At, End - At));
}

// Holds in *To the folder Below of From, each folder on the way entered
// relative to the one above it, never through a link; the first failure is
// the answer, and *To is then the default folder.
OsError EnterBelow(const OsFolder& From, std::string_view Below, OsFolder* To);

// For the platform sides: a new specification in L, Spec split at the last
// of the separators into its Dir and Pattern.
ListedSpec& StartSpec(std::string_view Spec, Listing& L);
// For the platform sides: the names added since First are the matches of
// the folder Below; puts them in byte order and records the folder when it
// holds any.
void EndFolder(Listing& L, std::size_t First, std::string Below);
// For the platform sides, once the specification is listed: drops all its
// matches when its listing failed.
void EndSpec(Listing& L);

#endif  // TREVANT_OS_FINDFILE_H_

// The directory search: the ordinary files that match a file specification
// (a directory part, then a name pattern with * and ?), taken once, in byte
// order. A listing answers its matches, or why the folder could not be
// opened, or the error that stopped its reading part way.
#ifndef TREVANT_OS_FINDFILE_H_
#define TREVANT_OS_FINDFILE_H_

#include <string>
#include <string_view>

#include "lib/namelist.h"
#include "os/osfile.h"

struct Listing {
  std::string Dir;      // the specification up to its last directory separator, as typed
  std::string Pattern;  // the rest: the name pattern
  NameList Names;       // the matching names, as stored, in byte order
  // The folder could not be opened (Names is empty): why, for people; the
  // search itself is not an error.
  OsError OpenError;
  // The folder was opened but not read to its end: the run's error (Names is empty).
  OsError ReadError;
};

// Fills L for the specification Spec, used whole.
void ListMatches(std::string_view Spec, Listing& L);

// The bytes that end a specification's directory part here: "/" on POSIX;
// "\", "/" and ":" on Windows.
std::string_view DirSeparators();

// For the platform sides: empties L and splits Spec at the last of the
// separators into L.Dir and L.Pattern.
void SplitSpec(std::string_view Spec, Listing& L);
// For the platform sides, once L.Names holds every match: puts them in byte
// order, or drops them all when the listing failed.
void FinishListing(Listing& L);

#endif  // TREVANT_OS_FINDFILE_H_

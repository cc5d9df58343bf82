// The entries of a folder held open, as the platform lists them, and the
// bytes that end a directory part there. What an entry is comes from the
// platform (an ordinary file, a folder to enter, anything else); which names
// match, their order and the walk below are the caller's. May be called by
// several threads at once on folders they hold.
#ifndef TREVANT_OS_DIRLIST_H_
#define TREVANT_OS_DIRLIST_H_

#include <functional>
#include <string_view>

#include "os/osfile.h"

// An ordinary file is a regular file once links are followed (or one whose
// kind cannot be learnt because the folder may be listed but not searched:
// opening it then says why); a folder to enter is no link and not hidden.
// Hidden entries (a leading full stop on POSIX; hidden or system attributes,
// and folders with a leading full stop, on Windows) are ordinary neither.
enum class EntryKind { kFile, kFolder, kOther };

// The listing of a folder: Started false when it could not be begun (the
// folder cannot be read at all), else the error that stopped it part way.
struct OsListed {
  bool Started = false;
  OsError Error;
};

// Calls Each(Name, Kind) for every entry of F for which Wanted(Name) holds,
// in the platform's order; on Windows with each long name only (an 8.3 alias
// is never an entry). The kind of an entry not wanted is never asked for.
using EntryWanted = std::function<bool(std::string_view Name)>;
using EntryEach = std::function<void(std::string_view Name, EntryKind Kind)>;
OsListed OsListFolder(const OsFolder& F, const EntryWanted& Wanted, const EntryEach& Each);

// The bytes that end a specification's directory part here: "/" on POSIX;
// "\", "/" and ":" on Windows. The first is the one the tool writes.
std::string_view DirSeparators();

// True where the file system takes names that differ only in ASCII letter
// case for one name (Windows); false on POSIX.
bool NamesFoldCase();

#endif  // TREVANT_OS_DIRLIST_H_

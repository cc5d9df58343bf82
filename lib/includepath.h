// Where an include's name leads below a folder held open: the name's folders
// (separated by / or \ on every platform) joined to the path of the folder it
// is looked for in, with . dropped and .. taking one folder off, never above
// the held folder; and the forms of a name that are looked for. Pure and total.
#ifndef TREVANT_LIB_INCLUDEPATH_H_
#define TREVANT_LIB_INCLUDEPATH_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// True when Name begins at a root or a drive (/x, \x, C:x): it names no
// place below a folder.
bool IsAbsoluteName(std::string_view Name);

// The path of Name below the held folder, for a name looked for in the
// folder Below below it (folder names each followed by / or \, "" for the
// held folder itself): the folders and the file's name, each folder followed
// by '/'. False when the path would climb above the held folder (then
// *Climbs, when given, is set), or names no file (it ends in a separator, .
// or ..).
bool PathBelow(std::string_view Below, std::string_view Name, std::string& Path,
               bool* Climbs = nullptr);

// The part of Path up to its last '/' and the rest: the folder and the name.
std::string_view FolderOfPath(std::string_view Path);
std::string_view NameOfPath(std::string_view Path);

// The forms of Name looked for, in order: as written, in lower case, then
// each with ".inc" added when its last part has no extension; a form equal
// to an earlier one is left out. Returns how many of Forms are set.
std::size_t IncludeForms(std::string_view Name, std::array<std::string, 4>& Forms);

#endif  // TREVANT_LIB_INCLUDEPATH_H_

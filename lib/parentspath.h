// Where --parents puts the documentation files of a file specification's
// directory part, below the documentation folder: the directory part's
// folder names in order, so that sources of one name in different folders
// get documentation files of their own. Pure.
#ifndef TREVANT_LIB_PARENTSPATH_H_
#define TREVANT_LIB_PARENTSPATH_H_

#include <string>
#include <string_view>

// Dir's names (split at any byte of Separators), each followed by
// Separators[0], with empty and "." names left out, and so a root; with
// Drives, a first name that ends in ':' (a drive) is left out too.
std::string ParentsPath(std::string_view Dir, std::string_view Separators, bool Drives);

// Whether a name of Dir (split as above) is "..", which would climb above
// the documentation folder.
bool ClimbsUp(std::string_view Dir, std::string_view Separators);

#endif  // TREVANT_LIB_PARENTSPATH_H_

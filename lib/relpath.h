// The path of a file as seen from a folder, for a link between two files the
// run wrote or read: both paths made full from the current folder when they
// are relative, "." and ".." resolved by their names, then as many ".." as
// the folder has parts beyond those the two share. Pure and total.
#ifndef TREVANT_LIB_RELPATH_H_
#define TREVANT_LIB_RELPATH_H_

#include <string>
#include <string_view>

// The path of To from the folder From, parts joined by '/'. Seps are the
// bytes that part a path; Cwd is the current folder's full path. A path
// that begins with a separator or a drive letter and colon is full; when the
// two full paths begin differently (two drives), To's full path.
std::string RelativePath(std::string_view From, std::string_view To, std::string_view Cwd,
                         std::string_view Seps);

#endif  // TREVANT_LIB_RELPATH_H_

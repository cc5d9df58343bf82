// The directory search: the ordinary files that match a file specification,
// one at a time. FindFirst takes the specification (directory part, then a
// name pattern with * and ?); FindFirst and FindNext answer the search's
// status: 0 with the next match in the record, or non-zero when none is left.
#ifndef TREVANT_OS_FINDFILE_H_
#define TREVANT_OS_FINDFILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/bounded_string.h"
#include "lib/namelist.h"

// Search attribute for ordinary files. It is the only one the tool asks for,
// and the search always behaves as asked for it: directories, volume labels,
// hidden and system files have no place in a run.
inline constexpr std::uint8_t Archive = 0x20;

struct SearchRec {
  std::string_view Name;  // the matching entry's name as stored, without a directory
  std::string Dir;        // the specification's directory part as typed; "" for the current one
  // Non-zero when the directory could be opened but not read to its end: the
  // DOS error number of that failure. The names read before it are not used.
  int ReadError = 0;
  // The search's own state: the names matched when it started, in byte order.
  NameList Found;
  std::size_t Next = 0;
};

// 0 after a match; exitcode::kNoMoreFiles or kPathNotFound when none is left.
int FindFirst(const PathStr& Path, std::uint8_t Attr, SearchRec& F);
int FindNext(SearchRec& F);

#endif  // TREVANT_OS_FINDFILE_H_

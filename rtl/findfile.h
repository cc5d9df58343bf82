// The directory search: the ordinary files that match a file specification,
// one at a time. FindFirst takes the specification (directory part, then a
// name pattern with * and ?), and FindFirst and FindNext set DosError: 0 with
// the next match in the record, or non-zero when there is none left.
#ifndef TREVANT_RTL_FINDFILE_H_
#define TREVANT_RTL_FINDFILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/bounded_string.h"

// Search attribute for ordinary files, the only kind the search returns.
inline constexpr std::uint8_t Archive = 0x20;

struct SearchRec {
  std::string Name;  // the matching entry's name as stored, without a directory
  std::string Dir;   // the specification's directory part as typed; "" for the current one
  // The search's own state: the names matched when it started, in byte order.
  std::vector<std::string> Found;
  std::size_t Next = 0;
};

// 0 after a match; exitcode::kNoMoreFiles or kPathNotFound when none is left.
extern int DosError;

void FindFirst(const PathStr& Path, std::uint8_t Attr, SearchRec& F);
void FindNext(SearchRec& F);

// For the platform's FindFirst: once F.Found holds every match, puts them in
// byte order and returns the first.
void StartResults(SearchRec& F);

#endif  // TREVANT_RTL_FINDFILE_H_

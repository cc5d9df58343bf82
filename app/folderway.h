// The folders entered one below the other from a starting folder, one for
// each name of a path, of which only the deepest few stay open: moving to
// another path keeps the deepest open folder the two paths share and enters
// only the names after it, so that a walk over a tree costs about one open
// per folder however deep it goes.
#ifndef TREVANT_APP_FOLDERWAY_H_
#define TREVANT_APP_FOLDERWAY_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "os/osfile.h"

class FolderWay {
 public:
  // How many of the deepest folders stay open (1 unless told): the folder at
  // the end of the way and those just above it.
  void Hold(std::size_t Levels) { hold_ = Levels; }
  void Clear();

  // The names of Below (each followed by the separator the way was entered
  // with) that the way holds already, counted up to its deepest open folder
  // on the path they share.
  std::size_t Shared(std::string_view Below) const;
  // Leaves only the first N folders of the way.
  void Keep(std::size_t N);
  // Enters the folder Name below the way's end, or below Start when the way
  // is empty, never through a link: the new end of the way, or the error.
  OsError Enter(const OsFolder& Start, std::string_view Name, char Sep);

  std::size_t Depth() const { return levels_.size(); }
  // The folder at the end of the way; Start when the way is empty.
  const OsFolder& End(const OsFolder& Start) const {
    return levels_.empty() ? Start : levels_.back();
  }

 private:
  std::vector<OsFolder> levels_;   // the folder of each name of below_, in order
  std::vector<std::size_t> ends_;  // where each name of below_ ends: its separator
  std::string below_;
  std::size_t hold_ = 1;
};

#endif  // TREVANT_APP_FOLDERWAY_H_

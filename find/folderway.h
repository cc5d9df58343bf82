// The one way into a path's folders: entered one below the other from a
// starting folder, one for each name of the path, never through a link, of
// which only the deepest few stay open. Moving to another path keeps the
// deepest open folder the two paths share and enters only the names after
// it, so that a walk over a tree costs about one open per folder however
// deep it goes. A missing folder is made on the way here too. A few folders
// entered by path can be held besides, most recently used first.
#ifndef TREVANT_FIND_FOLDERWAY_H_
#define TREVANT_FIND_FOLDERWAY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/dirlist.h"
#include "os/osfile.h"

// Calls Each with the name of every folder of Below, a path of folders each
// followed by the separator Sep.
template <class Fn>
void ForEachFolder(std::string_view Below, Fn Each, char Sep = DirSeparators()[0]) {
  for (std::size_t At = 0, End; (End = Below.find(Sep, At)) != std::string_view::npos; At = End + 1)
    Each(Below.substr(At, End - At));
}

class FolderWay {
 public:
  // The folder Below of Start (each folder's name followed by Sep), entered
  // by a way of its own; the first failure is the answer.
  static OsOpenedFolder Open(const OsFolder& Start, std::string_view Below, char Sep);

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
  // Goes to the folder Below of Start: keeps the folders the way shares with
  // it and enters the rest; the first failure is the answer.
  OsError GoTo(const OsFolder& Start, std::string_view Below, char Sep);
  // Makes the folder Name below the way's end and enters it. A name there
  // already (made meanwhile by another program) is entered when it is a
  // folder and no link; else *There says what it is and the way stays.
  OsError Make(const OsFolder& Start, std::string_view Name, char Sep, NameInfo* There);

  std::size_t Depth() const { return levels_.size(); }
  // Gives up the folder at the end of the way (none when it is empty),
  // leaving the way empty.
  OsFolder Release();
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

// Up to a few folders, each entered by a FolderWay below a starting folder
// and held open by its path there, most recently used first: a folder held
// is the one found again by its path, even when another has taken its name
// meanwhile, as for every folder the run holds.
class HeldFolders {
 public:
  // How many are held at most (none unless told).
  void Hold(std::size_t Most);
  // The folder Below of Start (each name followed by Sep): the one held, or
  // entered now from the deepest held folder on its way, or from Start. With
  // Keep, a folder held becomes the most recently used and one entered is
  // held, giving up the least recently used when Most are; without, nothing
  // held changes and one entered is given Own. *Folder is the folder, valid
  // until the next call; the first failure on the way is the answer.
  OsError Open(const OsFolder& Start, std::string_view Below, char Sep, bool Keep, OsFolder& Own,
               const OsFolder*& Folder);

 private:
  struct Held {
    FileId Start;       // the identity of the folder it was entered from
    std::string Below;  // its path there
    OsFolder Folder;
  };
  std::vector<Held> held_;
  std::size_t most_ = 0;
};

#endif  // TREVANT_FIND_FOLDERWAY_H_

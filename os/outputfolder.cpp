#include "os/outputfolder.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "os/dirlist.h"

namespace {

// A drive's colon is part of the name before it ("C:"), so that a drive is
// never made.
bool IsSeparator(char C) {
  return C != ':' && DirSeparators().find(C) != std::string_view::npos;
}

}  // namespace

OsOpenedFolder OsOpenMadeFolder(std::string_view Path) {
  if (Path.empty() || OsIsDirectory(Path)) return OsOpenFolder(Path);
  // The names of Path, as the places where each begins and ends.
  std::vector<std::pair<std::size_t, std::size_t>> Names;
  for (std::size_t At = 0; At < Path.size();) {
    while (At < Path.size() && IsSeparator(Path[At])) ++At;
    std::size_t End = At;
    while (End < Path.size() && !IsSeparator(Path[End])) ++End;
    if (End > At) Names.emplace_back(At, End);
    At = End;
  }
  // The first missing one: every folder before it is there.
  std::size_t Missing = Names.size();
  while (Missing > 0 && !OsIsDirectory(Path.substr(0, Names[Missing - 1].second))) --Missing;
  std::string_view Base = Missing < Names.size() ? Path.substr(0, Names[Missing].first) : Path;
  OsOpenedFolder Held = OsOpenFolder(Base);
  for (std::size_t N = Missing; N < Names.size() && !Held.Error; ++N) {
    std::string_view Name = Path.substr(Names[N].first, Names[N].second - Names[N].first);
    // A folder that another program made meanwhile serves as well; a name
    // that is there but cannot be entered says why, else the make does.
    OsMade Made = OsMakeFolder(Held.Folder, Name);
    OsOpenedFolder Next = OsEnterFolder(Held.Folder, Name);
    if (Next.Error && Made.Error && !OsLookUp(Held.Folder, Name).Exists) Next.Error = Made.Error;
    Held = std::move(Next);
  }
  return Held;
}

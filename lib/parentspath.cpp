/*
 * Splits a directory part into names and either joins the kept ones again or looks for "..". Both
 * public functions walk the same names through ForEachName; ParentsPath copies ".." like any other
 * name, so only ClimbsUp tells a caller about it.
 */
#include "lib/parentspath.h"

namespace {

// Calls Each with every name of Dir, in order, empty ones included.
template <typename Fn>
void ForEachName(std::string_view Dir, std::string_view Separators, Fn Each) {
  std::size_t At = 0;
  // With <= the empty name after a last separator is visited too, and an empty Dir gives one empty
  // name.
  while (At <= Dir.size()) {
    std::size_t End = Dir.find_first_of(Separators, At);
    if (End == std::string_view::npos) End = Dir.size();
    Each(Dir.substr(At, End - At));
    At = End + 1;
  }
}

}  // namespace

std::string ParentsPath(std::string_view Dir, std::string_view Separators, bool Drives) {
  std::string Path;
  bool First = true;
  ForEachName(Dir, Separators, [&](std::string_view Name) {
    const bool Drive = First && Drives && Name.ends_with(':');
    // Cleared before the return below, so an empty first name uses up the drive's place: "/C:/"
    // keeps "C:".
    First = false;
    if (Name.empty() || Name == "." || Drive) return;
    Path.append(Name).push_back(Separators[0]);
  });
  return Path;
}

bool ClimbsUp(std::string_view Dir, std::string_view Separators) {
  bool Up = false;
  ForEachName(Dir, Separators, [&](std::string_view Name) { Up = Up || Name == ".."; });
  return Up;
}

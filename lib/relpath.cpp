/*
 * Computes a relative link from two paths by text alone, without asking the file system. Full
 * turns each path into a root and a list of resolved parts, and RelativePath drops the parts both
 * lists begin with. The parts are views into the caller's strings, so these must outlive the
 * lists.
 */
#include "lib/relpath.h"

#include <vector>

namespace {

struct FullPath {
  std::string_view Root;  // "", or the drive "C:"
  std::vector<std::string_view> Parts;
};

// Setting bit 0x20 maps A..Z onto a..z, so one range test covers both cases.
bool HasDrive(std::string_view P) {
  return P.size() >= 2 && P[1] == ':' && ((P[0] | 0x20) >= 'a' && (P[0] | 0x20) <= 'z');
}

bool IsFull(std::string_view P, std::string_view Seps) {
  return HasDrive(P) || (!P.empty() && Seps.find(P[0]) != std::string_view::npos);
}

void AddParts(FullPath& F, std::string_view P, std::string_view Seps) {
  if (HasDrive(P)) {
    F.Root = P.substr(0, 2);
    P.remove_prefix(2);
  }
  while (!P.empty()) {
    std::size_t E = P.find_first_of(Seps);
    std::string_view Part = P.substr(0, E);
    P.remove_prefix(E == std::string_view::npos ? P.size() : E + 1);
    if (Part.empty() || Part == ".") continue;
    if (Part == "..") {
      // A ".." with nothing left to remove is dropped, so a path cannot climb above its root.
      if (!F.Parts.empty()) F.Parts.pop_back();
      continue;
    }
    F.Parts.push_back(Part);
  }
}

FullPath Full(std::string_view P, std::string_view Cwd, std::string_view Seps) {
  FullPath F;
  // Cwd's parts must go in first, so that a ".." in P can remove them.
  if (!IsFull(P, Seps)) AddParts(F, Cwd, Seps);
  AddParts(F, P, Seps);
  return F;
}

}  // namespace

std::string RelativePath(std::string_view From, std::string_view To, std::string_view Cwd,
                         std::string_view Seps) {
  const FullPath A = Full(From, Cwd, Seps), B = Full(To, Cwd, Seps);
  std::string Out;
  // A drive's letter in either case is the same drive.
  const bool SameRoot = A.Root.size() == B.Root.size() &&
                        (A.Root.empty() || ((A.Root[0] | 0x20) == (B.Root[0] | 0x20)));
  if (!SameRoot) {
    Out.append(B.Root);
    for (std::string_view P : B.Parts) Out.append("/").append(P);
    return Out;
  }
  std::size_t Common = 0;
  // Parts are compared byte for byte: unlike the drive letter, a folder name in another case
  // counts as different.
  while (Common < A.Parts.size() && Common < B.Parts.size() && A.Parts[Common] == B.Parts[Common])
    ++Common;
  for (std::size_t I = Common; I < A.Parts.size(); ++I) Out.append("../");
  for (std::size_t I = Common; I < B.Parts.size(); ++I) {
    Out.append(B.Parts[I]);
    if (I + 1 < B.Parts.size()) Out.push_back('/');
  }
  return Out;
}

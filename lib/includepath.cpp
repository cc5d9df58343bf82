/*
 * Works out include paths as plain text, without asking the file system. PathBelow empties the
 * caller's string, passes the folder parts of both inputs through AddParts, then appends the
 * file's name. Between parts that string is either empty or ends in '/', which the handling of ..
 * relies on. IncludeForms stands apart and lists the spellings to try.
 */
#include "lib/includepath.h"

#include <utility>

namespace {

bool IsSeparator(char C) {
  return C == '/' || C == '\\';
}

char LowerAscii(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 0x20) : C;
}

// Adds the parts of P to Path ('/' after each), the last one as a folder
// too; false when a .. climbs above the held folder.
bool AddParts(std::string_view P, std::string& Path) {
  std::size_t At = 0;
  while (At <= P.size()) {
    std::size_t End = At;
    while (End < P.size() && !IsSeparator(P[End])) ++End;
    std::string_view Part = P.substr(At, End - At);
    if (Part == "..") {
      if (Path.empty()) return false;
      Path.pop_back();
      // With no slash left, npos + 1 wraps to 0: rtl/unix/ becomes rtl/, and rtl/ becomes empty.
      Path.resize(Path.rfind('/') + 1);
    } else if (!Part.empty() && Part != ".") {
      Path.append(Part).push_back('/');
    }
    At = End + 1;
  }
  return true;
}

}  // namespace

bool IsAbsoluteName(std::string_view Name) {
  return (!Name.empty() && IsSeparator(Name[0])) || (Name.size() >= 2 && Name[1] == ':');
}

bool PathBelow(std::string_view Below, std::string_view Name, std::string& Path, bool* Climbs) {
  Path.clear();
  if (Climbs != nullptr) *Climbs = false;
  if (Name.empty() || IsSeparator(Name.back())) return false;
  std::size_t Last = Name.size();
  while (Last > 0 && !IsSeparator(Name[Last - 1])) --Last;
  std::string_view File = Name.substr(Last);
  if (File == "." || File == "..") return false;
  // Every false return leaves Path empty, since AddParts gives up only when no folder is left to
  // take off.
  if (!AddParts(Below, Path) || !AddParts(Name.substr(0, Last), Path)) {
    if (Climbs != nullptr) *Climbs = true;
    return false;
  }
  Path.append(File);
  return true;
}

std::string_view FolderOfPath(std::string_view Path) {
  std::size_t Slash = Path.rfind('/');
  return Slash == std::string_view::npos ? std::string_view() : Path.substr(0, Slash + 1);
}

std::string_view NameOfPath(std::string_view Path) {
  return Path.substr(FolderOfPath(Path).size());
}

std::size_t IncludeForms(std::string_view Name, std::array<std::string, 4>& Forms) {
  std::size_t N = 0;
  auto Add = [&](std::string F) {
    for (std::size_t I = 0; I < N; ++I)
      if (Forms[I] == F) return;
    Forms[N++] = std::move(F);
  };
  std::string Lower(Name);
  for (char& C : Lower) C = LowerAscii(C);
  Add(std::string(Name));
  Add(Lower);
  std::size_t Last = Name.size();
  while (Last > 0 && !IsSeparator(Name[Last - 1])) --Last;
  // Only the last part counts: the full stop in Dir.X/Name belongs to a folder, so .inc is still
  // added.
  if (Name.substr(Last).find('.') == std::string_view::npos) {
    Add(std::string(Name) + ".inc");
    Add(Lower + ".inc");
  }
  return N;
}

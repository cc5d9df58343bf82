#include "app/commandline.h"

#include "app/help.h"

namespace {

// Sets the options W names; false when W is no option word.
bool TakeOption(std::string_view W, CommandLine& C) {
  if (W == "--recursive") return C.Recursive = true;
  if (W == "--quiet") return C.Quiet = true;
  // A lone "-" is too short and "--" fails on its second dash, so neither counts as an option
  // here; "-rq" passes and sets both flags below.
  if (W.size() < 2 || W[0] != '-' || W.find_first_not_of("rq", 1) != std::string_view::npos)
    return false;
  for (char L : W.substr(1)) (L == 'r' ? C.Recursive : C.Quiet) = true;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& Words) {
  CommandLine C;
  std::size_t I = 0;
  if (Words.size() == 1) {
    if (IsHelpWord(Words[0])) C.What = CommandLine::kHelp;
    if (IsVersionWord(Words[0])) C.What = CommandLine::kVersion;
    if (C.What != CommandLine::kUsage) return C;
    if (Words[0] == "--") I = 1;
  } else {
    while (I < Words.size() && TakeOption(Words[I], C)) ++I;
    if (I < Words.size() && Words[I] == "--") ++I;
  }
  for (; I < Words.size(); ++I) C.Specs.push_back(Words[I]);
  if (!C.Specs.empty()) C.What = CommandLine::kRun;
  return C;
}

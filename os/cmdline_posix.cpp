#include "os/cmdline.h"

// The shell has already split and unquoted the words: each argument is one
// word, whatever bytes it holds.
std::vector<std::string> CommandWords(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

std::string_view HelpSwitch() {
  return "";
}

std::string Quoted(std::string_view Spec) {
  std::string Q(1, '\'');
  Q.append(Spec).push_back('\'');
  return Q;
}

std::string_view ExampleSpec() {
  return "src/*.PAS";
}

std::string_view QuotingAdvice() {
  return "The shell may expand a FILESPEC's wildcards into the names it matches; each\n"
         "name is then a FILESPEC of its own, so both work. Quote a FILESPEC given with\n"
         "-r, so that the tool matches it in every folder.";
}

std::string_view ManualPointer() {
  return "See trevant(1).";
}

/*
 * Gives the command line's words as views straight into argv, so Storage stays empty and argv must
 * outlive the list. The fixed texts and the quoting follow a POSIX shell, and the current folder
 * is asked of the system on each call.
 */
#include <unistd.h>

#include <cerrno>
#include <string>

#include "os/cmdline.h"

// The shell has already split and unquoted the words: each argument is one
// word, whatever bytes it holds.
CommandWordList CommandWords(int argc, char** argv) {
  CommandWordList L;
  // With argc 0 or 1 there are no words, and the test keeps argc - 1 from turning into a huge
  // size.
  L.Words.reserve(argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
  for (int I = 1; I < argc; ++I) L.Words.emplace_back(argv[I]);
  return L;
}

std::string_view HelpSwitch() {
  return "";
}

bool LooksLikeSwitch(std::string_view) {
  return false;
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

std::string CurrentFolderPath() {
  // ERANGE means the path did not fit, so the buffer doubles (4096, 8192, ...) until it does;
  // another error gives an empty path.
  std::string P(4096, '\0');
  while (getcwd(P.data(), P.size()) == nullptr) {
    if (errno != ERANGE) return {};
    P.resize(P.size() * 2);
  }
  // Cuts the buffer at the terminating zero, which getcwd wrote somewhere inside it.
  P.resize(std::char_traits<char>::length(P.c_str()));
  return P;
}

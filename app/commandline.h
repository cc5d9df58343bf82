// What the command line's words ask for. One word keeps its one meaning: the
// help, the version, or else one file specification (-r and -q too). With
// two or more, the leading -r, --recursive, -q, --quiet and - with letters r
// and q (-rq) are options, -- ends them and is dropped, and every other word
// is a file specification, in the order given. No specification: the usage.
#ifndef TREVANT_APP_COMMANDLINE_H_
#define TREVANT_APP_COMMANDLINE_H_

#include <string>
#include <string_view>
#include <vector>

struct CommandLine {
  enum Kind { kHelp, kVersion, kUsage, kRun };
  Kind What = kUsage;
  bool Recursive = false;               // -r: each specification's folder and every folder below it
  bool Quiet = false;                   // -q: nothing on the console but a run-time error line
  std::vector<std::string_view> Specs;  // into the words given
};

CommandLine ParseCommandLine(const std::vector<std::string>& Words);

#endif  // TREVANT_APP_COMMANDLINE_H_

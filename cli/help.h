// The two options that stand alone, each as the only word of a command line:
// the help (what the tool does, its usage and options, the rules in brief,
// the exit codes) and the version, both written to the console as its lines are.
#ifndef TREVANT_CLI_HELP_H_
#define TREVANT_CLI_HELP_H_

#include <string_view>

#include "text/textout.h"

// --help or -h, and the platform's own word for it (/? on Windows).
bool IsHelpWord(std::string_view W);
// --version or -V.
bool IsVersionWord(std::string_view W);

void WriteHelp(TextOut& Con);
void WriteVersion(TextOut& Con);

#endif  // TREVANT_CLI_HELP_H_

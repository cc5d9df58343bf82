// The command line's words: what followed the program name, split and unquoted
// by the platform's own rules, as UTF-8 bytes on Windows and as given
// elsewhere. The run relies only on their number and on the first word.
#ifndef TREVANT_OS_CMDLINE_H_
#define TREVANT_OS_CMDLINE_H_

#include <string>
#include <vector>

std::vector<std::string> CommandWords(int argc, char** argv);

#endif  // TREVANT_OS_CMDLINE_H_

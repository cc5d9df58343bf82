// The command tail and its words. The tail is what followed the program name;
// it is cut into words at every run of bytes 0x20 or below, with no quoting or
// escape. How the tail is obtained is the platform's business.
#ifndef TREVANT_RTL_CMDLINE_H_
#define TREVANT_RTL_CMDLINE_H_

#include <string>
#include <string_view>
#include <vector>

std::string CommandTail(int argc, char** argv);

std::vector<std::string_view> SplitWords(std::string_view Tail);

#endif  // TREVANT_RTL_CMDLINE_H_

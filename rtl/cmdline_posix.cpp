#include "rtl/cmdline.h"

// The shell has already split and unquoted the words; joining them with single
// spaces gives back a tail that the DOS word rule can cut again.
std::string CommandTail(int argc, char** argv) {
  std::string Tail;
  for (int I = 1; I < argc; ++I) {
    if (I > 1) Tail.push_back(' ');
    Tail.append(argv[I]);
  }
  return Tail;
}

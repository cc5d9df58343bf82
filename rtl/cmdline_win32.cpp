#include <windows.h>

#include "rtl/cmdline.h"

// The C run-time must not expand wildcards: the tool reads its own command
// tail, and a specification reaches the search as typed.
extern "C" {
int _dowildcard = 0;
}

// The tail is the command line after the program name, which ends at the
// closing quote when it starts with one, otherwise at the first space or tab.
std::string CommandTail(int, char**) {
  const char* P = ::GetCommandLineA();
  if (*P == '"') {
    ++P;
    while (*P != '\0' && *P != '"') ++P;
    if (*P == '"') ++P;
  } else {
    while (*P != '\0' && *P != ' ' && *P != '\t') ++P;
  }
  return std::string(P);
}

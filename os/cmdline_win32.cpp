#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "lib/utf8.h"
#include "os/cmdline.h"

// The C run-time must not expand wildcards: a specification reaches the
// search as typed.
extern "C" {
int _dowildcard = 0;
}

// The system's own rules split the wide command line: quotes group, and
// backslashes before a quote escape it. The program name is not a word.
std::vector<std::string> CommandWords(int, char**) {
  std::vector<std::string> Words;
  int N = 0;
  LPWSTR* Args = ::CommandLineToArgvW(::GetCommandLineW(), &N);
  if (Args == nullptr) return Words;
  for (int I = 1; I < N; ++I)
    Words.push_back(Utf8FromUtf16(reinterpret_cast<const char16_t*>(Args[I])));
  ::LocalFree(Args);
  return Words;
}

std::string_view HelpSwitch() {
  return "/?";
}

std::string Quoted(std::string_view Spec) {
  std::string Q(1, '"');
  Q.append(Spec).push_back('"');
  return Q;
}

std::string_view ExampleSpec() {
  return "src\\*.PAS";
}

std::string_view QuotingAdvice() {
  return "The prompt passes wildcards to the tool as typed, and the tool matches them.\n"
         "Quote a FILESPEC that holds spaces: \"my src\\*.PAS\".";
}

std::string_view ManualPointer() {
  return "The manual is trevant.html, beside trevant.exe.";
}

// The command line's words: what followed the program name, split and unquoted
// by the platform's own rules, as UTF-8 bytes on Windows and as given
// elsewhere; how the platform's users write a quoted specification; and the
// folder the process runs in.
#ifndef TREVANT_OS_CMDLINE_H_
#define TREVANT_OS_CMDLINE_H_

#include <string>
#include <string_view>
#include <vector>

// The words as views, into argv on POSIX and into Storage (their UTF-8
// form, made once) on Windows: a run over thousands of words holds each of
// them once.
struct CommandWordList {
  std::string Storage;
  std::vector<std::string_view> Words;
};
CommandWordList CommandWords(int argc, char** argv);

// The platform's own word for help besides --help and -h: "/?" on Windows,
// none ("") elsewhere.
std::string_view HelpSwitch();

// Whether Word looks like an option in the platform's older form, which the
// tool does not take: a / and a name with no separator after it (/r), on
// Windows a file in the drive's root folder; never elsewhere.
bool LooksLikeSwitch(std::string_view Word);

// Spec in the quotes that pass it to the tool as one word, wildcards
// unexpanded: 'src/*.PAS' on POSIX, "src\*.PAS" on Windows.
std::string Quoted(std::string_view Spec);

// An example specification in the platform's own directory form.
std::string_view ExampleSpec();

// The help's platform words: how the command line treats a specification
// (lines of at most 80 bytes), and where the manual is.
std::string_view QuotingAdvice();
std::string_view ManualPointer();

// The full path of the folder the process runs in, as UTF-8 bytes on
// Windows; empty when the system cannot tell.
std::string CurrentFolderPath();

#endif  // TREVANT_OS_CMDLINE_H_

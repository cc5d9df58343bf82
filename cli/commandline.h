// What the command line's words ask for. --help, -h, --version and -V are
// options only as the only word, and so is the platform's help word (/? on
// Windows), which before the first specification is refused as --help is. Before the first file
// specification and before --, every word that begins with - and is longer than one byte is an
// option (-r, -q, -s, -i, letters together as -rqs, their long forms, -o DIR,
// --output=DIR, -I DIR, --include-dir=DIR, --text=dos|unix,
// --format=int|markdown, --from=CODEPAGE, --index[=FILE], --strict=notes,
// --exclude-dir=PATTERN, --parents, -u, --update, --deps=FILE), and any other
// such word is an error; --
// ends the options and is dropped; every later word is a file specification,
// in the order given. No specification: the usage.
#ifndef TREVANT_CLI_COMMANDLINE_H_
#define TREVANT_CLI_COMMANDLINE_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/docform.h"
#include "text/linescan.h"

struct CommandLine {
  enum Kind { kHelp, kVersion, kUsage, kRun, kError };
  // What is wrong with a command line of kError, and the word it is about.
  enum Problem {
    kNone,
    kUnknownOption,
    kNeedsFolder,
    kNeedsIncludeFolder,
    kBadText,
    kNotAlone,
    kBadFormat,
    kNeedsCodePage,
    kNeedsIndexFile,
    kUnknownCodePage,  // said by the run, which asks the system
    kBadStrict,
    kNeedsPattern,
    kParentsClimb,
    kNeedsDepsFile
  };

  Kind What = kUsage;
  bool Recursive = false;    // -r: each specification's folder and every folder below it
  bool Quiet = false;        // -q: nothing on the console but a run-time error line
  bool Strict = false;       // -s: exit status 1 when anything was not documented
  bool StrictNotes = false;  // --strict=notes: and when anything was noted on standard error
  // -o: the folder the documentation files go below, when Output is set.
  bool Output = false;
  std::string_view OutputDir;
  // --parents: each documentation file goes below that folder at its
  // specification's directory part (none of whose names may be ..).
  bool Parents = false;
  // -u: a documentation file not older than its source (and its includes) is left as it is.
  bool Update = false;
  // --deps=FILE: the make rules of the documented files are written to FILE.
  std::string_view DepsFile;
  // -i: include directives are followed; -I adds a folder to look in, in order.
  bool Includes = false;
  std::vector<std::string_view> IncludeDirs;
  // --exclude-dir: with -r, folders whose names match one of these are not entered.
  std::vector<std::string_view> ExcludeDirs;
  // --text: the text the console is written in, and the form of the
  // documentation files (DOS text or Unix text).
  LineEnds Text = LineEnds::kDos;
  DocForm Form = DocForm::kDosText;
  // --format=markdown: the documentation files are Markdown (Form says so).
  bool Markdown = false;
  // --from: the code page the sources are written in, converted to UTF-8 in
  // the forms that are UTF-8; empty when not given.
  std::string_view From;
  // --index[=FILE]: a Markdown page listing what the run documented, in
  // IndexFile when one is named, else INDEX.md in the documentation root.
  bool Index = false;
  std::string_view IndexFile;
  Problem Wrong = kNone;
  std::string_view WrongWord;
  std::span<const std::string_view> Specs;  // the words given from the first specification on
  bool AfterDashes = false;                 // -- came before them
};

CommandLine ParseCommandLine(std::span<const std::string_view> Words);

#endif  // TREVANT_CLI_COMMANDLINE_H_

/*
 * Tells help and version words from others and writes the text that answers them. IsHelpWord and
 * IsVersionWord only classify a word, while WriteHelp and WriteVersion write to the TextOut they
 * are given. Neither writer flushes or chooses line ends, so RunTrevant calls SetEnds before them
 * and Flush after.
 */
#include "app/help.h"

#include <string>

#include "os/cmdline.h"

void WriteHelp(TextOut& Con) {
  // Put together at run time, since the sample specification and its quoting come from functions;
  // Lines therefore holds std::string, not plain literals.
  const std::string Example = "trevant " + Quoted(ExampleSpec());
  // Entries carry no line ends: WriteLn adds them, and an empty entry becomes a blank line.
  const std::string Lines[] = {
      "Usage: trevant FILESPEC",
      "Writes, for every Pascal unit source that matches FILESPEC, a documentation",
      "file in the current directory, named by the source's base name and .INT: the",
      "unit's heading and interface part, then each documentation block of its",
      "implementation part (the lines between a line that begins with (*- and one",
      "that begins with -*)); counts the [FUNCTION] marker lines, per file and in all.",
      "",
      "  " + Example,
      "      documents the units of src, writing the .INT files in the current folder",
      "",
      "FILESPEC is one word: quote it, so that its wildcards reach the tool. Its",
      "directory part ends at the last directory separator; in the name pattern *",
      "matches any run of characters and ? one, ASCII letters match either case.",
      "Sources are read as DOS text (CR LF line ends, 255 bytes a line, Ctrl-Z ends",
      "the input); convert sources with LF line ends first, for example with unix2dos.",
      "A documentation file is never written over its source, the log, a link or a",
      "file this run has written; such a match is reported and skipped.",
      "",
      "Options, each as the only word:",
      "  -h, --help     show this help and exit",
      "  -V, --version  show the version and exit",
      "  --             ends the options: the next word is FILESPEC, whatever it holds",
      "",
      "Exit status: 0 after every normal run, whether or not anything matched; else",
      "the DOS error number of the first failed file operation (2 file not found,",
      "3 path not found, 4 too many open files, 5 access denied, 101 disk full,",
      "150 to 162 device errors), also shown as \"Runtime error NNN at UUUU:OOOO.\";",
      "255 after Ctrl-C. Diagnostics go to standard error.",
      "",
      "See trevant(1).",
  };
  for (const std::string& Line : Lines) Con.WriteLn(Line);
}

bool IsHelpWord(std::string_view W) {
  // Without the emptiness test, an empty HelpSwitch() would turn an empty word into a request for
  // help.
  return W == "--help" || W == "-h" || (!HelpSwitch().empty() && W == HelpSwitch());
}

// The comparison is exact, so -V matches but -v does not.
bool IsVersionWord(std::string_view W) {
  return W == "--version" || W == "-V";
}

void WriteVersion(TextOut& Con) {
  // The literals join at compile time, so TREVANT_VERSION must expand to a string literal.
  Con.WriteLn("trevant (Corbane Make Documentation) " TREVANT_VERSION);
}

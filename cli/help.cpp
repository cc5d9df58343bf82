/*
 * Builds the help and version texts and decides which words ask for them. The help goes out in
 * four steps, in order: a first array of lines, the platform's quoting advice, a second array, and
 * a pointer to the manual. Words that differ between systems (the example specification, the help
 * switch, the folder separator) come from calls to the platform layer, so the rest of the text is
 * shared. Nothing is kept between calls. The two word tests look at one word by itself, so whether
 * it stands alone is for the caller to check.
 */
#include "cli/help.h"

#include <string>

#include "os/cmdline.h"
#include "os/dirlist.h"

namespace {

// Writes Text as console lines, one at each line end in it.
void WriteLines(TextOut& Con, std::string_view Text) {
  // At is the start of the line to write next. The loop has no condition because the last line has
  // no line end after it: it must be written first, and only then can the loop stop. For "a\nb"
  // the first pass writes "a" and sets At to 2, the second finds no line end and writes "b".
  for (std::size_t At = 0;;) {
    std::size_t End = Text.find('\n', At);
    // With no line end left, npos as the count takes the rest of the text. Text that is empty, or
    // that ends in a line end, gives one empty line here.
    Con.WriteLn(Text.substr(At, End == std::string_view::npos ? End : End - At));
    if (End == std::string_view::npos) return;
    // At can at most equal the length of Text, when a line end is its last byte. That is still a
    // valid start for substr, which would throw for anything larger.
    At = End + 1;
  }
}

}  // namespace

void WriteHelp(TextOut& Con) {
  const std::string Example = "trevant " + Quoted(ExampleSpec());
  // On a platform with its own help word the list has a third entry; without one, no stray comma
  // is left. The length of this string sets the padding used where it is printed below.
  const std::string Help =
      HelpSwitch().empty() ? "-h, --help" : "-h, --help, " + std::string(HelpSwitch());
  const std::string Lines[] = {
      "Usage: trevant [-r] [-q] [-s] [-i] [-I DIR]... [-o DIR] [--text=dos|unix]",
      "               [--format=int|markdown] [--from=CODEPAGE] [--index[=FILE]]",
      "               FILESPEC...",
      "Writes, for every Pascal unit source that matches a FILESPEC, a documentation",
      "file in the current directory (or below DIR), named by the source's name up",
      "to its last full stop and .INT: the unit's heading and interface part, then",
      "each documentation block of its implementation part (the lines between a line",
      "that begins with (*- and one that begins with -*); a (*- line that also closes",
      "its comment, as (*----*) does, opens none); counts the [FUNCTION] marker",
      "lines, per file and in all.",
      "",
      "  " + Example,
      "      documents the units of src, writing the .INT files in the current folder",
      "  trevant -r -o doc " + Quoted(ExampleSpec()) + " " +
          Quoted(std::string(ExampleSpec(), 0, 4) + "*.PP"),
      "      also those of every folder below src, each .INT file at the same path",
      "      below the folder doc",
      "  trevant --format=markdown --from=cp437 -r -o docs --index " + Quoted(ExampleSpec()),
      "      Markdown a code host renders, in docs, with docs" +
          std::string(1, DirSeparators()[0]) + "INDEX.md listing",
      "      every unit and its blocks",
      "",
      "A FILESPEC is a directory part and a name pattern, in which * matches any run",
      "of characters and ? one, and ASCII letters match either case. The FILESPECs",
      "are documented in the order given, under one banner and one total.",
  };
  for (const std::string& Line : Lines) Con.WriteLn(Line);
  // The advice is one string that may hold several lines, so it is split here, unlike the arrays.
  // It follows the paragraph on FILESPECs, and the empty element that begins the next array sets
  // it off from what comes after.
  WriteLines(Con, QuotingAdvice());
  const std::string More[] = {
      "",
      "Sources are read as DOS text (lines end at CR), or as Unix text when their",
      "first 64 KiB hold more lone LFs than CRs; either way at most 255 bytes a line,",
      "and Ctrl-Z ends the input. A source whose first word is PROGRAM or LIBRARY",
      "(after spaces and comments) is documented whole without a note. A",
      "documentation file is never written over its source, the log, a link, a file",
      "that is not a regular file, or a file this run has written: such a match is",
      "reported and skipped.",
      "",
      "Options, before the first FILESPEC (together too, as -rqs):",
      "  -r, --recursive  search each FILESPEC's folder and every folder below it",
      "                   (folders whose names begin with a full stop, and links to",
      "                   folders, are not entered)",
      "  -q, --quiet      write nothing to standard output but a run-time error line,",
      "                   and to standard error only errors, FILESPECs that matched",
      "                   nothing, matches skipped and the count of notes",
      "  -s, --strict     exit with status 1 when a FILESPEC matched nothing, a",
      "                   folder could not be listed, a match was skipped, (with",
      "                   -i) an include or an -I folder could not be opened, or no",
      "                   FILESPEC was given",
      "  --strict=notes   as -s, and exit with status 1 too after any note about a",
      "                   source (each run with notes ends with their count by kind)",
      "  --exclude-dir=PATTERN",
      "                   with -r, do not enter a folder whose name matches PATTERN",
      "                   (* and ?, as in FILESPECs; repeatable); a FILESPEC's own",
      "                   folder is always searched",
      "  -o DIR, --output=DIR",
      "                   write the documentation files, and with -r their folders,",
      "                   below DIR instead of the current folder; DIR and its",
      "                   missing parents are made",
      "  -u, --update     leave a documentation file that is a regular file not",
      "                   older than its source (and, with -i, than each file the",
      "                   source includes): the source is still read and its line",
      "                   and notes are as for a file written",
      "  --deps=FILE      after the run, write to FILE one make rule per file",
      "                   documented: the file, its source, each file it included",
      "                   (-include FILE in a makefile); not after a run-time error",
      "  --parents        put each documentation file below DIR (or the current",
      "                   folder) at its FILESPEC's folder path, as typed, then the",
      "                   folders below it: --parents -o doc rtl/unix/a.pp gives",
      "                   doc/rtl/unix/a.INT; a root or drive is left out, and a",
      "                   FILESPEC whose folder path holds .. is refused",
      "  -i, --includes   follow include directives: a line that is, spaces trimmed,",
      "                   one {$I name} or {$INCLUDE name} (or the same in (*$ *),",
      "                   letters in either case, the name bare or in single",
      "                   quotes) is replaced by the lines of the file it names, and",
      "                   the rules run over the result as one text; {$I+}, {$I-}",
      "                   and {$I %NAME%} are no includes. Each included file is",
      "                   text by its own rules (its own DOS or Unix text, 255-byte",
      "                   cut and Ctrl-Z). A name is looked for in the folder of the",
      "                   file holding the directive, then the source's folder, then",
      "                   each -I folder: as written, in lower case, then with .inc",
      "                   added when it has no extension. / and \\ separate folders",
      "                   in a name; .. may not climb above the FILESPEC's folder",
      "                   (or above an -I folder); no link is followed. An include",
      "                   not found, no regular file, unreadable, a 17th level, one",
      "                   already being read or a documentation file of the run",
      "                   (written or to be written) keeps its line, with a note;",
      "                   the system out of descriptors at one ends the run (4)",
      "  -I DIR, --include-dir=DIR",
      "                   also look for included files in DIR (in the order given);",
      "                   implies -i",
      "  --text=unix      write the documentation files and the console as Unix",
      "                   text: LF line ends, the rule in UTF-8 (U+2500)",
      "  --text=dos       the default: CR LF line ends, the rule in code page 437",
      "  --format=markdown",
      "                   write Markdown files (.md: UTF-8, LF line ends, whatever",
      "                   --text says) that a code host renders; see below",
      "  --format=int     the default: .INT files, in the text --text says",
      "  --from=CODEPAGE  the sources are text of CODEPAGE (cp437, cp850, cp1252,",
      "                   ...): converted to UTF-8 in Markdown and with --text=unix,",
      "                   by the system's converter; without it, a source that is",
      "                   not UTF-8 there is written as it is, with a note",
      "  --index[=FILE]   when the run ends, write FILE (else INDEX.md in the -o",
      "                   folder, or the current one): a table of every file",
      "                   documented, then each unit's block headings as links",
      "  --               end the options: every word after it is a FILESPEC",
      "Any other word that begins with - and is longer than one byte is refused",
      "before the first FILESPEC; name a file of that name after --.",
      "As the only word:",
      "  " + Help + (HelpSwitch().empty() ? "     " : " ") + "show this help and exit",
      "  -V, --version  show the version and exit",
      "",
      "In Markdown, FOO.PAS on the left gives FOO.md on the right (empty lines left",
      "out): the interface as the .INT holds it, each block under a heading (the",
      "words after (*-, else the block's first word, else Block N) with a link to",
      "its line; a code fence is longer than any inside it.",
      "  unit Foo;                # Foo",
      "  interface                Source: [FOO.PAS](FOO.PAS)  Functions/Procedures: 1",
      "  procedure A;             ## Interface",
      "  implementation           ```pascal",
      "  (*- A does things        unit Foo;",
      "    [FUNCTION]             procedure A;",
      "  -*)                      ```",
      "  procedure A; begin end;  ## Documentation",
      "  end.                     ### A does things",
      "                           [Line 5](FOO.PAS#L5)",
      "                           ```text",
      "                             [FUNCTION]",
      "                           ```",
      "",
      "Exit status: 0 after every normal run, whether or not anything matched (with",
      "-s, 1 when something was not documented); 1 for a command line refused; else",
      "the DOS error number of the first failed file operation (2 file not found,",
      "3 path not found, 4 too many open files, 5 access denied, 101 disk full,",
      "150 to 162 device errors), also shown as \"Runtime error NNN at UUUU:OOOO.\";",
      "255 after Ctrl-C. Diagnostics go to standard error.",
      "",
  };
  for (const std::string& Line : More) Con.WriteLn(Line);
  // Written as a single line, without the splitting the quoting advice gets. The empty element
  // that ends the array above separates it from the exit codes.
  Con.WriteLn(ManualPointer());
}

// The comparison is exact, letter case included, so -H is not a help word.
bool IsHelpWord(std::string_view W) {
  // The test for an empty switch matters where the platform has no help word: without it an empty
  // argument would equal the empty switch and be taken for a request for help.
  return W == "--help" || W == "-h" || (!HelpSwitch().empty() && W == HelpSwitch());
}

// Only the capital letter counts: -v gives false. Unlike the help, the version has no platform
// word.
bool IsVersionWord(std::string_view W) {
  return W == "--version" || W == "-V";
}

void WriteVersion(TextOut& Con) {
  // The version is joined to the text by the compiler, as adjacent literals, so TREVANT_VERSION
  // must be defined as a quoted string; a bare number would not compile.
  Con.WriteLn("trevant (Corbane Make Documentation) " TREVANT_VERSION);
}

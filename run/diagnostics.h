// What people are told on standard error, through a Say function: a line
// each, beginning "trevant: ", naming the file or specification concerned,
// with names shown without their control bytes. Each is built from a small
// report of what happened, where the fact is already known; none changes what
// the run does or its exit code.
#ifndef TREVANT_RUN_DIAGNOSTICS_H_
#define TREVANT_RUN_DIAGNOSTICS_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commandline.h"
#include "document/extractor.h"
#include "document/includes.h"
#include "find/listing.h"
#include "lib/runerror.h"
#include "os/osfile.h"
#include "run/notetally.h"

// Takes one line for people (standard error in the tool); it must not fail.
using SayFn = std::function<void(std::string_view Line)>;

// What happened to one documented source: its names as the run knows them,
// what the reader saw of its lines, and what the extractor gave; each note
// said is counted in Tally when it is set.
struct SourceReport {
  std::string_view Source, Dest;
  TextFacts Facts;
  const Extracted* Extract = nullptr;
  bool NotUtf8 = false;  // in a UTF-8 form without --from, its text was not UTF-8
  NoteTally* Tally = nullptr;
};

// After a unit's progress line: mixed line ends, lines cut, lines led by a
// tab, no IMPLEMENTATION line (but in a program or a library), a block left
// open. Line is room for the words, kept by the caller between sources.
void SayAboutSource(const SourceReport& R, std::string& Line, const SayFn& Say);

// After a unit's progress line, with includes followed: each include that
// was not followed (its directive line was copied as it stands), and why;
// each counted in Tally.
void SayAboutIncludes(std::string_view Source, const std::vector<IncludeNote>& Notes,
                      std::string& Line, const SayFn& Say, NoteTally& Tally);

// An -I folder that could not be opened: includes are not looked for there.
void SayAboutIncludeFolder(std::string_view Dir, OsError Why, const SayFn& Say);

// Why nothing matched the specification WildCard, as far as its listing S
// tells; Recursive when the folders below its own were searched too;
// AfterFirst when WildCard came after the first specification (and no --),
// where a word that looks like an option is taken as a file's name.
void SayAboutNoMatch(const ListedSpec& S, std::string_view WildCard, bool Recursive,
                     bool AfterFirst, const SayFn& Say);

// A folder Below the specification's folder Dir that could not be opened.
void SayAboutUnopenedFolder(std::string_view Dir, std::string_view Below, OsError Why,
                            const SayFn& Say);

// Why the usage line was printed: no file specification was given.
void SayAboutUsage(const SayFn& Say);

// What is wrong with a command line that is refused (C.What is kError).
void SayAboutCommandLine(const CommandLine& C, const SayFn& Say);

// A match skipped, in a quiet run: the source by the path the run opened it
// by, its documentation file, and Why, the console's words for the skip.
// Line is room for the words.
void SayAboutSkip(std::string_view Source, std::string_view Dest, std::string_view Why,
                  std::string& Line, const SayFn& Say);
// A file skipped, Shown as shown already.
void SayAboutSkip(std::string_view Shown, std::string_view Why, std::string& Line,
                  const SayFn& Say);

// The file of --deps that was not written, and why (the words of a skip).
void SayAboutDepsSkip(std::string_view File, std::string_view Why, const SayFn& Say);

// The line a break says, quiet or not, while the documentation file Dest
// is being written (os/breaknote), built in Line.
const std::string& BreakLine(std::string_view Dest, std::string& Line);

// The source at a run-time error, and the include of it whose open failed
// ("" when the source's own operation did).
struct ErrorSource {
  std::string_view Name, Include;
};

// Beside the run-time error line: the file (the source Source, the
// documentation file Dest, or the folder Dir searched), the operation, the
// reason.
void SayAboutError(const RunError& E, ErrorSource Source, std::string_view Dest,
                   std::string_view Dir, const SayFn& Say);

#endif  // TREVANT_RUN_DIAGNOSTICS_H_

// One run of the tool: the command line's words (one file specification, or
// --help, --version), the banner, the scan of the specification, the
// documentation file of each match and the total. A Run holds all that lasts
// for a run; a failed file or console operation ends it through RunError,
// which only RunTrevant catches. Words for people go to Say, never to the console.
#ifndef TREVANT_APP_RUN_H_
#define TREVANT_APP_RUN_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/extractor.h"
#include "lib/fileidset.h"
#include "lib/runerror.h"
#include "os/findfile.h"
#include "text/textin.h"
#include "text/textout.h"

// Takes one line for people (standard error in the tool); it must not fail.
using SayFn = std::function<void(std::string_view Line)>;

// Why a match is not documented. Each has its words on the console line.
enum class Skip { kNone, kTooLong, kNotHere, kSource, kStdout, kStderr, kWritten, kLink };

struct Run {
  Run(TextOut& Console, SayFn SayLine) : Con(Console), Say(std::move(SayLine)) {}

  std::int32_t TotalFuncs = 0;  // markers counted over the whole run
  Listing Found;                // the matches of the specification
  // One source and one documentation file are open at a time; their buffers
  // serve every file of the run.
  TextIn FI{kSourceUnit};
  TextOut FO{kDocUnit, 256 * 1024};
  TextOut& Con;
  SayFn Say;
  // What a destination must not be: the files standard output and error
  // write to, and the documentation files written so far.
  bool HasStdout = false, HasStderr = false;
  FileId StdoutId, StderrId;
  FileIdSet Written;
  // The files at work, named for the words beside a run-time error.
  std::string Source, Dest;
  // Room for a name as shown and a line for people, kept for the whole run
  // so that a file costs no allocation for them.
  std::string Shown, Said;
  Extracted Last;  // what the last documented unit gave
};

// Writes OutFile from the source Dir + Name, adds its markers to
// TotalFuncs and appends "  Functions/Procedures:" and the count to the
// console line. A destination that exists is looked at first: when it must
// not be written, nothing is opened for writing and the reason is returned.
Skip GrabInterface(Run& R, bool IncPreFace, bool GetComments, std::string_view Dir,
                   std::string_view Name, const std::string& OutFile);

// Documents every ordinary file that matches WildCard, then prints the total.
void SearchFiles(Run& R, std::string_view WildCard);

// The part of SearchFiles after the listing: documents the matches in R.Found
// (or ends the run with the listing's error), then prints the total.
void DocumentMatches(Run& R, std::string_view WildCard);

// The whole run for the command line's words, written to Console, with words
// for people to Say; returns the process exit code.
int RunTrevant(const std::vector<std::string>& Words, TextOut& Console, const SayFn& Say);

#endif  // TREVANT_APP_RUN_H_

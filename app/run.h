// One run of the tool: the command line's words (file specifications with
// their options, or --help, --version), the banner, the listing of every
// specification, the documentation file of each match and the total. A
// failed file or console operation ends the run through RunError, which
// RunTrevant catches (a failure of a source read ahead is kept as a value
// and met again at its turn). Words for people go to Say, never to the console.
#ifndef TREVANT_APP_RUN_H_
#define TREVANT_APP_RUN_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/budget.h"
#include "app/commandline.h"
#include "app/destination.h"
#include "app/diagnostics.h"
#include "app/docfiles.h"
#include "app/extractor.h"
#include "app/includes.h"
#include "app/listing.h"
#include "app/skip.h"
#include "app/source.h"
#include "text/textin.h"
#include "text/textout.h"

// The files at work, named for the words beside a run-time error.
struct ErrorPlace {
  std::string Source, Dest;
  std::string Include;   // the source's include whose open failed, as its directive names it
  std::size_t Spec = 0;  // the specification at work
  std::string Folder;    // the folder whose listing failed, when not the specification's
};

// What lasts for a run: its options, descriptor budget, counters and
// listing, the files a documentation file must not be, the console and the
// committer's own folders and buffers (one source and one documentation file are open at a
// time; their buffers serve every file of the run).
struct Run {
  Run(TextOut& Console, SayFn SayLine) : Con(Console), Say(std::move(SayLine)) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  CommandLine Options;          // what the command line asked of the run
  DescriptorBudget Budget;      // counted when the search starts
  std::int32_t TotalFuncs = 0;  // markers counted over the whole run
  Listing Found;                // the matches of every specification
  Guarded Guard;
  TextOut& Con;
  SayFn Say;
  ErrorPlace Place;
  // How the documentation folders' root is named before a path on the
  // console: empty for the current folder, the -o folder and a separator.
  std::string DocPrefix;
  // What --strict counts: no match, a folder not listed, a skip, an include
  // that could not be opened.
  std::size_t NotDone = 0;
  SourceFolder Sources;  // the listed folder of the source at work
  Destination Dest;      // and its documentation folder
  TextIn FI{kSourceUnit};
  // With includes followed: the -I folders that could be opened, held for
  // the whole run, and the committer's reader of includes.
  std::vector<OsFolder> IncludeDirs;
  IncludeReader Includes;
  DocFiles Docs;  // the documentation files of the listing, which no include may be
  TextOut FO{kDocUnit, kDocBuffer};
  // Room for a name as shown and a line for people, kept for the whole run
  // so that a file costs no allocation for them.
  std::string Shown, Said;
};

// Lists every specification, documents every match, then prints the total.
void SearchFiles(Run& R, std::span<const std::string_view> WildCards);

// The part of SearchFiles after the listing: documents the matches in R.Found
// in order (or ends the run with a listing's error at its turn), then prints
// the total. WildCards are the words the specifications were given as.
void DocumentMatches(Run& R, std::span<const std::string_view> WildCards);

// The whole run for the command line's words, written to Console, with words
// for people to Say; returns the process exit code.
int RunTrevant(std::span<const std::string_view> Words, TextOut& Console, const SayFn& Say);

#endif  // TREVANT_APP_RUN_H_

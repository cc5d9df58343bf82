// One run of the tool: the command line's words (file specifications with
// their options, or --help, --version), the banner, the listing of every
// specification, the documentation file of each match and the total. A
// failed file or console operation ends the run through RunError, which
// RunTrevant catches (a failure of a source read ahead is kept as a value
// and met again at its turn). Words for people go to Say, never to the console.
#ifndef TREVANT_RUN_RUN_H_
#define TREVANT_RUN_RUN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/commandline.h"
#include "document/docfiles.h"
#include "document/skip.h"
#include "find/listing.h"
#include "lib/budget.h"
#include "run/diagnostics.h"
#include "run/notetally.h"
#include "text/textout.h"

// The files at work, named for the words beside a run-time error.
struct ErrorPlace {
  std::string Source, Dest;
  std::string Include;   // the source's include whose open failed, as its directive names it
  std::size_t Spec = 0;  // the specification at work
  std::string Folder;    // the folder whose listing failed, when not the specification's
};

// What is the whole run's, which the committer is given: its options,
// descriptor budget and listing, the files a documentation file must not
// be, the console and the words for people, the total, the notes and what
// --strict counts, the place of an error, and the -I folders and documentation files
// that every role looks at. No state of a run is global, so that one
// process can make two runs.
struct Run {
  Run(TextOut& Console, SayFn SayLine) : Con(Console), Say(std::move(SayLine)) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  CommandLine Options;      // what the command line asked of the run
  DescriptorBudget Budget;  // counted when the search starts
  Listing Found;            // the matches of every specification
  Guarded Guard;
  TextOut& Con;
  SayFn Say;
  std::int32_t TotalFuncs = 0;  // markers counted over the whole run
  // What --strict counts: no match, a folder not listed, a skip, an include
  // that could not be opened.
  std::size_t NotDone = 0;
  NoteTally Notes;  // the notes about sources, said or (quiet) left unsaid
  ErrorPlace Place;
  // With includes followed: the -I folders that could be opened, held for
  // the whole run.
  std::vector<OsFolder> IncludeDirs;
  std::vector<std::string_view> IncludeDirNames;  // each as the user named it
  DocFiles Docs;  // the documentation files of the listing, which no include may be
  // The current folder's full path, for the links of the Markdown form and
  // the index between folders the user named in either form.
  std::string Cwd;
  // With --parents, for each specification the path its documentation
  // folders start at below the documentation folder (lib/parentspath).
  std::vector<std::string> Parents;
};

class Committer;

// Lists every specification into R.Found, then has C document every match
// and print the total.
void SearchFiles(Run& R, Committer& C, std::span<const std::string_view> WildCards);

// The whole run for the command line's words, written to Console, with words
// for people to Say; returns the process exit code.
int RunTrevant(std::span<const std::string_view> Words, TextOut& Console, const SayFn& Say);

#endif  // TREVANT_RUN_RUN_H_

// Committing one match, the run's own work at the match's turn: its
// documentation folder made where missing, its documentation file created
// (or the skip that an existing name gives), written from the source as a
// reader prepared it (when the source is still that file) or as the run
// reads it now, closed, and its markers added to the run's total.
#ifndef TREVANT_APP_COMMIT_H_
#define TREVANT_APP_COMMIT_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "app/readahead.h"
#include "app/run.h"

// What committing one match gave: its skip, or what the unit gave, what
// its text showed of itself and the includes that were not followed.
struct Committed {
  Skip Why = Skip::kNone;
  Extracted Got;
  TextFacts Text;
  std::vector<IncludeNote> Unfollowed;
  std::size_t Unopened = 0;  // of those, the includes that could not be opened
};

// Writes the documentation file OutFile, in R.Dest's folder, from the
// source Name of the listed folder F of R.Found, as P prepared it when P is
// set and its source is unchanged; failures raise the run's RunError.
Committed GrabInterface(Run& R, std::size_t F, std::string_view Name, std::string_view OutFile,
                        const Prepared* P);

// The skip that the names of match Name (in the listed folder F) and of its
// documentation file OutFile give before the source is opened, as far as a
// look at them tells; for a committer that would otherwise wait for a reader.
Skip SkipBeforeOpen(Run& R, std::size_t F, std::string_view Name, std::string_view OutFile);

#endif  // TREVANT_APP_COMMIT_H_

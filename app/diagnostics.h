// What people are told on standard error, through the run's Say: a line
// each, beginning "trevant: ", naming the file or specification concerned,
// with names shown without their control bytes. Each is built where the fact
// is already known; none changes what the run does or its exit code.
#ifndef TREVANT_APP_DIAGNOSTICS_H_
#define TREVANT_APP_DIAGNOSTICS_H_

#include <cstddef>
#include <string_view>

#include "app/run.h"
#include "lib/runerror.h"
#include "os/osfile.h"

// After a unit's progress line: LF line ends, lines cut, no IMPLEMENTATION
// line, a block left open.
void SayAboutSource(Run& R);

// Why nothing matched WildCard, the specification at work, as far as its
// listing tells.
void SayAboutNoMatch(const Run& R, std::string_view WildCard);

// A folder below the specification at work that could not be opened.
void SayAboutUnopenedFolder(const Run& R, std::string_view Below, OsError Why);

// Why the usage line was printed: no file specification was given.
void SayAboutUsage(const Run& R);

// Beside the run-time error line: the file, the operation, the reason.
void SayAboutError(const Run& R, const RunError& E);

#endif  // TREVANT_APP_DIAGNOSTICS_H_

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

// After a unit's progress line: LF line ends, lines cut, no IMPLEMENTATION
// line, a block left open.
void SayAboutSource(Run& R);

// Why nothing matched WildCard, as far as the listing in R.Found tells.
void SayAboutNoMatch(const Run& R, std::string_view WildCard);

// Why the usage line was printed for Count words.
void SayAboutUsage(const Run& R, std::size_t Count);

// Beside the run-time error line: the file, the operation, the reason.
void SayAboutError(const Run& R, const RunError& E);

#endif  // TREVANT_APP_DIAGNOSTICS_H_

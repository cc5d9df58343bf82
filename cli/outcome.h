// The exit status of a run that ended without a run-time error: 0, and with
// --strict 1 when something it was asked for was not documented (a
// specification that matched nothing, a folder that could not be listed, a
// match skipped, an include that could not be opened). A run-time error
// keeps its own number.
#ifndef TREVANT_CLI_OUTCOME_H_
#define TREVANT_CLI_OUTCOME_H_

#include <cstddef>

// NotDone: how many such things the run met.
int ExitStatusOf(bool Strict, std::size_t NotDone);

#endif  // TREVANT_CLI_OUTCOME_H_

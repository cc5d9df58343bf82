/*
 * Picks the exit status; NotDone changes it only under Strict.
 */
#include "cli/outcome.h"

#include "lib/exitcode.h"

int ExitStatusOf(bool Strict, std::size_t NotDone) {
  return Strict && NotDone != 0 ? exitcode::kNotAllDocumented : exitcode::kOk;
}

// What the machine lends a run for reading ahead: the processors this process
// may run on, and whether its limit on open files leaves a few descriptors to
// spare for readers beside the ones a one-thread run needs.
#ifndef TREVANT_OS_PROCESSORS_H_
#define TREVANT_OS_PROCESSORS_H_

#include <cstddef>

// The processors the process may run on (its affinity), at least 1.
std::size_t OsProcessors();

// True when at least Spare more descriptors than are open now can be opened.
bool OsDescriptorsToSpare(std::size_t Spare);

#endif  // TREVANT_OS_PROCESSORS_H_

// What the machine lends a run: the processors this process may run on, and
// how many more descriptors its limit on open files lets it open.
#ifndef TREVANT_OS_PROCESSORS_H_
#define TREVANT_OS_PROCESSORS_H_

#include <cstddef>

// The processors the process may run on (its affinity), at least 1.
std::size_t OsProcessors();

// How many more descriptors than are open now can be opened, counted up to Most.
std::size_t OsDescriptorsFree(std::size_t Most);

#endif  // TREVANT_OS_PROCESSORS_H_

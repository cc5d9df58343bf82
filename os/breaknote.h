// The line a break says on standard error while a documentation file is being
// written, naming it: set just before the file is created, cleared once it is
// closed (or not created).
// The break handler reads it with no lock and no allocation, from a signal
// handler or from a thread of its own, while the run goes on.
#ifndef TREVANT_OS_BREAKNOTE_H_
#define TREVANT_OS_BREAKNOTE_H_

#include <string_view>

// Line is copied into a fixed buffer (cut to its size); for the run's thread.
void OsSetBreakNote(std::string_view Line);
void OsClearBreakNote();

// For the break handler only: the line set now, or an empty one. No line is
// set from then on, so its bytes stay as they are while the handler writes them.
std::string_view OsTakeBreakNote();

#endif  // TREVANT_OS_BREAKNOTE_H_

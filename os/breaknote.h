// The line a break says on standard error while a documentation file is being
// written, naming it: set just before the file is created, cleared once it is
// closed (or not created); and the file written over that a break cuts to the
// length written so far. The break handler reads them with no lock and no
// allocation, from a signal handler or from a thread of its own, while the
// run goes on.
#ifndef TREVANT_OS_BREAKNOTE_H_
#define TREVANT_OS_BREAKNOTE_H_

#include <cstdint>
#include <string_view>

#include "os/osfile.h"

// Line is copied into a fixed buffer (cut to its size), to be said with the
// line end of the run's standard error (Unix text or not, as OsSayOnStderr
// takes it); for the run's thread.
void OsSetBreakNote(std::string_view Line, bool UnixText);
void OsClearBreakNote();

// For the break handler only: the line set now, or an empty one. No line is
// set from then on, so its bytes stay as they are while the handler writes them.
std::string_view OsTakeBreakNote();
// For the break handler, after OsTakeBreakNote: whether that line is said in Unix text.
bool OsBreakNoteIsUnixText();

// The file open on H is being written over: until it is cleared, a break cuts
// it to the length last set, so that no old byte stays after the new ones.
// Set before its first write, its length after each; for the run's thread.
void OsSetBreakCut(OsHandle H);
void OsSetBreakCutLength(std::uint64_t Length);
void OsClearBreakCut();

// For the break handler only: the file to cut (kNoHandle: none) and where.
struct BreakCut {
  OsHandle File = kNoHandle;
  std::uint64_t Length = 0;
};
BreakCut OsTakeBreakCut();

#endif  // TREVANT_OS_BREAKNOTE_H_

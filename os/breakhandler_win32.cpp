#include <windows.h>

#include <string_view>

#include "lib/exitcode.h"
#include "os/breakhandler.h"
#include "os/breaknote.h"
#include "os/osfile.h"

namespace {

// Cuts the file being written over to what was written of it, says which
// file the break leaves incomplete, when one is being written, then ends the
// process at once, as _exit does: no library shutdown runs, so nothing
// buffered is written after the break. The system runs this on a
// thread of its own while the run goes on.
BOOL WINAPI OnBreak(DWORD Event) {
  if (Event != CTRL_C_EVENT && Event != CTRL_BREAK_EVENT) return FALSE;
  if (const BreakCut Cut = OsTakeBreakCut(); Cut.File != kNoHandle) OsCutAt(Cut.File, Cut.Length);
  if (const std::string_view Note = OsTakeBreakNote(); !Note.empty())
    OsSayOnStderr(Note, OsBreakNoteIsUnixText());
  ::TerminateProcess(::GetCurrentProcess(), exitcode::kBreak);
  return TRUE;
}

// Set before main, as the program's first initialisation.
const bool kInstalledAtStart = (InstallBreakHandler(), true);

}  // namespace

// Write failures come back as error codes here: there is no signal to ignore.
// A parent may have started the tool with Ctrl-C ignored; the tool takes it
// back first, as it does on POSIX.
void InstallBreakHandler() {
  ::SetConsoleCtrlHandler(nullptr, FALSE);
  ::SetConsoleCtrlHandler(OnBreak, TRUE);
}

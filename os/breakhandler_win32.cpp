#include <windows.h>

#include "lib/exitcode.h"
#include "os/breakhandler.h"

namespace {

// Ends the process at once, as _exit does: no library shutdown runs, so
// nothing buffered is written after the break.
BOOL WINAPI OnBreak(DWORD Event) {
  if (Event == CTRL_C_EVENT || Event == CTRL_BREAK_EVENT)
    ::TerminateProcess(::GetCurrentProcess(), exitcode::kBreak);
  return FALSE;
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

#include <windows.h>

#include "rtl/breakhandler.h"
#include "rtl/exitcode.h"

namespace {

BOOL WINAPI OnBreak(DWORD Event) {
  if (Event == CTRL_C_EVENT || Event == CTRL_BREAK_EVENT) ::ExitProcess(exitcode::kBreak);
  return FALSE;
}

}  // namespace

// Write failures come back as error codes here: there is no signal to ignore.
void InstallBreakHandler() {
  ::SetConsoleCtrlHandler(OnBreak, TRUE);
}

/*
 * Takes three Windows codes as a reader gone, the same three that DosErrorFromLastError turns into
 * a device write fault.
 */
#include <windows.h>

#include "os/closedpipe.h"

bool OsIsClosedPipe(int System) {
  return System == ERROR_BROKEN_PIPE || System == ERROR_NO_DATA ||
         System == ERROR_PIPE_NOT_CONNECTED;
}

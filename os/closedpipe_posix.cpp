/*
 * Takes EPIPE alone as the sign of a reader gone; a write can return it because
 * InstallBreakHandler ignores SIGPIPE.
 */
#include <errno.h>

#include "os/closedpipe.h"

bool OsIsClosedPipe(int System) {
  return System == EPIPE;
}

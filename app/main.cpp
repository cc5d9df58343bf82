/*
 * Prepares standard handles, break handling and console output before RunTrevant, whose result
 * becomes the exit status.
 */
#include "app/run.h"
#include "lib/runerror.h"
#include "os/breakhandler.h"
#include "os/cmdline.h"
#include "os/osfile.h"

int main(int argc, char** argv) {
  OsReserveStandardHandles();
  InstallBreakHandler();
  TextOut Console(kConsoleUnit, 64 * 1024);
  Console.AssignStdout();
  return RunTrevant(CommandWords(argc, argv), Console, OsSayOnStderr);
}

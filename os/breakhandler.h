// Break handling: a break request from the keyboard ends the run at once with
// exit code 255, saying first the line set for the file being written, when
// there is one (os/breaknote). Signals that would otherwise end the process
// on a failed write are turned into write errors, reported as run-time errors.
#ifndef TREVANT_OS_BREAKHANDLER_H_
#define TREVANT_OS_BREAKHANDLER_H_

void InstallBreakHandler();

#endif  // TREVANT_OS_BREAKHANDLER_H_

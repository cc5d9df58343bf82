// Break handling: a break request from the keyboard ends the run at once with
// exit code 255 and no message. Signals that would otherwise end the process
// on a failed write are turned into write errors, reported as run-time errors.
#ifndef TREVANT_OS_BREAKHANDLER_H_
#define TREVANT_OS_BREAKHANDLER_H_

void InstallBreakHandler();

#endif  // TREVANT_OS_BREAKHANDLER_H_

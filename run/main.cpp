#include "lib/runerror.h"
#include "os/cmdline.h"
#include "os/osfile.h"
#include "run/run.h"

int main(int argc, char** argv) {
  // The break handler is already set: os/breakhandler_*.cpp sets it before
  // main, and is linked into the tool for that alone.
  OsReserveStandardHandles();
  TextOut Console(kConsoleUnit, 64 * 1024);
  Console.AssignStdout();
  const CommandWordList Words = CommandWords(argc, argv);
  // Standard error is written in the console's text, which --text sets.
  return RunTrevant(Words.Words, Console, [&Console](std::string_view Line) {
    OsSayOnStderr(Line, Console.Ends() == LineEnds::kUnix);
  });
}

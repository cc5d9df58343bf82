// The run-time error: the first failed file or console operation ends the run.
// It travels as one RunError up to the entry, which prints
// "Runtime error NNN at UUUU:OOOO." and exits with NNN. UUUU names the file
// (0000 the console, 0001 the source, 0002 the documentation file, 0003 the
// directory search), OOOO the operation.
#ifndef TREVANT_LIB_RUNERROR_H_
#define TREVANT_LIB_RUNERROR_H_

#include <cstdint>
#include <string>

enum IoOp : std::uint16_t { kOpOpen = 1, kOpCreate = 2, kOpRead = 3, kOpWrite = 4, kOpClose = 5 };

// The file a location names, its first four digits.
enum FileUnit : std::uint16_t {
  kConsoleUnit = 0,
  kSourceUnit = 1,
  kDocUnit = 2,
  kSearchUnit = 3,  // the directory search
};

struct RunError {
  int Code;        // DOS error number, 1..255
  FileUnit Unit;   // which file
  IoOp Op;         // which operation
  int System = 0;  // the system's own code for the failure, for the words beside the line
};

// The message line, CR LF included.
std::string FormatRunError(const RunError& E);

#endif  // TREVANT_LIB_RUNERROR_H_

/*
 * Formats a run-time error as its fixed-width message line.
 */
#include "lib/runerror.h"

#include <cstdio>

std::string FormatRunError(const RunError& E) {
  // With the code masked to 0..255 and 16-bit location numbers, the line is 33 characters long and
  // fits.
  char Line[64];
  int N = std::snprintf(Line, sizeof Line, "Runtime error %03d at %04X:%04X.\r\n", E.Code & 0xFF,
                        static_cast<unsigned>(E.Unit), static_cast<unsigned>(E.Op));
  return std::string(Line, static_cast<std::size_t>(N));
}

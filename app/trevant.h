// The documentation generator: the entry, the scan of one file specification,
// and the extractor that writes a unit's heading, interface part and
// documentation blocks to its .INT file. A failed file or console operation
// ends the run through RunError, which only RunTrevant catches.
#ifndef TREVANT_APP_TREVANT_H_
#define TREVANT_APP_TREVANT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bounded_string.h"
#include "rtl/textfile.h"

// Units named in the location of a run-time error ("UUUU:OOOO"); 0000 is the console.
inline constexpr std::uint16_t kSourceUnit = 1;
inline constexpr std::uint16_t kDocUnit = 2;
inline constexpr std::uint16_t kSearchUnit = 3;  // the directory search

// Markers counted over the whole run.
extern std::int32_t TotalFuncs;

// The extractor's passes over an open source: copies the text before the
// IMPLEMENTATION line (the lines before INTERFACE only with IncPreFace), then,
// with GetComments, every documentation block after a separator. Returns the
// number of [FUNCTION] markers in the implementation part.
std::int32_t ExtractUnit(TextIn& FI, TextOut& FO, bool IncPreFace, bool GetComments);

// Writes OutFile from the source InFile, adds its markers to TotalFuncs and
// appends "  Functions/Procedures:" and the count to the console line.
void GrabInterface(bool IncPreFace, bool GetComments, const std::string& InFile,
                   const ShortString& OutFile);

// Documents every ordinary file that matches WildCard, then prints the total.
void SearchFiles(const ShortString& WildCard);

// The whole run for the command line's words; returns the process exit code.
int RunTrevant(const std::vector<std::string>& Words);

#endif  // TREVANT_APP_TREVANT_H_

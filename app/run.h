// One run of the tool: the banner, the command line's one word, the scan of
// the file specification, the documentation file of each match and the total.
// A Run holds all that lasts for a run; a failed file or console operation
// ends it through RunError, which only RunTrevant catches.
#ifndef TREVANT_APP_RUN_H_
#define TREVANT_APP_RUN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/bounded_string.h"
#include "lib/runerror.h"
#include "os/findfile.h"
#include "text/textin.h"
#include "text/textout.h"

// The banner's lines, in order.
extern const std::string_view kBannerLines[5];

struct Run {
  explicit Run(TextOut& Console) : Con(Console) {}

  std::int32_t TotalFuncs = 0;  // markers counted over the whole run
  SearchRec DirInfo;
  // One source and one documentation file are open at a time; their buffers
  // serve every file of the run.
  TextIn FI{kSourceUnit};
  TextOut FO{kDocUnit, 256 * 1024};
  TextOut& Con;
};

// Writes OutFile from the source InFile, adds its markers to TotalFuncs and
// appends "  Functions/Procedures:" and the count to the console line.
void GrabInterface(Run& R, bool IncPreFace, bool GetComments, const std::string& InFile,
                   const ShortString& OutFile);

// Documents every ordinary file that matches WildCard, then prints the total.
void SearchFiles(Run& R, const ShortString& WildCard);

// The whole run for the command line's words, written to Console; returns the
// process exit code.
int RunTrevant(const std::vector<std::string>& Words, TextOut& Console);

#endif  // TREVANT_APP_RUN_H_

// The extractor: from a unit's source, the text before its IMPLEMENTATION
// line (the lines before INTERFACE only with IncPreFace) and then, with
// GetComments, every documentation block of the implementation part, each
// after a separator. It reads and writes lines; the files are the caller's.
#ifndef TREVANT_APP_EXTRACTOR_H_
#define TREVANT_APP_EXTRACTOR_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/textin.h"
#include "text/textout.h"

// The keyword lines, compared with a line trimmed of its spaces in upper case.
inline constexpr std::string_view kInterfaceWord = "INTERFACE";
inline constexpr std::string_view kImplementationWord = "IMPLEMENTATION";
inline constexpr std::string_view kMarkerWord = "[FUNCTION]";
// The block delimiters, compared with the start of such a line.
inline constexpr std::string_view kBlockOpening = "(*-";
inline constexpr std::string_view kBlockClosing = "-*)";

// Adds with the wrap-around of a signed 32-bit counter, as the counters do.
inline std::int32_t AddWrapping(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}

// The middle line of the separator before each block: 78 bytes 0xC4 in DOS
// text (the rule of code page 437), 78 times U+2500 in UTF-8 in Unix text.
std::string_view RuleLine(LineEnds Ends = LineEnds::kDos);

// True when the line T, trimmed of its leading spaces, opens a documentation
// block: it begins with the opening delimiter and does not also end its
// comment after it, as a separator comment (*----*) does.
bool OpensBlock(std::string_view T);

// What one unit gave: the number of [FUNCTION] marker lines in its
// implementation part, whether its IMPLEMENTATION line was found, whether
// its heading says it is a program or a library (lib/heading), whether its
// last documentation block was left open at the end of the input; and the
// lines that a tab leads and that would otherwise be a keyword or delimiter
// line the phase looks for (how many, the first one's number and word),
// which a reader of the file might not expect.
struct Extracted {
  std::int32_t ThisFuncs = 0;
  bool FoundImp = false;
  bool ProgramOrLibrary = false;
  bool InComment = false;
  std::size_t TabLed = 0, FirstTabLed = 0;
  std::string_view TabLedWord;
};

// Copies the unit's lines from FI to FO, the separators in FO's text; from
// a source alone, or from a source with the files it includes.
Extracted ExtractUnit(TextIn& FI, TextOut& FO, bool IncPreFace, bool GetComments);
class IncludeReader;
Extracted ExtractUnit(IncludeReader& FI, TextOut& FO, bool IncPreFace, bool GetComments);

#endif  // TREVANT_APP_EXTRACTOR_H_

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
#include <vector>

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

// The middle line of the separator before each block: 78 bytes 0xC4.
std::string_view RuleLine();

// A documentation block opened by a line that also ends its comment, such
// as a separator (*----*): the block runs on past it, to the line that
// closes it (0: the end of the input).
struct OddBlock {
  std::size_t Opened = 0, Closed = 0;
  std::string Line;  // the opening line without its leading and trailing spaces
};

// What one unit gave: the number of [FUNCTION] marker lines in its
// implementation part, whether its IMPLEMENTATION line was found, whether
// its last documentation block was left open at the end of the input; and
// what the rules did that a reader of the file might not expect: the lines
// that a tab leads and that would otherwise be a keyword or delimiter line
// the phase looks for (how many, the first one's number and word), and the
// blocks opened by a line that also ends its comment.
struct Extracted {
  std::int32_t ThisFuncs = 0;
  bool FoundImp = false;
  bool InComment = false;
  std::size_t TabLed = 0, FirstTabLed = 0;
  std::string_view TabLedWord;
  std::vector<OddBlock> OddBlocks;
};

// Copies the unit's lines from FI to FO.
Extracted ExtractUnit(TextIn& FI, TextOut& FO, bool IncPreFace, bool GetComments);

#endif  // TREVANT_APP_EXTRACTOR_H_

// The extractor: from a unit's source, the text before its IMPLEMENTATION
// line (the lines before INTERFACE only with IncPreFace) and then, with
// GetComments, every documentation block of the implementation part, said
// to the writer of a documentation file's form (document/docsink). It reads lines
// and says what it finds; the files are the caller's.
#ifndef TREVANT_DOCUMENT_EXTRACTOR_H_
#define TREVANT_DOCUMENT_EXTRACTOR_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/docsink.h"
#include "text/textin.h"

// The keyword lines, compared with a line trimmed of its spaces in upper case.
inline constexpr std::string_view kInterfaceWord = "INTERFACE";
inline constexpr std::string_view kImplementationWord = "IMPLEMENTATION";
inline constexpr std::string_view kMarkerWord = "[FUNCTION]";
// The block delimiters, compared with the start of such a line.
inline constexpr std::string_view kBlockOpening = "(*-";
inline constexpr std::string_view kBlockClosing = "-*)";
// The end of a comment that (* began, anywhere on its line.
inline constexpr std::string_view kCommentEnd = "*)";

// Adds with the wrap-around of a signed 32-bit counter, as the counters do.
inline std::int32_t AddWrapping(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}

// True when the line T, trimmed of its leading spaces, opens a documentation
// block: it begins with the opening delimiter and does not also end its
// comment after it, as a separator comment (*----*) does.
bool OpensBlock(std::string_view T);

// What one unit gave: the number of [FUNCTION] marker lines in its
// implementation part and of its documentation blocks, whether its IMPLEMENTATION line was found,
// whether its heading says it is a program or a library (lib/heading), whether its last
// documentation block was left open at the end of the input, and where each block that no -*) line
// closes ended (the line where its comment ends); the lines written that were longer than 255 bytes
// and cut (how many, the first one's number); and the lines that a tab leads and that would
// otherwise be a keyword or delimiter line the phase looks for (how many, the first one's number
// and word), which a reader of the file might not expect.
struct Extracted {
  std::int32_t ThisFuncs = 0;
  std::size_t Blocks = 0;  // the documentation blocks said
  bool FoundImp = false;
  bool ProgramOrLibrary = false;
  bool InComment = false;
  bool HeldPast = false;
  std::vector<std::size_t> EndedAt;
  std::size_t CutLines = 0, FirstCutLine = 0;
  std::size_t TabLed = 0, FirstTabLed = 0;
  std::string_view TabLedWord;
};

// Says the unit's lines from FI to To, in the order they come; from a
// source alone, or from a source with the files it includes. The lines of a
// block after its comment's end are held until a -*) line or the end of the
// input decides whether they are the block's: past HoldLimit bytes held, it
// stops with HeldPast set, and what To was told is not the unit's.
Extracted ExtractUnit(TextIn& FI, DocSink To, bool IncPreFace, bool GetComments,
                      std::size_t HoldLimit = ~std::size_t{0});
class IncludeReader;
Extracted ExtractUnit(IncludeReader& FI, DocSink To, bool IncPreFace, bool GetComments,
                      std::size_t HoldLimit = ~std::size_t{0});

#endif  // TREVANT_DOCUMENT_EXTRACTOR_H_

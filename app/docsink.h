// What a documentation file looks like (its form) and the writer of a form:
// the extractor says to a DocSink, in the source's order, what it finds; a
// form is one DocSink. Used by one thread at a time, the one extracting.
#ifndef TREVANT_APP_DOCSINK_H_
#define TREVANT_APP_DOCSINK_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/linescan.h"

// The forms of a documentation file: DOS text (CR LF line ends, the rule in
// code page 437, lines as read) or Unix text (LF line ends, the rule and the
// lines in UTF-8).
enum class DocForm : std::uint8_t { kDosText, kUnixText };

// How a documentation block ended: at a line that begins with -*), at the
// line where the comment it opens ends (no -*) line closes it), or at the
// end of the input.
enum class BlockEnd : std::uint8_t { kClosed, kAtCommentEnd, kAtFileEnd };

class DocSink {
 public:
  virtual ~DocSink() = default;
  // Lines kept, of the heading and interface part or of the block begun
  // last: a run of whole lines as a reader hands them out (none cut), with
  // their line ends as read in text of Ends (TextIn::TakeLinesNotLedBy).
  virtual void Lines(std::string_view Run, LineEnds Ends) = 0;
  // One line kept, its first 255 bytes; Cut when the source's line is longer.
  virtual void Line(std::string_view T, bool Cut) = 0;
  // The heading and interface part is said whole; blocks may follow.
  virtual void InterfaceEnd() = 0;
  // A block begins after its opening line, the line Number of the source,
  // whose text is Opening (it is no line of the block).
  virtual void StartBlock(std::size_t Number, std::string_view Opening) = 0;
  virtual void EndBlock(BlockEnd How) = 0;
  // The end of the source: nothing more follows.
  virtual void End() = 0;
};

#endif  // TREVANT_APP_DOCSINK_H_

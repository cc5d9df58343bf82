// What a documentation file looks like (its form) and the writer of a form:
// the extractor says to a DocSink, in the source's order, what it finds; a
// form is one writer. Used by one thread at a time, the one extracting.
#ifndef TREVANT_DOCUMENT_DOCSINK_H_
#define TREVANT_DOCUMENT_DOCSINK_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "text/docform.h"
#include "text/linescan.h"

// How a documentation block ended: at a line that begins with -*), at the
// line where the comment it opens ends (no -*) line closes it), or at the
// end of the input.
enum class BlockEnd : std::uint8_t { kClosed, kAtCommentEnd, kAtFileEnd };

// The writer of a form, as the extractor holds it: any object with these
// calls, said in the source's order.
//   Lines(Run, Ends)  lines kept, of the heading and interface part or of the
//                     block begun last: a run of whole lines as a reader hands
//                     them out (none cut), their line ends as read in text of
//                     Ends (TextIn::TakeLinesNotLedBy)
//   Line(T, Cut)      one line kept, its first 255 bytes; Cut when the
//                     source's line is longer
//   InterfaceEnd()    the heading and interface part is said whole
//   StartBlock(Number, Opening)  a block begins after its opening line, line
//                     Number of the source, whose text is Opening (no line of
//                     the block)
//   EndBlock(How)     the block ends
//   End()             the end of the source: nothing more follows
// It is held by reference with a table of those calls, not as a class with
// virtual members, so that the writer of a form is any plain type.
class DocSink {
 public:
  template <class Writer>
  requires(!std::is_same_v<std::remove_cv_t<Writer>, DocSink>) DocSink(Writer& W)
      : self_(&W), calls_(&kCallsOf<Writer>) {}  // any writer is one

  void Lines(std::string_view Run, LineEnds Ends) { calls_->Lines(self_, Run, Ends); }
  void Line(std::string_view T, bool Cut) { calls_->Line(self_, T, Cut); }
  void InterfaceEnd() { calls_->InterfaceEnd(self_); }
  void StartBlock(std::size_t Number, std::string_view Opening) {
    calls_->StartBlock(self_, Number, Opening);
  }
  void EndBlock(BlockEnd How) { calls_->EndBlock(self_, How); }
  void End() { calls_->End(self_); }

 private:
  struct Calls {
    void (*Lines)(void*, std::string_view, LineEnds);
    void (*Line)(void*, std::string_view, bool);
    void (*InterfaceEnd)(void*);
    void (*StartBlock)(void*, std::size_t, std::string_view);
    void (*EndBlock)(void*, BlockEnd);
    void (*End)(void*);
  };
  template <class W>
  static constexpr Calls kCallsOf = {
      [](void* S, std::string_view R, LineEnds E) { static_cast<W*>(S)->Lines(R, E); },
      [](void* S, std::string_view T, bool C) { static_cast<W*>(S)->Line(T, C); },
      [](void* S) { static_cast<W*>(S)->InterfaceEnd(); },
      [](void* S, std::size_t N, std::string_view O) { static_cast<W*>(S)->StartBlock(N, O); },
      [](void* S, BlockEnd H) { static_cast<W*>(S)->EndBlock(H); },
      [](void* S) { static_cast<W*>(S)->End(); },
  };
  void* self_;
  const Calls* calls_;
};

#endif  // TREVANT_DOCUMENT_DOCSINK_H_

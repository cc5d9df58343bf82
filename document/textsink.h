// The writer of the text forms of a documentation file onto a TextOut: the
// lines kept, each block after a separator (an empty line, the rule, an
// empty line), every line with the form's line end. In Unix text a line cut
// at 255 bytes loses a last character cut short, so that UTF-8 stays UTF-8;
// the lines are converted to UTF-8 when a code page is given, and whether
// they were UTF-8 is told otherwise.
#ifndef TREVANT_DOCUMENT_TEXTSINK_H_
#define TREVANT_DOCUMENT_TEXTSINK_H_

#include <string>
#include <string_view>

#include "document/docsink.h"
#include "os/codepage.h"
#include "text/textout.h"

// The middle line of the separator: 78 bytes 0xC4 in DOS text (the rule of
// code page 437), 78 times U+2500 in UTF-8 in Unix text.
std::string_view RuleLine(DocForm Form = DocForm::kDosText);

// The line ends of the text a form is written in.
constexpr LineEnds EndsOf(DocForm Form) {
  return Form == DocForm::kDosText ? LineEnds::kDos : LineEnds::kUnix;
}

class TextSink {
 public:
  // Writes to FO in Form, from now on: FO's line ends become the form's.
  // In Unix text, From (when set) converts the lines to UTF-8.
  TextSink(TextOut& FO, DocForm Form, OsCodePage* From = nullptr);

  // The calls of a form's writer (see DocSink).
  void Lines(std::string_view Run, LineEnds Ends);
  void Line(std::string_view T, bool Cut);
  void InterfaceEnd() {}
  void StartBlock(std::size_t Number, std::string_view Opening);
  void EndBlock(BlockEnd) {}
  void End() {}

  // In Unix text without a code page: a line written was not UTF-8.
  bool NotUtf8() const { return not_utf8_; }

 private:
  std::string_view InUtf8(std::string_view T);

  TextOut& fo_;
  DocForm form_;
  OsCodePage* from_;
  bool not_utf8_ = false;
  std::string converted_;
};

#endif  // TREVANT_DOCUMENT_TEXTSINK_H_

#include "document/textsink.h"

#include <string>

#include "lib/stringu.h"
#include "lib/utf8.h"

namespace {

// The three separator lines (an empty line, the rule, an empty line) as the
// bytes they are written as in each form, so that a block's separator is
// one write.
std::string_view SeparatorLines(DocForm Form) {
  auto Lines = [](DocForm F) {
    std::string_view End = F == DocForm::kDosText ? "\r\n" : "\n";
    std::string L(End);
    L.append(RuleLine(F)).append(End).append(End);
    return L;
  };
  static const std::string Dos = Lines(DocForm::kDosText), Unix = Lines(DocForm::kUnixText);
  return Form == DocForm::kDosText ? Dos : Unix;
}

}  // namespace

std::string_view RuleLine(DocForm Form) {
  static const ShortString Rule = RepeatString("\xC4", 78);
  static const std::string Utf8Rule = [] {
    std::string R;
    for (int I = 0; I < 78; ++I) R += "\xE2\x94\x80";  // U+2500
    return R;
  }();
  return Form == DocForm::kDosText ? Rule.view() : std::string_view(Utf8Rule);
}

TextSink::TextSink(TextOut& FO, DocForm Form, OsCodePage* From)
    : fo_(FO), form_(Form), from_(Form == DocForm::kUnixText ? From : nullptr) {
  fo_.SetEnds(EndsOf(Form));
}

// Text of the source as it is written: converted when a code page is given
// (its ASCII is ASCII); in Unix text otherwise looked at for UTF-8 once
// until a line is not.
std::string_view TextSink::InUtf8(std::string_view T) {
  if (form_ != DocForm::kUnixText) return T;
  if (from_ == nullptr) {
    if (!not_utf8_ && !IsWholeUtf8(T)) not_utf8_ = true;
    return T;
  }
  if (IsAscii(T)) return T;
  converted_.clear();
  from_->Convert(T, converted_);
  return converted_;
}

void TextSink::Lines(std::string_view Run, LineEnds Ends) {
  fo_.WriteLines(InUtf8(Run), Ends);
}

void TextSink::Line(std::string_view T, bool Cut) {
  if (Cut && form_ == DocForm::kUnixText) T = T.substr(0, Utf8WholeLength(T));
  fo_.WriteLn(InUtf8(T));
}

void TextSink::StartBlock(std::size_t, std::string_view) {
  fo_.Write(SeparatorLines(form_));
}

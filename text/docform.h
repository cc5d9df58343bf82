// The forms of a documentation file, a value of its own apart from how a
// source's lines end: DOS text (CR LF line ends, the rule in code page 437,
// lines as read), Unix text (LF line ends, the rule and the lines in UTF-8)
// or Markdown (UTF-8, LF line ends, named .md). The command line chooses one;
// a writer of that form writes it.
#ifndef TREVANT_TEXT_DOCFORM_H_
#define TREVANT_TEXT_DOCFORM_H_

#include <cstdint>
#include <string_view>

enum class DocForm : std::uint8_t { kDosText, kUnixText, kMarkdown };

// What a documentation file's name ends in, after the source's name up to
// its last full stop.
constexpr std::string_view DocExtensionOf(DocForm Form) {
  return Form == DocForm::kMarkdown ? ".md" : ".INT";
}

#endif  // TREVANT_TEXT_DOCFORM_H_

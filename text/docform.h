// The forms of a documentation file, a value of its own apart from how a
// source's lines end: DOS text (CR LF line ends, the rule in code page 437,
// lines as read) or Unix text (LF line ends, the rule and the lines in
// UTF-8). The command line chooses one; a writer of that form writes it.
#ifndef TREVANT_TEXT_DOCFORM_H_
#define TREVANT_TEXT_DOCFORM_H_

#include <cstdint>

enum class DocForm : std::uint8_t { kDosText, kUnixText };

#endif  // TREVANT_TEXT_DOCFORM_H_

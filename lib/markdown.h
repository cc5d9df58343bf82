// The rules of Markdown text the Markdown form is written by: text escaped so
// that it renders as itself, the length of a code fence that nothing inside
// closes, a link's target, and the anchor a code host gives a heading. Pure
// and total.
#ifndef TREVANT_LIB_MARKDOWN_H_
#define TREVANT_LIB_MARKDOWN_H_

#include <cstddef>
#include <string>
#include <string_view>

// Appends Text with a backslash before every byte that could begin or end
// markup inside a line (\ ` * _ [ ] ( ) < > & ! ~ | #), so that it renders
// as the very text: no emphasis, code, link, HTML, entity or table cell.
void AppendMarkdownText(std::string& Out, std::string_view Text);

// The backticks of a fence that Text (LF lines) cannot close: one more than
// the longest run of backticks that begins a line after up to three spaces,
// at least three.
std::size_t FenceLength(std::string_view Text);

// Appends Path as a link's target: backslashes as slashes, every byte but
// letters, digits and - . _ ~ / percent-encoded.
void AppendLinkTarget(std::string& Out, std::string_view Path);

// Appends the anchor of a heading of text Heading: in lower case (ASCII),
// every ASCII byte that is not a letter, a digit, a space, - or _ dropped,
// each space a hyphen. Bytes past ASCII (letters of UTF-8) are kept.
void AppendAnchor(std::string& Out, std::string_view Heading);

#endif  // TREVANT_LIB_MARKDOWN_H_

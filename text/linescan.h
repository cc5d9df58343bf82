// Marks the lines of a block of input in one pass, a bit per byte: where each
// line ends (its CR) and where it leads (its first byte after its leading
// spaces), up to the first Ctrl-Z. A reader then finds lines in the marks
// without looking at their bytes again; textin.cpp tells how.
#ifndef TREVANT_TEXT_LINESCAN_H_
#define TREVANT_TEXT_LINESCAN_H_

#include <cstddef>
#include <cstdint>

// For the bytes of Buf[0, N) before its first Ctrl-Z: bit J of Cr[I] is set
// when Buf[64 * I + J] is a CR, and bit J of Lead[I] when that byte leads a
// line: it is the first byte of the line that is neither a space nor the LF
// right after the CR before it. A line starts at 0 and after each CR. All
// other bits of the (N + 63) / 64 words are clear. Returns the position of
// that Ctrl-Z, or N. Uses the widest vector instructions the processor has.
std::size_t MarkLines(const char* Buf, std::size_t N, std::uint64_t* Cr, std::uint64_t* Lead);

// The same with the instructions every processor of the build's kind has.
std::size_t MarkLinesBaseline(const char* Buf, std::size_t N, std::uint64_t* Cr,
                              std::uint64_t* Lead);

// Bit J is set when Word[J] is A or B, for the 64 bytes at Word.
std::uint64_t BytesEqual(const char* Word, char A, char B);

#endif  // TREVANT_TEXT_LINESCAN_H_

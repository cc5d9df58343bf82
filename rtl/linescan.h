// Finds the line ends of a block of input in one pass: a bit per byte marks
// every CR, and the first Ctrl-Z is reported, so that reading a line costs a
// look at the marks rather than a search of its own.
#ifndef TREVANT_RTL_LINESCAN_H_
#define TREVANT_RTL_LINESCAN_H_

#include <cstddef>
#include <cstdint>

// Bit J of Marks[I] is set when Buf[64 * I + J] is a CR, for the bytes before
// the first Ctrl-Z of Buf[0, N); all other bits of the (N + 63) / 64 words are
// clear. Returns the position of that Ctrl-Z, or N when there is none.
// Uses the widest vector instructions the processor has.
std::size_t MarkLineEnds(const char* Buf, std::size_t N, std::uint64_t* Marks);

// The same with the instructions every processor of the build's kind has.
std::size_t MarkLineEndsBaseline(const char* Buf, std::size_t N, std::uint64_t* Marks);

#endif  // TREVANT_RTL_LINESCAN_H_

// Marks the lines of a block of input in one pass, a bit per byte: where each
// line ends (its CR) and where it leads (its first byte after its leading
// spaces), up to the first Ctrl-Z. A reader then finds lines in the marks
// without looking at their bytes again; textin.cpp tells how.
#ifndef TREVANT_TEXT_LINESCAN_H_
#define TREVANT_TEXT_LINESCAN_H_

#include <array>
#include <cstddef>
#include <cstdint>

// Up to four bytes whose lines a reader asks for most; fewer are given by
// repeating one of them.
using WatchedBytes = std::array<char, 4>;

// The marks of a buffer: each array holds (N + 63) / 64 words, or N places.
struct LineMarks {
  std::uint64_t* Cr;     // every CR
  std::uint64_t* Lead;   // the byte that leads each line
  std::uint64_t* Lone;   // the CRs not followed by an LF in the buffer
  std::uint16_t* LedAt;  // the places of the leads that are watched bytes, in order
  std::size_t LedCount = 0;
};

// For the bytes of Buf[0, N) before its first Ctrl-Z: bit J of Cr[I] is set
// when Buf[64 * I + J] is a CR, and bit J of Lead[I] when that byte leads a
// line: it is the first byte of the line that is neither a space nor the LF
// right after the CR before it; bit J of Lone[I] when that byte is a CR and
// the next byte of Buf is not an LF (a CR that ends Buf counts as lone). The
// leads that are watched bytes are listed in LedAt. A line starts at 0 and
// after each CR. All other bits of the
// words are clear. Returns the position of that Ctrl-Z, or
// N. Uses the widest vector instructions the processor has.
std::size_t MarkLines(const char* Buf, std::size_t N, WatchedBytes Watch, LineMarks& Out);

// The same with the instructions every processor of the build's kind has.
std::size_t MarkLinesBaseline(const char* Buf, std::size_t N, WatchedBytes Watch, LineMarks& Out);

#endif  // TREVANT_TEXT_LINESCAN_H_

// Marks the lines of a block of input in one pass: where each line ends (its
// CR in DOS text, its LF in Unix text, a bit per byte) and which lines are led
// by one of a few watched bytes (their first byte after their leading
// spaces), up to the first Ctrl-Z. A reader then finds lines in the marks;
// textin.cpp tells how.
#ifndef TREVANT_TEXT_LINESCAN_H_
#define TREVANT_TEXT_LINESCAN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lib/stringu.h"

// A line's lead: its first byte after the spaces that pad it. The reader and
// the extractor's keyword tests take it from LeadAt and kLeadPad; the marks
// (linescan.cpp) find the same bytes with vector code written for kLeadPad,
// which the tests compare with a walk of the lines by this rule.
inline constexpr char kLeadPad = ' ';

// Where the lead of Line is: the place of its first byte that is not
// kLeadPad, or Line.size() when there is none.
inline std::size_t LeadAt(std::string_view Line) {
  return Line.size() - TrimView(Line, OnLeft, kLeadPad).size();
}

// Up to four bytes: those whose lines a reader asks for most, or the leads
// of the lines a caller looks for. Fewer are given by repeating one of them.
using WatchedBytes = std::array<char, 4>;

constexpr bool Watches(const WatchedBytes& W, char C) {
  return C == W[0] || C == W[1] || C == W[2] || C == W[3];
}

// True when every byte of Part is in Whole.
constexpr bool WatchesAll(const WatchedBytes& Whole, const WatchedBytes& Part) {
  return Watches(Whole, Part[0]) && Watches(Whole, Part[1]) && Watches(Whole, Part[2]) &&
         Watches(Whole, Part[3]);
}

// How a source's lines end. DOS text: at each CR, and an LF right after it
// belongs to the line end. Unix text: at each LF, and a CR right before it
// belongs to the line end; any other CR is a byte of its line.
enum class LineEnds { kDos, kUnix };

// The byte that ends a line, and the one that may follow it as part of the
// line end: for Unix text a Ctrl-Z, which never comes before the input's end.
struct LineEndBytes {
  char End, After;
};
constexpr LineEndBytes BytesOf(LineEnds E) {
  return E == LineEnds::kDos ? LineEndBytes{'\r', '\n'} : LineEndBytes{'\n', 0x1A};
}

// The line-end bytes of a start of input: its CRs, its LFs, and the LFs
// right after a CR; what tells DOS text from Unix text.
struct LineEndCounts {
  std::size_t Crs = 0, Lfs = 0, CrLfs = 0;
};

// The number of bits set in W, without a library call on a processor that
// lacks an instruction for it.
constexpr int CountBits(std::uint64_t W) {
  W = W - ((W >> 1) & 0x5555555555555555u);
  W = (W & 0x3333333333333333u) + ((W >> 2) & 0x3333333333333333u);
  W = (W + (W >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((W * 0x0101010101010101u) >> 56);
}

// How many bits of the bit array M in [From, Below) are set: the line ends
// marked there.
std::size_t CountMarks(const std::uint64_t* M, std::size_t From, std::size_t Below);

// The marks of a buffer: Cr holds (N + 63) / 64 words, LedAt up to N places.
struct LineMarks {
  std::uint64_t* Cr;     // every byte that ends a line
  std::uint16_t* LedAt;  // the places of the watched bytes that lead their line, in order
  std::size_t LedCount = 0;
  std::size_t Base = 0;  // added to each place in LedAt: where Buf lies in a larger buffer
};

// For the bytes of Buf[0, N) before its first Ctrl-Z: bit J of Cr[I] is set
// when Buf[64 * I + J] ends a line (a CR in DOS text, an LF in Unix text),
// all other bits of the words clear; LedAt lists each watched byte that leads
// its line, that is the first byte of the line that is neither a space nor,
// in DOS text, the LF right after the CR before it. A line starts at 0 and
// after each line end. Returns the position of that Ctrl-Z, or N. With
// Counts, also counts the line-end bytes before that Ctrl-Z, in the same
// pass. Uses the widest vector instructions the processor has.
std::size_t MarkLines(const char* Buf, std::size_t N, WatchedBytes Watch, LineMarks& Out,
                      LineEnds Ends = LineEnds::kDos, LineEndCounts* Counts = nullptr);

// The same with the instructions every processor of the build's kind has.
std::size_t MarkLinesBaseline(const char* Buf, std::size_t N, WatchedBytes Watch, LineMarks& Out,
                              LineEnds Ends = LineEnds::kDos, LineEndCounts* Counts = nullptr);

#endif  // TREVANT_TEXT_LINESCAN_H_

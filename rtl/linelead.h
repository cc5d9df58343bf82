// Finds, for a block of input whose CR bytes are already marked, the lines
// whose first byte after their leading spaces is one of two given bytes, so
// that a reader can pass over every other line without looking at it.
#ifndef TREVANT_RTL_LINELEAD_H_
#define TREVANT_RTL_LINELEAD_H_

#include <cstddef>
#include <cstdint>

// Bit J of Leads[I] is set when Buf[64 * I + J] is A or B and is the first
// byte that is not a space of a line starting in Buf[0, N). A line starts at 0
// (at 1 when Buf begins with an LF) and after each CR, or after the LF right
// after it. CrMarks are the (N + 63) / 64 words that MarkLineEnds wrote.
// Uses the widest vector instructions the processor has.
void MarkLineLeads(const char* Buf, std::size_t N, const std::uint64_t* CrMarks, char A, char B,
                   std::uint64_t* Leads);

// The same with the instructions every processor of the build's kind has.
void MarkLineLeadsBaseline(const char* Buf, std::size_t N, const std::uint64_t* CrMarks, char A,
                           char B, std::uint64_t* Leads);

#endif  // TREVANT_RTL_LINELEAD_H_

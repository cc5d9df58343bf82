// Whether a source's heading makes it a program or a library: its first word
// after spaces, line ends, a UTF-8 byte-order mark and comments ({ }, (* *),
// // to the line's end) is PROGRAM or LIBRARY. Pure and total: a scan is a
// value fed one line at a time, without its line end.
#ifndef TREVANT_LIB_HEADING_H_
#define TREVANT_LIB_HEADING_H_

#include <cstdint>
#include <string_view>

struct HeadingScan {
  // kCode, kBrace and kParen: no word yet, the scan is in code or in a
  // comment of that kind; kProgram and kOther: the first word was PROGRAM or
  // LIBRARY (in any letter case), or something else.
  enum State : std::uint8_t { kCode, kBrace, kParen, kProgram, kOther };
  State At = kCode;
};

inline bool Decided(HeadingScan S) {
  return S.At == HeadingScan::kProgram || S.At == HeadingScan::kOther;
}

// The scan after the next line of the source.
HeadingScan ScanHeading(HeadingScan S, std::string_view Line);

#endif  // TREVANT_LIB_HEADING_H_

/*
 * Only the state passes from line to line, so a comment left open on one line goes on in the next.
 * Within a line, each turn of the loop passes one comment or mark and looks again, until a word
 * decides or the line runs out. A decided scan comes back unchanged, whatever line follows.
 */
#include "lib/heading.h"

#include "lib/stringu.h"

namespace {

bool IsWordByte(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '_';
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

HeadingScan ScanHeading(HeadingScan S, std::string_view Line) {
  std::size_t I = 0;
  while (!Decided(S)) {
    if (S.At == HeadingScan::kBrace || S.At == HeadingScan::kParen) {
      std::string_view End = S.At == HeadingScan::kBrace ? "}" : "*)";
      std::size_t At = Line.find(End, I);
      if (At == std::string_view::npos) return S;
      I = At + End.size();
      S.At = HeadingScan::kCode;
      continue;
    }
    while (I < Line.size() && static_cast<unsigned char>(Line[I]) <= 0x20) ++I;
    std::string_view Rest = Line.substr(I);
    if (Rest.empty() || Rest.starts_with("//")) return S;
    if (Rest.starts_with(kByteOrderMark)) {
      I += kByteOrderMark.size();
    } else if (Rest[0] == '{') {
      S.At = HeadingScan::kBrace;
      I += 1;
    } else if (Rest.starts_with("(*")) {
      S.At = HeadingScan::kParen;
      // Both bytes are passed, so the star in "(*)" cannot also close the comment.
      I += 2;
    } else {
      std::size_t N = 0;
      while (N < Rest.size() && IsWordByte(Rest[N])) ++N;
      // The word is empty when another byte stands here, as in "- program", which gives kOther.
      std::string_view Word = Rest.substr(0, N);
      S.At = EqualsUpper(Word, "PROGRAM") || EqualsUpper(Word, "LIBRARY") ? HeadingScan::kProgram
                                                                          : HeadingScan::kOther;
    }
  }
  return S;
}

#include "lib/unitname.h"

#include "lib/stringu.h"

namespace {

bool IsNameByte(char C) {
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' ||
         C == '.' || static_cast<unsigned char>(C) >= 0x80;
}

// The position after spaces, line ends and comments from I.
std::size_t SkipBlank(std::string_view T, std::size_t I) {
  while (I < T.size()) {
    const char C = T[I];
    if (C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\f' || C == '\x1A') {
      ++I;
    } else if (C == '{') {
      // A comment that is never closed takes the rest of the text, so the next word is empty.
      std::size_t E = T.find('}', I + 1);
      I = E == std::string_view::npos ? T.size() : E + 1;
    } else if (T.substr(I, 2) == "(*") {
      // The search starts after both opening bytes, so the star in "(*)" cannot also close the
      // comment.
      std::size_t E = T.find("*)", I + 2);
      I = E == std::string_view::npos ? T.size() : E + 2;
    } else if (T.substr(I, 2) == "//") {
      std::size_t E = T.find('\n', I);
      I = E == std::string_view::npos ? T.size() : E + 1;
    } else {
      break;
    }
  }
  return I;
}

std::string_view WordAt(std::string_view T, std::size_t& I) {
  const std::size_t From = I;
  while (I < T.size() && IsNameByte(T[I])) ++I;
  return T.substr(From, I - From);
}

}  // namespace

std::string_view UnitNameOf(std::string_view Heading) {
  if (Heading.starts_with("\xEF\xBB\xBF")) Heading.remove_prefix(3);
  std::size_t I = SkipBlank(Heading, 0);
  // The word is read whole before it is compared, so "unitary" is not taken for UNIT.
  const std::string_view First = WordAt(Heading, I);
  if (!EqualsUpper(First, "UNIT") && !EqualsUpper(First, "PROGRAM") &&
      !EqualsUpper(First, "LIBRARY"))
    return {};
  I = SkipBlank(Heading, I);
  std::string_view Name = WordAt(Heading, I);
  while (Name.ends_with('.')) Name.remove_suffix(1);
  return Name;
}

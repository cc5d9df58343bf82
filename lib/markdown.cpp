#include "lib/markdown.h"

namespace {

// The bytes that may begin or end markup inline, in a table cell or at a
// heading's end: emphasis, code, links, images, HTML, entities, GFM's
// strike-through and cells, a heading's closing hashes, the escape itself.
bool IsMarkupByte(char C) {
  return std::string_view("\\`*_[]()<>&!~|#").find(C) != std::string_view::npos;
}

bool IsAlnum(unsigned char C) {
  return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

}  // namespace

void AppendMarkdownText(std::string& Out, std::string_view Text) {
  for (char C : Text) {
    if (IsMarkupByte(C)) Out.push_back('\\');
    Out.push_back(C);
  }
}

std::size_t FenceLength(std::string_view Text) {
  std::size_t Longest = 0;
  std::size_t I = 0;
  while (I < Text.size()) {
    std::size_t Spaces = 0;
    while (I < Text.size() && Text[I] == ' ' && Spaces < 4) ++I, ++Spaces;
    std::size_t Run = 0;
    if (Spaces < 4)
      while (I < Text.size() && Text[I] == '`') ++I, ++Run;
    if (Run > Longest) Longest = Run;
    std::size_t End = Text.find('\n', I);
    if (End == std::string_view::npos) break;
    I = End + 1;
  }
  return Longest < 3 ? 3 : Longest + 1;
}

void AppendLinkTarget(std::string& Out, std::string_view Path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char C : Path) {
    const auto U = static_cast<unsigned char>(C);
    if (C == '\\') {
      Out.push_back('/');
    } else if (IsAlnum(U) || C == '-' || C == '.' || C == '_' || C == '~' || C == '/') {
      Out.push_back(C);
    } else {
      Out.push_back('%');
      Out.push_back(kHex[U >> 4]);
      Out.push_back(kHex[U & 15]);
    }
  }
}

void AppendAnchor(std::string& Out, std::string_view Heading) {
  for (char C : Heading) {
    const auto U = static_cast<unsigned char>(C);
    if (U >= 0x80 || IsAlnum(U) || C == '-' || C == '_') {
      Out.push_back(C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C);
    } else if (C == ' ') {
      Out.push_back('-');
    }
  }
}

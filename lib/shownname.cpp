#include "lib/shownname.h"

// A C1 control in UTF-8 is the two bytes 0xC2 0x80..0x9F. A byte 0x80..0x9F
// on its own is left alone: in a code page 437 name it is a letter.
void AppendShownName(std::string_view Name, std::string& Out) {
  for (std::size_t I = 0; I < Name.size(); ++I) {
    auto U = static_cast<unsigned char>(Name[I]);
    if (U == 0xC2 && I + 1 < Name.size()) {
      auto Next = static_cast<unsigned char>(Name[I + 1]);
      if (Next >= 0x80 && Next <= 0x9F) {
        Out.push_back('?');
        ++I;
        continue;
      }
    }
    Out.push_back(U < 0x20 || U == 0x7F ? '?' : Name[I]);
  }
}

std::string ShownName(std::string_view Name) {
  std::string Shown;
  AppendShownName(Name, Shown);
  return Shown;
}

#include "lib/shownname.h"

void AppendShownName(std::string_view Name, std::string& Out) {
  for (char C : Name) {
    auto U = static_cast<unsigned char>(C);
    Out.push_back(U < 0x20 || U == 0x7F ? '?' : C);
  }
}

std::string ShownName(std::string_view Name) {
  std::string Shown;
  AppendShownName(Name, Shown);
  return Shown;
}

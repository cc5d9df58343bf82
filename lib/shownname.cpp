#include "lib/shownname.h"

std::string ShownName(std::string_view Name) {
  std::string Shown(Name);
  for (char& C : Shown) {
    auto U = static_cast<unsigned char>(C);
    if (U < 0x20 || U == 0x7F) C = '?';
  }
  return Shown;
}

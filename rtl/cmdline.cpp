/*
 * The words are views into the tail, so its bytes must outlive them.
 */
#include "rtl/cmdline.h"

std::vector<std::string_view> SplitWords(std::string_view Tail) {
  std::vector<std::string_view> Words;
  // Without the cast, bytes from 0x80 up could be negative and count as gaps.
  auto IsGap = [](char C) { return static_cast<unsigned char>(C) <= 0x20; };
  std::size_t I = 0;
  while (I < Tail.size()) {
    while (I < Tail.size() && IsGap(Tail[I])) ++I;
    std::size_t Start = I;
    while (I < Tail.size() && !IsGap(Tail[I])) ++I;
    if (I > Start) Words.push_back(Tail.substr(Start, I - Start));
  }
  return Words;
}

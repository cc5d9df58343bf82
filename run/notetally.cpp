/*
 * Adds up the counts and words them as one line. The NoteKind value is the shared index into Count
 * and kWords, so NoteSummary sorts indices, not counts, to keep each number with its words.
 */
#include "run/notetally.h"

#include <algorithm>
#include <string_view>

namespace {

struct KindWords {
  std::string_view One, Many;
};

// In the order of NoteKind.
constexpr KindWords kWords[] = {
    {"no IMPLEMENTATION line", "no IMPLEMENTATION line"},
    {"line cut", "lines cut"},
    {"block not closed", "blocks not closed"},
    {"line led by a tab", "lines led by a tab"},
    {"mixed line ends", "mixed line ends"},
    {"text not UTF-8", "texts not UTF-8"},
    {"include not found", "includes not found"},
    {"include that cannot be opened", "includes that cannot be opened"},
    {"include not followed", "includes not followed"},
};
// This catches a kind added without words, but not two rows in the wrong order.
static_assert(std::size(kWords) == static_cast<std::size_t>(NoteKind::kKinds));

}  // namespace

std::size_t NoteTally::Total() const {
  std::size_t N = 0;
  for (std::size_t C : Count) N += C;
  return N;
}

std::string NoteSummary(const NoteTally& T) {
  const std::size_t Total = T.Total();
  if (Total == 0) return {};
  std::array<std::size_t, std::size(kWords)> Order;
  for (std::size_t K = 0; K < Order.size(); ++K) Order[K] = K;
  // Being stable, the sort leaves equal counts in NoteKind order: 1 kNoImplementation, 3 kLinesCut
  // and 1 kTabLed give "trevant: 5 notes: 3 lines cut, 1 no IMPLEMENTATION line, 1 line led by a
  // tab".
  std::stable_sort(Order.begin(), Order.end(),
                   [&](std::size_t A, std::size_t B) { return T.Count[A] > T.Count[B]; });
  std::string Line = "trevant: " + std::to_string(Total) + (Total == 1 ? " note: " : " notes: ");
  bool First = true;
  for (std::size_t K : Order) {
    const std::size_t N = T.Count[K];
    if (N == 0) continue;
    if (!First) Line += ", ";
    First = false;
    Line += std::to_string(N);
    Line += ' ';
    Line += N == 1 ? kWords[K].One : kWords[K].Many;
  }
  return Line;
}

/*
 * The index stores positions, not names: Build sorts them by folded spelling, and Range finds a
 * run of equal names by halving that order with the same comparison. A search must therefore be
 * given the list the index was built from, with its names unchanged. After a change, Build has to
 * run again.
 */
#include "lib/foldedindex.h"

#include <algorithm>

namespace {

unsigned char Fold(char C) {
  auto U = static_cast<unsigned char>(C);
  return U >= 'a' && U <= 'z' ? static_cast<unsigned char>(U - 0x20) : U;
}

// A against B (then a full stop, with Dot), both folded: below zero, zero or
// above, as bytes compare.
int CompareFolded(std::string_view A, std::string_view B, bool Dot) {
  // Dot lengthens B by one byte without building a string: "FOO" against "FOO" with Dot is below
  // zero, "FOO." is equal.
  const std::size_t BSize = B.size() + (Dot ? 1 : 0);
  const std::size_t N = std::min(A.size(), BSize);
  for (std::size_t I = 0; I < N; ++I) {
    unsigned char X = Fold(A[I]), Y = I < B.size() ? Fold(B[I]) : '.';
    if (X != Y) return X < Y ? -1 : 1;
  }
  return A.size() < BSize ? -1 : A.size() > BSize ? 1 : 0;
}

}  // namespace

bool HasWildcards(std::string_view Pattern) {
  return Pattern.find_first_of("*?") != std::string_view::npos;
}

void FoldedIndex::Build(const NameList& Names) {
  // Positions are kept in 32 bits, which bounds the length of the list.
  order_.resize(Names.size());
  for (std::size_t I = 0; I < order_.size(); ++I) order_[I] = static_cast<std::uint32_t>(I);
  std::sort(order_.begin(), order_.end(), [&Names](std::uint32_t A, std::uint32_t B) {
    return CompareFolded(Names[A], Names[B], false) < 0;
  });
}

std::pair<const std::uint32_t*, const std::uint32_t*> FoldedIndex::Range(const NameList& Names,
                                                                         std::string_view Key,
                                                                         bool Dot) const {
  const std::uint32_t* Begin = order_.data();
  const std::uint32_t* End = Begin + order_.size();
  const std::uint32_t* Low = std::partition_point(
      Begin, End, [&](std::uint32_t I) { return CompareFolded(Names[I], Key, Dot) < 0; });
  // From Low on, the equal names come first, so this is a valid partition; with none equal, High
  // is Low and the range is empty.
  const std::uint32_t* High = std::partition_point(
      Low, End, [&](std::uint32_t I) { return CompareFolded(Names[I], Key, Dot) == 0; });
  return {Low, High};
}

bool FoldedIndex::AnyMatches(const NameList& Patterns, std::string_view Name) const {
  auto [Begin, End] = Range(Patterns, Name, false);
  if (Begin != End) return true;
  // A name without a full stop is matched by itself with one appended.
  if (Name.find('.') != std::string_view::npos) return false;
  // The name FOO thus finds the pattern "FOO.".
  std::tie(Begin, End) = Range(Patterns, Name, true);
  return Begin != End;
}

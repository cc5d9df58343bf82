// The names of a NameList ordered by their spelling with ASCII letters in
// upper case, so that the names a pattern without wildcards matches (every
// spelling of its letters, and a name without a full stop when the pattern is
// that name with one appended) are found by binary search, not by a pass.
#ifndef TREVANT_LIB_FOLDEDINDEX_H_
#define TREVANT_LIB_FOLDEDINDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "lib/namelist.h"

// Whether Pattern holds a * or a ?: without them, it matches by FoldedIndex.
bool HasWildcards(std::string_view Pattern);

class FoldedIndex {
 public:
  // Indexes the names of Names as they are now.
  void Build(const NameList& Names);
  void Clear() { order_.clear(); }
  // Calls Each(I) for every indexed name Names[I] that Pattern, without
  // wildcards, matches as NameMatches does; in no particular order.
  template <class Fn>
  void ForEachMatch(const NameList& Names, std::string_view Pattern, Fn Each) const;
  // Whether Name is matched by one of the indexed names, each taken as a
  // pattern without wildcards.
  bool AnyMatches(const NameList& Patterns, std::string_view Name) const;

 private:
  // The indexed positions whose names equal Key (then a full stop, with
  // Dot) once folded.
  std::pair<const std::uint32_t*, const std::uint32_t*> Range(const NameList& Names,
                                                              std::string_view Key, bool Dot) const;
  std::vector<std::uint32_t> order_;
};

template <class Fn>
void FoldedIndex::ForEachMatch(const NameList& Names, std::string_view Pattern, Fn Each) const {
  auto [Begin, End] = Range(Names, Pattern, false);
  for (const std::uint32_t* I = Begin; I != End; ++I) Each(std::size_t{*I});
  // "FOO." also matches the name FOO, which has no full stop.
  if (Pattern.size() < 2 || Pattern.back() != '.') return;
  std::string_view Stem = Pattern.substr(0, Pattern.size() - 1);
  if (Stem.find('.') != std::string_view::npos) return;
  std::tie(Begin, End) = Range(Names, Stem, false);
  for (const std::uint32_t* I = Begin; I != End; ++I) Each(std::size_t{*I});
}

#endif  // TREVANT_LIB_FOLDEDINDEX_H_

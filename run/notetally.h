// The notes a run said (or, quiet, left unsaid) about its sources, counted by
// kind, and the one line on standard error that gives the counts at the end
// of the run. A note is one line about a source: its text, its extraction or
// one of its includes.
#ifndef TREVANT_RUN_NOTETALLY_H_
#define TREVANT_RUN_NOTETALLY_H_

#include <array>
#include <cstddef>
#include <string>

enum class NoteKind {
  kNoImplementation,
  kLinesCut,
  kBlockNotClosed,
  kTabLed,
  kMixedLineEnds,
  kNotUtf8,
  kIncludeNotFound,
  kIncludeUnreadable,
  kIncludeNotFollowed,
  kKinds
};

struct NoteTally {
  std::array<std::size_t, static_cast<std::size_t>(NoteKind::kKinds)> Count{};

  void Add(NoteKind K) { ++Count[static_cast<std::size_t>(K)]; }
  std::size_t Total() const;
};

// "trevant: N notes: A no IMPLEMENTATION line, B lines cut", the kinds by
// their counts, most first; "" when there were none.
std::string NoteSummary(const NoteTally& T);

#endif  // TREVANT_RUN_NOTETALLY_H_

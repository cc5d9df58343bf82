// The descriptors a run may open beside those it holds from the start,
// counted once when the run starts and lent in turn: the committer's own
// first, then the specifications' folders the listing holds, a walk's deeper
// levels while it lists, the folders on the committer's ways and on its way
// to includes, last the readers and theirs. What is not lent is done
// without, never run short of.
#ifndef TREVANT_LIB_BUDGET_H_
#define TREVANT_LIB_BUDGET_H_

#include <cstddef>

// The specifications' folders held at once at most; more are opened again by
// name when their turn comes, and must then be the folder listed.
inline constexpr std::size_t kHeldRoots = 16;
// The levels of a walk held open above the folder being listed, whatever the
// budget; a deeper folder is entered again from its specification's folder
// when needed, so that a walk holds a few descriptors however deep the tree.
inline constexpr std::size_t kHeldLevels = 2;
// The levels held instead when the budget lends them: a tree that deep is
// walked with one open a folder.
inline constexpr std::size_t kDeepHeldLevels = 16;
// The folders the committer keeps open on each of its two ways (source and
// documentation) when the budget lends them: the folder and the two above it.
inline constexpr std::size_t kWayLevels = 3;
// The folders entered on the way to includes that each role (the committer,
// each reader) keeps open when the budget lends them.
inline constexpr std::size_t kIncludeFolders = 16;
// The readers a run has at most.
inline constexpr std::size_t kMostReaders = 2;

class DescriptorBudget {
 public:
  DescriptorBudget() = default;  // nothing to lend
  // Free descriptors, of which the committer's own share is set aside first:
  // what a one-thread run holds at most at once (more when it follows
  // includes).
  DescriptorBudget(std::size_t Free, bool Includes);
  // How far the free descriptors need counting: the most a run ever borrows.
  static std::size_t Most(bool Includes);

  // A specification's folder to hold for the run: true when lent.
  bool LendHeldRoot();
  // The levels a walk may hold while it lists, and their giving back.
  std::size_t LendWalkLevels();
  void GiveBackWalkLevels(std::size_t Levels);
  // The levels of each of the committer's ways: kWayLevels when lent, else 1.
  std::size_t LendWayLevels();
  // The folders on the way to includes that each of Roles holds: up to
  // kIncludeFolders each, fewer or none as lent.
  std::size_t LendIncludeFolders(std::size_t Roles);
  // As many readers as lent, up to Wanted.
  std::size_t LendReaders(std::size_t Wanted);

 private:
  bool Lend(std::size_t N);

  bool includes_ = false;
  std::size_t left_ = 0;
  std::size_t held_roots_ = 0;
};

#endif  // TREVANT_LIB_BUDGET_H_

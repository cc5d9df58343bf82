#include "lib/budget.h"

#include "lib/includedirective.h"

namespace {

// The committer holds at most eight at once: the current folder or the -o
// folder's way, a specification's folder opened again by name, its way in,
// the source, its documentation file and the folders the destination enters
// and makes. A reader holds at most five: a specification's folder opened
// again by name, two folders on its way in, the folder it reads in and a
// source. Following includes, each holds besides a file for each level of
// includes and the two folders on the way to the next.
constexpr std::size_t kCommitterHolds = 8, kReaderHolds = 5;

std::size_t IncludeHolds(bool Includes) {
  return Includes ? kMaxIncludeDepth + 2 : 0;
}

}  // namespace

DescriptorBudget::DescriptorBudget(std::size_t Free, bool Includes) : includes_(Includes) {
  const std::size_t Own = kCommitterHolds + IncludeHolds(Includes);
  left_ = Free > Own ? Free - Own : 0;
}

std::size_t DescriptorBudget::Most(bool Includes) {
  return kCommitterHolds + IncludeHolds(Includes) + kHeldRoots + kDeepHeldLevels + 1 +
         2 * (kWayLevels - 1) + kMostReaders * (kReaderHolds + IncludeHolds(Includes)) +
         (Includes ? (1 + kMostReaders) * kIncludeFolders : 0);
}

bool DescriptorBudget::Lend(std::size_t N) {
  if (N > left_) return false;
  left_ -= N;
  return true;
}

bool DescriptorBudget::LendHeldRoot() {
  if (held_roots_ == kHeldRoots || !Lend(1)) return false;
  ++held_roots_;
  return true;
}

// The folder being listed besides the levels above it.
std::size_t DescriptorBudget::LendWalkLevels() {
  return Lend(kDeepHeldLevels + 1) ? kDeepHeldLevels : kHeldLevels;
}

void DescriptorBudget::GiveBackWalkLevels(std::size_t Levels) {
  if (Levels == kDeepHeldLevels) left_ += kDeepHeldLevels + 1;
}

std::size_t DescriptorBudget::LendWayLevels() {
  return Lend(2 * (kWayLevels - 1)) ? kWayLevels : 1;
}

std::size_t DescriptorBudget::LendIncludeFolders(std::size_t Roles) {
  if (Roles == 0) return 0;
  std::size_t Each = left_ / Roles < kIncludeFolders ? left_ / Roles : kIncludeFolders;
  left_ -= Each * Roles;
  return Each;
}

std::size_t DescriptorBudget::LendReaders(std::size_t Wanted) {
  const std::size_t Each = kReaderHolds + IncludeHolds(includes_);
  std::size_t Readers = Wanted < kMostReaders ? Wanted : kMostReaders;
  while (Readers > 0 && !Lend(Each * Readers)) --Readers;
  return Readers;
}

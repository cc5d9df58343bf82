#include "app/reader.h"

// Only a source that was read whole is ready: one that could not be opened
// is left to the committer, whose own open says why at the match's turn.
Prepared::State SourceReader::Prepare(std::size_t I, Prepared& P) {
  if (folder_.MoveTo(listing_, listing_.FolderOf(I))) return Prepared::kYours;
  fi_.StopWhen(&P.Stop);
  P.Got = ReadSource(folder_.Folder(), listing_.Names[I], fi_, fo_, [&](const SourceOutcome&) {
    fo_.AssignMemory(&P.Doc, kDocBuffer, &P.Stop);
    return true;
  });
  if (P.Got.OpenError) return Prepared::kYours;
  fo_.Close();
  if (fo_.Full() || P.Stop.load(std::memory_order_relaxed)) return Prepared::kYours;
  return Prepared::kReady;
}

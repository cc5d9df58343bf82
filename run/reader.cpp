#include "run/reader.h"

#include "run/doclinks.h"

// A source read to its end or to its failure is ready: one that could not be
// opened is left to the committer, whose own open says why at the match's
// turn, and so is one whose includes met the system short of descriptors or
// memory, and one whose documentation the pool could not hold or whose
// lines held until a block's end is known would take more than kHold: a
// block whose comment ends long before its -*) line, if it has one, is rare
// (6 of the Free Pascal units), and the committer holds it alone.
Prepared::State SourceReader::Prepare(std::size_t I, Prepared& P) {
  const Listing& Found = run_.Found;
  const std::size_t F = Found.FolderOf(I);
  if (folder_.Enter(Found, F)) return Prepared::kYours;
  fi_.StopWhen(&P.Stop);
  IncludeReader* Includes = nullptr;
  if (run_.Options.Includes) {
    includes_.SetPlace(IncludePlaceOf(Found, F, folder_, run_.IncludeDirs, &run_.Docs), &P.Stop);
    Includes = &includes_;
  }
  const DocWriters W = writers_.For(F, Found.Names[I]);
  P.Outcome = ReadSource(
      folder_.Folder(), Found.Names[I], fi_, fo_, W,
      [&](const SourceOutcome&) {
        fo_.AssignBlocks(&P.Doc, &P.Stop);
        return true;
      },
      Includes, kHold);
  if (P.Outcome.OpenError || P.Outcome.Included.Short) return Prepared::kYours;
  // Every byte goes to the blocks, also after a failure of the source: the
  // committer writes them through its buffer, whose unwritten tail the
  // failure then drops, as it does for a source the committer reads.
  fo_.Close();
  if (fo_.Full() || P.Outcome.Extract.HeldPast || P.Stop.load(std::memory_order_relaxed))
    return Prepared::kYours;
  return Prepared::kReady;
}

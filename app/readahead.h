// Reading ahead: worker threads open, read and extract the next sources of a
// listing into a bounded window of prepared files, while the one committer
// (the run) creates, writes and reports every file in the listing's order. A
// reader never writes a file; what it found (an open error, a read error,
// the documentation's bytes) waits in its slot for the committer's turn. A
// source whose documentation would pass a slot's room, or that a reader
// cannot take, is left to the committer to read as a one-thread run does.
#ifndef TREVANT_APP_READAHEAD_H_
#define TREVANT_APP_READAHEAD_H_

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/extractor.h"
#include "lib/fileidset.h"
#include "lib/runerror.h"
#include "os/findfile.h"
#include "os/osfile.h"
#include "text/textin.h"
#include "text/textout.h"

// One source as a reader left it for the committer.
struct Prepared {
  enum State { kPending, kReady, kYours };
  State Is = kPending;  // kYours: the committer reads it itself
  OsError OpenError;    // the source could not be opened (nothing else is set)
  FileId SourceId;
  std::optional<RunError> ReadError;  // reading or closing the source failed
  std::string Doc;                    // the documentation file's bytes
  Extracted Got;
  TextFacts Text;
};

class ReadAhead {
 public:
  // The room of a slot: no more than the documentation file's own buffer,
  // so that a prepared file reaches the disk in the same writes.
  static constexpr std::size_t kRoom = 256 * 1024;
  static constexpr std::size_t kWindow = 8;  // files read ahead at most

  // Starts Readers threads over the matches of L, which must not change
  // while they run; they write the documentation in the text Text.
  ReadAhead(const Listing& L, std::size_t Readers, LineEnds Text = LineEnds::kDos);
  ~ReadAhead();  // stops the readers and waits for them
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The prepared file of match I (the index of its name in L), waiting for
  // it; match I is the committer's next. Valid until Done(I).
  Prepared& Take(std::size_t I);
  // The committer is done with match I: its slot serves a later match.
  void Done(std::size_t I);

  // How many readers a run over L should have: none with one processor, a
  // listing of one file, or too few descriptors to spare.
  static std::size_t ReadersFor(const Listing& L);

 private:
  void Work();
  Prepared::State Prepare(std::size_t I, Prepared& P, TextIn& FI, TextOut& FO, OsFolder& Folder,
                          std::size_t& FolderAt);

  const Listing& L_;
  const LineEnds Text_;
  std::vector<Prepared> Slots_;
  std::vector<std::size_t> SpecOf_;  // the specification of each folder
  std::mutex M_;
  // Each side is woken only when the other may have let it go on: the
  // committer when the slot it waits for is ready, the readers when the
  // window has room again.
  std::condition_variable Ready_, Room_;
  bool CommitterWaits_ = false;
  std::size_t ReadersWaiting_ = 0;
  std::size_t Next_ = 0;  // the next match a reader takes
  std::size_t Done_ = 0;  // matches the committer is done with
  bool Stop_ = false;
  std::vector<std::thread> Readers_;
};

#endif  // TREVANT_APP_READAHEAD_H_

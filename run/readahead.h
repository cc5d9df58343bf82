// Reading ahead: reader threads prepare the next matches of a run into a
// bounded window of slots, in order, while the one committer (the run) takes
// each match at its turn. A reader never writes a file or says anything; a
// match it hands back (or any match, with no readers) is the committer's
// own to read. The window knows matches only by number: what a reader does
// with one is its Preparer's.
#ifndef TREVANT_RUN_READAHEAD_H_
#define TREVANT_RUN_READAHEAD_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "document/source.h"
#include "text/blocktext.h"

// One match as a reader left it for the committer. Is and the slot's hand-over
// are guarded by the window's mutex; the rest is written by the one reader
// that took the match and read by the committer only once Is is no longer
// kPending, or by the reader again only after the committer's Done.
struct Prepared {
  enum State { kPending, kReady, kYours };
  State Is = kPending;  // kYours: the committer reads it itself
  // Set by the committer when the work is thrown away (a skip, the run's
  // end); the reader's reads stop at the next buffer.
  std::atomic<bool> Stop{false};
  SourceOutcome Outcome;
  // The documentation file's bytes, in blocks of the window's pool.
  BlockText Doc;
};

// What one reader does with match I: fills P and answers kReady, or hands
// the match back with kYours. Each reader has its own.
class Preparer {
 public:
  virtual ~Preparer() = default;
  virtual Prepared::State Prepare(std::size_t I, Prepared& P) = 0;
};
using PreparerMaker = std::function<std::unique_ptr<Preparer>()>;

class ReadAhead {
 public:
  static constexpr std::size_t kWindow = 32;  // matches prepared ahead at most
  // The blocks the prepared documents share: as much memory as seven
  // documentation files' buffers, lent to any document, small or large.
  static constexpr std::size_t kPoolBlocks = 7 * kDocBuffer / BlockPool::kBlock;

  // Starts Readers threads over the matches [0, Count), each with a Preparer
  // made by Make; with none, every match is the committer's own.
  ReadAhead(std::size_t Count, std::size_t Readers, const PreparerMaker& Make);
  ~ReadAhead();  // stops the readers within one read and waits for them
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The prepared match I, waiting for it, or nullptr when the committer
  // reads it itself; I is the committer's next match. Valid until Done(I).
  Prepared* Take(std::size_t I);
  // Whether Take(I) would answer at once: no readers, or match I prepared
  // or handed back. A committer that would wait may first look for a skip.
  bool Ready(std::size_t I);
  // The committer will not use match I: a reader at work on it stops at its
  // next read. Done(I) follows, as after a Take.
  void Drop(std::size_t I);
  // The committer is done with match I: its slot serves a later match.
  void Done(std::size_t I);

 private:
  void Work(Preparer& P);
  Prepared& WaitFor(std::size_t I);

  const std::size_t count_;
  BlockPool pool_{kPoolBlocks};
  std::vector<Prepared> slots_;
  std::mutex m_;
  // Each side is woken only when the other may have let it go on: the
  // committer when the slot it waits for is ready, the readers when the
  // window has room again.
  std::condition_variable ready_, room_;
  bool committer_waits_ = false;
  std::size_t readers_waiting_ = 0;
  std::size_t next_ = 0;  // the next match a reader takes
  std::size_t done_ = 0;  // matches the committer is done with
  bool stop_ = false;
  std::vector<std::thread> readers_;
};

#endif  // TREVANT_RUN_READAHEAD_H_

#include "run/readahead.h"

#include <algorithm>

ReadAhead::ReadAhead(std::size_t Count, std::size_t Readers, const PreparerMaker& Make)
    : count_(Count), slots_(Readers > 0 ? kWindow : 0) {
  for (Prepared& P : slots_) P.Doc.Use(&pool_);
  for (std::size_t R = 0; R < Readers; ++R) readers_.emplace_back([this, P = Make()] { Work(*P); });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard<std::mutex> Lock(m_);
    stop_ = true;
    for (Prepared& P : slots_) P.Stop.store(true, std::memory_order_relaxed);
  }
  room_.notify_all();
  for (std::thread& T : readers_) T.join();
}

Prepared& ReadAhead::WaitFor(std::size_t I) {
  Prepared& P = slots_[I % kWindow];
  std::unique_lock<std::mutex> Lock(m_);
  committer_waits_ = true;
  ready_.wait(Lock, [&] { return P.Is != Prepared::kPending; });
  committer_waits_ = false;
  return P;
}

Prepared* ReadAhead::Take(std::size_t I) {
  if (readers_.empty()) return nullptr;
  Prepared& P = WaitFor(I);
  return P.Is == Prepared::kReady ? &P : nullptr;
}

bool ReadAhead::Ready(std::size_t I) {
  if (readers_.empty()) return true;
  std::lock_guard<std::mutex> Lock(m_);
  return slots_[I % kWindow].Is != Prepared::kPending;
}

void ReadAhead::Drop(std::size_t I) {
  if (readers_.empty()) return;
  slots_[I % kWindow].Stop.store(true, std::memory_order_relaxed);
}

// The slot is emptied only once its reader is done with it; its blocks go
// back to the pool.
void ReadAhead::Done(std::size_t I) {
  if (readers_.empty()) return;
  Prepared& P = WaitFor(I);
  bool Wake;
  {
    std::lock_guard<std::mutex> Lock(m_);
    P.Is = Prepared::kPending;
    P.Stop.store(false, std::memory_order_relaxed);
    P.Outcome = SourceOutcome();
    P.Doc.Clear();
    done_ = I + 1;
    // Readers are woken once half the window is free, so that each wakes to
    // read several matches rather than one.
    Wake =
        readers_waiting_ > 0 && done_ + kWindow - std::min(next_, done_ + kWindow) >= kWindow / 2;
  }
  if (Wake) room_.notify_one();
}

// Each reader takes the next match while it is within the window.
void ReadAhead::Work(Preparer& Prep) {
  for (;;) {
    std::size_t I;
    {
      std::unique_lock<std::mutex> Lock(m_);
      ++readers_waiting_;
      room_.wait(Lock, [&] { return stop_ || next_ >= count_ || next_ < done_ + kWindow; });
      --readers_waiting_;
      if (stop_ || next_ >= count_) break;
      I = next_++;
      // Room for more: another reader may go on too.
      if (readers_waiting_ > 0 && next_ < done_ + kWindow) room_.notify_one();
    }
    Prepared& P = slots_[I % kWindow];
    Prepared::State Is =
        P.Stop.load(std::memory_order_relaxed) ? Prepared::kYours : Prep.Prepare(I, P);
    if (P.Stop.load(std::memory_order_relaxed)) Is = Prepared::kYours;
    bool Wake;
    {
      std::lock_guard<std::mutex> Lock(m_);
      P.Is = Is;
      Wake = committer_waits_;
    }
    if (Wake) ready_.notify_one();
  }
}

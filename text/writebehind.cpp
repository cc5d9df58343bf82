/*
 * Passes buffers round between a caller and one writer thread: Hand queues a full one and takes a
 * free one, and Write sends it to the handle and frees it. One mutex guards the queue, free list
 * and flags. The first error stays set.
 */
#include "text/writebehind.h"

#include <utility>

WriteBehind::WriteBehind(OsHandle H, std::size_t Capacity) : h_(H) {
  for (std::size_t I = 0; I < kBuffers; ++I)
    free_.push_back(std::make_unique_for_overwrite<char[]>(Capacity));
  writer_ = std::thread([this] { Write(); });
}

WriteBehind::~WriteBehind() {
  {
    std::unique_lock<std::mutex> Lock(m_);
    done_.wait(Lock, [&] { return queue_.empty() && !writing_; });
    stop_ = true;
  }
  work_.notify_one();
  writer_.join();
}

OsError WriteBehind::Hand(std::unique_ptr<char[]>& Buf, std::size_t N) {
  bool Wake;
  {
    std::unique_lock<std::mutex> Lock(m_);
    done_.wait(Lock, [&] { return error_ || !free_.empty(); });
    // Returns before the move, so after a failure the caller still owns Buf.
    if (error_) return error_;
    // A busy writer checks the queue again before it sleeps, so only an idle one needs waking.
    Wake = queue_.empty() && !writing_;
    queue_.push_back({std::move(Buf), N});
    Buf = std::move(free_.back());
    free_.pop_back();
  }
  if (Wake) work_.notify_one();
  return {};
}

OsError WriteBehind::Settle() {
  std::unique_lock<std::mutex> Lock(m_);
  done_.wait(Lock, [&] { return queue_.empty() && !writing_; });
  return error_;
}

// After a failure the buffers still handed are given back unwritten.
void WriteBehind::Write() {
  std::unique_lock<std::mutex> Lock(m_);
  for (;;) {
    work_.wait(Lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;
    Handed H = std::move(queue_.front());
    queue_.pop_front();
    if (!error_) {
      writing_ = true;
      // Unlocked so that the caller can hand over another buffer during the write.
      Lock.unlock();
      OsError E = OsWrite(h_, H.Buf.get(), H.N);
      Lock.lock();
      writing_ = false;
      if (E) error_ = E;
    }
    free_.push_back(std::move(H.Buf));
    done_.notify_one();
  }
}

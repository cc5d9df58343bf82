// Writing behind: the buffers of one file handed to a thread of its own,
// which writes them in the order handed while the caller fills another. The
// first failure ends the writing: no later buffer is written, and every
// later hand-over answers that failure.
#ifndef TREVANT_TEXT_WRITEBEHIND_H_
#define TREVANT_TEXT_WRITEBEHIND_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "os/osfile.h"

class WriteBehind {
 public:
  static constexpr std::size_t kBuffers = 2;  // handed and not yet written, at most

  // Writes H with buffers of Capacity bytes.
  WriteBehind(OsHandle H, std::size_t Capacity);
  ~WriteBehind();  // the buffers handed are written first
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Hands the first N bytes of Buf to be written and puts an empty buffer in
  // its place, waiting for one; answers the failure of a write so far.
  OsError Hand(std::unique_ptr<char[]>& Buf, std::size_t N);
  // Waits until every buffer handed is written; answers the failure.
  OsError Settle();

 private:
  struct Handed {
    std::unique_ptr<char[]> Buf;
    std::size_t N;
  };
  void Write();

  const OsHandle h_;
  std::mutex m_;
  std::condition_variable work_, done_;
  std::deque<Handed> queue_;                   // in the order handed
  std::vector<std::unique_ptr<char[]>> free_;  // written, for the next hand-over
  bool writing_ = false;                       // a buffer taken from the queue is being written
  bool stop_ = false;
  OsError error_;
  std::thread writer_;
};

#endif  // TREVANT_TEXT_WRITEBEHIND_H_

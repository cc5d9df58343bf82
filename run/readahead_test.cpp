#include "run/readahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A reader that prepares match I as the text "I", hands back every third
// match, and works on match Slow (if any) until told to stop, counting the
// starts and stops of that work.
struct SlowWork {
  std::atomic<int> Started{0}, Stopped{0};
  void WaitStarted(int N) const {
    while (Started.load() < N) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

class FakeReader : public Preparer {
 public:
  FakeReader(std::size_t Slow, SlowWork* Work) : slow_(Slow), work_(Work) {}
  Prepared::State Prepare(std::size_t I, Prepared& P) override {
    if (I == slow_) {
      ++work_->Started;
      while (!P.Stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++work_->Stopped;
      return Prepared::kReady;
    }
    if (I % 3 == 2) return Prepared::kYours;
    const std::string Doc = std::to_string(I);
    P.Doc.Append(Doc.data(), Doc.size());
    return Prepared::kReady;
  }

 private:
  std::size_t slow_;
  SlowWork* work_;
};

constexpr std::size_t kNone = ~std::size_t{0};
constexpr std::size_t kMatches = 30;

PreparerMaker Fake(std::size_t Slow, SlowWork* Work) {
  return [=] { return std::make_unique<FakeReader>(Slow, Work); };
}

}  // namespace

// Every match comes to the committer in order: prepared as the reader left
// it, or handed back (and with no readers, every one is the committer's).
TEST(ReadAhead, GivesEveryMatchInOrderOrHandsItBack) {
  SlowWork None;
  for (std::size_t Readers : {0, 1, 2}) {
    ReadAhead Ahead(kMatches, Readers, Fake(kNone, &None));
    for (std::size_t I = 0; I < kMatches; ++I) {
      Prepared* P = Ahead.Take(I);
      if (Readers == 0 || I % 3 == 2) {
        EXPECT_EQ(P, nullptr) << Readers << " readers, match " << I;
      } else if (P == nullptr) {
        ADD_FAILURE() << Readers << " readers, match " << I << " not prepared";
      } else {
        EXPECT_EQ(P->Doc.ToString(), std::to_string(I)) << Readers << " readers";
      }
      Ahead.Done(I);
    }
  }
}

// A match the committer skips stops its reader, and the run goes on with the
// next; a run that ends part way (a failure) stops a reader at work.
TEST(ReadAhead, ASkipOrTheRunsEndStopsTheReaderAtWork) {
  for (std::size_t Readers : {1, 2}) {
    SlowWork Work;
    {
      ReadAhead Ahead(kMatches, Readers, Fake(4, &Work));
      for (std::size_t I = 0; I < 4; ++I) {
        Ahead.Take(I);
        Ahead.Done(I);
      }
      Work.WaitStarted(1);
      Ahead.Drop(4);
      Ahead.Done(4);
      EXPECT_EQ(Work.Stopped.load(), 1) << Readers << " readers";
      EXPECT_EQ(Ahead.Take(5), nullptr);  // handed back
      Ahead.Done(5);
      Prepared* P = Ahead.Take(6);
      ASSERT_NE(P, nullptr);
      EXPECT_EQ(P->Doc.ToString(), "6");
      Ahead.Done(6);
    }
    {
      // Ends while a reader waits on match 10 and the committer is at 7.
      ReadAhead Ahead(kMatches, Readers, Fake(10, &Work));
      for (std::size_t I = 0; I < 7; ++I) {
        Ahead.Take(I);
        Ahead.Done(I);
      }
      Work.WaitStarted(2);
    }
    EXPECT_EQ(Work.Stopped.load(), 2) << Readers << " readers";
  }
}

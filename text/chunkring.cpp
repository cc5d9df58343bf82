#include "text/chunkring.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

std::uint32_t PackWatched(const WatchedBytes& W) {
  std::uint32_t P = 0;
  for (std::size_t I = 0; I < W.size(); ++I)
    P |= static_cast<std::uint32_t>(static_cast<unsigned char>(W[I])) << (8 * I);
  return P;
}

WatchedBytes UnpackWatched(std::uint32_t P) {
  WatchedBytes W;
  for (std::size_t I = 0; I < W.size(); ++I) W[I] = static_cast<char>((P >> (8 * I)) & 0xFF);
  return W;
}

// 4 MiB: measured, the threads start to pay at about 2 MiB and save a tenth
// at 4 MiB, a fifth at 8 MiB (see README).
const ChunkPlan& TheChunkPlan() {
  static const ChunkPlan Plan = [] {
    ChunkPlan P{4u << 20, ChunkRing::kMaxChunk};
    const char* Env = std::getenv("TREVANT_TEST_CHUNKS");
    if (Env == nullptr) return P;
    std::string_view S(Env);
    std::uint64_t Threshold = 0;
    std::size_t Chunk = P.Chunk;
    auto R = std::from_chars(S.data(), S.data() + S.size(), Threshold);
    if (R.ec != std::errc()) return P;
    if (R.ptr != S.data() + S.size() && *R.ptr == ':') {
      auto C = std::from_chars(R.ptr + 1, S.data() + S.size(), Chunk);
      if (C.ec != std::errc() || Chunk == 0 || Chunk > ChunkRing::kMaxChunk) Chunk = P.Chunk;
    }
    return ChunkPlan{Threshold, Chunk};
  }();
  return Plan;
}

ChunkRing::ChunkRing(OsHandle H, std::uint64_t From, std::size_t ChunkBytes, LineEnds Ends,
                     std::size_t Helpers, const std::atomic<std::uint32_t>* Watch)
    : h_(H), from_(From), chunk_(ChunkBytes), ends_(Ends), watch_(Watch), slots_(kSlots) {
  for (Chunk& C : slots_) {
    C.Bytes = std::make_unique_for_overwrite<char[]>(kMaxChunk);
    C.Marks = std::make_unique_for_overwrite<std::uint64_t[]>(kMaxChunk / 64 + 1);
    C.LedAt = std::make_unique_for_overwrite<std::uint16_t[]>(kMaxChunk);
  }
  for (std::size_t I = 0; I < Helpers; ++I) helpers_.emplace_back([this] { Help(); });
}

ChunkRing::~ChunkRing() {
  {
    std::lock_guard<std::mutex> Lock(m_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& T : helpers_) T.join();
}

// Helpers waiting for room are woken once half the ring is free, so that
// each wake-up lets them read several chunks, or at once when the reader
// waits for a chunk no helper has taken yet.
ChunkRing::Chunk& ChunkRing::Take() {
  const std::size_t I = taken_++;
  Chunk& C = slots_[I % kSlots];
  bool Wake;
  {
    std::unique_lock<std::mutex> Lock(m_);
    released_ = I;
    const bool Here = I <= last_ && C.Ready && C.Index == I;
    Wake = helpers_waiting_ > 0 && (!Here || released_ + kSlots - next_ >= kSlots / 2);
    if (I > last_) {
      // After the last chunk: the end, or the failure its read met after its bytes.
      end_chunk_.Error = slots_[last_ % kSlots].After;
      return end_chunk_;
    }
    if (!Here) {
      if (Wake) room_.notify_all();
      Wake = false;
      reader_waits_ = true;
      ready_.wait(Lock, [&] { return I > last_ || (C.Ready && C.Index == I); });
      reader_waits_ = false;
      if (I > last_) {
        end_chunk_.Error = slots_[last_ % kSlots].After;
        return end_chunk_;
      }
    }
  }
  if (Wake) room_.notify_all();
  return C;
}

// A read that gives fewer bytes than asked is the end of the file, as it is
// for a read of its own; one that fails after some bytes keeps them, and the
// failure is met after them.
void ChunkRing::Read(Chunk& C, std::uint64_t At) {
  C.Got = C.End = C.LedCount = C.Lines = 0;
  C.Error = C.After = {};
  while (C.Got < chunk_) {
    std::size_t More = 0;
    OsError E = OsReadAt(h_, At + C.Got, C.Bytes.get() + C.Got, chunk_ - C.Got, &More);
    if (E) {
      (C.Got == 0 ? C.Error : C.After) = E;
      return;
    }
    if (More == 0) return;
    C.Got += More;
  }
}

// Each helper takes the next chunk's number under m_ and reads and marks it
// at once with the others; a chunk that ends the input stops the reading
// after it.
void ChunkRing::Help() {
  for (;;) {
    std::size_t I;
    Chunk* C;
    {
      std::unique_lock<std::mutex> Lock(m_);
      ++helpers_waiting_;
      room_.wait(Lock, [&] { return stop_ || next_ > last_ || next_ < released_ + kSlots; });
      --helpers_waiting_;
      if (stop_ || next_ > last_) return;
      I = next_++;
      C = &slots_[I % kSlots];
      C->Index = I;
      C->Ready = false;
    }
    Read(*C, from_ + static_cast<std::uint64_t>(I) * chunk_);
    if (!C->Error && C->Got != 0) {
      C->Listed = UnpackWatched(watch_->load(std::memory_order_relaxed));
      LineMarks Marks = {C->Marks.get(), C->LedAt.get(), 0, 0};
      C->End = MarkLines(C->Bytes.get(), C->Got, C->Listed, Marks, ends_);
      C->LedCount = Marks.LedCount;
      C->Marks[(C->End + 63) / 64] = 0;
      C->Lines = CountMarks(C->Marks.get(), 0, C->End);
    }
    const bool Last = C->Error || C->Got < chunk_ || C->End < C->Got;
    bool WakeReader, WakeHelpers = false;
    {
      std::lock_guard<std::mutex> Lock(m_);
      C->Ready = true;
      WakeReader = reader_waits_;
      if (Last && I < last_) {
        last_ = I;
        WakeHelpers = helpers_waiting_ > 0;
      }
    }
    if (WakeReader) ready_.notify_one();
    if (WakeHelpers) room_.notify_all();
  }
}

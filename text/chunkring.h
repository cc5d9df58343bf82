// A large file read ahead by helper threads: each takes the next chunk in
// file order, reads it into a bounded ring and marks its lines there (see
// MarkLines) for the bytes its one reader watches at that moment; the reader
// takes the chunks in order. A read's failure stays with its chunk and is met
// when that chunk is taken.
#ifndef TREVANT_TEXT_CHUNKRING_H_
#define TREVANT_TEXT_CHUNKRING_H_

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "os/osfile.h"
#include "text/linescan.h"

// The bytes a reader watches, as one word that helper threads may read.
std::uint32_t PackWatched(const WatchedBytes& W);
WatchedBytes UnpackWatched(std::uint32_t P);

// When a file is read in chunks: from Threshold bytes on, in reads of Chunk
// bytes (at most 64 KiB). Set for a run from its environment, once: tests
// give TREVANT_TEST_CHUNKS=THRESHOLD[:CHUNK] to take the chunked path on
// small files and to put chunk boundaries where they want them.
struct ChunkPlan {
  std::uint64_t Threshold;
  std::size_t Chunk;
};
const ChunkPlan& TheChunkPlan();

class ChunkRing {
 public:
  static constexpr std::size_t kSlots = 8;  // chunks read ahead at most
  static constexpr std::size_t kMaxChunk = 64 * 1024;

  // One chunk as a helper left it: its bytes and their marks (the line ends,
  // a zero word after them, and the led places for Listed), the bytes read
  // (0: the end of the file) and End, where a Ctrl-Z cut them short (else
  // Got); or the read's failure.
  struct Chunk {
    std::unique_ptr<char[]> Bytes;
    std::unique_ptr<std::uint64_t[]> Marks;
    std::unique_ptr<std::uint16_t[]> LedAt;
    std::size_t Index = 0;
    bool Ready = false;
    std::size_t Got = 0, End = 0, LedCount = 0;
    WatchedBytes Listed{};
    OsError Error;
  };

  // Starts Helpers threads reading H from where it stands, in reads of
  // ChunkBytes, marking lines as Ends ends them, for the bytes in *Watch.
  ChunkRing(OsHandle H, std::size_t ChunkBytes, LineEnds Ends, std::size_t Helpers,
            const std::atomic<std::uint32_t>* Watch);
  ~ChunkRing();  // stops the helpers within one read and waits for them
  ChunkRing(const ChunkRing&) = delete;
  ChunkRing& operator=(const ChunkRing&) = delete;

  // The next chunk in file order, waiting for it; the one before goes back
  // to the ring. Valid until the next Take.
  Chunk& Take();

 private:
  void Help();

  const OsHandle h_;
  const std::size_t chunk_;
  const LineEnds ends_;
  const std::atomic<std::uint32_t>* watch_;
  std::vector<Chunk> slots_;
  std::mutex m_;
  std::mutex read_;  // held by the helper whose read is next, so that reads come in order
  std::condition_variable ready_, room_;
  std::size_t next_ = 0;             // the next chunk a helper reads
  std::size_t released_ = 0;         // the chunks before it are the reader's no more
  std::size_t taken_ = 0;            // the chunks the reader has taken
  std::size_t helpers_waiting_ = 0;  // helpers waiting for room
  bool reader_waits_ = false;
  bool ended_ = false;  // a read met the end, a failure or a Ctrl-Z: none follows
  bool stop_ = false;
  std::vector<std::thread> helpers_;
};

#endif  // TREVANT_TEXT_CHUNKRING_H_

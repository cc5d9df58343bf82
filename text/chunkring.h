// A large file read ahead by helper threads: each takes the next chunk in
// file order, reads it at its offset into a bounded ring, all at once, and
// marks its lines there (see MarkLines) for the bytes its one reader watches
// at that moment; the reader takes the chunks in order. A read's failure
// stays with its chunk and is met when that chunk is taken; a chunk that
// ends the input (short, failed or cut by a Ctrl-Z) is the last one taken.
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
  static constexpr std::size_t kSlots = 16;  // chunks read ahead at most
  static constexpr std::size_t kMaxChunk = 64 * 1024;

  // One chunk as a helper left it: its bytes and their marks (the line ends,
  // a zero word after them, and the led places for Listed), the bytes read
  // (0: the end of the file), End, where a Ctrl-Z cut them short (else Got),
  // and the line ends before End; or the read's failure.
  struct Chunk {
    std::unique_ptr<char[]> Bytes;
    std::unique_ptr<std::uint64_t[]> Marks;
    std::unique_ptr<std::uint16_t[]> LedAt;
    std::size_t Index = 0;
    bool Ready = false;
    std::size_t Got = 0, End = 0, LedCount = 0, Lines = 0;
    WatchedBytes Listed{};
    OsError Error, After;  // the read's failure before any byte, or after Got
  };

  // Starts Helpers threads reading H from its byte From on, in reads of
  // ChunkBytes, marking lines as Ends ends them, for the bytes in *Watch.
  ChunkRing(OsHandle H, std::uint64_t From, std::size_t ChunkBytes, LineEnds Ends,
            std::size_t Helpers, const std::atomic<std::uint32_t>* Watch);
  ~ChunkRing();  // stops the helpers within one read and waits for them
  ChunkRing(const ChunkRing&) = delete;
  ChunkRing& operator=(const ChunkRing&) = delete;

  // The next chunk in file order, waiting for it (after the last one, an
  // empty chunk: the end); the one before goes back to the ring. Valid
  // until the next Take.
  Chunk& Take();

 private:
  void Help();

  void Read(Chunk& C, std::uint64_t At);

  const OsHandle h_;
  const std::uint64_t from_;
  const std::size_t chunk_;
  const LineEnds ends_;
  const std::atomic<std::uint32_t>* watch_;
  std::vector<Chunk> slots_;
  Chunk end_chunk_;  // handed out after the last chunk
  std::mutex m_;
  std::condition_variable ready_, room_;
  std::size_t next_ = 0;                // the next chunk a helper reads
  std::size_t released_ = 0;            // the chunks before it are the reader's no more
  std::size_t taken_ = 0;               // the chunks the reader has taken
  std::size_t helpers_waiting_ = 0;     // helpers waiting for room
  std::size_t last_ = ~std::size_t{0};  // the chunk that ends the input, once one is known to
  bool reader_waits_ = false;
  bool stop_ = false;
  std::vector<std::thread> helpers_;
};

#endif  // TREVANT_TEXT_CHUNKRING_H_

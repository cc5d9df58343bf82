// A text file written line by line, through a buffer of a fixed size: DOS
// text, each line followed by CR LF, unless it is set to Unix text, each line
// followed by LF. A file's buffer is written only once it is full, or at its
// close, so that its writes are the same however its bytes were handed in.
// A file written over keeps its old bytes past those written until it is cut
// to the length written: at its close, before a failure is raised, when it is
// given up, and (os/breaknote) at a break. Standard output is one too: it
// keeps every line it is given, each line end going out at once. Every
// failure raises a RunError naming the file's unit and the operation.
#ifndef TREVANT_TEXT_TEXTOUT_H_
#define TREVANT_TEXT_TEXTOUT_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lib/runerror.h"
#include "os/osfile.h"
#include "text/blocktext.h"
#include "text/linescan.h"

class TextOut {
 public:
  TextOut(FileUnit Unit, std::size_t Capacity);
  ~TextOut();  // an open file is cut, closed unchecked, and its buffered tail is lost
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  // Writes the open file F, which it then owns, from its start: when F had
  // Had bytes, it is written over and cut to the length written.
  void Open(OsFile F, std::uint64_t Had = 0);
  // Standard output: each line end goes out at once, and on a terminal every
  // Write does, so that no finished line is ever lost to a break.
  void AssignStdout();
  // Appends everything written to *Sink, line ends going out as they would
  // to standard output; for tests.
  void AssignMemory(std::string* Sink);
  // Appends everything written to *Sink, a buffer at a time (Flush and Close
  // send the rest), for a file written later (Write of a BlockText). When the
  // pool has no block left, Sink is full: that write and every later one are
  // dropped, Full() is true and *Full is set, for a reader to stop at.
  void AssignBlocks(BlockText* Sink, std::atomic<bool>* Full);
  bool Full() const { return full_; }
  // Drops everything written: the console of a quiet run.
  void AssignNowhere();

  // The text written from now on, whatever the file: DOS (the default) or
  // Unix. Opening or assigning a file keeps it.
  void SetEnds(LineEnds Ends) { ends_ = Ends; }
  LineEnds Ends() const { return ends_; }

  void Write(std::string_view S);
  // Bytes a TextOut wrote to blocks for this file (AssignBlocks), written as
  // any Write: the writes this file takes are those it would take had its
  // lines been written to it one by one, each a writev of the buffer's bytes
  // and the blocks' rather than a copy into the buffer. Bytes must last until
  // the next call on this file: its last bytes may still be in it.
  void Write(const BlockText& Bytes);
  // A run of whole lines as a reader handed them out (TextIn's
  // TakeLinesNotLedBy), read as text of Ends, each written with this file's
  // line end: in DOS text, a lone LF gets a CR put before it; in Unix text,
  // each CR LF loses its CR; otherwise the run is written as it is.
  void WriteLines(std::string_view Run, LineEnds Ends);
  void WriteLn(std::string_view S = {});
  void Flush();  // writes what the buffer holds (for standard output)
  void Close();

 private:
  void Start(bool Owned, std::string* Sink, bool Immediate, bool LineFlush);
  void Put(std::string_view S);  // after the tail is taken
  void Send(const char* P, std::size_t N);
  void SendWith(const BlockText& B, std::size_t From, std::size_t To);  // to the owned file
  void Sent(OsError E, std::size_t Wrote);
  void TakeTail() {
    if (tail_ != nullptr) CopyTail();
  }
  void CopyTail();
  void Raise(OsError E, IoOp Op);
  OsError Cut();

  FileUnit unit_;
  std::size_t cap_;
  LineEnds ends_ = LineEnds::kDos;
  OsFile file_;             // the file written, when it is owned
  OsHandle h_ = kNoHandle;  // the handle written: the owned file's, or standard output
  std::string* sink_ = nullptr;
  bool full_ = false;
  std::atomic<bool>* on_full_ = nullptr;
  BlockText* blocks_ = nullptr;  // the sink, when it is in blocks
  bool owned_ = false;
  bool immediate_ = false;   // a terminal: every Write goes out
  bool line_flush_ = false;  // standard output: every line end goes out
  bool nowhere_ = false;     // everything written is dropped
  std::unique_ptr<char[]> buf_;
  std::size_t len_ = 0;
  // The last bytes of a BlockText written, still in its blocks: the buffer's
  // tail, after its len_ bytes, which the caller's text outlives until the
  // next call (Close, or another Write) takes it.
  const BlockText* tail_ = nullptr;
  std::size_t tail_from_ = 0;
  static constexpr std::size_t kMostPieces = 64;
  std::uint64_t at_ = 0;   // the bytes written to the owned file
  std::uint64_t had_ = 0;  // the length of the file written over
  bool over_ = false;      // a file written over, not cut yet
};

#endif  // TREVANT_TEXT_TEXTOUT_H_

// A text file written line by line, through a buffer of a fixed size: DOS
// text, each line followed by CR LF, unless it is set to Unix text, each line
// followed by LF. Standard output is one too: it keeps every line it is
// given, each line end going out at once. Every failure raises a RunError
// naming the file's unit and the operation.
#ifndef TREVANT_TEXT_TEXTOUT_H_
#define TREVANT_TEXT_TEXTOUT_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lib/runerror.h"
#include "os/osfile.h"
#include "text/blocktext.h"
#include "text/linescan.h"
#include "text/writebehind.h"

class TextOut {
 public:
  TextOut(FileUnit Unit, std::size_t Capacity);
  ~TextOut();  // an open file is closed unchecked and its buffered tail is lost
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void Rewrite(const std::string& Path);  // create, or empty an existing file
  // Writes the open file F, which it then owns.
  void Open(OsFile F);
  // Standard output: each line end goes out at once, and on a terminal every
  // Write does, so that no finished line is ever lost to a break.
  void AssignStdout();
  // Appends everything written to *Sink, line ends going out as they would
  // to standard output. A write that would take Sink past Limit bytes makes
  // it full instead: that write and every later one are dropped, Full() is
  // true, and *Full (when given) is set, for a reader to stop at.
  void AssignMemory(std::string* Sink, std::size_t Limit = ~std::size_t{0},
                    std::atomic<bool>* Full = nullptr);
  // Appends everything written to *Sink, a buffer at a time (Flush and Close
  // send the rest), for a file written later through a buffer of WriteCap
  // bytes: *Writes gets the ends of the writes that file would take, written
  // as this one is. When the pool has no block left, Sink is full as at a
  // limit.
  void AssignBlocks(BlockText* Sink, std::atomic<bool>* Full, std::vector<std::size_t>* Writes,
                    std::size_t WriteCap);
  bool Full() const { return full_; }
  // Drops everything written: the console of a quiet run.
  void AssignNowhere();

  // The text written from now on, whatever the file: DOS (the default) or
  // Unix. Opening or assigning a file keeps it.
  void SetEnds(LineEnds Ends) { ends_ = Ends; }
  LineEnds Ends() const { return ends_; }

  void Write(std::string_view S);
  // A run of whole lines as a reader handed them out (TextIn's
  // TakeLinesNotLedBy), read as text of Ends, each written with this file's
  // line end: in DOS text, a lone LF gets a CR put before it; in Unix text,
  // each CR LF loses its CR; otherwise the run is written as it is.
  void WriteLines(std::string_view Run, LineEnds Ends);
  void WriteLn(std::string_view S = {});
  // Bytes a TextOut wrote to blocks for this file (AssignBlocks), sent to
  // it in the writes whose ends it kept: the writes this file would have
  // taken, written as that one was. Nothing may be buffered.
  void WriteAsWritten(const BlockText& Bytes, const std::vector<std::size_t>& Ends);
  void Flush();
  // From now until the open file is closed, its full buffers are written by
  // a thread of their own, in order (see WriteBehind): the same writes of
  // the same bytes. A write's failure is raised at a later Flush, at Settle
  // or at Close. For a large file.
  void StartWritingBehind();
  // Waits until every buffer written behind has reached the file, and
  // raises the failure of one: what a run writing them itself would have met
  // by now. The bytes not yet flushed stay.
  void Settle();
  void Close();

 private:
  void Start(bool Owned, std::string* Sink, bool Immediate, bool LineFlush);
  void Put(std::string_view S);
  void Mirror(std::size_t N);
  void Send(const char* P, std::size_t N);
  void Raise(OsError E, IoOp Op);

  FileUnit unit_;
  std::size_t cap_;
  LineEnds ends_ = LineEnds::kDos;
  OsFile file_;             // the file written, when it is owned
  OsHandle h_ = kNoHandle;  // the handle written: the owned file's, or standard output
  std::string* sink_ = nullptr;
  std::size_t limit_ = 0;
  bool full_ = false;
  std::atomic<bool>* on_full_ = nullptr;
  BlockText* blocks_ = nullptr;  // the sink, when it is in blocks
  // For the file a memory sink is written for: the ends of its writes, its
  // buffer's size, what that buffer would hold, and the bytes put so far.
  std::vector<std::size_t>* writes_ = nullptr;
  std::size_t write_cap_ = 0;
  std::size_t mirror_len_ = 0;
  std::size_t mirror_pos_ = 0;
  bool open_ = false;
  bool owned_ = false;
  bool immediate_ = false;   // a terminal: every Write goes out
  bool line_flush_ = false;  // standard output: every line end goes out
  bool nowhere_ = false;     // everything written is dropped
  std::unique_ptr<char[]> buf_;
  std::size_t len_ = 0;
  std::unique_ptr<WriteBehind> behind_;  // after file_, so that it ends first
};

#endif  // TREVANT_TEXT_TEXTOUT_H_

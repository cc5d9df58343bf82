// A text file read line by line, as DOS text or as Unix text, whichever its
// first 64 KiB show (see LineEnds): DOS lines end at CR (an LF right after it
// belongs to the line end), Unix lines at LF (a CR right before it belongs to
// the line end). Ctrl-Z ends the input and at most 255 bytes of a line are
// kept, either way. Every failure raises a RunError naming the file's unit
// and the operation. How it reads: see textin.cpp.
#ifndef TREVANT_TEXT_TEXTIN_H_
#define TREVANT_TEXT_TEXTIN_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "lib/runerror.h"
#include "os/osfile.h"
#include "text/linescan.h"

inline constexpr std::size_t kMaxLine = 255;

// What a file showed of itself once read, for the notes about it: whether
// its first line holds an LF (DOS text only).
struct TextFacts {
  bool FirstLineHoldsLf = false;
};

class TextIn {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;  // bytes asked of each read
  // The places of the led lines are 16 bits: a buffer must not be longer.
  static_assert(kBufferSize <= std::size_t{1} << 16);

  explicit TextIn(FileUnit Unit);
  ~TextIn();  // an open file is closed unchecked: the run is already ending
  TextIn(const TextIn&) = delete;
  TextIn& operator=(const TextIn&) = delete;

  // Reads the open file F, which it then owns.
  void Open(OsFile F);
  // Each read first looks at *Stop (nullptr: never): once it is set, the
  // input ends there. For a reader whose work is thrown away; the flag may
  // be set by another thread.
  void StopWhen(const std::atomic<bool>* Stop);
  // Reads Bytes as a file's content, in reads of the same size; for tests.
  void AssignMemory(std::string_view Bytes);
  // What the file showed of itself so far: how its lines end, whether the
  // line ReadLn handed out last was longer than 255 bytes and cut (a run
  // never holds one), and, for DOS text, whether its first line holds an LF
  // (within the first read), the sign of a file whose line ends are mixed.
  //
  // A file is Unix text when in its first 65,536 bytes before any Ctrl-Z
  // (all of them when it is shorter) the LFs that do not directly follow a
  // CR outnumber the CRs; every other file is DOS text.
  LineEnds Ends() const { return ends_; }
  bool LastCut() const { return last_cut_; }
  // The number of the last line handed out or passed over, from 1.
  std::size_t LineNumber() const;
  TextFacts Facts() const { return {first_line_lf_}; }
  bool Eof();  // no more lines
  // The next line, at most 255 bytes; valid until the next call.
  std::string_view ReadLn();
  // Passes over, from the next line on, the whole lines in the buffer whose
  // lead (see LeadAt) is none of Leads: lines that can say nothing to a
  // caller who looks only for lines led by those bytes.
  void SkipLinesNotLedBy(const WatchedBytes& Leads);
  // The same lines, from the next line on, as far as each is written whole
  // (at most 255 bytes, and in DOS text ending in CR LF): their bytes with
  // their line ends as read, for TextOut::WriteLines with Ends(), valid until
  // the next call. Empty when the next line is led by one of Leads, must be
  // read on its own with ReadLn, or there is none.
  std::string_view TakeLinesNotLedBy(const WatchedBytes& Leads);
  // The last Bytes of the run TakeLinesNotLedBy handed out last, whole
  // lines, are the next lines again; no other call may come between.
  void GiveBack(std::size_t Bytes) { Seek(pos_ - Bytes); }
  void Close();
  void Abandon();  // closes an open file unchecked: its reading has failed

 private:
  void Start(bool FromMemory);
  bool Settle();  // true when a byte of a line is ready at pos_
  bool Fill();    // false when the input has ended
  std::string_view ReadLnSlow();
  void Counted(std::size_t N);                       // a line of N bytes was handed out
  std::size_t PassLines(const WatchedBytes& Leads);  // where the lines to pass over end
  // The lines led by Bytes are listed from the next line on: the rest of the
  // buffer already read is listed again for them.
  void Watch(const WatchedBytes& Bytes);
  WatchedBytes WatchFor(const WatchedBytes& Leads) const;
  std::size_t FindPassed(const WatchedBytes& Leads);  // the same, found afresh
  std::size_t WholeRunEnd(std::size_t Last) const;    // see textin.cpp
  std::size_t PassLineEnd(std::size_t Cr);            // where the line after the CR at Cr starts
  void Seek(std::size_t Pos);                         // pos_ and the cursor over the CR marks
  void Mark(std::size_t From, LineEndCounts* Counts = nullptr);  // see textin.cpp
  void Raise(OsError E, IoOp Op);

  FileUnit unit_;
  OsFile file_;
  const std::atomic<bool>* stop_ = nullptr;
  bool open_ = false;
  std::string_view memory_;  // the content, when it is read from memory
  bool from_memory_ = false;
  bool ended_ = false;    // end of file or Ctrl-Z reached: nothing more is read
  bool skip_lf_ = false;  // DOS text: a CR ended the buffer; drop an LF that starts the next one
  LineEnds ends_ = LineEnds::kDos;
  LineEndBytes eol_ = BytesOf(LineEnds::kDos);  // the bytes of the line ends
  std::unique_ptr<char[]> buf_;
  // The bytes whose lines the reader lists, once a caller has asked for some
  // (watching_); before that, CR, which leads only empty lines.
  bool watching_ = false;
  WatchedBytes watch_ = {'\r', '\r', '\r', '\r'};
  WatchedBytes listed_ = watch_;  // the bytes whose leads led_at_ lists
  // Leads found all watched, and all listed (see CoveredBy in textin.cpp).
  std::uint64_t watch_covers_[2] = {}, listed_covers_[2] = {};
  // The line-end marks of buf_[0, end_) (see MarkLines), then a zero word;
  // below, a "CR" is the byte that ends a line (an LF in Unix text).
  std::unique_ptr<std::uint64_t[]> cr_;
  // The places of the watched leads in order, and the first not before pos_.
  std::unique_ptr<std::uint16_t[]> led_at_;
  std::size_t led_count_ = 0, led_next_ = 0;
  // The last answer of PassLines in this buffer, for passed_leads_ (~0: none).
  std::size_t passed_ = ~std::size_t{0};
  WatchedBytes passed_leads_{};
  // The next byte to read is buf_[pos_], and the input in the buffer ends at
  // end_ (pos_ <= end_ <= kBufferSize). While pos_ < end_, w_ is pos_'s word
  // of cr_ (pos_ / 64) and cur_ is that word's marks at pos_ or later; Seek
  // keeps the three together, and ReadLn moves w_ and cur_ on to the word of
  // the next CR, which is then at or after pos_.
  std::size_t w_ = 0;
  std::uint64_t cur_ = 0;
  std::size_t pos_ = 0, end_ = 0;
  bool last_cut_ = false;
  // The lines that ended in the buffers before this one, and the last line
  // once it is read without a line end; the rest are the marks before pos_.
  std::size_t lines_before_ = 0;
  std::size_t reads_ = 0;
  bool first_line_lf_ = false;
  char line_[kMaxLine];
};

inline bool TextIn::Eof() {
  return (pos_ < end_ && !skip_lf_) ? false : !Settle();
}

#endif  // TREVANT_TEXT_TEXTIN_H_

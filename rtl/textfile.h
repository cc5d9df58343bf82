// DOS text files. Reading: a line ends at CR (an LF right after it is consumed
// too), any other LF is data, Ctrl-Z ends the input, and at most 255 bytes of a
// line are kept. Writing: each line goes out followed by CR LF. Every failure
// raises a RunError naming the file's unit and the operation.
#ifndef TREVANT_RTL_TEXTFILE_H_
#define TREVANT_RTL_TEXTFILE_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rtl/osfile.h"

inline constexpr std::size_t kMaxLine = 255;

class TextIn {
 public:
  explicit TextIn(std::uint16_t Unit);
  ~TextIn();  // an open file is closed unchecked: the run is already ending
  TextIn(const TextIn&) = delete;
  TextIn& operator=(const TextIn&) = delete;

  void Reset(const std::string& Path);  // open for reading
  bool Eof();                           // no more lines
  // The next line, at most 255 bytes; valid until the next Eof or ReadLn.
  std::string_view ReadLn();
  // Passes over the whole lines in the buffer, from the next one on, whose
  // first byte after their leading spaces is neither A nor B: for a caller to
  // whom such lines say nothing. Lines it cannot see whole are left to ReadLn.
  void SkipLinesNotLeadBy(char A, char B);
  void Close();

 private:
  bool Settle();                  // true when a byte of a line is ready at pos_
  bool Fill();                    // false when the input has ended
  std::string_view ReadLnSlow();  // a line that reaches the end of the buffer
  void SyncMarks();               // cur_ and w_ for the current pos_
  void Raise(int Code, std::uint16_t Op);

  std::uint16_t unit_;
  OsHandle h_ = -1;
  bool open_ = false;
  bool ended_ = false;    // end of file or Ctrl-Z reached: nothing more is read
  bool skip_lf_ = false;  // a CR ended the buffer: drop an LF that starts the next one
  std::unique_ptr<char[]> buf_;
  // The CR bytes of buf_[0, end_), a bit each, then a word of zeros. cur_
  // holds the marks of word w_ that lie at pos_ or later: the CRs not yet
  // consumed.
  std::unique_ptr<std::uint64_t[]> marks_;
  std::size_t w_ = 0;
  std::uint64_t cur_ = 0;
  // The lines of buf_ led by lead_a_ or lead_b_ (see MarkLineLeads), made when
  // first asked for.
  std::unique_ptr<std::uint64_t[]> leads_;
  bool leads_ready_ = false;
  char lead_a_ = 0, lead_b_ = 0;
  std::size_t pos_ = 0, end_ = 0;
  char line_[kMaxLine];
};

// The common case stays inline: a line whose CR is in the buffer.
inline bool TextIn::Eof() {
  return (pos_ < end_ && !skip_lf_) ? false : !Settle();
}

inline std::string_view TextIn::ReadLn() {
  if (pos_ < end_ && !skip_lf_) {
    // The next CR is the lowest mark left in this word or, failing that, in
    // the next one; the choice is made without a branch. No search depends on
    // where the last line ended.
    std::uint64_t Next = marks_[w_ + 1];
    if ((cur_ | Next) != 0) {
      bool Here = cur_ != 0;
      std::uint64_t M = Here ? cur_ : Next;
      w_ += Here ? 0 : 1;
      cur_ = M & (M - 1);
      std::size_t Cr = w_ * 64 + static_cast<std::size_t>(std::countr_zero(M));
      const char* S = buf_.get() + pos_;
      std::size_t N = Cr - pos_;
      pos_ = Cr + 1;
      if (pos_ == end_)
        skip_lf_ = true;  // the LF, if any, starts the next buffer
      else if (buf_[pos_] == '\n')
        ++pos_;
      return std::string_view(S, N < kMaxLine ? N : kMaxLine);
    }
  }
  return ReadLnSlow();
}

class TextOut {
 public:
  TextOut(std::uint16_t Unit, std::size_t Capacity);
  ~TextOut();  // an open file is closed unchecked and its buffered tail is lost
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void Rewrite(const std::string& Path);  // create, or empty an existing file
  // Standard output, which keeps every line it was given: each line end goes
  // out at once, and on a terminal every Write does.
  void AssignStdout();

  void Write(std::string_view S);
  void WriteLn(std::string_view S = {});
  void Flush();
  void Close();
  // Forgets buffered bytes; used after a failure, before the message line.
  void Discard() { len_ = 0; }

 private:
  void Put(std::string_view S);
  void Raise(int Code, std::uint16_t Op);

  std::uint16_t unit_;
  std::size_t cap_;
  OsHandle h_ = -1;
  bool open_ = false;
  bool owned_ = false;
  bool immediate_ = false;
  bool line_flush_ = false;
  std::unique_ptr<char[]> buf_;
  std::size_t len_ = 0;
};

#endif  // TREVANT_RTL_TEXTFILE_H_

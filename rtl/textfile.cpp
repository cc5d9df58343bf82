/*
 * Reads and writes DOS text through one buffer per file. Fill loads up to 64 KiB and has its CRs
 * marked as bits; ReadLn cuts lines at those marks, while ReadLnSlow joins a line that runs across
 * refills. Code that moves pos_ past a CR must also bring w_ and cur_ up to date, or ReadLn would
 * find that CR again. Output gathers in the buffer until Flush, which immediate_ and line_flush_
 * trigger early. Reset, Rewrite or AssignStdout must come first, as they allocate the buffers.
 */
#include "rtl/textfile.h"

#include <cstring>

#include "rtl/linelead.h"
#include "rtl/linescan.h"
#include "rtl/runerror.h"

namespace {

constexpr std::size_t kInBuffer = 64 * 1024;
constexpr std::size_t kNone = ~std::size_t{0};

// The first set bit of the bit array M in [From, End), or End.
std::size_t NextMark(const std::uint64_t* M, std::size_t From, std::size_t End) {
  std::size_t W = From / 64, LastW = (End - 1) / 64;
  std::uint64_t Bits = M[W] & (~std::uint64_t{0} << (From % 64));
  while (Bits == 0) {
    if (++W > LastW) return End;
    Bits = M[W];
  }
  std::size_t P = W * 64 + static_cast<std::size_t>(std::countr_zero(Bits));
  return P < End ? P : End;
}

// The last set bit of the bit array M in [From, Below), or kNone.
std::size_t LastMark(const std::uint64_t* M, std::size_t From, std::size_t Below) {
  if (Below <= From) return kNone;
  std::size_t W = (Below - 1) / 64, FirstW = From / 64;
  // Keeps the bits up to Below - 1: for Below = 70 that is bit 5 of word 1, so the shift is 58 and
  // bits 0 to 5 stay.
  std::uint64_t Bits = M[W] & (~std::uint64_t{0} >> (63 - (Below - 1) % 64));
  for (;;) {
    if (W == FirstW) Bits &= ~std::uint64_t{0} << (From % 64);
    if (Bits != 0) return W * 64 + 63 - static_cast<std::size_t>(std::countl_zero(Bits));
    if (W == FirstW) return kNone;
    Bits = M[--W];
  }
}

}  // namespace

TextIn::TextIn(std::uint16_t Unit) : unit_(Unit) {}

TextIn::~TextIn() {
  if (open_) OsClose(h_);
}

void TextIn::Raise(int Code, std::uint16_t Op) {
  throw RunError{Code, unit_, Op};
}

void TextIn::Reset(const std::string& Path) {
  if (open_) OsClose(h_);  // left open by a failed run
  // Cleared before the open, so that if it raises, the destructor does not close the old handle
  // again.
  open_ = false;
  if (int E = OsOpenRead(Path, &h_)) Raise(E, kOpOpen);
  open_ = true;
  ended_ = skip_lf_ = false;
  pos_ = end_ = 0;
  if (!buf_) {
    buf_ = std::make_unique_for_overwrite<char[]>(kInBuffer);
    // One word more than the buffer's bytes need, as ReadLn also looks at the word after the
    // current one.
    marks_ = std::make_unique<std::uint64_t[]>(kInBuffer / 64 + 1);
  }
}

void TextIn::SyncMarks() {
  w_ = pos_ / 64;
  cur_ = pos_ < end_ ? marks_[w_] & (~std::uint64_t{0} << (pos_ % 64)) : 0;
}

bool TextIn::Fill() {
  pos_ = end_ = 0;
  cur_ = 0;
  leads_ready_ = false;
  if (ended_) return false;
  std::size_t Got = 0;
  if (int E = OsRead(h_, buf_.get(), kInBuffer, &Got)) Raise(E, kOpRead);
  if (Got == 0) {
    ended_ = true;
    return false;
  }
  // Nothing after a Ctrl-Z is ever part of the input.
  std::size_t Z = MarkLineEnds(buf_.get(), Got, marks_.get());
  if (Z < Got) {
    Got = Z;
    ended_ = true;
  }
  end_ = Got;
  // Got = 65 takes up words 0 and 1, so word 2 becomes the zero word that keeps ReadLn from
  // finding marks of an earlier, longer read.
  marks_[(Got + 63) / 64] = 0;
  SyncMarks();
  return Got != 0;
}

bool TextIn::Settle() {
  for (;;) {
    if (pos_ == end_ && !Fill()) return false;
    if (!skip_lf_) return true;
    skip_lf_ = false;
    // pos_ goes from 0 to 1 here and cur_ needs no update, since an LF has no mark; if that was
    // the only byte, the loop reads on.
    if (buf_[pos_] == '\n') ++pos_;
  }
}

std::string_view TextIn::ReadLnSlow() {
  if (!Settle()) return {};
  std::size_t Kept = 0;
  bool Copied = false;  // the line spans buffers and is gathered in line_
  for (;;) {
    const char* S = buf_.get() + pos_;
    std::size_t Avail = end_ - pos_;
    const char* Cr = static_cast<const char*>(std::memchr(S, '\r', Avail));
    std::size_t N = Cr ? static_cast<std::size_t>(Cr - S) : Avail;
    pos_ += N;
    if (Cr) {
      ++pos_;
      if (pos_ < end_) {
        if (buf_[pos_] == '\n') ++pos_;
      } else {
        skip_lf_ = true;
      }
      SyncMarks();
      if (!Copied) return std::string_view(S, N < kMaxLine ? N : kMaxLine);
    }
    // With 200 bytes kept and 100 more at hand, 55 are copied; pos_ has already passed all 100, so
    // the excess is dropped and takes no memory.
    std::size_t Take = kMaxLine - Kept < N ? kMaxLine - Kept : N;
    std::memcpy(line_ + Kept, S, Take);
    Kept += Take;
    Copied = true;
    if (Cr || !Fill()) return std::string_view(line_, Kept);
  }
}

void TextIn::SkipLinesNotLeadBy(char A, char B) {
  if (pos_ >= end_ || skip_lf_) return;
  if (!leads_ready_ || A != lead_a_ || B != lead_b_) {
    if (!leads_) leads_ = std::make_unique<std::uint64_t[]>(kInBuffer / 64);
    MarkLineLeads(buf_.get(), end_, marks_.get(), A, B, leads_.get());
    leads_ready_ = true;
    lead_a_ = A;
    lead_b_ = B;
  }
  // Every line that ends before the next led line, by a CR in this buffer, goes.
  std::size_t Cr = LastMark(marks_.get(), pos_, NextMark(leads_.get(), pos_, end_));
  if (Cr == kNone) return;
  // With CRs at 2 and 6, an LF at 3 and the next led line marked at 4, Cr is 2 and pos_ ends at 4.
  pos_ = Cr + 1;
  if (pos_ == end_)
    skip_lf_ = true;
  else if (buf_[pos_] == '\n')
    ++pos_;
  SyncMarks();
}

void TextIn::Close() {
  open_ = false;
  if (int E = OsClose(h_)) Raise(E, kOpClose);
}

TextOut::TextOut(std::uint16_t Unit, std::size_t Capacity) : unit_(Unit), cap_(Capacity) {}

TextOut::~TextOut() {
  if (open_ && owned_) OsClose(h_);
}

void TextOut::Raise(int Code, std::uint16_t Op) {
  len_ = 0;
  throw RunError{Code, unit_, Op};
}

void TextOut::Rewrite(const std::string& Path) {
  if (open_ && owned_) OsClose(h_);  // left open by a failed run
  open_ = false;
  if (int E = OsCreate(Path, &h_)) Raise(E, kOpCreate);
  open_ = owned_ = true;
  immediate_ = line_flush_ = false;
  len_ = 0;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(cap_);
}

void TextOut::AssignStdout() {
  h_ = OsStdout();
  open_ = true;
  owned_ = false;
  immediate_ = OsIsTerminal(h_);
  line_flush_ = true;
  len_ = 0;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(cap_);
}

void TextOut::Put(std::string_view S) {
  // Flushing first keeps the bytes in order when S is larger than the whole buffer and goes
  // straight to the file.
  if (S.size() > cap_ - len_) {
    Flush();
    if (S.size() > cap_) {
      if (int E = OsWrite(h_, S.data(), S.size())) Raise(E, kOpWrite);
      return;
    }
  }
  if (!S.empty()) std::memcpy(buf_.get() + len_, S.data(), S.size());
  len_ += S.size();
}

void TextOut::Write(std::string_view S) {
  Put(S);
  if (immediate_) Flush();
}

void TextOut::WriteLn(std::string_view S) {
  if (S.size() + 2 <= cap_ - len_) {  // the common case: one copy, no checks between
    if (!S.empty()) std::memcpy(buf_.get() + len_, S.data(), S.size());
    len_ += S.size();
    buf_[len_++] = '\r';
    buf_[len_++] = '\n';
  } else {
    Put(S);
    Put("\r\n");
  }
  if (immediate_ || line_flush_) Flush();
}

void TextOut::Flush() {
  if (len_ == 0) return;
  std::size_t N = len_;
  // Emptied before the write, so that the bytes of a failed write are not sent again by a later
  // Flush.
  len_ = 0;
  if (int E = immediate_ ? OsWriteTerminal(h_, buf_.get(), N) : OsWrite(h_, buf_.get(), N))
    Raise(E, kOpWrite);
}

void TextOut::Close() {
  // Runs while open_ is still set, so that if it raises, the destructor still closes an owned
  // handle.
  Flush();
  open_ = false;
  if (owned_) {
    if (int E = OsClose(h_)) Raise(E, kOpClose);
  }
}

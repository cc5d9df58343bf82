#include "text/textin.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

#include "lib/runerror.h"
#include "text/linescan.h"

// How reading works.
//
// A file is DOS text or Unix text, told once from its first 64 KiB (EndsOf):
// DOS lines end at CR (an LF right after it belongs to the line end), Unix
// lines at LF. Its line-end bytes are counted in the pass that marks the
// first buffer in the ends its first LF shows (LikelyEndsOf); a buffer whose
// counts tell the other ends is marked again. Below, the byte that ends a
// line is called its "CR" whichever it is (eol_.End; eol_.After is the byte
// that may follow it and belongs to the line end, LF in DOS text and CR
// before the LF in Unix text).
//
// The file is read 64 KiB at a time into buf_. One pass over each buffer
// (MarkLines) leaves beside it a bit array cr_, a bit per byte marking every
// byte that ends a line (its CR in DOS text, its LF in Unix text), and
// led_at_, the places of the watched bytes that lead their line: the first
// byte of the line after its spaces. The pass finds, with vector compares,
// the watched bytes that follow a space or a line-end byte; only those few
// are walked back over their spaces to see that a line starts there (watched
// letters, which follow spaces everywhere, get the leads of whole words
// computed instead). A Ctrl-Z cuts the buffer short and ends the input. The
// bytes watched are those the callers have asked for so far (WatchFor); when
// a call asks for others, the rest of the buffer is marked again for them
// (Watch).
//
// For example, in DOS text, with C a CR, L an LF, and ( watched:
//
//   bytes    U N I T   A ; C L     ( * - C L   x (   C L
//   cr_      . . . . . . . 1 . . . . . . 1 . . . . . 1 .
//   led_at_  the place of the first ( only: the second follows an x
//
// ReadLn takes the lowest mark at or after pos_ (cur_ holds the marks of
// word w_ not yet used): the line is the bytes before it, cut to 255, and the
// next line starts after its line end (PassLineEnd). A line whose end is not
// in the buffer is gathered in line_ across reads (ReadLnSlow); in DOS text a
// CR that ends the buffer leaves skip_lf_ set, so that an LF that starts the
// next one is dropped.
//
// A caller that wants only the lines led by a few bytes gets the next such
// line from led_at_ when the buffer was listed for all of them, or else by
// looking at the lead of each line in turn; every line that ends before it is
// passed over, or handed out as a run: whole lines of at most 255 bytes, with
// their line ends as read (in DOS text only lines that end in CR LF), which
// the writer puts out with CR LF in one copy (TextOut::WriteLines gives a
// Unix line its CR).
//
// Lines are numbered only when a note needs a number: the line ends of the
// buffers before this one (lines_before_) and the marks before pos_.

namespace {

constexpr std::size_t kNone = ~std::size_t{0};

// The set bits of the bit array M from From on, in order: each CR mark after
// a place, as a line-by-line walk needs them.
struct MarkWalk {
  MarkWalk(const std::uint64_t* Marks, std::size_t From)
      : M(Marks), W(From / 64), Bits(Marks[From / 64] & (~std::uint64_t{0} << (From % 64))) {}
  // The next set bit below Below, or kNone.
  std::size_t Next(std::size_t Below) {
    while (Bits == 0) {
      if (++W * 64 >= Below) return kNone;
      Bits = M[W];
    }
    std::size_t At = W * 64 + static_cast<std::size_t>(std::countr_zero(Bits));
    Bits &= Bits - 1;
    return At < Below ? At : kNone;
  }
  const std::uint64_t* M;
  std::size_t W;
  std::uint64_t Bits;
};

// True when every byte of Leads is in Set, remembering the last two Leads
// found so in Known (cleared whenever Set changes): a caller alternates
// between the leads of two states, and asks at every line it looks for.
bool CoveredBy(std::uint64_t (&Known)[2], const WatchedBytes& Set, const WatchedBytes& Leads) {
  std::uint32_t Packed;
  std::memcpy(&Packed, Leads.data(), sizeof Packed);
  const std::uint64_t Key = Packed | std::uint64_t{1} << 32;
  if (Known[0] == Key || Known[1] == Key) return true;
  if (!WatchesAll(Set, Leads)) return false;
  Known[1] = Known[0];
  Known[0] = Key;
  return true;
}

// The last set bit of the bit array M in [From, Below), or kNone.
std::size_t LastMark(const std::uint64_t* M, std::size_t From, std::size_t Below) {
  if (Below <= From) return kNone;
  std::size_t W = (Below - 1) / 64, FirstW = From / 64;
  std::uint64_t Bits = M[W] & (~std::uint64_t{0} >> (63 - (Below - 1) % 64));
  for (;;) {
    if (W == FirstW) Bits &= ~std::uint64_t{0} << (From % 64);
    if (Bits != 0) return W * 64 + 63 - static_cast<std::size_t>(std::countl_zero(Bits));
    if (W == FirstW) return kNone;
    Bits = M[--W];
  }
}

// Where the line after the CR at Cr starts: the LF right after a CR belongs
// to the line end (in Unix text, After never comes before the end).
std::size_t AfterLineEnd(const char* Buf, std::size_t End, std::size_t Cr, char After) {
  return Cr + 1 < End && Buf[Cr + 1] == After ? Cr + 2 : Cr + 1;
}

// The length of a line of N bytes from S: in Unix text a CR right before the
// LF belongs to the line end. (In DOS text no CR comes before its own.)
std::size_t WithoutCr(const char* S, std::size_t N) {
  return N - (N > 0 && S[N - 1] == '\r');
}

// How the lines of a file end, told from the counts of its start up to any
// Ctrl-Z: the lone LFs are the LFs less those right after a CR.
LineEnds EndsOf(const LineEndCounts& C) {
  return C.Lfs - C.CrLfs > C.Crs ? LineEnds::kUnix : LineEnds::kDos;
}

// The likely line ends of Buf[0, N), from its first LF: Unix text when no CR
// comes right before it. A file's first buffer is marked in these and its
// line ends counted in the same pass; only when the counts tell otherwise is
// it marked again.
LineEnds LikelyEndsOf(const char* Buf, std::size_t N) {
  const void* Lf = std::memchr(Buf, '\n', N);
  if (Lf == nullptr) return LineEnds::kDos;
  const std::size_t At = static_cast<std::size_t>(static_cast<const char*>(Lf) - Buf);
  return At > 0 && Buf[At - 1] == '\r' ? LineEnds::kDos : LineEnds::kUnix;
}

}  // namespace

TextIn::TextIn(FileUnit Unit) : unit_(Unit) {}

TextIn::~TextIn() = default;

void TextIn::Raise(OsError E, IoOp Op) {
  throw RunErrorAt(E, unit_, Op);
}

void TextIn::Start(bool FromMemory) {
  open_ = true;
  from_memory_ = FromMemory;
  ended_ = skip_lf_ = false;
  ends_ = LineEnds::kDos;
  eol_ = BytesOf(ends_);
  watching_ = false;
  watch_covers_[0] = watch_covers_[1] = listed_covers_[0] = listed_covers_[1] = 0;
  pos_ = end_ = 0;
  last_cut_ = false;
  lines_before_ = 0;
  reads_ = 0;
  first_line_lf_ = false;
  cur_ = 0;
  if (!buf_) {
    buf_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    cr_ = std::make_unique<std::uint64_t[]>(kBufferSize / 64 + 1);
    led_at_ = std::make_unique_for_overwrite<std::uint16_t[]>(kBufferSize);
  }
}

void TextIn::Open(OsFile F) {
  file_ = std::move(F);
  Start(false);
}

void TextIn::StopWhen(const std::atomic<bool>* Stop) {
  stop_ = Stop;
}

void TextIn::AssignMemory(std::string_view Bytes) {
  memory_ = Bytes;
  Start(true);
}

// When the CR ends the buffer, the LF can only be the first byte of the next
// one: skip_lf_ says so.
std::size_t TextIn::PassLineEnd(std::size_t Cr) {
  if (Cr + 1 == end_) skip_lf_ = ends_ == LineEnds::kDos;
  return AfterLineEnd(buf_.get(), end_, Cr, eol_.After);
}

void TextIn::Seek(std::size_t Pos) {
  pos_ = Pos;
  w_ = pos_ / 64;
  cur_ = pos_ < end_ ? cr_[w_] & (~std::uint64_t{0} << (pos_ % 64)) : 0;
}

bool TextIn::Fill() {
  lines_before_ += CountMarks(cr_.get(), 0, end_);
  pos_ = end_ = 0;
  passed_ = kNone;
  cur_ = 0;
  if (ended_) return false;
  std::size_t Got = 0;
  if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
    // Asked to stop: the input ends here, and what was read is thrown away.
    ended_ = true;
    return false;
  }
  if (from_memory_) {
    Got = memory_.size() < kBufferSize ? memory_.size() : kBufferSize;
    if (Got != 0) std::memcpy(buf_.get(), memory_.data(), Got);
    memory_.remove_prefix(Got);
  } else {
    // The first read fills the whole buffer when the file is that long, so
    // that the line ends are told from the same bytes however the system
    // hands them out.
    do {
      std::size_t More = 0;
      if (OsError E = OsRead(file_.Get(), buf_.get() + Got, kBufferSize - Got, &More))
        Raise(E, kOpRead);
      if (More == 0) break;
      Got += More;
    } while (reads_ == 0 && Got < kBufferSize);
  }
  if (Got == 0) {
    ended_ = true;
    return false;
  }
  // Nothing after a Ctrl-Z is ever part of the input.
  end_ = Got;
  if (reads_ == 0) {
    ends_ = LikelyEndsOf(buf_.get(), Got);
    eol_ = BytesOf(ends_);
    LineEndCounts Counts;
    Mark(0, &Counts);
    if (const LineEnds Told = EndsOf(Counts); Told != ends_) {
      ends_ = Told;
      eol_ = BytesOf(ends_);
      end_ = Got;
      Mark(0);
    }
  } else {
    Mark(0);
  }
  ++reads_;
  if (end_ < Got) ended_ = true;
  Got = end_;
  if (reads_ == 1 && ends_ == LineEnds::kDos) {
    // Mixed line ends show in the first line: it holds an LF and reads as one.
    const void* Cr = std::memchr(buf_.get(), '\r', Got);
    std::size_t First =
        Cr ? static_cast<std::size_t>(static_cast<const char*>(Cr) - buf_.get()) : Got;
    first_line_lf_ = std::memchr(buf_.get(), '\n', First) != nullptr;
  }
  Seek(0);
  return Got != 0;
}

// The marks from From on, a multiple of 64: the CR words and the list of led
// lines, for the watched bytes; the list is right from the first line start
// after From on. A Ctrl-Z cuts end_ short.
void TextIn::Mark(std::size_t From, LineEndCounts* Counts) {
  LineMarks Marks = {cr_.get() + From / 64, led_at_.get(), 0, From};
  listed_ = watch_;
  listed_covers_[0] = listed_covers_[1] = 0;
  end_ = From + MarkLines(buf_.get() + From, end_ - From, listed_, Marks, ends_, Counts);
  led_count_ = Marks.LedCount;
  led_next_ = 0;
  cr_[(end_ + 63) / 64] = 0;
}

// The bytes to list lines for once a call asks for Leads: those watched so
// far in this file and the new ones, when all of them fit in four (as the
// states of one phase do), else the new ones alone.
WatchedBytes TextIn::WatchFor(const WatchedBytes& Leads) const {
  if (!watching_) return Leads;
  char Bytes[8] = {};
  std::size_t N = 0;
  auto Add = [&](char C) {
    for (std::size_t I = 0; I < N; ++I)
      if (Bytes[I] == C) return;
    Bytes[N++] = C;
  };
  for (char C : watch_) Add(C);
  for (char C : Leads) Add(C);
  if (N > 4) return Leads;
  WatchedBytes Joined;
  for (std::size_t I = 0; I < Joined.size(); ++I) Joined[I] = Bytes[I < N ? I : 0];
  return Joined;
}

void TextIn::Watch(const WatchedBytes& Bytes) {
  watch_ = Bytes;
  watch_covers_[0] = watch_covers_[1] = 0;
  watching_ = true;
  // The lines of this buffer that are still to come, listed for the new bytes.
  // The marks start in the word of the byte before pos_, so that the line end
  // before pos_ is seen as such.
  if (pos_ < end_ && Bytes != listed_) {
    std::size_t At = pos_;
    Mark(pos_ == 0 ? 0 : (pos_ - 1) / 64 * 64);
    Seek(At);
  }
}

bool TextIn::Settle() {
  for (;;) {
    if (pos_ == end_ && !Fill()) return false;
    if (!skip_lf_) return true;
    skip_lf_ = false;
    if (buf_[pos_] == '\n') Seek(pos_ + 1);
  }
}

std::string_view TextIn::ReadLn() {
  if (pos_ < end_ && !skip_lf_) {
    // The next CR is the lowest mark left in this word or, failing that, in
    // the next one; the choice is made without a branch.
    std::uint64_t Next = cr_[w_ + 1];
    if ((cur_ | Next) != 0) {
      bool Here = cur_ != 0;
      std::uint64_t M = Here ? cur_ : Next;
      w_ += Here ? 0 : 1;
      cur_ = M & (M - 1);
      std::size_t Cr = w_ * 64 + static_cast<std::size_t>(std::countr_zero(M));
      const char* S = buf_.get() + pos_;
      std::size_t N = WithoutCr(S, Cr - pos_);
      pos_ = PassLineEnd(Cr);
      Counted(N);
      return std::string_view(S, N < kMaxLine ? N : kMaxLine);
    }
  }
  return ReadLnSlow();
}

// Whether the line handed out was cut; its number is counted from the marks
// when a caller needs it.
void TextIn::Counted(std::size_t N) {
  last_cut_ = N > kMaxLine;
}

std::size_t TextIn::LineNumber() const {
  return lines_before_ + CountMarks(cr_.get(), 0, pos_ < end_ ? pos_ : end_);
}

// A line that reaches the end of the buffer, or the first after a refill.
// Total counts the line's bytes across buffers, Last is the last of them: in
// Unix text a CR that ended one buffer before the LF that starts the next
// belongs to the line end.
std::string_view TextIn::ReadLnSlow() {
  if (!Settle()) return {};
  std::size_t Kept = 0, Total = 0;
  bool Copied = false;  // the line spans buffers and is gathered in line_
  char Last = 0;
  for (;;) {
    const char* S = buf_.get() + pos_;
    std::size_t Avail = end_ - pos_;
    const char* Cr = static_cast<const char*>(std::memchr(S, eol_.End, Avail));
    std::size_t N = Cr ? static_cast<std::size_t>(Cr - S) : Avail;
    if (Cr) {
      Seek(PassLineEnd(pos_ + N));
      if (!Copied) {
        N = WithoutCr(S, N);
        Counted(N);
        return std::string_view(S, N < kMaxLine ? N : kMaxLine);
      }
    } else {
      pos_ += N;
    }
    std::size_t Take = kMaxLine - Kept < N ? kMaxLine - Kept : N;
    std::memcpy(line_ + Kept, S, Take);
    Kept += Take;
    Total += N;
    if (N != 0) Last = S[N - 1];
    Copied = true;
    if (Cr || !Fill()) {
      if (!Cr) ++lines_before_;  // the last line, which no line end ends
      if (Cr && Last == '\r') {
        --Total;
        if (Kept > Total) Kept = Total;
      }
      Counted(Total);
      return std::string_view(line_, Kept);
    }
  }
}

// The CR of the last whole line before the next line led by one of Leads, or
// kNone. When the buffer's list of led lines was made for all of Leads, only
// the places on it are looked at.
std::size_t TextIn::PassLines(const WatchedBytes& Leads) {
  // The reader lists its lines for what its callers look for: bytes not
  // watched yet are watched from here on, and the rest of the buffer is
  // listed again for them.
  if (!watching_ || !CoveredBy(watch_covers_, watch_, Leads)) Watch(WatchFor(Leads));
  if (pos_ >= end_ || skip_lf_) return kNone;
  // The answer for the same bytes from a place not past it is still right: a
  // caller that reads the lines before it one at a time does not look again.
  if (passed_ != kNone && pos_ <= passed_ && Leads == passed_leads_) return passed_;
  passed_leads_ = Leads;
  passed_ = FindPassed(Leads);
  return passed_;
}

std::size_t TextIn::FindPassed(const WatchedBytes& Leads) {
  const char* Buf = buf_.get();
  std::size_t Next = end_;
  if (CoveredBy(listed_covers_, listed_, Leads)) {
    while (led_next_ < led_count_ && led_at_[led_next_] < pos_) ++led_next_;
    for (std::size_t I = led_next_; I < led_count_; ++I) {
      std::size_t P = led_at_[I];
      if (Watches(Leads, Buf[P])) {
        Next = P;
        break;
      }
    }
  } else {
    // Line by line: the first byte after each line's spaces.
    std::size_t Start = pos_;
    MarkWalk Crs(cr_.get(), pos_);
    for (std::size_t Cr; (Cr = Crs.Next(end_)) != kNone;) {
      std::size_t P = Start + LeadAt(std::string_view(Buf + Start, Cr - Start));
      if (Watches(Leads, Buf[P])) {
        Next = P;
        break;
      }
      Start = AfterLineEnd(Buf, end_, Cr, eol_.After);
    }
  }
  return LastMark(cr_.get(), pos_, Next);
}

void TextIn::SkipLinesNotLedBy(const WatchedBytes& Leads) {
  std::size_t Cr = PassLines(Leads);
  if (Cr == kNone) return;
  Seek(PassLineEnd(Cr));
}

// Where the run of lines from pos_ that are written whole ends: at the first
// line that has more than 255 bytes or, in DOS text, does not end in CR LF;
// or after the line that CR Last ends. (In Unix text every line of a run ends
// in its LF, and a CR right before it is no byte of the line.)
std::size_t TextIn::WholeRunEnd(std::size_t Last) const {
  const char* Buf = buf_.get();
  std::size_t Start = pos_;
  MarkWalk Crs(cr_.get(), pos_);
  while (ends_ == LineEnds::kUnix) {
    std::size_t Lf = Crs.Next(Last + 1);
    assert(Lf != kNone);
    if (WithoutCr(Buf + Start, Lf - Start) > kMaxLine) return Start;
    Start = Lf + 1;
    if (Lf == Last) return Start;
  }
  for (;;) {
    // PassLines found the CR Last at pos_ or after: the walk meets it.
    std::size_t Cr = Crs.Next(Last + 1);
    assert(Cr != kNone);
    if (Cr - Start > kMaxLine || AfterLineEnd(Buf, end_, Cr, '\n') != Cr + 2) return Start;
    Start = Cr + 2;
    if (Cr == Last) return Start;
  }
}

std::string_view TextIn::TakeLinesNotLedBy(const WatchedBytes& Leads) {
  std::size_t Last = PassLines(Leads);
  if (Last == kNone) return {};
  std::size_t From = pos_, End = WholeRunEnd(Last);
  Seek(End);
  return std::string_view(buf_.get() + From, End - From);
}

void TextIn::Abandon() {
  file_.Abandon();
  open_ = false;
}

void TextIn::Close() {
  open_ = false;
  if (from_memory_) return;
  if (OsError E = file_.Close()) Raise(E, kOpClose);
}

#include "text/textout.h"

#include <cstring>
#include <utility>

#include "lib/runerror.h"
#include "os/breaknote.h"

TextOut::TextOut(FileUnit Unit, std::size_t Capacity) : unit_(Unit), cap_(Capacity) {}

TextOut::~TextOut() {
  Cut();
}

// A file written over is cut once, to what was written of it, a failed
// write's bytes included; from then on a break has nothing to cut.
OsError TextOut::Cut() {
  if (!over_) return {};
  over_ = false;
  OsError E;
  if (at_ < had_) E = OsCutAt(h_, at_);
  OsClearBreakCut();
  return E;
}

void TextOut::Raise(OsError E, IoOp Op) {
  len_ = 0;
  tail_ = nullptr;
  Cut();
  throw RunErrorAt(E, unit_, Op);
}

void TextOut::Start(bool Owned, std::string* Sink, bool Immediate, bool LineFlush) {
  nowhere_ = false;
  len_ = 0;
  owned_ = Owned;
  sink_ = Sink;
  immediate_ = Immediate;
  line_flush_ = LineFlush;
  blocks_ = nullptr;
  tail_ = nullptr;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(cap_);
}

void TextOut::Open(OsFile F, std::uint64_t Had) {
  Cut();
  file_ = std::move(F);
  h_ = file_.Get();
  Start(true, nullptr, false, false);
  at_ = 0;
  had_ = Had;
  over_ = Had > 0;
  if (over_) OsSetBreakCut(h_);
}

void TextOut::AssignStdout() {
  h_ = OsStdout();
  Start(false, nullptr, OsIsTerminal(h_), true);
}

void TextOut::AssignMemory(std::string* Sink) {
  Start(false, Sink, false, true);
}

void TextOut::AssignBlocks(BlockText* Sink, std::atomic<bool>* Full) {
  Start(false, nullptr, false, false);
  blocks_ = Sink;
  full_ = false;
  on_full_ = Full;
}

void TextOut::AssignNowhere() {
  Start(false, nullptr, false, false);
  nowhere_ = true;
}

void TextOut::Send(const char* P, std::size_t N) {
  if (nowhere_) return;
  if (blocks_ != nullptr) {
    if (!full_ && !blocks_->Append(P, N)) {
      full_ = true;
      if (on_full_ != nullptr) on_full_->store(true, std::memory_order_relaxed);
    }
    return;
  }
  if (sink_ != nullptr) {
    sink_->append(P, N);
    return;
  }
  if (immediate_) {
    if (OsError E = OsWriteTerminal(h_, P, N)) Raise(E, kOpWrite);
    return;
  }
  std::size_t Wrote = 0;
  const OsError E = OsWrite(h_, P, N, &Wrote);
  Sent(E, Wrote);
}

// What the buffer holds and the bytes From to To of B, in one write, the
// buffer emptied.
void TextOut::SendWith(const BlockText& B, std::size_t From, std::size_t To) {
  OsBytes Pieces[kMostPieces];
  std::size_t N = 0;
  if (len_ > 0) Pieces[N++] = {buf_.get(), len_};
  B.Pieces(From, To, [&](const char* P, std::size_t Len) { Pieces[N++] = {P, Len}; });
  len_ = 0;
  std::size_t Wrote = 0;
  const OsError E = OsWritePieces(h_, Pieces, N, &Wrote);
  Sent(E, Wrote);
}

// After a write of the file that landed Wrote bytes, and failed with E when set.
void TextOut::Sent(OsError E, std::size_t Wrote) {
  at_ += Wrote;
  if (over_) OsSetBreakCutLength(at_);
  if (E) Raise(E, kOpWrite);
}

// The buffer is filled to its last byte before it is written, a long S
// across several fills: a file's writes are cut every cap_ bytes, whatever
// pieces its bytes came in.
void TextOut::Put(std::string_view S) {
  while (S.size() > cap_ - len_) {
    const std::size_t Room = cap_ - len_;
    std::memcpy(buf_.get() + len_, S.data(), Room);
    len_ = cap_;
    S.remove_prefix(Room);
    Flush();
  }
  if (!S.empty()) std::memcpy(buf_.get() + len_, S.data(), S.size());
  len_ += S.size();
}

void TextOut::Write(std::string_view S) {
  TakeTail();
  Put(S);
  if (immediate_) Flush();
}

// Each buffer's worth that the blocks complete goes to an owned file as one
// write of what the buffer holds and of the blocks' bytes where they are,
// uncopied: the writes the buffer would make, cut where it would cut them.
// The rest stays in the blocks as the buffer's tail, and goes out with the
// buffer at its next write, unless something else is written first: then it
// is copied into the buffer after all.
void TextOut::Write(const BlockText& Bytes) {
  TakeTail();
  std::size_t From = 0;
  const std::size_t Size = Bytes.size();
  if (owned_ && cap_ / BlockPool::kBlock + 2 <= kMostPieces) {
    while (Size - From > cap_ - len_) {
      const std::size_t To = From + (cap_ - len_);
      SendWith(Bytes, From, To);
      From = To;
    }
    if (From < Size) {
      tail_ = &Bytes;
      tail_from_ = From;
    }
    return;
  }
  Bytes.Pieces(From, Size, [&](const char* P, std::size_t N) { Put({P, N}); });
  if (immediate_) Flush();
}

void TextOut::CopyTail() {
  const BlockText* T = std::exchange(tail_, nullptr);
  T->Pieces(tail_from_, T->size(), [&](const char* P, std::size_t N) { Put({P, N}); });
}

void TextOut::WriteLines(std::string_view Run, LineEnds Ends) {
  TakeTail();
  if (ends_ == LineEnds::kUnix) {
    // Every line end of the run that is a CR LF goes as its LF; a lone LF
    // (a line end of Unix text, or a byte in a line of DOS text) stays.
    std::size_t From = 0;
    for (std::size_t Lf = Run.find("\r\n"); Lf != std::string_view::npos;
         Lf = Run.find("\r\n", Lf + 2)) {
      Put(Run.substr(From, Lf - From));
      From = Lf + 1;
    }
    Run.remove_prefix(From);
  } else if (Ends == LineEnds::kUnix) {
    // The lines that end in CR LF already go as they are, with those before
    // them; each lone LF gets its CR.
    std::size_t From = 0;
    for (std::size_t Lf = Run.find('\n'); Lf != std::string_view::npos;
         Lf = Run.find('\n', Lf + 1)) {
      if (Lf > From && Run[Lf - 1] == '\r') continue;
      Put(Run.substr(From, Lf - From));
      Put("\r\n");
      From = Lf + 1;
    }
    Run.remove_prefix(From);
  }
  Write(Run);
}

void TextOut::WriteLn(std::string_view S) {
  TakeTail();
  const bool Dos = ends_ == LineEnds::kDos;
  if (S.size() + 2 <= cap_ - len_) {  // the common case: one copy, no checks between
    if (!S.empty()) std::memcpy(buf_.get() + len_, S.data(), S.size());
    len_ += S.size();
    if (Dos) buf_[len_++] = '\r';
    buf_[len_++] = '\n';
  } else {
    Put(S);
    Put(Dos ? "\r\n" : "\n");
  }
  if (line_flush_) Flush();
}

void TextOut::Flush() {
  if (tail_ != nullptr) {
    const BlockText* T = std::exchange(tail_, nullptr);
    SendWith(*T, tail_from_, T->size());
    return;
  }
  if (len_ == 0) return;
  std::size_t N = len_;
  len_ = 0;
  Send(buf_.get(), N);
}

void TextOut::Close() {
  Flush();
  if (owned_) {
    if (OsError E = Cut()) Raise(E, kOpClose);
    if (OsError E = file_.Close()) Raise(E, kOpClose);
  }
}

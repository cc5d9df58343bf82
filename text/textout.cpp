#include "text/textout.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "lib/runerror.h"

TextOut::TextOut(FileUnit Unit, std::size_t Capacity) : unit_(Unit), cap_(Capacity) {}

TextOut::~TextOut() = default;

void TextOut::Raise(OsError E, IoOp Op) {
  len_ = 0;
  behind_.reset();
  throw RunErrorAt(E, unit_, Op);
}

void TextOut::Start(bool Owned, std::string* Sink, bool Immediate, bool LineFlush) {
  open_ = true;
  nowhere_ = false;
  len_ = 0;
  owned_ = Owned;
  sink_ = Sink;
  immediate_ = Immediate;
  line_flush_ = LineFlush;
  blocks_ = nullptr;
  writes_ = nullptr;
  mirror_len_ = mirror_pos_ = 0;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(cap_);
}

void TextOut::Rewrite(const std::string& Path) {
  OsOpenedFile F = OsCreateNew(OsFolder(), Path);
  if (F.Taken) F = OsCreateOver(OsFolder(), Path, OsLookUp(OsFolder(), Path).Stamp.Id);
  if (F.Error) Raise(F.Error, kOpCreate);
  Open(std::move(F.File));
}

void TextOut::Open(OsFile F) {
  behind_.reset();
  file_ = std::move(F);
  h_ = file_.Get();
  Start(true, nullptr, false, false);
}

void TextOut::AssignStdout() {
  h_ = OsStdout();
  Start(false, nullptr, OsIsTerminal(h_), true);
}

void TextOut::AssignMemory(std::string* Sink, std::size_t Limit, std::atomic<bool>* Full) {
  Start(false, Sink, false, true);
  limit_ = Limit;
  full_ = false;
  on_full_ = Full;
}

void TextOut::AssignBlocks(BlockText* Sink, std::atomic<bool>* Full,
                           std::vector<std::size_t>* Writes, std::size_t WriteCap) {
  Start(false, nullptr, false, false);
  blocks_ = Sink;
  full_ = false;
  on_full_ = Full;
  writes_ = Writes;
  write_cap_ = WriteCap;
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
    if (full_ || N > limit_ - sink_->size()) {
      full_ = true;
      if (on_full_ != nullptr) on_full_->store(true, std::memory_order_relaxed);
      return;
    }
    sink_->append(P, N);
    return;
  }
  // A write of the caller's bytes comes after those handed behind.
  Settle();
  if (OsError E = immediate_ ? OsWriteTerminal(h_, P, N) : OsWrite(h_, P, N)) Raise(E, kOpWrite);
}

// What Put(N bytes) would do to the buffer of the file written for: the
// ends of the writes it would take are kept.
void TextOut::Mirror(std::size_t N) {
  const std::size_t Cap = write_cap_;
  if (N > Cap - mirror_len_) {
    if (mirror_len_ > 0) writes_->push_back(mirror_pos_);
    mirror_len_ = 0;
    if (N > Cap) {
      mirror_pos_ += N;
      writes_->push_back(mirror_pos_);
      return;
    }
  }
  mirror_len_ += N;
  mirror_pos_ += N;
}

void TextOut::Put(std::string_view S) {
  if (writes_ != nullptr) Mirror(S.size());
  if (S.size() > cap_ - len_) {
    Flush();
    if (S.size() > cap_) {
      Send(S.data(), S.size());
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

void TextOut::WriteLines(std::string_view Run, LineEnds Ends) {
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
  const bool Dos = ends_ == LineEnds::kDos;
  if (S.size() + 2 <= cap_ - len_) {  // the common case: one copy, no checks between
    if (!S.empty()) std::memcpy(buf_.get() + len_, S.data(), S.size());
    len_ += S.size();
    if (Dos) buf_[len_++] = '\r';
    buf_[len_++] = '\n';
    // A file's buffer flushes where Put(S) and Put of the line end would.
    if (writes_ != nullptr) {
      Mirror(S.size());
      Mirror(Dos ? 2 : 1);
    }
  } else {
    Put(S);
    Put(Dos ? "\r\n" : "\n");
  }
  if (line_flush_) Flush();
}

void TextOut::Flush() {
  if (len_ == 0) return;
  std::size_t N = len_;
  len_ = 0;
  if (behind_) {
    if (OsError E = behind_->Hand(buf_, N)) Raise(E, kOpWrite);
    return;
  }
  Send(buf_.get(), N);
}

void TextOut::StartWritingBehind() {
  if (open_ && owned_ && !behind_) behind_ = std::make_unique<WriteBehind>(h_, cap_);
}

void TextOut::Settle() {
  if (!behind_) return;
  if (OsError E = behind_->Settle()) Raise(E, kOpWrite);
}

// Each write is gathered into the buffer, which holds any of them: the
// pieces are cut where that buffer would fill, and no single Put of a
// document is larger than a source's buffer.
void TextOut::WriteAsWritten(const BlockText& Bytes, const std::vector<std::size_t>& Ends) {
  std::size_t From = 0;
  for (std::size_t End : Ends) {
    for (std::size_t To; From < End; From = To) {
      To = std::min(End, From + cap_);
      Bytes.Pieces(From, To, [&](const char* P, std::size_t N) {
        std::memcpy(buf_.get() + len_, P, N);
        len_ += N;
      });
      Flush();
    }
  }
}

void TextOut::Close() {
  Flush();
  if (writes_ != nullptr && mirror_len_ > 0) writes_->push_back(mirror_pos_);
  mirror_len_ = 0;
  Settle();
  behind_.reset();
  open_ = false;
  if (owned_) {
    if (OsError E = file_.Close()) Raise(E, kOpClose);
  }
}

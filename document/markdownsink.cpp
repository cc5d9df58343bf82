/*
 * Builds one Markdown file in memory from the pieces of a source handed to it, and writes it out
 * at Finish. Lines and Line go through Add, which appends to the interface text or, between
 * StartBlock and EndBlock, to the block at work; EndBlock then moves that block, under its heading
 * and link, to the body. Begin comes first: it empties this state and keeps pointers to the
 * output, the place and the code page, which must outlast Finish. End comes before Finish, so that
 * a block still open reaches the body.
 */
#include "document/markdownsink.h"

#include <charconv>

#include "document/extractor.h"
#include "lib/markdown.h"
#include "lib/stringu.h"
#include "lib/unitname.h"
#include "lib/utf8.h"

namespace {

std::string_view TrimBlank(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t' || S.back() == '\r'))
    S.remove_suffix(1);
  return S;
}

bool IsIdentStart(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_';
}

bool IsIdentByte(char C) {
  return IsIdentStart(C) || (C >= '0' && C <= '9');
}

// The first identifier of the block's first line that is neither empty nor
// a marker; empty when there is none.
std::string_view FirstIdentifier(std::string_view Block) {
  while (!Block.empty()) {
    const std::size_t E = Block.find('\n');
    const std::string_view L = TrimBlank(Block.substr(0, E));
    // The line is taken off before it is judged, so each pass shortens Block and the loop ends
    // even when the last line has no LF.
    Block.remove_prefix(E == std::string_view::npos ? Block.size() : E + 1);
    if (L.empty() || EqualsUpper(L, kMarkerWord)) continue;
    for (std::size_t I = 0; I < L.size(); ++I) {
      // An identifier cannot start right after a digit or letter: "2nd Foo" gives Foo, not nd.
      if (!IsIdentStart(L[I]) || (I > 0 && IsIdentByte(L[I - 1]))) continue;
      std::size_t J = I;
      while (J < L.size() && IsIdentByte(L[J])) ++J;
      return L.substr(I, J - I);
    }
    // The first line that counts decides: if it is "-----", the result is empty and later lines
    // are not tried.
    return {};
  }
  return {};
}

template <class Number>
void AppendNumber(std::string& Out, Number N) {
  // A 64-bit number takes at most 20 characters, sign included, so to_chars cannot run out of room
  // here.
  char Digits[24];
  auto R = std::to_chars(Digits, Digits + sizeof Digits, N);
  Out.append(Digits, static_cast<std::size_t>(R.ptr - Digits));
}

// Text in a fence of Info that nothing in it closes.
void AppendFenced(std::string& Out, std::string_view Info, std::string_view Text) {
  const std::size_t Fence = FenceLength(Text);
  Out.append(Fence, '`').append(Info).push_back('\n');
  Out.append(Text);
  if (!Text.empty() && Text.back() != '\n') Out.push_back('\n');
  Out.append(Fence, '`').push_back('\n');
}

}  // namespace

void MarkdownSink::Begin(TextOut& FO, const MarkdownPlace& Where, OsCodePage* From) {
  fo_ = &FO;
  fo_->SetEnds(LineEnds::kUnix);
  where_ = &Where;
  from_ = From;
  in_interface_ = true;
  in_block_ = false;
  interface_.clear();
  block_.clear();
  body_.clear();
  blocks_ = 0;
  titles_.clear();
}

// Bytes of the source's lines to the part at work, in UTF-8 when converted.
void MarkdownSink::Add(std::string_view Bytes) {
  std::string& To = in_block_ ? block_ : interface_;
  if (from_ == nullptr || IsAscii(Bytes)) {
    To.append(Bytes);
  } else {
    from_->Convert(Bytes, To);
  }
}

void MarkdownSink::Lines(std::string_view Run, LineEnds) {
  if (in_interface_ || in_block_) {
    // Each CR LF loses its CR, in DOS text or in Unix text (a line of it
    // read alone loses it too): a lone LF stays.
    while (!Run.empty()) {
      std::size_t E = Run.find("\r\n");
      if (E == std::string_view::npos) return Add(Run);
      Add(Run.substr(0, E));
      Add("\n");
      Run.remove_prefix(E + 2);
    }
  }
}

void MarkdownSink::Line(std::string_view T, bool Cut) {
  // A cut can fall inside a character of several bytes; the part left at the end is dropped.
  if (Cut) T = T.substr(0, Utf8WholeLength(T));
  Add(T);
  Add("\n");
}

void MarkdownSink::StartBlock(std::size_t Number, std::string_view Opening) {
  in_block_ = true;
  block_.clear();
  line_ = Number;
  heading_.clear();
  std::string_view Rest = TrimBlank(Opening);
  if (Rest.starts_with(kBlockOpening)) Rest = TrimBlank(Rest.substr(kBlockOpening.size()));
  if (from_ != nullptr && !IsAscii(Rest)) {
    from_->Convert(Rest, heading_);
  } else {
    heading_.assign(Rest);
  }
}

void MarkdownSink::EndBlock(BlockEnd) {
  if (!in_block_) return;
  in_block_ = false;
  ++blocks_;
  // The opening line's own text comes first, then an identifier from the block, then its number:
  // blocks_ has already risen, so the first is "Block 1".
  if (heading_.empty()) heading_.assign(FirstIdentifier(block_));
  if (heading_.empty()) {
    heading_.assign("Block ");
    AppendNumber(heading_, blocks_);
  }
  // Written with the first block only, so a source without blocks gets no empty section.
  if (blocks_ == 1) body_.append("\n## Documentation\n");
  body_.append("\n### ");
  AppendMarkdownText(body_, heading_);
  body_.append("\n\n[Line ");
  AppendNumber(body_, line_);
  body_.append("](");
  AppendLinkTarget(body_, where_->SourceLink);
  body_.append("#L");
  AppendNumber(body_, line_);
  body_.append(")\n\n");
  AppendFenced(body_, "text", block_);
  titles_.push_back(heading_);
}

void MarkdownSink::End() {
  if (in_block_) EndBlock(BlockEnd::kAtFileEnd);
}

bool MarkdownSink::Finish(std::int32_t Funcs, DocTitles& Titles) {
  std::string_view Name = UnitNameOf(interface_);
  Titles.Unit.assign(Name.empty() ? std::string_view(where_->FileName) : Name);
  // Handed over without a copy; what Titles held before stays in titles_ until the next Begin
  // clears it.
  Titles.Blocks.swap(titles_);
  std::string& Head = head_;
  Head.assign("# ");
  AppendMarkdownText(Head, Titles.Unit);
  Head.append("\n\nSource: [");
  AppendMarkdownText(Head, where_->SourceLink);
  Head.append("](");
  AppendLinkTarget(Head, where_->SourceLink);
  Head.append(")  Functions/Procedures: ");
  AppendNumber(Head, Funcs);
  Head.append("\n\n## Interface\n\n");
  const std::size_t Fence = FenceLength(interface_);
  Head.append(Fence, '`').append("pascal\n");
  fo_->Write(Head);
  fo_->Write(interface_);
  Head.clear();
  // The closing fence counts only at the start of a line.
  if (!interface_.empty() && interface_.back() != '\n') Head.push_back('\n');
  Head.append(Fence, '`').push_back('\n');
  fo_->Write(Head);
  fo_->Write(body_);
  return from_ != nullptr ||
         (IsWholeUtf8(interface_) && IsWholeUtf8(body_) && IsWholeUtf8(Titles.Unit));
}

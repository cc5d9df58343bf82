#include "document/extractor.h"

#include <algorithm>
#include <cstring>

#include "document/includes.h"
#include "lib/heading.h"
#include "lib/stringu.h"
#include "text/linescan.h"

namespace {

// The keyword tests look at a line with its spaces trimmed at both ends, in
// upper case. Lead is the line from its lead on (see LeadAt): the reader
// passes over lines by the same rule.
static_assert(kLeadPad == ' ');
std::string_view Lead(std::string_view T) {
  return TrimView(T, OnLeft, kLeadPad);
}

bool IsWord(std::string_view Lead, std::string_view Upper) {
  return EqualsUpper(TrimView(Lead, OnRight, kLeadPad), Upper);
}

constexpr char LowerAscii(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 0x20) : C;
}

// The lead bytes of the lines a phase looks for: the first byte of each of
// its keywords and delimiters, in either case. A new keyword of a phase is
// one more word in its list here; the reader holds at most four bytes.
template <std::size_t N>
constexpr WatchedBytes LeadsOf(const std::string_view (&Words)[N]) {
  WatchedBytes Leads{};
  std::size_t Count = 0;
  for (std::string_view W : Words) {
    for (char C : {W[0], LowerAscii(W[0])}) {
      if (Count > 0 && Watches(Leads, C)) continue;
      if (Count == Leads.size()) throw "a phase's lines may be led by at most four bytes";
      for (std::size_t I = Count; I < Leads.size(); ++I) Leads[I] = C;
      ++Count;
    }
  }
  return Leads;
}

// A tab leads no keyword or delimiter line, but a line that a tab leads is
// looked at too, so that one that would be such a line is told.
constexpr std::string_view kTabLed = "\t";
constexpr std::string_view kInterfaceWords[] = {kInterfaceWord, kImplementationWord, kTabLed};
constexpr std::string_view kOutsideBlockWords[] = {kMarkerWord, kBlockOpening, kTabLed};
constexpr std::string_view kInsideBlockWords[] = {kMarkerWord, kBlockClosing, kTabLed};
constexpr WatchedBytes kInterfaceLeads = LeadsOf(kInterfaceWords);
constexpr WatchedBytes kOutsideBlockLeads = LeadsOf(kOutsideBlockWords);
constexpr WatchedBytes kInsideBlockLeads = LeadsOf(kInsideBlockWords);
// The reader lists its lines for the leads both states of the documentation
// phase look for, when they fit in its four bytes together, as here.
constexpr std::string_view kDocumentationWords[] = {kMarkerWord, kBlockOpening, kBlockClosing,
                                                    kTabLed};
constexpr WatchedBytes kDocumentationLeads = LeadsOf(kDocumentationWords);
static_assert(WatchesAll(kDocumentationLeads, kOutsideBlockLeads) &&
              WatchesAll(kDocumentationLeads, kInsideBlockLeads));

// The next line that may matter to a phase whose lines are led by Leads; the
// lines before it are said to To when Keep is set, passed over otherwise.
// With Every, the next line whatever leads it. False at the end of the input.
template <class Lines>
bool NextLine(Lines& FI, DocSink& To, bool Keep, const WatchedBytes& Leads, std::string_view& T,
              bool Every = false) {
  if (Every) {
    // Nothing is passed over.
  } else if (Keep) {
    // A line that is not written as read comes back as T, and the caller
    // writes it as it writes every line that is not a keyword.
    for (std::string_view Run; !(Run = FI.TakeLinesNotLedBy(Leads)).empty();)
      To.Lines(Run, FI.Ends());
  } else {
    FI.SkipLinesNotLedBy(Leads);
  }
  if (FI.Eof()) return false;
  T = FI.ReadLn();
  return true;
}

// The keyword or delimiter among Words that the line T, led by a tab, would
// be if spaces led it instead; empty when none.
template <std::size_t N>
std::string_view TabLedAs(std::string_view T, const std::string_view (&Words)[N]) {
  std::size_t At = T.find_first_not_of(" \t");
  if (At == std::string_view::npos) return {};
  std::string_view Rest = T.substr(At);
  Rest = Rest.substr(0, Rest.find_last_not_of(" \t") + 1);
  for (std::string_view W : Words) {
    bool Is = W == kBlockOpening   ? OpensBlock(Rest)
              : W == kBlockClosing ? StartsUpper(Rest, W)
                                   : W != kTabLed && EqualsUpper(Rest, W);
    if (Is) return W;
  }
  return {};
}

// Notes the line just read when a tab leads it and it would otherwise be one
// of the phase's keyword or delimiter lines.
// Number() gives the line's number.
template <class NumberFn, std::size_t N>
void NoteTabLed(NumberFn&& Number, std::string_view T2, const std::string_view (&Words)[N],
                Extracted& E) {
  if (T2.empty() || T2[0] != '\t') return;
  std::string_view W = TabLedAs(T2, Words);
  if (W.empty()) return;
  if (E.TabLed++ == 0) {
    E.FirstTabLed = Number();
    E.TabLedWord = W;
  }
}

// Says the line T, of the line Number(), to To; a cut one is counted.
template <class NumberFn>
void Keep(DocSink& To, std::string_view T, bool Cut, NumberFn&& Number, Extracted& E) {
  if (Cut && E.CutLines++ == 0) E.FirstCutLine = Number();
  To.Line(T, Cut);
}

// True when a line of a block holds the end of the comment its opening
// line began.
bool EndsComment(std::string_view T) {
  return T.find(kCommentEnd) != std::string_view::npos;
}

}  // namespace

bool OpensBlock(std::string_view T) {
  return StartsUpper(T, kBlockOpening) &&
         T.find(kCommentEnd, kBlockOpening.size()) == std::string_view::npos;
}

namespace {

// The lines of a block from just after the line where its comment ends, held
// until the block's end is known: a -*) line makes them the block's, the end
// of the input makes them lines outside it. They are held as a reader
// handed them out: runs of whole lines (none led by a byte the phase looks
// for, none holding "*)"), and lines read alone with whether each was cut
// and its number (0 when nothing can need it). They are kept in chunks that
// never move their bytes, each piece whole in one: so the memory is at most the
// held lines' bytes, a few for each piece and one chunk, and it goes with
// the source, where one growing string would hold up to twice as much.
class HeldLines {
 public:
  struct Piece {
    std::string_view Bytes;
    bool IsRun;
    LineEnds Ends;  // of a run
    bool Cut;       // of a line
    std::size_t Number;
  };
  void AddRun(std::string_view Run, LineEnds Ends) {
    Put(Run, Ends == LineEnds::kDos ? kRun | kDos : kRun, 0);
  }
  void AddLine(std::string_view T, bool Cut, std::size_t Number) { Put(T, Cut ? kCut : 0, Number); }
  // Calls Each(Piece) for each piece held, in order.
  template <class Fn>
  void ForEach(Fn&& Each) const {
    for (const std::string& Chunk : chunks_) {
      for (std::size_t At = 0; At < Chunk.size();) {
        Head H;
        std::memcpy(&H, Chunk.data() + At, sizeof H);
        At += sizeof H;
        Each(Piece{std::string_view(Chunk.data() + At, H.Size), (H.Flags & kRun) != 0,
                   (H.Flags & kDos) != 0 ? LineEnds::kDos : LineEnds::kUnix, (H.Flags & kCut) != 0,
                   static_cast<std::size_t>(H.Number)});
        At += H.Size;
      }
    }
  }
  // Forgets the pieces; the first chunk is kept for the next block, the
  // others go, so that one long hold leaves no memory behind.
  void Clear() {
    if (chunks_.size() > 1) chunks_.resize(1);
    if (!chunks_.empty()) chunks_[0].clear();
    size_ = 0;
  }
  std::size_t Size() const { return size_; }

 private:
  static constexpr std::uint8_t kRun = 1, kDos = 2, kCut = 4;
  // A chunk holds at least a reader's buffer, so that a run handed out
  // whole always fits in one.
  static constexpr std::size_t kChunk = TextIn::kBufferSize + 64;
  struct Head {
    std::uint64_t Number;
    std::uint32_t Size;
    std::uint8_t Flags;
  };
  void Put(std::string_view B, std::uint8_t Flags, std::size_t Number) {
    const std::size_t Need = sizeof(Head) + B.size();
    if (chunks_.empty() || chunks_.back().size() + Need > chunks_.back().capacity())
      chunks_.emplace_back().reserve(std::max(kChunk, Need));
    Head H{};
    H.Number = Number;
    H.Size = static_cast<std::uint32_t>(B.size());
    H.Flags = Flags;
    std::string& Chunk = chunks_.back();
    Chunk.append(reinterpret_cast<const char*>(&H), sizeof H);
    Chunk.append(B);
    size_ += Need;
  }
  std::vector<std::string> chunks_;  // the first one kept, empty, after a Clear
  std::size_t size_ = 0;             // the bytes of all chunks
};

// Where the documentation phase is: outside a block; inside one, before the
// line where the comment its opening line began ends; or inside one after
// that line, holding the lines until a -*) line or the end of the input
// tells whether they are the block's.
enum class InBlock : std::uint8_t { kNo, kComment, kHeld };

// The length of the whole lines of Run, text of Ends, before the first one
// that holds "*)"; Run's length when none does.
std::size_t BeforeCommentEnd(std::string_view Run, LineEnds Ends) {
  const std::size_t At = Run.find(kCommentEnd);
  if (At == std::string_view::npos) return Run.size();
  const std::size_t Cr = Run.rfind(BytesOf(Ends).End, At);
  if (Cr == std::string_view::npos) return 0;
  return Cr + (Ends == LineEnds::kDos ? 2 : 1);
}

// The documentation phase over the lines after the IMPLEMENTATION line. A
// block that no -*) line closes ends at the line where its comment ends and
// the lines after it are read again as outside a block; a marker line counts
// once, when it is first read.
// Past HoldLimit bytes held, it stops with HeldPast set.
template <class Lines>
void Document(Lines& FI, DocSink& To, std::size_t HoldLimit, Extracted& E) {
  const auto Number = [&FI] { return FI.LineNumber(); };
  InBlock State = InBlock::kNo;
  HeldLines Held;
  std::size_t CommentEnd = 0;  // the line where the held block's comment ends
  std::string_view T;
  for (;;) {
    if (State == InBlock::kNo) {
      FI.SkipLinesNotLedBy(kOutsideBlockLeads);
    } else {
      // The lines copied whole are looked at for the comment's end: the
      // line that holds it is read alone, with its number. Held, a line
      // that may open a block is read alone too.
      const WatchedBytes& Leads =
          State == InBlock::kComment ? kInsideBlockLeads : kDocumentationLeads;
      for (std::string_view Run; !(Run = FI.TakeLinesNotLedBy(Leads)).empty();) {
        const LineEnds Ends = FI.Ends();
        const std::size_t Whole = BeforeCommentEnd(Run, Ends);
        if (Whole != 0) {
          if (State == InBlock::kComment)
            To.Lines(Run.substr(0, Whole), Ends);
          else
            Held.AddRun(Run.substr(0, Whole), Ends);
        }
        if (Whole != Run.size()) {
          FI.GiveBack(Run.size() - Whole);
          break;
        }
      }
    }
    if (Held.Size() > HoldLimit) {
      E.HeldPast = true;
      return;
    }
    if (FI.Eof()) break;
    T = FI.ReadLn();
    const bool Cut = FI.LastCut();
    const std::string_view T2 = Lead(T);
    if (IsWord(T2, kMarkerWord)) E.ThisFuncs = AddWrapping(E.ThisFuncs, 1);
    if (State == InBlock::kNo) {
      if (OpensBlock(T2)) {
        State = InBlock::kComment;
        ++E.Blocks;
        To.StartBlock(FI.LineNumber(), T);
      } else {
        NoteTabLed(Number, T2, kOutsideBlockWords, E);
      }
    } else if (StartsUpper(T2, kBlockClosing)) {
      // A -*) line closes the block, after all the lines held too.
      Held.ForEach([&](const HeldLines::Piece& P) {
        if (P.IsRun) return To.Lines(P.Bytes, P.Ends);
        const auto Its = [N = P.Number] { return N; };
        NoteTabLed(Its, Lead(P.Bytes), kInsideBlockWords, E);
        Keep(To, P.Bytes, P.Cut, Its, E);
      });
      Held.Clear();
      State = InBlock::kNo;
      To.EndBlock(BlockEnd::kClosed);
    } else if (State == InBlock::kHeld) {
      // Only a line that may be noted or begin or end a block needs its number.
      const bool Numbered =
          Cut || (!T2.empty() && T2[0] == '\t') || EndsComment(T) || OpensBlock(T2);
      Held.AddLine(T, Cut, Numbered ? FI.LineNumber() : 0);
    } else {
      NoteTabLed(Number, T2, kInsideBlockWords, E);
      Keep(To, T, Cut, Number, E);
      if (EndsComment(T)) {
        State = InBlock::kHeld;
        CommentEnd = FI.LineNumber();
      }
    }
  }
  if (State == InBlock::kComment) {
    E.InComment = true;
    To.EndBlock(BlockEnd::kAtFileEnd);
    return;
  }
  if (State != InBlock::kHeld) return;
  // No -*) line closed the block: it ended where its comment ends, and the
  // lines held are read as outside a block, where a block that opens ends
  // the same way, no -*) line being left. A run holds no line that opens a
  // block or ends a comment.
  E.EndedAt.push_back(CommentEnd);
  To.EndBlock(BlockEnd::kAtCommentEnd);
  bool Inside = false;
  Held.ForEach([&](const HeldLines::Piece& P) {
    if (P.IsRun) {
      if (Inside) To.Lines(P.Bytes, P.Ends);
      return;
    }
    const auto Its = [N = P.Number] { return N; };
    const std::string_view L2 = Lead(P.Bytes);
    if (!Inside) {
      if (OpensBlock(L2)) {
        Inside = true;
        ++E.Blocks;
        To.StartBlock(P.Number, P.Bytes);
      } else {
        NoteTabLed(Its, L2, kOutsideBlockWords, E);
      }
      return;
    }
    NoteTabLed(Its, L2, kInsideBlockWords, E);
    Keep(To, P.Bytes, P.Cut, Its, E);
    if (EndsComment(P.Bytes)) {
      Inside = false;
      E.EndedAt.push_back(P.Number);
      To.EndBlock(BlockEnd::kAtCommentEnd);
    }
  });
  if (Inside) {
    E.InComment = true;
    To.EndBlock(BlockEnd::kAtFileEnd);
  }
}

// The extractor over a reader of lines: a TextIn, or an IncludeReader that
// hands out a source and its includes as one text with the same calls.
template <class Lines>
Extracted ExtractFrom(Lines& FI, DocSink& To, bool IncPreFace, bool GetComments,
                      std::size_t HoldLimit) {
  bool FoundInterface = false;
  Extracted E;
  const auto Number = [&FI] { return FI.LineNumber(); };

  // Lines are looked at one by one until the heading's first word is read,
  // which is seldom past the first comment.
  HeadingScan Heading;
  std::string_view T;
  while (!E.FoundImp &&
         NextLine(FI, To, IncPreFace || FoundInterface, kInterfaceLeads, T, !Decided(Heading))) {
    if (!Decided(Heading)) Heading = ScanHeading(Heading, T);
    std::string_view T2 = Lead(T);
    if (IsWord(T2, kImplementationWord)) {
      E.FoundImp = true;
    } else if (IsWord(T2, kInterfaceWord)) {
      FoundInterface = true;
    } else {
      NoteTabLed(Number, T2, kInterfaceWords, E);
      if (IncPreFace || FoundInterface) Keep(To, T, FI.LastCut(), Number, E);
    }
  }
  E.ProgramOrLibrary = Heading.At == HeadingScan::kProgram;
  To.InterfaceEnd();

  // Only a marker or a delimiter line asks for anything: inside a block every
  // other line is copied, outside it is passed over.
  if (GetComments) Document(FI, To, HoldLimit, E);
  To.End();
  return E;
}

}  // namespace

Extracted ExtractUnit(TextIn& FI, DocSink To, bool IncPreFace, bool GetComments,
                      std::size_t HoldLimit) {
  return ExtractFrom(FI, To, IncPreFace, GetComments, HoldLimit);
}

Extracted ExtractUnit(IncludeReader& FI, DocSink To, bool IncPreFace, bool GetComments,
                      std::size_t HoldLimit) {
  return ExtractFrom(FI, To, IncPreFace, GetComments, HoldLimit);
}

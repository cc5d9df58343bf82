#include "app/extractor.h"

#include "app/includes.h"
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
// lines before it are copied to FO when Keep is set, passed over otherwise.
// With Every, the next line whatever leads it. False at the end of the input.
template <class Lines>
bool NextLine(Lines& FI, TextOut& FO, bool Keep, const WatchedBytes& Leads, std::string_view& T,
              bool Every = false) {
  if (Every) {
    // Nothing is passed over.
  } else if (Keep) {
    // A line that is not written as read comes back as T, and the caller
    // writes it as it writes every line that is not a keyword.
    for (std::string_view Run; !(Run = FI.TakeLinesNotLedBy(Leads)).empty();)
      FO.WriteLines(Run, FI.Ends());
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
template <class Lines, std::size_t N>
void NoteTabLed(const Lines& FI, std::string_view T2, const std::string_view (&Words)[N],
                Extracted& E) {
  if (T2.empty() || T2[0] != '\t') return;
  std::string_view W = TabLedAs(T2, Words);
  if (W.empty()) return;
  if (E.TabLed++ == 0) {
    E.FirstTabLed = FI.LineNumber();
    E.TabLedWord = W;
  }
}

// The three separator lines (an empty line, the rule, an empty line) as the
// bytes they are written as in each text, so that a block's separator is one
// write.
std::string_view SeparatorLines(LineEnds Ends) {
  auto Lines = [](LineEnds E) {
    std::string_view End = E == LineEnds::kDos ? "\r\n" : "\n";
    std::string L(End);
    L.append(RuleLine(E)).append(End).append(End);
    return L;
  };
  static const std::string Dos = Lines(LineEnds::kDos), Unix = Lines(LineEnds::kUnix);
  return Ends == LineEnds::kDos ? Dos : Unix;
}

}  // namespace

std::string_view RuleLine(LineEnds Ends) {
  static const ShortString Rule = RepeatString("\xC4", 78);
  static const std::string Utf8Rule = [] {
    std::string R;
    for (int I = 0; I < 78; ++I) R += "\xE2\x94\x80";  // U+2500
    return R;
  }();
  return Ends == LineEnds::kDos ? Rule.view() : std::string_view(Utf8Rule);
}

bool OpensBlock(std::string_view T) {
  return StartsUpper(T, kBlockOpening) &&
         T.find("*)", kBlockOpening.size()) == std::string_view::npos;
}

namespace {

// The extractor over a reader of lines: a TextIn, or an IncludeReader that
// hands out a source and its includes as one text with the same calls.
template <class Lines>
Extracted ExtractFrom(Lines& FI, TextOut& FO, bool IncPreFace, bool GetComments) {
  bool FoundInterface = false;
  Extracted E;

  // Lines are looked at one by one until the heading's first word is read,
  // which is seldom past the first comment.
  HeadingScan Heading;
  std::string_view T;
  while (!E.FoundImp &&
         NextLine(FI, FO, IncPreFace || FoundInterface, kInterfaceLeads, T, !Decided(Heading))) {
    if (!Decided(Heading)) Heading = ScanHeading(Heading, T);
    std::string_view T2 = Lead(T);
    if (IsWord(T2, kImplementationWord)) {
      E.FoundImp = true;
    } else if (IsWord(T2, kInterfaceWord)) {
      FoundInterface = true;
    } else {
      NoteTabLed(FI, T2, kInterfaceWords, E);
      if (IncPreFace || FoundInterface) FO.WriteLn(T);
    }
  }

  E.ProgramOrLibrary = Heading.At == HeadingScan::kProgram;

  // Only a marker or a delimiter line asks for anything: inside a block every
  // other line is copied, outside it is passed over.
  if (GetComments) {
    while (NextLine(FI, FO, E.InComment, E.InComment ? kInsideBlockLeads : kOutsideBlockLeads, T)) {
      std::string_view T2 = Lead(T);
      if (IsWord(T2, kMarkerWord)) E.ThisFuncs = AddWrapping(E.ThisFuncs, 1);
      if (E.InComment) {
        if (StartsUpper(T2, kBlockClosing)) {
          E.InComment = false;
        } else {
          NoteTabLed(FI, T2, kInsideBlockWords, E);
          FO.WriteLn(T);
        }
      } else if (OpensBlock(T2)) {
        E.InComment = true;
        FO.Write(SeparatorLines(FO.Ends()));
      } else {
        NoteTabLed(FI, T2, kOutsideBlockWords, E);
      }
    }
  }
  return E;
}

}  // namespace

Extracted ExtractUnit(TextIn& FI, TextOut& FO, bool IncPreFace, bool GetComments) {
  return ExtractFrom(FI, FO, IncPreFace, GetComments);
}

Extracted ExtractUnit(IncludeReader& FI, TextOut& FO, bool IncPreFace, bool GetComments) {
  return ExtractFrom(FI, FO, IncPreFace, GetComments);
}

#include "app/extractor.h"

#include "lib/stringu.h"

namespace {

// The keyword tests look at a line with its spaces trimmed at both ends, in
// upper case. Lead is the line without its leading spaces.
std::string_view Lead(std::string_view T) {
  return TrimView(T, OnLeft, ' ');
}

bool IsWord(std::string_view Lead, std::string_view Upper) {
  return EqualsUpper(TrimView(Lead, OnRight, ' '), Upper);
}

// Where the reader may pass over or copy whole lines at once: a line can be
// one of the lines that a phase looks for only when its first byte after the
// spaces is the first byte of such a line, in either case. Two bytes serve
// each phase.
struct LeadBytes {
  char A, B;
};

constexpr char LowerAscii(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 0x20) : C;
}

// Both keywords of the interface phase begin with the same letter.
static_assert(kInterfaceWord[0] == kImplementationWord[0]);
constexpr LeadBytes kInterfaceLeads = {kInterfaceWord[0], LowerAscii(kInterfaceWord[0])};
constexpr LeadBytes kOutsideBlockLeads = {kMarkerWord[0], kBlockOpening[0]};
constexpr LeadBytes kInsideBlockLeads = {kMarkerWord[0], kBlockClosing[0]};
// The bytes of the block phases have no case.
static_assert(LowerAscii(kMarkerWord[0]) == kMarkerWord[0]);
static_assert(LowerAscii(kBlockOpening[0]) == kBlockOpening[0]);
static_assert(LowerAscii(kBlockClosing[0]) == kBlockClosing[0]);

// The next line that may matter to a phase whose lines are led by Leads; the
// lines before it are copied to FO when Keep is set, passed over otherwise.
// False at the end of the input.
bool NextLine(TextIn& FI, TextOut& FO, bool Keep, LeadBytes Leads, std::string_view& T) {
  if (Keep)
    FI.CopyLinesNotLeadBy(Leads.A, Leads.B, FO);
  else
    FI.SkipLinesNotLeadBy(Leads.A, Leads.B);
  if (FI.Eof()) return false;
  T = FI.ReadLn();
  return true;
}

// The three separator lines (an empty line, the rule, an empty line) as the
// bytes they are written as, so that a block's separator is one write.
std::string_view SeparatorLines() {
  static const std::string Lines = "\r\n" + std::string(RuleLine()) + "\r\n\r\n";
  return Lines;
}

}  // namespace

std::string_view RuleLine() {
  static const ShortString Rule = RepeatString("\xC4", 78);
  return Rule.view();
}

Extracted ExtractUnit(TextIn& FI, TextOut& FO, bool IncPreFace, bool GetComments) {
  // The documentation phase is most of a unit: its lead bytes are watched.
  FI.Watch({kOutsideBlockLeads.A, kOutsideBlockLeads.B, kInsideBlockLeads.A, kInsideBlockLeads.B});
  bool FoundInterface = false;
  bool FoundImp = false;
  std::int32_t ThisFuncs = 0;

  std::string_view T;
  while (!FoundImp && NextLine(FI, FO, IncPreFace || FoundInterface, kInterfaceLeads, T)) {
    std::string_view T2 = Lead(T);
    if (IsWord(T2, kImplementationWord))
      FoundImp = true;
    else if (IsWord(T2, kInterfaceWord))
      FoundInterface = true;
    else if (IncPreFace || FoundInterface)
      FO.WriteLn(T);
  }

  // Only a marker or a delimiter line asks for anything: inside a block every
  // other line is copied, outside it is passed over.
  bool InComment = false;
  if (GetComments) {
    while (NextLine(FI, FO, InComment, InComment ? kInsideBlockLeads : kOutsideBlockLeads, T)) {
      std::string_view T2 = Lead(T);
      if (IsWord(T2, kMarkerWord)) ThisFuncs = AddWrapping(ThisFuncs, 1);
      if (InComment) {
        if (StartsUpper(T2, kBlockClosing))
          InComment = false;
        else
          FO.WriteLn(T);
      } else if (StartsUpper(T2, kBlockOpening)) {
        InComment = true;
        FO.Write(SeparatorLines());
      }
    }
  }
  return {ThisFuncs, FoundImp, InComment};
}

#include "app/trevant.h"

#include <charconv>

#include "lib/doshu.h"
#include "lib/stringu.h"
#include "rtl/console.h"
#include "rtl/exitcode.h"
#include "rtl/findfile.h"
#include "rtl/osfile.h"
#include "rtl/runerror.h"

std::int32_t TotalFuncs = 0;

namespace {

constexpr std::size_t kDocBuffer = 256 * 1024;
constexpr std::string_view kDocExtension = ".INT";

// Adds with the wrap-around of a signed 32-bit counter.
std::int32_t AddWrapping(std::int32_t A, std::int32_t B) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) + static_cast<std::uint32_t>(B));
}

void WriteNumber(TextOut& Out, std::int32_t N) {
  char Digits[16];
  auto R = std::to_chars(Digits, Digits + sizeof Digits, N);
  Out.Write(std::string_view(Digits, static_cast<std::size_t>(R.ptr - Digits)));
}

const ShortString& Separator() {
  static const ShortString Rule = RepeatString("\xC4", 78);
  return Rule;
}

// The keyword tests look at a line with its spaces trimmed at both ends, in
// upper case. Lead is the line without its leading spaces; the first byte
// decides most lines before the trailing spaces are looked at.
std::string_view Lead(std::string_view T) {
  return TrimView(T, OnLeft, ' ');
}

bool IsWord(std::string_view Lead, std::string_view Upper) {
  return !Lead.empty() && UpperChar(Lead[0]) == Upper[0] &&
         EqualsUpper(TrimView(Lead, OnRight, ' '), Upper);
}

}  // namespace

std::int32_t ExtractUnit(TextIn& FI, TextOut& FO, bool IncPreFace, bool GetComments) {
  bool FoundInterface = false;
  bool FoundImp = false;
  std::int32_t ThisFuncs = 0;

  while (!FI.Eof() && !FoundImp) {
    std::string_view T = FI.ReadLn();
    std::string_view T2 = Lead(T);
    if (IsWord(T2, "IMPLEMENTATION"))
      FoundImp = true;
    else if (IsWord(T2, "INTERFACE"))
      FoundInterface = true;
    else if (IncPreFace || FoundInterface)
      FO.WriteLn(T);
  }

  bool InComment = false;
  if (GetComments) {
    while (!FI.Eof()) {
      // Outside a block only a marker or an opening line asks for anything.
      if (!InComment) {
        FI.SkipLinesNotLeadBy('[', '(');
        if (FI.Eof()) break;
      }
      std::string_view T = FI.ReadLn();
      std::string_view T2 = Lead(T);
      if (IsWord(T2, "[FUNCTION]")) ThisFuncs = AddWrapping(ThisFuncs, 1);
      if (InComment) {
        if (StartsUpper(T2, "-*)"))
          InComment = false;
        else
          FO.WriteLn(T);
      } else if (StartsUpper(T2, "(*-")) {
        InComment = true;
        FO.WriteLn();
        FO.WriteLn(Separator());
        FO.WriteLn();
      }
    }
  }
  return ThisFuncs;
}

void GrabInterface(bool IncPreFace, bool GetComments, const std::string& InFile,
                   const ShortString& OutFile) {
  // One source and one documentation file are open at a time; their buffers
  // serve every call of the run.
  static TextIn FI(kSourceUnit);
  static TextOut FO(kDocUnit, kDocBuffer);
  FI.Reset(InFile);
  FO.Rewrite(std::string(OutFile.view()));
  std::int32_t ThisFuncs = ExtractUnit(FI, FO, IncPreFace, GetComments);
  FI.Close();
  FO.Close();
  TotalFuncs = AddWrapping(TotalFuncs, ThisFuncs);
  Console().Write("  Functions/Procedures:");
  WriteNumber(Console(), ThisFuncs);
}

void SearchFiles(const ShortString& WildCard) {
  TextOut& Con = Console();
  SearchRec DirInfo;
  int DosError = FindFirst(PathStr(WildCard), Archive, DirInfo);
  while (DosError == 0) {
    ShortString DestFile = MaskWildcards(PathStr(DirInfo.Name), "*.INT");
    std::string Source = DirInfo.Dir;
    Source.append(DirInfo.Name);
    Con.Write(DirInfo.Name);
    Con.Write(" -=> ");
    Con.Write(DestFile);
    // A name cut to fit loses its extension and could name another source;
    // a destination that is the source would be emptied before it is read.
    if (!DestFile.view().ends_with(kDocExtension)) {
      Con.Write("  Skipped: the name is too long");
    } else {
      switch (OsInspectDestination(Source, std::string(DestFile.view()))) {
        case DestKind::kSource:
          Con.Write("  Skipped: the destination is the source file");
          break;
        case DestKind::kLink:
          // Writing would change the file the link names, not a file of its own.
          Con.Write("  Skipped: the destination is a link");
          break;
        case DestKind::kFree:
          GrabInterface(true, true, Source, DestFile);
          break;
      }
    }
    Con.WriteLn();
    DosError = FindNext(DirInfo);
  }
  if (DirInfo.ReadError != 0) throw RunError{DirInfo.ReadError, kSearchUnit, kOpRead};
  Con.WriteLn();
  Con.WriteLn();
  Con.Write("Total functions/procedures:");
  WriteNumber(Con, TotalFuncs);
  Con.WriteLn();
}

int RunTrevant(const std::vector<std::string>& Words) {
  TextOut& Con = Console();
  try {
    Con.WriteLn();
    Con.WriteLn("Corbane Make Documentation (TREVANT) 0.9");
    Con.WriteLn("Writes the interface part and documentation blocks of Pascal units");
    Con.WriteLn("to .INT files in the current directory.");
    Con.WriteLn();
    if (Words.size() == 1)
      SearchFiles(ShortString(Words[0]));
    else
      Con.WriteLn("Usage:  TREVANT filespec");
    Con.WriteLn();
    Con.Flush();
    return exitcode::kOk;
  } catch (const RunError& E) {
    try {
      Con.Write(FormatRunError(E));
      Con.Flush();
    } catch (const RunError&) {
      // Standard output itself has failed: the exit code still tells.
    }
    return E.Code;
  }
}

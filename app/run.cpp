#include "app/run.h"

#include <charconv>

#include "app/extractor.h"
#include "lib/doshu.h"
#include "lib/exitcode.h"
#include "lib/runerror.h"

const std::string_view kBannerLines[5] = {
    "",
    "Corbane Make Documentation (TREVANT) " TREVANT_VERSION,
    "Writes the interface part and documentation blocks of Pascal units",
    "to .INT files in the current directory.",
    "",
};

namespace {

constexpr std::string_view kDocExtension = ".INT";

void WriteNumber(TextOut& Out, std::int32_t N) {
  char Digits[16];
  auto R = std::to_chars(Digits, Digits + sizeof Digits, N);
  Out.Write(std::string_view(Digits, static_cast<std::size_t>(R.ptr - Digits)));
}

}  // namespace

void GrabInterface(Run& R, bool IncPreFace, bool GetComments, const std::string& InFile,
                   const ShortString& OutFile) {
  R.FI.Reset(InFile);
  R.FO.Rewrite(std::string(OutFile.view()));
  std::int32_t ThisFuncs = ExtractUnit(R.FI, R.FO, IncPreFace, GetComments);
  R.FI.Close();
  R.FO.Close();
  R.TotalFuncs = AddWrapping(R.TotalFuncs, ThisFuncs);
  R.Con.Write("  Functions/Procedures:");
  WriteNumber(R.Con, ThisFuncs);
}

void SearchFiles(Run& R, const ShortString& WildCard) {
  TextOut& Con = R.Con;
  SearchRec& DirInfo = R.DirInfo;
  int DosError = FindFirst(PathStr(WildCard), Archive, DirInfo);
  while (DosError == 0) {
    ShortString DestFile = MaskWildcards(PathStr(DirInfo.Name), "*.INT");
    std::string Source = DirInfo.Dir;
    Source.append(DirInfo.Name);
    Con.Write(DirInfo.Name);
    Con.Write(" -=> ");
    Con.Write(DestFile);
    // A name cut to fit loses its extension and could name another source;
    // a destination that is the source would be emptied before it is read;
    // one that is a link would write into the file it names.
    if (!DestFile.view().ends_with(kDocExtension)) {
      Con.Write("  Skipped: the name is too long");
    } else {
      switch (OsInspectDestination(Source, std::string(DestFile.view()))) {
        case DestKind::kSource:
          Con.Write("  Skipped: the destination is the source file");
          break;
        case DestKind::kLink:
          Con.Write("  Skipped: the destination is a link");
          break;
        case DestKind::kFree:
          GrabInterface(R, true, true, Source, DestFile);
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
  WriteNumber(Con, R.TotalFuncs);
  Con.WriteLn();
}

int RunTrevant(const std::vector<std::string>& Words, TextOut& Console) {
  try {
    Run R(Console);
    for (std::string_view Line : kBannerLines) Console.WriteLn(Line);
    if (Words.size() == 1)
      SearchFiles(R, ShortString(Words[0]));
    else
      Console.WriteLn("Usage:  TREVANT filespec");
    Console.WriteLn();
    Console.Flush();
    return exitcode::kOk;
  } catch (const RunError& E) {
    try {
      Console.Write(FormatRunError(E));
      Console.Flush();
    } catch (const RunError&) {
      // Standard output itself has failed: the exit code still tells.
    }
    return E.Code;
  }
}

#include "app/run.h"

#include <charconv>

#include "app/diagnostics.h"
#include "app/extractor.h"
#include "app/help.h"
#include "lib/doshu.h"
#include "lib/exitcode.h"
#include "lib/runerror.h"
#include "lib/shownname.h"
#include "os/findfile.h"
#include "os/osfile.h"

namespace {

// The banner's lines, in order.
constexpr std::string_view kBannerLines[] = {
    "",
    "Corbane Make Documentation (TREVANT) " TREVANT_VERSION,
    "Writes the interface part and documentation blocks of Pascal units",
    "to .INT files in the current directory.",
    "",
};

// A documentation file's name keeps at most the 79 bytes of a DOS path.
constexpr std::size_t kMaxDocName = PathStr::kCapacity;

void WriteNumber(TextOut& Out, std::int32_t N) {
  char Digits[16];
  auto R = std::to_chars(Digits, Digits + sizeof Digits, N);
  Out.Write(std::string_view(Digits, static_cast<std::size_t>(R.ptr - Digits)));
}

[[noreturn]] void Fail(OsError E, FileUnit Unit, std::uint16_t Op) {
  throw RunErrorAt(E, Unit, Op);
}

std::string_view SkipWords(Skip S) {
  switch (S) {
    case Skip::kTooLong:
      return "  Skipped: the name is too long";
    case Skip::kNotHere:
      return "  Skipped: the name is not a file name here";
    case Skip::kSource:
      return "  Skipped: the destination is the source file";
    case Skip::kStdout:
      return "  Skipped: the destination is standard output";
    case Skip::kStderr:
      return "  Skipped: the destination is standard error";
    case Skip::kWritten:
      return "  Skipped: the destination was written by this run";
    case Skip::kLink:
      return "  Skipped: the destination is a link";
    case Skip::kNone:
      break;
  }
  return {};
}

// What the name alone tells: a name past 79 bytes would be cut, lose its
// .INT and could name another source; one that holds a directory separator
// would be written outside the current directory, or not be a file at all.
Skip NameSkip(std::string_view Dest) {
  if (Dest.size() > kMaxDocName) return Skip::kTooLong;
  if (Dest.find_first_of(DirSeparators()) != std::string_view::npos) return Skip::kNotHere;
  return Skip::kNone;
}

// What an existing destination must not be: the source (creating it would
// empty it before it is read), the log on standard output or error, a file
// this run has written (a second source of the same base name would replace
// it), or a link (writing it would change the file it names, anyone's).
Skip ExistingSkip(const Run& R, const NameInfo& D, const FileId* Source) {
  if (!D.Exists) return Skip::kNone;
  if (D.Resolves) {
    if (Source != nullptr && D.Id == *Source) return Skip::kSource;
    if (R.HasStdout && D.Id == R.StdoutId) return Skip::kStdout;
    if (R.HasStderr && D.Id == R.StderrId) return Skip::kStderr;
    if (R.Written.Contains(D.Id)) return Skip::kWritten;
  }
  return D.Link ? Skip::kLink : Skip::kNone;
}

}  // namespace

Skip GrabInterface(Run& R, bool IncPreFace, bool GetComments, std::string_view Dir,
                   std::string_view Name, const std::string& OutFile) {
  R.Source.assign(Dir).append(Name);
  R.Dest = OutFile;
  OsHandle In = -1, Out = -1;
  FileId SourceId, DestId;
  if (OsError E = OsOpenRead(Dir, Name, &In, &SourceId)) {
    // A destination that must not be written is reported as such even when
    // its source cannot be read.
    NameInfo S = OsLookUp(Dir, Name);
    Skip K = ExistingSkip(R, OsLookUp("", OutFile), S.Resolves ? &S.Id : nullptr);
    if (K != Skip::kNone) return K;
    Fail(E, kSourceUnit, kOpOpen);
  }
  R.FI.Open(In);
  // A new name is created at once; only a name that exists is looked at.
  OsError E = OsCreateNew(OutFile, &Out, &DestId);
  if (E.Code == exitcode::kFileExists) {
    Skip K = ExistingSkip(R, OsLookUp("", OutFile), &SourceId);
    if (K != Skip::kNone) {
      R.FI.Close();
      return K;
    }
    E = OsCreateOver(OutFile, &Out, &DestId);
  }
  if (E) Fail(E, kDocUnit, kOpCreate);
  R.Written.Add(DestId);
  R.FO.Open(Out);
  R.Last = ExtractUnit(R.FI, R.FO, IncPreFace, GetComments);
  R.FI.Close();
  R.FO.Close();
  R.TotalFuncs = AddWrapping(R.TotalFuncs, R.Last.ThisFuncs);
  R.Con.Write("  Functions/Procedures:");
  WriteNumber(R.Con, R.Last.ThisFuncs);
  return Skip::kNone;
}

void SearchFiles(Run& R, std::string_view WildCard) {
  ListMatches(WildCard, R.Found);
  DocumentMatches(R, WildCard);
}

void DocumentMatches(Run& R, std::string_view WildCard) {
  TextOut& Con = R.Con;
  Listing& Found = R.Found;
  if (Found.ReadError) Fail(Found.ReadError, kSearchUnit, kOpRead);
  if (Found.Names.size() == 0) SayAboutNoMatch(R, WildCard);
  R.HasStdout = OsStandardFile(1, &R.StdoutId);
  R.HasStderr = OsStandardFile(2, &R.StderrId);
  R.Written.Clear();
  R.Written.Reserve(Found.Names.size());
  const LongString Mask("*.INT");
  for (std::size_t I = 0; I < Found.Names.size(); ++I) {
    std::string_view Name = Found.Names[I];
    LongString DestFile = MaskWildcards(LongString(Name), Mask);
    R.Shown.clear();
    AppendShownName(Name, R.Shown);
    R.Shown.append(" -=> ");
    AppendShownName(DestFile.view(), R.Shown);
    Con.Write(R.Shown);
    Skip K = NameSkip(DestFile.view());
    if (K == Skip::kNone) K = GrabInterface(R, true, true, Found.Dir, Name, DestFile.str());
    Con.Write(SkipWords(K));
    Con.WriteLn();
    if (K == Skip::kNone) SayAboutSource(R);
  }
  Con.WriteLn();
  Con.WriteLn();
  Con.Write("Total functions/procedures:");
  WriteNumber(Con, R.TotalFuncs);
  Con.WriteLn();
}

int RunTrevant(const std::vector<std::string>& Words, TextOut& Console, const SayFn& Say) {
  Run R(Console, Say);
  try {
    if (Words.size() == 1 && IsHelpWord(Words[0])) {
      WriteHelp(Console);
      Console.Flush();
      return exitcode::kOk;
    }
    if (Words.size() == 1 && IsVersionWord(Words[0])) {
      WriteVersion(Console);
      Console.Flush();
      return exitcode::kOk;
    }
    std::size_t First = !Words.empty() && Words[0] == "--" ? 1 : 0;
    for (std::string_view Line : kBannerLines) Console.WriteLn(Line);
    if (Words.size() - First == 1) {
      SearchFiles(R, Words[First]);
    } else {
      Console.WriteLn("Usage:  TREVANT filespec");
      SayAboutUsage(R, Words.size() - First);
    }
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
    SayAboutError(R, E);
    return E.Code;
  }
}

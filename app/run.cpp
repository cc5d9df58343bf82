#include "app/run.h"

#include <charconv>
#include <optional>

#include "app/commandline.h"
#include "app/diagnostics.h"
#include "app/extractor.h"
#include "app/help.h"
#include "app/outcome.h"
#include "lib/bounded_string.h"
#include "lib/docname.h"
#include "lib/exitcode.h"
#include "lib/runerror.h"
#include "lib/shownname.h"
#include "os/findfile.h"
#include "os/osfile.h"
#include "os/outputfolder.h"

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

[[noreturn]] void Fail(OsError E, FileUnit Unit, IoOp Op) {
  throw RunErrorAt(E, Unit, Op);
}

std::string_view SkipWords(Skip S) {
  switch (S) {
    case Skip::kTooLong:
      return "  Skipped: the name is too long";
    case Skip::kNotHere:
      return "  Skipped: the name is not a file name here";
    case Skip::kFolderLink:
      return "  Skipped: the destination folder is a link";
    case Skip::kFolderNotFolder:
      return "  Skipped: the destination folder is not a folder";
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
    case Skip::kNotRegular:
      return "  Skipped: the destination is not a regular file";
    case Skip::kNone:
      break;
  }
  return {};
}

// What the name alone tells: a name past 79 bytes would be cut, lose its
// .INT and could name another source; one that holds a directory separator
// would be written outside its folder, or not be a file at all.
Skip NameSkip(std::string_view Dest) {
  if (Dest.size() > kMaxDocName) return Skip::kTooLong;
  if (Dest.find_first_of(DirSeparators()) != std::string_view::npos) return Skip::kNotHere;
  return Skip::kNone;
}

// What an existing destination must not be: the source (creating it would
// empty it before it is read), the log on standard output or error, a file
// this run has written (a second source of the same base name would replace
// it), a link (writing it would change the file it names, anyone's), or a
// FIFO, socket or device (writing it would feed a program or a disk). A
// folder is left to the create, which fails on it.
Skip ExistingSkip(const Run& R, const NameInfo& D, const FileId* Source) {
  if (!D.Exists) return Skip::kNone;
  if (D.Resolves) {
    if (Source != nullptr && D.Id == *Source) return Skip::kSource;
    if (R.HasStdout && D.Id == R.StdoutId) return Skip::kStdout;
    if (R.HasStderr && D.Id == R.StderrId) return Skip::kStderr;
    if (R.Written.Contains(D.Id)) return Skip::kWritten;
  }
  if (D.Link) return Skip::kLink;
  return D.Kind == NameKind::kOther ? Skip::kNotRegular : Skip::kNone;
}

std::size_t FolderCount(std::string_view Below) {
  std::size_t N = 0;
  ForEachFolder(Below, [&](std::string_view) { ++N; });
  return N;
}

// Closes the documentation folder at work, unless it is the root of the
// documentation folders, which the run holds to its end (-o).
void CloseDestDir(Run& R) {
  if (R.DestDir.H != R.DocRoot.H) OsCloseFolder(&R.DestDir);
  R.DestDir = OsFolder();
}

// Moves the documentation folder at work into the folder Name in it, or says
// why it cannot.
OsError Enter(Run& R, std::string_view Name) {
  OsFolder Next;
  OsError E = OsEnterFolder(R.DestDir, Name, &Next);
  CloseDestDir(R);
  R.DestDir = Next;
  return E;
}

// Holds the folder of the sources at Below in the specification's folder:
// each folder below it entered in turn, never through a link.
void EnterSourceFolder(Run& R, std::string_view Below, OsError SpecDirError) {
  OsCloseFolder(&R.SubDir);
  R.SourceDir = &R.SpecDir;
  R.SourceDirError = SpecDirError;
  if (SpecDirError || Below.empty()) return;
  R.SourceDirError = EnterBelow(R.SpecDir, Below, &R.SubDir);
  R.SourceDir = &R.SubDir;
}

// Enters the documentation folders of Below that already exist, from the
// root of the documentation folders on, up to the first that does not; a
// folder on the way that is a link or no folder skips every file of Below.
void EnterDocFolders(Run& R, std::string_view Below) {
  CloseDestDir(R);
  R.DestDir = R.DocRoot;
  R.DestAt = 0;
  R.DestSkip = Skip::kNone;
  bool Missing = false;
  ForEachFolder(Below, [&](std::string_view Name) {
    if (Missing || R.DestSkip != Skip::kNone) return;
    NameInfo I = OsLookUp(R.DestDir, Name);
    if (!I.Exists) {
      Missing = true;
    } else if (I.Kind != NameKind::kFolder || I.Link) {
      R.DestSkip =
          I.Kind == NameKind::kOther && I.Link ? Skip::kFolderLink : Skip::kFolderNotFolder;
    } else if (OsError E = Enter(R, Name)) {
      Fail(E, kDocUnit, kOpCreate);
    } else {
      ++R.DestAt;
    }
  });
}

// Makes the documentation folders of Below from the first missing one on.
void MakeDocFolders(Run& R, std::string_view Below) {
  std::size_t I = 0;
  ForEachFolder(Below, [&](std::string_view Name) {
    if (I++ < R.DestAt) return;
    if (OsError E = OsMakeFolder(R.DestDir, Name)) Fail(E, kDocUnit, kOpCreate);
    if (OsError E = Enter(R, Name)) Fail(E, kDocUnit, kOpCreate);
    ++R.DestAt;
  });
}

}  // namespace

Run::~Run() {
  OsCloseFolder(&SpecDir);
  OsCloseFolder(&SubDir);
  CloseDestDir(*this);
  OsCloseFolder(&DocRoot);
}

Skip GrabInterface(Run& R, bool IncPreFace, bool GetComments, std::string_view Below,
                   std::string_view Name, std::string_view OutFile, Prepared* P) {
  const bool DestReady = R.DestAt == FolderCount(Below);
  OsHandle In = kNoHandle, Out = kNoHandle;
  FileId SourceId, DestId;
  OsError E = R.SourceDirError;
  if (!E && P != nullptr) {
    E = P->OpenError;
    SourceId = P->SourceId;
  } else if (!E) {
    E = OsOpenRead(*R.SourceDir, Name, &In, &SourceId);
  }
  if (E) {
    // A destination that must not be written is reported as such even when
    // its source cannot be read.
    if (DestReady) {
      NameInfo S = R.SourceDirError ? NameInfo() : OsLookUp(*R.SourceDir, Name);
      Skip K = ExistingSkip(R, OsLookUp(R.DestDir, OutFile), S.Resolves ? &S.Id : nullptr);
      if (K != Skip::kNone) return K;
    }
    Fail(E, kSourceUnit, kOpOpen);
  }
  if (P == nullptr) R.FI.Open(In);
  // Folders are made only for a file that will be written; a new name is
  // created at once; only a name that exists is looked at.
  if (!DestReady) MakeDocFolders(R, Below);
  E = OsCreateNew(R.DestDir, OutFile, &Out, &DestId);
  if (E.Code == kFileExists) {
    NameInfo D = OsLookUp(R.DestDir, OutFile);
    Skip K = ExistingSkip(R, D, &SourceId);
    if (K != Skip::kNone) {
      if (P == nullptr) R.FI.Close();
      return K;
    }
    E = OsCreateOver(R.DestDir, OutFile, D.Id, &Out, &DestId);
  }
  if (E) Fail(E, kDocUnit, kOpCreate);
  R.Written.Add(DestId);
  R.FO.Open(Out);
  if (P != nullptr) {
    // What the reader met is met now, in the file's turn.
    if (P->ReadError) throw *P->ReadError;
    R.FO.Write(P->Doc);
    R.Last = P->Got;
    R.Read.Text = P->Text;
  } else {
    R.Last = ExtractUnit(R.FI, R.FO, IncPreFace, GetComments);
    R.Read.Text = R.FI.Facts();
    R.FI.Close();
  }
  R.FO.Close();
  R.TotalFuncs = AddWrapping(R.TotalFuncs, R.Last.ThisFuncs);
  return Skip::kNone;
}

namespace {

// The whole progress line of one match, written here alone: the names first,
// so that a failure's line follows them; then the count or the skip; then
// what the source showed of itself, on standard error.
void DocumentOne(Run& R, std::string_view Dir, std::string_view Below, std::string_view Name,
                 std::size_t I) {
  // The documentation file's name (lib/docname).
  const std::string DestFile = DocNameOf(Name);
  R.Source.assign(Dir).append(Below).append(Name);
  R.Dest.assign(R.DocPrefix).append(Below).append(DestFile);
  R.Shown.clear();
  AppendShownName(Below, R.Shown);
  AppendShownName(Name, R.Shown);
  R.Shown.append(" -=> ");
  AppendShownName(R.Dest, R.Shown);
  R.Con.Write(R.Shown);
  Skip K = NameSkip(DestFile);
  if (K == Skip::kNone) K = R.DestSkip;
  if (K == Skip::kNone) {
    Prepared* P = R.Ahead != nullptr ? &R.Ahead->Take(I) : nullptr;
    if (P != nullptr && P->Is == Prepared::kYours) P = nullptr;
    K = GrabInterface(R, true, true, Below, Name, DestFile, P);
  }
  if (R.Ahead != nullptr) R.Ahead->Done(I);
  if (K == Skip::kNone) {
    R.Con.Write("  Functions/Procedures:");
    WriteNumber(R.Con, R.Last.ThisFuncs);
  } else {
    R.Con.Write(SkipWords(K));
  }
  R.Con.WriteLn();
  if (K != Skip::kNone) {
    ++R.NotDone;
    // Quiet, the skip is said on standard error instead, so that no unit
    // goes missing without a word.
    if (R.Quiet) SayAboutSkip(R.Shown, SkipWords(K), R.Said, R.Say);
    return;
  }
  if (R.Quiet) return;
  R.Read.Source = R.Source;
  R.Read.Dest = R.Dest;
  R.Read.Got = &R.Last;
  SayAboutSource(R.Read, R.Said, R.Say);
}

}  // namespace

void SearchFiles(Run& R, const std::vector<std::string_view>& WildCards, bool Recursive) {
  R.Found.Clear();
  for (std::string_view W : WildCards) ListMatches(W, Recursive, WildCards.size() > 1, R.Found);
  R.Found.Names.ShrinkToFit();
  DocumentMatches(R, WildCards);
}

void DocumentMatches(Run& R, const std::vector<std::string_view>& WildCards) {
  TextOut& Con = R.Con;
  const Listing& Found = R.Found;
  R.HasStdout = OsStandardFile(1, &R.StdoutId);
  R.HasStderr = OsStandardFile(2, &R.StderrId);
  R.Written.Clear();
  R.Written.Reserve(Found.Names.size());
  // Readers ahead, when the machine lends them; the run commits every file.
  std::optional<ReadAhead> Ahead;
  if (std::size_t Readers = ReadAhead::ReadersFor(Found))
    Ahead.emplace(Found, Readers, R.FO.Ends());
  R.Ahead = Ahead ? &*Ahead : nullptr;
  for (R.SpecAt = 0; R.SpecAt < Found.Specs.size(); ++R.SpecAt) {
    const ListedSpec& Spec = Found.Specs[R.SpecAt];
    if (Spec.ReadError) Fail(Spec.ReadError, kSearchUnit, kOpRead);
    // A specification whose every match an earlier one had is no mistake.
    if (Spec.FirstFolder == Spec.EndFolder && Spec.Repeats == 0) {
      ++R.NotDone;
      SayAboutNoMatch(Spec, WildCards[R.SpecAt], R.Recursive, R.Say);
    }
    R.NotDone += Spec.Unopened.size();
    for (const auto& [Path, Why] : Spec.Unopened)
      SayAboutUnopenedFolder(Spec.Dir, Path, Why, R.Say);
    // The specification's folder is held from its first match to its last, so
    // that a folder renamed under the run is still the one read.
    OsCloseFolder(&R.SpecDir);
    OsError SpecDirError;
    if (Spec.FirstFolder != Spec.EndFolder) SpecDirError = OsOpenFolder(Spec.Dir, &R.SpecDir);
    for (std::size_t F = Spec.FirstFolder; F < Spec.EndFolder; ++F) {
      const ListedFolder& Folder = Found.Folders[F];
      EnterSourceFolder(R, Folder.Below, SpecDirError);
      EnterDocFolders(R, Folder.Below);
      for (std::size_t I = Folder.First; I < Folder.End; ++I)
        DocumentOne(R, Spec.Dir, Folder.Below, Found.Names[I], I);
    }
  }
  R.Ahead = nullptr;
  Con.WriteLn();
  Con.WriteLn();
  Con.Write("Total functions/procedures:");
  WriteNumber(Con, R.TotalFuncs);
  Con.WriteLn();
}

int RunTrevant(const std::vector<std::string>& Words, TextOut& Console, const SayFn& Say) {
  CommandLine C = ParseCommandLine(Words);
  // A refused command line searches nothing and writes nothing on the console.
  if (C.What == CommandLine::kError) {
    SayAboutCommandLine(C, Say);
    return exitcode::kCommandLineError;
  }
  // --text: the console and the documentation files are written in that text.
  Console.SetEnds(C.Text);
  // Quiet, the console's lines go nowhere; a run-time error line still goes
  // to the console.
  TextOut Nowhere(kConsoleUnit, 4096);
  Nowhere.AssignNowhere();
  Run R(C.Quiet ? Nowhere : Console, Say);
  R.Quiet = C.Quiet;
  R.Recursive = C.Recursive;
  R.FO.SetEnds(C.Text);
  try {
    if (C.What == CommandLine::kHelp) {
      WriteHelp(Console);
      Console.Flush();
      return exitcode::kOk;
    }
    if (C.What == CommandLine::kVersion) {
      WriteVersion(Console);
      Console.Flush();
      return exitcode::kOk;
    }
    for (std::string_view Line : kBannerLines) R.Con.WriteLn(Line);
    if (C.What == CommandLine::kRun) {
      // -o: the folder named is made and held first; the documentation
      // folders start there.
      if (C.Output) {
        R.Dest.assign(C.OutputDir);
        if (OsError E = OsOpenMadeFolder(C.OutputDir, &R.DocRoot)) Fail(E, kDocUnit, kOpCreate);
        R.DocPrefix.assign(C.OutputDir);
        if (DirSeparators().find(C.OutputDir.back()) == std::string_view::npos)
          R.DocPrefix.push_back(DirSeparators()[0]);
      }
      SearchFiles(R, C.Specs, C.Recursive);
    } else {
      R.Con.WriteLn("Usage:  TREVANT filespec");
      if (!C.Quiet) SayAboutUsage(Say);
    }
    R.Con.WriteLn();
    R.Con.Flush();
    // --strict: 1 when something asked for was not documented.
    return ExitStatusOf(C.Strict, R.NotDone);
  } catch (const RunError& E) {
    try {
      // The line in the console's text.
      std::string Line = FormatRunError(E);
      Line.resize(Line.size() - 2);
      Console.WriteLn(Line);
      Console.Flush();
    } catch (const RunError&) {
      // Standard output itself has failed: the exit code still tells.
    }
    const std::string_view Dir =
        R.SpecAt < R.Found.Specs.size() ? std::string_view(R.Found.Specs[R.SpecAt].Dir) : "";
    SayAboutError(E, R.Source, R.Dest, Dir, Say);
    return E.Code;
  }
}

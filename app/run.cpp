#include "app/run.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "app/commandline.h"
#include "app/commit.h"
#include "app/diagnostics.h"
#include "app/help.h"
#include "app/outcome.h"
#include "app/readahead.h"
#include "app/reader.h"
#include "lib/docname.h"
#include "lib/exitcode.h"
#include "lib/runerror.h"
#include "lib/shownname.h"
#include "os/dirlist.h"
#include "os/processors.h"

namespace {

// The banner's lines, in order.
constexpr std::string_view kBannerLines[] = {
    "",
    "Corbane Make Documentation (TREVANT) " TREVANT_VERSION,
    "Writes the interface part and documentation blocks of Pascal units",
    "to .INT files in the current directory.",
    "",
};

void WriteNumber(TextOut& Out, std::int32_t N) {
  char Digits[16];
  auto R = std::to_chars(Digits, Digits + sizeof Digits, N);
  Out.Write(std::string_view(Digits, static_cast<std::size_t>(R.ptr - Digits)));
}

// How many readers a run over L has: none with one processor or a listing
// of one file; else as many as the budget lends, after the committer's own
// share: the folders on its way are lent first, so that which folders a run
// holds never depends on its readers.
std::size_t ReadersFor(const Listing& L, DescriptorBudget& Budget) {
  std::size_t Processors = OsProcessors();
  if (L.Names.size() < 2 || Processors < 2) return 0;
  return Budget.LendReaders(Processors - 1);
}

// Over a tree, the committer keeps the two folders above each source folder
// and documentation folder open as well, when the budget lends them: going on
// to the next folder then enters only the folders after those it shares with
// the last, about one a folder, rather than every folder on the way.
void HoldWays(Run& R) {
  if (!R.Options.Recursive) return;
  const std::size_t Levels = R.Budget.LendWayLevels();
  R.Sources.Hold(Levels);
  R.Dest.Hold(Levels);
}

// The whole progress line of match I (in the listed folder F), written here
// alone: the names first, so that a failure's line follows them; then the
// count or the skip; then what the source showed of itself, on standard
// error. FolderSkip: the skip the documentation folder's way gives.
void DocumentOne(Run& R, ReadAhead& Ahead, std::size_t F, std::size_t I, Skip FolderSkip) {
  const ListedFolder& Folder = R.Found.Folders[F];
  const std::string_view Name = R.Found.Names[I];
  // The documentation file's name (lib/docname).
  const std::string DestFile = DocNameOf(Name);
  const std::string_view Below = R.Found.BelowOf(Folder);
  R.Place.Source.assign(R.Found.Specs[Folder.Spec].Dir).append(Below).append(Name);
  R.Place.Dest.assign(R.DocPrefix).append(Below).append(DestFile);
  R.Shown.clear();
  AppendShownName(Below, R.Shown);
  AppendShownName(Name, R.Shown);
  R.Shown.append(" -=> ");
  AppendShownName(R.Place.Dest, R.Shown);
  R.Con.Write(R.Shown);
  // The names go out before the file's work begins, so that a break in it
  // leaves them last on standard output, whatever standard output is.
  R.Con.Flush();
  Committed C;
  C.Why = NameSkip(DestFile);
  if (C.Why == Skip::kNone) C.Why = FolderSkip;
  // Rather than wait for a reader still at work on a file that will be
  // skipped, the run looks at the names first.
  if (C.Why == Skip::kNone && !Ahead.Ready(I)) C.Why = SkipBeforeOpen(R, F, Name, DestFile);
  if (C.Why != Skip::kNone) {
    Ahead.Drop(I);
  } else {
    C = GrabInterface(R, F, Name, DestFile, Ahead.Take(I));
  }
  Ahead.Done(I);
  if (C.Why == Skip::kNone) {
    R.Con.Write("  Functions/Procedures:");
    WriteNumber(R.Con, C.Got.ThisFuncs);
  } else {
    R.Con.Write(SkipWords(C.Why));
  }
  R.Con.WriteLn();
  // --strict counts an include that could not be opened: its file is short.
  R.NotDone += C.Unopened;
  if (C.Why != Skip::kNone) {
    ++R.NotDone;
    // Quiet, the skip is said on standard error instead, so that no unit
    // goes missing without a word.
    if (R.Options.Quiet) SayAboutSkip(R.Shown, SkipWords(C.Why), R.Said, R.Say);
    return;
  }
  if (R.Options.Quiet) return;
  SourceReport Report{R.Place.Source, R.Place.Dest, C.Text, &C.Got};
  SayAboutSource(Report, R.Said, R.Say);
  SayAboutIncludes(R.Place.Source, C.Unfollowed, R.Said, R.Say);
}

}  // namespace

void SearchFiles(Run& R, std::span<const std::string_view> WildCards) {
  R.Found.Clear();
  R.Budget = DescriptorBudget(OsDescriptorsFree(DescriptorBudget::Most(R.Options.Includes)),
                              R.Options.Includes);
  ListMatches(WildCards, R.Options.Recursive, R.Budget, R.Found);
  R.Found.Names.ShrinkToFit();
  DocumentMatches(R, WildCards);
}

void DocumentMatches(Run& R, std::span<const std::string_view> WildCards) {
  TextOut& Con = R.Con;
  const Listing& Found = R.Found;
  R.Guard.HasStdout = OsStandardFile(1, &R.Guard.StdoutId);
  R.Guard.HasStderr = OsStandardFile(2, &R.Guard.StderrId);
  R.Guard.Written.Clear();
  R.Guard.Written.Reserve(Found.Names.size());
  // Readers ahead, when the machine lends them; the run commits every file.
  const std::vector<OsFolder>* Dirs = R.Options.Includes ? &R.IncludeDirs : nullptr;
  // Every role knows the run's documentation files before the first is
  // written, so that none of them is read as an include.
  if (R.Options.Includes) R.Docs.Make(Found, R.Dest.Root(), R.Dest.RootId());
  HoldWays(R);
  const std::size_t Readers = ReadersFor(Found, R.Budget);
  ReadAhead Ahead(Found.Names.size(), Readers,
                  [&Found, Form = R.Options.Form, Dirs, Docs = &R.Docs] {
                    return std::make_unique<SourceReader>(Found, Form, Dirs, Docs);
                  });
  for (R.Place.Spec = 0; R.Place.Spec < Found.Specs.size(); ++R.Place.Spec) {
    const ListedSpec& Spec = Found.Specs[R.Place.Spec];
    if (Spec.Error) {
      for (const auto& [Which, Below] : Found.FailedBelow)
        if (Which == R.Place.Spec) R.Place.Folder.assign(Spec.Dir).append(Below);
      throw RunErrorAt(Spec.Error, kSearchUnit, Spec.ErrorOp);
    }
    // A specification whose every match an earlier one had is no mistake.
    if (Spec.FirstFolder == Spec.EndFolder && Spec.Repeats == 0) {
      ++R.NotDone;
      SayAboutNoMatch(Spec, WildCards[R.Place.Spec], R.Options.Recursive, R.Say);
    }
    R.NotDone += Spec.Unopened.size();
    for (const auto& [Path, Why] : Spec.Unopened)
      SayAboutUnopenedFolder(Spec.Dir, Path, Why, R.Say);
    for (std::size_t F = Spec.FirstFolder; F < Spec.EndFolder; ++F) {
      const ListedFolder& Folder = Found.Folders[F];
      Skip FolderSkip = R.Dest.MoveTo(Found.BelowOf(Folder));
      for (std::size_t I = Folder.First; I < Folder.End; ++I)
        DocumentOne(R, Ahead, F, I, FolderSkip);
    }
  }
  Con.WriteLn();
  Con.WriteLn();
  Con.Write("Total functions/procedures:");
  WriteNumber(Con, R.TotalFuncs);
  Con.WriteLn();
}

int RunTrevant(std::span<const std::string_view> Words, TextOut& Console, const SayFn& Say) {
  CommandLine Parsed = ParseCommandLine(Words);
  // A refused command line searches nothing and writes nothing on the console.
  if (Parsed.What == CommandLine::kError) {
    SayAboutCommandLine(Parsed, Say);
    return exitcode::kCommandLineError;
  }
  // --text: the console and the documentation files are written in that text.
  Console.SetEnds(Parsed.Text);
  // Quiet, the console's lines go nowhere; a run-time error line still goes
  // to the console.
  TextOut Nowhere(kConsoleUnit, 4096);
  Nowhere.AssignNowhere();
  Run R(Parsed.Quiet ? Nowhere : Console, Say);
  R.Options = std::move(Parsed);
  const CommandLine& C = R.Options;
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
        R.Place.Dest.assign(C.OutputDir);
        OsOpenedFolder Out = OpenMadeFolder(C.OutputDir);
        if (Out.Error) throw RunErrorAt(Out.Error, kDocUnit, kOpCreate);
        R.Dest.StartIn(std::move(Out.Folder));
        R.DocPrefix.assign(C.OutputDir);
        if (DirSeparators().find(C.OutputDir.back()) == std::string_view::npos)
          R.DocPrefix.push_back(DirSeparators()[0]);
      }
      // -I: each folder is opened once, as named, and held for the run.
      for (std::string_view Dir : C.IncludeDirs) {
        OsOpenedFolder In = OsOpenFolder(Dir);
        if (In.Error)
          SayAboutIncludeFolder(Dir, In.Error, Say);
        else
          R.IncludeDirs.push_back(std::move(In.Folder));
      }
      SearchFiles(R, C.Specs);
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
    const std::string_view Dir = !R.Place.Folder.empty() ? std::string_view(R.Place.Folder)
                                 : R.Place.Spec < R.Found.Specs.size()
                                     ? std::string_view(R.Found.Specs[R.Place.Spec].Dir)
                                     : "";
    SayAboutError(E, {R.Place.Source, R.Place.Include}, R.Place.Dest, Dir, Say);
    return E.Code;
  }
}

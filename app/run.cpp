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
#include "os/outputfolder.h"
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

// How many readers a run over L should have: none with one processor or a
// listing of one file; and only as many as leave the committer the
// descriptors a one-thread run needs. A reader holds at most five at once
// (a specification's folder opened again by name, two folders on its way
// in, the folder it reads in, a source); the committer at most eight.
// Following includes, each holds besides one file for each level of
// includes and the two folders on the way to the next.
std::size_t CommitterNeeds(bool Includes) {
  return kRunDescriptors + (Includes ? kMaxIncludeDepth + 2 : 0);
}
std::size_t ReaderNeeds(bool Includes) {
  return 5 + (Includes ? kMaxIncludeDepth + 2 : 0);
}

std::size_t ReadersFor(const Listing& L, bool Includes) {
  std::size_t Processors = OsProcessors();
  if (L.Names.size() < 2 || Processors < 2) return 0;
  for (std::size_t Readers = std::min<std::size_t>(2, Processors - 1); Readers > 0; --Readers)
    if (OsDescriptorsToSpare(CommitterNeeds(Includes) + ReaderNeeds(Includes) * Readers))
      return Readers;
  return 0;
}

// Over a tree, the committer keeps the two folders above each source folder
// and documentation folder open as well, when the system lends the four
// descriptors that takes besides the run's and its readers' own: going on to
// the next folder then enters only the folders after those it shares with
// the last, about one a folder, rather than every folder on the way.
void HoldWays(Run& R, std::size_t Readers) {
  constexpr std::size_t kLevels = 3, kWayNeeds = 2 * (kLevels - 1);
  const bool Includes = R.Options.Includes;
  if (!R.Options.Recursive ||
      !OsDescriptorsToSpare(CommitterNeeds(Includes) + kWayNeeds + ReaderNeeds(Includes) * Readers))
    return;
  R.Sources.Hold(kLevels);
  R.Dest.Hold(kLevels);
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
  ListMatches(WildCards, R.Options.Recursive, R.Found);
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
  const std::size_t Readers = ReadersFor(Found, R.Options.Includes);
  HoldWays(R, Readers);
  ReadAhead Ahead(Found.Names.size(), Readers, [&Found, Ends = R.FO.Ends(), Dirs, Docs = &R.Docs] {
    return std::make_unique<SourceReader>(Found, Ends, Dirs, Docs);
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
  R.Options.Quiet = C.Quiet;
  R.Options.Recursive = C.Recursive;
  R.Options.Includes = C.Includes;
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
        R.Place.Dest.assign(C.OutputDir);
        OsOpenedFolder Out = OsOpenMadeFolder(C.OutputDir);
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

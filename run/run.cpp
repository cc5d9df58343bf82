#include "run/run.h"

#include <algorithm>

#include "cli/commandline.h"
#include "cli/help.h"
#include "cli/outcome.h"
#include "lib/exitcode.h"
#include "lib/parentspath.h"
#include "lib/runerror.h"
#include "os/closedpipe.h"
#include "os/cmdline.h"
#include "os/codepage.h"
#include "os/dirlist.h"
#include "os/processors.h"
#include "run/commit.h"
#include "run/diagnostics.h"

namespace {

// The banner's lines, in order.
constexpr std::string_view kBannerLines[] = {
    "",
    "Corbane Make Documentation (TREVANT) " TREVANT_VERSION,
    "Writes the interface part and documentation blocks of Pascal units",
    "to .INT files in the current directory.",
    "",
};

}  // namespace

void SearchFiles(Run& R, Committer& C, std::span<const std::string_view> WildCards) {
  R.Found.Clear();
  R.Budget = DescriptorBudget(OsDescriptorsFree(DescriptorBudget::Most(R.Options.Includes)),
                              R.Options.Includes);
  ListMatches(WildCards, R.Options.Recursive, R.Budget, R.Found, R.Options.ExcludeDirs);
  R.Found.Names.ShrinkToFit();
  R.Parents.clear();
  if (R.Options.Parents) {
    const bool Drives = DirSeparators().find('\\') != std::string_view::npos;
    for (const ListedSpec& S : R.Found.Specs)
      R.Parents.push_back(ParentsPath(S.Dir, DirSeparators(), Drives));
  }
  C.DocumentMatches(WildCards);
}

int RunTrevant(std::span<const std::string_view> Words, TextOut& Console, const SayFn& Say) {
  CommandLine Parsed = ParseCommandLine(Words);
  // --text: the console and the documentation files are written in that text,
  // and standard error too, also about a command line refused after it.
  Console.SetEnds(Parsed.Text);
  // --from: the system must know the code page before anything is searched.
  if (Parsed.What == CommandLine::kRun && !Parsed.From.empty() && !OsCodePage().Open(Parsed.From)) {
    Parsed.What = CommandLine::kError;
    Parsed.Wrong = CommandLine::kUnknownCodePage;
    Parsed.WrongWord = Parsed.From;
  }
  // A refused command line searches nothing and writes nothing on the console.
  if (Parsed.What == CommandLine::kError) {
    SayAboutCommandLine(Parsed, Say);
    return exitcode::kCommandLineError;
  }
  // Quiet, the console's lines go nowhere; a run-time error line still goes
  // to the console.
  TextOut Nowhere(kConsoleUnit, 4096);
  Nowhere.AssignNowhere();
  Run R(Parsed.Quiet ? Nowhere : Console, Say);
  R.Options = std::move(Parsed);
  const CommandLine& C = R.Options;
  if (C.Markdown || C.Index) R.Cwd = CurrentFolderPath();
  Committer Commit(R);
  // After the run, quiet or not: the notes by kind, when there were any.
  auto SayNotes = [&R, &Say] {
    if (const std::string Line = NoteSummary(R.Notes); !Line.empty()) Say(Line);
  };
  try {
    if (C.What == CommandLine::kHelp || C.What == CommandLine::kVersion) {
      try {
        if (C.What == CommandLine::kHelp)
          WriteHelp(Console);
        else
          WriteVersion(Console);
        Console.Flush();
      } catch (const RunError& E) {
        // A reader that stopped reading (as `head` does) has had what it
        // wanted: the end is quiet.
        if (!OsIsClosedPipe(E.System)) throw;
      }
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
        Commit.StartIn(std::move(Out.Folder), C.OutputDir);
      }
      // -I: each folder is opened once, as named, and held for the run.
      for (std::string_view Dir : C.IncludeDirs) {
        OsOpenedFolder In = OsOpenFolder(Dir);
        if (In.Error) {
          SayAboutIncludeFolder(Dir, In.Error, Say);
          ++R.NotDone;  // --strict counts it: includes there go unread
        } else {
          R.IncludeDirs.push_back(std::move(In.Folder));
          R.IncludeDirNames.push_back(Dir);
        }
      }
      SearchFiles(R, Commit, C.Specs);
    } else {
      R.Con.WriteLn("Usage:  TREVANT filespec");
      // --strict counts a command line with no specification, said also
      // when quiet, so that an empty list of files fails a build.
      if (C.Strict) ++R.NotDone;
      if (!C.Quiet || C.Strict) SayAboutUsage(Say);
    }
    R.Con.WriteLn();
    R.Con.Flush();
    SayNotes();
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
    SayNotes();
    return E.Code;
  }
}

#include "app/run.h"

#include <charconv>
#include <initializer_list>

#include "app/extractor.h"
#include "lib/doshu.h"
#include "lib/exitcode.h"
#include "lib/runerror.h"
#include "lib/shownname.h"
#include "os/cmdline.h"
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
  throw RunError{E.Code, Unit, Op, E.System};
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

// Says a line about the source at work, built in R.Said: Words, then the
// name of the documentation file when Dest is set.
void SayAboutSourceLine(Run& R, std::initializer_list<std::string_view> Words, bool Dest = false) {
  R.Said.assign("trevant: ");
  AppendShownName(R.Source, R.Said);
  R.Said.append(": ");
  for (std::string_view W : Words) R.Said.append(W);
  if (Dest) AppendShownName(R.Dest, R.Said);
  R.Say(R.Said);
}

// What the reader and the extractor saw that the user would want to know.
void SayAboutSource(Run& R) {
  if (R.FI.FirstLineHoldsLf()) {
    SayAboutSourceLine(R, {"its lines end in LF alone, so by the DOS text rules it reads as one "
                           "line; convert it to CR LF line ends first, for example with unix2dos"});
    return;
  }
  if (std::size_t N = R.FI.CutLines()) {
    char Digits[24];
    auto End = std::to_chars(Digits, Digits + sizeof Digits, N).ptr;
    SayAboutSourceLine(R, {std::string_view(Digits, static_cast<std::size_t>(End - Digits)),
                           N == 1 ? " line was" : " lines were",
                           " longer than 255 bytes and cut to their first 255 bytes"});
  }
  if (!R.Last.FoundImp) {
    SayAboutSourceLine(R,
                       {"no IMPLEMENTATION line was found (the keyword must stand alone on its "
                        "line, with only spaces around it), so the whole unit was copied to "},
                       true);
  } else if (R.Last.InComment) {
    SayAboutSourceLine(R, {"its last documentation block is never closed by a line that begins "
                           "with -*), so it runs to the end of the file"});
  }
}

std::string FolderWords(std::string_view Dir) {
  return Dir.empty() ? std::string("the current folder") : "the folder " + Quoted(ShownName(Dir));
}

// Why nothing matched, as far as the search can tell.
void SayAboutNoMatch(const Run& R, std::string_view WildCard) {
  const Listing& L = R.Found;
  if (L.OpenError) {
    R.Say("trevant: cannot open " + FolderWords(L.Dir) + ": " + OsErrorText(L.OpenError.System));
    return;
  }
  if (WildCard.empty()) {
    R.Say("trevant: the file specification is empty, so it matches nothing; for example: trevant " +
          Quoted(ExampleSpec()));
    return;
  }
  if (L.Pattern.empty()) {
    R.Say("trevant: " + Quoted(ShownName(WildCard)) +
          " names a folder but no file pattern; for example: trevant " +
          Quoted(std::string(WildCard) + "*.PAS"));
    return;
  }
  std::string Line =
      "trevant: no file in " + FolderWords(L.Dir) + " matches " + Quoted(ShownName(L.Pattern));
  if (OsIsDirectory(WildCard)) {
    Line += ", which is a folder: to document its units, give " +
            Quoted(std::string(WildCard) + std::string(DirSeparators().substr(0, 1)) + "*.PAS");
  } else if (L.Pattern.find('\\') != std::string::npos &&
             DirSeparators().find('\\') == std::string_view::npos) {
    Line += "; here a backslash is part of a name, and folders are separated by '/'";
  }
  R.Say(Line);
}

void SayAboutUsage(const Run& R, std::size_t Count) {
  if (Count == 0) {
    R.Say("trevant: no file specification was given; for example: trevant " +
          Quoted(ExampleSpec()) + " (trevant --help tells more)");
  } else {
    R.Say("trevant: " + std::to_string(Count) +
          " words were given where one file specification is expected; a specification with "
          "wildcards or spaces must be quoted, as in trevant " +
          Quoted(ExampleSpec()) +
          " (unquoted, the shell may have expanded it into the names it matches)");
  }
}

void SayAboutError(const Run& R, const RunError& E) {
  std::string Who;
  switch (E.Unit) {
    case kConsoleUnit:
      Who = "standard output";
      break;
    case kSourceUnit:
      Who = ShownName(R.Source);
      break;
    case kDocUnit:
      Who = ShownName(R.Dest);
      break;
    default:
      Who = FolderWords(R.Found.Dir);
      break;
  }
  std::string_view What;
  switch (E.Op) {
    case kOpOpen:
      What = "cannot open";
      break;
    case kOpCreate:
      What = "cannot create";
      break;
    case kOpRead:
      What = E.Unit == kSearchUnit ? "cannot read the folder to its end" : "cannot read";
      break;
    case kOpWrite:
      What = "cannot write";
      break;
    default:
      What = "cannot close";
      break;
  }
  std::string Line = "trevant: " + Who + ": " + std::string(What);
  if (E.System != 0) Line += ": " + OsErrorText(E.System);
  R.Say(Line);
}

void WriteHelp(TextOut& Con) {
  const std::string Example = "trevant " + Quoted(ExampleSpec());
  const std::string Lines[] = {
      "Usage: trevant FILESPEC",
      "Writes, for every Pascal unit source that matches FILESPEC, a documentation",
      "file in the current directory, named by the source's base name and .INT: the",
      "unit's heading and interface part, then each documentation block of its",
      "implementation part (the lines between a line that begins with (*- and one",
      "that begins with -*)); counts the [FUNCTION] marker lines, per file and in all.",
      "",
      "  " + Example,
      "      documents the units of src, writing the .INT files in the current folder",
      "",
      "FILESPEC is one word: quote it, so that its wildcards reach the tool. Its",
      "directory part ends at the last directory separator; in the name pattern *",
      "matches any run of characters and ? one, ASCII letters match either case.",
      "Sources are read as DOS text (CR LF line ends, 255 bytes a line, Ctrl-Z ends",
      "the input); convert sources with LF line ends first, for example with unix2dos.",
      "A documentation file is never written over its source, the log, a link or a",
      "file this run has written; such a match is reported and skipped.",
      "",
      "Options, each as the only word:",
      "  -h, --help     show this help and exit",
      "  -V, --version  show the version and exit",
      "  --             ends the options: the next word is FILESPEC, whatever it holds",
      "",
      "Exit status: 0 after every normal run, whether or not anything matched; else",
      "the DOS error number of the first failed file operation (2 file not found,",
      "3 path not found, 4 too many open files, 5 access denied, 101 disk full,",
      "150 to 162 device errors), also shown as \"Runtime error NNN at UUUU:OOOO.\";",
      "255 after Ctrl-C. Diagnostics go to standard error.",
      "",
      "See trevant(1).",
  };
  for (const std::string& Line : Lines) Con.WriteLn(Line);
}

bool IsHelpWord(std::string_view W) {
  return W == "--help" || W == "-h" || (!HelpSwitch().empty() && W == HelpSwitch());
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
    if (Words.size() == 1 && (Words[0] == "--version" || Words[0] == "-V")) {
      Console.WriteLn("trevant (Corbane Make Documentation) " TREVANT_VERSION);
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

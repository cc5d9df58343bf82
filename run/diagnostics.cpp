/*
 * Turns what a run found into lines for people, each beginning with "trevant: " and, but for
 * BreakLine's, handed to the caller's Say, which decides where it goes. Notes about a source and
 * its includes are also counted by kind in a tally; skips, errors and command line mistakes are
 * only said. Functions that take a Line build their text in that buffer, so its room serves one
 * file after another; the others make strings of their own. Nothing is kept here between calls.
 */
#include "run/diagnostics.h"

#include <charconv>
#include <initializer_list>
#include <string>

#include "find/listing.h"
#include "lib/shownname.h"
#include "os/cmdline.h"
#include "os/osfile.h"

namespace {

// Says a line about the source R.Source, built in Line: Words, then the name
// of the documentation file when Dest is set; counts it as a note of Kind.
void SayAboutSourceLine(const SourceReport& R, std::string& Line, const SayFn& Say, NoteKind Kind,
                        std::initializer_list<std::string_view> Words, bool Dest = false) {
  // The tally is optional: without one the note is still said, just not counted.
  if (R.Tally != nullptr) R.Tally->Add(Kind);
  Line.assign("trevant: ");
  AppendShownName(R.Source, Line);
  Line.append(": ");
  for (std::string_view W : Words) Line.append(W);
  if (Dest) AppendShownName(R.Dest, Line);
  Say(Line);
}

std::string FolderWords(std::string_view Dir) {
  return Dir.empty() ? std::string("the current folder") : "the folder " + Quoted(ShownName(Dir));
}

std::string Number(std::size_t N) {
  // The largest 64-bit number has 20 digits, so to_chars cannot run out of room and its error code
  // is not looked at.
  char Digits[24];
  auto End = std::to_chars(Digits, Digits + sizeof Digits, N).ptr;
  return std::string(Digits, static_cast<std::size_t>(End - Digits));
}

// " and N more" after a first one of Count, or nothing.
std::string AndMore(std::size_t Count) {
  // The first one is named by its line, so a Count of 3 gives " and 2 more"; 1 or 0 gives nothing.
  return Count > 1 ? " and " + Number(Count - 1) + " more" : std::string();
}

}  // namespace

// What the reader and the extractor saw that the user would want to know.
void SayAboutSource(const SourceReport& R, std::string& Line, const SayFn& Say) {
  // Extract must be set: unlike the tally, it is read without a check for null.
  const Extracted& X = *R.Extract;
  if (R.Facts.FirstLineHoldsLf) {
    SayAboutSourceLine(R, Line, Say, NoteKind::kMixedLineEnds,
                       {"its first line holds an LF that ends no line: it was read as DOS "
                        "text, whose lines end at CR, so its line ends may be mixed"});
  }
  if (R.NotUtf8) {
    SayAboutSourceLine(R, Line, Say, NoteKind::kNotUtf8,
                       {"its text is not UTF-8 and was written as it is; name its code page "
                        "with --from, for example --from=cp437"});
  }
  if (std::size_t N = X.CutLines) {
    SayAboutSourceLine(R, Line, Say, NoteKind::kLinesCut,
                       {"line ", Number(X.FirstCutLine), AndMore(N),
                        N == 1 ? " was longer than 255 bytes and cut to its first 255 bytes"
                               : " were longer than 255 bytes and cut to their first 255 bytes"});
  }
  // One word is told for all the lines, so the plural form says only what the first of them looks
  // like and claims nothing of the rest.
  if (X.TabLed != 0) {
    SayAboutSourceLine(
        R, Line, Say, NoteKind::kTabLed,
        {"line ", Number(X.FirstTabLed), AndMore(X.TabLed), X.TabLed == 1 ? " is" : " are",
         " led by a tab, so ",
         X.TabLed == 1 ? "it is an ordinary line and not the "
                       : "each is an ordinary line; the first is not the ",
         X.TabLedWord, " line it looks like (only spaces may lead a keyword or delimiter)"});
  }
  if (!X.EndedAt.empty()) {
    // Each such block by the line where it ended; the blocks of one include
    // end at its directive's line, said once with their count.
    std::string Lines;
    // Next stops at the first entry that differs from entry I, so equal neighbours form one group.
    // Ends at 5, 9, 9 and 20 give "5, 9 (2 blocks) and 20": the group that reaches the end of the
    // list takes the "and". Only neighbours are compared, so equal lines must stand side by side
    // to be counted together.
    for (std::size_t I = 0, Next; I < X.EndedAt.size(); I = Next) {
      for (Next = I + 1; Next < X.EndedAt.size() && X.EndedAt[Next] == X.EndedAt[I];) ++Next;
      if (I != 0) Lines.append(Next == X.EndedAt.size() ? " and " : ", ");
      Lines.append(Number(X.EndedAt[I]));
      if (Next - I > 1) Lines.append(" (").append(Number(Next - I)).append(" blocks)");
    }
    const bool One = X.EndedAt.size() == 1;
    SayAboutSourceLine(
        R, Line, Say, NoteKind::kBlockNotClosed,
        {One ? "a documentation block is" : "documentation blocks are",
         " never closed by a line that begins with -*), so ",
         One ? "it ends at line " : "each ends at the line where its comment ends: lines ", Lines,
         One ? ", where its comment ends" : ""});
  }
  // A program or a library has no implementation part to look for.
  if (!X.FoundImp && !X.ProgramOrLibrary) {
    // The words end in "copied to " because the final true adds the documentation file's name.
    // This case is asked first, so a unit without the keyword gets no second note about a block
    // still open at its end.
    SayAboutSourceLine(R, Line, Say, NoteKind::kNoImplementation,
                       {"no IMPLEMENTATION line was found (the keyword must stand alone on its "
                        "line, with only spaces around it), so the whole unit was copied to "},
                       true);
  } else if (X.InComment) {
    // Counted as the same kind as the blocks that ended with their comment, so a source with both
    // adds two to that kind.
    SayAboutSourceLine(R, Line, Say, NoteKind::kBlockNotClosed,
                       {"its last documentation block is never closed by a line that begins "
                        "with -*), so it runs to the end of the file"});
  }
}

void SayAboutIncludes(std::string_view Source, const std::vector<IncludeNote>& Notes,
                      std::string& Line, const SayFn& Say, NoteTally& Tally) {
  for (const IncludeNote& N : Notes) {
    // A missing and an unreadable include have kinds of their own; each other reason, such as a
    // link or a cycle, counts as not followed.
    Tally.Add(N.Why == IncludeWhy::kNotFound     ? NoteKind::kIncludeNotFound
              : N.Why == IncludeWhy::kUnreadable ? NoteKind::kIncludeUnreadable
                                                 : NoteKind::kIncludeNotFollowed);
    Line.assign("trevant: ");
    AppendShownName(Source, Line);
    Line.append(": line ").append(Number(N.Line));
    // With Within set, the line number belongs to the file it names and not to Source.
    if (!N.Within.empty()) Line.append(" of ").append(Quoted(ShownName(N.Within)));
    Line.append(": the include ").append(Quoted(ShownName(N.Name)));
    // Each case supplies the middle of a sentence: it starts with a space after the quoted name
    // and ends without a stop, since the shared ending follows the switch. There is no default, so
    // a new reason without a case here would compile into a line that gives no reason.
    switch (N.Why) {
      case IncludeWhy::kNotFound:
        Line.append(
            " was not found in the folder of the file that holds it, the source's "
            "folder or a folder of -I");
        break;
      case IncludeWhy::kAbsolute:
        Line.append(" names a root or a drive, and includes are looked for only in folders");
        break;
      case IncludeWhy::kLink:
        Line.append(
            " is a link (a symbolic link or a file of more than one name), which is "
            "not followed");
        break;
      case IncludeWhy::kNotRegular:
        Line.append(" is not a regular file, so it was not read");
        break;
      case IncludeWhy::kUnreadable:
        // The only case that reads N.System; the other reasons are told without a system error.
        Line.append(" cannot be opened: ").append(OsErrorText(N.System));
        break;
      case IncludeWhy::kTooDeep:
        Line.append(" would be deeper than 16 levels of includes");
        break;
      case IncludeWhy::kCycle:
        Line.append(
            " is a file already being read on the way to it, which would include "
            "itself");
        break;
      case IncludeWhy::kDocument:
        Line.append(
            " is a documentation file of this run (the one being written, or one it wrote "
            "or will write), which is never read");
        break;
      case IncludeWhy::kAbove:
        Line.append(
            " climbs above the folders it is looked for in (the specification's folder and "
            "those of -I), which the run does not leave");
        break;
      case IncludeWhy::kLinkOnWay:
        Line.append(
            " passes through a link or a file where a folder should be, which is not followed");
        break;
    }
    Line.append("; the line is copied as it stands");
    Say(Line);
  }
}

void SayAboutIncludeFolder(std::string_view Dir, OsError Why, const SayFn& Say) {
  Say("trevant: cannot open the include folder " + Quoted(ShownName(Dir)) + ": " +
      OsErrorText(Why.System) + "; includes are not looked for there");
}

// Why nothing matched, as far as the search can tell.
void SayAboutNoMatch(const ListedSpec& L, std::string_view WildCard, bool Recursive,
                     bool AfterFirst, const SayFn& Say) {
  // The tests run from certain causes to guesses. A folder that could not be opened explains the
  // result whatever the pattern was, and an empty specification is asked about before an empty
  // pattern, so that it is not told that it names a folder. Each of these returns, as the later
  // advice would not fit.
  if (L.OpenError) {
    Say("trevant: cannot open " + FolderWords(L.Dir) + ": " + OsErrorText(L.OpenError.System));
    return;
  }
  if (WildCard.empty()) {
    Say("trevant: the file specification is empty, so it matches nothing; for example: trevant " +
        Quoted(ExampleSpec()));
    return;
  }
  if (L.Pattern.empty()) {
    Say("trevant: " + Quoted(ShownName(WildCard)) +
        " names a folder but no file pattern; for example: trevant " +
        Quoted(std::string(WildCard) + "*.PAS"));
    return;
  }
  // From here on the folder was opened and there is a pattern, which simply matched nothing. At
  // most one hint is added, the first that fits.
  std::string Line = "trevant: no file in " + FolderWords(L.Dir) +
                     (Recursive ? " or below it" : "") + " matches " + Quoted(ShownName(L.Pattern));
  // A folder given without a pattern, such as src, was looked for as a file name; the hint offers
  // src, the platform's first separator and *.PAS.
  if (OsIsDirectory(WildCard)) {
    Line += ", which is a folder: to document its units, give " +
            Quoted(std::string(WildCard) + std::string(DirSeparators().substr(0, 1)) + "*.PAS");
  } else if (LooksLikeSwitch(WildCard)) {
    Line += "; options begin with -, and " + std::string(WildCard) +
            " names a file in the root folder of the drive";
  } else if (L.Pattern.find('\\') != std::string::npos &&
             DirSeparators().find('\\') == std::string_view::npos) {
    // Said only where a backslash is no separator: there src\*.PAS is a single name and does not
    // look inside src.
    Line += "; here a backslash is part of a name, and folders are separated by '/'";
  } else if (AfterFirst && WildCard.size() > 1 && WildCard[0] == '-') {
    // An option placed after the first specification was searched for as a file name. The size
    // test leaves out a lone "-".
    Line +=
        "; options come before the first file specification (to document a file of that "
        "name, put -- before the first specification)";
  }
  Say(Line);
}

void SayAboutUnopenedFolder(std::string_view Dir, std::string_view Below, OsError Why,
                            const SayFn& Say) {
  // Below is joined to Dir as it stands, so any separator needed between them must already be in
  // one of the two.
  Say("trevant: cannot open the folder " + Quoted(ShownName(std::string(Dir).append(Below))) +
      ": " + OsErrorText(Why.System) + "; its files are not documented");
}

void SayAboutUsage(const SayFn& Say) {
  Say("trevant: no file specification was given; for example: trevant " + Quoted(ExampleSpec()) +
      " (trevant --help tells more)");
}

void SayAboutCommandLine(const CommandLine& C, const SayFn& Say) {
  // What the word is depends on Wrong: the option itself where the message starts with it, the
  // refused value for --text, --format, --from and --strict, and the folder for --parents.
  const std::string Word(C.WrongWord);
  // Used by the first two cases only, where the word may have been meant as a file name.
  const std::string AsFile =
      "; to document a file of that name, put -- before it: trevant -- " + Quoted(Word);
  switch (C.Wrong) {
    case CommandLine::kUnknownOption:
      Say("trevant: unknown option " + Quoted(ShownName(Word)) + AsFile);
      break;
    case CommandLine::kNotAlone:
      Say("trevant: " + Word + " is an option only as the only word" + AsFile);
      break;
    case CommandLine::kNeedsFolder:
      // The example keeps the form the user typed: -o takes its folder as the next word, while a
      // longer option gets "=doc". The word must therefore come without its own "=". The include
      // folder case below works the same way with -I.
      Say("trevant: " + Word + " needs the folder to write the documentation files below; " +
          "for example: trevant " + (Word == "-o" ? "-o doc " : Word + "=doc ") +
          Quoted(ExampleSpec()));
      break;
    case CommandLine::kNeedsIncludeFolder:
      Say("trevant: " + Word + " needs a folder to look for included files in; " +
          "for example: trevant " + (Word == "-I" ? "-I inc " : Word + "=inc ") +
          Quoted(ExampleSpec()));
      break;
    case CommandLine::kBadText:
      Say("trevant: --text takes dos or unix, not " + Quoted(ShownName(Word)) +
          "; for example: trevant --text=unix " + Quoted(ExampleSpec()));
      break;
    case CommandLine::kBadFormat:
      Say("trevant: --format takes int or markdown, not " + Quoted(ShownName(Word)) +
          "; for example: trevant --format=markdown " + Quoted(ExampleSpec()));
      break;
    case CommandLine::kNeedsCodePage:
      Say("trevant: --from needs the code page the sources are written in; for example: "
          "trevant --from=cp437 --format=markdown " +
          Quoted(ExampleSpec()));
      break;
    case CommandLine::kNeedsIndexFile:
      Say("trevant: --index= needs the name of the index to write; for example: "
          "trevant --index=doc/INDEX.md " +
          Quoted(ExampleSpec()));
      break;
    case CommandLine::kUnknownCodePage:
      Say("trevant: --from: the system knows no code page " + Quoted(ShownName(Word)) +
          "; for example: trevant --from=cp437 " + Quoted(ExampleSpec()));
      break;
    case CommandLine::kNeedsPattern:
      Say("trevant: " + Word + " needs a pattern of folder names not to enter; " +
          "for example: trevant -r " + Word + "=test* " + Quoted(ExampleSpec()));
      break;
    case CommandLine::kParentsClimb:
      Say("trevant: --parents keeps the folders of " + Quoted(ShownName(Word)) +
          " below the documentation folder, which .. would climb above; name the folder "
          "without .. (run from the folder above, or give its full path)");
      break;
    case CommandLine::kNeedsDepsFile:
      Say("trevant: --deps needs the file to write the make rules to; for example: trevant -o doc "
          "--deps=doc/trevant.d " +
          Quoted(ExampleSpec()));
      break;
    case CommandLine::kBadStrict:
      Say("trevant: --strict takes no value or =notes, not " + Quoted(ShownName(Word)) +
          "; for example: trevant --strict=notes " + Quoted(ExampleSpec()));
      break;
    // A command line with nothing wrong may be passed in; nothing is said.
    case CommandLine::kNone:
      break;
  }
}

namespace {

// The reason of a skip line's words, without their lead.
std::string_view SkipReason(std::string_view Why) {
  // The callers put their own words before the reason, so the lead would say "skipped" twice.
  // Words without the lead pass unchanged.
  constexpr std::string_view kLead = "  Skipped: ";
  if (Why.starts_with(kLead)) Why.remove_prefix(kLead.size());
  return Why;
}

}  // namespace

void SayAboutDepsSkip(std::string_view File, std::string_view Why, const SayFn& Say) {
  Say("trevant: " + ShownName(File) +
      ": the make rules were not written: " + std::string(SkipReason(Why)));
}

// Shown and Why must not point into Line, which is overwritten before they are appended.
void SayAboutSkip(std::string_view Shown, std::string_view Why, std::string& Line,
                  const SayFn& Say) {
  Why = SkipReason(Why);
  Line.assign("trevant: ").append(Shown).append(": skipped: ").append(Why);
  Say(Line);
}

void SayAboutSkip(std::string_view Source, std::string_view Dest, std::string_view Why,
                  std::string& Line, const SayFn& Say) {
  // A string of its own rather than Line, because the call below overwrites Line while it still
  // reads Shown.
  std::string Shown;
  AppendShownName(Source, Shown);
  Shown.append(" -=> ");
  AppendShownName(Dest, Shown);
  SayAboutSkip(Shown, Why, Line, Say);
}

// Says nothing itself: the result is the caller's Line, so its text holds only until Line is next
// changed.
const std::string& BreakLine(std::string_view Dest, std::string& Line) {
  Line.assign("trevant: ");
  AppendShownName(Dest, Line);
  return Line.append(" is incomplete: the run was broken off while writing it");
}

void SayAboutError(const RunError& E, ErrorSource Source, std::string_view Dest,
                   std::string_view Dir, const SayFn& Say) {
  // The line is put together from three answers: Unit gives who failed, Op what could not be done,
  // and System the system's words. A failed read of a.pas gives "trevant: a.pas: cannot read: "
  // and the system's text.
  std::string Who;
  switch (E.Unit) {
    case kConsoleUnit:
      Who = "standard output";
      break;
    case kSourceUnit:
      Who = ShownName(Source.Name);
      // When the failure lies in an included file, the source is still named first, so the user
      // sees which file's documentation it concerns.
      if (!Source.Include.empty()) Who += ": the include " + Quoted(ShownName(Source.Include));
      break;
    case kDocUnit:
      Who = ShownName(Dest);
      break;
    default:
      // The search unit has no case above, so its failures are told by the folder Dir.
      Who = FolderWords(Dir);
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
      // For the search, reading means listing a folder, so the words speak of its end rather than
      // of a file.
      What = E.Unit == kSearchUnit ? "cannot read the folder to its end" : "cannot read";
      break;
    case kOpWrite:
      What = "cannot write";
      break;
    default:
      // An operation without a case above is told as a failed close.
      What = "cannot close";
      break;
  }
  std::string Line = "trevant: " + Who + ": " + std::string(What);
  // Zero means there is no system error to explain, and the line ends after what failed.
  if (E.System != 0) Line += ": " + OsErrorText(E.System);
  Say(Line);
}

/*
 * Turns facts that a run has already gathered into lines of text and hands each to R.Say.
 * SayAboutSource takes them from the reader R.FI, the extractor's result R.Last and the name in
 * R.Source, so it must be called while all of these still describe the same source. The functions
 * about a search read the listing in R.Found at index R.SpecAt instead. SayAboutSource may say
 * several lines about one source, whereas SayAboutNoMatch stops at the first cause that applies.
 */
#include "app/diagnostics.h"

#include <charconv>
#include <initializer_list>
#include <string>

#include "lib/shownname.h"
#include "os/cmdline.h"
#include "os/findfile.h"
#include "os/osfile.h"

namespace {

// Says a line about the source at work, built in R.Said: Words, then the
// name of the documentation file when Dest is set.
void SayAboutSourceLine(Run& R, std::initializer_list<std::string_view> Words, bool Dest = false) {
  // Said is overwritten before Words are appended, so none of them may be a view into it.
  R.Said.assign("trevant: ");
  AppendShownName(R.Source, R.Said);
  R.Said.append(": ");
  for (std::string_view W : Words) R.Said.append(W);
  if (Dest) AppendShownName(R.Dest, R.Said);
  R.Say(R.Said);
}

std::string FolderWords(std::string_view Dir) {
  return Dir.empty() ? std::string("the current folder") : "the folder " + Quoted(ShownName(Dir));
}

std::string Number(std::size_t N) {
  // A 64-bit count has at most 20 digits, so the conversion cannot run out of room and its error
  // result is not looked at.
  char Digits[24];
  auto End = std::to_chars(Digits, Digits + sizeof Digits, N).ptr;
  return std::string(Digits, static_cast<std::size_t>(End - Digits));
}

// " and N more" after a first one of Count, or nothing.
std::string AndMore(std::size_t Count) {
  return Count > 1 ? " and " + Number(Count - 1) + " more" : std::string();
}

}  // namespace

// What the reader and the extractor saw that the user would want to know.
void SayAboutSource(Run& R) {
  const Extracted& X = R.Last;
  if (R.FI.FirstLineHoldsLf()) {
    SayAboutSourceLine(R, {"its first line holds an LF that ends no line: it was read as DOS "
                           "text, whose lines end at CR, so its line ends may be mixed"});
  }
  if (std::size_t N = R.FI.CutLines()) {
    SayAboutSourceLine(R,
                       {"line ", Number(R.FI.FirstCutLine()), AndMore(N),
                        N == 1 ? " was longer than 255 bytes and cut to its first 255 bytes"
                               : " were longer than 255 bytes and cut to their first 255 bytes"});
  }
  // TabLedWord belongs to the first such line only, so the plural wording names the keyword for
  // that one alone.
  if (X.TabLed != 0) {
    SayAboutSourceLine(
        R, {"line ", Number(X.FirstTabLed), AndMore(X.TabLed), X.TabLed == 1 ? " is" : " are",
            " led by a tab, so ",
            X.TabLed == 1 ? "it is an ordinary line and not the "
                          : "each is an ordinary line; the first is not the ",
            X.TabLedWord, " line it looks like (only spaces may lead a keyword or delimiter)"});
  }
  for (const OddBlock& B : X.OddBlocks) {
    std::string Shown = Quoted(ShownName(B.Line));
    SayAboutSourceLine(
        R, {"line ", Number(B.Opened), " opens a documentation block with ", Shown,
            ", which also ends its comment; the block runs to ",
            B.Closed != 0 ? "line " + Number(B.Closed) : std::string("the end of the file")});
  }
  // Without an IMPLEMENTATION line the extractor's first loop runs to the end of the input, so no
  // block can be open then and the two messages exclude each other.
  if (!X.FoundImp) {
    SayAboutSourceLine(R,
                       {"no IMPLEMENTATION line was found (the keyword must stand alone on its "
                        "line, with only spaces around it), so the whole unit was copied to "},
                       true);
  } else if (X.InComment) {
    SayAboutSourceLine(R, {"its last documentation block is never closed by a line that begins "
                           "with -*), so it runs to the end of the file"});
  }
}

// Why nothing matched, as far as the search can tell.
void SayAboutNoMatch(const Run& R, std::string_view WildCard) {
  // SpecAt must index a listed specification here; SayAboutError checks it, since an error may
  // come when it does not.
  const ListedSpec& L = R.Found.Specs[R.SpecAt];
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
  std::string Line = "trevant: no file in " + FolderWords(L.Dir) +
                     (R.Recursive ? " or below it" : "") + " matches " +
                     Quoted(ShownName(L.Pattern));
  if (OsIsDirectory(WildCard)) {
    Line += ", which is a folder: to document its units, give " +
            Quoted(std::string(WildCard) + std::string(DirSeparators().substr(0, 1)) + "*.PAS");
  } else if (L.Pattern.find('\\') != std::string::npos &&
             DirSeparators().find('\\') == std::string_view::npos) {
    Line += "; here a backslash is part of a name, and folders are separated by '/'";
  }
  R.Say(Line);
}

// Below is joined to Dir with no separator added between them.
void SayAboutUnopenedFolder(const Run& R, std::string_view Below, OsError Why) {
  const ListedSpec& L = R.Found.Specs[R.SpecAt];
  R.Say("trevant: cannot open the folder " + Quoted(ShownName(L.Dir + std::string(Below))) + ": " +
        OsErrorText(Why.System) + "; its files are not documented");
}

void SayAboutUsage(const Run& R) {
  R.Say("trevant: no file specification was given; for example: trevant " + Quoted(ExampleSpec()) +
        " (trevant --help tells more)");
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
      // Search errors land here too; with SpecAt past the list, the empty name makes this "the
      // current folder".
      Who = FolderWords(R.SpecAt < R.Found.Specs.size() ? R.Found.Specs[R.SpecAt].Dir : "");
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
  // A System of 0 carries no system reason, so the line ends after the operation.
  if (E.System != 0) Line += ": " + OsErrorText(E.System);
  R.Say(Line);
}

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

}  // namespace

// What the reader and the extractor saw that the user would want to know.
void SayAboutSource(Run& R) {
  if (R.FI.FirstLineHoldsLf()) {
    SayAboutSourceLine(R, {"its first line holds an LF that ends no line: it was read as DOS "
                           "text, whose lines end at CR, so its line ends may be mixed"});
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

// Why nothing matched, as far as the search can tell.
void SayAboutNoMatch(const Run& R, std::string_view WildCard) {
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
  if (E.System != 0) Line += ": " + OsErrorText(E.System);
  R.Say(Line);
}

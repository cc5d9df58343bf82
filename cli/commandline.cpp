/*
 * Turns the words of the command line into one CommandLine record: options first, then the file
 * specifications. ParseCommandLine walks the words and hands each option to TakeOption, which
 * passes a value on to the matching Take function. These functions write their result into the
 * shared record and return true, or return false through Wrong, and that false ends the parse at
 * the first bad word. What left at kUsage means that nothing was asked for.
 */
#include "cli/commandline.h"

#include "cli/help.h"
#include "lib/parentspath.h"
#include "lib/stringu.h"
#include "os/dirlist.h"

namespace {

constexpr std::string_view kOutputWord = "--output", kTextWord = "--text",
                           kIncludeDirWord = "--include-dir", kFormatWord = "--format",
                           kFromWord = "--from", kIndexWord = "--index",
                           kExcludeDirWord = "--exclude-dir";

// Returning false lets a caller record the problem and fail in one return statement.
bool Wrong(CommandLine& C, CommandLine::Problem P, std::string_view Word) {
  C.What = CommandLine::kError;
  C.Wrong = P;
  C.WrongWord = Word;
  return false;
}

// Dir is empty both for "--output=" and when the option is the last word, so one test covers both.
// Option is the spelling to report, "-o" or "--output".
bool TakeOutput(CommandLine& C, std::string_view Option, std::string_view Dir) {
  if (Dir.empty()) return Wrong(C, CommandLine::kNeedsFolder, Option);
  C.Output = true;
  C.OutputDir = Dir;
  return true;
}

// -I: a folder to look for includes in, which turns following them on.
bool TakeIncludeDir(CommandLine& C, std::string_view Option, std::string_view Dir) {
  if (Dir.empty()) return Wrong(C, CommandLine::kNeedsIncludeFolder, Option);
  C.Includes = true;
  C.IncludeDirs.push_back(Dir);
  return true;
}

// --exclude-dir: a pattern of folder names not to enter.
bool TakeExcludeDir(CommandLine& C, std::string_view Option, std::string_view Pattern) {
  if (Pattern.empty()) return Wrong(C, CommandLine::kNeedsPattern, Option);
  C.ExcludeDirs.push_back(Pattern);
  return true;
}

// Sets the line ends and the matching form together. A missing value arrives here empty and is
// refused as a bad one.
bool TakeText(CommandLine& C, std::string_view Text) {
  if (Text == "dos") {
    C.Text = LineEnds::kDos;
    C.Form = DocForm::kDosText;
  } else if (Text == "unix") {
    C.Text = LineEnds::kUnix;
    C.Form = DocForm::kUnixText;
  } else {
    return Wrong(C, CommandLine::kBadText, Text);
  }
  return true;
}

// Only the flag changes here, and a later --format replaces an earlier one.
bool TakeFormat(CommandLine& C, std::string_view Format) {
  if (Format == "int") {
    C.Markdown = false;
  } else if (Format == "markdown") {
    C.Markdown = true;
  } else {
    return Wrong(C, CommandLine::kBadFormat, Format);
  }
  return true;
}

bool TakeFrom(CommandLine& C, std::string_view Page) {
  if (Page.empty()) return Wrong(C, CommandLine::kNeedsCodePage, kFromWord);
  C.From = Page;
  return true;
}

bool TakeIndex(CommandLine& C, std::string_view File) {
  if (File.empty()) return Wrong(C, CommandLine::kNeedsIndexFile, kIndexWord);
  C.Index = true;
  C.IndexFile = File;
  return true;
}

// The value of the long option Long in W, when W is Long=VALUE.
bool ValueOf(std::string_view W, std::string_view Long, std::string_view& Value) {
  // With Long "--output", "--output=docs" has '=' at index 8 and gives "docs", while "--outputs=x"
  // has 's' there and fails. "--output=" succeeds with an empty Value, which the caller must
  // judge.
  if (!W.starts_with(Long) || W.size() <= Long.size() || W[Long.size()] != '=') return false;
  Value = W.substr(Long.size() + 1);
  return true;
}

// Takes the option word Words[I], and the word after it when the option's
// value is that word (I then names it); false, with the problem in C, when
// the word is no option or its value is missing or wrong.
bool TakeOption(std::span<const std::string_view> Words, std::size_t& I, CommandLine& C) {
  const std::string_view W = Words[I];
  auto Next = [&]() -> std::string_view {
    return I + 1 < Words.size() ? std::string_view(Words[++I]) : std::string_view();
  };
  if (IsHelpWord(W) || IsVersionWord(W)) return Wrong(C, CommandLine::kNotAlone, W);
  if (W.starts_with("--")) {
    // The assignment is also the result: it sets the flag and returns true.
    if (W == "--recursive") return C.Recursive = true;
    if (W == "--quiet") return C.Quiet = true;
    if (W == "--strict") return C.Strict = true;
    std::string_view Value;
    if (ValueOf(W, "--strict", Value)) {
      if (Value != "notes") return Wrong(C, CommandLine::kBadStrict, Value);
      return C.Strict = C.StrictNotes = true;
    }
    if (W == "--includes") return C.Includes = true;
    if (W == "--parents") return C.Parents = true;
    if (W == "--update") return C.Update = true;
    if (ValueOf(W, "--deps", Value)) {
      // A value that ends in a separator names a folder, not a file. The empty test must come
      // first, because back() needs a character.
      if (Value.empty() || DirSeparators().find(Value.back()) != std::string_view::npos)
        return Wrong(C, CommandLine::kNeedsDepsFile, "--deps");
      C.DepsFile = Value;
      return true;
    }
    if (W == kIncludeDirWord) return TakeIncludeDir(C, W, Next());
    if (ValueOf(W, kIncludeDirWord, Value)) return TakeIncludeDir(C, kIncludeDirWord, Value);
    if (W == kExcludeDirWord) return TakeExcludeDir(C, W, Next());
    if (ValueOf(W, kExcludeDirWord, Value)) return TakeExcludeDir(C, kExcludeDirWord, Value);
    if (W == kOutputWord) return TakeOutput(C, W, Next());
    if (ValueOf(W, kOutputWord, Value)) return TakeOutput(C, kOutputWord, Value);
    if (W == kTextWord) return TakeText(C, Next());
    if (ValueOf(W, kTextWord, Value)) return TakeText(C, Value);
    if (W == kFormatWord) return TakeFormat(C, Next());
    if (ValueOf(W, kFormatWord, Value)) return TakeFormat(C, Value);
    if (W == kFromWord) return TakeFrom(C, Next());
    if (ValueOf(W, kFromWord, Value)) return TakeFrom(C, Value);
    // The bare word takes no value from the next word: in "--index list.txt", list.txt becomes a
    // specification.
    if (W == kIndexWord) return C.Index = true;
    if (ValueOf(W, kIndexWord, Value)) return TakeIndex(C, Value);
    return Wrong(C, CommandLine::kUnknownOption, W);
  }
  // Letters together: -o and -I take the rest of the word, or else the next word.
  for (std::size_t L = 1; L < W.size(); ++L) {
    // "-rqodocs" sets Recursive and Quiet, then 'o' at index 3 takes "docs" and ends the word.
    switch (W[L]) {
      case 'r':
        C.Recursive = true;
        break;
      case 'q':
        C.Quiet = true;
        break;
      case 's':
        C.Strict = true;
        break;
      case 'i':
        C.Includes = true;
        break;
      case 'u':
        C.Update = true;
        break;
      case 'o':
        return TakeOutput(C, "-o", L + 1 < W.size() ? W.substr(L + 1) : Next());
      case 'I':
        return TakeIncludeDir(C, "-I", L + 1 < W.size() ? W.substr(L + 1) : Next());
      default:
        return Wrong(C, CommandLine::kUnknownOption, W);
    }
  }
  return true;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> Words) {
  CommandLine C;
  if (Words.size() == 1 && IsHelpWord(Words[0])) C.What = CommandLine::kHelp;
  if (Words.size() == 1 && IsVersionWord(Words[0])) C.What = CommandLine::kVersion;
  if (C.What != CommandLine::kUsage) return C;
  std::size_t I = 0;
  for (; I < Words.size(); ++I) {
    const std::string_view W = Words[I];
    if (W == "--") {
      C.AfterDashes = true;
      ++I;
      break;
    }
    // The platform's own help word (/? on Windows) is no specification:
    // among other words it is refused, as --help is.
    if (IsHelpWord(W)) {
      Wrong(C, CommandLine::kNotAlone, W);
      return C;
    }
    // The first word that is no option ends the options, so a later "-q" is a specification. A
    // lone "-" or an empty word also stops here, and the size test guards W[0].
    if (W.size() < 2 || W[0] != '-') break;
    if (!TakeOption(Words, I, C)) return C;
  }
  // Done after all options, so Markdown wins over the form set by --text in either order, while
  // Text keeps its line ends.
  if (C.Markdown) C.Form = DocForm::kMarkdown;
  C.Specs = Words.subspan(I);
  // --parents never climbs above the documentation folder.
  if (C.Parents) {
    for (std::string_view S : C.Specs) {
      // Only the folder part is tested; a specification without one passes.
      const std::size_t Dir = DirPartSize(S, DirSeparators());
      if (Dir != 0 && ClimbsUp(S.substr(0, Dir), DirSeparators())) {
        Wrong(C, CommandLine::kParentsClimb, S);
        return C;
      }
    }
  }
  // Options without a specification leave What at kUsage.
  if (!C.Specs.empty()) C.What = CommandLine::kRun;
  return C;
}

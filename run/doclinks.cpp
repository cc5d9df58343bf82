/*
 * Builds the relative paths and Markdown text that tie documentation files, sources and the index
 * together. RoleWriters holds one sink, one place and one converter, and For hands out pointers to
 * them, so each Markdown call overwrites the links set by the call before. IndexText goes over the
 * entries twice: the table pass keeps each documentation path in Docs, and the block pass reads it
 * back by the same position. BlockAnchors numbers repeated headings for that second pass.
 */
#include "run/doclinks.h"

#include <charconv>
#include <map>

#include "lib/markdown.h"
#include "lib/relpath.h"
#include "os/dirlist.h"

void PlaceOf(const Run& R, std::size_t F, std::string_view Name, MarkdownPlace& Where) {
  const ListedFolder& Folder = R.Found.Folders[F];
  const std::string_view Below = R.Found.BelowOf(Folder);
  // The documentation file's folder, as the committer makes it.
  std::string DocFolder(R.Options.OutputDir), Room;
  // An empty OutputDir gets no separator, since a lone leading one would make the path start at
  // the root.
  if (!DocFolder.empty()) DocFolder.push_back(DirSeparators()[0]);
  DocFolder.append(DocBelowOf(R.Found, R.Parents, Folder, Room));
  std::string Source(R.Found.Specs[Folder.Spec].Dir);
  Source.append(Below).append(Name);
  Where.SourceLink = RelativePath(DocFolder, Source, R.Cwd, DirSeparators());
  Where.FileName.assign(Name);
}

RoleWriters::RoleWriters(const Run& R) : run_(R) {
  if (!R.Options.From.empty()) from_.Open(R.Options.From);
}

DocWriters RoleWriters::For(std::size_t F, std::string_view Name) {
  DocWriters W{run_.Options.Form, &markdown_, &where_, from_.IsOpen() ? &from_ : nullptr};
  // Other forms skip this work, and where_ then keeps whatever it held.
  if (W.Form == DocForm::kMarkdown) PlaceOf(run_, F, Name, where_);
  return W;
}

namespace {

void AppendNumber(std::string& Out, std::size_t N) {
  // A 64-bit number has at most 20 digits, so to_chars cannot run out of room and its error code
  // is not looked at.
  char Digits[24];
  auto R = std::to_chars(Digits, Digits + sizeof Digits, N);
  Out.append(Digits, static_cast<std::size_t>(R.ptr - Digits));
}

// [Text](Target), the target a path from the index's folder.
void AppendLink(std::string& Out, std::string_view Text, std::string_view Target,
                std::string_view Anchor = {}) {
  Out.push_back('[');
  AppendMarkdownText(Out, Text);
  Out.append("](");
  AppendLinkTarget(Out, Target);
  if (!Anchor.empty()) Out.append("#").append(Anchor);
  Out.push_back(')');
}

// The anchors of a Markdown file's headings in document order, a repeat
// with -1, -2, ... as a code host gives them; those of its blocks in Blocks.
void BlockAnchors(const IndexEntry& E, std::vector<std::string>& Blocks) {
  std::map<std::string, std::size_t, std::less<>> Seen;
  auto Next = [&Seen](std::string_view Heading) {
    std::string A;
    AppendAnchor(A, Heading);
    // A new anchor starts at 0 and stays bare; for an anchor "a" met three times the results are
    // a, a-1, a-2.
    std::size_t& N = Seen[A];
    if (N > 0) {
      A.push_back('-');
      AppendNumber(A, N);
    }
    ++N;
    return A;
  };
  // These results are dropped: the calls only count the headings that stand before the blocks, so
  // that a block titled "Interface" gets the suffix -1.
  Next(E.Titles.Unit);
  Next("Interface");
  if (!E.Titles.Blocks.empty()) Next("Documentation");
  Blocks.clear();
  for (const std::string& B : E.Titles.Blocks) Blocks.push_back(Next(B));
}

}  // namespace

std::string IndexText(const std::vector<IndexEntry>& Entries, std::string_view Folder, bool Anchors,
                      std::string_view Cwd, std::string_view Seps) {
  std::string Out = "# Index\n\n";
  Out.append("| Unit | Source | Blocks | Functions/Procedures |\n");
  Out.append("| --- | --- | ---: | ---: |\n");
  std::vector<std::string> Docs;
  Docs.reserve(Entries.size());
  for (const IndexEntry& E : Entries) {
    Docs.push_back(RelativePath(Folder, E.Doc, Cwd, Seps));
    const std::string Source = RelativePath(Folder, E.Source, Cwd, Seps);
    Out.append("| ");
    AppendLink(Out, E.Titles.Unit, Docs.back());
    Out.append(" | ");
    AppendLink(Out, Source, Source);
    Out.append(" | ");
    AppendNumber(Out, E.Blocks);
    Out.append(" | ");
    if (E.Funcs < 0) Out.push_back('-');
    // The sign is already written, so only the magnitude is needed. Subtracting as unsigned gives
    // 5 for -5 and stays defined for the lowest 32-bit value, where a signed negation would
    // overflow.
    AppendNumber(Out, E.Funcs < 0 ? 0u - static_cast<std::uint32_t>(E.Funcs)
                                  : static_cast<std::uint32_t>(E.Funcs));
    Out.append(" |\n");
  }
  if (!Anchors) return Out;
  std::vector<std::string> Blocks;
  for (std::size_t I = 0; I < Entries.size(); ++I) {
    const IndexEntry& E = Entries[I];
    if (E.Titles.Blocks.empty()) continue;
    BlockAnchors(E, Blocks);
    Out.append("\n## ");
    AppendMarkdownText(Out, E.Titles.Unit);
    Out.append("\n\n");
    for (std::size_t B = 0; B < Blocks.size(); ++B) {
      Out.append("- ");
      AppendLink(Out, E.Titles.Blocks[B], Docs[I], Blocks[B]);
      Out.push_back('\n');
    }
  }
  return Out;
}

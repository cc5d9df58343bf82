// The Markdown form end to end, read as a code host reads it: each file the
// tool writes is rendered with cmark-gfm and the HTML is checked (the
// interface and the blocks as the text form holds them, a heading a block,
// every link leading to a file that exists, the index's anchors those of the
// rendered headings), and sources in a code page come out as UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/harness.h"

namespace {

std::string Sep() {
  return WindowsSide() ? "\\" : "/";
}

// The HTML cmark-gfm renders of the Markdown file Path, with GFM's tables.
std::string Rendered(const std::string& Path) {
  std::string Html;
  FILE* P = ::popen(("cmark-gfm -e table '" + Path + "'").c_str(), "r");
  if (P == nullptr) return Html;
  char Buf[4096];
  for (std::size_t N; (N = std::fread(Buf, 1, sizeof Buf, P)) > 0;) Html.append(Buf, N);
  EXPECT_EQ(::pclose(P), 0) << Path;
  return Html;
}

std::string Unescaped(std::string S) {
  const std::pair<std::string, std::string> Entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [From, To] : Entities)
    for (std::size_t At = 0; (At = S.find(From, At)) != std::string::npos; At += To.size())
      S.replace(At, From.size(), To);
  return S;
}

// The text of every element that Open begins and Close ends, in order.
std::vector<std::string> Inside(const std::string& Html, const std::string& Open,
                                const std::string& Close) {
  std::vector<std::string> Found;
  for (std::size_t At = 0; (At = Html.find(Open, At)) != std::string::npos;) {
    At += Open.size();
    const std::size_t End = Html.find(Close, At);
    Found.push_back(Unescaped(Html.substr(At, End - At)));
    At = End;
  }
  return Found;
}

// The headings' text in document order, whatever their level.
std::vector<std::string> Headings(const std::string& Html) {
  std::vector<std::string> Found;
  for (std::size_t At = 0; (At = Html.find("<h", At)) != std::string::npos; ++At) {
    const char L = Html[At + 2];
    if (L < '1' || L > '6' || Html[At + 3] != '>') continue;
    const std::size_t End = Html.find("</h", At);
    Found.push_back(Unescaped(Html.substr(At + 4, End - At - 4)));
  }
  return Found;
}

// The ids a code host gives headings of these texts: lower case, only
// letters, digits, spaces, - and _ kept, spaces as hyphens, -1, -2 for
// repeats.
std::vector<std::string> HostIds(const std::vector<std::string>& Texts) {
  std::vector<std::string> Ids;
  std::map<std::string, int> Seen;
  for (const std::string& T : Texts) {
    std::string Id;
    for (char C : T) {
      const auto U = static_cast<unsigned char>(C);
      if (U >= 0x80 || std::isalnum(U) || C == '-' || C == '_')
        Id.push_back(static_cast<char>(std::tolower(U)));
      else if (C == ' ')
        Id.push_back('-');
    }
    int& N = Seen[Id];
    Ids.push_back(N == 0 ? Id : Id + "-" + std::to_string(N));
    ++N;
  }
  return Ids;
}

std::string PercentDecoded(const std::string& S) {
  std::string D;
  for (std::size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '%' && I + 2 < S.size()) {
      D.push_back(static_cast<char>(std::stoi(S.substr(I + 1, 2), nullptr, 16)));
      I += 2;
    } else {
      D.push_back(S[I]);
    }
  }
  return D;
}

// Each link of the HTML rendered from the file in Folder: the file it
// leads to (a path from Folder) and its fragment.
struct Link {
  std::string File, Fragment;
};
std::vector<Link> Links(const std::string& Html) {
  std::vector<Link> Found;
  for (const std::string& Href : Inside(Html, "<a href=\"", "\"")) {
    const std::size_t Hash = Href.find('#');
    Found.push_back({PercentDecoded(Href.substr(0, Hash)),
                     Hash == std::string::npos ? "" : Href.substr(Hash + 1)});
  }
  return Found;
}

// A unit whose interface holds lines that would close a short fence, whose
// blocks are named by their opening line, by their first identifier and by
// their number, and whose markers are in and outside a block.
const std::string kFenced = Unix(Dos({"unit Fenced;",
                                      "{ ``` not at a line's start }",
                                      "interface",
                                      "```",
                                      "   ````` three spaces in",
                                      "~~~~",
                                      "    `````` four in: no fence",
                                      "procedure A(const S: string = '<&>');",
                                      "implementation",
                                      "(*- Open a *file*",
                                      "  S is <opened>",
                                      "```",
                                      "  [FUNCTION]",
                                      "-*)",
                                      "(*-",
                                      "",
                                      "[FUNCTION]",
                                      "  procedure B(x: Integer);",
                                      "-*)",
                                      "(*-",
                                      "-*)",
                                      "[FUNCTION]",
                                      "end."}));

}  // namespace

// The interface is the text form's, byte for byte, in a pascal code block
// that no line of it closes; each block is the text form's block under a
// heading of its own, with a link to its line.
TEST(Markdown, HoldsTheTextFormsInterfaceAndBlocksUnderHeadings) {
  TempDir Dir;
  WriteFile(Dir / "FENCED.PAS", kFenced);
  RunResult Text = RunIn(Dir.path(), {"--text=unix", "FENCED.PAS"});
  ASSERT_EQ(Text.exit_code, 0);
  RunResult R = RunIn(Dir.path(), {"--format=markdown", "FENCED.PAS"});
  ASSERT_EQ(R.exit_code, 0) << R.err;
  EXPECT_EQ(R.out, Banner() + Line("FENCED.PAS", "FENCED.md", 3) + Totals(3));
  EXPECT_EQ(R.err, "");
  const std::string Md = ReadFile(Dir / "FENCED.md");
  EXPECT_EQ(Md.find('\r'), std::string::npos);

  // The text form: the interface, then each block after an empty line, the
  // rule and an empty line.
  std::string Int = ReadFile(Dir / "FENCED.INT");
  std::string Rule;
  for (int I = 0; I < 78; ++I) Rule += "\xE2\x94\x80";
  const std::string Separator = "\n\n" + Rule + "\n\n";
  std::vector<std::string> Parts;
  for (std::size_t At; (At = Int.find(Separator)) != std::string::npos;) {
    Parts.push_back(Int.substr(0, At + 1));
    Int.erase(0, At + Separator.size());
  }
  Parts.push_back(Int);
  ASSERT_EQ(Parts.size(), 4u);

  const std::string Html = Rendered(Dir / "FENCED.md");
  EXPECT_EQ(Inside(Html, "<pre><code class=\"language-pascal\">", "</code></pre>"),
            std::vector<std::string>{Parts[0]});
  EXPECT_EQ(Inside(Html, "<pre><code class=\"language-text\">", "</code></pre>"),
            std::vector<std::string>(Parts.begin() + 1, Parts.end()));
  EXPECT_EQ(Headings(Html), (std::vector<std::string>{"Fenced", "Interface", "Documentation",
                                                      "Open a *file*", "procedure", "Block 3"}));
  EXPECT_EQ(Inside(Html, "<h3>", "</h3>").size(), 3u);
  std::vector<Link> L = Links(Html);
  ASSERT_EQ(L.size(), 4u);
  EXPECT_EQ(L[0].File, "FENCED.PAS");
  EXPECT_EQ(L[0].Fragment, "");
  EXPECT_EQ(L[1].Fragment, "L10");
  EXPECT_EQ(L[2].Fragment, "L15");
  EXPECT_EQ(L[3].Fragment, "L20");
  for (const Link& K : L) EXPECT_TRUE(Exists(Dir / K.File)) << K.File;
}

// A Unix text source with a few CR LF lines: each loses its CR, as in Unix
// text, however the lines are read.
TEST(Markdown, ACrLfInUnixTextLosesItsCr) {
  TempDir Dir;
  WriteFile(Dir / "M.PAS",
            "unit M;\ninterface\nA;\r\nB;\nC;\nimplementation\n(*- H\nx\r\ny\nz\n-*)\n");
  RunResult R = RunIn(Dir.path(), {"--format=markdown", "M.PAS"});
  ASSERT_EQ(R.exit_code, 0) << R.err;
  EXPECT_EQ(ReadFile(Dir / "M.md").find('\r'), std::string::npos);
  const std::string Html = Rendered(Dir / "M.md");
  EXPECT_EQ(Inside(Html, "<pre><code class=\"language-pascal\">", "</code></pre>"),
            std::vector<std::string>{"unit M;\nA;\nB;\nC;\n"});
  EXPECT_EQ(Inside(Html, "<pre><code class=\"language-text\">", "</code></pre>"),
            std::vector<std::string>{"x\ny\nz\n"});
}

// Over a tree with -o, every link of every file and of the index leads to a
// file that exists, and the index's anchors are the ids of the headings as
// rendered, repeats numbered; a file skipped is not listed.
TEST(Markdown, TheIndexOfATreeLinksEveryFileAndHeadingAsRendered) {
  TempDir Dir;
  ASSERT_EQ(::mkdir((Dir / "src").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((Dir / "src/sub dir").c_str(), 0755), 0);
  WriteFile(Dir / "src/A.PAS", kFenced);
  WriteFile(Dir / "src/A.PP", kFenced);  // its .md is A.PAS's: skipped
  WriteFile(Dir / "src/sub dir/B_1.PAS", Dos({"program Two;", "implementation", "(*- Open", "-*)",
                                              "(*- Open", "-*)", "(*- Interface", "-*)", "(*- Two",
                                              "-*)", "(*- [What] is `this`? #1 & <b>", "-*)"}));
  WriteFile(Dir / "src/sub dir/NONE.PAS", Dos({"unit None;", "interface", "implementation"}));
  RunResult R = RunIn(Dir.path(), {"--format=markdown", "-r", "-o", "doc", "--index", "src/*.P*"});
  ASSERT_EQ(R.exit_code, 0) << R.err;
  const std::string D = "doc" + Sep();
  EXPECT_EQ(R.out, Banner() + Line("A.PAS", D + "A.md", 3) +
                       Skipped("A.PP", D + "A.md", "the destination was written by this run") +
                       Line("sub dir" + Sep() + "B_1.PAS", D + "sub dir" + Sep() + "B_1.md") +
                       Line("sub dir" + Sep() + "NONE.PAS", D + "sub dir" + Sep() + "NONE.md") +
                       Totals(3));

  const std::string Index = Rendered(Dir / "doc/INDEX.md");
  EXPECT_EQ(Inside(Index, "<tr>", "</tr>").size(), 4u);     // the head and three files
  std::map<std::string, std::vector<std::string>> Anchors;  // of each file the index links
  for (const Link& K : Links(Index)) {
    ASSERT_TRUE(Exists(Dir / ("doc/" + K.File))) << K.File;
    if (!K.Fragment.empty()) Anchors[K.File].push_back(K.Fragment);
  }
  EXPECT_EQ(Anchors.size(), 2u);
  for (const auto& [File, Fragments] : Anchors) {
    const std::string Html = Rendered(Dir / ("doc/" + File));
    const std::vector<std::string> Ids = HostIds(Headings(Html));
    // Those of the blocks: past the title, Interface and Documentation.
    EXPECT_EQ(Fragments, std::vector<std::string>(Ids.begin() + 3, Ids.end())) << File;
  }
  EXPECT_EQ(Anchors["sub dir/B_1.md"], (std::vector<std::string>{"open", "open-1", "interface-1",
                                                                 "two-1", "what-is-this-1--b"}));
  for (const char* Md : {"doc/A.md", "doc/sub dir/B_1.md", "doc/sub dir/NONE.md"}) {
    const std::string Path = Md;
    const std::string Folder = Path.substr(0, Path.rfind('/') + 1);
    for (const Link& K : Links(Rendered(Dir / Path)))
      EXPECT_TRUE(Exists(Dir / (Folder + K.File))) << Md << ": " << K.File;
  }
}

// With --parents the files go below the specifications' folders too, into
// the current folder or below -o: the links of each file and of the index
// still lead to the sources and the files.
TEST(Markdown, TheLinksLeadToTheFilesWithParents) {
  for (const std::string& Out : {std::string(), std::string("doc")}) {
    TempDir Dir;
    ASSERT_EQ(::mkdir((Dir / "src").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((Dir / "src/a").c_str(), 0755), 0);
    WriteFile(Dir / "src/a/X.PAS", kFenced);
    std::vector<std::string> Args = {"--format=markdown", "--parents", "--index", "src/a/*.PAS"};
    if (!Out.empty()) Args.insert(Args.begin(), {"-o", Out});
    RunResult R = RunIn(Dir.path(), Args);
    ASSERT_EQ(R.exit_code, 0) << R.err;
    const std::string Top = Out.empty() ? "" : Out + "/";
    for (const std::string& Md : {Top + "INDEX.md", Top + "src/a/X.md"}) {
      const std::string Folder = Md.substr(0, Md.rfind('/') + 1);
      const std::vector<Link> L = Links(Rendered(Dir / Md));
      EXPECT_FALSE(L.empty()) << Md;
      for (const Link& K : L) EXPECT_TRUE(Exists(Dir / (Folder + K.File))) << Md << ": " << K.File;
    }
  }
}

// Text in code page 437 is UTF-8 in the Markdown form and in Unix text with
// --from, said and kept as it is without; DOS text is never converted.
TEST(Markdown, ACodePageBecomesUtf8WithFrom) {
  TempDir Dir;
  // "Gr\x81\xE1" "e \xC4\xC4 caf\x82": Grüße ── café
  WriteFile(Dir / "CP.PAS", Dos({"unit Cp;", "interface",
                                 "{ Gr\x81\xE1"
                                 "e \xC4\xC4 caf\x82 }",
                                 "implementation", "(*- \x9C price", "  caf\x82", "-*)"}));
  const std::string Utf8 =
      "{ Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x94\x80\xE2\x94\x80 caf\xC3\xA9 }";
  RunResult R = RunIn(Dir.path(), {"--format=markdown", "--from=cp437", "CP.PAS"});
  ASSERT_EQ(R.exit_code, 0) << R.err;
  EXPECT_EQ(R.err, "");
  const std::string Html = Rendered(Dir / "CP.md");
  EXPECT_EQ(Inside(Html, "<pre><code class=\"language-pascal\">", "</code></pre>"),
            std::vector<std::string>{"unit Cp;\n" + Utf8 + "\n"});
  EXPECT_EQ(Inside(Html, "<h3>", "</h3>"), std::vector<std::string>{"\xC2\xA3 price"});
  EXPECT_EQ(Inside(Html, "<pre><code class=\"language-text\">", "</code></pre>"),
            std::vector<std::string>{"  caf\xC3\xA9\n"});

  R = RunIn(Dir.path(), {"--text=unix", "--from=cp437", "CP.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(ReadFile(Dir / "CP.INT").substr(0, 9 + Utf8.size() + 1), "unit Cp;\n" + Utf8 + "\n");
  R = RunIn(Dir.path(), {"--from=cp437", "CP.PAS"});
  EXPECT_EQ(ReadFile(Dir / "CP.INT").substr(0, 10), "unit Cp;\r\n");
  EXPECT_NE(ReadFile(Dir / "CP.INT")
                .find("Gr\x81\xE1"
                      "e"),
            std::string::npos);
  EXPECT_EQ(R.err, "");

  // Without --from, the bytes are kept and the note names it.
  for (const std::vector<std::string>& Args :
       {std::vector<std::string>{"--format=markdown", "CP.PAS"},
        std::vector<std::string>{"--text=unix", "CP.PAS"}}) {
    R = RunIn(Dir.path(), Args);
    EXPECT_EQ(R.exit_code, 0);
    EXPECT_EQ(ErrLines(R.err),
              std::vector<std::string>{"trevant: CP.PAS: its text is not UTF-8 and was written as "
                                       "it is; name its code page with --from, for example "
                                       "--from=cp437"})
        << Args[0];
  }
  EXPECT_NE(ReadFile(Dir / "CP.md")
                .find("Gr\x81\xE1"
                      "e"),
            std::string::npos);
}

// The index is written as any documentation file: over no source of the
// run and through no link; either is a skip, said and counted.
TEST(Markdown, TheIndexIsWrittenWithTheChecksOfADocumentationFile) {
  TempDir Dir;
  WriteFile(Dir / "FOO.PAS", kFenced);
  RunResult R = RunIn(Dir.path(), {"-s", "--index=FOO.PAS", "FOO.PAS"});
  EXPECT_EQ(R.exit_code, 1);
  EXPECT_EQ(ReadFile(Dir / "FOO.PAS"), kFenced);
  EXPECT_EQ(ErrLines(R.err), std::vector<std::string>{
                                 "trevant: FOO.PAS: skipped: the destination is the source file"});
  // With the text form the index links the .INT files, without anchors; a
  // name given is a path from the current folder, whatever -o says.
  // An index there before, longer, is written over and cut.
  WriteFile(Dir / "out.md", std::string(100000, 'x'));
  R = RunIn(Dir.path(), {"-o", "doc", "--index=out.md", "FOO.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  const std::string Html = Rendered(Dir / "out.md");
  std::vector<Link> L = Links(Html);
  ASSERT_EQ(L.size(), 2u);
  EXPECT_EQ(L[0].File, "doc/FOO.INT");
  EXPECT_EQ(L[1].File, "FOO.PAS");
  for (const Link& K : L) EXPECT_TRUE(Exists(Dir / K.File)) << K.File;
  EXPECT_EQ(Html.find("<h2>"), std::string::npos);
  EXPECT_EQ(ReadFile(Dir / "out.md").find("xxxx"), std::string::npos);
  if (WindowsSide()) return;
  WriteFile(Dir / "elsewhere", "keep");
  ASSERT_EQ(::symlink("elsewhere", (Dir / "INDEX.md").c_str()), 0);
  R = RunIn(Dir.path(), {"--format=markdown", "--index", "FOO.PAS"});
  EXPECT_EQ(R.exit_code, 0);
  EXPECT_EQ(ReadFile(Dir / "elsewhere"), "keep");
  EXPECT_EQ(ErrLines(R.err),
            std::vector<std::string>{"trevant: INDEX.md: skipped: the destination is a link"});
}

// Where the links of the Markdown form and of the index go: the path of a
// match's source from its documentation file's folder, a role's writers of
// the run's form with their links placed, and the index of a run: a table
// of every file documented, in run order, and each unit's block headings as
// links to the anchors a code host gives them.
#ifndef TREVANT_RUN_DOCLINKS_H_
#define TREVANT_RUN_DOCLINKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/markdownsink.h"
#include "document/source.h"
#include "os/codepage.h"
#include "run/run.h"

// Where the links of match Name of the listed folder F of R go: the
// source's path from its documentation file's folder, and its file name.
void PlaceOf(const Run& R, std::size_t F, std::string_view Name, MarkdownPlace& Where);

// The writers of R's form that one role (the committer, or a reader) uses:
// the Markdown writer, where its links go, the converter of --from.
class RoleWriters {
 public:
  explicit RoleWriters(const Run& R);
  // The writers of match Name of the listed folder F, valid until the next
  // call.
  DocWriters For(std::size_t F, std::string_view Name);

 private:
  const Run& run_;
  MarkdownSink markdown_;
  MarkdownPlace where_;
  OsCodePage from_;
};

// One file the run documented: its documentation file's and its source's
// paths as the console names them, what names it in the index, its blocks
// and its markers.
struct IndexEntry {
  std::string Doc, Source;
  DocTitles Titles;  // in Markdown, also the block headings
  std::size_t Blocks = 0;
  std::int32_t Funcs = 0;
};

// The index of Entries as Markdown, for an index in the folder Folder (as
// the console names it); with Anchors (the Markdown form) each unit's block
// headings follow as links to their anchors. Cwd and Seps as RelativePath's.
std::string IndexText(const std::vector<IndexEntry>& Entries, std::string_view Folder, bool Anchors,
                      std::string_view Cwd, std::string_view Seps);

#endif  // TREVANT_RUN_DOCLINKS_H_

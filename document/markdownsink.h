// The writer of the Markdown form: the unit's name as the title, a link to
// the source with its count of markers, the heading and interface text in a
// fenced pascal block, and each documentation block under a heading of its
// own with a link to its first line, in a fenced text block. UTF-8 with LF
// line ends; a fence is longer than any fence inside its text.
#ifndef TREVANT_DOCUMENT_MARKDOWNSINK_H_
#define TREVANT_DOCUMENT_MARKDOWNSINK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/docsink.h"
#include "os/codepage.h"
#include "text/textout.h"

// Where a Markdown file's links go and what names it when its heading
// names nothing.
struct MarkdownPlace {
  std::string SourceLink;  // the source's path from the .md file's folder
  std::string FileName;    // the source's file name
};

// What the index lists of a Markdown file: its title and its block headings,
// in order.
struct DocTitles {
  std::string Unit;
  std::vector<std::string> Blocks;
};

// A writer held for the whole run (its buffers serve every file): for each
// file, Begin, the calls of a form's writer (see DocSink), then Finish. The
// file is written at Finish, once the marker count is known.
class MarkdownSink {
 public:
  // Writes the next file to FO, about the source at Where; From, when set,
  // converts the source's text to UTF-8.
  void Begin(TextOut& FO, const MarkdownPlace& Where, OsCodePage* From);

  void Lines(std::string_view Run, LineEnds Ends);
  void Line(std::string_view T, bool Cut);
  void InterfaceEnd() { in_interface_ = false; }
  void StartBlock(std::size_t Number, std::string_view Opening);
  void EndBlock(BlockEnd How);
  void End();

  // Writes the file, with Funcs the source's marker lines, and gives its
  // titles; false when, without a code page, the text written is not UTF-8
  // throughout (converted from one, it is).
  bool Finish(std::int32_t Funcs, DocTitles& Titles);

 private:
  void Add(std::string_view Bytes);

  TextOut* fo_ = nullptr;
  const MarkdownPlace* where_ = nullptr;
  OsCodePage* from_ = nullptr;
  bool in_interface_ = true, in_block_ = false;
  std::string interface_;  // the heading and interface text, LF lines
  std::string block_;      // the lines of the block at work
  std::string body_;       // the blocks written so far, under their headings
  std::string head_;       // the file's text before and after its interface
  std::string heading_;    // the block's heading, when its opening line gives one
  std::size_t line_ = 0;   // the block's first line in the source
  std::size_t blocks_ = 0;
  std::vector<std::string> titles_;
};

#endif  // TREVANT_DOCUMENT_MARKDOWNSINK_H_

// Reading one source, the same for every role: opened in its listed folder
// (a regular file only), then, once the caller's Begin agrees, read and
// extracted into a TextOut. The outcome is a value: the open error, or the
// file's stamp, what the extractor gave, what the text showed of itself, and
// a failure of the source part way.
#ifndef TREVANT_DOCUMENT_SOURCE_H_
#define TREVANT_DOCUMENT_SOURCE_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "document/extractor.h"
#include "document/includes.h"
#include "document/markdownsink.h"
#include "document/textsink.h"
#include "lib/runerror.h"
#include "os/osfile.h"
#include "text/textin.h"
#include "text/textout.h"

// The documentation file's buffer, written each time it is full: a file
// prepared ahead in memory and written through it reaches the disk in the
// writes a file read by the run itself takes.
inline constexpr std::size_t kDocBuffer = 256 * 1024;

// The writers of the run's form: the form; for Markdown its writer, held
// between files, and where the file's links go; and, when set, the code
// page the sources' text is converted from in the forms that are UTF-8.
struct DocWriters {
  DocForm Form = DocForm::kDosText;
  MarkdownSink* Markdown = nullptr;
  const MarkdownPlace* Where = nullptr;
  OsCodePage* From = nullptr;
};

struct SourceOutcome {
  OsError OpenError;                  // the source could not be opened: nothing else is set
  FileStamp Stamp;                    // the file read
  bool Begun = false;                 // Begin agreed: the source was read
  std::optional<RunError> ReadError;  // reading or closing the source failed
  Extracted Extract;
  TextFacts Facts;
  IncludeReport Included;  // read with Includes: what following them gave
  // In a UTF-8 form without a code page: text written was not UTF-8.
  bool NotUtf8 = false;
  DocTitles Titles;  // in Markdown, the unit's title and block headings
};

// Opens Name in In, then calls Begin(Outcome) with the stamp known; when it
// answers true, reads and extracts the source with FI into FO in W's form, else
// closes it. A failure of the source is kept in the outcome; one of FO raises.
// With Includes, the source is read with the files it includes, looked for
// where Includes was placed. HoldLimit bounds the lines the extractor holds
// (see ExtractUnit).
template <class BeginFn>
SourceOutcome ReadSource(const OsFolder& In, std::string_view Name, TextIn& FI, TextOut& FO,
                         const DocWriters& W, BeginFn&& Begin, IncludeReader* Includes = nullptr,
                         std::size_t HoldLimit = ~std::size_t{0}) {
  SourceOutcome Out;
  OsOpenedFile F = OsOpenRead(In, Name);
  if (F.Error) {
    Out.OpenError = F.Error;
    return Out;
  }
  Out.Stamp = F.Stamp;
  FI.Open(std::move(F.File));
  try {
    Out.Begun = Begin(static_cast<const SourceOutcome&>(Out));
    const bool Markdown = W.Form == DocForm::kMarkdown;
    TextSink Text(FO, W.Form, W.From);
    if (Markdown) W.Markdown->Begin(FO, *W.Where, W.From);
    DocSink To = Markdown ? DocSink(*W.Markdown) : DocSink(Text);
    if (Out.Begun && Includes != nullptr) {
      Includes->Begin(FI, Out.Stamp.Id);
      Out.Extract = ExtractUnit(*Includes, To, true, true, HoldLimit);
      Out.Facts = Includes->Facts();
      Includes->Finish(Out.Included);
    } else if (Out.Begun) {
      Out.Extract = ExtractUnit(FI, To, true, true, HoldLimit);
      Out.Facts = FI.Facts();
    }
    if (Out.Begun && Markdown) {
      Out.NotUtf8 = !W.Markdown->Finish(Out.Extract.ThisFuncs, Out.Titles);
    } else {
      Out.NotUtf8 = Text.NotUtf8();
    }
    FI.Close();
  } catch (const RunError& E) {
    FI.Abandon();
    if (Includes != nullptr) Includes->Abandon();
    if (E.Unit != kSourceUnit) throw;
    Out.ReadError = E;
  }
  return Out;
}

#endif  // TREVANT_DOCUMENT_SOURCE_H_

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
#include "document/textsink.h"
#include "lib/runerror.h"
#include "os/osfile.h"
#include "text/textin.h"
#include "text/textout.h"

// The documentation file's buffer, written each time it is full: a file
// prepared ahead in memory and written through it reaches the disk in the
// writes a file read by the run itself takes.
inline constexpr std::size_t kDocBuffer = 256 * 1024;

struct SourceOutcome {
  OsError OpenError;                  // the source could not be opened: nothing else is set
  FileStamp Stamp;                    // the file read
  bool Begun = false;                 // Begin agreed: the source was read
  std::optional<RunError> ReadError;  // reading or closing the source failed
  Extracted Extract;
  TextFacts Facts;
  IncludeReport Included;  // read with Includes: what following them gave
};

// Opens Name in In, then calls Begin(Outcome) with the stamp known; when it
// answers true, reads and extracts the source with FI into FO in Form, else
// closes it. A failure of the source is kept in the outcome; one of FO raises.
// With Includes, the source is read with the files it includes, looked for
// where Includes was placed. HoldLimit bounds the lines the extractor holds
// (see ExtractUnit).
template <class BeginFn>
SourceOutcome ReadSource(const OsFolder& In, std::string_view Name, TextIn& FI, TextOut& FO,
                         DocForm Form, BeginFn&& Begin, IncludeReader* Includes = nullptr,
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
    TextSink To(FO, Form);
    if (Out.Begun && Includes != nullptr) {
      Includes->Begin(FI, Out.Stamp.Id);
      Out.Extract = ExtractUnit(*Includes, To, true, true, HoldLimit);
      Out.Facts = Includes->Facts();
      Includes->Finish(Out.Included);
    } else if (Out.Begun) {
      Out.Extract = ExtractUnit(FI, To, true, true, HoldLimit);
      Out.Facts = FI.Facts();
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

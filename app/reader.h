// A reader ahead of the committer: prepares a match of the listing by
// reading its source in the listed folder, as the committer would, into the
// match's slot. It opens nothing by name but through the folders the listing
// holds, and hands back what it cannot take (no descriptors, no open file,
// no room): the committer then reads that match itself.
#ifndef TREVANT_APP_READER_H_
#define TREVANT_APP_READER_H_

#include <cstddef>
#include <vector>

#include "app/docsink.h"
#include "app/includes.h"
#include "app/listing.h"
#include "app/readahead.h"
#include "text/textin.h"
#include "text/textout.h"

class SourceReader : public Preparer {
 public:
  // Prepares documents in the form Form, as the run writes them; with
  // IncludeDirs, the -I folders, following includes as the run does, never
  // into Docs, the run's documentation files.
  SourceReader(const Listing& L, DocForm Form, const std::vector<OsFolder>* IncludeDirs = nullptr,
               const DocFiles* Docs = nullptr)
      : listing_(L), form_(Form), include_dirs_(IncludeDirs), docs_(Docs) {}
  Prepared::State Prepare(std::size_t I, Prepared& P) override;

 private:
  const Listing& listing_;
  DocForm form_;
  SourceFolder folder_;
  TextIn fi_{kSourceUnit};
  TextOut fo_{kDocUnit, 4096};
  const std::vector<OsFolder>* include_dirs_;
  const DocFiles* docs_;
  IncludeReader includes_;
};

#endif  // TREVANT_APP_READER_H_

// A reader ahead of the committer: prepares a match of the listing by
// reading its source in the listed folder, as the committer would, into the
// match's slot. It opens nothing by name but through the folders the listing
// holds, and hands back what it cannot take (no descriptors, no open file,
// no room): the committer then reads that match itself.
#ifndef TREVANT_RUN_READER_H_
#define TREVANT_RUN_READER_H_

#include <cstddef>

#include "document/includes.h"
#include "find/listing.h"
#include "run/doclinks.h"
#include "run/readahead.h"
#include "run/run.h"
#include "text/textin.h"
#include "text/textout.h"

class SourceReader : public Preparer {
 public:
  // Prepares the matches of R's listing as R's committer writes them, in
  // the run's form, following includes as the run does, never into the
  // run's documentation files. It reads only what is fixed before readers
  // start: the listing, the options, the -I folders and the documentation
  // files. Folders: how many folders on the way to includes it holds.
  SourceReader(const Run& R, std::size_t Folders) : run_(R), writers_(R) {
    includes_.HoldFolders(Folders);
  }
  Prepared::State Prepare(std::size_t I, Prepared& P) override;
  // The most a reader holds of a block's lines until its end is known.
  static constexpr std::size_t kHold = 64 * 1024;

 private:
  const Run& run_;
  SourceFolder folder_;
  TextIn fi_{kSourceUnit};
  TextOut fo_{kDocUnit, 4096};
  IncludeReader includes_;
  RoleWriters writers_;
};

#endif  // TREVANT_RUN_READER_H_

// A reader ahead of the committer: prepares a match of the listing by
// reading its source in the listed folder, as the committer would, into the
// match's slot. It opens nothing by name but through the folders the listing
// holds, and hands back what it cannot take (no descriptors, no open file,
// no room): the committer then reads that match itself.
#ifndef TREVANT_APP_READER_H_
#define TREVANT_APP_READER_H_

#include <cstddef>

#include "app/listing.h"
#include "app/readahead.h"
#include "text/textin.h"
#include "text/textout.h"

class SourceReader : public Preparer {
 public:
  // Prepares documents in the text Ends, as the run writes them.
  SourceReader(const Listing& L, LineEnds Ends) : listing_(L) { fo_.SetEnds(Ends); }
  Prepared::State Prepare(std::size_t I, Prepared& P) override;

 private:
  const Listing& listing_;
  SourceFolder folder_;
  TextIn fi_{kSourceUnit};
  TextOut fo_{kDocUnit, 4096};
};

#endif  // TREVANT_APP_READER_H_

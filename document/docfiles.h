// The documentation files of a run, by name: for every match of the listing
// whose name allows one, its documentation file's name in the documentation
// folder of its listed folder, known before the first file is written. So
// every role can tell, before it reads an include, that the file is one the
// run writes, wrote or will write, whatever exists on disk at that moment.
// Collected once by the run; read by readers and the committer at once.
#ifndef TREVANT_DOCUMENT_DOCFILES_H_
#define TREVANT_DOCUMENT_DOCFILES_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "find/listing.h"
#include "os/osfile.h"

class DocFiles {
 public:
  // The documentation files of the matches of L, whose documentation folders
  // are at the listed folders' paths below Root (identity RootId), after the
  // path Parents gives for their specification when Parents is set. L, Root
  // and Parents must outlast the value.
  void Collect(const Listing& L, const OsFolder& Root, const FileId& RootId,
               std::string_view Extension = ".INT",
               const std::vector<std::string>* Parents = nullptr);
  // True when Name in the folder In is the documentation file of a match: In
  // is the documentation folder of a listed folder that has a match of that
  // documentation name (names compared as the file system compares them).
  // A documentation folder that cannot be entered for want of descriptors or
  // memory sets *Short (when none is set yet): the answer is then unknown.
  bool Holds(const OsFolder& In, std::string_view Name, OsError* Short) const;

 private:
  struct Entry {
    std::string Name;  // the documentation file's name, as compared
    std::uint32_t Folder = 0;
  };
  std::vector<Entry> entries_;  // in the order of their names
  const Listing* listing_ = nullptr;
  const OsFolder* root_ = nullptr;
  std::span<const std::string> parents_;
  FileId root_id_;
  bool fold_ = false;
};

#endif  // TREVANT_DOCUMENT_DOCFILES_H_

// The committer: the run's one writer, which takes the matches of the
// listing in order and, at each match's turn, makes its documentation folder
// where missing, creates its documentation file (or meets the skip an
// existing name gives), writes it from the source as a reader prepared it
// (when the source is still that file) or as it reads it now, closes it,
// writes the match's progress line and adds its markers to the run's total.
#ifndef TREVANT_RUN_COMMIT_H_
#define TREVANT_RUN_COMMIT_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/extractor.h"
#include "document/includes.h"
#include "document/skip.h"
#include "document/source.h"
#include "find/listing.h"
#include "run/depsfile.h"
#include "run/destination.h"
#include "run/doclinks.h"
#include "run/readahead.h"
#include "run/run.h"
#include "text/textin.h"
#include "text/textout.h"

// What committing one match gave: its skip, or what the extractor gave,
// what its text showed of itself and the includes that were not followed.
struct Committed {
  Skip Why = Skip::kNone;
  Extracted Extract;
  TextFacts Facts;
  std::vector<IncludeNote> Unfollowed;
  std::size_t Unopened = 0;  // of those, the includes that could not be opened
  bool NotUtf8 = false;      // in a UTF-8 form without a code page: not UTF-8
  DocTitles Titles;          // in Markdown, the unit's title and block headings
};

// The committer of run R, with its own folders and buffers: one source and
// one documentation file are open at a time, and the buffers serve every
// file of the run. Failures of its files raise the run's RunError.
class Committer {
 public:
  explicit Committer(Run& R);
  Committer(const Committer&) = delete;
  Committer& operator=(const Committer&) = delete;

  // The documentation folders start in Root, held, the folder the user
  // named Named (-o), rather than in the current folder.
  void StartIn(OsFolder Root, std::string_view Named);

  // Documents the matches of the run's listing in order (or ends the run
  // with a listing's error at its turn), writes the index when asked, then
  // prints the total. WildCards are the words the specifications were given
  // as.
  void DocumentMatches(std::span<const std::string_view> WildCards);

 private:
  // Writes the documentation file OutFile, in the destination's folder, from
  // the source Name of the listed folder F, as P prepared it when P is set
  // and its source is unchanged.
  Committed GrabInterface(std::size_t F, std::string_view Name, std::string_view OutFile,
                          const Prepared* P);

  // The skip that the names of match Name (in the listed folder F) and of
  // its documentation file OutFile give before the source is opened, as far
  // as a look at them tells; for a committer that would otherwise wait for a
  // reader.
  Skip SkipBeforeOpen(std::size_t F, std::string_view Name, std::string_view OutFile);

  void HoldWays();
  void WriteIndex();
  std::string_view DocBelow(const ListedFolder& F);
  void AddRule(std::size_t F, const SourceOutcome& S);
  void WriteDeps();
  bool IsSourceOfRun(const FileId& Id, std::string_view Name) const;
  bool HoldsAlready(const OsFolder& In, std::string_view Name, const FileId& Id,
                    std::string_view Want);
  // What a look at a name that is taken says: a skip, or to leave the file
  // as it is; neither, to open it over.
  struct Taken {
    Skip Why = Skip::kNone;
    bool Leave = false;
  };
  template <class LookFn>
  Taken CreateOrOver(const OsFolder& In, std::string_view Name, LookFn&& Look);
  Skip WriteRunFile(const OsFolder& In, std::string_view Name, std::string_view Text, bool Keep);
  void DocumentOne(ReadAhead& Ahead, std::size_t F, std::size_t I, Skip FolderSkip);
  Skip OpenDest(std::string_view OutFile, const FileId& Source, const std::int64_t* NotBefore);
  Skip SkipUnopened(std::string_view Name, std::string_view OutFile, bool SourceFolderHeld) const;
  IncludePlace CommitterPlace(std::size_t F) const;
  bool StillTheSource(std::size_t F, std::string_view Name, std::string_view OutFile,
                      const Prepared& P);

  Run& run_;
  SourceFolder sources_;  // the listed folder of the source at work
  Destination dest_;      // and its documentation folder
  // How the documentation folders' root is named before a path on the
  // console: empty for the current folder, the -o folder and a separator.
  std::string doc_prefix_;
  TextIn FI{kSourceUnit};
  IncludeReader includes_;  // with includes followed, FI read with its includes
  TextOut FO{kDocUnit, kDocBuffer};
  // Room for a name as shown and a line for people, kept for the whole run
  // so that a file costs no allocation for them.
  std::string shown_, said_;
  RoleWriters writers_;
  std::vector<IndexEntry> index_;  // with --index, what it lists
  // The documentation folder's path below the root, with --parents.
  std::string doc_below_;
  // With -u: the documentation file at work was left as it is (its
  // contents last written at left_modified_).
  bool left_ = false;
  std::int64_t left_modified_ = 0;
  FileId left_id_;
  DepsRules deps_;                          // with --deps, the rules of the files documented so far
  SayFn silent_ = [](std::string_view) {};  // where a quiet run's notes go
};

#endif  // TREVANT_RUN_COMMIT_H_

// The listing of a run: the ordinary files that match each file
// specification (a directory part, then a name pattern with * and ?), taken
// once when the run starts. Within a folder its matches come in byte order;
// with Recursive, then its subfolders in byte order, depth first (hidden
// folders and links to folders are not entered). The listing holds each
// specification's folder open from its listing to the run's end (up to
// kHeldRoots of them, as the run's budget lends; specifications of one folder
// share one), and knows the
// identity of every folder it listed, so that every role opens its sources
// in exactly the folders listed.
#ifndef TREVANT_FIND_LISTING_H_
#define TREVANT_FIND_LISTING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "find/folderway.h"
#include "lib/budget.h"
#include "lib/fileidset.h"
#include "lib/namelist.h"
#include "lib/runerror.h"
#include "os/dirlist.h"
#include "os/osfile.h"

// A specification's folder, as typed, with its identity; held when Held is.
struct ListedRoot {
  std::string Dir;
  FileId Id;
  OsFolder Held;
};

// Folders below a specification that could not be opened, and why. Few
// specifications have any, so one that has none costs a pointer.
class UnopenedFolders {
 public:
  using Entry = std::pair<std::string, OsError>;
  void emplace_back(std::string Path, OsError Why) {
    if (!list_) list_ = std::make_unique<std::vector<Entry>>();
    list_->emplace_back(std::move(Path), Why);
  }
  std::size_t size() const { return list_ ? list_->size() : 0; }
  const Entry* begin() const { return list_ ? list_->data() : nullptr; }
  const Entry* end() const { return list_ ? list_->data() + list_->size() : nullptr; }

 private:
  std::unique_ptr<std::vector<Entry>> list_;
};

// One specification of the run. A run holds one for each word, so its
// numbers are 32 bits.
struct ListedSpec {
  // The specification up to its last directory separator, as typed, and the
  // rest, the name pattern: views of the word given, which outlives the
  // listing, so that a word costs no copy of itself.
  std::string_view Dir, Pattern;
  std::uint32_t Root = 0;                        // its folder, Listing::Roots[Root]
  std::uint32_t FirstFolder = 0, EndFolder = 0;  // its folders, Listing::Folders[First, End)
  std::uint32_t FirstName = 0;                   // where its names begin in Listing::Names
  // The folder could not be opened (no matches): why, for people; the search
  // itself is not an error.
  OsError OpenError;
  // The listing failed (no matches): the run's error at the specification's
  // turn, in the operation ErrorOp. A folder read part way, or the system
  // out of descriptors or memory: the tree would be incomplete for a reason
  // that is not the tree's.
  OsError Error;
  IoOp ErrorOp = kOpRead;
  // Matches left out because an earlier specification listed their files.
  std::uint32_t Repeats = 0;
  // Folders below it that could not be opened, and why: their files are not listed.
  UnopenedFolders Unopened;
};

// A folder that holds matches.
struct ListedFolder {
  // Its path below its specification's folder (Listing::BelowOf), each
  // folder's name followed by the platform's separator; "" for that folder
  // itself. Kept in one text for all folders: a word costs no string.
  std::uint32_t BelowAt = 0, BelowSize = 0;
  FileId Id;                         // its identity when listed
  std::uint32_t Spec = 0;            // its specification, Listing::Specs[Spec]
  std::uint32_t First = 0, End = 0;  // its matches, Listing::Names[First, End)
};

// Every name belongs to exactly one listed folder, and the folders' ranges
// follow one another: the names are in the order they are documented.
struct Listing {
  std::vector<ListedSpec> Specs;
  std::vector<ListedFolder> Folders;
  std::vector<ListedRoot> Roots;
  NameList Names;         // the matching names, as stored
  std::string BelowText;  // the folders' paths below their specifications' folders
  // With more than one specification: the files listed so far, so that a
  // file an earlier specification matched is not listed again.
  FileIdSet Seen;
  // Where below a specification's folder its listing failed with Error,
  // when not in that folder itself: the specification and the path.
  std::vector<std::pair<std::size_t, std::string>> FailedBelow;
  void Clear();
  // The listed folder of match I.
  std::size_t FolderOf(std::size_t I) const;
  // Its path below its specification's folder.
  std::string_view BelowOf(const ListedFolder& F) const {
    return std::string_view(BelowText).substr(F.BelowAt, F.BelowSize);
  }
};

// The path below the documentation folder where the documentation of the
// listed folder F goes: F's path below its specification's folder, after
// Parents[F.Spec] when Parents is not empty (--parents). Room holds it when
// it is not a part of L's own text.
std::string_view DocBelowOf(const Listing& L, std::span<const std::string> Parents,
                            const ListedFolder& F, std::string& Room);

// Adds to L the listing of every specification of Specs, in their order,
// each used whole; with Recursive, of the folders below its folder too. The
// specifications of one directory part (as typed) share its folder, opened
// and read once: each is matched against that one reading, a pattern without
// wildcards through an index of its names. With more than one
// specification, a file that an earlier one listed is left out. The folders
// held, and the levels a walk holds, are those Budget lends. A folder below
// a specification's own whose name matches a pattern of ExcludeDirs is not
// entered. The words of Specs must outlive L.
void ListMatches(std::span<const std::string_view> Specs, bool Recursive, DescriptorBudget& Budget,
                 Listing& L, std::span<const std::string_view> ExcludeDirs = {});

// F, when it is the folder listed as Listed; else the error that the folder
// found there is no longer that one (OsError::NotTheFolderListed).
OsOpenedFolder AsListed(OsOpenedFolder F, const FileId& Listed);

// The listed folder of the matches at work, for one role (a reader or the
// committer): entered from its specification's folder as the listing holds
// it, never through a link, and checked to be the very folder listed.
class SourceFolder {
 public:
  // Holds the listed folder F of L, or the error of entering it, which is
  // then the open error of every match in it. A folder already held is kept,
  // and so are the folders on the way that F shares with it, of which Hold
  // (1 unless told) stay open: the listed folder and those above it.
  OsError Enter(const Listing& L, std::size_t F);
  void Hold(std::size_t Levels) { way_.Hold(Levels); }
  const OsFolder& Folder() const { return error_ ? none_ : way_.End(*from_); }
  // The specification's folder the way starts from: the listing's, or this
  // role's own, opened again by name. Valid while Folder() is.
  const OsFolder& Root() const { return error_ ? none_ : *from_; }

 private:
  std::size_t at_ = ~std::size_t{0};
  std::size_t root_at_ = ~std::size_t{0};  // the root of the way
  OsFolder root_;  // the specification's folder, when the listing does not hold it
  const OsFolder* from_ = &root_;
  FolderWay way_;  // the folders below it
  OsFolder none_;
  OsError error_;
};

#endif  // TREVANT_FIND_LISTING_H_

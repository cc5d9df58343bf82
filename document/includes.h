// Following include directives: a source read as one text with the files its
// include directives name, each a TextIn of its own (its own DOS or Unix
// text, its own 255-byte cut and Ctrl-Z), looked for only in folders held
// open. An include that cannot be followed stays a line, with a note; every
// look at a name is kept, so that the committer can tell a reader's work is
// still what it would read itself.
#ifndef TREVANT_DOCUMENT_INCLUDES_H_
#define TREVANT_DOCUMENT_INCLUDES_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/docfiles.h"
#include "find/folderway.h"
#include "find/listing.h"
#include "lib/includedirective.h"
#include "os/osfile.h"
#include "text/linescan.h"
#include "text/textin.h"

// The folders a role looks for includes in: the specification's folder Root
// with the source's folder Below it (whether the listing holds Root or the
// role opened it again by name), that folder as the role holds it, and the
// -I folders in order. Folders are numbered for the
// looks: 0 is Root, 1 + K is Dirs[K]. Docs are the run's documentation
// files, which are never read as includes. For the committer alone, Written
// (the files this run wrote, never read either) and Committer, with which
// the system out of descriptors at an include's open ends the run.
struct IncludePlace {
  const OsFolder* Root = nullptr;
  std::string_view Below;
  const OsFolder* SourceFolder = nullptr;
  const std::vector<OsFolder>* Dirs = nullptr;
  const DocFiles* Docs = nullptr;
  const FileIdSet* Written = nullptr;
  bool Committer = false;
};

// The place for the sources of the listed folder F of L, to a role that
// holds that folder on its way Source; Dirs are the -I folders, Docs the
// run's documentation files.
IncludePlace IncludePlaceOf(const Listing& L, std::size_t F, const SourceFolder& Source,
                            const std::vector<OsFolder>& Dirs, const DocFiles* Docs);

// Why an include was not followed.
enum class IncludeWhy : std::uint8_t {
  kNotFound,    // no form of its name in any folder looked in
  kAbsolute,    // its name begins at a root or a drive
  kLink,        // a symbolic link or a file of more than one name
  kNotRegular,  // a folder's entry that is no regular file (a FIFO, a device)
  kUnreadable,  // it could not be opened (System says why)
  kTooDeep,     // it would be one level more than kMaxIncludeDepth
  kCycle,       // it is a file already being read on the way to it
  kDocument,    // it is a documentation file of this run, written or to be
  kAbove,       // it climbs above every folder it is looked for in
  kLinkOnWay,   // a folder on its way is a link (or no folder)
};

// An include not followed: the file that holds it (its name as its own
// directive wrote it, "" for the source), the line's number there, the name.
struct IncludeNote {
  std::string Within;
  std::size_t Line = 0;
  std::string Name;
  IncludeWhy Why = IncludeWhy::kNotFound;
  int System = 0;
};

// One look at a name: the folder (numbered as in IncludePlace), the path
// below it, and what was there; for the file read, its stamp when opened.
// kDocument: a documentation file of the run, decided before any look at
// the file itself; kLinkOnWay: a folder on the way is a link or no folder.
struct IncludeLook {
  enum What : std::uint8_t {
    kNoFolder,
    kLinkOnWay,
    kAbsent,
    kFolder,
    kRegular,
    kLink,
    kOther,
    kDocument
  };
  std::uint32_t Base = 0;
  std::string Path;
  What Is = kAbsent;
  FileStamp Stamp;
};

// What following a source's includes gave besides its lines. Short: a look
// or an open failed for want of descriptors or memory, no fault of the tree.
// Unopened: the notes of includes that could not be opened (kUnreadable).
struct IncludeReport {
  std::vector<IncludeNote> Notes;
  std::vector<IncludeLook> Looks;
  bool Short = false;
  std::size_t Unopened = 0;
};

// Reads a source and its includes as one text, for the extractor: the
// calls of TextIn that it uses, with the same meaning.
class IncludeReader {
 public:
  IncludeReader();
  ~IncludeReader();
  IncludeReader(const IncludeReader&) = delete;
  IncludeReader& operator=(const IncludeReader&) = delete;

  // How many folders entered on the way to includes stay open (none unless
  // told), most recently used first: a folder held is read again by its
  // path, even when another has taken its name meanwhile.
  void HoldFolders(std::size_t Most) { held_.Hold(Most); }
  // True when every look of R, made again in P now through the folders
  // held, sees the same; what is held does not change.
  bool Unchanged(const IncludePlace& P, const IncludeReport& R);
  // Holds the folders R's looks entered in P, as reading the source that
  // made R would have: for a reading used in the place of the reader's own.
  void Remember(const IncludePlace& P, const IncludeReport& R);
  // Where the next source's includes are looked for, and its reads' stop
  // flag (see TextIn::StopWhen); P's folders must outlast the reading.
  void SetPlace(const IncludePlace& P, const std::atomic<bool>* Stop);
  // Starts on Source, open, whose identity is Id; its includes follow.
  void Begin(TextIn& Source, const FileId& Id);

  LineEnds Ends() const { return levels_.back().In->Ends(); }
  // The number of the source's line handed out last: the lines of an
  // included file count as the line of the directive that brought it in.
  std::size_t LineNumber() const;
  bool Eof();
  std::string_view ReadLn();
  void SkipLinesNotLedBy(const WatchedBytes& Leads);
  std::string_view TakeLinesNotLedBy(const WatchedBytes& Leads);
  void GiveBack(std::size_t Bytes);
  bool LastCut() const { return line_cut_; }
  TextFacts Facts() const { return levels_.front().In->Facts(); }  // the source's
  // Closes the includes still open, checked, and hands over the report.
  void Finish(IncludeReport& Out);
  void Abandon();  // closes the includes still open unchecked
  // The include, as its directive names it, whose open ended the run (for
  // the committer: the system out of descriptors); "" when none did.
  const std::string& EndedAt() const { return ended_at_; }

 private:
  // One file being read: the run of its whole lines taken and not yet handed
  // out (Rest, into In's buffer), the folder it was found in, its identity.
  struct Level {
    TextIn* In = nullptr;
    std::string_view Rest;
    std::uint32_t Base = 0;
    std::string Folder;  // below Base, each name followed by '/'
    std::string Shown;   // its name as its directive wrote it
    FileId Id;
  };
  bool Follow(std::string_view Name);  // true when the include is now being read
  void Note(std::string_view Name, IncludeWhy Why, int System = 0);
  // The system was short of descriptors or memory with E at the include Name.
  void ShortOf(const OsError& E, std::string_view Name);
  void Pop();
  std::size_t LineOf(const Level& L) const;

  IncludePlace place_;
  HeldFolders held_;   // folders entered on the way to includes, kept open
  std::string below_;  // place_.Below with '/' after each folder
  const std::atomic<bool>* stop_ = nullptr;
  std::vector<Level> levels_;
  std::vector<std::unique_ptr<TextIn>> ins_;  // the included files' readers, made when first needed
  IncludeReport report_;
  std::string_view line_;
  bool have_line_ = false, line_cut_ = false;
  std::string ended_at_;
};

#endif  // TREVANT_DOCUMENT_INCLUDES_H_

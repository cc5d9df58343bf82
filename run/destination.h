// Where the documentation files go: the folder at the same path below the
// current folder as the sources' below their specification's folder. The
// folders on the way are entered as they exist (a link or a file on the way
// skips the folder's files) and the missing ones are made only just before
// a file is created in them.
#ifndef TREVANT_RUN_DESTINATION_H_
#define TREVANT_RUN_DESTINATION_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "document/skip.h"
#include "find/folderway.h"
#include "os/osfile.h"

class Destination {
 public:
  Destination();  // at the current folder
  // The documentation folders start in Root instead (-o), held for the run.
  void StartIn(OsFolder Root);

  // Goes to the documentation folder of Below (a path as in
  // ListedFolder::Below), entering the folders that exist up to the first
  // that does not; answers the skip a folder on the way gives. The folders
  // on the way that Below shares with the last one, while still open, are
  // kept as they are (Hold of them stay open, 1 unless told). A folder that
  // cannot be entered raises the run's RunError.
  Skip GoTo(std::string_view Below);
  void Hold(std::size_t Levels) { way_.Hold(Levels); }
  // Makes the folders still missing. One made meanwhile by another run is
  // entered when it is a folder and no link, else its skip is the answer; a
  // folder that cannot be made raises the run's RunError.
  Skip Make();
  // Every folder on the way is entered: Folder() is the documentation folder.
  bool Entered() const { return at_ == count_; }
  const OsFolder& Folder() const { return way_.End(root_); }
  FileId FolderId() const;  // Folder()'s identity
  // The folder the documentation folders start in, and its identity.
  const OsFolder& Root() const { return root_; }
  const FileId& RootId() const { return root_id_; }

 private:
  // Why a name on the way that exists cannot be entered: kNone when it can.
  static Skip OnTheWay(const NameInfo& I);
  void Enter(std::string_view Name);

  OsFolder root_;  // the current folder
  FileId root_id_;
  FolderWay way_;  // the folders entered below the root
  std::string below_;
  std::size_t at_ = 0, count_ = 0;  // folders of below_ entered, and in all
};

// The folder Path named by the user for the documentation (-o), held: the
// path as the system resolves it (OsResolveFolderPath), opened (a link to a
// folder is followed) after making it and the folders above it that are
// missing, each made and entered in the one above it, never through a link;
// or the first failure.
OsOpenedFolder OpenMadeFolder(std::string_view Path);

#endif  // TREVANT_RUN_DESTINATION_H_

// The operating system's files under the text files and the console: files
// and folders held open (move-only values that close themselves), open,
// create, read, write, what a name holds, and the standard handles. Every
// call answers a value and none throws; a failure is an OsError, the DOS
// error number with the system's own code beside it. Paths are UTF-8 bytes.
//
// Threads: the calls on a folder (open, enter, look up, list) and on a file
// may be made by several threads at once, each with handles of its own or a
// folder they only read; a handle is closed by the one thread that owns it.
#ifndef TREVANT_OS_OSFILE_H_
#define TREVANT_OS_OSFILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "lib/exitcode.h"
#include "lib/fileidset.h"
#include "lib/runerror.h"

using OsHandle = std::intptr_t;
inline constexpr OsHandle kNoHandle = -1;

// Reasons the system does not give itself.
inline constexpr int kNotARegularFile =
    -1;  // a source that is a device, FIFO, socket or folder once open
inline constexpr int kWriteIncomplete = -2;  // a write that wrote nothing
inline constexpr int kMoreThanOneName = -3;  // a file with a second name, which may be anyone's
inline constexpr int kNotTheFileSeen = -4;   // a name that led to another file when it was opened
inline constexpr int kNotAFolder = -5;  // a folder on the way that is a link or a file once opened
inline constexpr int kNotTheFolderListed = -6;  // a folder that is no longer the one listed

// A failed call: Code, the DOS error number it stands for (0: none), and
// System, the system's own code for it (errno or GetLastError) or one of the
// tool's reasons above, which OsErrorText puts in words. The system's codes
// get their numbers from the one table of the platform (os/errnomap_posix,
// os/errormap_win32); the tool's reasons only from the named constructors
// here, so that those two places are the only ones where a number is chosen.
struct OsError {
  int Code = 0;
  int System = 0;
  explicit operator bool() const { return Code != 0; }

  // A file that is no regular file once open: the file that matched is gone (2).
  static OsError NotARegularFile() { return {exitcode::kFileNotFound, kNotARegularFile}; }
  // A write that wrote nothing: the disk is full (101).
  static OsError WriteIncomplete() { return {exitcode::kDiskFull, kWriteIncomplete}; }
  // A file to be written over that has a second name: access denied (5).
  static OsError MoreThanOneName() { return {exitcode::kAccessDenied, kMoreThanOneName}; }
  // A name that led to another file than the one looked at: for a file to be
  // read, the file looked at is gone (2); for one to be written, access
  // denied (5).
  static OsError NotTheFileSeen(IoOp Op) {
    return {Op == kOpCreate ? exitcode::kAccessDenied : exitcode::kFileNotFound, kNotTheFileSeen};
  }
  // A folder on the way that is a link or no folder: the path is not found (3).
  static OsError NotAFolder() { return {exitcode::kPathNotFound, kNotAFolder}; }
  // A folder that is no longer the one listed: the path is not found (3).
  static OsError NotTheFolderListed() { return {exitcode::kPathNotFound, kNotTheFolderListed}; }
};

// The run-time error of a failed call on the file Unit in the operation Op.
inline RunError RunErrorAt(OsError E, FileUnit Unit, IoOp Op) {
  return {E.Code, Unit, Op, E.System};
}

// True when E is the system out of descriptors or memory: no fault of the
// file or folder at hand, so never a reason to pass over it.
bool OsIsShortOfResources(const OsError& E);

// The reason in plain words: the tool's own, or as the system says it.
std::string OsErrorText(int System);
// The system's words for one of its codes (strerror, FormatMessageW).
std::string OsSystemErrorText(int System);

// A file's identity with what changes when it is written or replaced: two
// looks that give equal stamps saw the same file with the same content, as
// far as the system tells.
struct FileStamp {
  FileId Id;
  std::uint64_t Size = 0;
  std::int64_t Changed = 0;   // the change time, in the system's finest unit
  std::int64_t Modified = 0;  // the time its contents were last written, the same unit
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// An open file, owned: closed when it goes, unchecked (the run is ending or
// the file was only read); Close says how the close went.
class OsFile {
 public:
  OsFile() = default;
  explicit OsFile(OsHandle H) : h_(H) {}
  ~OsFile() { Abandon(); }
  OsFile(OsFile&& Other) noexcept : h_(std::exchange(Other.h_, kNoHandle)) {}
  OsFile& operator=(OsFile&& Other) noexcept {
    if (this != &Other) {
      Abandon();
      h_ = std::exchange(Other.h_, kNoHandle);
    }
    return *this;
  }

  bool IsOpen() const { return h_ != kNoHandle; }
  OsHandle Get() const { return h_; }
  OsError Close();  // checked; the file is no longer held either way
  void Abandon();   // unchecked

 private:
  OsHandle h_ = kNoHandle;
};

// A folder held open, so that the names in it are opened relative to it and
// it cannot be swapped for another under the run. The default value is the
// current folder, not held. Where is what the platform needs besides the
// handle (on Windows the folder's full \\?\ path, as UTF-8); Id its identity.
class OsFolder {
 public:
  OsFolder() = default;
  OsFolder(OsFile H, std::string Where, FileId Id)
      : h_(std::move(H)), where_(std::move(Where)), id_(Id) {}

  bool IsHeld() const { return h_.IsOpen(); }
  OsHandle Handle() const { return h_.Get(); }
  const std::string& Where() const { return where_; }
  const FileId& Id() const { return id_; }

 private:
  OsFile h_;
  std::string where_;
  FileId id_;
};

// A folder opened, or why not.
struct OsOpenedFolder {
  OsFolder Folder;
  OsError Error;
};
// Opens the folder Path as the user named it ("" the current folder): a link
// to a folder is followed.
OsOpenedFolder OsOpenFolder(std::string_view Path);
// Opens the folder Name in In, never through a link (else 3, kNotAFolder).
OsOpenedFolder OsEnterFolder(const OsFolder& In, std::string_view Name);
// Makes the folder Name in In; Taken when the name exists already.
struct OsMade {
  bool Taken = false;
  OsError Error;
};
OsMade OsMakeFolder(const OsFolder& In, std::string_view Name);

// A folder path the user typed, as the system resolves it for the making of
// its folders (-o): on Windows made full by the rules a specification's
// folder is opened by (a drive is a drive, C:name is below that drive's
// current folder, a name loses its last full stops and spaces as md makes
// it) and refused as the system refuses it (3) when a name holds a
// character no name may (< > : " | ? * or a control character); elsewhere
// as typed. Root is how many bytes of Path name no folder to make: the
// root (C:\, \\server\share\, /), none for a relative path.
struct OsFolderPath {
  std::string Path;
  std::size_t Root = 0;
  OsError Error;
};
OsFolderPath OsResolveFolderPath(std::string_view Path);

// A file opened, or why not; Taken: a create found the name taken.
struct OsOpenedFile {
  OsFile File;
  FileStamp Stamp;
  OsError Error;
  bool Taken = false;
};
// Opens Name in In for reading without blocking or taking a terminal: it must
// be a regular file once open (else 2, the file that matched is gone).
OsOpenedFile OsOpenRead(const OsFolder& In, std::string_view Name);
// Creates the file Name in In, only when no such name exists (even a dangling
// link): Taken otherwise, with no error.
OsOpenedFile OsCreateNew(const OsFolder& In, std::string_view Name);
// Opens the existing file Name in In to be written over, never through a
// symbolic link (3), and only when the open file is the very file Seen (the
// identity a look at the name gave), a regular file of one name: else 5, and
// nothing is changed. The file keeps its bytes (Stamp.Size, its length) until
// they are written over: the writer cuts it to the length it wrote (OsCutAt).
OsOpenedFile OsCreateOver(const OsFolder& In, std::string_view Name, const FileId& Seen);
OsError OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got);  // *Got 0: end of file
// All N bytes, or an error; *Wrote, when given, is how many were written, a
// failure's included.
OsError OsWrite(OsHandle H, const char* Buf, std::size_t N, std::size_t* Wrote = nullptr);
// Bytes to write, one piece of several.
struct OsBytes {
  const char* Data;
  std::size_t Size;
};
// The Count pieces at Pieces, in order, as one write where the system has
// one (writev): all of them, or an error; *Wrote as OsWrite.
OsError OsWritePieces(OsHandle H, const OsBytes* Pieces, std::size_t Count, std::size_t* Wrote);
// Cuts the file open on H to Length bytes (ftruncate, SetFileInformationByHandle).
OsError OsCutAt(OsHandle H, std::uint64_t Length);
// OsWrite for a terminal: on Windows the console is given characters.
OsError OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N);

OsHandle OsStdout();
bool OsIsTerminal(OsHandle H);  // a terminal or console, not a file or pipe

// What a name holds, looked at without following a link: whether it exists,
// whether it is a link (a symbolic link, or a file with more than one name),
// what kind of file the name itself is, and the stamp of the file it leads
// to, when it leads to one (for a name that is no link, its own).
enum class NameKind { kRegular, kFolder, kOther };
struct NameInfo {
  bool Exists = false;
  bool Link = false;
  bool Resolves = false;
  NameKind Kind = NameKind::kOther;
  FileStamp Stamp;
};
NameInfo OsLookUp(const OsFolder& In, std::string_view Name);
bool OsIsDirectory(std::string_view Path);

// The file that standard output (Which 1) or standard error (2) writes to,
// when it is a file on a disk.
bool OsStandardFile(int Which, FileId* Id);

// Called once at the start: makes sure that no file opened later is handed the
// number of a closed standard handle; a closed standard output stays a failing one.
void OsReserveStandardHandles();

// One line for people on standard error, with the platform's line end (LF
// alone when UnixText, on every platform); on a Windows console as
// characters. A failure is ignored: it never ends a run.
void OsSayOnStderr(std::string_view Line, bool UnixText = false);

#endif  // TREVANT_OS_OSFILE_H_

// The operating system's files under the text files and the console: open,
// create, read, write, close, what a name holds, and the standard handles.
// The file operations answer an OsError: 0, or the DOS error number of their
// failure with the system's own code beside it; none throws. Paths are UTF-8
// bytes, used as given: a directory part as typed and a name as listed.
#ifndef TREVANT_OS_OSFILE_H_
#define TREVANT_OS_OSFILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/fileidset.h"
#include "lib/runerror.h"

using OsHandle = std::intptr_t;

// A failed call: Code, the DOS error number it stands for (0: none), and
// System, the system's own code for it (errno or GetLastError) or one of the
// tool's reasons below, which OsErrorText puts in words.
struct OsError {
  int Code = 0;
  int System = 0;
  explicit operator bool() const { return Code != 0; }
};

// The run-time error of a failed call on the file Unit in the operation Op.
inline RunError RunErrorAt(OsError E, FileUnit Unit, IoOp Op) {
  return {E.Code, Unit, Op, E.System};
}

// OsCreateNew's answer for a name that is taken (DOS's own number for it):
// an answer to act on, never an exit code.
inline constexpr int kFileExists = 80;

// Reasons the system does not give itself.
inline constexpr int kNotARegularFile =
    -1;  // a source that is a device, FIFO, socket or folder once open
inline constexpr int kWriteIncomplete = -2;  // a write that wrote nothing
inline constexpr int kMoreThanOneName = -3;  // a file with a second name, which may be anyone's
inline constexpr int kNotTheFileSeen = -4;   // a name that led to another file when it was opened
inline constexpr int kNotAFolder = -5;  // a folder on the way that is a link or a file once opened
inline constexpr int kOverLimit = -6;   // a file in memory that would pass its limit

// The reason in plain words: the tool's own, or as the system says it.
std::string OsErrorText(int System);
// The system's words for one of its codes (strerror, FormatMessageW).
std::string OsSystemErrorText(int System);

// A folder held open, so that the names in it are opened relative to it and
// it cannot be swapped for another under the run. The default value is the
// current folder, not held. Where holds what the platform needs besides the
// handle (on Windows the folder's full \\?\ path, as UTF-8).
inline constexpr OsHandle kNoHandle = -1;
struct OsFolder {
  OsHandle H = kNoHandle;
  std::string Where;
};

// Opens the folder Path as the user named it ("" the current folder): a link
// to a folder is followed.
OsError OsOpenFolder(std::string_view Path, OsFolder* F);
// Opens the folder Name in In, never through a link (else 3, kNotAFolder).
OsError OsEnterFolder(const OsFolder& In, std::string_view Name, OsFolder* F);
// Makes the folder Name in In.
OsError OsMakeFolder(const OsFolder& In, std::string_view Name);
void OsCloseFolder(OsFolder* F);  // back to the default value; unchecked

// Opens Name in In for reading without blocking or taking a terminal: it must
// be a regular file once open (else 2, the file that matched is gone). *Id is
// the file's identity.
OsError OsOpenRead(const OsFolder& In, std::string_view Name, OsHandle* H, FileId* Id);
// Creates the file Name in In, only when no such name exists (even a dangling
// link): kFileExists otherwise.
OsError OsCreateNew(const OsFolder& In, std::string_view Name, OsHandle* H, FileId* Id);
// Opens the existing file Name in In to be written, never through a symbolic
// link (3), and empties it only when the open file is the very file Seen (the
// identity a look at the name gave), a regular file of one name: else 5, and
// nothing is changed.
OsError OsCreateOver(const OsFolder& In, std::string_view Name, const FileId& Seen, OsHandle* H,
                     FileId* Id);
OsError OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got);  // *Got 0: end of file
OsError OsWrite(OsHandle H, const char* Buf, std::size_t N);             // all N bytes, or an error
// OsWrite for a terminal: on Windows the console is given characters.
OsError OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N);
OsError OsClose(OsHandle H);

OsHandle OsStdout();
bool OsIsTerminal(OsHandle H);  // a terminal or console, not a file or pipe

// What a name holds, looked at without following a link: whether it exists,
// whether it is a link (a symbolic link, or a file with more than one name),
// what kind of file the name itself is, and the identity of the file it
// leads to, when it leads to one (for a name that is no link, its own).
enum class NameKind { kRegular, kFolder, kOther };
struct NameInfo {
  bool Exists = false;
  bool Link = false;
  bool Resolves = false;
  NameKind Kind = NameKind::kOther;
  FileId Id;
};
NameInfo OsLookUp(const OsFolder& In, std::string_view Name);
bool OsIsDirectory(std::string_view Path);

// The file that standard output (Which 1) or standard error (2) writes to,
// when it is a file on a disk.
bool OsStandardFile(int Which, FileId* Id);

// Called once at the start: makes sure that no file opened later is handed the
// number of a closed standard handle; a closed standard output stays a failing one.
void OsReserveStandardHandles();

// One line for people on standard error, with the platform's line end; on a
// Windows console as characters. A failure is ignored: it never ends a run.
void OsSayOnStderr(std::string_view Line);

#endif  // TREVANT_OS_OSFILE_H_

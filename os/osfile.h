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
inline RunError RunErrorAt(OsError E, FileUnit Unit, std::uint16_t Op) {
  return {E.Code, Unit, Op, E.System};
}

// Reasons the system does not give itself.
inline constexpr int kNotARegularFile = -1;  // a source that is a device, FIFO or folder once open
inline constexpr int kWriteIncomplete = -2;  // a write that wrote nothing
inline constexpr int kMoreThanOneName = -3;  // a file with a second name, which may be anyone's

// The reason in plain words: the tool's own, or as the system says it.
std::string OsErrorText(int System);
// The system's words for one of its codes (strerror, FormatMessageW).
std::string OsSystemErrorText(int System);

// Opens Dir + Name for reading without blocking or taking a terminal: it must
// be a regular file once open (else 2, the file that matched is gone). *Id is
// the file's identity.
OsError OsOpenRead(std::string_view Dir, std::string_view Name, OsHandle* H, FileId* Id);
// Creates the file Name in the current directory, only when no such name
// exists (even a dangling link): kFileExists otherwise.
OsError OsCreateNew(std::string_view Name, OsHandle* H, FileId* Id);
// Opens the existing file Name to be written, never through a symbolic link
// (3) nor into a file with more than one name (5), and empties it.
OsError OsCreateOver(std::string_view Name, OsHandle* H, FileId* Id);
OsError OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got);  // *Got 0: end of file
OsError OsWrite(OsHandle H, const char* Buf, std::size_t N);             // all N bytes, or an error
// OsWrite for a terminal: on Windows the console is given characters.
OsError OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N);
OsError OsClose(OsHandle H);

OsHandle OsStdout();
bool OsIsTerminal(OsHandle H);  // a terminal or console, not a file or pipe

// What a name holds, looked at without following a link: whether it exists,
// whether it is a link (a symbolic link, or a file with more than one name),
// and the identity of the file it leads to, when it leads to one.
struct NameInfo {
  bool Exists = false;
  bool Link = false;
  bool Resolves = false;
  FileId Id;
};
NameInfo OsLookUp(std::string_view Dir, std::string_view Name);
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

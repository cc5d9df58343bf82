// The operating system's files under the text files and the console: open,
// create, read, write, close, and what a name holds. The file operations
// answer 0 or the DOS error number of their failure; none throws. Paths are
// UTF-8 bytes, used as given.
#ifndef TREVANT_OS_OSFILE_H_
#define TREVANT_OS_OSFILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

using OsHandle = std::intptr_t;

int OsOpenRead(const std::string& Path, OsHandle* H);
// Creates the file, or empties an existing regular file; never writes through
// a symbolic link or into a file with more than one name.
int OsCreate(const std::string& Path, OsHandle* H);
int OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got);  // *Got 0: end of file
int OsWrite(OsHandle H, const char* Buf, std::size_t N);             // all N bytes, or an error
// OsWrite for a terminal: on Windows the console is given characters.
int OsWriteTerminal(OsHandle H, const char* Buf, std::size_t N);
int OsClose(OsHandle H);

OsHandle OsStdout();
bool OsIsTerminal(OsHandle H);  // a terminal or console, not a file or pipe

// What a documentation file's name holds before it is created: nothing or a
// plain file (kFree), the source itself, whatever names it (kSource), or a
// symbolic link or a file with more than one name (kLink). Dest is looked at
// first: when it does not exist, Source is not looked at.
enum class DestKind { kFree, kSource, kLink };
DestKind OsInspectDestination(const std::string& Source, const std::string& Dest);

// Called once at the start: makes sure that no file opened later is handed the
// number of a closed standard handle; a closed standard output stays a failing one.
void OsReserveStandardHandles();

#endif  // TREVANT_OS_OSFILE_H_

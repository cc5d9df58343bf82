// The operating system's files under the text files and the console: open,
// create, read, write, close, and file identity. Every call answers 0 or the
// DOS error number of its failure and never throws. Paths are used as given.
#ifndef TREVANT_RTL_OSFILE_H_
#define TREVANT_RTL_OSFILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

using OsHandle = std::intptr_t;

int OsOpenRead(const std::string& Path, OsHandle* H);
int OsCreate(const std::string& Path, OsHandle* H);                  // creates or empties
int OsRead(OsHandle H, char* Buf, std::size_t N, std::size_t* Got);  // *Got 0: end of file
int OsWrite(OsHandle H, const char* Buf, std::size_t N);             // all N bytes, or an error
int OsClose(OsHandle H);

OsHandle OsStdout();
bool OsIsTerminal(OsHandle H);

// True when both paths exist and name the same file. B is looked up first: when
// it does not exist, A is not looked at.
bool OsSameFile(const std::string& A, const std::string& B);

#endif  // TREVANT_RTL_OSFILE_H_

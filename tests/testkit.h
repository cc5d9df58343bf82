// What every test shares: real temporary directories, whole-file reads and
// writes, files opened as the tool opens them, DOS text lines, and the
// fixtures several tests use: the banner and the worked example of a unit
// with its documentation file.
#ifndef TREVANT_TESTS_TESTKIT_H_
#define TREVANT_TESTS_TESTKIT_H_

#include <string>
#include <vector>

#include "os/osfile.h"

// A fresh directory under the system's temporary directory, removed with its
// content when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
std::vector<std::string> ListDir(const std::string& dir);  // sorted, without . and ..

// The file at path opened through os/, as the tool opens a source to read it
// and a new documentation file to write it; throws when it cannot be.
OsFile OpenToRead(const std::string& path);
OsFile CreateToWrite(const std::string& path);

// Lines joined with CR LF after each.
std::string Dos(const std::vector<std::string>& lines);

// The banner every run starts with, CR LF included.
std::string Banner();

// The rule of the separator before each documentation block.
std::string Rule();

// The end of a run's console: two empty lines, the total of N and an empty line.
std::string Totals(int N);

// A progress line of the console: a documented source with its count, or a
// skipped one with the reason's words.
std::string Line(const std::string& Source, const std::string& Dest, int Count = 0);
std::string Skipped(const std::string& Source, const std::string& Dest, const std::string& Why);

// DOS text as Unix text: each CR LF made an LF.
std::string Unix(const std::string& Dos);

// Standard error's lines, without their line ends, and without the count of
// notes that ends a run that had notes (its own tests look at it whole).
std::vector<std::string> ErrLines(const std::string& Err);

// Whether Line is that count of notes: "trevant: N note(s): ...".
bool IsNoteCount(const std::string& Line);

// A unit with a preface, an interface part and one block holding a marker,
// with a second marker outside it; and the documentation file it gives.
extern const std::string kWorkedExample;
extern const std::string kWorkedExampleDoc;

#endif  // TREVANT_TESTS_TESTKIT_H_

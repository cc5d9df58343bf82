/*
 * Gives tests their scratch folders, whole-file input and output, and the exact text they expect
 * from a run. TempDir makes a unique folder and its destructor hands it to RemoveTree, which walks
 * it through ListDir. The text builders all end lines in CR LF, so expected output is put together
 * by plain concatenation. Unix and ErrLines go the other way and take the CRs off.
 */
#include "tests/testkit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

void RemoveTree(const std::string& path) {
  struct stat st;
  // lstat looks at a link itself, so a link to a folder is unlinked below and its target is left
  // alone.
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    ::chmod(path.c_str(), 0700);
    // The chmod comes first because a test may have taken away the rights needed to list or empty
    // the folder; rmdir comes last because it needs an empty one.
    for (const std::string& name : ListDir(path)) RemoveTree(path + "/" + name);
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/trevant-test-XXXXXX";
  // mkdtemp replaces the X's in place, so tmpl holds the real name only after this call.
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  RemoveTree(path_);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from done.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) throw std::runtime_error("cannot write " + path);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

OsFile OpenToRead(const std::string& path) {
  OsOpenedFile f = OsOpenRead(OsFolder(), path);
  if (f.Error) throw std::runtime_error("cannot open " + path);
  return std::move(f.File);
}

OsFile CreateToWrite(const std::string& path) {
  OsOpenedFile f = OsCreateNew(OsFolder(), path);
  if (f.Error || f.Taken) throw std::runtime_error("cannot create " + path);
  return std::move(f.File);
}

std::string ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// A link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListDir(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  // A folder that cannot be opened gives the same empty list as an empty one.
  if (d == nullptr) return names;
  while (const dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  // Byte order puts capitals first: "Baz.INT" comes before "bar.INT".
  std::sort(names.begin(), names.end());
  return names;
}

std::string Dos(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Written out here, apart from the product, so that its bytes are pinned.
std::string Banner() {
  return "\r\nCorbane Make Documentation (TREVANT) 0.9\r\n"
         "Writes the interface part and documentation blocks of Pascal units\r\n"
         "to .INT files in the current directory.\r\n\r\n";
}

std::string Totals(int N) {
  return "\r\n\r\nTotal functions/procedures:" + std::to_string(N) + "\r\n\r\n";
}

std::string Rule() {
  return std::string(78, '\xC4');
}

const std::string kWorkedExample =
    Dos({"UNIT Foo;", "{ preface }", "INTERFACE", "USES Dos;", "PROCEDURE A;", "IMPLEMENTATION",
         "USES Crt;", "(*-", "  [FUNCTION]", "  A does things", "-*)", "PROCEDURE A; BEGIN END;",
         "[FUNCTION]", "END."});
// The marker after the block is left out here, yet the tests expect a count of 2 for this unit.
const std::string kWorkedExampleDoc = Dos({"UNIT Foo;", "{ preface }", "USES Dos;", "PROCEDURE A;",
                                           "", Rule(), "", "  [FUNCTION]", "  A does things"});

std::string Line(const std::string& Source, const std::string& Dest, int Count) {
  return Source + " -=> " + Dest + "  Functions/Procedures:" + std::to_string(Count) + "\r\n";
}

std::string Skipped(const std::string& Source, const std::string& Dest, const std::string& Why) {
  return Source + " -=> " + Dest + "  Skipped: " + Why + "\r\n";
}

// Only a CR right before an LF goes: "a\r\r\nb" becomes "a\r\nb".
std::string Unix(const std::string& Dos) {
  std::string Lf;
  for (std::size_t I = 0; I < Dos.size(); ++I)
    if (!(Dos[I] == '\r' && I + 1 < Dos.size() && Dos[I + 1] == '\n')) Lf.push_back(Dos[I]);
  return Lf;
}

std::vector<std::string> ErrLines(const std::string& Err) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  // For "ab\r\n", End is 3 and the CR takes one off, leaving length 2. End > Start keeps an empty
  // first line from reading before the string. Text after the last LF is not returned.
  for (std::size_t End; (End = Err.find('\n', Start)) != std::string::npos; Start = End + 1)
    Lines.push_back(Err.substr(Start, End - (End > Start && Err[End - 1] == '\r') - Start));
  if (!Lines.empty() && IsNoteCount(Lines.back())) Lines.pop_back();
  return Lines;
}

bool IsNoteCount(const std::string& Line) {
  constexpr std::string_view kLead = "trevant: ";
  if (!Line.starts_with(kLead)) return false;
  std::size_t At = kLead.size();
  const std::size_t Digits = At;
  while (At < Line.size() && Line[At] >= '0' && Line[At] <= '9') ++At;
  // At least one digit is required, so "trevant: D.PAS: ..." is an ordinary line.
  if (At == Digits) return false;
  const std::string_view Rest = std::string_view(Line).substr(At);
  return Rest.starts_with(" note: ") || Rest.starts_with(" notes: ");
}

#include "os/breaknote.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

// Two buffers: a line is written into the one a break cannot be reading (not
// the current one) and only then made current. Once a break has begun, no
// line is written at all, so the one it took stays whole until the process
// ends. A handler on the run's own thread interrupts a line half written, in
// the other buffer; one on another thread runs beside the run.
constexpr std::size_t kNoteBytes = 8192;
struct Note {
  char Bytes[kNoteBytes];
  std::size_t Size;
  bool UnixText;
};
Note Notes[2];
std::atomic<int> Current{-1};  // the note a break says, or none
std::atomic<bool> Breaking{false};
int Last = 0;  // the note set last; the run's thread alone uses it

// The file written over: its length is set to 0 before its handle, and its
// handle cleared before it is closed, so that a break never cuts a file at
// the length of another, nor a handle the run has given up.
std::atomic<OsHandle> CutFile{kNoHandle};
std::atomic<std::uint64_t> CutLength{0};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<OsHandle>::is_always_lock_free &&
                  std::atomic<std::uint64_t>::is_always_lock_free,
              "a signal handler may use only lock-free atomics");

}  // namespace

void OsSetBreakNote(std::string_view Line, bool UnixText) {
  if (Breaking.load()) return;
  const int Next = 1 - Last;
  Note& N = Notes[Next];
  N.Size = std::min(Line.size(), kNoteBytes);
  std::memcpy(N.Bytes, Line.data(), N.Size);
  N.UnixText = UnixText;
  Current.store(Next);
  Last = Next;
}

void OsClearBreakNote() {
  Current.store(-1);
}

std::string_view OsTakeBreakNote() {
  Breaking.store(true);
  const int C = Current.load();
  if (C < 0) return {};
  return std::string_view(Notes[C].Bytes, Notes[C].Size);
}

bool OsBreakNoteIsUnixText() {
  const int C = Current.load();
  return C >= 0 && Notes[C].UnixText;
}

void OsSetBreakCut(OsHandle H) {
  CutLength.store(0);
  CutFile.store(H);
}

void OsSetBreakCutLength(std::uint64_t Length) {
  CutLength.store(Length);
}

void OsClearBreakCut() {
  CutFile.store(kNoHandle);
}

BreakCut OsTakeBreakCut() {
  BreakCut C;
  C.File = CutFile.load();
  C.Length = CutLength.load();
  return C;
}

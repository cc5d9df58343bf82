#include <signal.h>
#include <unistd.h>

#include <string_view>

#include "lib/exitcode.h"
#include "os/breakhandler.h"
#include "os/breaknote.h"

namespace {

// Cuts the file being written over to what was written of it, says which
// file the break leaves incomplete, when one is being written, with ftruncate
// and write alone, and ends the run.
void OnBreak(int) {
  if (const BreakCut Cut = OsTakeBreakCut(); Cut.File != kNoHandle) {
    int Cutting = ::ftruncate(static_cast<int>(Cut.File), static_cast<off_t>(Cut.Length));
    (void)Cutting;  // a failure leaves the file as the writes left it: the run ends
  }
  const std::string_view Note = OsTakeBreakNote();
  if (!Note.empty()) {
    ssize_t Said = ::write(STDERR_FILENO, Note.data(), Note.size());
    if (Said >= 0) Said = ::write(STDERR_FILENO, "\n", 1);
    (void)Said;  // a failure to say it changes nothing: the run ends
  }
  ::_exit(exitcode::kBreak);
}

// Set before main, as the program's first initialisation: only the loader's
// own start comes before it.
const bool kInstalledAtStart = (InstallBreakHandler(), true);

}  // namespace

// A break that a parent ignored or held back is taken too: a held one that
// is already waiting ends the run here.
void InstallBreakHandler() {
  struct sigaction Sa {};
  Sa.sa_handler = OnBreak;
  ::sigemptyset(&Sa.sa_mask);
  ::sigaction(SIGINT, &Sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);  // a closed pipe becomes EPIPE: error 160
  ::signal(SIGXFSZ, SIG_IGN);  // a file-size limit becomes EFBIG: error 101
  sigset_t Break;
  ::sigemptyset(&Break);
  ::sigaddset(&Break, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &Break, nullptr);
}

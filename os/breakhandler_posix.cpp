#include <signal.h>
#include <unistd.h>

#include "lib/exitcode.h"
#include "os/breakhandler.h"

namespace {

void OnBreak(int) {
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

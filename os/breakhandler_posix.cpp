#include <signal.h>
#include <unistd.h>

#include "lib/exitcode.h"
#include "os/breakhandler.h"

namespace {

void OnBreak(int) {
  ::_exit(exitcode::kBreak);
}

}  // namespace

void InstallBreakHandler() {
  struct sigaction Sa {};
  Sa.sa_handler = OnBreak;
  ::sigemptyset(&Sa.sa_mask);
  ::sigaction(SIGINT, &Sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);  // a closed pipe becomes EPIPE: error 160
  ::signal(SIGXFSZ, SIG_IGN);  // a file-size limit becomes EFBIG: error 101
}

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "os/processors.h"

std::size_t OsProcessors() {
  cpu_set_t Set;
  if (::sched_getaffinity(0, sizeof Set, &Set) != 0) return 1;
  int N = CPU_COUNT(&Set);
  return N > 0 ? static_cast<std::size_t>(N) : 1;
}

// The descriptors in use are counted up to the limit itself, so that a limit
// set low finds the answer at once.
bool OsDescriptorsToSpare(std::size_t Spare) {
  struct rlimit L;
  if (::getrlimit(RLIMIT_NOFILE, &L) != 0) return false;
  if (L.rlim_cur == RLIM_INFINITY || L.rlim_cur > 4096) return true;
  std::size_t Limit = static_cast<std::size_t>(L.rlim_cur), Open = 0;
  for (std::size_t Fd = 0; Fd < Limit; ++Fd)
    if (::fcntl(static_cast<int>(Fd), F_GETFD) != -1) ++Open;
  return Open + Spare <= Limit;
}

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <vector>

#include "os/processors.h"

std::size_t OsProcessors() {
  cpu_set_t Set;
  if (::sched_getaffinity(0, sizeof Set, &Set) != 0) return 1;
  int N = CPU_COUNT(&Set);
  return N > 0 ? static_cast<std::size_t>(N) : 1;
}

// Asked of the system itself, whatever the limit: up to Most descriptors are
// taken and given back at once.
std::size_t OsDescriptorsFree(std::size_t Most) {
  std::vector<int> Taken;
  Taken.reserve(Most);
  while (Taken.size() < Most) {
    int Fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (Fd < 0) Fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) break;
    Taken.push_back(Fd);
  }
  for (int Fd : Taken) ::close(Fd);
  return Taken.size();
}

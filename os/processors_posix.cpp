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

// Asked of the system itself, whatever the limit: Spare descriptors are
// taken and given back at once.
bool OsDescriptorsToSpare(std::size_t Spare) {
  std::vector<int> Taken;
  Taken.reserve(Spare);
  while (Taken.size() < Spare) {
    int Fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (Fd < 0) Fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0) break;
    Taken.push_back(Fd);
  }
  const bool Enough = Taken.size() == Spare;
  for (int Fd : Taken) ::close(Fd);
  return Enough;
}

/*
 * Counts processors as the set bits of the affinity mask.
 */
#include <windows.h>

#include "os/processors.h"

std::size_t OsProcessors() {
  DWORD_PTR Process = 0, System = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &Process, &System) || Process == 0) return 1;
  std::size_t N = 0;
  // Each pass clears the lowest set bit: 1011 becomes 1010, 1000, 0, so N is 3.
  for (; Process != 0; Process &= Process - 1) ++N;
  return N;
}

// Handles have no low limit here.
std::size_t OsDescriptorsFree(std::size_t Most) {
  return Most;
}

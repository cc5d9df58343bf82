#include "os/osfile.h"

std::string OsErrorText(int System) {
  switch (System) {
    case kNotARegularFile:
      return "Not a regular file";
    case kWriteIncomplete:
      return "The write did not complete";
    case kMoreThanOneName:
      return "The file has more than one name";
    case kNotTheFileSeen:
      return "The name led to another file when it was opened";
    case kOverLimit:
      return "The file would pass its room in memory";
    case kNotAFolder:
      return "A folder on the way is a link or no folder";
    default:
      return OsSystemErrorText(System);
  }
}

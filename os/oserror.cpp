#include "os/osfile.h"

std::string OsErrorText(int System) {
  switch (System) {
    case kNotARegularFile:
      return "Not a regular file";
    case kWriteIncomplete:
      return "The write did not complete";
    case kMoreThanOneName:
      return "The file has more than one name";
    default:
      return OsSystemErrorText(System);
  }
}

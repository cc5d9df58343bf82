/*
 * Puts an error's system code into words: the tool's own reasons, which are negative numbers, have
 * their texts here, and other codes are left to the system's wording.
 */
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
    case kNotTheFolderListed:
      return "The folder is no longer the one listed";
    case kNotAFolder:
      return "A folder on the way is a link or no folder";
    default:
      return OsSystemErrorText(System);
  }
}

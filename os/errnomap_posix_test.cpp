/*
 * Runs the errno table through a list of cases, each an errno, the operation and the DOS number
 * wanted, written as a plain literal so that a changed exit code constant fails here too.
 */
#include "os/errnomap_posix.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(DosErrorFromErrno, MapsEveryNamedErrnoToItsDosNumber) {
  struct Case {
    int Err;
    IoOp Op;
    int Want;
  } Cases[] = {
      {ENOENT, kOpOpen, 2},    {ENOTDIR, kOpOpen, 3},   {ENAMETOOLONG, kOpCreate, 3},
      {ELOOP, kOpOpen, 3},     {EMFILE, kOpOpen, 4},    {ENFILE, kOpCreate, 4},
      {EACCES, kOpCreate, 5},  {EPERM, kOpOpen, 5},     {EISDIR, kOpCreate, 5},
      {ETXTBSY, kOpCreate, 5}, {ENOSPC, kOpWrite, 101}, {EDQUOT, kOpWrite, 101},
      {EFBIG, kOpWrite, 101},  {EROFS, kOpCreate, 150}, {EPIPE, kOpWrite, 160},
      {EIO, kOpWrite, 160},    {EIO, kOpRead, 161},     {EIO, kOpClose, 162},
      {EINVAL, kOpRead, 162},  {ENXIO, kOpCreate, 5},   {ENXIO, kOpOpen, 2},
      {ENXIO, kOpRead, 162},
  };
  // The errno is printed on failure; rows that repeat EIO or ENXIO differ in the number wanted.
  for (const Case& C : Cases) EXPECT_EQ(DosErrorFromErrno(C.Err, C.Op), C.Want) << C.Err;
}

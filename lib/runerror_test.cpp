/*
 * Checks the exact line: small codes are padded with zeros, and location numbers without an
 * enumerator still print as upper-case hex.
 */
#include "lib/runerror.h"

#include <gtest/gtest.h>

TEST(FormatRunError, ThreeDigitNumberAndUpperCaseHexLocation) {
  EXPECT_EQ(FormatRunError({2, kSourceUnit, kOpOpen}), "Runtime error 002 at 0001:0001.\r\n");
  EXPECT_EQ(FormatRunError({101, kConsoleUnit, kOpWrite}), "Runtime error 101 at 0000:0004.\r\n");
  EXPECT_EQ(FormatRunError({162, static_cast<FileUnit>(0xAB), static_cast<IoOp>(0xCDEF)}),
            "Runtime error 162 at 00AB:CDEF.\r\n");
}

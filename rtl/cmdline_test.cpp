/*
 * Checks the word rule against a table of tails and their expected words, then the joining of an
 * argument array into one tail.
 */
#include "rtl/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SplitWords, CutsAtEveryRunOfBytesUpToSpace) {
  using W = std::vector<std::string_view>;
  struct Case {
    std::string Tail;
    W Want;
  } Cases[] = {
      {"", {}},
      {"   ", {}},
      {"*.PAS", {"*.PAS"}},
      {" X ", {"X"}},
      {"\t*.PAS", {"*.PAS"}},
      {"a b", {"a", "b"}},
      {"a\x01\x1F\x20 b", {"a", "b"}},
      {"\"a b\"", {"\"a", "b\""}},   // no quoting
      {"\xA0x\x7F", {"\xA0x\x7F"}},  // 0x7F and above are word bytes
  };
  for (const Case& C : Cases) EXPECT_EQ(SplitWords(C.Tail), C.Want) << C.Tail;
}

TEST(CommandTail, JoinsTheArgumentsWithSingleSpaces) {
  char P[] = "trevant", A[] = "a b", B[] = "", C[] = "c";
  char* Argv[] = {P, A, B, C, nullptr};
  // The empty argument still gets its own space, hence two spaces before c.
  EXPECT_EQ(CommandTail(4, Argv), "a b  c");
  // The program name alone gives an empty tail.
  EXPECT_EQ(CommandTail(1, Argv), "");
}

/*
 * Each case is the start of a source as a list of lines, fed to the scan in order from a fresh
 * state. The state after the last line is compared, so the cases cover undecided scans as well as
 * decided ones. No file is read.
 */
#include "lib/heading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HeadingScan::State Scan(const std::vector<std::string>& Lines) {
  HeadingScan S;
  // Passing the state on lets "(* a comment" keep the scan in kParen until the next line closes it
  // and gives "library".
  for (const std::string& L : Lines) S = ScanHeading(S, L);
  return S.At;
}

}  // namespace

TEST(ScanHeading, TellsAProgramOrLibraryByItsFirstWord) {
  using S = HeadingScan;
  struct Case {
    std::vector<std::string> Lines;
    HeadingScan::State Want;
  } Cases[] = {
      {{"program fpmake;"}, S::kProgram},
      {{"  LIBRARY Plugin;"}, S::kProgram},
      {{"Program"}, S::kProgram},
      {{"{$mode objfpc}{$H+}", "program fpmake;"}, S::kProgram},
      {{"{ This file is part of", "  the package. }", "", "program P;"}, S::kProgram},
      {{"(* a comment", "over lines *) library L;"}, S::kProgram},
      {{"// a line comment", "\tprogram P;"}, S::kProgram},
      {{"\xEF\xBB\xBFprogram P;"}, S::kProgram},
      {{"{ a } (* b *) // c", "program P;"}, S::kProgram},
      {{"unit Foo;"}, S::kOther},
      {{"programs;"}, S::kOther},
      {{"program_x"}, S::kOther},
      {{"procedure A;"}, S::kOther},
      {{"interface"}, S::kOther},
      {{"- program"}, S::kOther},
      // The end of a comment comes first: a } inside (* *) ends nothing.
      {{"(* } program *) unit U;"}, S::kOther},
      // No word yet: the scan waits in code or in its comment.
      {{}, S::kCode},
      {{"", "   "}, S::kCode},
      {{"{ program P;"}, S::kBrace},
      {{"(* program P;"}, S::kParen},
  };
  // A case without lines has no last line to show, and back() on an empty vector is undefined.
  for (const Case& C : Cases)
    EXPECT_EQ(Scan(C.Lines), C.Want) << (C.Lines.empty() ? "" : C.Lines.back());
}

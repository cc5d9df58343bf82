#include "rtl/linelead.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rtl/linescan.h"
#include "rtl/textfile.h"
#include "tests/harness.h"

namespace {

// The leads found by walking the lines as the reader does.
std::vector<std::uint64_t> Reference(const std::string& B, char A, char C) {
  std::vector<std::uint64_t> Leads((B.size() + 63) / 64, 0);
  std::size_t Start = !B.empty() && B[0] == '\n' ? 1 : 0;
  while (Start < B.size()) {
    std::size_t P = Start;
    while (P < B.size() && B[P] == ' ') ++P;
    if (P < B.size() && (B[P] == A || B[P] == C)) Leads[P / 64] |= std::uint64_t{1} << (P % 64);
    std::size_t Cr = B.find('\r', Start);
    if (Cr == std::string::npos) break;
    Start = Cr + 1 + (Cr + 1 < B.size() && B[Cr + 1] == '\n' ? 1 : 0);
  }
  return Leads;
}

}  // namespace

TEST(MarkLineLeads, MarksTheFirstByteAfterLeadingSpacesWhenItIsWanted) {
  std::mt19937 Rng(11);
  const char Alphabet[] = {' ', ' ', ' ', '\r', '\n', '[', '(', 'a'};
  for (std::size_t N : {1, 2, 63, 64, 65, 128, 129, 200, 1000}) {
    for (int Round = 0; Round < 200; ++Round) {
      std::string B(N, ' ');
      for (char& C : B) C = Alphabet[Rng() % 8];
      std::vector<std::uint64_t> Cr((N + 63) / 64), Want = Reference(B, '[', '(');
      ASSERT_EQ(MarkLineEnds(B.data(), N, Cr.data()), N);
      for (auto* Mark : {&MarkLineLeads, &MarkLineLeadsBaseline}) {
        std::vector<std::uint64_t> Got((N + 63) / 64, ~std::uint64_t{0});
        Mark(B.data(), N, Cr.data(), '[', '(', Got.data());
        ASSERT_EQ(Got, Want) << N << " bytes, round " << Round;
      }
    }
  }
}

TEST(TextIn, SkippingLinesPassesOverOnlyLinesNotLedByTheBytes) {
  // Lines of every kind, many of them, so that buffers end at all sorts of places.
  std::mt19937 Rng(5);
  const std::vector<std::string> Kinds = {"plain", "   [x", "(y", "  z(", "", "\n[", "   "};
  std::vector<std::string> All;
  std::string Bytes;
  for (int I = 0; I < 40000; ++I) All.push_back(Kinds[Rng() % Kinds.size()] + std::to_string(I));
  for (std::size_t I = 0; I < All.size(); ++I) {
    // A lone CR, unless the next line begins with an LF, which would join the line end.
    bool LoneCr = Rng() % 3 == 0 && (I + 1 == All.size() || All[I + 1][0] != '\n');
    Bytes += All[I] + (LoneCr ? "\r" : "\r\n");
  }
  TempDir Dir;
  WriteFile(Dir / "in", Bytes);
  TextIn In(1);
  In.Reset(Dir / "in");
  std::size_t Next = 0;  // the index in All of the next line the reader may return
  std::size_t Returned = 0;
  while (!In.Eof()) {
    In.SkipLinesNotLeadBy('[', '(');
    if (In.Eof()) break;
    std::string Got(In.ReadLn());
    // Every line passed over is one not led by the bytes.
    while (Next < All.size() && All[Next] != Got) {
      std::string_view Rest = All[Next];
      Rest.remove_prefix(std::min(Rest.find_first_not_of(' '), Rest.size()));
      ASSERT_FALSE(!Rest.empty() && (Rest[0] == '[' || Rest[0] == '(')) << "skipped " << All[Next];
      ++Next;
    }
    ASSERT_LT(Next, All.size()) << "returned a line that is not in the file: " << Got;
    ++Next;
    ++Returned;
  }
  // Two kinds in seven are led by the bytes: most of the others are passed over.
  EXPECT_LT(Returned, All.size() / 2);
}

#include "rtl/linescan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The marks and the Ctrl-Z position, byte by byte.
std::size_t Reference(const std::string& B, std::vector<std::uint64_t>& Marks) {
  Marks.assign((B.size() + 63) / 64, 0);
  for (std::size_t I = 0; I < B.size(); ++I) {
    if (B[I] == 0x1A) return I;
    if (B[I] == '\r') Marks[I / 64] |= std::uint64_t{1} << (I % 64);
  }
  return B.size();
}

}  // namespace

TEST(MarkLineEnds, MarksEveryCrBeforeTheFirstCtrlZ) {
  std::mt19937 Rng(7);
  const char Alphabet[] = {'a', ' ', '\r', '\n', 0x1A, '\xC4'};
  for (std::size_t N : {0, 1, 63, 64, 65, 127, 128, 200, 4096}) {
    for (int Round = 0; Round < 50; ++Round) {
      std::string B(N, 'a');
      // Few Ctrl-Z, so that most buffers run long before one.
      for (char& C : B) C = Alphabet[Rng() % (Rng() % 64 == 0 ? 6 : 4)];
      std::vector<std::uint64_t> Want;
      std::size_t WantZ = Reference(B, Want);
      for (auto* Mark : {&MarkLineEnds, &MarkLineEndsBaseline}) {
        std::vector<std::uint64_t> Got((N + 63) / 64, ~std::uint64_t{0});
        std::size_t GotZ = Mark(B.data(), N, Got.data());
        ASSERT_EQ(GotZ, WantZ) << N << " bytes, round " << Round;
        // Words past the Ctrl-Z are never looked at; those before it must match.
        for (std::size_t W = 0; W < Want.size() && W * 64 <= WantZ; ++W)
          ASSERT_EQ(Got[W], Want[W]) << "word " << W << " of " << N << " bytes, round " << Round;
      }
    }
  }
}

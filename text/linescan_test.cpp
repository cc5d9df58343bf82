#include "text/linescan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Marks {
  std::vector<std::uint64_t> Cr;
  std::vector<std::uint16_t> LedAt;
  std::size_t CtrlZ;
};

// Watched sets for each way the vector code finds them: bytes that differ in
// their low four bits, and bytes that share them ('(' is 0x28, '8' 0x38),
// each with a letter among them (whose leads are computed for whole words)
// and without.
const WatchedBytes kWatchSets[] = {
    {'[', '(', '[', '['}, {'(', '8', '[', '8'}, {'h', '[', '-', 'h'}, {'(', 'h', '[', 'h'}};

// The marks found by walking the bytes and the lines one at a time: a DOS
// line ends at a CR and the LF right after it; a Unix line at an LF.
Marks Reference(const std::string& B, const WatchedBytes& Watch, LineEnds Ends) {
  const char End = Ends == LineEnds::kDos ? '\r' : '\n';
  std::size_t N = B.find('\x1A');
  if (N == std::string::npos) N = B.size();
  Marks M{std::vector<std::uint64_t>((B.size() + 63) / 64), {}, N};
  auto Set = [](std::vector<std::uint64_t>& V, std::size_t I) {
    V[I / 64] |= std::uint64_t{1} << (I % 64);
  };
  for (std::size_t I = 0; I < N; ++I)
    if (B[I] == End) Set(M.Cr, I);
  std::size_t Start = 0;
  while (Start < N) {
    std::size_t P = Start;
    // The LF of a DOS line end; the buffer begins as if after a CR.
    if (Ends == LineEnds::kDos && P < N && B[P] == '\n') ++P;
    while (P < N && B[P] == ' ') ++P;
    if (P < N && std::find(Watch.begin(), Watch.end(), B[P]) != Watch.end())
      M.LedAt.push_back(static_cast<std::uint16_t>(P));
    std::size_t Cr = B.find(End, Start);
    if (Cr == std::string::npos || Cr >= N) break;
    Start = Cr + 1;
  }
  return M;
}

// The line-end bytes of B before its first Ctrl-Z, counted one by one.
LineEndCounts CountsOf(const std::string& B) {
  LineEndCounts C;
  for (std::size_t I = 0; I < B.size() && B[I] != '\x1A'; ++I) {
    C.Crs += B[I] == '\r';
    C.Lfs += B[I] == '\n';
    C.CrLfs += I > 0 && B[I] == '\n' && B[I - 1] == '\r';
  }
  return C;
}

void ExpectCounts(const LineEndCounts& Got, const LineEndCounts& Want, std::size_t N) {
  EXPECT_EQ(Got.Crs, Want.Crs) << N;
  EXPECT_EQ(Got.Lfs, Want.Lfs) << N;
  EXPECT_EQ(Got.CrLfs, Want.CrLfs) << N;
}

}  // namespace

TEST(MarkLines, MarksEveryLineEndAndLeadBeforeTheFirstCtrlZ) {
  std::mt19937 Rng(7);
  const char Alphabet[] = {'a', ' ', ' ', '\r', '\n', '[', '(', 'h', '8', '-', 0x1A};
  constexpr int kNoCtrlZ = sizeof Alphabet - 1;
  for (std::size_t N : {0, 1, 2, 63, 64, 65, 127, 128, 129, 200, 1000, 4096}) {
    for (int Round = 0; Round < 100; ++Round) {
      std::string B(N, 'a');
      // Few Ctrl-Z, so that most buffers run long before one.
      for (char& C : B) C = Alphabet[Rng() % (Rng() % 64 == 0 ? kNoCtrlZ + 1 : kNoCtrlZ)];
      const WatchedBytes& Watch = kWatchSets[Round % 4];
      const LineEnds Ends = Round % 3 == 0 ? LineEnds::kUnix : LineEnds::kDos;
      Marks Want = Reference(B, Watch, Ends);
      // With the line ends counted in the same pass, or not.
      for (auto* Mark : {&MarkLines, &MarkLinesBaseline}) {
        const bool Counted = Round % 2 == 0;
        LineEndCounts Counts;
        std::vector<std::uint64_t> Cr((N + 63) / 64, ~0ull);
        std::vector<std::uint16_t> LedAt(N + 1);
        LineMarks Out = {Cr.data(), LedAt.data()};
        ASSERT_EQ(Mark(B.data(), N, Watch, Out, Ends, Counted ? &Counts : nullptr), Want.CtrlZ)
            << N << ", " << Round;
        if (Counted) ExpectCounts(Counts, CountsOf(B), N);
        // Words past the Ctrl-Z are never looked at; those before it must match.
        for (std::size_t W = 0; W < Want.Cr.size() && W * 64 <= Want.CtrlZ; ++W) {
          ASSERT_EQ(Cr[W], Want.Cr[W]) << "word " << W << " of " << N << ", round " << Round;
        }
        LedAt.resize(Out.LedCount);
        ASSERT_EQ(LedAt, Want.LedAt) << N << " bytes, round " << Round;
      }
    }
  }
}

// The counts that tell DOS from Unix text, made in the pass that marks the
// lines, in either text, against counting byte by byte, for lengths around
// the word and a whole buffer, with a CR LF across each word's end.
TEST(MarkLines, CountsCrsLfsAndCrLfsInTheSamePass) {
  std::mt19937 Rng(11);
  const char Alphabet[] = {'a', '\r', '\n', '\r', '\n', ' '};
  std::string All;
  for (int I = 0; I < 32768; ++I) All += "\r\n";
  std::vector<std::string> Inputs = {All, All.substr(1)};
  for (std::size_t N : {0, 1, 2, 63, 64, 65, 4096, 4097, 65536}) {
    std::string B(N, 'a');
    for (char& C : B) C = Alphabet[Rng() % sizeof Alphabet];
    Inputs.push_back(B);
  }
  for (const std::string& B : Inputs) {
    for (LineEnds Ends : {LineEnds::kDos, LineEnds::kUnix}) {
      for (auto* Mark : {&MarkLines, &MarkLinesBaseline}) {
        std::vector<std::uint64_t> Cr((B.size() + 63) / 64 + 1);
        std::vector<std::uint16_t> LedAt(B.size() + 1);
        LineMarks Out = {Cr.data(), LedAt.data()};
        LineEndCounts Got;
        Mark(B.data(), B.size(), kWatchSets[0], Out, Ends, &Got);
        ExpectCounts(Got, CountsOf(B), B.size());
      }
    }
  }
}

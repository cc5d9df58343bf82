#include "text/linescan.h"

#include <bit>
#include <type_traits>

#include "text/vector.h"

namespace {

constexpr char kSpace = kLeadPad;
constexpr char kCtrlZ = 0x1A;

// Below, "CR" is the byte that ends a line and "LF" the one that may follow
// it as part of the line end (LineEndBytes): a CR and an LF in DOS text, an
// LF and a Ctrl-Z (which never comes before the input's end) in Unix text.
//
// The bytes of one word of 64 that the marks are made from: the CRs, the
// watched bytes, the bytes after which a lead may follow (a space, a CR or an
// LF), or the LFs and spaces apart where leads are found exactly, and whether
// the word holds a Ctrl-Z.
// With line ends counted, Other holds the line-end byte that does not end a
// line: the LFs in DOS text, the CRs in Unix text.
struct WordMasks {
  std::uint64_t Cr = 0, Watched = 0, Gap = 0, Lf = 0, Sp = 0, Other = 0;
  bool CtrlZ = false;
};

// The other line-end byte of B, which Other holds.
constexpr char OtherOf(LineEndBytes B) {
  return B.End == '\r' ? '\n' : '\r';
}
// The masks of a word whose LFs and spaces apart are left zero (only Gap
// holds them): a type of its own, which the exact pass refuses.
struct GapWordMasks : WordMasks {};

// A word of Len < 64 bytes, or one that holds a Ctrl-Z: byte by byte, up to
// the Ctrl-Z. Returns where it stopped.
std::size_t MaskTail(const char* P, std::size_t Len, const WatchedBytes& W, LineEndBytes B,
                     WordMasks& M) {
  const char kCr = B.End, kLf = B.After, kOther = OtherOf(B);
  M = WordMasks();
  std::size_t J = 0;
  for (; J < Len && P[J] != kCtrlZ; ++J) {
    char C = P[J];
    M.Cr |= static_cast<std::uint64_t>(C == kCr) << J;
    M.Other |= static_cast<std::uint64_t>(C == kOther) << J;
    M.Gap |= static_cast<std::uint64_t>(C == kCr || C == kLf || C == kSpace) << J;
    M.Lf |= static_cast<std::uint64_t>(C == kLf) << J;
    M.Sp |= static_cast<std::uint64_t>(C == kSpace) << J;
    M.Watched |= static_cast<std::uint64_t>(Watches(W, C)) << J;
  }
  return J;
}

std::uint64_t ValidBits(std::size_t Len) {
  return Len >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << Len) - 1;
}

// True when the byte at P leads its line: only spaces stand between it and
// the line's start, which is the buffer's start, a CR, or the LF right after
// a CR. The buffer begins as if a CR came before it.
bool LeadsItsLine(const char* Buf, std::size_t P, LineEndBytes B) {
  const char kCr = B.End, kLf = B.After;
  while (P > 0 && Buf[P - 1] == kSpace) --P;
  if (P == 0) return true;
  char Before = Buf[P - 1];
  return Before == kCr || (Before == kLf && (P == 1 || Buf[P - 2] == kCr));
}

template <bool Count>
GapWordMasks MaskWord(const char* P, const WatchedBytes& W, LineEndBytes B) {
#if defined(__SSE2__)
  GapWordMasks M;
  const __m128i Cr = _mm_set1_epi8(B.End), Lf = _mm_set1_epi8(B.After), Sp = _mm_set1_epi8(kSpace);
  const __m128i Other = _mm_set1_epi8(OtherOf(B));
  const __m128i Z = _mm_set1_epi8(kCtrlZ);
  const __m128i W0 = _mm_set1_epi8(W[0]), W1 = _mm_set1_epi8(W[1]), W2 = _mm_set1_epi8(W[2]),
                W3 = _mm_set1_epi8(W[3]);
  __m128i AnyZ = _mm_setzero_si128();
  auto Bits = [](__m128i X) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(X)));
  };
  for (int Q = 0; Q < 4; ++Q) {
    __m128i X = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * Q));
    __m128i IsCr = _mm_cmpeq_epi8(X, Cr);
    M.Cr |= Bits(IsCr) << (16 * Q);
    if constexpr (Count) M.Other |= Bits(_mm_cmpeq_epi8(X, Other)) << (16 * Q);
    __m128i Gap = _mm_or_si128(IsCr, _mm_or_si128(_mm_cmpeq_epi8(X, Lf), _mm_cmpeq_epi8(X, Sp)));
    M.Gap |= Bits(Gap) << (16 * Q);
    __m128i Watched = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(X, W0), _mm_cmpeq_epi8(X, W1)),
                                   _mm_or_si128(_mm_cmpeq_epi8(X, W2), _mm_cmpeq_epi8(X, W3)));
    M.Watched |= Bits(Watched) << (16 * Q);
    AnyZ = _mm_or_si128(AnyZ, _mm_cmpeq_epi8(X, Z));
  }
  M.CtrlZ = _mm_movemask_epi8(AnyZ) != 0;
  return M;
#else
  GapWordMasks M;
  M.CtrlZ = MaskTail(P, 64, W, B, M) < 64;
  return M;
#endif
}

// The one pass over the words of Buf, with MaskFull for each full word.
// Always inlined, so that each caller's instruction set serves its masks.
// Without Exact, a watched byte can lead its line only right after a space, a
// CR or an LF (or at the buffer's start), and those few are looked at one by
// one: cheap when the watched bytes seldom follow a space. With Exact, the
// leads of every line are computed for the whole word at once: the line
// starts (after a CR, or after the LF right after it), and from each start
// that is a space, an addition carries over the run of spaces to the byte
// after it; for bytes that begin many words, as letters do.
//
// With Counted, the pass also counts the line-end bytes of what it marks, as
// a count byte by byte would (Pop counting a word's bits): the CRs, the LFs and the
// LFs right after a CR, from the line ends and the Other masks.
template <bool Exact, bool Counted, class MaskFn, class PopFn>
TREVANT_ALWAYS_INLINE inline std::size_t MarkWith(const char* Buf, std::size_t N,
                                                  WatchedBytes Watch, LineEndBytes B,
                                                  MaskFn MaskFull, LineMarks& Marks,
                                                  LineEndCounts* Counts, PopFn Pop) {
  static_assert(!(Exact && std::is_same_v<decltype(MaskFull(Buf)), GapWordMasks>),
                "the exact pass needs the LF and space masks of every word");
  std::uint64_t* CrOut = Marks.Cr;
  std::uint16_t* LedAt = Marks.LedAt;
  std::size_t Count = 0;
  const bool Dos = B.End == '\r';
  std::size_t Crs = 0, Lfs = 0, CrLfs = 0;
  std::uint64_t LastCr = 0;  // the last byte of the word before a CR
  auto Tally = [&](const WordMasks& M, std::uint64_t Valid) {
    const std::uint64_t Ends = M.Cr & Valid, Other = M.Other & Valid;
    const std::uint64_t CrBits = Dos ? Ends : Other, LfBits = Dos ? Other : Ends;
    Crs += static_cast<std::size_t>(Pop(CrBits));
    Lfs += static_cast<std::size_t>(Pop(LfBits));
    CrLfs += static_cast<std::size_t>(Pop(LfBits & ((CrBits << 1) | LastCr)));
    LastCr = CrBits >> 63;
  };
  std::uint64_t GapBefore = 1;  // the buffer's start is as a line end
  // For Exact, from the word before: its last byte a CR (the buffer begins
  // as if after one), its last byte an LF that ends a line, a run of spaces
  // from a line start that reaches its end.
  std::uint64_t CrBefore = 1, LfEndBefore = 0, RunBefore = 0;
  auto Put = [&](std::size_t W, const WordMasks& M, std::uint64_t Valid) {
    CrOut[W] = M.Cr;
    if constexpr (Counted) Tally(M, Valid);
    std::uint64_t Candidates;
    if constexpr (Exact) {
      std::uint64_t AfterCr = (M.Cr << 1) | CrBefore;
      std::uint64_t LfEnd = M.Lf & AfterCr;
      std::uint64_t Starts = (AfterCr & ~LfEnd) | (LfEnd << 1) | LfEndBefore;
      std::uint64_t Runs = Starts & M.Sp, Sum = 0;
      bool Carry = __builtin_add_overflow(Runs, M.Sp, &Sum);
      Carry |= __builtin_add_overflow(Sum, RunBefore, &Sum);
      std::uint64_t Leads = ((Starts | Sum) & ~M.Sp);
      CrBefore = M.Cr >> 63;
      LfEndBefore = LfEnd >> 63;
      RunBefore = Carry;
      for (Candidates = Leads & M.Watched & Valid; Candidates != 0; Candidates &= Candidates - 1) {
        std::size_t P = W * 64 + static_cast<std::size_t>(std::countr_zero(Candidates));
        LedAt[Count++] = static_cast<std::uint16_t>(Marks.Base + P);
      }
    } else {
      Candidates = M.Watched & ((M.Gap << 1) | GapBefore) & Valid;
      GapBefore = M.Gap >> 63;
      for (; Candidates != 0; Candidates &= Candidates - 1) {
        std::size_t P = W * 64 + static_cast<std::size_t>(std::countr_zero(Candidates));
        if (LeadsItsLine(Buf, P, B)) LedAt[Count++] = static_cast<std::uint16_t>(Marks.Base + P);
      }
    }
  };
  std::size_t W = 0;
  for (; W * 64 + 64 <= N; ++W) {
    WordMasks M = MaskFull(Buf + W * 64);
    if (M.CtrlZ) break;
    Put(W, M, ~std::uint64_t{0});
  }
  std::size_t End = N;
  if (W * 64 < N) {
    // The last, short word, or the word of the first Ctrl-Z.
    WordMasks M;
    std::size_t Len = N - W * 64 < 64 ? N - W * 64 : 64;
    std::size_t Stop = MaskTail(Buf + W * 64, Len, Watch, B, M);
    Put(W, M, ValidBits(Stop));
    if (Stop < Len) End = W * 64 + Stop;
  }
  Marks.LedCount = Count;
  if constexpr (Counted) *Counts = {Crs, Lfs, CrLfs};
  return End;
}

#if defined(TREVANT_HAVE_AVX2_PATH)
// A table for a byte shuffle that finds the watched bytes with one compare:
// at the low four bits of each watched byte, that byte; elsewhere a byte with
// other low bits, which no byte can equal. There is one when the watched bytes
// are ASCII and no two of them share their low four bits.
bool WatchTable(const WatchedBytes& Watch, std::array<char, 16>& Table) {
  for (int I = 0; I < 16; ++I) Table[I] = static_cast<char>(I ^ 1);
  for (char B : Watch) {
    auto U = static_cast<unsigned char>(B);
    char& Slot = Table[U & 15];
    if (U >= 0x80 || (Slot != B && (Slot & 15) == (U & 15))) return false;
    Slot = B;
  }
  return true;
}

// With a table from WatchTable, or none when there is no such table; Exact
// as for MarkWith.
template <bool ByTable, bool Exact, bool Counted>
TREVANT_AVX2_POPCNT std::size_t MarkAvx2(const char* Buf, std::size_t N, WatchedBytes Watch,
                                         LineEndBytes B, const std::array<char, 16>& T,
                                         LineMarks& Out, LineEndCounts* Counts) {
  const __m256i Cr = _mm256_set1_epi8(B.End), Lf = _mm256_set1_epi8(B.After);
  const __m256i Other = _mm256_set1_epi8(OtherOf(B));
  const __m256i Sp = _mm256_set1_epi8(kSpace), Z = _mm256_set1_epi8(kCtrlZ);
  const __m256i W0 = _mm256_set1_epi8(Watch[0]), W1 = _mm256_set1_epi8(Watch[1]);
  const __m256i W2 = _mm256_set1_epi8(Watch[2]), W3 = _mm256_set1_epi8(Watch[3]);
  const __m256i Table =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(T.data())));
  auto Watched = [&](__m256i X) TREVANT_AVX2 {
    if (ByTable) return _mm256_cmpeq_epi8(X, _mm256_shuffle_epi8(Table, X));
    return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(X, W0), _mm256_cmpeq_epi8(X, W1)),
                           _mm256_or_si256(_mm256_cmpeq_epi8(X, W2), _mm256_cmpeq_epi8(X, W3)));
  };
  auto Join = [](__m256i Lo, __m256i Hi) TREVANT_AVX2 {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(Lo))) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(Hi))) << 32;
  };
  auto Gap = [&](__m256i X, __m256i IsCr) TREVANT_AVX2 {
    return _mm256_or_si256(IsCr,
                           _mm256_or_si256(_mm256_cmpeq_epi8(X, Lf), _mm256_cmpeq_epi8(X, Sp)));
  };
  auto MaskWordAvx2 = [&](const char* P) TREVANT_AVX2 {
    __m256i X0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
    __m256i X1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + 32));
    __m256i Cr0 = _mm256_cmpeq_epi8(X0, Cr), Cr1 = _mm256_cmpeq_epi8(X1, Cr);
    WordMasks M;
    M.Cr = Join(Cr0, Cr1);
    if (Exact) {
      M.Lf = Join(_mm256_cmpeq_epi8(X0, Lf), _mm256_cmpeq_epi8(X1, Lf));
      M.Sp = Join(_mm256_cmpeq_epi8(X0, Sp), _mm256_cmpeq_epi8(X1, Sp));
    } else {
      M.Gap = Join(Gap(X0, Cr0), Gap(X1, Cr1));
    }
    M.Watched = Join(Watched(X0), Watched(X1));
    if constexpr (Counted)
      M.Other = Join(_mm256_cmpeq_epi8(X0, Other), _mm256_cmpeq_epi8(X1, Other));
    __m256i AnyZ = _mm256_or_si256(_mm256_cmpeq_epi8(X0, Z), _mm256_cmpeq_epi8(X1, Z));
    M.CtrlZ = !_mm256_testz_si256(AnyZ, AnyZ);
    return M;
  };
  return MarkWith<Exact, Counted>(Buf, N, Watch, B, MaskWordAvx2, Out, Counts,
                                  [](std::uint64_t W)
                                      TREVANT_AVX2_POPCNT { return __builtin_popcountll(W); });
}

// Letters begin many words, and so follow many spaces: their leads are
// found exactly.
bool WatchesALetter(const WatchedBytes& Watch) {
  for (char B : Watch)
    if ((B >= 'A' && B <= 'Z') || (B >= 'a' && B <= 'z')) return true;
  return false;
}

template <bool Counted>
std::size_t MarkAvx2Of(const char* Buf, std::size_t N, WatchedBytes Watch, LineEndBytes B,
                       LineMarks& Out, LineEndCounts* Counts) {
  std::array<char, 16> Table;
  bool ByTable = WatchTable(Watch, Table);
  if (WatchesALetter(Watch))
    return ByTable ? MarkAvx2<true, true, Counted>(Buf, N, Watch, B, Table, Out, Counts)
                   : MarkAvx2<false, true, Counted>(Buf, N, Watch, B, Table, Out, Counts);
  return ByTable ? MarkAvx2<true, false, Counted>(Buf, N, Watch, B, Table, Out, Counts)
                 : MarkAvx2<false, false, Counted>(Buf, N, Watch, B, Table, Out, Counts);
}
#endif

// How many bits of the bit array M in [From, Below) are set, with Count for
// each word.
template <class CountFn>
TREVANT_ALWAYS_INLINE inline std::size_t CountMarksWith(const std::uint64_t* M, std::size_t From,
                                                        std::size_t Below, CountFn Count) {
  if (Below <= From) return 0;
  std::size_t First = From / 64, Last = (Below - 1) / 64, N = 0;
  for (std::size_t W = First; W <= Last; ++W) {
    std::uint64_t Bits = M[W];
    if (W == First) Bits &= ~std::uint64_t{0} << (From % 64);
    if (W == Last) Bits &= ~std::uint64_t{0} >> (63 - (Below - 1) % 64);
    N += static_cast<std::size_t>(Count(Bits));
  }
  return N;
}

#if defined(TREVANT_HAVE_AVX2_PATH)
TREVANT_POPCNT std::size_t CountMarksPopcnt(const std::uint64_t* M, std::size_t From,
                                            std::size_t Below) {
  return CountMarksWith(M, From, Below,
                        [](std::uint64_t W) TREVANT_POPCNT { return __builtin_popcountll(W); });
}
#endif

}  // namespace

std::size_t CountMarks(const std::uint64_t* M, std::size_t From, std::size_t Below) {
#if defined(TREVANT_HAVE_AVX2_PATH)
  if (HasPopcnt()) return CountMarksPopcnt(M, From, Below);
#endif
  return CountMarksWith(M, From, Below, CountBits);
}

std::size_t MarkLines(const char* Buf, std::size_t N, WatchedBytes Watch, LineMarks& Out,
                      LineEnds Ends, LineEndCounts* Counts) {
#if defined(TREVANT_HAVE_AVX2_PATH)
  if (HasAvx2() && HasPopcnt()) {
    const LineEndBytes B = BytesOf(Ends);
    return Counts != nullptr ? MarkAvx2Of<true>(Buf, N, Watch, B, Out, Counts)
                             : MarkAvx2Of<false>(Buf, N, Watch, B, Out, Counts);
  }
#endif
  return MarkLinesBaseline(Buf, N, Watch, Out, Ends, Counts);
}

std::size_t MarkLinesBaseline(const char* Buf, std::size_t N, WatchedBytes Watch, LineMarks& Out,
                              LineEnds Ends, LineEndCounts* Counts) {
  const LineEndBytes B = BytesOf(Ends);
  if (Counts != nullptr)
    return MarkWith<false, true>(
        Buf, N, Watch, B, [&](const char* P) { return MaskWord<true>(P, Watch, B); }, Out, Counts,
        CountBits);
  return MarkWith<false, false>(
      Buf, N, Watch, B, [&](const char* P) { return MaskWord<false>(P, Watch, B); }, Out, Counts,
      CountBits);
}

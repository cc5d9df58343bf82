#include "text/linescan.h"

#include <bit>

#include "text/vector.h"

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kSpace = ' ';
constexpr char kCtrlZ = 0x1A;

// The bytes of one word of 64 that the marks are made from.
struct WordMasks {
  std::uint64_t Cr = 0, Lf = 0, Space = 0, Watched = 0;
  bool CtrlZ = false;
};

// What passes from one word to the next: a CR in the top bit starts a line in
// the next word, and a run of spaces after a start may go on. The buffer
// begins as if a CR came before it.
struct Carries {
  std::uint64_t Cr = 1, Add = 0;
};

// The lead bits of one word. Adding the line starts to the runs of bytes that
// are passed over (spaces, and the LF right after a CR) carries each start to
// the first byte of its line that is not one of them; the carry out of the
// top bit goes on into the next word.
inline std::uint64_t LeadsOf(const WordMasks& M, Carries& C) {
  std::uint64_t Starts = (M.Cr << 1) | C.Cr;
  C.Cr = M.Cr >> 63;
  std::uint64_t Skip = M.Space | (M.Lf & Starts);
  std::uint64_t Sum = Skip + Starts;
  std::uint64_t Out = Sum < Skip;
  std::uint64_t Lead = Sum + C.Add;
  C.Add = Out | (Lead < Sum);
  return Lead & ~Skip;
}

// A word of Len < 64 bytes, or one that holds a Ctrl-Z: byte by byte, up to
// the Ctrl-Z. Returns where it stopped.
std::size_t MaskTail(const char* P, std::size_t Len, const WatchedBytes& W, WordMasks& M) {
  M = WordMasks();
  std::size_t J = 0;
  for (; J < Len && P[J] != kCtrlZ; ++J) {
    char C = P[J];
    M.Cr |= static_cast<std::uint64_t>(C == kCr) << J;
    M.Lf |= static_cast<std::uint64_t>(C == kLf) << J;
    M.Space |= static_cast<std::uint64_t>(C == kSpace) << J;
    M.Watched |= static_cast<std::uint64_t>(C == W[0] || C == W[1] || C == W[2] || C == W[3]) << J;
  }
  return J;
}

std::uint64_t ValidBits(std::size_t Len) {
  return Len >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << Len) - 1;
}

WordMasks MaskWord(const char* P, const WatchedBytes& W) {
#if defined(__SSE2__)
  WordMasks M;
  const __m128i Cr = _mm_set1_epi8(kCr), Lf = _mm_set1_epi8(kLf), Sp = _mm_set1_epi8(kSpace);
  const __m128i Z = _mm_set1_epi8(kCtrlZ);
  const __m128i W0 = _mm_set1_epi8(W[0]), W1 = _mm_set1_epi8(W[1]), W2 = _mm_set1_epi8(W[2]),
                W3 = _mm_set1_epi8(W[3]);
  __m128i AnyZ = _mm_setzero_si128();
  auto Bits = [](__m128i X) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(X)));
  };
  for (int Q = 0; Q < 4; ++Q) {
    __m128i X = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * Q));
    M.Cr |= Bits(_mm_cmpeq_epi8(X, Cr)) << (16 * Q);
    M.Lf |= Bits(_mm_cmpeq_epi8(X, Lf)) << (16 * Q);
    M.Space |= Bits(_mm_cmpeq_epi8(X, Sp)) << (16 * Q);
    __m128i Watched = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(X, W0), _mm_cmpeq_epi8(X, W1)),
                                   _mm_or_si128(_mm_cmpeq_epi8(X, W2), _mm_cmpeq_epi8(X, W3)));
    M.Watched |= Bits(Watched) << (16 * Q);
    AnyZ = _mm_or_si128(AnyZ, _mm_cmpeq_epi8(X, Z));
  }
  M.CtrlZ = _mm_movemask_epi8(AnyZ) != 0;
  return M;
#else
  WordMasks M;
  M.CtrlZ = MaskTail(P, 64, W, M) < 64;
  return M;
#endif
}

// The one pass over the words of Buf, with MaskFull for each full word.
// Always inlined, so that each caller's instruction set serves its masks.
template <class MaskFn>
TREVANT_ALWAYS_INLINE inline std::size_t MarkWith(const char* Buf, std::size_t N,
                                                  WatchedBytes Watch, MaskFn MaskFull,
                                                  LineMarks& Marks) {
  LineMarks Out = Marks;  // a copy the stores cannot alias
  std::size_t Count = 0;
  Carries C;
  // The lone CRs of the word before: whether its top CR is lone is told by
  // the first byte of this word.
  std::uint64_t Lone = 0;
  auto Put = [&](std::size_t W, const WordMasks& M, std::uint64_t Valid) {
    std::uint64_t Starts = (M.Cr << 1) | C.Cr;
    std::uint64_t Joined = M.Lf & Starts;  // the LFs right after a CR
    if (W > 0) Out.Lone[W - 1] = Lone & ~(Joined << 63);
    Lone = M.Cr & ~(Joined >> 1);
    std::uint64_t Lead = LeadsOf(M, C) & Valid;
    Out.Cr[W] = M.Cr;
    Out.Lead[W] = Lead;
    for (std::uint64_t Led = Lead & M.Watched; Led != 0; Led &= Led - 1)
      Out.LedAt[Count++] = static_cast<std::uint16_t>(W * 64 + std::countr_zero(Led));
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
    std::size_t Stop = MaskTail(Buf + W * 64, Len, Watch, M);
    Put(W, M, ValidBits(Stop));
    if (Stop < Len) End = W * 64 + Stop;
    ++W;
  }
  if (W > 0) Out.Lone[W - 1] = Lone;
  Marks.LedCount = Count;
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

template <bool ByTable>
TREVANT_AVX2 std::size_t MarkAvx2(const char* Buf, std::size_t N, WatchedBytes Watch,
                                  LineMarks& Out) {
  const __m256i Cr = _mm256_set1_epi8(kCr), Lf = _mm256_set1_epi8(kLf);
  const __m256i Sp = _mm256_set1_epi8(kSpace), Z = _mm256_set1_epi8(kCtrlZ);
  const __m256i W0 = _mm256_set1_epi8(Watch[0]), W1 = _mm256_set1_epi8(Watch[1]);
  const __m256i W2 = _mm256_set1_epi8(Watch[2]), W3 = _mm256_set1_epi8(Watch[3]);
  std::array<char, 16> T{};
  if (ByTable) WatchTable(Watch, T);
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
  auto MaskWordAvx2 = [&](const char* P) TREVANT_AVX2 {
    __m256i X0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
    __m256i X1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + 32));
    WordMasks M;
    M.Cr = Join(_mm256_cmpeq_epi8(X0, Cr), _mm256_cmpeq_epi8(X1, Cr));
    M.Lf = Join(_mm256_cmpeq_epi8(X0, Lf), _mm256_cmpeq_epi8(X1, Lf));
    M.Space = Join(_mm256_cmpeq_epi8(X0, Sp), _mm256_cmpeq_epi8(X1, Sp));
    M.Watched = Join(Watched(X0), Watched(X1));
    __m256i AnyZ = _mm256_or_si256(_mm256_cmpeq_epi8(X0, Z), _mm256_cmpeq_epi8(X1, Z));
    M.CtrlZ = !_mm256_testz_si256(AnyZ, AnyZ);
    return M;
  };
  return MarkWith(Buf, N, Watch, MaskWordAvx2, Out);
}
#endif

}  // namespace

std::size_t MarkLines(const char* Buf, std::size_t N, WatchedBytes Watch, LineMarks& Out) {
#if defined(TREVANT_HAVE_AVX2_PATH)
  if (HasAvx2()) {
    std::array<char, 16> Table;
    return WatchTable(Watch, Table) ? MarkAvx2<true>(Buf, N, Watch, Out)
                                    : MarkAvx2<false>(Buf, N, Watch, Out);
  }
#endif
  return MarkLinesBaseline(Buf, N, Watch, Out);
}

std::size_t MarkLinesBaseline(const char* Buf, std::size_t N, WatchedBytes Watch, LineMarks& Out) {
  return MarkWith(
      Buf, N, Watch, [&](const char* P) { return MaskWord(P, Watch); }, Out);
}

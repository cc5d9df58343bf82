#include "rtl/linelead.h"

#include "rtl/vector.h"

namespace {

struct BlockMasks {
  std::uint64_t Lf = 0, Space = 0, Wanted = 0;
};

BlockMasks MaskBytes(const char* P, std::size_t Len, char A, char B) {
  BlockMasks M;
  for (std::size_t J = 0; J < Len; ++J) {
    M.Lf |= static_cast<std::uint64_t>(P[J] == '\n') << J;
    M.Space |= static_cast<std::uint64_t>(P[J] == ' ') << J;
    M.Wanted |= static_cast<std::uint64_t>(P[J] == A || P[J] == B) << J;
  }
  return M;
}

BlockMasks MaskBlock(const char* P, char A, char B) {
#if defined(__SSE2__)
  BlockMasks M;
  const __m128i Lf = _mm_set1_epi8('\n'), Sp = _mm_set1_epi8(' ');
  const __m128i Wa = _mm_set1_epi8(A), Wb = _mm_set1_epi8(B);
  for (int Q = 0; Q < 4; ++Q) {
    __m128i X = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * Q));
    int Shift = 16 * Q;
    M.Lf |= static_cast<std::uint64_t>(
                static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(X, Lf))))
            << Shift;
    M.Space |= static_cast<std::uint64_t>(
                   static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(X, Sp))))
               << Shift;
    M.Wanted |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(
                    _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(X, Wa), _mm_cmpeq_epi8(X, Wb)))))
                << Shift;
  }
  return M;
#else
  return MaskBytes(P, 64, A, B);
#endif
}

// What passes from one word to the next: a CR in the top bit starts a line in
// the next word, and a run of spaces after a start may go on. The buffer
// begins as if a CR came before it.
struct Carries {
  std::uint64_t Cr = 1, Add = 0;
};

// The lead bits of one word of Len bytes.
inline std::uint64_t LeadsOf(const BlockMasks& M, std::uint64_t CrMark, std::size_t Len,
                             Carries& C) {
  std::uint64_t Starts = (CrMark << 1) | C.Cr;
  C.Cr = CrMark >> 63;
  // The LF right after a CR belongs to the line end: it is passed over like a
  // leading space. Adding the starts to the runs of such bytes they begin
  // carries each to the line's first byte that is not one of them.
  std::uint64_t Skip = M.Space | (M.Lf & Starts);
  std::uint64_t Sum = Skip + Starts;
  std::uint64_t Out = Sum < Skip;
  std::uint64_t Lead = Sum + C.Add;
  C.Add = Out | (Lead < Sum);
  std::uint64_t Valid = Len >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << Len) - 1;
  return Lead & ~Skip & M.Wanted & Valid;
}

// The pass over the words of Buf, with MaskFull for each full block. Always
// inlined, so that each caller's instruction set serves its masks.
template <BlockMasks (*MaskFull)(const char*, char, char)>
TREVANT_ALWAYS_INLINE inline void MarkWith(const char* Buf, std::size_t N,
                                           const std::uint64_t* CrMarks, char A, char B,
                                           std::uint64_t* Leads) {
  Carries C;
  std::size_t W = 0;
  for (; W * 64 + 64 <= N; ++W) Leads[W] = LeadsOf(MaskFull(Buf + W * 64, A, B), CrMarks[W], 64, C);
  if (W * 64 < N)
    Leads[W] = LeadsOf(MaskBytes(Buf + W * 64, N - W * 64, A, B), CrMarks[W], N - W * 64, C);
}

#if defined(TREVANT_HAVE_AVX2_PATH)
TREVANT_AVX2 BlockMasks MaskBlockAvx2(const char* P, char A, char B) {
  const __m256i Lf = _mm256_set1_epi8('\n'), Sp = _mm256_set1_epi8(' ');
  const __m256i Wa = _mm256_set1_epi8(A), Wb = _mm256_set1_epi8(B);
  __m256i X0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
  __m256i X1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + 32));
  auto Join = [](__m256i Lo, __m256i Hi) TREVANT_AVX2 {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(Lo))) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(Hi))) << 32;
  };
  BlockMasks M;
  M.Lf = Join(_mm256_cmpeq_epi8(X0, Lf), _mm256_cmpeq_epi8(X1, Lf));
  M.Space = Join(_mm256_cmpeq_epi8(X0, Sp), _mm256_cmpeq_epi8(X1, Sp));
  M.Wanted = Join(_mm256_or_si256(_mm256_cmpeq_epi8(X0, Wa), _mm256_cmpeq_epi8(X0, Wb)),
                  _mm256_or_si256(_mm256_cmpeq_epi8(X1, Wa), _mm256_cmpeq_epi8(X1, Wb)));
  return M;
}

TREVANT_AVX2 void MarkAvx2(const char* Buf, std::size_t N, const std::uint64_t* CrMarks, char A,
                           char B, std::uint64_t* Leads) {
  MarkWith<MaskBlockAvx2>(Buf, N, CrMarks, A, B, Leads);
}
#endif

}  // namespace

void MarkLineLeads(const char* Buf, std::size_t N, const std::uint64_t* CrMarks, char A, char B,
                   std::uint64_t* Leads) {
#if defined(TREVANT_HAVE_AVX2_PATH)
  if (HasAvx2()) return MarkAvx2(Buf, N, CrMarks, A, B, Leads);
#endif
  MarkLineLeadsBaseline(Buf, N, CrMarks, A, B, Leads);
}

void MarkLineLeadsBaseline(const char* Buf, std::size_t N, const std::uint64_t* CrMarks, char A,
                           char B, std::uint64_t* Leads) {
  MarkWith<MaskBlock>(Buf, N, CrMarks, A, B, Leads);
}

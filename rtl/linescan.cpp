/*
 * Marks whole blocks of 64 bytes, one word each, and goes byte by byte only through a block that
 * holds a Ctrl-Z or a last one that is short. The block steps mark every CR of their block, even
 * past a Ctrl-Z, so MarkTail then writes that word again. The AVX2 and baseline passes share this
 * scheme.
 */
#include "rtl/linescan.h"

#include "rtl/vector.h"

namespace {

constexpr char kCr = '\r';
constexpr char kCtrlZ = 0x1A;

// The CR bits of a full block of 64 bytes; Z is set when the block holds a Ctrl-Z.
std::uint64_t MarkBlock(const char* Block, bool& Z) {
#if defined(__SSE2__)
  const __m128i Cr = _mm_set1_epi8(kCr), CtrlZ = _mm_set1_epi8(kCtrlZ);
  std::uint64_t M = 0;
  __m128i AnyZ = _mm_setzero_si128();
  for (int Q = 0; Q < 4; ++Q) {
    __m128i X = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Block + 16 * Q));
    auto Bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(X, Cr)));
    // A CR at byte 35 is bit 3 of the third group, and the shift by 32 puts it at bit 35.
    M |= static_cast<std::uint64_t>(Bits) << (16 * Q);
    AnyZ = _mm_or_si128(AnyZ, _mm_cmpeq_epi8(X, CtrlZ));
  }
  Z = _mm_movemask_epi8(AnyZ) != 0;
  return M;
#else
  std::uint64_t M = 0;
  Z = false;
  for (int J = 0; J < 64; ++J) {
    M |= static_cast<std::uint64_t>(Block[J] == kCr) << J;
    Z |= Block[J] == kCtrlZ;
  }
  return M;
#endif
}

// Marks the N bytes (at most 64) of the block at Buf; returns the position of
// its first Ctrl-Z, or N.
std::size_t MarkTail(const char* Buf, std::size_t N, std::uint64_t& Marks) {
  std::uint64_t Cr = 0;
  std::size_t J = 0;
  // Stopping at the Ctrl-Z keeps the bits after it clear: for the bytes a, CR, Ctrl-Z, CR the word
  // is 2 and the result 2.
  for (; J < N && Buf[J] != kCtrlZ; ++J) Cr |= static_cast<std::uint64_t>(Buf[J] == kCr) << J;
  Marks = Cr;
  return J;
}

#if defined(TREVANT_HAVE_AVX2_PATH)
TREVANT_AVX2 std::size_t MarkBlocksAvx2(const char* Buf, std::size_t N, std::uint64_t* Marks) {
  const __m256i Cr = _mm256_set1_epi8(kCr), CtrlZ = _mm256_set1_epi8(kCtrlZ);
  std::size_t B = 0;
  for (; B + 64 <= N; B += 64) {
    __m256i X0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Buf + B));
    __m256i X1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Buf + B + 32));
    auto Lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(X0, Cr)));
    auto Hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(X1, Cr)));
    __m256i Z = _mm256_or_si256(_mm256_cmpeq_epi8(X0, CtrlZ), _mm256_cmpeq_epi8(X1, CtrlZ));
    // Hi is widened before the shift, since a 32-bit value cannot be shifted by 32.
    Marks[B / 64] = Lo | (static_cast<std::uint64_t>(Hi) << 32);
    // Leaving before B advances is what tells the caller of the Ctrl-Z: B + 64 <= N still holds
    // then, and never after a full run.
    if (!_mm256_testz_si256(Z, Z)) break;
  }
  return B;
}
#endif

}  // namespace

std::size_t MarkLineEndsBaseline(const char* Buf, std::size_t N, std::uint64_t* Marks) {
  std::size_t B = 0;
  for (; B + 64 <= N; B += 64) {
    bool Z = false;
    Marks[B / 64] = MarkBlock(Buf + B, Z);
    if (Z) return B + MarkTail(Buf + B, 64, Marks[B / 64]);
  }
  // When N is a multiple of 64 there is no further word to write: 128 bytes have two, and Marks[2]
  // must not be touched.
  return B < N ? B + MarkTail(Buf + B, N - B, Marks[B / 64]) : N;
}

std::size_t MarkLineEnds(const char* Buf, std::size_t N, std::uint64_t* Marks) {
#if defined(TREVANT_HAVE_AVX2_PATH)
  if (HasAvx2()) {
    std::size_t B = MarkBlocksAvx2(Buf, N, Marks);
    if (B + 64 <= N) return B + MarkTail(Buf + B, 64, Marks[B / 64]);  // a Ctrl-Z in this block
    // With 200 bytes and no Ctrl-Z before byte 192, B is 192 and the last 8 bytes go to Marks[3].
    return B < N ? B + MarkTail(Buf + B, N - B, Marks[B / 64]) : N;
  }
#endif
  return MarkLineEndsBaseline(Buf, N, Marks);
}

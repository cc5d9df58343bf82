// Which vector instructions the line scanners may use: SSE2 where the build's
// processor kind always has it, and AVX2 code paths (compiled for AVX2 alone,
// taken only when HasAvx2() says the running processor has it), and a way to
// have a shared loop inlined into each of them.
#ifndef TREVANT_TEXT_VECTOR_H_
#define TREVANT_TEXT_VECTOR_H_

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TREVANT_HAVE_AVX2_PATH 1
#define TREVANT_AVX2 __attribute__((target("avx2")))

inline bool HasAvx2() {
  static const bool Has = __builtin_cpu_supports("avx2");
  return Has;
}

// The population count instruction, which the build's baseline lacks.
#define TREVANT_POPCNT __attribute__((target("popcnt")))
#define TREVANT_AVX2_POPCNT __attribute__((target("avx2,popcnt")))
inline bool HasPopcnt() {
  static const bool Has = __builtin_cpu_supports("popcnt");
  return Has;
}
#endif

#if defined(__GNUC__) || defined(__clang__)
#define TREVANT_ALWAYS_INLINE __attribute__((always_inline))
#else
#define TREVANT_ALWAYS_INLINE
#endif

#endif  // TREVANT_TEXT_VECTOR_H_

// A sorting network over the nine window bytes, run on many bytes at once:
// every exchange is a minimum and a maximum, which the vector instructions
// take sixteen (SSE2) or thirty-two (AVX2) bytes at a time. The network
// sorts, so whichever path a byte takes it gets the same value: the one of
// its rank in the sorted window.
#include "image/window_rank.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "image/row_bands.h"

namespace lumareth::image {

namespace {

// Window byte j is row j % 3 (above, here, below) of column j / 3 (left,
// centre, right). A network of 25 exchanges sorts the nine: the first nine
// sort each column, which three neighbouring outputs share; the other
// sixteen merge the three sorted columns.
struct Exchange {
  int low, high;
};
constexpr Exchange kMerge[] = {{0, 3}, {3, 6}, {0, 3}, {1, 4}, {4, 7}, {1, 4}, {2, 5}, {5, 8},
                               {2, 5}, {1, 3}, {5, 7}, {2, 6}, {4, 6}, {2, 4}, {2, 3}, {5, 6}};
constexpr std::size_t kMerges = sizeof(kMerge) / sizeof(kMerge[0]);

// The sorted-column bytes (bit j for byte j) the merge reads to place the
// byte of rank k: an exchange matters when it writes a byte that matters.
constexpr unsigned MergeInputs(int k) {
  unsigned need = 1u << k;
  for (std::size_t e = kMerges; e-- > 0;) {
    const unsigned both = (1u << kMerge[e].low) | (1u << kMerge[e].high);
    if (need & both) need |= both;
  }
  return need;
}
// Which of the sorted columns' rows (0 smallest, 1 middle, 2 largest) rank k
// reads.
constexpr bool NeedsRow(int k, int row) { return (MergeInputs(k) & (0b001001001u << row)) != 0; }

// Lanes: the bytes one instruction takes, as a type V with an exchange (the
// smaller value into the first, the larger into the second), a load and a
// store, all through references (no vector is passed or returned by value,
// so the AVX2 lanes need AVX2 only where they are inlined). Plain bytes are
// the definition; the vector forms do the same to every byte.
struct ByteLanes {
  using V = int;
  static constexpr int kWidth = 1;
  static void Sort2(V& a, V& b) {
    const V low = std::min(a, b);
    b = std::max(a, b);
    a = low;
  }
  static void Load(V& v, const BYTE* p) { v = *p; }
  static void Store(BYTE* p, const V& v) { *p = static_cast<BYTE>(v); }
};

#ifdef __SSE2__
struct Sse2Lanes {
  using V = __m128i;
  static constexpr int kWidth = 16;
  static void Sort2(V& a, V& b) {
    const V low = _mm_min_epu8(a, b);
    b = _mm_max_epu8(a, b);
    a = low;
  }
  static void Load(V& v, const BYTE* p) { v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(BYTE* p, const V& v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};

struct Avx2Lanes {
  using V = __m256i;
  static constexpr int kWidth = 32;
  __attribute__((target("avx2"))) static void Sort2(V& a, V& b) {
    const V low = _mm256_min_epu8(a, b);
    b = _mm256_max_epu8(a, b);
    a = low;
  }
  __attribute__((target("avx2"))) static void Load(V& v, const BYTE* p) {
    v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  __attribute__((target("avx2"))) static void Store(BYTE* p, const V& v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
};
#endif

template <typename L, std::size_t... E>
inline void Merge(typename L::V (&w)[9], std::index_sequence<E...>) {
  (L::Sort2(w[kMerge[E].low], w[kMerge[E].high]), ...);
}

// Output bytes per pass: the sorted columns of one pass stay in the
// first-level cache.
constexpr int kChunk = 1024;
using SortedColumns = BYTE[3][kChunk + 6];

// The nine window bytes of output p: the sorted columns at p − 3, p and
// p + 3 (rows the rank does not read are left zero).
template <typename L, int k, std::size_t... J>
inline void LoadWindow(typename L::V (&w)[9], const SortedColumns& rows, int p, std::index_sequence<J...>) {
  ((NeedsRow(k, J % 3) ? L::Load(w[J], rows[J % 3] + p + 3 * (J / 3)) : void(w[J] = typename L::V{})), ...);
}

// The row for rank k with lanes L; count >= L::kWidth. Per pass, each column
// (bytes −3 .. n + 2) is sorted once into three rows of the smallest, middle
// and largest byte; each output then merges its three columns at −3, 0 and
// +3. A pass or run shorter than a vector takes the vector ending at its
// end, which writes some bytes twice, with the same values.
template <typename L, int k>
inline void RankRow(const BYTE* above, const BYTE* here, const BYTE* below, BYTE* out, int count) {
  using V = typename L::V;
  constexpr int W = L::kWidth;
  SortedColumns rows;
  for (int start = 0; start < count;) {
    int n = std::min(kChunk, count - start);
    if (n < W) {
      start = count - W;
      n = W;
    }
    for (int q = -3;; q += W) {
      q = std::min(q, n + 3 - W);
      V low, middle, high;
      L::Load(low, above + start + q);
      L::Load(middle, here + start + q);
      L::Load(high, below + start + q);
      L::Sort2(low, middle);
      L::Sort2(middle, high);
      L::Sort2(low, middle);
      if constexpr (NeedsRow(k, 0)) L::Store(rows[0] + q + 3, low);
      if constexpr (NeedsRow(k, 1)) L::Store(rows[1] + q + 3, middle);
      if constexpr (NeedsRow(k, 2)) L::Store(rows[2] + q + 3, high);
      if (q == n + 3 - W) break;
    }
    for (int p = 0;; p += W) {
      p = std::min(p, n - W);
      V w[9];
      LoadWindow<L, k>(w, rows, p, std::make_index_sequence<9>{});
      Merge<L>(w, std::make_index_sequence<kMerges>{});
      L::Store(out + start + p, w[k]);
      if (p == n - W) break;
    }
    start += n;
  }
}

#ifdef __SSE2__
// Every call inlined, so the vector lanes compile with AVX2 here only.
template <int k>
__attribute__((target("avx2"), flatten)) void RankRowAvx2(const BYTE* above, const BYTE* here, const BYTE* below,
                                                          BYTE* out, int count) {
  RankRow<Avx2Lanes, k>(above, here, below, out, count);
}
#endif

template <int k>
void RankRowOf(const BYTE* above, const BYTE* here, const BYTE* below, BYTE* out, int count) {
#ifdef __SSE2__
  if (count >= Avx2Lanes::kWidth && UseAvx2()) return RankRowAvx2<k>(above, here, below, out, count);
  if (count >= Sse2Lanes::kWidth) return RankRow<Sse2Lanes, k>(above, here, below, out, count);
#endif
  RankRow<ByteLanes, k>(above, here, below, out, count);
}

template <std::size_t... K>
void RankRowFor(int rank, const BYTE* above, const BYTE* here, const BYTE* below, BYTE* out, int count,
                std::index_sequence<K...>) {
  ((rank == static_cast<int>(K) ? RankRowOf<static_cast<int>(K)>(above, here, below, out, count) : void()), ...);
}

}  // namespace

void RankOf3x3Row(const BYTE* above, const BYTE* here, const BYTE* below, BYTE* out, int count, int rank) {
  if (count <= 0) return;
  RankRowFor(rank, above, here, below, out, count, std::make_index_sequence<9>{});
}

}  // namespace lumareth::image

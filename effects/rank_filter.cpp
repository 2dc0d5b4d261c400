// The painting effect: a rank filter, channel by channel, over a square
// window. The value of a rank does not depend on how the window's values are
// counted or sorted, so each window takes the fastest exact way:
// - radius 0 copies the picture (the one value is the rank-0 value);
// - radius 1 runs a sorting network over whole rows (image/window_rank.h);
// - larger radii keep counts per source column (column histograms) that
//   follow the window down the picture, and add and drop whole columns as
//   the window slides along a row;
// - windows that reach past a corner, where the mirror rule mixes rows and
//   columns, are gathered literally.
// Where a window reaches past one side only, the mirror rule keeps it a set
// of whole rows (or columns) of the picture: the point mirror through the
// centre maps a row of the window's span onto a row of the same span, which
// holds the same values. Such windows are counted like the inner ones, from
// the rows (or columns) the rule reads.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "effects/cells.h"
#include "image/row_bands.h"
#include "image/window_rank.h"
#include "image/zn_image.h"

namespace lumareth::effects {

namespace {

// Along one axis, the index a window position t reads for a window centred
// at c whose other axis lies inside the plane: t itself, else its mirror
// through the centre, else the nearest index inside 0 .. n − 1.
int Reflected(int c, int t, int n) {
  if (t >= 0 && t < n) return t;
  const int mirrored = 2 * c - t;
  if (mirrored >= 0 && mirrored < n) return mirrored;
  return std::clamp(t, 0, n - 1);
}

// The window values of one pixel, one buffer per channel.
using Gathered = std::array<std::vector<BYTE>, 3>;

// One pixel from its gathered window, the mirror rule taken literally.
void FilterByGathering(const CellPlane& source, const CellPlane& target, int r, int rank, int cx, int cy,
                       Gathered& window) {
  std::size_t k = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x, ++k) {
      const BYTE* p = source.Mirrored(cx, cy, x, y);
      for (int c = 0; c < 3; ++c) window[c][k] = p[c];
    }
  BYTE* out = target.At(cx, cy);
  for (int c = 0; c < 3; ++c) {
    std::nth_element(window[c].begin(), window[c].begin() + rank, window[c].end());
    out[c] = window[c][static_cast<std::size_t>(rank)];
  }
}

Gathered GatherBuffers(int r) {
  const std::size_t side = static_cast<std::size_t>(2 * r + 1);
  Gathered window;
  for (auto& w : window) w.resize(side * side);
  return window;
}

// ---- Radius 1 --------------------------------------------------------------------------------------
// Rows [first, last): the inner columns by the network from the rows the
// rule reads above and below, the two edge columns gathered.
void NetworkRows(const CellPlane& source, const CellPlane& target, int rank, int first, int last) {
  const int w = source.width, h = source.height;
  Gathered window = GatherBuffers(1);
  for (int y = first; y < last; ++y) {
    if (w > 2)
      lumareth::image::RankOf3x3Row(source.At(1, Reflected(y, y - 1, h)), source.At(1, y),
                                    source.At(1, Reflected(y, y + 1, h)), target.At(1, y), 3 * (w - 2), rank);
    FilterByGathering(source, target, 1, rank, 0, y, window);
    if (w > 1) FilterByGathering(source, target, 1, rank, w - 1, y, window);
  }
}

// ---- Larger radii: counting ------------------------------------------------------------------------
// Counts come sixteen at a time: per value within one block of 16 values, or
// per block. A window's counts (`Count`) are bytes while its values fit
// (up to 255: radius 7), else 16 bits; a column's are always bytes (at most
// 2 × 100 + 1 values).
template <typename Count>
inline void ClearBins(Count* to) {
  for (int i = 0; i < 16; ++i) to[i] = 0;
}

template <typename Count>
inline void AddBins(Count* to, const BYTE* from) {
  for (int i = 0; i < 16; ++i) to[i] = static_cast<Count>(to[i] + from[i]);
}

template <typename Count>
inline void SubtractBins(Count* to, const BYTE* from) {
  for (int i = 0; i < 16; ++i) to[i] = static_cast<Count>(to[i] - from[i]);
}

// The first bin at which the running total passes `rank` (which lies below
// the total); `below` gets the total of the bins before it.
template <typename Count>
inline int FindRank(const Count* bins, int rank, int& below) {
  int total = 0;
  int i = 0;
  while (total + bins[i] <= rank) total += bins[i++];
  below = total;
  return i;
}

#ifdef __SSE2__
// Byte counts sixteen at a time (16-byte aligned). Byte sums wrap as the
// plain ones do when narrowed to a byte, and every window total fits a byte.
inline __m128i Bins16(const BYTE* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

template <>
inline void ClearBins(BYTE* to) {
  _mm_store_si128(reinterpret_cast<__m128i*>(to), _mm_setzero_si128());
}

template <>
inline void AddBins(BYTE* to, const BYTE* from) {
  _mm_store_si128(reinterpret_cast<__m128i*>(to), _mm_add_epi8(Bins16(to), Bins16(from)));
}

template <>
inline void SubtractBins(BYTE* to, const BYTE* from) {
  _mm_store_si128(reinterpret_cast<__m128i*>(to), _mm_sub_epi8(Bins16(to), Bins16(from)));
}

// The running totals by four shifted additions (they stay under 256); the
// bins whose running total is at most `rank` come first, and their number
// is the bin sought.
inline int FindRankOf(__m128i counts, int rank, int& below) {
  __m128i run = _mm_add_epi8(counts, _mm_slli_si128(counts, 1));
  run = _mm_add_epi8(run, _mm_slli_si128(run, 2));
  run = _mm_add_epi8(run, _mm_slli_si128(run, 4));
  run = _mm_add_epi8(run, _mm_slli_si128(run, 8));
  const __m128i passed = _mm_cmpeq_epi8(_mm_min_epu8(run, _mm_set1_epi8(static_cast<char>(rank))), run);
  const __m128i sums = _mm_sad_epu8(_mm_and_si128(counts, passed), _mm_setzero_si128());
  below = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  return __builtin_ctz(~static_cast<unsigned>(_mm_movemask_epi8(passed)));
}

template <>
inline int FindRank(const BYTE* bins, int rank, int& below) {
  return FindRankOf(Bins16(bins), rank, below);
}
#endif

// Output columns per stripe: a stripe's column counts stay in the
// second-level cache.
constexpr int kStripe = 384;

// One source column's counts of one channel over the window's rows: per
// value (block b's from 16 b) and per block.
struct alignas(32) ColumnCounts {
  BYTE value[256];
  alignas(16) BYTE block[16];
};

// The rank's value in the windows centred at x = first .. last of one
// channel, each wholly inside left and right: the counts of the first window
// summed from its columns, each next one's by adding the column that enters
// and taking away the one that leaves; the rank's block found from the
// block counts, then its value from that block's value counts. `column[t]`
// holds column t's counts; out[3 x] receives the value.
template <typename Count>
void SlideSpan(const ColumnCounts* column, int r, int rank, int first, int last, BYTE* out) {
  alignas(16) Count value[256];
  alignas(16) Count block[16];
  for (int j = 0; j < 256; j += 16) ClearBins(value + j);
  ClearBins(block);
  for (int t = first - r; t <= first + r; ++t) {
    for (int j = 0; j < 256; j += 16) AddBins(value + j, column[t].value + j);
    AddBins(block, column[t].block);
  }
  for (int x = first;; ++x) {
    int below = 0, within = 0;
    const int b = FindRank(block, rank, below);
    const int v = FindRank(value + 16 * b, rank - below, within);
    out[3 * static_cast<std::ptrdiff_t>(x)] = static_cast<BYTE>(16 * b + v);
    if (x == last) break;
    const ColumnCounts& enters = column[x + r + 1];
    const ColumnCounts& leaves = column[x - r];
    for (int j = 0; j < 256; j += 16) {
      AddBins(value + j, enters.value + j);
      SubtractBins(value + j, leaves.value + j);
    }
    AddBins(block, enters.block);
    SubtractBins(block, leaves.block);
  }
}

#ifdef __SSE2__
// Byte counts with AVX2: the window's 256 value counts stay in eight
// registers from one centre to the next; the sixteen of the block the rank
// falls in are picked out of them.
template <std::size_t... J>
__attribute__((target("avx2"), always_inline)) inline void SlideValues(__m256i (&value)[8], const BYTE* enters,
                                                                       const BYTE* leaves, std::index_sequence<J...>) {
  ((value[J] = _mm256_sub_epi8(
        _mm256_add_epi8(value[J], _mm256_load_si256(reinterpret_cast<const __m256i*>(enters + 32 * J))),
        _mm256_load_si256(reinterpret_cast<const __m256i*>(leaves + 32 * J)))),
   ...);
}

// The sixteen value counts of block b: register b / 2, its lower or upper
// half, picked by blends on the bits of b (each byte's top bit steers a
// blend; shifting the 16-bit lanes of b repeated in every byte brings bit k
// of b there).
__attribute__((target("avx2"), always_inline)) inline __m128i BlockOf(const __m256i (&value)[8], int b) {
  const __m256i repeated = _mm256_set1_epi8(static_cast<char>(b));
  const __m256i bit1 = _mm256_slli_epi16(repeated, 6), bit2 = _mm256_slli_epi16(repeated, 5);
  const __m256i bit3 = _mm256_slli_epi16(repeated, 4);
  const __m256i pair0 = _mm256_blendv_epi8(value[0], value[1], bit1);
  const __m256i pair1 = _mm256_blendv_epi8(value[2], value[3], bit1);
  const __m256i pair2 = _mm256_blendv_epi8(value[4], value[5], bit1);
  const __m256i pair3 = _mm256_blendv_epi8(value[6], value[7], bit1);
  const __m256i quad0 = _mm256_blendv_epi8(pair0, pair1, bit2), quad1 = _mm256_blendv_epi8(pair2, pair3, bit2);
  const __m256i whole = _mm256_blendv_epi8(quad0, quad1, bit3);
  return _mm_blendv_epi8(_mm256_castsi256_si128(whole), _mm256_extracti128_si256(whole, 1),
                         _mm_slli_epi16(_mm256_castsi256_si128(repeated), 7));
}

__attribute__((target("avx2"))) void SlideSpanAvx2(const ColumnCounts* column, int r, int rank, int first, int last,
                                                   BYTE* out) {
  // First the rank's block of every window, from the block counts alone;
  // then the value counts slide, each window's rank read from its block.
  // Two short chains of work per window instead of one long one.
  BYTE blocks[kStripe], rest[kStripe];
  {
    __m128i block = _mm_setzero_si128();
    for (int t = first - r; t <= first + r; ++t) block = _mm_add_epi8(block, Bins16(column[t].block));
    for (int x = first;; ++x) {
      int below = 0;
      const int b = FindRankOf(block, rank, below);
      blocks[x - first] = static_cast<BYTE>(b);
      rest[x - first] = static_cast<BYTE>(rank - below);
      if (x == last) break;
      block = _mm_sub_epi8(_mm_add_epi8(block, Bins16(column[x + r + 1].block)), Bins16(column[x - r].block));
    }
  }
  constexpr auto kEight = std::make_index_sequence<8>{};
  alignas(32) const BYTE none[256] = {};  // what leaves while the first window fills
  __m256i value[8];
  for (__m256i& v : value) v = _mm256_setzero_si256();
  for (int t = first - r; t <= first + r; ++t) SlideValues(value, column[t].value, none, kEight);
  for (int x = first;; ++x) {
    int within = 0;
    const int b = blocks[x - first];
    out[3 * static_cast<std::ptrdiff_t>(x)] =
        static_cast<BYTE>(16 * b + FindRankOf(BlockOf(value, b), rest[x - first], within));
    if (x == last) break;
    SlideValues(value, column[x + r + 1].value, column[x - r].value, kEight);
  }
}
#endif

// The rows [first, last) of one band, stripe by stripe; each stripe's
// column counts follow the window from row to row.
template <typename Count>
class CountedRows {
 public:
  CountedRows(const CellPlane& source, const CellPlane& target, int r, int rank)
      : source_(source), target_(target), r_(r), rank_(rank), window_(GatherBuffers(r)) {}

  void Rows(int first, int last) {
    for (int x0 = 0; x0 < source_.width; x0 += kStripe) {
      const int x1 = std::min(source_.width, x0 + kStripe);
      c0_ = std::max(0, x0 - r_);
      const int c1 = std::min(source_.width, x1 + r_);
      for (auto& channel : columns_) channel.assign(static_cast<std::size_t>(c1 - c0_), ColumnCounts{});
      std::vector<int> rows = WindowRows(first), leave, enter = rows;
      for (int y = first; y < last; ++y) {
        if (y > first) {
          const std::vector<int> next = WindowRows(y);
          leave.clear();
          enter.clear();
          std::set_difference(rows.begin(), rows.end(), next.begin(), next.end(), std::back_inserter(leave));
          std::set_difference(next.begin(), next.end(), rows.begin(), rows.end(), std::back_inserter(enter));
          rows = next;
        }
        Row(y, x0, x1, leave, enter);
      }
    }
  }

 private:
  // The rows (sorted) whose values the window of row y counts in each column
  // whose own window lies inside left and right.
  std::vector<int> WindowRows(int y) const {
    std::vector<int> rows;
    for (int t = y - r_; t <= y + r_; ++t) rows.push_back(Reflected(y, t, source_.height));
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // Output row y, columns x0 .. x1 − 1, after the rows `leave` have left the
  // column counts and the rows `enter` have entered them: channel by
  // channel (the windows read counts just changed, still in the cache) the
  // counts follow and the windows wholly inside left and right slide; then
  // the others are counted afresh where their rows lie inside and gathered
  // where they do not.
  void Row(int y, int x0, int x1, const std::vector<int>& leave, const std::vector<int>& enter) {
    const int w = source_.width;
    const int first = std::max(x0, r_), last = std::min(x1 - 1, w - 1 - r_);
    for (int c = 0; c < 3; ++c) {
      if (leave.size() == 1 && enter.size() == 1) {
        Recount(c, leave[0], enter[0]);
      } else {
        for (const int s : leave) Recount(c, s, -1);
        for (const int s : enter) Recount(c, -1, s);
      }
      if (first <= last) Slide(c, y, first, last);
    }
    const bool rowInside = y >= r_ && y + r_ < source_.height;
    for (int x = x0; x < x1; ++x) {
      if (x == first && first <= last) {
        x = last;
      } else if (rowInside) {
        BYTE* out = target_.At(x, y);
        for (int c = 0; c < 3; ++c) out[c] = static_cast<BYTE>(EdgeRank(c, x));
      } else {
        FilterByGathering(source_, target_, r_, rank_, x, y, window_);
      }
    }
  }

  // Channel c of source row `leaves` (none when −1) taken out of the column
  // counts and of row `enters` (none when −1) put in. Kept out of line, the
  // loop keeps its pointers in registers.
  [[gnu::noinline]] void Recount(int c, int leaves, int enters) {
    ColumnCounts* column = columns_[static_cast<std::size_t>(c)].data();
    const std::size_t n = columns_[static_cast<std::size_t>(c)].size();
    const BYTE* p = leaves >= 0 ? source_.At(c0_, leaves) + c : nullptr;
    const BYTE* q = enters >= 0 ? source_.At(c0_, enters) + c : nullptr;
    if (p && q) {
      for (std::size_t i = 0; i < n; ++i) {
        Tally(column[i], p[3 * i], 255);
        Tally(column[i], q[3 * i], 1);
      }
    } else if (p) {
      for (std::size_t i = 0; i < n; ++i) Tally(column[i], p[3 * i], 255);
    } else if (q) {
      for (std::size_t i = 0; i < n; ++i) Tally(column[i], q[3 * i], 1);
    }
  }

  // One value's count and its block's changed by `delta` (1, or 255 for
  // −1: byte counts wrap).
  static void Tally(ColumnCounts& column, BYTE v, BYTE delta) {
    column.value[v] = static_cast<BYTE>(column.value[v] + delta);
    column.block[v >> 4] = static_cast<BYTE>(column.block[v >> 4] + delta);
  }

  // Channel c's counts of column x.
  const ColumnCounts& Column(int c, int x) const {
    return columns_[static_cast<std::size_t>(c)][static_cast<std::size_t>(x - c0_)];
  }

  // Channel c of row y's windows centred at first .. last, columns counted
  // from the stripe's first.
  void Slide(int c, int y, int first, int last) const {
    const ColumnCounts* column = columns_[static_cast<std::size_t>(c)].data();
    BYTE* out = target_.At(c0_, y) + c;
#ifdef __SSE2__
    if constexpr (sizeof(Count) == 1)
      if (lumareth::image::UseAvx2()) return SlideSpanAvx2(column, r_, rank_, first - c0_, last - c0_, out);
#endif
    SlideSpan<Count>(column, r_, rank_, first - c0_, last - c0_, out);
  }

  // Channel c of a window reaching past the left or right side, its rows
  // inside: the columns the rule reads, counted afresh.
  int EdgeRank(int c, int x) const {
    alignas(16) Count block[16];
    alignas(16) Count value[16];
    ClearBins(block);
    ClearBins(value);
    for (int t = x - r_; t <= x + r_; ++t) AddBins(block, Column(c, Reflected(x, t, source_.width)).block);
    int below = 0;
    const int b = FindRank(block, rank_, below);
    for (int t = x - r_; t <= x + r_; ++t)
      AddBins(value, Column(c, Reflected(x, t, source_.width)).value + 16 * b);
    int within = 0;
    return 16 * b + FindRank(value, rank_ - below, within);
  }

  const CellPlane& source_;
  const CellPlane& target_;
  int r_, rank_;
  Gathered window_;
  std::array<std::vector<ColumnCounts>, 3> columns_;
  int c0_ = 0;  // the first source column of the stripe's counts
};

}  // namespace

bool RankFilter(const CellPlane& source, const CellPlane& target, int r, int rank, RowDone rowDone) {
  if (r < 0 || r > kMaxRankRadius) return false;
  const int side = 2 * r + 1;
  if (rank < 0 || rank >= side * side) return false;
  const int width = source.width;
  const int height = source.height;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  lumareth::image::ForEachRowBand(height, static_cast<std::size_t>(width) * static_cast<std::size_t>(side),
                                  [&](int first, int last) {
                                    if (r == 0) {
                                      for (int y = first; y < last; ++y)
                                        std::memcpy(target.At(0, y), source.At(0, y), rowBytes);
                                    } else if (r == 1) {
                                      NetworkRows(source, target, rank, first, last);
                                    } else if (side * side <= 255) {
                                      CountedRows<BYTE>(source, target, r, rank).Rows(first, last);
                                    } else {
                                      CountedRows<std::uint16_t>(source, target, r, rank).Rows(first, last);
                                    }
                                  });
  if (rowDone)
    for (int y = 0; y < height; ++y) rowDone();
  return true;
}

}  // namespace lumareth::effects

void CZnImage::PaintingRankFilter(int radius, int rank) {
  if (!PrepareEffectOutput()) return;
  using lumareth::effects::kMaxRankRadius;
  using lumareth::effects::PicturePlane;
  // A rank past the window's last writes nothing.
  const bool usableRadius = radius >= 0 && radius <= kMaxRankRadius;
  if (usableRadius && rank >= (2 * radius + 1) * (2 * radius + 1)) return;
  // A radius out of range, or a negative rank, leaves the base copy.
  if (!lumareth::effects::RankFilter(PicturePlane(*this, basePixels), PicturePlane(*this, pixels), radius, rank,
                                     &lumareth::effects::StepProgressRow))
    KeepBase();
}

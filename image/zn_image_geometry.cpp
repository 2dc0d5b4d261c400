// Geometric transforms and resampling: flips, quarter turns, checkerboard
// mirrors, nearest and bilinear scaling, the clean reduction, cylinder rolls,
// the square crop, the in-place resizes, the aspect trim and the cut-out.
//
// Arithmetic is the pixel routines' own: doubles, truncation toward zero,
// bytes clamped to 0..255. Every index a formula produces is kept inside the
// plane it reads, so small pictures (one pixel wide or high) are safe.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "image/pixel_math.h"
#include "image/row_bands.h"
#include "image/zn_image.h"
#include "platform/base/message_pump.h"
#include "platform/base/progress.h"

namespace {

// Every plane holds 3 bytes per pixel, whatever `bytesPerPixel` says.
constexpr int kPixel = 3;

// The cylinder rolls' circumference factor, 2 × 3.14159265358979.
constexpr double kTwoPi = 2 * 3.14159265358979;

std::size_t OffsetOf(int stride, int x, int row) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) +
         static_cast<std::size_t>(x) * kPixel;
}

void CopyPixel(BYTE* to, const BYTE* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// A picture to work on: a present source plane and both sides at least 1.
bool HasPicture(const CZnImage& image, const BYTE* source) {
  return source != nullptr && image.width > 0 && image.height > 0;
}

// Rewrites every pixel of `out` (same geometry as `base`) with the base pixel
// that `map(x, row)` names; one progress step per row.
template <typename Map>
void RemapSameSize(const BYTE* base, BYTE* out, int width, int height, Map map) {
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      const auto [sx, sr] = map(x, r);
      CopyPixel(out + OffsetOf(stride, x, r), base + OffsetOf(stride, sx, sr));
    }
    ProgressStep();
  }
}

// Positions along one axis scaled from oldLength to newLength with the factor
// newLength ÷ (oldLength − 1). A side of one pixel makes that factor infinite,
// which puts every output position on 0: we take that case without dividing.
double ScaledPosition(int i, int newLength, int oldLength) {
  if (oldLength <= 1) return 0.0;
  const double scale = static_cast<double>(newLength) / (oldLength - 1);
  return i / scale;
}

// Nearest neighbour: source index trunc(i ÷ (newLength ÷ (oldLength − 1)) + 0.5).
std::vector<int> NearestIndices(int newLength, int oldLength) {
  std::vector<int> index(static_cast<std::size_t>(newLength));
  for (int i = 0; i < newLength; ++i) {
    const int s = TruncToInt(ScaledPosition(i, newLength, oldLength) + 0.5);
    index[static_cast<std::size_t>(i)] = std::clamp(s, 0, oldLength - 1);
  }
  return index;
}

// One axis of the bilinear interpolation: the two neighbours and the weight of
// the second. At the last index (and on a side of one pixel) the second
// neighbour would lie past the picture; its weight is then 0, so it is taken
// as the first one.
struct Tap {
  int i0;
  int i1;
  double d;
};

std::vector<Tap> BilinearTaps(int newLength, int oldLength) {
  std::vector<Tap> taps(static_cast<std::size_t>(newLength));
  for (int i = 0; i < newLength; ++i) {
    const double f = ScaledPosition(i, newLength, oldLength);
    const int i0 = std::clamp(TruncToInt(f), 0, oldLength - 1);
    taps[static_cast<std::size_t>(i)] = {i0, std::min(i0 + 1, oldLength - 1), f - TruncToInt(f)};
  }
  return taps;
}

// The bilinear value of channel k of one output pixel as defined: the four
// weights, each the same product as in the per-channel sum
// (1 − dx) × dy × P01 + (1 − dy) × dx × P10 + dy × dx × P11 +
// (1 − dx) × (1 − dy) × P00, added in that order, then truncated.
BYTE BilinearByte(const BYTE* row0, const BYTE* row1, const Tap& tx, double dy, int k) {
  const double dx = tx.d;
  const double w01 = (1 - dx) * dy;
  const double w10 = (1 - dy) * dx;
  const double w11 = dy * dx;
  const double w00 = (1 - dx) * (1 - dy);
  const BYTE p00 = row0[tx.i0 * kPixel + k], p10 = row0[tx.i1 * kPixel + k];
  const BYTE p01 = row1[tx.i0 * kPixel + k], p11 = row1[tx.i1 * kPixel + k];
  return ChannelFromReal(w01 * p01 + w10 * p10 + w11 * p11 + w00 * p00);
}

// Source byte offsets of the two pixels an output pixel reads along a row
// (a plane holds at most 2^31 bytes, so they fit 32 bits).
struct ColumnOffsets {
  std::uint32_t first;
  std::uint32_t second;
};

std::uint32_t Load32(const BYTE* p) {
  std::uint32_t four;
  std::memcpy(&four, p, 4);
  return four;
}

// Asks for the cache line holding p ahead of its use.
void FetchAhead(const BYTE* p) { __builtin_prefetch(p, 0, 3); }

// The same for a line about to be written.
void FetchToWrite(const BYTE* p) { __builtin_prefetch(p, 1, 3); }

// How near a whole number the single-precision bilinear value may lie before
// the byte is computed by the definition instead.
constexpr float kNear = 1.0f / (1 << 12);

// The across values of pixels [0, n) of one source row, in single precision:
// h[3j + k] = e_j × P0[k] + d_j × P1[k], with P0 and P1 the pixels at the
// offsets of column j and e_j, d_j the four-lane weights at 4j. Four bytes
// are read at each source pixel (the caller knows one more byte follows it)
// and four values stored per pixel, the fourth overwritten by the next one:
// h holds two spare values. The lines of `aheadA` and `aheadB` at the same
// columns are fetched meanwhile, for the next output row. Returns how many
// pixels it did.
#ifdef __SSE2__
std::size_t AcrossBaseline(const BYTE* row, const ColumnOffsets* at, const float* e, const float* d, std::size_t n,
                           float* h, const BYTE* aheadA, const BYTE* aheadB) {
  const __m128i zero = _mm_setzero_si128();
  auto pixel = [&](std::uint32_t offset) {
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(Load32(row + offset))), zero);
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(b, zero));
  };
  for (std::size_t j = 0; j < n; ++j) {
    FetchAhead(aheadA + at[j].first);
    FetchAhead(aheadB + at[j].first);
    const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(e + 4 * j), pixel(at[j].first)),
                                _mm_mul_ps(_mm_loadu_ps(d + 4 * j), pixel(at[j].second)));
    _mm_storeu_ps(h + 3 * j, v);
  }
  return n;
}

// The pixels at byte offsets a and a + 3 of a row and those at b and b + 3,
// from eight bytes read at each: first the two at a and b, then the two
// after them, each in eight float lanes (four per pixel, the fourth one
// the next byte).
struct PixelPairs {
  __m256 first;
  __m256 second;
};

__attribute__((target("avx2"))) PixelPairs NeighbourPairs(const BYTE* row, std::uint32_t a, std::uint32_t b) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, 3, 8, 9, 10, 11, 3, 4, 5, 6, 11, 12, 13, 14);
  std::uint64_t eightA, eightB;
  std::memcpy(&eightA, row + a, 8);
  std::memcpy(&eightB, row + b, 8);
  const __m128i bytes = _mm_shuffle_epi8(
      _mm_insert_epi64(_mm_cvtsi64_si128(static_cast<long long>(eightA)), static_cast<long long>(eightB), 1), spread);
  return {_mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes)),
          _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_unpackhi_epi64(bytes, bytes)))};
}

// The across values two pixels at a time in eight lanes, compacted to six
// values. For columns [0, n) whose second pixel is the one after the
// first, and eight bytes from the first lie in the row. One line is fetched
// ahead per pixel: both from one row when both name it.
__attribute__((target("avx2"))) std::size_t AcrossAvx2(const BYTE* row, const ColumnOffsets* at, const float* e,
                                                        const float* d, std::size_t n, float* h, const BYTE* aheadA,
                                                        const BYTE* aheadB) {
  const __m256i compact = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
  std::size_t j = 0;
  for (; j + 2 <= n; j += 2) {
    FetchAhead(aheadA + at[j].first);
    FetchAhead(aheadB + at[j + 1].first);
    const PixelPairs p = NeighbourPairs(row, at[j].first, at[j + 1].first);
    const __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(e + 4 * j), p.first),
                                   _mm256_mul_ps(_mm256_loadu_ps(d + 4 * j), p.second));
    _mm256_storeu_ps(h + 3 * j, _mm256_permutevar8x32_ps(v, compact));
  }
  return j;
}

// The down pass over bytes [0, bytes) in runs of 16: V = ey × H0 + dy × H1,
// truncated and packed; a byte whose V lies within kNear of a whole number
// is rewritten by exact(at). Returns where it stopped.
template <typename Exact>
std::size_t DownBaseline(const float* h0, const float* h1, float ey, float dy, std::size_t bytes, BYTE* out,
                         Exact exact) {
  const __m128 vdy = _mm_set1_ps(dy), vey = _mm_set1_ps(ey);
  const __m128 low = _mm_set1_ps(kNear), high = _mm_set1_ps(1 - kNear);
  std::size_t b = 0;
  for (; b + 16 <= bytes; b += 16) {
    __m128i t[4];
    unsigned near = 0;
    for (int g = 0; g < 4; ++g) {
      const __m128 v = _mm_add_ps(_mm_mul_ps(vey, _mm_loadu_ps(h0 + b + 4 * g)),
                                  _mm_mul_ps(vdy, _mm_loadu_ps(h1 + b + 4 * g)));
      t[g] = _mm_cvttps_epi32(v);
      const __m128 f = _mm_sub_ps(v, _mm_cvtepi32_ps(t[g]));
      near |= static_cast<unsigned>(_mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(f, low), _mm_cmpgt_ps(f, high))))
              << (4 * g);
    }
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(t[0], t[1]), _mm_packs_epi32(t[2], t[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), packed);
    for (; near != 0; near &= near - 1) {
      const std::size_t at = b + static_cast<std::size_t>(__builtin_ctz(near));
      out[at] = exact(at);
    }
  }
  return b;
}

// The same in runs of 32.
template <typename Exact>
__attribute__((target("avx2"))) std::size_t DownAvx2(const float* h0, const float* h1, float ey, float dy,
                                                     std::size_t bytes, BYTE* out, Exact exact) {
  const __m256 vdy = _mm256_set1_ps(dy), vey = _mm256_set1_ps(ey);
  const __m256 low = _mm256_set1_ps(kNear), high = _mm256_set1_ps(1 - kNear);
  // The packs work within 128-bit halves: this puts the four-byte groups
  // back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  std::size_t b = 0;
  for (; b + 32 <= bytes; b += 32) {
    __m256i t[4];
    unsigned near = 0;
    for (int g = 0; g < 4; ++g) {
      const __m256 v = _mm256_add_ps(_mm256_mul_ps(vey, _mm256_loadu_ps(h0 + b + 8 * g)),
                                     _mm256_mul_ps(vdy, _mm256_loadu_ps(h1 + b + 8 * g)));
      t[g] = _mm256_cvttps_epi32(v);
      const __m256 f = _mm256_sub_ps(v, _mm256_cvtepi32_ps(t[g]));
      const __m256 outside = _mm256_or_ps(_mm256_cmp_ps(f, low, _CMP_LT_OQ), _mm256_cmp_ps(f, high, _CMP_GT_OQ));
      near |= static_cast<unsigned>(_mm256_movemask_ps(outside)) << (8 * g);
    }
    const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(t[0], t[1]), _mm256_packs_epi32(t[2], t[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b), _mm256_permutevar8x32_epi32(packed, order));
    for (; near != 0; near &= near - 1) {
      const std::size_t at = b + static_cast<std::size_t>(__builtin_ctz(near));
      out[at] = exact(at);
    }
  }
  return b;
}
#endif

// Output rows of the bilinear interpolation of `src` (w × h) along the
// column taps, computed apart in single precision: first across, each source
// row once into H = (1 − dx) × P0 + dx × P1 per output byte (kept for the
// next output row, which mostly reads the same source rows), then down,
// V = (1 − dy) × H0 + dy × H1, over contiguous bytes. A reduction reads only
// the source rows its output rows need; those of the next output row are
// fetched into the cache while the current one is computed.
//
// V is not the defined sum, but it lies within 10^-4 of it: the weights
// rounded to single precision and six single roundings, each at most 2^-24
// relative on values up to 255, against the defined sum's own few 2^-53.
// So where V is at least 2^-12 away from a whole number both truncate
// alike; nearer a whole number (a flat area, an output pixel right on a
// source pixel) the byte is computed by the definition instead. The AVX2
// loops, taken where the processor has them, do the same operations in
// wider registers: the bytes do not depend on the path.
class BilinearRows {
 public:
  BilinearRows(const BYTE* src, int w, int h, const std::vector<Tap>& columns)
      : src_(src), stride_(CZnImage::StrideOf(w)), lastRow_(h - 1), padded_(stride_ > w * kPixel),
        avx2_(lumareth::image::UseAvx2()), columns_(columns), bytes_(columns.size() * kPixel) {
    offsets_.reserve(columns.size());
    e_.reserve(4 * columns.size());
    d_.reserve(4 * columns.size());
    for (const Tap& tx : columns) {
      offsets_.push_back({static_cast<std::uint32_t>(tx.i0) * kPixel, static_cast<std::uint32_t>(tx.i1) * kPixel});
      e_.insert(e_.end(), 4, static_cast<float>(1 - tx.d));
      d_.insert(d_.end(), 4, static_cast<float>(tx.d));
    }
    // The leading columns whose first pixel lies at least two before the
    // row's end: their second pixel is the next one, and eight bytes from
    // the first stay inside the row.
    while (neighbourColumns_ < columns.size() && columns[neighbourColumns_].i0 <= w - 3) ++neighbourColumns_;
    // Two spare values: the stores of the across pass spill past the row.
    for (Slot& slot : slots_) slot.across.resize(bytes_ + 2);
  }

  // The 3 × newWidth pixel bytes of output row i of those the row taps
  // give.
  void Row(const std::vector<Tap>& rows, int i, BYTE* out) {
    const std::size_t at = static_cast<std::size_t>(i);
    Row(rows[at], at + 1 < rows.size() ? &rows[at + 1] : nullptr, out);
  }

  // The 3 × newWidth pixel bytes of the output row between source rows
  // ty.i0 and ty.i1; `next` is the output row written after it, if any.
  void Row(const Tap& ty, const Tap* next, BYTE* out) {
    // The source rows the next output row reads that no slot will hold,
    // fetched while this row's across values are computed (by both, or
    // by the one computed if a slot holds the other).
    const BYTE* ahead[2] = {nullptr, nullptr};
    int count = 0;
    if (next) {
      for (const int r : {next->i0, next->i1})
        if (r != ty.i0 && r != ty.i1 && (count == 0 || r != next->i0)) ahead[count++] = RowAt(r);
    }
    const bool both = !Holds(ty.i0) && !Holds(ty.i1) && ty.i0 != ty.i1;
    const float* h0 = Across(ty.i0, ty.i1, ahead[0], both ? ahead[0] : ahead[1]);
    const float* h1 = Across(ty.i1, ty.i0, both ? ahead[1] : ahead[0], ahead[1]);
    const float dy = static_cast<float>(ty.d), ey = static_cast<float>(1 - ty.d);
    const BYTE* row0 = RowAt(ty.i0);
    const BYTE* row1 = RowAt(ty.i1);
    auto exact = [&](std::size_t at) {
      return BilinearByte(row0, row1, columns_[at / kPixel], ty.d, static_cast<int>(at % kPixel));
    };
    std::size_t b = 0;
#ifdef __SSE2__
    b = avx2_ ? DownAvx2(h0, h1, ey, dy, bytes_, out, exact) : DownBaseline(h0, h1, ey, dy, bytes_, out, exact);
#endif
    for (; b < bytes_; ++b) {
      const float v = ey * h0[b] + dy * h1[b];
      const int t = static_cast<int>(v);
      const float f = v - static_cast<float>(t);
      out[b] = f < kNear || f > 1 - kNear ? exact(b) : static_cast<BYTE>(t);
    }
  }

 private:
  struct Slot {
    int row = -1;
    std::vector<float> across;
  };

  const BYTE* RowAt(int r) const { return src_ + OffsetOf(stride_, 0, r); }

  bool Holds(int r) const { return slots_[0].row == r || slots_[1].row == r; }

  // The across values of source row r, computed unless one of the two
  // slots holds them; the slot holding row `keep` is not taken. The rows
  // `aheadA` and `aheadB` (null: none) are fetched meanwhile.
  const float* Across(int r, int keep, const BYTE* aheadA, const BYTE* aheadB) {
    for (Slot& slot : slots_)
      if (slot.row == r) return slot.across.data();
    Slot& slot = slots_[0].row == keep ? slots_[1] : slots_[0];
    slot.row = r;
    const BYTE* row = RowAt(r);
    float* h = slot.across.data();
    const std::size_t n = columns_.size();
    std::size_t j = 0;
#ifdef __SSE2__
    const BYTE* a = aheadA ? aheadA : row;
    const BYTE* b = aheadB ? aheadB : row;
    if (avx2_) {
      j = AcrossAvx2(row, offsets_.data(), e_.data(), d_.data(), neighbourColumns_, h, a, b);
    } else if (r < lastRow_ || padded_) {
      // Four bytes are read at each pixel: safe but at the last pixel of
      // the last row of a plane without padding.
      j = AcrossBaseline(row, offsets_.data(), e_.data(), d_.data(), n, h, a, b);
    }
#else
    (void)aheadA;
    (void)aheadB;
#endif
    for (; j < n; ++j) {
      const float e = e_[4 * j], d = d_[4 * j];
      const BYTE* p0 = row + offsets_[j].first;
      const BYTE* p1 = row + offsets_[j].second;
      for (int k = 0; k < kPixel; ++k)
        h[j * kPixel + k] = e * static_cast<float>(p0[k]) + d * static_cast<float>(p1[k]);
    }
    return h;
  }

  const BYTE* src_;
  int stride_;
  int lastRow_;
  bool padded_;
  bool avx2_;
  const std::vector<Tap>& columns_;
  std::size_t bytes_;
  std::vector<ColumnOffsets> offsets_;
  std::size_t neighbourColumns_ = 0;
  std::vector<float> e_;  // 1 − dx, four lanes per column
  std::vector<float> d_;  // dx, four lanes per column
  Slot slots_[2];
};

// Writes every row of `plane` (newWidth × newHeight) in bands on several
// threads: each band takes its own row writer `rows` from makeRows(), and
// rows(i, out) writes the pixel bytes of row i; the padding becomes 0. A
// fresh plane thus has its pages first touched in the bands too.
template <typename MakeRows>
void FillRows(BYTE* plane, int newWidth, int newHeight, MakeRows makeRows) {
  const int stride = CZnImage::StrideOf(newWidth);
  const std::size_t pixelBytes = static_cast<std::size_t>(newWidth) * kPixel;
  lumareth::image::ForEachRowBand(newHeight, static_cast<std::size_t>(newWidth), [&](int first, int last) {
    auto rows = makeRows();
    for (int i = first; i < last; ++i) {
      BYTE* out = plane + OffsetOf(stride, 0, i);
      rows(i, out);
      std::memset(out + pixelBytes, 0, static_cast<std::size_t>(stride) - pixelBytes);
    }
  });
}

// Zero-fills a fresh plane in bands.
void ZeroRows(BYTE* plane, int newWidth, int newHeight) {
  const std::size_t bytes = static_cast<std::size_t>(newWidth) * kPixel;
  FillRows(plane, newWidth, newHeight, [bytes] { return [bytes](int, BYTE* out) { std::memset(out, 0, bytes); }; });
}

// Row i of a nearest-neighbour resize: the source pixels at the column
// offsets (bytes) of source row rows[i], copied four bytes at a time. While
// a row is copied, the lines the next output row reads are fetched into the
// cache. Consecutive output rows reading the same source row are copies of
// each other.
class NearestRows {
 public:
  NearestRows(const BYTE* src, int w, int h, const std::vector<int>& columns, const std::vector<int>& rows)
      : src_(src), stride_(CZnImage::StrideOf(w)), lastRow_(h - 1), rows_(rows) {
    offsets_.reserve(columns.size());
    for (int x : columns) offsets_.push_back(static_cast<std::uint32_t>(x) * kPixel);
    // Four bytes may be read from a pixel when one more byte follows it in
    // the plane: always but at the last pixel of the last row of a plane
    // without padding.
    lastRowSafe_ = stride_ > w * kPixel;
  }

  void operator()(int i, BYTE* out) {
    const std::size_t at = static_cast<std::size_t>(i);
    const int sr = rows_[at];
    const std::size_t bytes = offsets_.size() * kPixel;
    if (previousOut_ && previousRow_ == sr) {
      std::memcpy(out, previousOut_, bytes);
    } else {
      const BYTE* row = RowAt(sr);
      const BYTE* ahead = at + 1 < rows_.size() && rows_[at + 1] != sr ? RowAt(rows_[at + 1]) : row;
      const std::uint32_t* offsets = offsets_.data();
      const std::size_t n = offsets_.size();
      std::size_t j = 0;
      if (sr < lastRow_ || lastRowSafe_) {
        // The fourth byte of each pixel is overwritten by the next one.
        for (; j + 1 < n; ++j) {
          FetchAhead(ahead + offsets[j]);
          std::memcpy(out + j * kPixel, row + offsets[j], 4);
        }
      }
      for (; j < n; ++j) CopyPixel(out + j * kPixel, row + offsets[j]);
    }
    previousOut_ = out;
    previousRow_ = sr;
  }

 private:
  const BYTE* RowAt(int r) const { return src_ + OffsetOf(stride_, 0, r); }

  const BYTE* src_;
  int stride_;
  int lastRow_;
  const std::vector<int>& rows_;
  std::vector<std::uint32_t> offsets_;  // a plane holds at most 2^31 bytes
  bool lastRowSafe_;
  const BYTE* previousOut_ = nullptr;
  int previousRow_ = -1;
};

// One axis of the area average: block start trunc(i ÷ k + 0.5) and block length
// trunc(1 ÷ k) with k = newLength ÷ oldLength, cut to the picture.
struct Span {
  int begin;
  int end;
};

std::vector<Span> AreaSpans(int newLength, int oldLength) {
  const double k = static_cast<double>(newLength) / oldLength;
  const int length = TruncToInt(1 / k);
  std::vector<Span> spans(static_cast<std::size_t>(newLength));
  for (int i = 0; i < newLength; ++i) {
    const int begin = std::clamp(TruncToInt(i / k + 0.5), 0, oldLength);
    spans[static_cast<std::size_t>(i)] = {begin, std::min(begin + length, oldLength)};
  }
  return spans;
}

// The clean reduction's blocks: start trunc(i ÷ k), length trunc(1 ÷ k) with
// k = newLength ÷ (oldLength − 1). A side of one pixel makes k infinite: every
// block starts at 0 and is empty.
std::vector<Span> CleanSpans(int newLength, int oldLength) {
  std::vector<Span> spans(static_cast<std::size_t>(newLength), Span{0, 0});
  if (oldLength <= 1) return spans;
  const double k = static_cast<double>(newLength) / (oldLength - 1);
  const int length = TruncToInt(1 / k);
  for (int i = 0; i < newLength; ++i) {
    const int begin = std::clamp(TruncToInt(i / k), 0, oldLength);
    spans[static_cast<std::size_t>(i)] = {begin, std::min(begin + length, oldLength)};
  }
  return spans;
}

// One position of a cylinder roll: where it reads and how much it darkens.
struct RollTap {
  int source;
  double darkening;
};

// For the 2R output positions along a side of `length` pixels, R =
// trunc(length ÷ 2π): angle = acos(1 − k ÷ R), source = (offset +
// trunc(angle × length ÷ 2π + 0.5)) modulo length, darkening = shade × (R −
// R × sin(angle)). A negative offset wraps like a positive one.
std::vector<RollTap> RollTaps(int length, double shade, int offset) {
  const int radius = TruncToInt(length / kTwoPi);
  std::vector<RollTap> taps(static_cast<std::size_t>(2 * radius));
  for (int k = 0; k < 2 * radius; ++k) {
    const double angle = std::acos(1 - static_cast<double>(k) / radius);
    const std::int64_t turned =
        static_cast<std::int64_t>(offset) + TruncToInt(angle * length / kTwoPi + 0.5);
    const std::int64_t source = ((turned % length) + length) % length;
    taps[static_cast<std::size_t>(k)] = {static_cast<int>(source),
                                         shade * (radius - radius * std::sin(angle))};
  }
  return taps;
}

// A byte minus the darkening, truncated toward zero and clamped to 0..255
// (saturating for any finite darkening).
BYTE Darken(BYTE value, double darkening) {
  const double v = value - darkening;
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<BYTE>(TruncToInt(v));
}

void WriteDarkened(BYTE* to, const BYTE* from, double darkening) {
  to[0] = Darken(from[0], darkening);
  to[1] = Darken(from[1], darkening);
  to[2] = Darken(from[2], darkening);
}

// The queue drain before each output row of the in-place resizes. Painting
// during the drain sees the new size, the rows below the current one done and
// the rest black. Whatever runs in the drain must leave the image alone; should
// it replace the picture all the same, the resize stops rather than write into
// a plane it no longer owns.
bool DrainBeforeRow(const CZnImage& image, const BYTE* target, int newWidth, int newHeight) {
  DrainMessageQueue();
  return image.pixels == target && image.width == newWidth && image.height == newHeight;
}

// A new plane held until the image takes it.
using Plane = std::unique_ptr<BYTE[]>;

// The in-place resizes compute about this many pixels at a time before
// copying them row by row into the picture.
constexpr std::size_t kBlockPixels = std::size_t{1} << 20;

// ---- Quarter turns ----------------------------------------------------------------------

// Row r of a quarter turn of a w x h picture is base column c(r), read along
// the base rows: turned clockwise, column w - 1 - r from base row 0 up; turned
// counter-clockwise, column r from base row h - 1 down. Output rows
// first .. last - 1 are written in square tiles of kTurnTile x kTurnTile
// pixels, so that the base lines a tile reads and the output lines it writes
// stay in the cache while it runs; while one tile is copied, the lines of the
// next are fetched. The padding after each row becomes 0. A pixel moves as
// one four-byte load and store where the fourth byte is harmless: it is read
// from the plane (not past its end), and written onto the next pixel of the
// same output row, which is written after it (the tiles of a row go left to
// right), never onto the padding or a row of another band.
constexpr int kTurnTile = 64;

template <bool Clockwise>
void TurnRows(const BYTE* base, int w, int h, BYTE* out, int first, int last) {
  const std::size_t inStride = static_cast<std::size_t>(CZnImage::StrideOf(w));
  const std::size_t outStride = static_cast<std::size_t>(CZnImage::StrideOf(h));
  const std::size_t rowBytes = static_cast<std::size_t>(h) * kPixel;
  auto baseRow = [&](int x) { return base + static_cast<std::size_t>(Clockwise ? x : h - 1 - x) * inStride; };
  // The one output row that reads base column w - 1 may not read past it
  // when the base rows have no padding (the plane's last byte follows it).
  const int lastColumnRow = Clockwise ? 0 : w - 1;
  const bool lastColumnWide = inStride > static_cast<std::size_t>(w) * kPixel;
  for (int r0 = first; r0 < last; r0 += kTurnTile) {
    const int r1 = std::min(last, r0 + kTurnTile);
    // The base columns of these rows, as bytes from the start of a base row.
    const std::size_t spanStart = static_cast<std::size_t>(Clockwise ? w - r1 : r0) * kPixel;
    const std::size_t spanBytes = static_cast<std::size_t>(r1 - r0) * kPixel;
    for (int x0 = 0; x0 < h; x0 += kTurnTile) {
      const int x1 = std::min(h, x0 + kTurnTile);
      const int next = std::min(h, x1 + kTurnTile);
      for (int x = x1; x < next; ++x) {
        const BYTE* line = baseRow(x) + spanStart;
        for (std::size_t b = 0; b < spanBytes; b += 64) FetchAhead(line + b);
        FetchAhead(line + spanBytes - 1);
      }
      if (next > x1)
        for (int r = r0; r < r1; ++r) {
          const BYTE* line = out + static_cast<std::size_t>(r) * outStride + static_cast<std::size_t>(x1) * kPixel;
          for (std::size_t b = 0; b < static_cast<std::size_t>(next - x1) * kPixel; b += 64) FetchToWrite(line + b);
        }
      // Four-byte moves for the columns before the row's last pixel.
      const int wideEnd = std::min(x1, h - 1);
      for (int r = r0; r < r1; ++r) {
        const std::size_t column = static_cast<std::size_t>(Clockwise ? w - 1 - r : r) * kPixel;
        BYTE* dst = out + static_cast<std::size_t>(r) * outStride;
        int x = x0;
        if (r != lastColumnRow || lastColumnWide)
          for (; x < wideEnd; ++x) {
            const std::uint32_t four = Load32(baseRow(x) + column);
            std::memcpy(dst + static_cast<std::size_t>(x) * kPixel, &four, 4);
          }
        for (; x < x1; ++x) CopyPixel(dst + static_cast<std::size_t>(x) * kPixel, baseRow(x) + column);
      }
    }
    for (int r = r0; r < r1; ++r)
      std::memset(out + static_cast<std::size_t>(r) * outStride + rowBytes, 0, outStride - rowBytes);
  }
}

// The quarter turn of the w x h base into `plane` (h x w), in row bands.
template <bool Clockwise>
void Turn(const BYTE* base, int w, int h, BYTE* plane) {
  lumareth::image::ForEachRowBand(w, static_cast<std::size_t>(h), [&](int first, int last) {
    TurnRows<Clockwise>(base, w, h, plane, first, last);
  });
}

}  // namespace

// ---- Planes after a size change ------------------------------------------------

void CZnImage::TakeResizedPixels(BYTE* plane, int newWidth, int newHeight) {
  if (plane != pixels) FreePlane(pixels);
  if (newWidth != width || newHeight != height) {
    // The overlay and mask cannot keep a size the picture no longer has. The
    // base does keep it for now: the caller copied the picture there for this
    // call and frees it right after.
    FreePlane(overPixels);
    FreePlane(maskPixels);
    maskChanged = overChanged = baseChanged = false;
  }
  width = newWidth;
  height = newHeight;
  pixels = plane;
  bytesPerPixel = kPixel;
}

BYTE* CZnImage::SwapInResizedPixels(BYTE* fresh, int newWidth, int newHeight) {
  BYTE* old = pixels;
  pixels = nullptr;
  ChangeGeometry(newWidth, newHeight);
  pixels = fresh;
  bytesPerPixel = kPixel;
  return old;
}

// ---- Flips and checkerboard mirrors -----------------------------------------------

void CZnImage::FlipVertical() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int h = height;
  RemapSameSize(basePixels, pixels, width, height,
                [h](int x, int r) { return std::pair{x, h - 1 - r}; });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipHorizontal() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int w = width;
  RemapSameSize(basePixels, pixels, width, height,
                [w](int x, int r) { return std::pair{w - 1 - x, r}; });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipBoth() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int w = width, h = height;
  RemapSameSize(basePixels, pixels, width, height,
                [w, h](int x, int r) { return std::pair{w - 1 - x, h - 1 - r}; });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipHalfHorizontal() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int w = width;
  RemapSameSize(basePixels, pixels, width, height, [w](int x, int r) {
    return (x + r) % 2 == 0 ? std::pair{x, r} : std::pair{w - 1 - x, r};
  });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipHalfVertical() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int h = height;
  RemapSameSize(basePixels, pixels, width, height, [h](int x, int r) {
    return (x + r) % 2 == 0 ? std::pair{x, r} : std::pair{x, h - 1 - r};
  });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipHalfBoth() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int w = width, h = height;
  RemapSameSize(basePixels, pixels, width, height, [w, h](int x, int r) {
    return (x + r) % 2 == 0 ? std::pair{x, r} : std::pair{w - 1 - x, h - 1 - r};
  });
  bytesPerPixel = kPixel;
}

// ---- Quarter turns -------------------------------------------------------------------

void CZnImage::RotateRight() {
  // New (x, r) = base (w − 1 − r, x); the new picture is h wide and w high.
  QuarterTurn(true);
}

void CZnImage::RotateLeft() {
  // New (x, r) = base (r, h − 1 − x).
  QuarterTurn(false);
}

void CZnImage::QuarterTurn(bool clockwise) {
  if (!HasPicture(*this, basePixels)) return;
  const int w = width, h = height;
  // The turn reads the base alone, so the old picture's plane can take the
  // new picture when it has exactly the new size (as it has whenever neither
  // side needs row padding): its pages are already in, where a fresh plane
  // of a large picture spends about as long faulting them in as the turn
  // takes.
  const bool own = pixels && PlaneSize() == static_cast<std::size_t>(StrideOf(h)) * static_cast<std::size_t>(w);
  Plane fresh(own ? nullptr : NewPlaneOf(h, w, false));
  BYTE* plane = own ? pixels : fresh.get();
  if (clockwise) {
    Turn<true>(basePixels, w, h, plane);
  } else {
    Turn<false>(basePixels, w, h, plane);
    for (int r = 0; r < w; ++r) ProgressStep();
  }
  fresh.release();
  TakeResizedPixels(plane, h, w);
}

// ---- Scaling and the clean reduction -------------------------------------------------

void CZnImage::ScaleNearest(int newWidth, int newHeight) {
  if (!HasPicture(*this, basePixels) || newWidth <= 0 || newHeight <= 0) return;
  Plane plane(NewPlaneOf(newWidth, newHeight, false));
  const std::vector<int> columns = NearestIndices(newWidth, width);
  const std::vector<int> rows = NearestIndices(newHeight, height);
  const NearestRows prototype(basePixels, width, height, columns, rows);
  FillRows(plane.get(), newWidth, newHeight, [&] { return prototype; });
  for (int i = 0; i < newHeight; ++i) ProgressStep();
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

void CZnImage::ScaleBilinear(int newWidth, int newHeight) {
  if (!HasPicture(*this, basePixels) || newWidth <= 0 || newHeight <= 0) return;
  Plane plane(NewPlaneOf(newWidth, newHeight, false));
  const std::vector<Tap> columns = BilinearTaps(newWidth, width);
  const std::vector<Tap> rows = BilinearTaps(newHeight, height);
  const BilinearRows prototype(basePixels, width, height, columns);
  FillRows(plane.get(), newWidth, newHeight, [&] {
    return [rowsOf = prototype, &rows](int i, BYTE* out) mutable { rowsOf.Row(rows, i, out); };
  });
  for (int i = 0; i < newHeight; ++i) ProgressStep();
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

void CZnImage::ReduceClean(int newWidth, int newHeight, COLORREF ignoreColor) {
  if (!HasPicture(*this, basePixels) || newWidth <= 0 || newHeight <= 0) return;
  const BYTE ignore[kPixel] = {GetBValue(ignoreColor), GetGValue(ignoreColor), GetRValue(ignoreColor)};
  Plane plane(NewPlaneOf(newWidth, newHeight, true));
  const std::vector<Span> columns = CleanSpans(newWidth, width);
  const std::vector<Span> rows = CleanSpans(newHeight, height);
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  for (int i = 0; i < newHeight; ++i) {
    const Span rs = rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < newWidth; ++j) {
      const Span cs = columns[static_cast<std::size_t>(j)];
      std::int64_t sum[kPixel] = {0, 0, 0};
      std::int64_t count = 0;
      for (int r = rs.begin; r < rs.end; ++r) {
        for (int x = cs.begin; x < cs.end; ++x) {
          const BYTE* p = basePixels + OffsetOf(inStride, x, r);
          if (p[0] == ignore[0] && p[1] == ignore[1] && p[2] == ignore[2]) continue;
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          ++count;
        }
      }
      BYTE* out = plane.get() + OffsetOf(outStride, j, i);
      for (int k = 0; k < kPixel; ++k)
        out[k] = count > 0 ? static_cast<BYTE>(sum[k] / count) : ignore[k];
    }
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

// ---- Cylinder rolls ---------------------------------------------------------------------

void CZnImage::RollHorizontal(double shade, int offset) {
  if (!HasPicture(*this, basePixels) || !std::isfinite(shade)) return;
  const std::vector<RollTap> taps = RollTaps(width, shade, offset);
  // A picture narrower than 2π pixels rolls to a picture 0 pixels wide.
  const int newWidth = static_cast<int>(taps.size());
  const int h = height;
  Plane plane(NewPlaneOf(newWidth, h, true));
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  for (int r = 0; r < h; ++r) {
    for (int k = 0; k < newWidth; ++k) {
      const RollTap& t = taps[static_cast<std::size_t>(k)];
      WriteDarkened(plane.get() + OffsetOf(outStride, k, r), basePixels + OffsetOf(inStride, t.source, r),
                    t.darkening);
    }
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), newWidth, h);
}

void CZnImage::RollVertical(double shade, int offset) {
  if (!HasPicture(*this, basePixels) || !std::isfinite(shade)) return;
  const std::vector<RollTap> taps = RollTaps(height, shade, offset);
  const int newHeight = static_cast<int>(taps.size());
  const int w = width, h = height;
  Plane plane(NewPlaneOf(w, newHeight, true));
  const int stride = Stride();
  // Positions are picture rows from the top: output picture row k is stored
  // row newHeight − 1 − k and reads stored row h − 1 − source.
  for (int r = 0; r < newHeight; ++r) {
    const RollTap& t = taps[static_cast<std::size_t>(newHeight - 1 - r)];
    const int sr = h - 1 - t.source;
    for (int x = 0; x < w; ++x)
      WriteDarkened(plane.get() + OffsetOf(stride, x, r), basePixels + OffsetOf(stride, x, sr), t.darkening);
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), w, newHeight);
}

// ---- Square crop and in-place resizes ------------------------------------------------------

void CZnImage::CropToSquare(int size) {
  if (!HasPicture(*this, pixels) || width == height) return;
  if (size <= 0 || size > std::min(width, height)) return;
  const int w = width, h = height;
  // Wide: the centred columns of the stored rows 0 .. size − 1. Tall: the
  // columns 0 .. size − 1 of the top rows.
  const int x0 = w > h ? (w - size) / 2 : 0;
  const int r0 = w > h ? 0 : h - size;
  const int inStride = Stride();
  Plane old(SwapInResizedPixels(NewPlaneOf(size, size, true), size, size));
  const int outStride = Stride();
  for (int r = 0; r < size; ++r)
    std::memcpy(pixels + OffsetOf(outStride, 0, r), old.get() + OffsetOf(inStride, x0, r0 + r),
                static_cast<std::size_t>(size) * kPixel);
}

void CZnImage::Resize(int newWidth, int newHeight) {
  if (!HasPicture(*this, pixels) || newWidth <= 0 || newHeight <= 0) return;
  const int w = width, h = height;
  if (!(newWidth <= w && newHeight <= h)) {
    ResizeBilinear(newWidth, newHeight);
    return;
  }
  // Area averaging: each output pixel is the mean of its block, the blocks
  // starting at trunc(i ÷ k + 0.5) and trunc(1 ÷ k) long.
  Plane fresh(NewPlaneOf(newWidth, newHeight, false));
  ZeroRows(fresh.get(), newWidth, newHeight);
  const std::vector<Span> columns = AreaSpans(newWidth, w);
  const std::vector<Span> rows = AreaSpans(newHeight, h);
  const int inStride = Stride();
  Plane old(SwapInResizedPixels(fresh.release(), newWidth, newHeight));
  const int outStride = Stride();
  for (int i = 0; i < newHeight; ++i) {
    if (!DrainBeforeRow(*this, pixels, newWidth, newHeight)) return;
    const Span rs = rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < newWidth; ++j) {
      const Span cs = columns[static_cast<std::size_t>(j)];
      std::int64_t sum[kPixel] = {0, 0, 0};
      for (int r = rs.begin; r < rs.end; ++r) {
        const BYTE* p = old.get() + OffsetOf(inStride, cs.begin, r);
        for (int x = cs.begin; x < cs.end; ++x, p += kPixel) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const std::int64_t counted =
          static_cast<std::int64_t>(rs.end - rs.begin) * static_cast<std::int64_t>(cs.end - cs.begin);
      const std::int64_t count = counted > 0 ? counted : 1;
      BYTE* out = pixels + OffsetOf(outStride, j, i);
      for (int k = 0; k < kPixel; ++k) out[k] = static_cast<BYTE>(sum[k] / count);
    }
  }
}

void CZnImage::ResizeBilinear(int newWidth, int newHeight) {
  if (!HasPicture(*this, pixels) || newWidth <= 0 || newHeight <= 0) return;
  Plane fresh(NewPlaneOf(newWidth, newHeight, false));
  ZeroRows(fresh.get(), newWidth, newHeight);
  const std::vector<Tap> columns = BilinearTaps(newWidth, width);
  const std::vector<Tap> rows = BilinearTaps(newHeight, height);
  const std::size_t rowBytes = static_cast<std::size_t>(newWidth) * kPixel;
  // The rows are computed a block at a time in bands into scratch rows, and
  // each is copied into the picture after its drain, so a drain sees the
  // rows below done and the rest black, as in one pass. The scratch rows
  // and a first row writer are made before the picture changes.
  const int blockRows = std::max(1, static_cast<int>(kBlockPixels / static_cast<std::size_t>(newWidth)));
  const Plane block(new BYTE[static_cast<std::size_t>(std::min(blockRows, newHeight)) * rowBytes]);
  const BilinearRows prototype(pixels, width, height, columns);
  Plane old(SwapInResizedPixels(fresh.release(), newWidth, newHeight));
  BYTE* const target = pixels;
  const int stride = Stride();
  for (int first = 0; first < newHeight; first += blockRows) {
    const int count = std::min(blockRows, newHeight - first);
    lumareth::image::ForEachRowBand(count, static_cast<std::size_t>(newWidth), [&](int a, int b) {
      BilinearRows rowsOf = prototype;
      for (int i = a; i < b; ++i)
        rowsOf.Row(rows, first + i, block.get() + static_cast<std::size_t>(i) * rowBytes);
    });
    for (int i = 0; i < count; ++i) {
      if (!DrainBeforeRow(*this, target, newWidth, newHeight)) return;
      std::memcpy(target + OffsetOf(stride, 0, first + i), block.get() + static_cast<std::size_t>(i) * rowBytes,
                  rowBytes);
    }
  }
}

// ---- Aspect trim and cut-out ------------------------------------------------------------------

void CZnImage::TrimToAspect(int ratioVertical, int ratioHorizontal) {
  if (!HasPicture(*this, basePixels) || ratioVertical <= 0 || ratioHorizontal <= 0) return;
  const double a = ratioVertical, b = ratioHorizontal;
  const int w = width, h = height;
  int newWidth = w, newHeight = h, x0 = 0, r0 = 0;
  if (h / a >= w / b) {
    newHeight = std::min(TruncToInt(a * w / b), h);
    r0 = (h - newHeight) / 2;
  } else {
    newWidth = std::min(TruncToInt(b * h / a), w);
    x0 = (w - newWidth) / 2;
  }
  // A ratio so extreme that a side would vanish leaves the picture as it is.
  if (newWidth <= 0 || newHeight <= 0) return;
  Plane plane(NewPlaneOf(newWidth, newHeight, true));
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  for (int r = 0; r < newHeight; ++r)
    std::memcpy(plane.get() + OffsetOf(outStride, 0, r), basePixels + OffsetOf(inStride, x0, r0 + r),
                static_cast<std::size_t>(newWidth) * kPixel);
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

void CZnImage::CutOut(int x, int y, int newWidth, int newHeight) {
  if (!HasPicture(*this, basePixels) || newWidth <= 0 || newHeight <= 0) return;
  const int w = width, h = height;
  Plane plane(NewPlaneOf(newWidth, newHeight, true));
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  static constexpr BYTE kWhite[kPixel] = {255, 255, 255};
  // Picture rows from the top: output row i is stored row newHeight − 1 − i.
  // Sources before the picture's left or top edge are white as well as those
  // past its right or bottom edge.
  for (int i = 0; i < newHeight; ++i) {
    const std::int64_t sy = static_cast<std::int64_t>(y) + i;
    const bool rowInside = sy >= 0 && sy <= h - 1;
    const int sr = rowInside ? h - 1 - static_cast<int>(sy) : 0;
    BYTE* out = plane.get() + OffsetOf(outStride, 0, newHeight - 1 - i);
    for (int k = 0; k < newWidth; ++k) {
      const std::int64_t sx = static_cast<std::int64_t>(x) + k;
      const bool inside = rowInside && sx >= 0 && sx <= w - 1;
      CopyPixel(out + static_cast<std::size_t>(k) * kPixel,
                inside ? basePixels + OffsetOf(inStride, static_cast<int>(sx), sr) : kWhite);
    }
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

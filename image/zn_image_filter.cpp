// Convolution and neighbourhood filters: every output pixel computed from a
// window of neighbouring pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "image/row_bands.h"
#include "image/window_rank.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace {

using Sums = std::array<std::int32_t, 3>;

// A kernel of n × n weights, row by row, n = 2 × half + 1.
struct Kernel {
  const short* weights = nullptr;
  int half = 0;
  int n = 1;
};

// half = (size − 1) / 2 truncated toward zero; an even size therefore acts as
// the next smaller odd size and the row stride is n, not size. A negative
// half, a missing kernel or a zero divisor leave nothing to compute.
bool MakeKernel(const short* weights, int size, int divisor, Kernel& kernel) {
  if (!weights || divisor == 0) return false;
  const std::int64_t half = (static_cast<std::int64_t>(size) - 1) / 2;
  if (half < 0) return false;
  kernel.weights = weights;
  kernel.half = static_cast<int>(half);
  kernel.n = static_cast<int>(2 * half + 1);
  return true;
}

// An index past either edge of 0 .. m − 1 is reflected at that edge without
// repeating the edge pixel: −1 reads 1, m reads m − 2. On pictures narrower
// than the window one reflection is not enough, so the reflection repeats
// (the mirror pattern continued with period 2 × (m − 1)) until the index lies
// inside; a single row or column reads itself.
int MirrorIndex(std::int64_t t, int m) {
  if (t >= 0 && t < m) return static_cast<int>(t);
  if (m <= 1) return 0;
  const std::int64_t period = 2 * static_cast<std::int64_t>(m - 1);
  std::int64_t u = (t < 0 ? -t : t) % period;
  if (u > m - 1) u = period - u;
  return static_cast<int>(u);
}

// The byte a whole-number result becomes: clamped to 0 .. 255.
BYTE ClampWide(std::int64_t value) {
  return static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// A real result truncated toward zero and clamped to 0 .. 255; values far
// outside the byte range saturate instead of overflowing the conversion.
BYTE ChannelFromDouble(double value) {
  if (!(value > -1.0)) return 0;
  if (value >= 255.0) return 255;
  return static_cast<BYTE>(static_cast<int>(value));
}

// Integer quotient truncated toward zero. Taken in 64 bits so that the one
// 32-bit overflow (INT_MIN / −1) cannot happen.
std::int64_t Quotient(std::int32_t sum, int divisor) {
  return static_cast<std::int64_t>(sum) / divisor;
}

// Sums are 32-bit signed per channel; accumulating in 64 bits and narrowing
// at the end gives the same wrapped value without undefined overflow.
Sums Narrow(std::int64_t s0, std::int64_t s1, std::int64_t s2) {
  return {static_cast<std::int32_t>(s0), static_cast<std::int32_t>(s1),
          static_cast<std::int32_t>(s2)};
}

// The window sums of a pixel whose whole window lies inside the plane.
Sums InteriorSums(const BYTE* src, int stride, const Kernel& k, int x, int r) {
  std::int64_t s0 = 0, s1 = 0, s2 = 0;
  for (int i = 0; i < k.n; ++i) {
    const BYTE* p = src + static_cast<std::size_t>(r - k.half + i) * stride +
                    static_cast<std::size_t>(x - k.half) * 3;
    const short* w = k.weights + static_cast<std::size_t>(i) * k.n;
    for (int j = 0; j < k.n; ++j, p += 3) {
      s0 += w[j] * p[0];
      s1 += w[j] * p[1];
      s2 += w[j] * p[2];
    }
  }
  return Narrow(s0, s1, s2);
}

// The window sums of a border pixel, every source index mirrored. `columns`
// is scratch of n entries.
Sums BorderSums(const BYTE* src, int width, int height, int stride, const Kernel& k, int x, int r,
                std::vector<int>& columns) {
  for (int j = 0; j < k.n; ++j)
    columns[j] = MirrorIndex(static_cast<std::int64_t>(x) - k.half + j, width);
  std::int64_t s0 = 0, s1 = 0, s2 = 0;
  for (int i = 0; i < k.n; ++i) {
    const int row = MirrorIndex(static_cast<std::int64_t>(r) - k.half + i, height);
    const BYTE* line = src + static_cast<std::size_t>(row) * stride;
    const short* w = k.weights + static_cast<std::size_t>(i) * k.n;
    for (int j = 0; j < k.n; ++j) {
      const BYTE* p = line + static_cast<std::size_t>(columns[j]) * 3;
      s0 += w[j] * p[0];
      s1 += w[j] * p[1];
      s2 += w[j] * p[2];
    }
  }
  return Narrow(s0, s1, s2);
}

// Inclusive range of rows or columns.
struct Span {
  int first;
  int last;
};

Span Clip(Span s, int m) { return {std::max(s.first, 0), std::min(s.last, m - 1)}; }

// The in-place convolution (ConvolveOver): runs the window over the
// picture in its fixed order of nine regions, each region row by row from
// its lowest stored row upward and each row from left to right: the
// interior, then the border strips and corners.
// emit(out, centre, sums) stores one pixel as soon as it is computed, so when
// `src` and `dst` are the same plane, neighbours visited earlier contribute
// their new values — the order is part of the result. With `progress`, one
// step starts every interior row.
//
// On pictures no larger than the window the regions overlap or reach past the
// picture: each region is cut to the picture, and a pixel that two regions
// share is computed again by the later one.
template <typename Emit>
void ConvolveRegions(const BYTE* src, BYTE* dst, int width, int height, const Kernel& k,
                     bool progress, Emit&& emit) {
  const int stride = CZnImage::StrideOf(width);
  const int h = height, w = width, half = k.half;
  const Span midRows{half, h - half - 1}, lowRows{0, half - 1}, highRows{h - half, h - 1};
  const Span midCols{half, w - half - 1}, lowCols{0, half - 1}, highCols{w - half, w - 1};

  for (int r = midRows.first; r <= midRows.last; ++r) {
    if (progress) ProgressStep();
    const std::size_t offset = static_cast<std::size_t>(r) * stride;
    for (int x = midCols.first; x <= midCols.last; ++x) {
      const std::size_t at = offset + static_cast<std::size_t>(x) * 3;
      const Sums sums = InteriorSums(src, stride, k, x, r);
      emit(dst + at, src + at, sums);
    }
  }

  const struct {
    Span rows, cols;
  } borders[] = {
      {highRows, highCols}, {midRows, highCols}, {highRows, midCols}, {lowRows, lowCols},
      {midRows, lowCols},   {lowRows, midCols},  {lowRows, highCols}, {highRows, lowCols},
  };
  std::vector<int> columns(static_cast<std::size_t>(k.n));
  for (const auto& region : borders) {
    const Span rows = Clip(region.rows, h), cols = Clip(region.cols, w);
    for (int r = rows.first; r <= rows.last; ++r) {
      const std::size_t offset = static_cast<std::size_t>(r) * stride;
      for (int x = cols.first; x <= cols.last; ++x) {
        const std::size_t at = offset + static_cast<std::size_t>(x) * 3;
        const Sums sums = BorderSums(src, w, h, stride, k, x, r, columns);
        emit(dst + at, src + at, sums);
      }
    }
  }
}

// ---- The convolution row by row ------------------------------------------------------------
// When the result goes to another plane, every output pixel depends only on
// the source, so the order of the nine regions no longer matters: each
// stored row is computed whole (its interior columns fast, its border pixels
// mirrored) and the rows run in bands on several threads. Along a row the
// three channels interleave with a step of 3 bytes between neighbouring
// pixels, so a window sum is a one-dimensional sum over the row's bytes: the
// interior sums are computed for all channels at once.

// The interior of a row in 16-bit multiply-adds takes windows up to this
// many rows and columns; larger windows sum pixel by pixel.
constexpr int kFastWindow = 31;

class RowSums {
 public:
  RowSums(const BYTE* src, int width, int height, const Kernel& k)
      : src_(src), width_(width), height_(height), stride_(CZnImage::StrideOf(width)), k_(k),
        sums_(static_cast<std::size_t>(width) * 3 + kBlock), columns_(static_cast<std::size_t>(k.n)) {
#ifdef __SSE2__
    if (k.n <= kFastWindow) {
      // Kernel rows 2q and 2q + 1 weigh pair q (an odd last row pairs with
      // weight 0); tap (q, j) reads pair row q from byte 3j on.
      const int pairs = (k.n + 1) / 2;
      pairStride_ = 2 * (kChunk + 3 * (k.n - 1));
      for (int q = 0; q < pairs; ++q)
        for (int j = 0; j < k.n; ++j) {
          const auto low = static_cast<std::uint16_t>(k.weights[static_cast<std::size_t>(2 * q) * k.n + j]);
          const auto high = 2 * q + 1 < k.n
                                ? static_cast<std::uint16_t>(k.weights[static_cast<std::size_t>(2 * q + 1) * k.n + j])
                                : std::uint16_t{0};
          const auto pair = static_cast<std::int32_t>(static_cast<std::uint32_t>(low) | (std::uint32_t{high} << 16));
          tapWeights_.push_back(Lanes{{pair, pair, pair, pair}});
          tapOffsets_.push_back(static_cast<std::size_t>(q) * pairStride_ + 6 * static_cast<std::size_t>(j));
        }
      pairRows_.resize(static_cast<std::size_t>(pairs) * pairStride_);
    }
#endif
  }

  // The 32-bit sums of every pixel byte of stored row r, 3 × width entries
  // in the plane's order.
  const std::int32_t* Row(int r) {
    const int half = k_.half;
    const bool interiorRow = r >= half && r <= height_ - half - 1;
    const int interiorFirst = half, interiorLast = width_ - half - 1;
    if (interiorRow && interiorFirst <= interiorLast) {
      Interior(r, interiorFirst, interiorLast);
      for (int x = 0; x < interiorFirst; ++x) Border(x, r);
      for (int x = interiorLast + 1; x < width_; ++x) Border(x, r);
    } else {
      for (int x = 0; x < width_; ++x) Border(x, r);
    }
    return sums_.data();
  }

 private:
  // Output bytes per pass over the pair rows (small: the pair rows stay in
  // the first-level cache, and a 64-pixel row already takes two passes),
  // and the slack past the last sum that the last block of a pass may write.
  static constexpr int kChunk = 96;
  static constexpr int kBlock = 16;

  void Store(int x, const Sums& s) {
    std::int32_t* at = sums_.data() + static_cast<std::size_t>(x) * 3;
    at[0] = s[0];
    at[1] = s[1];
    at[2] = s[2];
  }
  void Border(int x, int r) { Store(x, BorderSums(src_, width_, height_, stride_, k_, x, r, columns_)); }

  void Interior(int r, int first, int last) {
#ifdef __SSE2__
    if (!pairRows_.empty()) {
      InteriorPairs(r, first * 3, (last + 1) * 3);
      return;
    }
#endif
    for (int x = first; x <= last; ++x) Store(x, InteriorSums(src_, stride_, k_, x, r));
  }

#ifdef __SSE2__
  // Source bytes a[0 .. valid) and b[0 .. valid) side by side as 16-bit
  // numbers (a0 b0 a1 b1 ...), zeros from `valid` to `span`.
  static void Interleave(const BYTE* a, const BYTE* b, int valid, int span, std::int16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    int t = 0;
    for (; t + 16 <= valid; t += 16) {
      const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + t));
      const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + t));
      const __m128i lo = _mm_unpacklo_epi8(va, vb), hi = _mm_unpackhi_epi8(va, vb);
      __m128i* o = reinterpret_cast<__m128i*>(out + 2 * t);
      _mm_storeu_si128(o, _mm_unpacklo_epi8(lo, zero));
      _mm_storeu_si128(o + 1, _mm_unpackhi_epi8(lo, zero));
      _mm_storeu_si128(o + 2, _mm_unpacklo_epi8(hi, zero));
      _mm_storeu_si128(o + 3, _mm_unpackhi_epi8(hi, zero));
    }
    for (; t < valid; ++t) {
      out[2 * t] = a[t];
      out[2 * t + 1] = b[t];
    }
    for (; t < span; ++t) out[2 * t] = out[2 * t + 1] = 0;
  }

  // Sums of the bytes begin .. end − 1 of row r, whose windows lie inside
  // the plane. Per pass over up to kChunk bytes, each pair of kernel rows is
  // laid side by side once; then every multiply-add weighs four bytes of
  // both rows. The 32-bit additions wrap as the narrowed 64-bit sums do.
  void InteriorPairs(int r, int begin, int end) {
    const int n = k_.n, half = k_.half, pairs = (n + 1) / 2;
    const int rowBytes = width_ * 3;
    for (int c0 = begin; c0 < end; c0 += kChunk) {
      const int length = std::min(kChunk, end - c0);
      const int padded = (length + kBlock - 1) / kBlock * kBlock;
      const int t0 = c0 - 3 * half;  // first source byte of the pass
      const int span = padded + 3 * (n - 1);
      const int valid = std::min(span, rowBytes - t0);
      for (int q = 0; q < pairs; ++q) {
        const BYTE* a = src_ + static_cast<std::size_t>(r - half + 2 * q) * stride_ + t0;
        const BYTE* b = 2 * q + 1 < n ? a + stride_ : a;
        Interleave(a, b, valid, span, pairRows_.data() + static_cast<std::size_t>(q) * pairStride_);
      }
      std::int32_t* out = sums_.data() + c0;
      const std::size_t taps = tapWeights_.size();
      for (int o = 0; o < padded; o += kBlock) {
        const std::int16_t* at = pairRows_.data() + 2 * o;
        __m128i acc0 = _mm_setzero_si128(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
        for (std::size_t t = 0; t < taps; ++t) {
          const __m128i* p = reinterpret_cast<const __m128i*>(at + tapOffsets_[t]);
          const __m128i weight = _mm_load_si128(reinterpret_cast<const __m128i*>(tapWeights_[t].lane));
          acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(_mm_loadu_si128(p), weight));
          acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(_mm_loadu_si128(p + 1), weight));
          acc2 = _mm_add_epi32(acc2, _mm_madd_epi16(_mm_loadu_si128(p + 2), weight));
          acc3 = _mm_add_epi32(acc3, _mm_madd_epi16(_mm_loadu_si128(p + 3), weight));
        }
        __m128i* to = reinterpret_cast<__m128i*>(out + o);
        _mm_storeu_si128(to, acc0);
        _mm_storeu_si128(to + 1, acc1);
        _mm_storeu_si128(to + 2, acc2);
        _mm_storeu_si128(to + 3, acc3);
      }
    }
  }
#endif

  const BYTE* src_;
  int width_, height_, stride_;
  Kernel k_;
  std::vector<std::int32_t> sums_;
  std::vector<int> columns_;
#ifdef __SSE2__
  // One weight pair in each of the four lanes of a multiply-add.
  struct alignas(16) Lanes {
    std::int32_t lane[4];
  };
  std::vector<Lanes> tapWeights_;
  std::vector<std::size_t> tapOffsets_;
#endif
  std::vector<std::int16_t> pairRows_;
  int pairStride_ = 0;
};

// The number of interior rows, one progress step each.
int InteriorRows(int height, const Kernel& k) { return std::max(0, height - 2 * k.half); }

// Computes every row of `dst` from `src` (another plane) in bands:
// emit(out, in, sums) writes the pixel bytes of one row from its source row
// and its sums; padding is never written.
template <typename EmitRow>
void ConvolveRows(const BYTE* src, BYTE* dst, int width, int height, const Kernel& k, EmitRow&& emit) {
  const int stride = CZnImage::StrideOf(width);
  const std::size_t work = static_cast<std::size_t>(width) * static_cast<std::size_t>(k.n);
  // Made here, so that a picture too wide for the scratch rows fails before
  // any row is written.
  const RowSums prototype(src, width, height, k);
  lumareth::image::ForEachRowBand(height, work, [&](int first, int last) {
    RowSums sums = prototype;
    for (int r = first; r < last; ++r) {
      const std::size_t at = static_cast<std::size_t>(r) * stride;
      emit(dst + at, src + at, sums.Row(r));
    }
  });
}

// clamp(trunc(sum ÷ divisor), 0, 255) without a division per byte. The sum
// times the divisor's reciprocal is within 2^-44 of the quotient wherever
// the quotient lies in −1 .. 257, while a quotient that is not whole lies at
// least 1 ÷ |divisor| >= 2^-31 from a whole number; 2^-40 added before
// truncating lifts a whole quotient computed a hair low and moves no other
// across a whole number. Quotients beyond the byte range clamp either way.
class ByteQuotients {
 public:
  explicit ByteQuotients(int divisor) : reciprocal_(1.0 / divisor) {}
  void Row(const std::int32_t* sums, int count, BYTE* out) const {
    for (int i = 0; i < count; ++i) {
      const double q = std::clamp(sums[i] * reciprocal_ + kLift, -1.0, 256.0);
      const int t = static_cast<int>(q);
      out[i] = static_cast<BYTE>(t < 0 ? 0 : t > 255 ? 255 : t);
    }
  }

 private:
  static constexpr double kLift = 1.0 / (std::int64_t{1} << 40);
  double reciprocal_;
};

// Per-channel maximum or minimum over the offsets (dx, dy) of a window shape
// whose source pixel lies inside the picture. Only offsets that can land
// inside are looked at, which changes no result.
template <typename InShape>
void ExtremeOver(const BYTE* base, BYTE* out, int width, int height, int radius, bool maximum,
                 InShape inShape) {
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r) {
    ProgressStep();
    const int dyFirst = std::max(-radius, -r), dyLast = std::min(radius, height - 1 - r);
    for (int x = 0; x < width; ++x) {
      const int dxFirst = std::max(-radius, -x), dxLast = std::min(radius, width - 1 - x);
      BYTE acc[3];
      std::fill(acc, acc + 3, maximum ? BYTE{0} : BYTE{255});
      for (int dy = dyFirst; dy <= dyLast; ++dy) {
        const BYTE* line = base + static_cast<std::size_t>(r + dy) * stride;
        for (int dx = dxFirst; dx <= dxLast; ++dx) {
          if (!inShape(dx, dy)) continue;
          const BYTE* p = line + static_cast<std::size_t>(x + dx) * 3;
          for (int c = 0; c < 3; ++c)
            acc[c] = maximum ? std::max(acc[c], p[c]) : std::min(acc[c], p[c]);
        }
      }
      BYTE* o = out + static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(x) * 3;
      o[0] = acc[0];
      o[1] = acc[1];
      o[2] = acc[2];
    }
  }
}

// The brute-force walk of a window shape: every offset of the square tested.
// What the fast form below gives byte for byte; it serves the windows too
// large for the fast form's row cache.
void ExtremeBrute(const BYTE* base, BYTE* out, int width, int height, int radius, int shape, bool maximum) {
  const std::int64_t r2 = static_cast<std::int64_t>(radius) * radius;
  auto run = [&](auto inShape) { ExtremeOver(base, out, width, height, radius, maximum, inShape); };
  switch (shape) {
    case 0:  // circle
      return run([r2](int dx, int dy) {
        return static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy <= r2;
      });
    case 1:  // square
      return run([](int, int) { return true; });
    case 2:  // diamond
      return run([radius](int dx, int dy) {
        return static_cast<std::int64_t>(std::abs(dx)) + std::abs(dy) <= radius;
      });
    case 3:  // horizontal
      return run([](int, int dy) { return dy == 0; });
    case 4:  // vertical
      return run([](int dx, int) { return dx == 0; });
    case 5:  // diagonal rising to the right (stored rows count upward)
      return run([](int dx, int dy) { return dy == dx; });
    case 6:  // diagonal falling to the right
      return run([](int dx, int dy) { return dy == -dx; });
    case 7:  // cross
      return run([](int dx, int dy) { return dx == 0 || dy == 0; });
    case 8:  // diagonal cross
      return run([](int dx, int dy) { return std::abs(dx) == std::abs(dy); });
    default:
      return;
  }
}

// ---- The fast form ---------------------------------------------------------------------------
// Every shape is, row offset by row offset, a few spans: the columns
// shift - half .. shift + half around the pixel (the square and the straight
// lines take the rectangle form further below, which is faster still). Centred spans (shift 0)
// make the square, circle, diamond, lines and cross; single cells moved by
// the row offset (half 0) make the diagonals. Per source row the extremes
// over centred spans of every half width the shape uses are computed once,
// each from the one before (half w = half w - 1 and the two cells w away),
// and kept for the 2 x radius + 1 rows a window spans; an output row is
// then the extreme of one cached span per row offset. Spans and windows are
// clipped to the picture exactly as the brute force skips the outside
// offsets, so the bytes are the same.
struct WindowSpan {
  int shift;  // column offset of the span's centre
  int half;   // columns on each side; never above 0 when shift is not 0
};

// Largest dx with dx * dx + dy * dy <= r * r (r >= |dy|).
int CircleHalf(std::int64_t r, std::int64_t dy) {
  const std::int64_t rest = r * r - dy * dy;
  auto h = static_cast<std::int64_t>(std::sqrt(static_cast<double>(rest)));
  while (h * h > rest) --h;
  while ((h + 1) * (h + 1) <= rest) ++h;
  return static_cast<int>(h);
}

// The spans of row offset dy (stored rows) of a shape; halves are limited to
// `maxHalf` (a span reaching past both edges of the picture is the whole row).
std::vector<WindowSpan> SpansOfRow(int shape, int radius, int dy, int maxHalf) {
  auto centred = [maxHalf](std::int64_t half) {
    return std::vector<WindowSpan>{{0, static_cast<int>(std::min<std::int64_t>(half, maxHalf))}};
  };
  const int ady = std::abs(dy);
  switch (shape) {
    case 0: return centred(CircleHalf(radius, dy));
    case 1: return centred(radius);
    case 2: return centred(static_cast<std::int64_t>(radius) - ady);
    case 3: return dy == 0 ? centred(radius) : std::vector<WindowSpan>{};
    case 4: return centred(0);
    case 5: return {{dy, 0}};
    case 6: return {{-dy, 0}};
    case 7: return centred(dy == 0 ? radius : 0);
    case 8: return dy == 0 ? std::vector<WindowSpan>{{0, 0}} : std::vector<WindowSpan>{{dy, 0}, {-dy, 0}};
    default: return {};
  }
}

template <bool Maximum>
inline BYTE Pick(BYTE a, BYTE b) {
  if constexpr (Maximum)
    return a > b ? a : b;
  else
    return a < b ? a : b;
}

#ifdef __SSE2__
// The wide form of PickPair below: the bytes before the returned count.
template <bool Maximum>
__attribute__((target("avx2"))) std::size_t PickPairAvx2(BYTE* dst, const BYTE* a, const BYTE* b, std::size_t n) {
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Maximum ? _mm256_max_epu8(x, y) : _mm256_min_epu8(x, y));
  }
  return i;
}
#endif

// dst[i] = the greater (smaller) of a[i] and b[i] for i < n; 32 or 16 bytes
// at a time where the processor has the instructions. Each block is read
// before it is written and the blocks go forward, so dst may be a, or lie
// before a and b (the running extremes below work in place that way); it may
// not lie inside a or b after their start.
template <bool Maximum>
void PickPair(BYTE* dst, const BYTE* a, const BYTE* b, std::size_t n) {
  std::size_t i = 0;
#ifdef __SSE2__
  if (n >= 32 && lumareth::image::UseAvx2()) i = PickPairAvx2<Maximum>(dst, a, b, n);
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Maximum ? _mm_max_epu8(x, y) : _mm_min_epu8(x, y));
  }
#endif
  for (; i < n; ++i) dst[i] = Pick<Maximum>(a[i], b[i]);
}

// dst[i] = the greater (smaller) of dst[i] and src[i] for i < n.
template <bool Maximum>
void PickInto(BYTE* dst, const BYTE* src, std::size_t n) {
  PickPair<Maximum>(dst, dst, src, n);
}

// The cache of centred-span extremes for the rows a window spans.
class SpanCache {
 public:
  // Rows of `n` bytes; `halves` the ascending half widths kept per row.
  SpanCache(int slots, std::vector<int> halves, int n)
      : slots_(slots), halves_(std::move(halves)), n_(static_cast<std::size_t>(n)),
        data_(static_cast<std::size_t>(slots) * halves_.size() * n_), chain_(n_) {}

  // Half width w from half width w - 1 in place: the cells w to the left
  // and w to the right joined in, where they lie inside the row.
  template <bool Maximum>
  void Fill(const BYTE* row, int sourceRow) {
    BYTE* current = chain_.data();
    std::memcpy(current, row, n_);
    std::size_t kept = 0;
    for (int w = 0; kept < halves_.size(); ++w) {
      const std::size_t d = static_cast<std::size_t>(w) * 3;
      if (w > 0 && d < n_) {
        PickInto<Maximum>(current + d, row, n_ - d);
        PickInto<Maximum>(current, row + d, n_ - d);
      }
      if (halves_[kept] == w) std::memcpy(At(sourceRow, kept++), current, n_);
    }
  }
  const BYTE* Span(int sourceRow, int half) const {
    const auto it = std::lower_bound(halves_.begin(), halves_.end(), half);
    return data_.data() + Offset(sourceRow, static_cast<std::size_t>(it - halves_.begin()));
  }

 private:
  std::size_t Offset(int sourceRow, std::size_t halfIndex) const {
    const std::size_t slot = static_cast<std::size_t>(sourceRow % slots_);
    return (slot * halves_.size() + halfIndex) * n_;
  }
  BYTE* At(int sourceRow, std::size_t halfIndex) { return data_.data() + Offset(sourceRow, halfIndex); }
  int slots_;
  std::vector<int> halves_;
  std::size_t n_;
  std::vector<BYTE> data_;
  std::vector<BYTE> chain_;
};

// The row cache the fast form may take; larger windows walk the brute way.
constexpr std::size_t kSpanCacheBudget = std::size_t{96} << 20;

template <bool Maximum>
void ExtremeFastRows(const BYTE* base, BYTE* out, int width, int height,
                     const std::vector<std::vector<WindowSpan>>& spans, int reach, SpanCache& cache) {
  const int stride = CZnImage::StrideOf(width);
  const std::size_t n = static_cast<std::size_t>(width) * 3;
  std::vector<BYTE> acc(n);
  int filled = 0;  // source rows 0 .. filled - 1 are in the cache
  for (int r = 0; r < height; ++r) {
    ProgressStep();
    const int needed = std::min(height, r + reach + 1);
    for (; filled < needed; ++filled)
      cache.Fill<Maximum>(base + static_cast<std::size_t>(filled) * stride, filled);
    std::fill(acc.begin(), acc.end(), Maximum ? BYTE{0} : BYTE{255});
    const int dyFirst = std::max(-reach, -r), dyLast = std::min(reach, height - 1 - r);
    for (int dy = dyFirst; dy <= dyLast; ++dy) {
      for (const WindowSpan& span : spans[static_cast<std::size_t>(dy + reach)]) {
        const BYTE* src = cache.Span(r + dy, span.half);
        // Cells whose column x + shift lies inside the picture.
        const std::int64_t shift = static_cast<std::int64_t>(span.shift) * 3;
        const std::size_t first = static_cast<std::size_t>(std::max<std::int64_t>(0, -shift));
        const std::size_t last = static_cast<std::size_t>(
            std::max<std::int64_t>(0, std::min<std::int64_t>(static_cast<std::int64_t>(n), static_cast<std::int64_t>(n) - shift)));
        if (first < last)
          PickInto<Maximum>(acc.data() + first, src + static_cast<std::size_t>(static_cast<std::int64_t>(first) + shift),
                            last - first);
      }
    }
    std::copy(acc.begin(), acc.end(), out + static_cast<std::size_t>(r) * stride);
  }
}

// ---- Rectangles: the square and the two straight lines ----------------------------------------
// The square (|dx| <= r and |dy| <= r), the horizontal line (dy = 0) and the
// vertical line (dx = 0) are rectangles of offsets, |dx| <= rx and |dy| <= ry.
// Cut to the picture, the offsets a pixel takes are the product of a row
// range and a column range. Each channel's extreme is an extreme of bytes
// alone: no pixel is chosen, so there is no tie to break, and the greater
// (smaller) of two bytes is associative, commutative and idempotent, with 0
// (255) as the value that changes nothing. Hence, byte for byte the same as
// the brute force:
// - the extreme over the rectangle is the extreme across of the extremes down
//   (rows first, then columns);
// - rows and columns outside the picture may be taken as rows and columns of
//   0 (255) instead of being skipped;
// - a range of any length is the extreme of any ranges covering it, even
//   overlapping ones.
// Down, the windows of 2 ry + 1 rows are cut into blocks of that many rows
// starting at the band's first window (van Herk / Gil-Werman): a window is the
// tail of one block, a suffix extreme computed backward, joined with the head
// of the next, a prefix extreme computed forward: three byte passes per row
// whatever the radius. The suffixes are kept in the output rows they belong
// to. Across, the row of downward extremes is laid between rx pixels of 0
// (255) on each side and ranges of 1, 2, 4 .. p pixels (p the largest power
// of 2 up to 2 rx + 1) are formed in place, each from two of the one before;
// a window is then two ranges of p that overlap.
template <bool Maximum>
class RectangleExtremes {
 public:
  RectangleExtremes(const BYTE* base, BYTE* out, int width, int height, int rx, int ry)
      : base_(base), out_(out), width_(width), height_(height), rx_(rx), ry_(ry),
        stride_(static_cast<std::size_t>(CZnImage::StrideOf(width))), n_(static_cast<std::size_t>(width) * 3),
        neutral_(n_, Maximum ? BYTE{0} : BYTE{255}) {}

  // Output rows first .. last - 1; other bands may run at the same time.
  void Rows(int first, int last) const {
    const int k = 2 * ry_ + 1;
    std::vector<BYTE> suffix(n_), prefix(n_);
    std::vector<BYTE> across(rx_ > 0 ? (n_ + 6 * static_cast<std::size_t>(rx_)) : 0);
    // The window of output row i is rows i - ry .. i + ry; s is the first row
    // of the block that holds window starts s .. s + k - 1.
    for (int s = first - ry_; s + ry_ < last; s += k) {
      const int windows = std::min(k, last - ry_ - s);
      // Suffix extremes from the block's end: window start s + j keeps
      // rows s + j .. s + k - 1 in output row s + j + ry.
      const BYTE* later = Row(s + k - 1);
      if (k - 1 < windows) {
        std::memcpy(OutRow(s + k - 1 + ry_), later, n_);
        later = OutRow(s + k - 1 + ry_);
      }
      for (int j = k - 2; j >= 0; --j) {
        BYTE* keep = j < windows ? OutRow(s + j + ry_) : suffix.data();
        PickPair<Maximum>(keep, later, Row(s + j), n_);
        later = keep;
      }
      // Prefix extremes of the next block: window start s + j adds rows
      // s + k .. s + k + j - 1.
      const BYTE* head = nullptr;
      for (int j = 0; j < windows; ++j) {
        BYTE* row = OutRow(s + j + ry_);
        if (j >= 2) {
          PickPair<Maximum>(prefix.data(), head, Row(s + k + j - 1), n_);
          head = prefix.data();
        } else if (j == 1) {
          head = Row(s + k);
        }
        if (rx_ == 0) {
          if (head) PickPair<Maximum>(row, row, head, n_);
          continue;
        }
        BYTE* middle = across.data() + 3 * static_cast<std::size_t>(rx_);
        if (head)
          PickPair<Maximum>(middle, row, head, n_);
        else
          std::memcpy(middle, row, n_);
        Across(across.data(), row);
      }
    }
  }

 private:
  // Source row t, or a row of the neutral value outside the picture.
  const BYTE* Row(int t) const {
    return t < 0 || t >= height_ ? neutral_.data() : base_ + static_cast<std::size_t>(t) * stride_;
  }
  BYTE* OutRow(int t) const { return out_ + static_cast<std::size_t>(t) * stride_; }

  // `line` holds the downward extremes in its middle, rx pixels in; `row`
  // gets the extremes over 2 rx + 1 of them.
  void Across(BYTE* line, BYTE* row) const {
    const std::size_t side = 3 * static_cast<std::size_t>(rx_);
    std::memset(line, Maximum ? 0 : 255, side);
    std::memset(line + side + n_, Maximum ? 0 : 255, side);
    const std::size_t pixels = static_cast<std::size_t>(width_) + 2 * static_cast<std::size_t>(rx_);
    const std::size_t k = 2 * static_cast<std::size_t>(rx_) + 1;
    // line[x] is the extreme of pixels x .. x + p - 1, for x + p <= pixels.
    std::size_t p = 1;
    for (; 2 * p <= k; p *= 2) PickPair<Maximum>(line, line, line + 3 * p, 3 * (pixels - 2 * p + 1));
    PickPair<Maximum>(row, line, line + 3 * (k - p), n_);
  }

  const BYTE* base_;
  BYTE* out_;
  int width_, height_, rx_, ry_;
  std::size_t stride_, n_;
  std::vector<BYTE> neutral_;
};

// The rectangle of offsets |dx| <= rx, |dy| <= ry, in row bands.
template <bool Maximum>
void RectangleFilter(const BYTE* base, BYTE* out, int width, int height, int rx, int ry) {
  const RectangleExtremes<Maximum> extremes(base, out, width, height, rx, ry);
  lumareth::image::ForEachRowBand(height, static_cast<std::size_t>(width),
                                  [&](int first, int last) { extremes.Rows(first, last); });
  for (int r = 0; r < height; ++r) ProgressStep();
}

// Dispatches the window shape; a code that names no shape does nothing.
void ExtremeFilter(const BYTE* base, BYTE* out, int width, int height, int radius, int shape,
                   bool maximum) {
  if (shape < 0 || shape > 8) return;
  // Rows and columns beyond the picture never count.
  const int reach = std::min(radius, height - 1);
  const int maxHalf = std::min(radius, width - 1);
  if (shape == 1 || shape == 3 || shape == 4) {
    const int rx = shape == 4 ? 0 : maxHalf, ry = shape == 3 ? 0 : reach;
    if (maximum)
      RectangleFilter<true>(base, out, width, height, rx, ry);
    else
      RectangleFilter<false>(base, out, width, height, rx, ry);
    return;
  }
  std::vector<std::vector<WindowSpan>> spans;
  std::vector<int> halves;
  for (int dy = -reach; dy <= reach; ++dy) {
    spans.push_back(SpansOfRow(shape, radius, dy, maxHalf));
    for (const WindowSpan& s : spans.back()) halves.push_back(s.half);
  }
  std::sort(halves.begin(), halves.end());
  halves.erase(std::unique(halves.begin(), halves.end()), halves.end());
  const std::size_t slots = static_cast<std::size_t>(2 * reach + 1);
  const std::size_t n = static_cast<std::size_t>(width) * 3;
  if (halves.empty() || slots * halves.size() > kSpanCacheBudget / n) {
    ExtremeBrute(base, out, width, height, radius, shape, maximum);
    return;
  }
  SpanCache cache(static_cast<int>(slots), std::move(halves), static_cast<int>(n));
  if (maximum)
    ExtremeFastRows<true>(base, out, width, height, spans, reach, cache);
  else
    ExtremeFastRows<false>(base, out, width, height, spans, reach, cache);
}

}  // namespace

bool CZnImage::PrepareFilterOutput() {
  if (width <= 0 || height <= 0 || !basePixels) return false;
  if (!pixels) pixels = NewPlane(true);
  return true;
}

void CZnImage::Convolve(short* kernel, int size, int divisor) {
  Kernel k;
  if (!MakeKernel(kernel, size, divisor, k) || !PrepareFilterOutput()) return;
  const ByteQuotients quotients(divisor);
  const int bytes = width * 3;
  ConvolveRows(basePixels, pixels, width, height, k, [&](BYTE* out, const BYTE*, const std::int32_t* sums) {
    quotients.Row(sums, bytes, out);
  });
}

void CZnImage::ConvolveWithProgress(short* kernel, int size, int divisor) {
  Kernel k;
  if (!MakeKernel(kernel, size, divisor, k) || !PrepareFilterOutput()) return;
  const ByteQuotients quotients(divisor);
  const int bytes = width * 3;
  ConvolveRows(basePixels, pixels, width, height, k, [&](BYTE* out, const BYTE*, const std::int32_t* sums) {
    quotients.Row(sums, bytes, out);
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<BYTE>(255 - out[i]);
  });
  for (int r = InteriorRows(height, k); r > 0; --r) ProgressStep();
}

void CZnImage::ConvolveOver(short* kernel, int size, int divisor) {
  Kernel k;
  if (!MakeKernel(kernel, size, divisor, k) || !overPixels || width <= 0 || height <= 0) return;
  ConvolveRegions(overPixels, overPixels, width, height, k, true,
                  [divisor](BYTE* out, const BYTE*, const Sums& s) {
                    for (int c = 0; c < 3; ++c) out[c] = ClampWide(Quotient(s[c], divisor));
                  });
}

void CZnImage::UnsharpMask(short* kernel, int size, int divisor, float amount) {
  Kernel k;
  if (!std::isfinite(amount) || !MakeKernel(kernel, size, divisor, k) || !PrepareFilterOutput())
    return;
  // The amount is widened to double before 1 is added, and everything after
  // is computed in double: the formula evaluated for the exact float given.
  const double a = static_cast<double>(amount);
  const int bytes = width * 3;
  ConvolveRows(basePixels, pixels, width, height, k, [&](BYTE* out, const BYTE* centre, const std::int32_t* sums) {
    for (int i = 0; i < bytes; ++i) {
      const double blur = static_cast<double>(Quotient(sums[i], divisor));
      out[i] = ChannelFromDouble((1.0 + a) * centre[i] - a * blur);
    }
  });
  for (int r = InteriorRows(height, k); r > 0; --r) ProgressStep();
}

void CZnImage::RemoveNoise() {
  if (!PrepareFilterOutput()) return;
  // Each inner row from its own three source rows: the rows run in bands.
  const std::size_t stride = static_cast<std::size_t>(Stride());
  const int rows = height - 2, bytes = (width - 2) * 3;
  if (rows > 0 && bytes > 0)
    lumareth::image::ForEachRowBand(rows, static_cast<std::size_t>(width), [&](int first, int last) {
      for (int r = first + 1; r <= last; ++r) {
        const std::size_t at = static_cast<std::size_t>(r) * stride + 3;
        const BYTE* here = basePixels + at;
        lumareth::image::RankOf3x3Row(here - stride, here, here + stride, pixels + at, bytes, 4);
      }
    });
  for (int r = 1; r < height - 1; ++r) ProgressStep();
}

void CZnImage::MotionBlur(int dx, int dy) {
  if (!PrepareFilterOutput()) return;
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    ProgressStep();
    const std::int64_t sourceRow = static_cast<std::int64_t>(r) + dy;
    if (sourceRow < 0 || sourceRow >= height) continue;
    const BYTE* here = basePixels + static_cast<std::size_t>(r) * stride;
    const BYTE* moved = basePixels + static_cast<std::size_t>(sourceRow) * stride;
    BYTE* out = pixels + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x) {
      const std::int64_t sourceColumn = static_cast<std::int64_t>(x) - dx;
      const std::size_t at = static_cast<std::size_t>(x) * 3;
      if (sourceColumn < 0 || sourceColumn >= width) {
        for (int c = 0; c < 3; ++c) out[at + c] = here[at + c];
      } else {
        const std::size_t from = static_cast<std::size_t>(sourceColumn) * 3;
        for (int c = 0; c < 3; ++c)
          out[at + c] = static_cast<BYTE>((moved[from + c] + here[at + c]) >> 1);
      }
    }
  }
}

void CZnImage::MaxBrightness(int radius, int shape) {
  if (radius < 0 || shape < 0 || shape > 8 || !PrepareFilterOutput()) return;
  ExtremeFilter(basePixels, pixels, width, height, radius, shape, true);
}

void CZnImage::MinBrightness(int radius, int shape) {
  if (radius < 0 || shape < 0 || shape > 8 || !PrepareFilterOutput()) return;
  ExtremeFilter(basePixels, pixels, width, height, radius, shape, false);
}

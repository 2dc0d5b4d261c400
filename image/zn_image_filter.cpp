// Neighbourhood filters: the median, the motion blur's shifted average and
// the brightest and darkest value over a window (the convolutions are in
// zn_image_convolve.cpp).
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

#ifdef __SSE2__
__attribute__((target("avx2"))) std::size_t FloorAverageAvx2(const BYTE* a, const BYTE* b, std::size_t n, BYTE* out) {
  const __m256i one = _mm256_set1_epi8(1);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i odd = _mm256_and_si256(_mm256_xor_si256(x, y), one);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_sub_epi8(_mm256_avg_epu8(x, y), odd));
  }
  return i;
}
#endif

// out[i] = (a[i] + b[i]) >> 1 for i < n. The byte average of the vector
// instructions rounds up, (a + b + 1) >> 1; where a + b is odd (a ^ b has
// its lowest bit set) one less is the average rounded down.
void FloorAverage(const BYTE* a, const BYTE* b, std::size_t n, BYTE* out) {
  std::size_t i = 0;
#ifdef __SSE2__
  if (lumareth::image::UseAvx2()) i = FloorAverageAvx2(a, b, n, out);
  const __m128i one = _mm_set1_epi8(1);
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i odd = _mm_and_si128(_mm_xor_si128(x, y), one);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(_mm_avg_epu8(x, y), odd));
  }
#endif
  for (; i < n; ++i) out[i] = static_cast<BYTE>((a[i] + b[i]) >> 1);
}

}  // namespace

bool CZnImage::PrepareFilterOutput() {
  if (width <= 0 || height <= 0 || !basePixels) return false;
  if (!pixels) pixels = NewPlane(true);
  return true;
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
  // Columns x whose source column x − dx lies in the picture: [from, to).
  const auto from = static_cast<int>(std::clamp<std::int64_t>(dx, 0, width));
  const auto to = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(width) + dx, 0, width));
  lumareth::image::ForEachRowBand(height, static_cast<std::size_t>(width), [&](int first, int last) {
    for (int r = first; r < last; ++r) {
      const std::int64_t sourceRow = static_cast<std::int64_t>(r) + dy;
      if (sourceRow < 0 || sourceRow >= height) continue;
      const BYTE* here = basePixels + static_cast<std::size_t>(r) * stride;
      const BYTE* moved = basePixels + static_cast<std::size_t>(sourceRow) * stride;
      BYTE* out = pixels + static_cast<std::size_t>(r) * stride;
      std::memcpy(out, here, static_cast<std::size_t>(from) * 3);
      if (from < to)
        FloorAverage(moved + static_cast<std::size_t>(from - dx) * 3, here + static_cast<std::size_t>(from) * 3,
                     static_cast<std::size_t>(to - from) * 3, out + static_cast<std::size_t>(from) * 3);
      const int rest = std::max(from, to);
      std::memcpy(out + static_cast<std::size_t>(rest) * 3, here + static_cast<std::size_t>(rest) * 3,
                  static_cast<std::size_t>(width - rest) * 3);
    }
  });
  for (int r = 0; r < height; ++r) ProgressStep();
}

void CZnImage::MaxBrightness(int radius, int shape) {
  if (radius < 0 || shape < 0 || shape > 8 || !PrepareFilterOutput()) return;
  ExtremeFilter(basePixels, pixels, width, height, radius, shape, true);
}

void CZnImage::MinBrightness(int radius, int shape) {
  if (radius < 0 || shape < 0 || shape > 8 || !PrepareFilterOutput()) return;
  ExtremeFilter(basePixels, pixels, width, height, radius, shape, false);
}

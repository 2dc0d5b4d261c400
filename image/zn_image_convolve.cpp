// The convolutions of the image class: Convolve, ConvolveWithProgress and
// UnsharpMask from the base into the picture, ConvolveOver in place over the
// overlay. Every output byte is the clamped whole-number quotient of an exact
// integer window sum; the loops below only change how fast it is found.
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "image/row_bands.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace {

using lumareth::image::UseAvx2;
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

// The byte of a window sum: the quotient clamped to 0 .. 255.
BYTE QuotientByte(std::int32_t sum, int divisor) { return ClampWide(Quotient(sum, divisor)); }

// Sums are 32-bit signed per channel; accumulating in 64 bits and narrowing
// at the end gives the same wrapped value without undefined overflow.
Sums Narrow(std::int64_t s0, std::int64_t s1, std::int64_t s2) {
  return {static_cast<std::int32_t>(s0), static_cast<std::int32_t>(s1),
          static_cast<std::int32_t>(s2)};
}

// rows[i] = the source row kernel row i reads for stored row r (mirrored).
void SourceRows(const BYTE* plane, int height, int stride, const Kernel& k, int r, const BYTE** rows) {
  for (int i = 0; i < k.n; ++i)
    rows[i] = plane + static_cast<std::size_t>(MirrorIndex(static_cast<std::int64_t>(r) - k.half + i, height)) *
                          static_cast<std::size_t>(stride);
}

// The window sums over the source rows rows[i] (kernel row i) at the byte
// offsets offsets[j] (kernel column j) in each, mirrored as need be.
Sums GatheredSums(const BYTE* const* rows, const int* offsets, const Kernel& k) {
  std::int64_t s0 = 0, s1 = 0, s2 = 0;
  for (int i = 0; i < k.n; ++i) {
    const BYTE* line = rows[i];
    const short* w = k.weights + static_cast<std::size_t>(i) * k.n;
    for (int j = 0; j < k.n; ++j) {
      const BYTE* p = line + offsets[j];
      s0 += w[j] * p[0];
      s1 += w[j] * p[1];
      s2 += w[j] * p[2];
    }
  }
  return Narrow(s0, s1, s2);
}

// offsets[j] = the byte offset of the (mirrored) column kernel column j
// reads for column x.
void SourceColumns(int width, const Kernel& k, int x, int* offsets) {
  for (int j = 0; j < k.n; ++j) offsets[j] = 3 * MirrorIndex(static_cast<std::int64_t>(x) - k.half + j, width);
}

// Scratch of the window of one pixel.
struct Window {
  explicit Window(int n) : offsets(static_cast<std::size_t>(n)), rows(static_cast<std::size_t>(n)) {}
  std::vector<int> offsets;
  std::vector<const BYTE*> rows;
};

// The window sums of a border pixel, every source index mirrored.
Sums BorderSums(const BYTE* src, int width, int height, int stride, const Kernel& k, int x, int r, Window& window) {
  SourceColumns(width, k, x, window.offsets.data());
  SourceRows(src, height, stride, k, r, window.rows.data());
  return GatheredSums(window.rows.data(), window.offsets.data(), k);
}

// Inclusive range of rows or columns.
struct Span {
  int first;
  int last;
};

Span Clip(Span s, int m) { return {std::max(s.first, 0), std::min(s.last, m - 1)}; }

// The number of interior rows, one progress step each.
int InteriorRows(int height, const Kernel& k) { return std::max(0, height - 2 * k.half); }

// ---- Byte quotients of 32-bit sums ---------------------------------------------------------------
// clamp(trunc(sum ÷ divisor), 0, 255) without a division per byte. The sum
// times the divisor's reciprocal is within 2^-44 of the quotient wherever
// the quotient lies in −1 .. 257, while a quotient that is not whole lies at
// least 1 ÷ |divisor| >= 2^-31 from a whole number; 2^-40 added before
// truncating lifts a whole quotient computed a hair low and moves no other
// across a whole number. Quotients beyond the byte range clamp either way.
// The vector loops do the same double operations in the same order (the
// conversion of a 32-bit sum to double is exact, the clamp to −1 .. 256 a
// maximum and a minimum, the saturating packs the clamp to 0 .. 255).
class ByteQuotients {
 public:
  explicit ByteQuotients(int divisor) : reciprocal_(1.0 / divisor) {}
  BYTE Byte(std::int32_t sum) const {
    const double q = std::clamp(sum * reciprocal_ + kLift, -1.0, 256.0);
    const int t = static_cast<int>(q);
    return static_cast<BYTE>(t < 0 ? 0 : t > 255 ? 255 : t);
  }
  void Row(const std::int32_t* sums, int count, BYTE* out) const {
    int i = 0;
#ifdef __SSE2__
    i = UseAvx2() ? RowAvx2(sums, count, out) : RowSse2(sums, count, out);
#endif
    for (; i < count; ++i) out[i] = Byte(sums[i]);
  }

 private:
  static constexpr double kLift = 1.0 / (std::int64_t{1} << 40);

#ifdef __SSE2__
  // Four sums as four whole numbers in −1 .. 256.
  static __m128i FourSse2(const std::int32_t* s, __m128d reciprocal) {
    const __m128d lift = _mm_set1_pd(kLift), low = _mm_set1_pd(-1.0), high = _mm_set1_pd(256.0);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128d a = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(v), reciprocal), lift);
    __m128d b = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(v, 8)), reciprocal), lift);
    a = _mm_min_pd(_mm_max_pd(a, low), high);
    b = _mm_min_pd(_mm_max_pd(b, low), high);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(a), _mm_cvttpd_epi32(b));
  }
  int RowSse2(const std::int32_t* sums, int count, BYTE* out) const {
    const __m128d reciprocal = _mm_set1_pd(reciprocal_);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
      const __m128i a = _mm_packs_epi32(FourSse2(sums + i, reciprocal), FourSse2(sums + i + 4, reciprocal));
      const __m128i b = _mm_packs_epi32(FourSse2(sums + i + 8, reciprocal), FourSse2(sums + i + 12, reciprocal));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
    return i;
  }
  __attribute__((target("avx2"))) static __m128i FourAvx2(const std::int32_t* s, __m256d reciprocal) {
    const __m256d lift = _mm256_set1_pd(kLift), low = _mm256_set1_pd(-1.0), high = _mm256_set1_pd(256.0);
    __m256d a = _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    a = _mm256_add_pd(_mm256_mul_pd(a, reciprocal), lift);
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(a, low), high));
  }
  __attribute__((target("avx2"))) int RowAvx2(const std::int32_t* sums, int count, BYTE* out) const {
    const __m256d reciprocal = _mm256_set1_pd(reciprocal_);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
      const __m128i a = _mm_packs_epi32(FourAvx2(sums + i, reciprocal), FourAvx2(sums + i + 4, reciprocal));
      const __m128i b = _mm_packs_epi32(FourAvx2(sums + i + 8, reciprocal), FourAvx2(sums + i + 12, reciprocal));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
    return i;
  }
#endif

  double reciprocal_;
};

// The byte of one 32-bit sum in whole numbers, for a chain of pixels each
// waiting for the last (the in-place pass): a = sum (−sum for a negative
// divisor, in 64 bits) is clamped to 0 .. 256 d − 1 for d = |divisor|, which
// changes no byte (a ≤ 0 gives 0, a >= 256 d gives 255), and then
// floor(a ÷ d) = floor(a × m ÷ 2^(N + l)) for a < 2^N, l = ceil(log2 d) and
// m = ceil(2^(N + l) ÷ d) (as for NarrowTaps below, Granlund and
// Montgomery). With d <= 2^23, N <= 31 and m <= 2^32, so the product fits
// 64 bits. Larger divisors divide.
class ExactQuotients {
 public:
  explicit ExactQuotients(int divisor) : divisor_(divisor), negative_(divisor < 0) {
    const std::int64_t d = std::abs(static_cast<std::int64_t>(divisor));
    if (d > (std::int64_t{1} << 23)) return;
    limit_ = 256 * d - 1;
    int bits = 0, l = 0;
    while ((std::int64_t{1} << bits) <= limit_) ++bits;
    while ((std::int64_t{1} << l) < d) ++l;
    shift_ = bits + l;
    magic_ = ((std::uint64_t{1} << shift_) + static_cast<std::uint64_t>(d) - 1) / static_cast<std::uint64_t>(d);
  }
  // Whether the multiply serves (else Byte divides).
  bool Multiplies() const { return magic_ != 0; }
  BYTE Byte(std::int32_t sum) const {
    if (magic_ == 0) return QuotientByte(sum, divisor_);
    return Multiplied(sum);
  }
  BYTE Multiplied(std::int32_t sum) const {
    const std::int64_t a = std::clamp<std::int64_t>(negative_ ? -static_cast<std::int64_t>(sum) : sum, 0, limit_);
    return static_cast<BYTE>((static_cast<std::uint64_t>(a) * magic_) >> shift_);
  }
#ifdef __SSE2__
  // Whether the vector form serves: the multiplier fits 32 bits.
  bool MultipliesIn32() const { return magic_ != 0 && magic_ < (std::uint64_t{1} << 32); }
  // Multiplied on the four 32-bit lanes of `sum` at once (SSE4.1): the
  // clamp to 0 .. 256 d − 1 taken on the sum's own side of 0 (−limit .. 0
  // for a negative divisor, then negated), so that no lane overflows; the
  // 64-bit products of the even and the odd lanes shifted apart.
  __attribute__((target("avx2"))) __m128i Multiplied4(__m128i sum) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = negative_
                          ? _mm_sub_epi32(zero, _mm_min_epi32(_mm_max_epi32(sum, _mm_set1_epi32(static_cast<int>(-limit_))), zero))
                          : _mm_min_epi32(_mm_max_epi32(sum, zero), _mm_set1_epi32(static_cast<int>(limit_)));
    const __m128i magic = _mm_set1_epi64x(static_cast<long long>(magic_));
    const __m128i shift = _mm_cvtsi32_si128(shift_);
    const __m128i even = _mm_srl_epi64(_mm_mul_epu32(a, magic), shift);
    const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(a, 32), magic), shift);
    return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
  }
#endif

 private:
  int divisor_;
  bool negative_;
  std::int64_t limit_ = 0;
  std::uint64_t magic_ = 0;
  int shift_ = 0;
};

// ---- Kernels of small weights: sums and quotients in 16 bits ------------------------------------
// When the magnitudes of a kernel's weights add up to at most 128 (the blur
// of strength 1, the sharpen, motion and edge kernels), a window sum and
// every partial sum on the way to it lie within ±255 × 128: sixteen bits
// hold them exactly, and a vector register weighs 8 or 16 bytes of a row at
// once. Along a row the channels interleave with a step of 3 bytes between
// neighbouring pixels, so output byte b reads byte b + 3 × (j − half) of
// the row of kernel row i: all channels at once. Only the non-zero weights
// are visited, so a sparse kernel costs its few taps.
//
// The weights are negated for a negative divisor, so the quotient is a ÷ d
// for d = |divisor| with the same sign as trunc(sum ÷ divisor): a ≤ 0 gives
// byte 0, and for 0 < a < 2^15 floor(a ÷ d) = floor(a × m ÷ 2^(15 + l)) with
// l = ceil(log2 d) and m = ceil(2^(15 + l) ÷ d). This is exact
// (Granlund and Montgomery): 2^(15 + l) <= m × d < 2^(15 + l) + 2^l, so the
// product exceeds a ÷ d by less than a ÷ (d × 2^15) < 1 ÷ d and never
// reaches the next whole number. For 2 <= d < 2^15, m < 2^16 fits an
// unsigned 16-bit multiply whose high half is then shifted by l − 1; d = 1
// takes a itself, d >= 2^15 gives 0. The saturating pack clamps to 255.
class NarrowTaps {
 public:
  static constexpr int kMaxTotal = 128;

  static bool Fits(const Kernel& k) {
    const std::int64_t count = static_cast<std::int64_t>(k.n) * k.n;
    std::int64_t total = 0;
    for (std::int64_t e = 0; e < count && total <= kMaxTotal; ++e) total += std::abs(static_cast<int>(k.weights[e]));
    return total <= kMaxTotal;
  }

  // `negative`: 255 minus each byte (ConvolveWithProgress).
  NarrowTaps(const Kernel& k, int divisor, bool negative) : negative_(negative) {
    const int sign = divisor < 0 ? -1 : 1;
    for (int i = 0; i < k.n; ++i)
      for (int j = 0; j < k.n; ++j) {
        const int w = k.weights[static_cast<std::size_t>(i) * k.n + j];
        if (w == 0) continue;
        taps_.push_back({i, 3 * (j - k.half)});
        weights_.insert(weights_.end(), 16, static_cast<std::int16_t>(sign * w));
      }
    const std::int64_t d = std::abs(static_cast<std::int64_t>(divisor));
    if (d == 1) {
      unit_ = true;
    } else if (d < (1 << 15)) {
      int l = 0;
      while ((std::int64_t{1} << l) < d) ++l;
      magic_ = static_cast<std::uint16_t>(((std::int64_t{1} << (15 + l)) + d - 1) / d);
      shift_ = l - 1;
    }
  }

  // Writes bytes [begin, end) of a row whose windows all lie inside the
  // row's columns; rows[i] is the source row of kernel row i. Returns end,
  // or begin when the stretch is shorter than one vector (the caller then
  // takes the bytes one by one).
  int Interior(const BYTE* const* rows, int begin, int end, BYTE* out) const {
#ifdef __SSE2__
    if (end - begin < 16) return begin;
    // at[t]: where tap t reads for output byte `begin` (inside the row,
    // since the windows are); output byte begin + o reads at[t][o].
    std::array<const BYTE*, kMaxTotal> at;
    for (std::size_t t = 0; t < taps_.size(); ++t) at[t] = rows[taps_[t].row] + (begin + taps_[t].offset);
    out += begin;
    const int length = end - begin;
    if (UseAvx2() && length >= 32) {
      BlocksAvx2(at.data(), length, out);
    } else {
      int o = 0;
      for (; o + 16 <= length; o += 16) BlockSse2(at.data(), o, out);
      if (o < length) BlockSse2(at.data(), length - 16, out);  // the last bytes again, overlapping
    }
    return end;
#else
    (void)rows;
    (void)end;
    (void)out;
    return begin;
#endif
  }

 private:
  struct Tap {
    int row;
    int offset;  // bytes from the output byte's column
  };

#ifdef __SSE2__
  void BlockSse2(const BYTE* const* at, int b, BYTE* out) const {
    const __m128i zero = _mm_setzero_si128();
    __m128i low = zero, high = zero;
    for (std::size_t t = 0; t < taps_.size(); ++t) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at[t] + b));
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights_.data() + 16 * t));
      low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), w));
      high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), w));
    }
    __m128i bytes = _mm_packus_epi16(QuotientSse2(low), QuotientSse2(high));
    if (negative_) bytes = _mm_xor_si128(bytes, _mm_set1_epi8(-1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), bytes);
  }
  __m128i QuotientSse2(__m128i sum) const {
    const __m128i a = _mm_max_epi16(sum, _mm_setzero_si128());
    if (unit_) return a;
    return _mm_srl_epi16(_mm_mulhi_epu16(a, _mm_set1_epi16(static_cast<short>(magic_))), _mm_cvtsi32_si128(shift_));
  }

  __attribute__((target("avx2"))) __m256i QuotientAvx2(__m256i sum) const {
    const __m256i a = _mm256_max_epi16(sum, _mm256_setzero_si256());
    if (unit_) return a;
    return _mm256_srl_epi16(_mm256_mulhi_epu16(a, _mm256_set1_epi16(static_cast<short>(magic_))),
                            _mm_cvtsi32_si128(shift_));
  }
  __attribute__((target("avx2"))) void BlockAvx2(const BYTE* const* at, int b, BYTE* out) const {
    __m256i low = _mm256_setzero_si256(), high = low;
    for (std::size_t t = 0; t < taps_.size(); ++t) {
      const BYTE* p = at[t] + b;
      const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights_.data() + 16 * t));
      low = _mm256_add_epi16(low, _mm256_mullo_epi16(
                                      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))), w));
      high = _mm256_add_epi16(high, _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(
                                                           reinterpret_cast<const __m128i*>(p + 16))),
                                                       w));
    }
    // The pack works within 128-bit halves: the permute puts its four
    // 8-byte groups back in order.
    __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(QuotientAvx2(low), QuotientAvx2(high)), 0xD8);
    if (negative_) bytes = _mm256_xor_si256(bytes, _mm256_set1_epi8(-1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b), bytes);
  }
  __attribute__((target("avx2"))) void BlocksAvx2(const BYTE* const* at, int length, BYTE* out) const {
    int o = 0;
    for (; o + 32 <= length; o += 32) BlockAvx2(at, o, out);
    if (o < length) BlockAvx2(at, length - 32, out);  // the last bytes again, overlapping
  }
#endif

  std::vector<Tap> taps_;
  std::vector<std::int16_t> weights_;  // sixteen copies of each tap's weight
  bool negative_;
  bool unit_ = false;
  std::uint16_t magic_ = 0;
  int shift_ = 0;
};

// ---- Kernels of any weights: sums in 32 bits -----------------------------------------------------
// Window sums for any 16-bit weights, in 32-bit lanes. Two kernel rows
// whose weights are the same, i and n − 1 − i (every blur the program has),
// are taken as one: their bytes are added first (at most 510). The kernel
// rows, so folded, that carry a non-zero weight are then taken two by two;
// the bytes of each pair's two sources are laid side by side as 16-bit
// numbers (a0 b0 a1 b1 ...), once per pass over up to kChunk output bytes,
// and one multiply-add weighs four (eight) bytes of both with the pair's two
// weights of one kernel column. Taps whose two weights are zero are left
// out. The 32-bit additions wrap as the narrowed 64-bit sums do (a product
// of 510 and a weight stays far inside 32 bits).
class PairSums {
 public:
  // The largest window taken (larger ones sum pixel by pixel), the output
  // bytes per pass (small: the pair rows stay in the first-level cache), and
  // the slack past the last sum that the last block of a pass may write.
  static constexpr int kMaxWindow = 31;
  static constexpr int kChunk = 192;
  static constexpr int kSlack = 32;

  static bool Usable(const Kernel& k) {
#ifdef __SSE2__
    return k.n <= kMaxWindow;
#else
    (void)k;
    return false;
#endif
  }

  // `weights`: n × n, row by row.
  PairSums(const short* weights, int n) : n_(n), half_((n - 1) / 2) {
    auto row = [&](int i) { return weights + static_cast<std::size_t>(i) * n; };
    auto zero = [&](int i) { return std::all_of(row(i), row(i) + n, [](short w) { return w == 0; }); };
    std::vector<Source> sources;
    for (int i = 0; i < half_; ++i) {
      const int mirror = n - 1 - i;
      if (std::equal(row(i), row(i) + n, row(mirror))) {
        if (!zero(i)) sources.push_back({i, mirror});
      } else {
        if (!zero(i)) sources.push_back({i, -1});
        if (!zero(mirror)) sources.push_back({mirror, -1});
      }
    }
    if (!zero(half_)) sources.push_back({half_, -1});
    pairStride_ = 2 * static_cast<std::size_t>(kChunk + 3 * (n - 1));
    for (std::size_t u = 0; u < sources.size(); u += 2) {
      const Source a = sources[u];
      const Source b = u + 1 < sources.size() ? sources[u + 1] : Source{-1, -1};
      const std::size_t q = pairs_.size();
      pairs_.push_back({a, b});
      for (int j = 0; j < n; ++j) {
        const short low = row(a.row)[j];
        const short high = b.row < 0 ? short{0} : row(b.row)[j];
        if (low == 0 && high == 0) continue;
        const auto pair = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
                                                    (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
        Lanes lanes;
        std::fill(std::begin(lanes.lane), std::end(lanes.lane), pair);
        tapWeights_.push_back(lanes);
        tapOffsets_.push_back(q * pairStride_ + 6 * static_cast<std::size_t>(j));
      }
    }
    pairRows_.resize(pairs_.size() * pairStride_);
  }

  // out[b − begin] = the sum of output byte b for b in [begin, end), whose
  // windows lie inside the row's columns; rows[i] is the source row of
  // kernel row i, rowBytes the bytes of a row (no read goes past them).
  // Writes up to kSlack sums past end − begin.
  void Sums(const BYTE* const* rows, int rowBytes, int begin, int end, std::int32_t* out) {
#ifdef __SSE2__
    const bool wide = UseAvx2();
    const int block = wide ? 32 : 16;
    for (int c0 = begin; c0 < end; c0 += kChunk) {
      const int length = std::min(kChunk, end - c0);
      const int padded = (length + block - 1) / block * block;
      const int t0 = c0 - 3 * half_;  // first source byte of the pass
      // Zeros past the bytes the windows read: a run reads nothing else.
      const int span = padded + 3 * (n_ - 1);
      const int valid = std::min(length + 3 * (n_ - 1), rowBytes - t0);
      auto at = [&](int i) { return i < 0 ? nullptr : rows[i] + t0; };
      for (std::size_t q = 0; q < pairs_.size(); ++q) {
        const Pair& p = pairs_[q];
        Interleave(at(p.a.row), at(p.a.mirror), at(p.b.row), at(p.b.mirror), valid, span,
                   pairRows_.data() + q * pairStride_);
      }
      if (wide)
        BlocksAvx2(padded, out + (c0 - begin));
      else
        BlocksSse2(padded, out + (c0 - begin));
    }
#else
    (void)rows;
    (void)rowBytes;
    (void)begin;
    (void)end;
    (void)out;
#endif
  }

 private:
  // A kernel row, with the row of the same weights it is folded with (or −1).
  struct Source {
    int row, mirror;
  };
  struct Pair {
    Source a, b;  // b.row < 0: none (its weights are 0)
  };
  // One weight pair in each of the eight 32-bit lanes of a multiply-add.
  struct alignas(32) Lanes {
    std::int32_t lane[8];
  };

#ifdef __SSE2__
  // Sixteen bytes from a (plus those from a2) as 16-bit numbers, low and
  // high eight.
  static void Widen(const BYTE* a, const BYTE* a2, int t, __m128i& low, __m128i& high) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + t));
    low = _mm_unpacklo_epi8(v, zero);
    high = _mm_unpackhi_epi8(v, zero);
    if (a2) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a2 + t));
      low = _mm_add_epi16(low, _mm_unpacklo_epi8(w, zero));
      high = _mm_add_epi16(high, _mm_unpackhi_epi8(w, zero));
    }
  }

  // The source bytes 0 .. valid − 1 of both sides of a pair side by side as
  // 16-bit numbers (A0 B0 A1 B1 ...), A = a[t] (+ a2[t]), B = b[t]
  // (+ b2[t]) or 0 without b; zeros from `valid` to `span`. A last run of
  // sixteen ends at `valid`, overlapping the one before.
  static void Interleave(const BYTE* a, const BYTE* a2, const BYTE* b, const BYTE* b2, int valid, int span,
                         std::int16_t* out) {
    auto sixteen = [&](int t) {
      __m128i aLow, aHigh, bLow = _mm_setzero_si128(), bHigh = bLow;
      Widen(a, a2, t, aLow, aHigh);
      if (b) Widen(b, b2, t, bLow, bHigh);
      __m128i* o = reinterpret_cast<__m128i*>(out + 2 * t);
      _mm_storeu_si128(o, _mm_unpacklo_epi16(aLow, bLow));
      _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(aLow, bLow));
      _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(aHigh, bHigh));
      _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(aHigh, bHigh));
    };
    int t = 0;
    if (valid >= 16) {
      for (; t + 16 <= valid; t += 16) sixteen(t);
      if (t < valid) sixteen(valid - 16);
      t = valid;
    }
    for (; t < valid; ++t) {
      out[2 * t] = static_cast<std::int16_t>(a[t] + (a2 ? a2[t] : 0));
      out[2 * t + 1] = static_cast<std::int16_t>(b ? b[t] + (b2 ? b2[t] : 0) : 0);
    }
    for (; t < span; ++t) out[2 * t] = out[2 * t + 1] = 0;
  }

  void BlocksSse2(int padded, std::int32_t* out) const {
    const std::size_t taps = tapWeights_.size();
    for (int o = 0; o < padded; o += 16) {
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

  __attribute__((target("avx2"))) void BlocksAvx2(int padded, std::int32_t* out) const {
    const std::size_t taps = tapWeights_.size();
    for (int o = 0; o < padded; o += 32) {
      const std::int16_t* at = pairRows_.data() + 2 * o;
      __m256i acc0 = _mm256_setzero_si256(), acc1 = acc0, acc2 = acc0, acc3 = acc0;
      for (std::size_t t = 0; t < taps; ++t) {
        const __m256i* p = reinterpret_cast<const __m256i*>(at + tapOffsets_[t]);
        const __m256i weight = _mm256_load_si256(reinterpret_cast<const __m256i*>(tapWeights_[t].lane));
        acc0 = _mm256_add_epi32(acc0, _mm256_madd_epi16(_mm256_loadu_si256(p), weight));
        acc1 = _mm256_add_epi32(acc1, _mm256_madd_epi16(_mm256_loadu_si256(p + 1), weight));
        acc2 = _mm256_add_epi32(acc2, _mm256_madd_epi16(_mm256_loadu_si256(p + 2), weight));
        acc3 = _mm256_add_epi32(acc3, _mm256_madd_epi16(_mm256_loadu_si256(p + 3), weight));
      }
      __m256i* to = reinterpret_cast<__m256i*>(out + o);
      _mm256_storeu_si256(to, acc0);
      _mm256_storeu_si256(to + 1, acc1);
      _mm256_storeu_si256(to + 2, acc2);
      _mm256_storeu_si256(to + 3, acc3);
    }
  }
#endif

  int n_, half_;
  std::vector<Pair> pairs_;
  std::vector<Lanes> tapWeights_;
  std::vector<std::size_t> tapOffsets_;
  std::vector<std::int16_t> pairRows_;
  std::size_t pairStride_ = 0;
};

// ---- The convolution row by row ------------------------------------------------------------
// When the result goes to another plane, every output pixel depends only on
// the source, so the order of the nine regions no longer matters: each
// stored row is computed whole (its interior columns fast, its border pixels
// mirrored) and the rows run in bands on several threads.

// The 32-bit sums of every pixel byte of a stored row.
class RowSums {
 public:
  RowSums(const BYTE* src, int width, int height, const Kernel& k)
      : src_(src), width_(width), height_(height), stride_(CZnImage::StrideOf(width)), k_(k),
        sums_(static_cast<std::size_t>(width) * 3 + PairSums::kSlack), window_(k.n), rows_(static_cast<std::size_t>(k.n)) {
    if (PairSums::Usable(k)) pairs_.emplace(k.weights, k.n);
  }

  // 3 × width entries in the plane's order.
  const std::int32_t* Row(int r) {
    const int half = k_.half;
    const int interiorFirst = half, interiorLast = width_ - half - 1;
    if (interiorFirst <= interiorLast) {
      SourceRows(src_, height_, stride_, k_, r, rows_.data());
      if (pairs_) {
        pairs_->Sums(rows_.data(), width_ * 3, interiorFirst * 3, (interiorLast + 1) * 3,
                     sums_.data() + interiorFirst * 3);
      } else {
        for (int x = interiorFirst; x <= interiorLast; ++x) Border(x, r);
      }
      for (int x = 0; x < interiorFirst; ++x) Border(x, r);
      for (int x = interiorLast + 1; x < width_; ++x) Border(x, r);
    } else {
      for (int x = 0; x < width_; ++x) Border(x, r);
    }
    return sums_.data();
  }

 private:
  void Store(int x, const Sums& s) {
    std::int32_t* at = sums_.data() + static_cast<std::size_t>(x) * 3;
    at[0] = s[0];
    at[1] = s[1];
    at[2] = s[2];
  }
  void Border(int x, int r) { Store(x, BorderSums(src_, width_, height_, stride_, k_, x, r, window_)); }

  const BYTE* src_;
  int width_, height_, stride_;
  Kernel k_;
  std::vector<std::int32_t> sums_;
  Window window_;
  std::vector<const BYTE*> rows_;
  std::optional<PairSums> pairs_;
};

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

// Convolve (negative false) and ConvolveWithProgress (true): the clamped
// quotient of every pixel byte, or 255 minus it.
void ConvolveToBytes(const BYTE* src, BYTE* dst, int width, int height, const Kernel& k, int divisor,
                     bool negative) {
  const int bytes = width * 3;
  if (!NarrowTaps::Fits(k)) {
    const ByteQuotients quotients(divisor);
    ConvolveRows(src, dst, width, height, k, [&](BYTE* out, const BYTE*, const std::int32_t* sums) {
      quotients.Row(sums, bytes, out);
      if (negative)
        for (int i = 0; i < bytes; ++i) out[i] = static_cast<BYTE>(255 - out[i]);
    });
    return;
  }
  const NarrowTaps taps(k, divisor, negative);
  const int stride = CZnImage::StrideOf(width);
  const std::size_t work = static_cast<std::size_t>(width) * static_cast<std::size_t>(k.n);
  lumareth::image::ForEachRowBand(height, work, [&](int first, int last) {
    std::vector<const BYTE*> rows(static_cast<std::size_t>(k.n));
    Window window(k.n);
    for (int r = first; r < last; ++r) {
      BYTE* out = dst + static_cast<std::size_t>(r) * stride;
      auto pixel = [&](int x) {
        const Sums s = BorderSums(src, width, height, stride, k, x, r, window);
        for (int c = 0; c < 3; ++c) {
          const BYTE b = QuotientByte(s[c], divisor);
          out[x * 3 + c] = negative ? static_cast<BYTE>(255 - b) : b;
        }
      };
      // The interior columns at vector speed where the row is wide enough;
      // the rest pixel by pixel.
      const int interiorFirst = k.half, interiorEnd = width - k.half;
      bool fast = false;
      if (interiorFirst < interiorEnd) {
        SourceRows(src, height, stride, k, r, rows.data());
        fast = taps.Interior(rows.data(), interiorFirst * 3, interiorEnd * 3, out) == interiorEnd * 3;
      }
      if (fast) {
        for (int x = 0; x < interiorFirst; ++x) pixel(x);
        for (int x = interiorEnd; x < width; ++x) pixel(x);
      } else {
        for (int x = 0; x < width; ++x) pixel(x);
      }
    }
  });
}

// ---- The in-place convolution --------------------------------------------------------------
// ConvolveOver runs the window over the picture in its fixed order of nine
// regions, each region row by row from its lowest stored row upward and each
// row from left to right: the interior, then the border strips and corners.
// Every pixel is stored as soon as it is computed, so neighbours visited
// earlier contribute their new values: the order is part of the result.
// On pictures no larger than the window the regions overlap or reach past the
// picture: each region is cut to the picture, and a pixel that two regions
// share is computed again by the later one.

// One row of the in-place pass over columns whose windows need no mirrored
// column. Of a pixel's window, only the bytes left of it on its own row
// change while the row is walked (they already hold new values); every other
// byte keeps its value until the pixel is stored: rows visited before are
// finished, rows after it untouched, and the pixel itself and those right of
// it not yet written. So for a run of up to 64 pixels the sums of all the
// other taps are taken first (PairSums, the weights of the row's own left
// part set to 0), and then the pixels are finished one by one from left to
// right, each adding its own row's left part from the values just stored
// (the pixel just before from a register: it is the chain every pixel waits
// for). The sums are the same exact integers wrapped in 32 bits, the bytes
// the exact quotients.
class InPlaceRow {
 public:
  static constexpr int kRun = PairSums::kChunk / 3;

  // `current[i]`: kernel row i reads the row being written (mirrored rows
  // may read it more than once).
  InPlaceRow(const Kernel& k, int divisor, const std::vector<bool>& current)
      : others_(OtherWeights(k, current).data(), k.n), quotients_(divisor),
        sums_(static_cast<std::size_t>(PairSums::kChunk + PairSums::kSlack)) {
    for (int d = 1; d <= k.half; ++d) {
      std::int32_t weight = 0;
      for (int i = 0; i < k.n; ++i)
        if (current[static_cast<std::size_t>(i)]) weight += k.weights[static_cast<std::size_t>(i) * k.n + (k.half - d)];
      if (d == 1)
        near_ = weight;
      else if (weight != 0)
        far_.push_back({weight, 3 * d});
    }
  }

  // Columns first .. last of the row `line`; rows[i] is the source row of
  // kernel row i.
  void Run(const BYTE* const* rows, BYTE* line, int rowBytes, int first, int last) {
    // The pixel before the first, as the window reads it (new or not); a
    // kernel of one column weighs none.
    std::uint32_t previous[3] = {0, 0, 0};
    if (first > 0)
      for (int c = 0; c < 3; ++c) previous[c] = line[static_cast<std::size_t>(first - 1) * 3 + c];
    for (int c0 = first; c0 <= last; c0 += kRun) {
      const int c1 = std::min(c0 + kRun, last + 1);
      others_.Sums(rows, rowBytes, 3 * c0, 3 * c1, sums_.data());
      BYTE* p = line + static_cast<std::size_t>(c0) * 3;
#ifdef __SSE2__
      if (UseAvx2() && quotients_.MultipliesIn32()) {
        FinishAvx2(sums_.data(), p, c1 - c0, previous);
        continue;
      }
#endif
      if (quotients_.Multiplies())
        Finish<true>(sums_.data(), p, c1 - c0, previous);
      else
        Finish<false>(sums_.data(), p, c1 - c0, previous);
    }
  }

 private:
  // The pixels p[0 .. count) from their other taps' sums s, left to right.
  template <bool Multiplies>
  void Finish(const std::int32_t* s, BYTE* p, int count, std::uint32_t* previous) const {
    const ExactQuotients q = quotients_;
    const auto nearWeight = static_cast<std::uint32_t>(near_);
    const Left* far = far_.data();
    const std::size_t farCount = far_.size();
    std::uint32_t b0 = previous[0], b1 = previous[1], b2 = previous[2];
    for (int x = 0; x < count; ++x, p += 3, s += 3) {
      auto a0 = static_cast<std::uint32_t>(s[0]), a1 = static_cast<std::uint32_t>(s[1]),
           a2 = static_cast<std::uint32_t>(s[2]);
      for (std::size_t t = 0; t < farCount; ++t) {
        const BYTE* f = p - far[t].distance;
        const auto w = static_cast<std::uint32_t>(far[t].weight);
        a0 += w * f[0];
        a1 += w * f[1];
        a2 += w * f[2];
      }
      a0 += nearWeight * b0;
      a1 += nearWeight * b1;
      a2 += nearWeight * b2;
      if constexpr (Multiplies) {
        b0 = q.Multiplied(static_cast<std::int32_t>(a0));
        b1 = q.Multiplied(static_cast<std::int32_t>(a1));
        b2 = q.Multiplied(static_cast<std::int32_t>(a2));
      } else {
        b0 = q.Byte(static_cast<std::int32_t>(a0));
        b1 = q.Byte(static_cast<std::int32_t>(a1));
        b2 = q.Byte(static_cast<std::int32_t>(a2));
      }
      p[0] = static_cast<BYTE>(b0);
      p[1] = static_cast<BYTE>(b1);
      p[2] = static_cast<BYTE>(b2);
    }
    previous[0] = b0;
    previous[1] = b1;
    previous[2] = b2;
  }

#ifdef __SSE2__
  // Finish with the three channels of a pixel in the lanes of one vector
  // (the fourth lane is left over), the pixels of the last 16 columns kept
  // in registers' stead in a ring: the same sums and quotients.
  __attribute__((target("avx2"))) void FinishAvx2(const std::int32_t* s, BYTE* p, int count,
                                                  std::uint32_t* previous) const {
    // The pixels before the first, as far as the taps reach (four bytes
    // each, the fourth the next pixel's, inside the row).
    __m128i ring[16];
    int reach = 0;
    for (const Left& l : far_) reach = std::max(reach, l.distance / 3);
    for (int d = 1; d <= reach; ++d) {
      std::uint32_t four;
      std::memcpy(&four, p - 3 * d, 4);
      const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(four));
      ring[-d & 15] = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_setzero_si128());
    }
    __m128i last = _mm_setr_epi32(static_cast<int>(previous[0]), static_cast<int>(previous[1]),
                                  static_cast<int>(previous[2]), 0);
    const __m128i nearWeight = _mm_set1_epi32(near_);
    for (int x = 0; x < count; ++x, p += 3, s += 3) {
      __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      for (const Left& l : far_)
        sum = _mm_add_epi32(sum, _mm_mullo_epi32(_mm_set1_epi32(l.weight), ring[(x - l.distance / 3) & 15]));
      sum = _mm_add_epi32(sum, _mm_mullo_epi32(nearWeight, last));
      last = quotients_.Multiplied4(sum);
      ring[x & 15] = last;
      const auto bytes = static_cast<std::uint32_t>(
          _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(last, last), _mm_setzero_si128())));
      p[0] = static_cast<BYTE>(bytes);
      p[1] = static_cast<BYTE>(bytes >> 8);
      p[2] = static_cast<BYTE>(bytes >> 16);
    }
    previous[0] = static_cast<std::uint32_t>(_mm_extract_epi32(last, 0));
    previous[1] = static_cast<std::uint32_t>(_mm_extract_epi32(last, 1));
    previous[2] = static_cast<std::uint32_t>(_mm_extract_epi32(last, 2));
  }
#endif

  struct Left {
    std::int32_t weight;  // all weights on the pixel `distance` bytes to the left
    int distance;
  };

  static std::vector<short> OtherWeights(const Kernel& k, const std::vector<bool>& current) {
    std::vector<short> w(k.weights, k.weights + static_cast<std::size_t>(k.n) * k.n);
    for (int i = 0; i < k.n; ++i)
      if (current[static_cast<std::size_t>(i)])
        for (int j = 0; j < k.half; ++j) w[static_cast<std::size_t>(i) * k.n + j] = 0;
    return w;
  }

  PairSums others_;
  ExactQuotients quotients_;
  std::vector<std::int32_t> sums_;
  std::int32_t near_ = 0;   // on the pixel just before
  std::vector<Left> far_;   // on those further left
};

// The interior region (rows and columns half .. m − half − 1) at vector
// speed, on several threads. Pixel (x, r) reads the new values of the rows
// below up to column x + half and of its own row left of x, and the old
// values of the rows above from column x − half; in the skewed coordinates
// u = x + (half + 1) × r and v = r, everything it reads new has a smaller u
// and no larger v, and everything it reads old a larger u and no smaller v
// (the row's own right part: same v, larger u). So rectangles of u and v
// (tiles), each walked row by row and left to right, give exactly the values
// of the one-thread pass when a tile starts only after the tiles to its left
// and below it have ended: tiles on a diagonal run side by side. The rows of
// a tile are cut into runs only within the tile, so a run reads nothing the
// tiles beside it write.
class InPlaceTiles {
 public:
  InPlaceTiles(int columns, int rows, int skew) : columns_(columns), rows_(rows), skew_(skew) {
    // Sixteen rows of tiles at least, and tiles a quarter of the interior
    // wide, so that even small pictures have tiles side by side; none
    // larger than 32 rows by 256 columns, whose rows stay in the cache.
    tileRows_ = std::clamp(rows / 16, 1, 32);
    tileWidth_ = std::clamp(columns / 4, 32, 256);
    const int tileRowCount = (rows + tileRows_ - 1) / tileRows_;
    for (int j = 0; j < tileRowCount; ++j) {
      const int v0 = j * tileRows_, v1 = std::min(v0 + tileRows_, rows) - 1;
      firstTile_.push_back(static_cast<int>(static_cast<std::int64_t>(skew) * v0 / tileWidth_));
      lastTile_.push_back(static_cast<int>((static_cast<std::int64_t>(skew) * v1 + columns - 1) / tileWidth_));
    }
    // A tile waits for the one to its left, and for the one below it (the
    // last one of that row of tiles where it reaches further right; the
    // tiles right of the first such one wait for that through their left
    // neighbours).
    for (int j = 0; j < tileRowCount; ++j) {
      offset_.push_back(static_cast<int>(pending_.size()) - firstTile_[static_cast<std::size_t>(j)]);
      for (int i = firstTile_[static_cast<std::size_t>(j)]; i <= lastTile_[static_cast<std::size_t>(j)]; ++i) {
        const int waits = (i > firstTile_[static_cast<std::size_t>(j)] ? 1 : 0) + (j > 0 && BelowOf(i, j) >= 0 ? 1 : 0);
        pending_.push_back(waits);
        if (waits == 0) Push(i, j);
      }
    }
    remaining_ = static_cast<int>(pending_.size());
  }

  // The interior columns X (0 .. columns − 1) of row v inside tile (i, j):
  // false when there are none.
  bool Segment(int i, int v, int& first, int& last) const {
    const std::int64_t u0 = static_cast<std::int64_t>(skew_) * v;
    first = static_cast<int>(std::max<std::int64_t>(static_cast<std::int64_t>(i) * tileWidth_, u0) - u0);
    last = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(i + 1) * tileWidth_ - 1, u0 + columns_ - 1) - u0);
    return first <= last;
  }
  int TileRows() const { return tileRows_; }
  int Rows() const { return rows_; }

  // Waits for a tile whose tiles to the left and below have ended; false
  // once every tile has ended.
  bool Next(int& i, int& j) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty() || remaining_ == 0; });
    if (ready_.empty()) return false;
    std::pop_heap(ready_.begin(), ready_.end(), Later);
    j = ready_.back().first;
    i = ready_.back().second;
    ready_.pop_back();
    return true;
  }

  // Tile (i, j) has ended: the tiles waiting for it may be ready.
  void Finish(int i, int j) {
    std::lock_guard<std::mutex> lock(mutex_);
    --remaining_;
    if (i < lastTile_[static_cast<std::size_t>(j)]) Release(i + 1, j);
    const int above = j + 1;
    if (above < static_cast<int>(firstTile_.size())) {
      if (i >= firstTile_[static_cast<std::size_t>(above)] && i <= lastTile_[static_cast<std::size_t>(above)])
        Release(i, above);
      else if (i == lastTile_[static_cast<std::size_t>(j)] && BelowOf(firstTile_[static_cast<std::size_t>(above)], above) == i)
        Release(firstTile_[static_cast<std::size_t>(above)], above);
    }
    changed_.notify_all();
  }

 private:
  // The tile of the row below that tile (i, j) waits for, or −1.
  int BelowOf(int i, int j) const {
    const int below = j - 1, last = lastTile_[static_cast<std::size_t>(below)];
    if (i <= last) return i;
    return i == firstTile_[static_cast<std::size_t>(j)] ? last : -1;
  }
  void Release(int i, int j) {
    if (--pending_[static_cast<std::size_t>(offset_[static_cast<std::size_t>(j)] + i)] == 0) Push(i, j);
  }
  // The ready tile taken first is the highest, and the rightmost of its
  // row: each tile runs as early as its waits let it, so that on one
  // thread a wait missing from the rule would already change the bytes.
  static bool Later(const std::pair<int, int>& a, const std::pair<int, int>& b) { return a < b; }
  void Push(int i, int j) {
    ready_.push_back({j, i});
    std::push_heap(ready_.begin(), ready_.end(), Later);
  }

  int columns_, rows_, skew_;
  int tileRows_ = 1, tileWidth_ = 1;
  std::vector<int> firstTile_, lastTile_, offset_;  // per row of tiles
  std::vector<int> pending_;                        // tiles each tile still waits for
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<int, int>> ready_;  // (j, i), a heap
  int remaining_ = 0;
};

void InPlaceInterior(BYTE* plane, int width, int height, const Kernel& k, int divisor) {
  const int firstRow = k.half, lastRow = height - k.half - 1;
  const int firstColumn = k.half, lastColumn = width - k.half - 1;
  if (firstRow > lastRow || firstColumn > lastColumn) return;
  const int stride = CZnImage::StrideOf(width);
  InPlaceTiles tiles(lastColumn - firstColumn + 1, lastRow - firstRow + 1, k.half + 1);
  std::vector<bool> current(static_cast<std::size_t>(k.n), false);
  current[static_cast<std::size_t>(k.half)] = true;
  const InPlaceRow prototype(k, divisor, current);
  // Each band of rows is one worker taking tiles while there are any: the
  // bands may run at once or one after another, the tiles' waits give the
  // order either way. A worker makes its scratch before it takes a tile,
  // so a failure there leaves no tile unfinished.
  lumareth::image::ForEachRowBand(
      tiles.Rows(), static_cast<std::size_t>(width) * static_cast<std::size_t>(k.n), [&](int, int) {
        InPlaceRow engine = prototype;
        std::vector<const BYTE*> rows(static_cast<std::size_t>(k.n));
        int i = 0, j = 0;
        while (tiles.Next(i, j)) {
          const int v1 = std::min((j + 1) * tiles.TileRows(), tiles.Rows());
          for (int v = j * tiles.TileRows(); v < v1; ++v) {
            int first = 0, last = 0;
            if (!tiles.Segment(i, v, first, last)) continue;
            const int r = firstRow + v;
            SourceRows(plane, height, stride, k, r, rows.data());
            engine.Run(rows.data(), plane + static_cast<std::size_t>(r) * stride, width * 3, firstColumn + first,
                       firstColumn + last);
          }
          tiles.Finish(i, j);
        }
      });
}

// The in-place convolution of `plane` in the order of the nine regions.
void ConvolveInPlace(BYTE* plane, int width, int height, const Kernel& k, int divisor) {
  const int stride = CZnImage::StrideOf(width);
  const int h = height, w = width, half = k.half;
  const Span midRows{half, h - half - 1}, lowRows{0, half - 1}, highRows{h - half, h - 1};
  const Span midCols{half, w - half - 1}, lowCols{0, half - 1}, highCols{w - half, w - 1};
  const struct {
    Span rows, cols;
  } regions[] = {
      {midRows, midCols},   {highRows, highCols}, {midRows, highCols}, {highRows, midCols}, {lowRows, lowCols},
      {midRows, lowCols},   {lowRows, midCols},   {lowRows, highCols}, {highRows, lowCols},
  };
  const bool fast = PairSums::Usable(k);
  std::vector<const BYTE*> rows(static_cast<std::size_t>(k.n));
  std::vector<int> offsets;
  for (std::size_t g = 0; g < std::size(regions); ++g) {
    const Span rs = Clip(regions[g].rows, h), cs = Clip(regions[g].cols, w);
    const bool middle = regions[g].cols.first == midCols.first && regions[g].cols.last == midCols.last;
    if (g == 0 && fast) {
      InPlaceInterior(plane, w, h, k, divisor);
    } else if (middle && fast) {
      // A strip above or below the interior: its rows mirrored, its
      // columns not. One row after the other.
      for (int r = rs.first; r <= rs.last && cs.first <= cs.last; ++r) {
        SourceRows(plane, h, stride, k, r, rows.data());
        std::vector<bool> current(static_cast<std::size_t>(k.n));
        for (int i = 0; i < k.n; ++i) current[static_cast<std::size_t>(i)] = rows[static_cast<std::size_t>(i)] == plane + static_cast<std::size_t>(r) * stride;
        InPlaceRow(k, divisor, current).Run(rows.data(), plane + static_cast<std::size_t>(r) * stride, w * 3, cs.first, cs.last);
      }
    } else if (cs.first <= cs.last) {
      // Pixel by pixel, the mirrored columns of the region found once.
      const std::size_t n = static_cast<std::size_t>(k.n);
      offsets.resize(static_cast<std::size_t>(cs.last - cs.first + 1) * n);
      for (int x = cs.first; x <= cs.last; ++x)
        SourceColumns(w, k, x, offsets.data() + static_cast<std::size_t>(x - cs.first) * n);
      for (int r = rs.first; r <= rs.last; ++r) {
        SourceRows(plane, h, stride, k, r, rows.data());
        BYTE* line = plane + static_cast<std::size_t>(r) * stride;
        for (int x = cs.first; x <= cs.last; ++x) {
          const Sums s = GatheredSums(rows.data(), offsets.data() + static_cast<std::size_t>(x - cs.first) * n, k);
          for (int c = 0; c < 3; ++c) line[x * 3 + c] = QuotientByte(s[c], divisor);
        }
      }
    }
    if (g == 0)
      for (int r = InteriorRows(h, k); r > 0; --r) ProgressStep();
  }
}

}  // namespace

void CZnImage::Convolve(short* kernel, int size, int divisor) {
  Kernel k;
  if (!MakeKernel(kernel, size, divisor, k) || !PrepareFilterOutput()) return;
  ConvolveToBytes(basePixels, pixels, width, height, k, divisor, false);
}

void CZnImage::ConvolveWithProgress(short* kernel, int size, int divisor) {
  Kernel k;
  if (!MakeKernel(kernel, size, divisor, k) || !PrepareFilterOutput()) return;
  ConvolveToBytes(basePixels, pixels, width, height, k, divisor, true);
  for (int r = InteriorRows(height, k); r > 0; --r) ProgressStep();
}

void CZnImage::ConvolveOver(short* kernel, int size, int divisor) {
  Kernel k;
  if (!MakeKernel(kernel, size, divisor, k) || !overPixels || width <= 0 || height <= 0) return;
  ConvolveInPlace(overPixels, width, height, k, divisor);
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

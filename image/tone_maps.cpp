#include "image/tone_maps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "image/pixel_math.h"
#include "image/row_bands.h"

namespace lumareth::image {

namespace {

// π as the tone routines write it; the angle conversions depend on its digits.
constexpr double kPi = 3.14159265358979;
// 1/180 and 1/0.59 as the hue routine writes them.
constexpr double kOneIn180 = 0.005555555555555556;
constexpr double kOneIn059 = 1.6949152542372883;

#ifdef __SSE2__

// ---- Colour shifts ------------------------------------------------------------------------------------

// Each byte plus up, minus down, both saturating, 16 pixels (48 bytes) at a
// time; up and down hold the amounts of 48 bytes. Returns the pixels done.
int ShiftSse2(const BYTE* in, BYTE* out, int width, const BYTE* up, const BYTE* down) {
  __m128i u[3], d[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(up + 16 * k));
    d[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(down + 16 * k));
  }
  int x = 0;
  for (; x + 16 <= width; x += 16)
    for (int k = 0; k < 3; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x + 16 * k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x + 16 * k), _mm_subs_epu8(_mm_adds_epu8(v, u[k]), d[k]));
    }
  return x;
}

// The same 32 pixels (96 bytes) at a time: the vector at byte 32 k starts at
// channel (32 k) mod 3, so its amounts are read from there.
__attribute__((target("avx2"))) int ShiftAvx2(const BYTE* in, BYTE* out, int width, const BYTE* up, const BYTE* down) {
  __m256i u[3], d[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(up + (32 * k) % 3));
    d[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(down + (32 * k) % 3));
  }
  int x = 0;
  for (; x + 32 <= width; x += 32)
    for (int k = 0; k < 3; ++k) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 3 * x + 32 * k));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 3 * x + 32 * k),
                          _mm256_subs_epu8(_mm256_adds_epu8(v, u[k]), d[k]));
    }
  return x;
}

// ---- The negative -------------------------------------------------------------------------------------

// Each byte XOR 255, 16 (32) bytes at a time. Returns the bytes done.
std::size_t ComplementSse2(const BYTE* in, BYTE* out, std::size_t bytes) {
  const __m128i ones = _mm_set1_epi8(-1);
  std::size_t b = 0;
  for (; b + 16 <= bytes; b += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b),
                     _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + b)), ones));
  return b;
}

__attribute__((target("avx2"))) std::size_t ComplementAvx2(const BYTE* in, BYTE* out, std::size_t bytes) {
  const __m256i ones = _mm256_set1_epi8(-1);
  std::size_t b = 0;
  for (; b + 32 <= bytes; b += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + b),
                        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + b)), ones));
  return b;
}

// ---- Byte tables --------------------------------------------------------------------------------------

// A 256-entry byte table looked up 32 bytes at a time with 16-entry
// shuffles. steps[16 i + j] holds table[16 i + j] XOR table[16 (i − 1) + j]
// (for i other than 0 and 8: the first row of each half is the table's own).
// A byte v below 128 takes, at step i = 0 .. 7, the entry (v − 16 i) of the
// step's row while that is not negative, nothing after (the shuffle gives 0
// for an index with its top bit set); the entries XOR to table[v]. The bytes
// from 128 do the same with v − 128 over steps 8 .. 15, and give nothing to
// the first eight steps (a negative index, kept negative by the saturating
// subtraction).
struct TableRows {
  __m256i row[16];
};

__attribute__((target("avx2"))) TableRows LoadTableRows(const BYTE* steps) {
  TableRows t;
  for (int i = 0; i < 16; ++i)
    t.row[i] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(steps + 16 * i)));
  return t;
}

__attribute__((target("avx2"))) inline __m256i LookUp(const TableRows& t, __m256i v) {
  const __m256i sixteen = _mm256_set1_epi8(16);
  __m256i low = v;
  __m256i high = _mm256_xor_si256(v, _mm256_set1_epi8(-128));
  __m256i r = _mm256_setzero_si256();
  for (int i = 0; i < 8; ++i) {
    r = _mm256_xor_si256(r, _mm256_shuffle_epi8(t.row[i], low));
    r = _mm256_xor_si256(r, _mm256_shuffle_epi8(t.row[8 + i], high));
    low = _mm256_subs_epi8(low, sixteen);
    high = _mm256_subs_epi8(high, sixteen);
  }
  return r;
}

// Every byte through the table, or (with `masks`) only the bytes whose mask
// byte is 255, 32 pixels at a time; masks holds the pattern of 34 bytes,
// read from (32 k) mod 3 as for the shifts. Returns the pixels done.
__attribute__((target("avx2"))) int TableAvx2(const BYTE* in, BYTE* out, int width, const BYTE* steps,
                                              const BYTE* masks) {
  const TableRows t = LoadTableRows(steps);
  int x = 0;
  if (!masks) {
    for (; x + 32 <= width; x += 32)
      for (int k = 0; k < 3; ++k) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 3 * x + 32 * k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 3 * x + 32 * k), LookUp(t, v));
      }
    return x;
  }
  __m256i m[3];
  for (int k = 0; k < 3; ++k) m[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(masks + (32 * k) % 3));
  for (; x + 32 <= width; x += 32)
    for (int k = 0; k < 3; ++k) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 3 * x + 32 * k));
      __m256i* to = reinterpret_cast<__m256i*>(out + 3 * x + 32 * k);
      _mm256_storeu_si256(to, _mm256_blendv_epi8(_mm256_loadu_si256(to), LookUp(t, v), m[k]));
    }
  return x;
}

// ---- The greyscale ------------------------------------------------------------------------------------

// The luma in hundredths is the whole number N = 59 G + 30 R + 11 B; the
// double sum lies within 10^-12 of N / 100 (three products and two sums of
// values below 256, and the weights' own error), so where N is not a
// multiple of 100 its truncation is N ÷ 100. Where it is, the double sum
// may fall just below the whole number (grey 128 gives 127.99999999999999):
// the groups of 8 pixels that hold such a pixel (about 1 in 100 pixels of
// a photograph) are written again with the plain form's double operations,
// after each stretch of 64 blocks, so that the block loop has no branch
// that depends on the pixels.

// The 8 pixels from `p` (24 bytes, and 4 more readable) as (B, G, R, 0) in
// 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i EightPixels(const BYTE* p) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2, -1, 3, 4, 5,
                                          -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
  return _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1), spread);
}

// The plain form's grey of the 8 pixels from `p`, written to their 24 bytes.
__attribute__((target("avx2"))) void GreyInDoubles(const BYTE* p, BYTE* o) {
  const __m256i pixels = EightPixels(p);
  const __m256i low = _mm256_set1_epi32(0xFF);
  const __m256i b = _mm256_and_si256(pixels, low);
  const __m256i g = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), low);
  const __m256i r = _mm256_srli_epi32(pixels, 16);
  const __m128i halves[2][3] = {
      {_mm256_castsi256_si128(b), _mm256_castsi256_si128(g), _mm256_castsi256_si128(r)},
      {_mm256_extracti128_si256(b, 1), _mm256_extracti128_si256(g, 1), _mm256_extracti128_si256(r, 1)}};
  __m128i t[2];
  for (int h = 0; h < 2; ++h) {
    const __m256d y =
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(0.59), _mm256_cvtepi32_pd(halves[h][1])),
                                    _mm256_mul_pd(_mm256_set1_pd(0.30), _mm256_cvtepi32_pd(halves[h][2]))),
                      _mm256_mul_pd(_mm256_set1_pd(0.11), _mm256_cvtepi32_pd(halves[h][0])));
    t[h] = _mm256_cvttpd_epi32(y);  // 0 .. 255: the sum never reaches 256
  }
  const __m128i words = _mm_packs_epi32(t[0], t[1]);
  const __m128i grey = _mm_packus_epi16(words, words);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o),
                   _mm_shuffle_epi8(grey, _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16),
                   _mm_shuffle_epi8(grey, _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0)));
}

// 32 pixels at a time, for pixels whose bytes up to 4 past the 32nd lie in
// the row (each group of 8 is read as two 16-byte halves 12 bytes apart).
// Returns the pixels done.
__attribute__((target("avx2"))) int GreyAvx2(const BYTE* in, BYTE* out, int width) {
  const __m256i weights = _mm256_setr_epi8(11, 59, 30, 0, 11, 59, 30, 0, 11, 59, 30, 0, 11, 59, 30, 0, 11, 59, 30, 0,
                                           11, 59, 30, 0, 11, 59, 30, 0, 11, 59, 30, 0);
  const __m256i ones = _mm256_set1_epi16(1);
  // ⌊N × 41944 / 2^22⌋ = ⌊N / 100⌋ for N up to 25500: the factor exceeds
  // 2^22 / 100 by less than 2.3 × 10^-5, which adds under 0.006 there.
  const __m256i magic = _mm256_set1_epi16(static_cast<short>(41944));
  const __m256i hundred = _mm256_set1_epi16(100);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  // Each grey byte three times: pixels 0 .. 10 (and a third of 10), 10 ..
  // 21, 21 .. 31 of the 32, from the halves that hold them.
  const __m256i triple0 = _mm256_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8,
                                           8, 9, 9, 9, 10, 10);
  const __m256i triple1 = _mm256_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 0, 0, 0, 1,
                                           1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m256i triple2 = _mm256_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12,
                                           13, 13, 13, 14, 14, 14, 15, 15, 15);
  constexpr int kStretch = 64;
  int redoAt[kStretch];
  unsigned redoMasks[kStretch];
  int x = 0;
  while (3 * (x + 32) + 4 <= 3 * width) {
    int redoBlocks = 0;
    for (int block = 0; block < kStretch && 3 * (x + 32) + 4 <= 3 * width; ++block, x += 32) {
      const BYTE* p = in + 3 * x;
      __m256i sums[4];
      for (int g = 0; g < 4; ++g)
        sums[g] = _mm256_madd_epi16(_mm256_maddubs_epi16(EightPixels(p + 24 * g), weights), ones);
      // Pixels 0-3, 8-11 | 4-7, 12-15 and 16-19, 24-27 | 20-23, 28-31.
      const __m256i n0 = _mm256_packs_epi32(sums[0], sums[1]);
      const __m256i n1 = _mm256_packs_epi32(sums[2], sums[3]);
      const __m256i q0 = _mm256_srli_epi16(_mm256_mulhi_epu16(n0, magic), 6);
      const __m256i q1 = _mm256_srli_epi16(_mm256_mulhi_epu16(n1, magic), 6);
      const __m256i whole0 = _mm256_cmpeq_epi16(_mm256_mullo_epi16(q0, hundred), n0);
      const __m256i whole1 = _mm256_cmpeq_epi16(_mm256_mullo_epi16(q1, hundred), n1);
      const __m256i grey = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(q0, q1), order);
      const unsigned redo = static_cast<unsigned>(
          _mm256_movemask_epi8(_mm256_permutevar8x32_epi32(_mm256_packs_epi16(whole0, whole1), order)));
      const __m256i low = _mm256_permute2x128_si256(grey, grey, 0x00);
      const __m256i high = _mm256_permute2x128_si256(grey, grey, 0x11);
      BYTE* o = out + 3 * x;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), _mm256_shuffle_epi8(low, triple0));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32), _mm256_shuffle_epi8(grey, triple1));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 64), _mm256_shuffle_epi8(high, triple2));
      redoAt[redoBlocks] = 3 * x;
      redoMasks[redoBlocks] = redo;
      redoBlocks += redo != 0;
    }
    // Each group of 8 (a byte of the block's mask) with a pixel to redo.
    for (int i = 0; i < redoBlocks; ++i)
      for (unsigned m = redoMasks[i]; m != 0; m &= ~(0xFFu << (__builtin_ctz(m) & ~7))) {
        const int at = redoAt[i] + 3 * (__builtin_ctz(m) & ~7);
        GreyInDoubles(in + at, out + at);
      }
  }
  return x;
}

// ---- Hue, saturation and brightness ---------------------------------------------------------------------

// The plain form works in doubles throughout: Cr and Cb, the angle of (Cb,
// Cr) by atan2 plus the hue in degrees, its sine and cosine. Here the luma
// and the differences in hundredths are the whole numbers N = 30 R + 59 G +
// 11 B, n_r = 70 R − 59 G − 11 B and n_b = 89 B − 30 R − 59 G, the length
// |n| = √(n_r² + n_b²) is taken in doubles, the sine and cosine of the
// angle are n_r / |n| and n_b / |n| and the hue's are added by the
// angle-sum rule. The plain form's Y, Cr and Cb lie within 2 × 10^-13 of
// N / 100, n_r / 100 and n_b / 100, and |n| is at least 76 where it is not
// 0, so its angle lies within 10^-12 of this one; with the angle's own
// rounding in degrees (a few units of its last place for hues up to
// ±32768) and the 2π of the wrap written with the routine's π, the sines
// and cosines differ by under 10^-12, and each channel value by under
// 10^-9. Where one lies within kNearWhole of a whole number the pixel is
// computed by the plain form; elsewhere the truncation and the clamp give
// the same byte. Where the strength is surely 0 (length plus saturation
// below −2^-30) every channel is the plain form's luma, truncated: a pixel
// near a whole number there takes that, without the angle.
// Greys (n = 0) have the angle 0 or ±π by the signs of the plain form's
// rounding: their bytes come from a table of the 256 greys made by the
// plain form. A hue of whole turns with saturation 0 gives back each
// channel, moved by the brightness, up to the rounding: nearly every value
// lies a hair from a whole number, so those settings take the plain form
// throughout.
constexpr double kNearWhole = 1.0 / (1 << 20);

// The distance of each lane's value from the nearest whole number.
__attribute__((target("avx2"))) inline __m256d OffWhole(__m256d v) {
  const __m256d off = _mm256_sub_pd(v, _mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
  return _mm256_andnot_pd(_mm256_set1_pd(-0.0), off);
}

// The per-call constants of the vector form: the brightness and saturation,
// and for each channel the factors of n_r and n_b in its change times
// |n| / S (red: cos h, sin h; blue: −sin h, cos h; green: the green rule's
// mix of the two, times 1 / 0.59).
struct HueFactors {
  double brightness, saturation;
  double red[2], green[2], blue[2];
};

// Four pixels' channel values from their N, n_r, n_b and n_r² + n_b², with
// the lanes to compute again by the plain form (near a whole number) and
// those whose strength is surely 0.
struct HueValues {
  __m256d red, green, blue, near, flat;
};

// w (k0 n_r + k1 n_b): a channel's change, w = S / |n|.
__attribute__((target("avx2"))) inline __m256d ChannelChange(__m256d w, __m256d nr, __m256d nb, const double (&k)[2]) {
  return _mm256_mul_pd(w,
                       _mm256_add_pd(_mm256_mul_pd(nr, _mm256_set1_pd(k[0])), _mm256_mul_pd(nb, _mm256_set1_pd(k[1]))));
}

__attribute__((target("avx2"))) inline HueValues HueOfFour(__m128i n, __m128i nr, __m128i nb, __m128i q,
                                                           const HueFactors& f) {
  const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(255.0), hundredth = _mm256_set1_pd(0.01);
  const __m256d dr = _mm256_cvtepi32_pd(nr), db = _mm256_cvtepi32_pd(nb);
  const __m256d y = _mm256_min_pd(
      _mm256_max_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(n), hundredth), _mm256_set1_pd(f.brightness)), zero),
      top);
  const __m256d length = _mm256_sqrt_pd(_mm256_cvtepi32_pd(q));
  const __m256d sum = _mm256_add_pd(_mm256_mul_pd(length, hundredth), _mm256_set1_pd(f.saturation));
  const __m256d s = _mm256_min_pd(_mm256_max_pd(sum, zero), top);
  const __m256d w = _mm256_div_pd(s, length);
  HueValues v;
  v.red = _mm256_add_pd(y, ChannelChange(w, dr, db, f.red));
  v.green = _mm256_add_pd(y, ChannelChange(w, dr, db, f.green));
  v.blue = _mm256_add_pd(y, ChannelChange(w, dr, db, f.blue));
  const __m256d off = _mm256_min_pd(_mm256_min_pd(OffWhole(v.red), OffWhole(v.green)), OffWhole(v.blue));
  v.near = _mm256_cmp_pd(off, _mm256_set1_pd(kNearWhole), _CMP_LE_OQ);
  v.flat = _mm256_cmp_pd(sum, _mm256_set1_pd(-0x1p-30), _CMP_LE_OQ);
  return v;
}

// The 12 bytes of four pixels from their channel values, truncated (the
// values lie well inside ±1000), narrowed to 16 bits exactly and clamped to
// 0 .. 255 by the unsigned pack; written as 8 + 4 bytes.
__attribute__((target("avx2"))) inline void StoreFour(const HueValues& v, BYTE* o) {
  const __m128i interleave = _mm_setr_epi8(0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11, -1, -1, -1, -1);
  const __m128i tb = _mm256_cvttpd_epi32(v.blue), tg = _mm256_cvttpd_epi32(v.green), tr = _mm256_cvttpd_epi32(v.red);
  const __m128i bytes =
      _mm_shuffle_epi8(_mm_packus_epi16(_mm_packs_epi32(tb, tg), _mm_packs_epi32(tr, tr)), interleave);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(o), bytes);
  const int last = _mm_cvtsi128_si32(_mm_srli_si128(bytes, 8));
  std::memcpy(o + 8, &last, 4);
}

// Eight pixels at a time, for pixels whose bytes up to 4 past the eighth
// lie in the row. Returns the pixels done; `exact` gets each pixel index to
// compute by the plain form, `luma` each one to give the plain form's luma,
// `grey` each grey pixel's index.
template <typename Exact, typename Luma, typename Grey>
__attribute__((target("avx2"))) int HueAvx2(const BYTE* in, BYTE* out, int width, const HueFactors& f, Exact exact,
                                            Luma luma, Grey grey) {
  const __m256i sumOfLuma = _mm256_setr_epi8(11, 59, 30, 0, 11, 59, 30, 0, 11, 59, 30, 0, 11, 59, 30, 0, 11, 59, 30, 0,
                                             11, 59, 30, 0, 11, 59, 30, 0, 11, 59, 30, 0);
  const __m256i red = _mm256_setr_epi8(-11, -59, 70, 0, -11, -59, 70, 0, -11, -59, 70, 0, -11, -59, 70, 0, -11, -59, 70,
                                       0, -11, -59, 70, 0, -11, -59, 70, 0, -11, -59, 70, 0);
  const __m256i blue = _mm256_setr_epi8(89, -59, -30, 0, 89, -59, -30, 0, 89, -59, -30, 0, 89, -59, -30, 0, 89, -59,
                                        -30, 0, 89, -59, -30, 0, 89, -59, -30, 0, 89, -59, -30, 0);
  const __m256i ones = _mm256_set1_epi16(1);
  int x = 0;
  for (; 3 * (x + 8) + 4 <= 3 * width; x += 8) {
    const __m256i px = EightPixels(in + 3 * x);
    const __m256i n = _mm256_madd_epi16(_mm256_maddubs_epi16(px, sumOfLuma), ones);
    const __m256i nr = _mm256_madd_epi16(_mm256_maddubs_epi16(px, red), ones);
    const __m256i nb = _mm256_madd_epi16(_mm256_maddubs_epi16(px, blue), ones);
    const __m256i q = _mm256_add_epi32(_mm256_mullo_epi32(nr, nr), _mm256_mullo_epi32(nb, nb));
    const unsigned greys =
        static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(q, _mm256_setzero_si256()))));
    const HueValues low = HueOfFour(_mm256_castsi256_si128(n), _mm256_castsi256_si128(nr), _mm256_castsi256_si128(nb),
                                    _mm256_castsi256_si128(q), f);
    const HueValues high = HueOfFour(_mm256_extracti128_si256(n, 1), _mm256_extracti128_si256(nr, 1),
                                     _mm256_extracti128_si256(nb, 1), _mm256_extracti128_si256(q, 1), f);
    StoreFour(low, out + 3 * x);
    StoreFour(high, out + 3 * x + 12);
    const unsigned near = (static_cast<unsigned>(_mm256_movemask_pd(low.near)) |
                           static_cast<unsigned>(_mm256_movemask_pd(high.near)) << 4) &
                          ~greys;
    if (near != 0) {
      const unsigned flat = static_cast<unsigned>(_mm256_movemask_pd(low.flat)) |
                            static_cast<unsigned>(_mm256_movemask_pd(high.flat)) << 4;
      for (unsigned m = near & flat; m != 0; m &= m - 1) luma(x + __builtin_ctz(m));
      for (unsigned m = near & ~flat; m != 0; m &= m - 1) exact(x + __builtin_ctz(m));
    }
    for (unsigned m = greys; m != 0; m &= m - 1) grey(x + __builtin_ctz(m));
  }
  return x;
}

#endif  // __SSE2__

}  // namespace

// ---- ChannelShift ---------------------------------------------------------------------------------------

ChannelShift::ChannelShift(int blue, int green, int red) : shift_{blue, green, red} {
  saturating_ = std::max({blue, green, red}) <= 32767 - 255;
  for (int i = 0; i < 48; ++i) {
    const int d = std::clamp(shift_[i % 3], -255, 255);
    up_[i] = static_cast<BYTE>(std::max(d, 0));
    down_[i] = static_cast<BYTE>(std::max(-d, 0));
  }
}

void ChannelShift::Pixel(const BYTE* in, BYTE* out) const {
  for (int k = 0; k < 3; ++k) out[k] = ClampToByte(in[k] + shift_[k]);
}

void ChannelShift::Row(const BYTE* in, BYTE* out, int width) const {
  int x = 0;
#ifdef __SSE2__
  if (saturating_) x = UseAvx2() ? ShiftAvx2(in, out, width, up_, down_) : ShiftSse2(in, out, width, up_, down_);
#endif
  for (; x < width; ++x) Pixel(in + 3 * x, out + 3 * x);
}

// ---- Complement -----------------------------------------------------------------------------------------

void Complement::Pixel(const BYTE* in, BYTE* out) {
  for (int k = 0; k < 3; ++k) out[k] = static_cast<BYTE>(255 - in[k]);
}

void Complement::Row(const BYTE* in, BYTE* out, int width) {
  const std::size_t bytes = static_cast<std::size_t>(width) * 3;
  std::size_t b = 0;
#ifdef __SSE2__
  b = UseAvx2() ? ComplementAvx2(in, out, bytes) : ComplementSse2(in, out, bytes);
#endif
  for (; b < bytes; ++b) out[b] = static_cast<BYTE>(255 - in[b]);
}

// ---- ByteTable ------------------------------------------------------------------------------------------

ByteTable::ByteTable(const BYTE (&table)[256], int first, int last) : first_(first), last_(last) {
  std::copy(std::begin(table), std::end(table), table_);
  for (int v = 0; v < 256; ++v) steps_[v] = v % 128 < 16 ? table_[v] : static_cast<BYTE>(table_[v] ^ table_[v - 16]);
  for (int i = 0; i < 34; ++i) masks_[i] = i % 3 >= first_ && i % 3 <= last_ ? 255 : 0;
}

void ByteTable::Pixel(const BYTE* in, BYTE* out) const {
  for (int k = first_; k <= last_; ++k) out[k] = table_[in[k]];
}

void ByteTable::Row(const BYTE* in, BYTE* out, int width) const {
  int x = 0;
#ifdef __SSE2__
  if (UseAvx2() && width >= 32) x = TableAvx2(in, out, width, steps_, first_ == 0 && last_ == 2 ? nullptr : masks_);
#endif
  for (; x < width; ++x) Pixel(in + 3 * x, out + 3 * x);
}

// ---- ToneGrey -------------------------------------------------------------------------------------------

void ToneGrey::Pixel(const BYTE* in, BYTE* out) { out[0] = out[1] = out[2] = RealToByte(ToneLuma(in)); }

void ToneGrey::Row(const BYTE* in, BYTE* out, int width) {
  int x = 0;
#ifdef __SSE2__
  if (UseAvx2()) x = GreyAvx2(in, out, width);
#endif
  for (; x < width; ++x) Pixel(in + 3 * x, out + 3 * x);
}

// ---- HueShift -------------------------------------------------------------------------------------------

HueShift::HueShift(int hue, int saturation, int brightness)
    : hue_(hue), saturation_(saturation), brightness_(brightness) {
  const double radians = hue * kPi * kOneIn180;
  const double c = std::cos(radians), s = std::sin(radians);
  factors_[0] = c;
  factors_[1] = s;
  factors_[2] = (-0.3 * c + 0.11 * s) * kOneIn059;
  factors_[3] = (-0.3 * s - 0.11 * c) * kOneIn059;
  factors_[4] = -s;
  factors_[5] = c;
  for (int v = 0; v < 256; ++v) {
    const BYTE grey[3] = {static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v)};
    Pixel(grey, greys_[v]);
  }
}

double HueShift::Luma(const BYTE* in) const {
  const double B = in[0], G = in[1], R = in[2];
  return std::clamp(0.30 * R + 0.59 * G + 0.11 * B + brightness_, 0.0, 255.0);
}

void HueShift::Pixel(const BYTE* in, BYTE* out) const {
  const double B = in[0], G = in[1], R = in[2];
  const double y = Luma(in);
  const double cr = 0.7 * R - 0.59 * G - 0.11 * B;
  const double cb = 0.89 * B - (0.3 * R + 0.59 * G);
  double s = std::sqrt(cb * cb + cr * cr) + saturation_;
  if (s <= 0) s = 0;
  if (s > 255) s = 255;
  double angle = std::atan2(cr, cb) * 180 / kPi + hue_;
  if (angle < 0) {
    angle += 360;
  } else if (angle > 360) {
    angle -= 360;
  }
  const double radians = angle * kPi * kOneIn180;
  const double sn = std::sin(radians), cs = std::cos(radians);
  out[2] = ChannelFromReal(y + s * sn);
  out[1] = ChannelFromReal(y + s * (-0.3 * sn - 0.11 * cs) * kOneIn059);
  out[0] = ChannelFromReal(y + s * cs);
}

void HueShift::Row(const BYTE* in, BYTE* out, int width) const {
  int x = 0;
#ifdef __SSE2__
  if (UseAvx2() && !(saturation_ == 0 && hue_ % 360 == 0)) {
    const HueFactors f{static_cast<double>(brightness_),
                       static_cast<double>(saturation_),
                       {factors_[0], factors_[1]},
                       {factors_[2], factors_[3]},
                       {factors_[4], factors_[5]}};
    x = HueAvx2(
        in, out, width, f, [this, in, out](int i) { Pixel(in + 3 * i, out + 3 * i); },
        [this, in, out](int i) { out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = ChannelFromReal(Luma(in + 3 * i)); },
        [this, in, out](int i) { std::memcpy(out + 3 * i, greys_[in[3 * i]], 3); });
  }
#endif
  for (; x < width; ++x) Pixel(in + 3 * x, out + 3 * x);
}

}  // namespace lumareth::image

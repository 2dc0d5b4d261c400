// The resampling primitives and the convolution on random small pictures,
// compared byte for byte with a direct per-pixel transcription of each rule
// written here (doubles, truncation toward zero, the edge handling), for
// many size pairs growing and shrinking, non-integer ratios and one-pixel
// results. Each case also runs with the row bands forced onto several
// threads, which must not change a byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "image/row_bands.h"
#include "image/zn_image.h"
#include "support/convolution_rule.h"
#include "support/image_fixtures.h"
#include "support/random_planes.h"
#include "support/row_band_settings.h"

namespace {

using Plane = std::vector<BYTE>;

// ---- Pictures ------------------------------------------------------------------------------------

using Kind = PlaneKind;
constexpr int kKinds = 4;

// ---- The rules, one output byte at a time ------------------------------------------------------------

// Nearest: source index trunc(i ÷ (n' ÷ (n − 1)) + 0.5), kept inside 0 .. n − 1;
// a side of one pixel always reads index 0.
int NearestSource(int i, int n2, int n) {
  if (n <= 1) return 0;
  const int s = static_cast<int>(i / (static_cast<double>(n2) / (n - 1)) + 0.5);
  return std::clamp(s, 0, n - 1);
}

// Bilinear: f = i ÷ (n' ÷ (n − 1)) (0 on a side of one pixel), neighbours
// trunc(f) and the next one (the last index repeats itself), weight of the
// second f − trunc(f); channel = trunc((1 − dx)·dy·P01 + (1 − dy)·dx·P10 +
// dy·dx·P11 + (1 − dx)·(1 − dy)·P00), added in that order.
BYTE BilinearByte(const Plane& src, int w, int h, int nw, int nh, int j, int i, int c) {
  const double fx = w > 1 ? j / (static_cast<double>(nw) / (w - 1)) : 0.0;
  const double fy = h > 1 ? i / (static_cast<double>(nh) / (h - 1)) : 0.0;
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const double dx = fx - x0, dy = fy - y0;
  const double v = (1 - dx) * dy * ByteOf(src, w, x0, y1, c) + (1 - dy) * dx * ByteOf(src, w, x1, y0, c) +
                   dy * dx * ByteOf(src, w, x1, y1, c) + (1 - dx) * (1 - dy) * ByteOf(src, w, x0, y0, c);
  const int t = static_cast<int>(v);
  return static_cast<BYTE>(std::clamp(t, 0, 255));
}

// Area: k = n' ÷ n, block start trunc(i ÷ k + 0.5), length trunc(1 ÷ k), cut to
// the picture; the mean is the whole-number quotient of the sum by the count
// (by 1 for an empty block).
BYTE AreaByte(const Plane& src, int w, int h, int nw, int nh, int j, int i, int c) {
  auto block = [](int i, int n2, int n, int& begin, int& end) {
    const double k = static_cast<double>(n2) / n;
    begin = std::clamp(static_cast<int>(i / k + 0.5), 0, n);
    end = std::min(begin + static_cast<int>(1 / k), n);
  };
  int x0, x1, y0, y1;
  block(j, nw, w, x0, x1);
  block(i, nh, h, y0, y1);
  long long sum = 0;
  for (int r = y0; r < y1; ++r)
    for (int x = x0; x < x1; ++x) sum += ByteOf(src, w, x, r, c);
  const long long count = std::max<long long>(1, static_cast<long long>(y1 - y0) * (x1 - x0));
  return static_cast<BYTE>(sum / count);
}

using ByteRule = std::function<BYTE(int j, int i, int c)>;

// The plane a rule gives, padding zero.
Plane PlaneOfRule(int nw, int nh, const ByteRule& rule) {
  const int stride = CZnImage::StrideOf(nw);
  Plane out(static_cast<std::size_t>(stride) * nh, 0);
  for (int i = 0; i < nh; ++i)
    for (int j = 0; j < nw; ++j)
      for (int c = 0; c < 3; ++c) out[static_cast<std::size_t>(i) * stride + j * 3 + c] = rule(j, i, c);
  return out;
}

// ---- Running the primitives ---------------------------------------------------------------------------

// One thread, and four threads that split even these small pictures.
const lumareth::image::RowBandLimits kBandings[] = {{1, std::size_t{1} << 18}, {4, 0}};

std::string Describe(int w, int h, int nw, int nh, int banding, int kind) {
  return std::to_string(w) + "x" + std::to_string(h) + " -> " + std::to_string(nw) + "x" + std::to_string(nh) +
         (banding ? " in bands" : " inline") + " kind " + std::to_string(kind);
}

// The size pairs: odd widths, growing and shrinking on either side, ratios
// that are not whole numbers, one-pixel sources and results, equal sizes.
struct Sizes {
  int w, h, nw, nh;
};
const Sizes kSizes[] = {
    {7, 5, 11, 9},   {7, 5, 3, 4},    {13, 11, 5, 3},  {31, 17, 64, 40}, {33, 29, 10, 7},  {64, 64, 21, 37},
    {63, 45, 64, 64}, {5, 9, 1, 1},   {1, 1, 9, 5},    {1, 7, 5, 13},    {9, 1, 3, 4},     {17, 19, 17, 19},
    {25, 3, 24, 2},  {3, 25, 2, 24},  {11, 13, 34, 1}, {45, 33, 1, 12},  {2, 2, 63, 61},   {61, 59, 29, 31},
    // Reductions by about 1.6 (an output row now and then reads two source
    // rows its predecessor did not) and by about 5 (every output row reads
    // two new source rows) from a source without row padding; a reduction
    // by 7 across only.
    {57, 50, 35, 31}, {64, 47, 12, 9},  {62, 64, 9, 64},
};

// Where a primitive reads and writes.
enum class Source { Base, Pixels };

struct Resampler {
  const char* name;
  Source source;
  void (CZnImage::*run)(int, int);
  // The rule of output byte (j, i, c) of a w × h picture made nw × nh.
  std::function<BYTE(const Plane&, int w, int h, int nw, int nh, int j, int i, int c)> rule;
  // Which size pairs the rule covers (the in-place resize averages only
  // when neither side grows).
  std::function<bool(const Sizes&)> applies;
};

void ExpectResampler(const Resampler& rs) {
  std::mt19937 random(20240611);
  for (const Sizes& s : kSizes) {
    if (!rs.applies(s)) continue;
    for (int kind = 0; kind < kKinds; ++kind) {
      const Plane src = RandomPlane(s.w, s.h, static_cast<Kind>(kind), random);
      const Plane expected = PlaneOfRule(s.nw, s.nh, [&](int j, int i, int c) {
        return rs.rule(src, s.w, s.h, s.nw, s.nh, j, i, c);
      });
      for (int banding = 0; banding < 2; ++banding) {
        for (const bool wide : {true, false}) {
          SCOPED_TRACE(std::string(rs.name) + " " + Describe(s.w, s.h, s.nw, s.nh, banding, kind) +
                       (wide ? "" : ", baseline vectors"));
          CZnImage image(s.w, s.h);
          std::copy(src.begin(), src.end(), image.pixels);
          if (rs.source == Source::Base) image.CopyPixelsToBase();
          WithWideVectors(wide, [&] { WithBands(kBandings[banding], [&] { (image.*rs.run)(s.nw, s.nh); }); });
          ASSERT_EQ(image.width, s.nw);
          ASSERT_EQ(image.height, s.nh);
          const Plane got(image.pixels, image.pixels + image.PlaneSize());
          ASSERT_EQ(got.size(), expected.size());
          for (std::size_t b = 0; b < got.size(); ++b)
            ASSERT_EQ(got[b], expected[b]) << "byte " << b << " (row " << b / CZnImage::StrideOf(s.nw) << ")";
        }
      }
    }
  }
}

bool Always(const Sizes&) { return true; }
bool NoSideGrows(const Sizes& s) { return s.nw <= s.w && s.nh <= s.h; }
bool ASideGrows(const Sizes& s) { return !NoSideGrows(s); }

}  // namespace

TEST(ResamplingModel, EveryResizeGivesTheBytesOfItsRule) {
  const Resampler resamplers[] = {
      {"ScaleNearest", Source::Base, &CZnImage::ScaleNearest,
       [](const Plane& src, int w, int h, int nw, int nh, int j, int i, int c) {
         return ByteOf(src, w, NearestSource(j, nw, w), NearestSource(i, nh, h), c);
       },
       Always},
      {"ScaleBilinear", Source::Base, &CZnImage::ScaleBilinear, BilinearByte, Always},
      {"ResizeBilinear", Source::Pixels, &CZnImage::ResizeBilinear, BilinearByte, Always},
      {"Resize growing", Source::Pixels, &CZnImage::Resize, BilinearByte, ASideGrows},
      {"Resize shrinking", Source::Pixels, &CZnImage::Resize, AreaByte, NoSideGrows},
  };
  for (const Resampler& rs : resamplers) ExpectResampler(rs);
}

// ---- The convolution ------------------------------------------------------------------------------------

namespace {

struct KernelCase {
  const char* name;
  int size;
  int divisor;
  // Weight of element k of n × n.
  std::function<short(int k, std::mt19937&)> weight;
};

}  // namespace

TEST(ResamplingModel, ConvolutionsGiveTheBytesOfTheirRule) {
  std::uniform_int_distribution<int> small(-5, 9), any(-32768, 32767);
  const KernelCase kernels[] = {
      {"5 x 5 box", 5, 25, [](int, std::mt19937&) { return short{1}; }},
      // 1 ÷ 49 in double is a hair below the real reciprocal: a flat area of
      // 1 sums to 49, which that reciprocal alone would make 0.99999...
      {"7 x 7 box", 7, 49, [](int, std::mt19937&) { return short{1}; }},
      {"3 x 3 random", 3, 7, [&](int, std::mt19937& r) { return static_cast<short>(small(r)); }},
      {"5 x 5 random, negative divisor", 5, -13, [&](int, std::mt19937& r) { return static_cast<short>(small(r)); }},
      {"even size 6 as 5", 6, 9, [&](int, std::mt19937& r) { return static_cast<short>(small(r)); }},
      {"7 x 7 extreme weights", 7, 1000, [&](int, std::mt19937& r) { return static_cast<short>(any(r)); }},
      // 289 × 32767 × 255 passes 2^31: the sums wrap.
      {"17 x 17 wrapping sums", 17, 3, [](int k, std::mt19937&) { return k % 5 == 4 ? short{-32768} : short{32767}; }},
      {"1 x 1", 1, 2, [](int, std::mt19937&) { return short{3}; }},
  };
  // Each size once with noise, patches or extremes and once in flat blocks.
  struct Picture {
    int w, h;
    Kind kind;
  };
  std::vector<Picture> pictures;
  for (const auto& [w, h] : {std::pair{1, 1}, {3, 2}, {7, 5}, {13, 9}, {31, 17}, {45, 64}, {63, 33}})
    for (const Kind kind : {static_cast<Kind>((w + h) % 3), Kind::Blocks}) pictures.push_back({w, h, kind});
  const float amount = 0.7f;
  std::mt19937 random(777);
  for (const KernelCase& k : kernels) {
    const int n = 2 * ((k.size - 1) / 2) + 1;
    std::vector<short> kernel(static_cast<std::size_t>(n * n));
    for (int e = 0; e < n * n; ++e) kernel[static_cast<std::size_t>(e)] = k.weight(e, random);
    for (const Picture& p : pictures) {
      if (n > 7 && p.w * p.h > 45 * 64 / 2) continue;  // the largest windows on the smaller pictures only
      const Plane src = RandomPlane(p.w, p.h, p.kind, random);
      auto quotient = [&](int x, int r, int c) {
        return static_cast<std::int64_t>(WindowSum(src, p.w, p.h, kernel, n, x, r, c)) / k.divisor;
      };
      const struct {
        const char* form;
        std::function<void(CZnImage&)> run;
        ByteRule rule;
      } forms[] = {
          {"Convolve", [&](CZnImage& im) { im.Convolve(kernel.data(), k.size, k.divisor); },
           [&](int x, int r, int c) { return Clamped(quotient(x, r, c)); }},
          {"ConvolveWithProgress", [&](CZnImage& im) { im.ConvolveWithProgress(kernel.data(), k.size, k.divisor); },
           [&](int x, int r, int c) { return Clamped(255 - quotient(x, r, c)); }},
          {"UnsharpMask", [&](CZnImage& im) { im.UnsharpMask(kernel.data(), k.size, k.divisor, amount); },
           [&](int x, int r, int c) {
             const double a = amount;
             const double v = (1.0 + a) * ByteOf(src, p.w, x, r, c) - a * static_cast<double>(quotient(x, r, c));
             return v >= 255.0 ? BYTE{255} : v <= -1.0 ? BYTE{0} : static_cast<BYTE>(static_cast<int>(v));
           }},
      };
      for (const auto& f : forms) {
        // Padding of the output plane is never written: 0xAB stays.
        Plane expected = PlaneOfRule(p.w, p.h, f.rule);
        for (int r = 0; r < p.h; ++r)
          for (int b = p.w * 3; b < CZnImage::StrideOf(p.w); ++b)
            expected[static_cast<std::size_t>(r) * CZnImage::StrideOf(p.w) + b] = 0xAB;
        for (int banding = 0; banding < 2; ++banding) {
          SCOPED_TRACE(std::string(f.form) + " " + k.name + " on " + std::to_string(p.w) + "x" +
                       std::to_string(p.h) + " kind " + std::to_string(static_cast<int>(p.kind)) +
                       (banding ? " in bands" : " inline"));
          CZnImage image(p.w, p.h);
          std::copy(src.begin(), src.end(), image.pixels);
          image.CopyPixelsToBase();
          std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{0xAB});
          WithBands(kBandings[banding], [&] { f.run(image); });
          const Plane got(image.pixels, image.pixels + image.PlaneSize());
          for (std::size_t b = 0; b < got.size(); ++b)
            ASSERT_EQ(got[b], expected[b]) << "byte " << b << " (row " << b / CZnImage::StrideOf(p.w) << ")";
        }
      }
    }
  }
}

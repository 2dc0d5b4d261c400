// The convolutions (into another plane and in place) and the shifted average
// of the motion blur on random small pictures, compared byte for byte with a
// per-pixel transcription of each rule written here: window sums added in 64
// bits and wrapped to 32, the quotient truncated toward zero and clamped,
// indices mirrored at the edges without repeating the edge pixel, and for the
// in-place pass the nine regions visited one pixel at a time in their order,
// each window read from the plane as it stands. Kernels of every size 1 .. 11,
// sparse ones, weights over the whole 16-bit range and divisors of every
// magnitude. Every case runs on 1, 2, 3 and 7 threads (forced even on these
// small pictures) with the wide vector loops allowed and forbidden, which
// must not change a byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "image/zn_image.h"
#include "support/convolution_rule.h"
#include "support/random_planes.h"
#include "support/row_band_settings.h"

namespace {

using Plane = std::vector<BYTE>;

// ---- Pictures ------------------------------------------------------------------------------------

using Kind = PlaneKind;

// A random plane whose row padding is 0x5A: no routine may read it.
Plane PaddedPlane(int w, int h, Kind kind, std::mt19937& random) {
  Plane plane = RandomPlane(w, h, kind, random);
  const int stride = CZnImage::StrideOf(w);
  for (int r = 0; r < h; ++r)
    for (int b = w * 3; b < stride; ++b) plane[static_cast<std::size_t>(r) * stride + b] = 0x5A;
  return plane;
}

std::size_t At(int w, int x, int r, int c) {
  return static_cast<std::size_t>(r) * CZnImage::StrideOf(w) + static_cast<std::size_t>(x) * 3 + c;
}

// Pictures: one pixel, thin ones, odd widths whose rows are shorter than a
// vector, as long as one or two, and wide enough for several runs of 32
// pixels in the in-place pass.
struct PictureCase {
  int w, h;
  Kind kind;
};
const PictureCase kPictures[] = {
    {1, 1, Kind::Noise},    {2, 3, Kind::Extremes},  {7, 5, Kind::Patches}, {13, 9, Kind::Noise},
    {17, 12, Kind::Blocks}, {23, 14, Kind::Extremes}, {40, 23, Kind::Blocks}, {75, 19, Kind::Patches},
    {101, 31, Kind::Noise},
};

// ---- Settings ------------------------------------------------------------------------------------

// Runs the body under every thread count, with the wide vector loops
// allowed and forbidden, and restores both; `setting` names the run.
void UnderEverySetting(const std::function<void(const std::string& setting)>& body) {
  for (const int threads : {1, 2, 3, 7})
    for (const bool wide : {true, false})
      WithWideVectors(wide, [&] {
        WithBands({threads, 0}, [&] { body(std::to_string(threads) + " threads" + (wide ? "" : ", baseline vectors")); });
      });
}

void ExpectPlane(const BYTE* plane, const Plane& expected, const std::string& what) {
  for (std::size_t b = 0; b < expected.size(); ++b) ASSERT_EQ(plane[b], expected[b]) << what << ": byte " << b;
}

// ---- The rules -----------------------------------------------------------------------------------

// The in-place pass: the nine regions in their order, each row by row from
// its lowest stored row upward and each row from left to right, every
// pixel's window read from the plane as it stands and its three bytes
// stored at once.
Plane InPlaceModel(Plane p, int w, int h, const std::vector<short>& kernel, int n, int divisor) {
  const int half = n / 2;
  const int regions[9][4] = {
      {half, h - half - 1, half, w - half - 1}, {h - half, h - 1, w - half, w - 1}, {half, h - half - 1, w - half, w - 1},
      {h - half, h - 1, half, w - half - 1},    {0, half - 1, 0, half - 1},          {half, h - half - 1, 0, half - 1},
      {0, half - 1, half, w - half - 1},        {0, half - 1, w - half, w - 1},      {h - half, h - 1, 0, half - 1},
  };
  for (const auto& g : regions)
    for (int r = std::max(g[0], 0); r <= std::min(g[1], h - 1); ++r)
      for (int x = std::max(g[2], 0); x <= std::min(g[3], w - 1); ++x) {
        BYTE v[3];
        for (int c = 0; c < 3; ++c)
          v[c] = Clamped(static_cast<std::int64_t>(WindowSum(p, w, h, kernel, n, x, r, c)) / divisor);
        for (int c = 0; c < 3; ++c) p[At(w, x, r, c)] = v[c];
      }
  return p;
}

// ---- Kernels -------------------------------------------------------------------------------------

struct KernelCase {
  std::string name;
  int size;
  int divisor;
  // Weight of element k of n × n.
  std::function<short(int k, std::mt19937&)> weight;
};

std::vector<short> WeightsOf(const KernelCase& k, std::mt19937& random) {
  const int n = 2 * ((k.size - 1) / 2) + 1;
  std::vector<short> kernel(static_cast<std::size_t>(n * n));
  for (int e = 0; e < n * n; ++e) kernel[static_cast<std::size_t>(e)] = k.weight(e, random);
  return kernel;
}

short Cone(int k, int n) {
  const int half = n / 2, dx = k % n - half, dy = k / n - half;
  return static_cast<short>(8 - std::lround(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
}

// Every size 1 .. 11 (an even size acts as the next smaller odd one) with
// small random weights and with the few taps of a sparse kernel; weights
// over the whole 16-bit range, whose sums wrap; the cone and disc kernels
// of the program's blurs.
std::vector<KernelCase> KernelsOfEverySize() {
  std::vector<KernelCase> cases;
  for (int size = 1; size <= 11; ++size) {
    cases.push_back({"small random", size, size % 2 ? 7 : -5, [](int, std::mt19937& r) {
                       return static_cast<short>(std::uniform_int_distribution<int>(-5, 9)(r));
                     }});
    cases.push_back({"sparse", size, size % 3 + 1, [](int, std::mt19937& r) {
                       const int roll = std::uniform_int_distribution<int>(0, 9)(r);
                       return static_cast<short>(roll == 0 ? 1 : roll == 1 ? -2 : roll == 2 ? 3 : 0);
                     }});
  }
  cases.push_back({"whole range", 5, 997, [](int, std::mt19937& r) {
                     return static_cast<short>(std::uniform_int_distribution<int>(-32768, 32767)(r));
                   }});
  // 32767 and −32768 in turn: sums of either sign near ±2^30.
  cases.push_back({"largest weights", 11, -3, [](int k, std::mt19937&) { return k % 2 ? short{-32768} : short{32767}; }});
  // 17 × 17 × 32767 × 255 passes 2^31: the sums wrap.
  cases.push_back({"wrapping sums", 17, 3, [](int k, std::mt19937&) { return k % 5 == 4 ? short{-32768} : short{32767}; }});
  cases.push_back({"cone 11 x 11", 11, 472, [](int k, std::mt19937&) { return Cone(k, 11); }});
  cases.push_back({"cone 5 x 5", 5, 156, [](int k, std::mt19937&) { return Cone(k, 5); }});
  cases.push_back({"disc 9 x 9", 9, 57, [](int k, std::mt19937&) {
                     const int dx = k % 9 - 4, dy = k / 9 - 4;
                     return static_cast<short>(dx * dx + dy * dy <= 16 ? 1 : 0);
                   }});
  cases.push_back({"all zero", 7, 1, [](int, std::mt19937&) { return short{0}; }});
  // Weights adding up to the divisor 161, whose reciprocal in double is a
  // hair low: a flat area of 1 sums to 161 and must give 1, not 0.
  cases.push_back({"sum 161", 5, 161, [](int k, std::mt19937&) { return static_cast<short>(k == 12 ? 17 : 6); }});
  // Rows 0 and 6 alike (taken together), rows 1 and 5 not, with rows of
  // zeros between.
  cases.push_back({"some rows alike", 7, 11, [](int k, std::mt19937& r) {
                     const int row = k / 7, column = k % 7;
                     if (row == 0 || row == 6) return static_cast<short>(column * 3 - 7);
                     if (row == 2 || row == 4) return short{0};
                     return static_cast<short>(std::uniform_int_distribution<int>(-300, 300)(r));
                   }});
  return cases;
}

// Small weights, whose sums fit in 16 bits, with divisors around every
// power of two a quotient could trip on; the blur, sharpen, motion and edge
// kernels; weights whose magnitudes add up to 128 (the most such sums take)
// and to 129.
std::vector<KernelCase> SmallWeightKernels() {
  std::vector<KernelCase> cases;
  auto random3 = [](int, std::mt19937& r) { return static_cast<short>(std::uniform_int_distribution<int>(-9, 9)(r)); };
  for (const int divisor : {1, -1, 2, -2, 3, 7, -7, 64, 127, 128, 129, 255, 256, 257, 1000, 16383, 16384, 16385,
                            32767, 32768, -40000, INT_MAX, INT_MIN})
    cases.push_back({"3 x 3 random", 3, divisor, random3});
  cases.push_back({"one weight 128", 3, 1, [](int k, std::mt19937&) { return static_cast<short>(k == 4 ? 128 : 0); }});
  cases.push_back({"one weight -128", 3, -1, [](int k, std::mt19937&) { return static_cast<short>(k == 4 ? -128 : 0); }});
  cases.push_back({"magnitudes 128", 5, 5, [](int k, std::mt19937&) { return static_cast<short>(k < 16 ? (k % 2 ? 8 : -8) : 0); }});
  cases.push_back({"magnitudes 129", 5, 5, [](int k, std::mt19937&) {
                     return static_cast<short>(k < 16 ? (k % 2 ? 8 : -8) : k == 16 ? 1 : 0);
                   }});
  cases.push_back({"blur 3 x 3", 3, 64, [](int k, std::mt19937&) { return Cone(k, 3); }});
  cases.push_back({"sharpen", 3, 1, [](int k, std::mt19937&) { return static_cast<short>(k == 4 ? 9 : -1); }});
  cases.push_back({"motion, two taps five out", 11, 2, [](int k, std::mt19937&) { return static_cast<short>(k == 55 || k == 65 ? 1 : 0); }});
  cases.push_back({"motion, four corners", 11, 4, [](int k, std::mt19937&) {
                     return static_cast<short>(k == 0 || k == 10 || k == 110 || k == 120 ? 1 : 0);
                   }});
  cases.push_back({"edge", 7, 1, [](int k, std::mt19937&) { return static_cast<short>(k == 4 || k == 5 ? 1 : k == 43 || k == 44 ? -1 : 0); }});
  return cases;
}

std::string Describe(const std::string& form, const KernelCase& k, const PictureCase& p, const std::string& setting) {
  return form + " " + k.name + " size " + std::to_string(k.size) + " divisor " + std::to_string(k.divisor) + " on " +
         std::to_string(p.w) + "x" + std::to_string(p.h) + ", " + setting;
}

// Convolve and its negative against the rule, from a base into a picture
// of 0xAB, whose padding must stay.
void ExpectConvolutions(const std::vector<KernelCase>& kernels, std::mt19937& random) {
  for (const KernelCase& k : kernels) {
    const int n = 2 * ((k.size - 1) / 2) + 1;
    const std::vector<short> kernel = WeightsOf(k, random);
    for (const PictureCase& p : kPictures) {
      const Plane src = PaddedPlane(p.w, p.h, p.kind, random);
      for (const bool negative : {false, true}) {
        Plane expected(src.size(), 0xAB);
        for (int r = 0; r < p.h; ++r)
          for (int x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c) {
              const std::int64_t q = static_cast<std::int64_t>(WindowSum(src, p.w, p.h, kernel, n, x, r, c)) / k.divisor;
              expected[At(p.w, x, r, c)] = negative ? static_cast<BYTE>(255 - Clamped(q)) : Clamped(q);
            }
        UnderEverySetting([&](const std::string& setting) {
          CZnImage image(p.w, p.h);
          std::copy(src.begin(), src.end(), image.pixels);
          image.CopyPixelsToBase();
          std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{0xAB});
          std::vector<short> weights = kernel;
          if (negative)
            image.ConvolveWithProgress(weights.data(), k.size, k.divisor);
          else
            image.Convolve(weights.data(), k.size, k.divisor);
          ExpectPlane(image.pixels, expected, Describe(negative ? "ConvolveWithProgress" : "Convolve", k, p, setting));
        });
      }
    }
  }
}

}  // namespace

TEST(ConvolutionModel, EveryKernelSizeGivesTheRuleOnEveryThreadCount) {
  std::mt19937 random(4242);
  ExpectConvolutions(KernelsOfEverySize(), random);
}

TEST(ConvolutionModel, SmallWeightsGiveTheRuleForEveryDivisor) {
  std::mt19937 random(9191);
  ExpectConvolutions(SmallWeightKernels(), random);
}

TEST(ConvolutionModel, InPlacePassGivesTheBytesOfTheSequentialPass) {
  std::mt19937 random(5150);
  std::vector<KernelCase> kernels = KernelsOfEverySize();
  for (const KernelCase& k : SmallWeightKernels()) kernels.push_back(k);
  for (const KernelCase& k : kernels) {
    const int n = 2 * ((k.size - 1) / 2) + 1;
    const std::vector<short> kernel = WeightsOf(k, random);
    for (const PictureCase& p : kPictures) {
      const Plane over = PaddedPlane(p.w, p.h, p.kind, random);
      const Plane expected = InPlaceModel(over, p.w, p.h, kernel, n, k.divisor);
      UnderEverySetting([&](const std::string& setting) {
        CZnImage image(p.w, p.h);
        std::copy(over.begin(), over.end(), image.pixels);
        image.CopyPixelsToOver();
        std::vector<short> weights = kernel;
        image.ConvolveOver(weights.data(), k.size, k.divisor);
        ExpectPlane(image.overPixels, expected, Describe("ConvolveOver", k, p, setting));
      });
    }
  }
}

TEST(ConvolutionModel, ShiftedAverageGivesTheBytesOfItsRule) {
  // Each byte (base(x − dx, r + dy) + base(x, r)) >> 1 where both lie in
  // the picture, the base byte where only the row does; rows without a
  // source row keep what the picture held (0xAB), padding too.
  std::mt19937 random(31337);
  for (const PictureCase& p : kPictures) {
    const Plane base = PaddedPlane(p.w, p.h, p.kind, random);
    const int shifts[][2] = {{0, 0},   {1, 0},       {-1, 0},      {3, -2},     {-5, 1},      {p.w - 1, 0},
                             {p.w, 0}, {1 - p.w, 1}, {0, p.h - 1}, {2, 1 - p.h}, {0, p.h},    {17, 3},
                             {-33, -1}, {INT_MIN, 0}, {INT_MAX, 1}, {1, INT_MIN}};
    for (const auto& s : shifts) {
      const int dx = s[0], dy = s[1];
      Plane expected(base.size(), 0xAB);
      for (int r = 0; r < p.h; ++r) {
        const long long from = static_cast<long long>(r) + dy;
        if (from < 0 || from >= p.h) continue;
        for (int x = 0; x < p.w; ++x) {
          const long long column = static_cast<long long>(x) - dx;
          for (int c = 0; c < 3; ++c) {
            const int here = base[At(p.w, x, r, c)];
            expected[At(p.w, x, r, c)] =
                column < 0 || column >= p.w
                    ? static_cast<BYTE>(here)
                    : static_cast<BYTE>((base[At(p.w, static_cast<int>(column), static_cast<int>(from), c)] + here) / 2);
          }
        }
      }
      UnderEverySetting([&](const std::string& setting) {
        CZnImage image(p.w, p.h);
        std::copy(base.begin(), base.end(), image.pixels);
        image.CopyPixelsToBase();
        std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{0xAB});
        image.MotionBlur(dx, dy);
        ExpectPlane(image.pixels, expected,
                    "MotionBlur " + std::to_string(dx) + "," + std::to_string(dy) + " on " + std::to_string(p.w) + "x" +
                        std::to_string(p.h) + ", " + setting);
      });
    }
  }
}

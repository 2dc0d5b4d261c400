/*
 * Tests CZnImage's filters on small pictures: the convolution into pixels, its negative, the
 * unsharp mask, the in-place convolution of the overlay, the median, the motion blur and the
 * brightness maximum and minimum, with their refusals and their progress reporting. Each test sets
 * up the state an effect command leaves, the picture in both pixels and basePixels. It then runs
 * one filter, which reads the base and writes pixels (ConvolveOver reads and writes overPixels),
 * and checks bytes worked out by hand or produced by ModelConvolve, a per-pixel model written
 * apart from the code. CountingProgress, installed through ProgressScope, records how many
 * progress steps a filter reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/progress.h"
#include "support/image_fixtures.h"

namespace {

// ---- Fixtures -----------------------------------------------------------------------------------

BYTE Px(const CZnImage& image, int x, int row, int channel = 0) {
  // Channel 0 is the first byte of a pixel, blue in the BGR order the tests use; Base and Over
  // read the same place in the other two planes.
  return PlaneByte(image.pixels, image.width, x, row, channel);
}
BYTE Base(const CZnImage& image, int x, int row, int channel = 0) {
  return PlaneByte(image.basePixels, image.width, x, row, channel);
}
BYTE Over(const CZnImage& image, int x, int row, int channel = 0) {
  return PlaneByte(image.overPixels, image.width, x, row, channel);
}

using ByteFn = std::function<BYTE(int x, int row, int channel)>;

// Sets every pixel byte of a plane; padding is left as it is.
void Paint(BYTE* plane, int width, int height, const ByteFn& fn) {
  // PlaneByte yields a reference here, so the same helper both reads and writes a byte.
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) PlaneByte(plane, width, x, r, c) = fn(x, r, c);
}

// The state an effect command leaves before calling a filter: the picture
// in `pixels` and the same bytes in `basePixels`.
void Prepare(CZnImage& image, const ByteFn& fn) {
  // Paint first, then copy: the filters read the base, so it must hold the same bytes as pixels.
  Paint(image.pixels, image.width, image.height, fn);
  image.CopyPixelsToBase();
}

// The all-zero picture, for tests that only count progress steps.
BYTE Flat(int, int, int) { return 0; }

// Every padding byte of a plane (the bytes past 3 × width in each row).
std::vector<BYTE> Padding(const BYTE* plane, int width, int height) {
  // Bytes come out row by row, so the padding of two planes can be compared as vectors.
  std::vector<BYTE> out;
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r)
    for (int i = width * 3; i < stride; ++i) out.push_back(plane[r * stride + i]);
  return out;
}

void SetPadding(BYTE* plane, int width, int height, BYTE value) {
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r)
    for (int i = width * 3; i < stride; ++i) plane[r * stride + i] = value;
}

struct CountingProgress : ProgressSink {
  // steps counts calls to SetProgressPos; pos holds the last position set.
  int pos = 0, steps = 0;
  // Returning pos lets a filter that reads the position and adds one advance it, which the
  // progress test checks.
  int GetProgressPos() override { return pos; }
  void SetProgressPos(int p) override {
    ++steps;
    pos = p;
  }
};

struct ProgressScope {
  // Declared after the sink it installs, the scope is destroyed first, so the global sink is
  // cleared before the local CountingProgress goes away.
  explicit ProgressScope(ProgressSink* s) { SetProgressSink(s); }
  ~ProgressScope() { SetProgressSink(nullptr); }
};

// ---- An independent model of the convolution ----------------------------------------------------
//
// Written as plainly as possible: reflection by repeated mirroring at the
// edges, the nine regions listed literally, every region cut to the picture.

int Reflect(int t, int m) {
  // The loop repeats the mirroring for windows wider than the picture: with m = 2, t = 3 becomes
  // −1, then 1; t = −2 becomes 2, then 0. The edge pixel is not repeated: −1 reads 1 and m reads m
  // − 2.
  while (t < 0 || t > m - 1) {
    // With m = 1, mirroring turns −1 into 1 and 1 into −1 forever, so the only index, 0, is
    // returned at once.
    if (m == 1) return 0;
    t = t < 0 ? -t : 2 * (m - 1) - t;
  }
  return t;
}

// Plain stores the clamped quotient, Negative stores 255 minus it, and InPlace writes into the
// plane it reads.
enum class Mode { Plain, Negative, InPlace };

// Returns the plane after the convolution; `src` is the plane read (for the
// in-place mode, also the one written).
std::vector<BYTE> ModelConvolve(std::vector<BYTE> src, int w, int h,
                                const std::vector<short>& kernel, int size, int divisor, Mode mode,
                                std::vector<BYTE> dst) {
  // Even sizes act as the next smaller odd one: 4 gives half 1 and n 3, while 0 and 2 both give n
  // 1.
  const int half = (size - 1) / 2, n = 2 * half + 1;
  const int stride = CZnImage::StrideOf(w);
  struct R {
    int r0, r1, c0, c1;
  };
  // Rows r0..r1 and columns c0..c1 in stored rows, interior first. On pictures smaller than the
  // window the bounds cross or leave the picture; the loops cut them to it, and overlapping
  // regions then visit a pixel more than once. A 1 × 1 picture with size 3 is visited by regions
  // 2, 5, 8 and 9.
  const R regions[] = {
      {half, h - half - 1, half, w - half - 1},
      {h - half, h - 1, w - half, w - 1},
      {half, h - half - 1, w - half, w - 1},
      {h - half, h - 1, half, w - half - 1},
      {0, half - 1, 0, half - 1},
      {half, h - half - 1, 0, half - 1},
      {0, half - 1, half, w - half - 1},
      {0, half - 1, w - half, w - 1},
      {h - half, h - 1, 0, half - 1},
  };
  std::vector<BYTE>& read = src;
  // In InPlace both names refer to src, so later windows read bytes already written; otherwise dst
  // starts as the caller's copy of the output plane, and bytes never written, such as padding,
  // keep their value.
  std::vector<BYTE>& write = mode == Mode::InPlace ? src : dst;
  for (const R& g : regions) {
    for (int r = std::max(g.r0, 0); r <= std::min(g.r1, h - 1); ++r)
      for (int x = std::max(g.c0, 0); x <= std::min(g.c1, w - 1); ++x)
        for (int c = 0; c < 3; ++c) {
          std::int64_t sum = 0;
          for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
              sum += kernel[i * n + j] *
                     read[Reflect(r + i - half, h) * stride + Reflect(x + j - half, w) * 3 + c];
          // Wrapping to 32 bits before dividing matches sums that pass 2^31; C++ division
          // truncates toward zero, so −7 / 2 is −3.
          const std::int64_t q = static_cast<std::int32_t>(sum) / divisor;
          // The negative form subtracts before clamping: quotient −3 gives 255 − (−3) = 258,
          // stored as 255.
          const std::int64_t v = mode == Mode::Negative ? 255 - q : q;
          write[r * stride + x * 3 + c] = static_cast<BYTE>(std::clamp<std::int64_t>(v, 0, 255));
        }
  }
  return write;
}

// Copies the padding too, so whole-plane comparisons also catch writes into it.
std::vector<BYTE> PlaneBytes(const BYTE* plane, const CZnImage& image) {
  return std::vector<BYTE>(plane, plane + image.PlaneSize());
}

// A kernel of n × n weights that are all zero but one.
std::vector<short> SingleWeight(int n, int i, int j, short weight = 1) {
  // Element (i, j) lies at i × n + j; as the geometry test shows, row i reads stored row r + i −
  // half, so row 0 reads the row below.
  std::vector<short> k(static_cast<std::size_t>(n * n), 0);
  k[i * n + j] = weight;
  return k;
}

// Each channel of a pixel carries the column, the stored row and a tag, so
// the source of a copied pixel can be read back from it.
BYTE Locator(int x, int r, int c) { return static_cast<BYTE>(c == 0 ? x : c == 1 ? r : 200); }

}  // namespace

// ---- Kernel geometry ----------------------------------------------------------------------------

TEST(Convolve, KernelElementsWeighRowsBelowFirstAndMirrorAtTheEdges) {
  // 4 columns × 3 stored rows; element (i, j) reads stored row r + i − 1 and
  // column x + j − 1; −1 reads 1, width reads width − 2.
  const struct {
    // Element (i, j) applied at pixel (x, r) should copy source column fromX and stored row
    // fromRow; in the first case, (0, 0) at (0, 0) reads column −1 and row −1, both mirrored to 1.
    int i, j, x, r, fromX, fromRow;
  } cases[] = {
      {0, 0, 0, 0, 1, 1},                      // both indices −1
      {0, 1, 2, 0, 2, 1},                      // the row below row 0 is row 1
      {0, 1, 2, 2, 2, 1},                      // the row below the top row
      {0, 1, 1, 1, 1, 0}, {2, 2, 3, 2, 2, 1},  // both indices past the far edges
      {1, 2, 3, 1, 2, 1}, {1, 0, 0, 1, 1, 1},
      {2, 1, 1, 2, 1, 1}, {1, 1, 2, 1, 2, 1},  // the centre: identity
      {2, 0, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    CZnImage image(4, 3);
    Prepare(image, Locator);
    std::vector<short> kernel = SingleWeight(3, c.i, c.j);
    // A single weight 1 with divisor 1 copies one source pixel whole; channel 2 keeps the tag 200,
    // showing that the bytes were copied and not mixed.
    image.Convolve(kernel.data(), 3, 1);
    EXPECT_EQ(Px(image, c.x, c.r, 0), c.fromX)
        << "element (" << c.i << "," << c.j << ") at (" << c.x << "," << c.r << ")";
    EXPECT_EQ(Px(image, c.x, c.r, 1), c.fromRow)
        << "element (" << c.i << "," << c.j << ") at (" << c.x << "," << c.r << ")";
    EXPECT_EQ(Px(image, c.x, c.r, 2), 200);
  }
}

TEST(Convolve, ElementZeroOneCopiesThePixelOneRowBelow) {
  CZnImage image(5, 4);
  Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
  // Row 0 has no row below and mirrors to row 1, so its result equals row 1.
  std::vector<short> kernel = SingleWeight(3, 0, 1);
  image.Convolve(kernel.data(), 3, 1);
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(Px(image, x, r, c), PatternByte(x, r == 0 ? 1 : r - 1, c)) << x << "," << r;
}

TEST(Convolve, BottomLeftWindowReadsRowsAndColumnsOneZeroOne) {
  CZnImage image(4, 4);
  Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
  std::vector<short> kernel(9, 1);
  image.Convolve(kernel.data(), 3, 9);
  for (int c = 0; c < 3; ++c) {
    // At the corner, rows and columns −1, 0, 1 read 1, 0, 1: pixel (1, 1) counts four times, (0,
    // 1) and (1, 0) twice each and (0, 0) once, nine reads in all, truncated by the divisor 9.
    const int sum = 4 * Base(image, 1, 1, c) + 2 * Base(image, 0, 1, c) + 2 * Base(image, 1, 0, c) +
                    Base(image, 0, 0, c);
    EXPECT_EQ(Px(image, 0, 0, c), sum / 9) << "channel " << c;
  }
}

TEST(Convolve, SingleWeightKernelReproducesOrNegates) {
  for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {5, 4}, {7, 2}}) {
    CZnImage image(w, h);
    Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
    short one = 1;
    // A 1 × 1 kernel of weight 1 with divisor 1 copies the base into pixels.
    image.Convolve(&one, 1, 1);
    EXPECT_EQ(PlaneBytes(image.pixels, image), PlaneBytes(image.basePixels, image));
    // This reads the base again, not the copy just written, so each byte becomes 255 minus the
    // pattern.
    image.ConvolveWithProgress(&one, 1, 1);
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Px(image, x, r, c), 255 - PatternByte(x, r, c));
  }
}

TEST(Convolve, EvenSizesActAsTheNextSmallerOddSize) {
  // Weight at index 5: element (1, 2) of a 3 × 3 kernel (the right
  // neighbour). Read with a row stride of 4 it would be (1, 1), the pixel
  // itself. Entries 9 and on must be ignored.
  std::vector<short> kernel(16, 0);
  kernel[5] = 1;
  // If any entry from 9 on were read, these weights of 50 would change the result.
  for (int i = 9; i < 16; ++i) kernel[i] = 50;
  CZnImage image(5, 4);
  Prepare(image, Locator);
  image.Convolve(kernel.data(), 4, 1);
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 5; ++x) {
      // Column 4 has no right neighbour and mirrors to column 3.
      EXPECT_EQ(Px(image, x, r, 0), x == 4 ? 3 : x + 1);
      EXPECT_EQ(Px(image, x, r, 1), r);
    }
  // Sizes 2 and 0 use the first weight alone.
  for (int size : {0, 2}) {
    std::vector<short> k = {2, 9, 9, 9};
    Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
    // n is 1, so only the weight 2 applies and the divisor 2 gives back each byte; the 9s are
    // never read.
    image.Convolve(k.data(), size, 2);
    EXPECT_EQ(PlaneBytes(image.pixels, image), PlaneBytes(image.basePixels, image)) << size;
  }
}

// ---- Arithmetic ---------------------------------------------------------------------------------

TEST(Convolve, QuotientsTruncateTowardZeroAndClampToTheByteRange) {
  enum Method { kPlain, kNegative, kUnsharp };
  const struct {
    Method method;
    short weight;
    int divisor;
    float amount;
    BYTE in;
    BYTE out;
    const char* why;
  } cases[] = {
      {kPlain, 7, 2, 0, 1, 3, "7 / 2 = 3"},
      {kPlain, -7, 2, 0, 1, 0, "quotient -3 stores 0"},
      {kNegative, -6, 2, 0, 1, 255, "255 - (-3) clamps to 255"},
      {kNegative, 3, 1, 0, 1, 252, "quotient 3"},
      {kNegative, 7, 2, 0, 1, 252, "7 / 2 = 3"},
      {kPlain, 257, 1, 0, 255, 255, "65535 clamps to 255, not read as 16 bits"},
      {kNegative, 257, 1, 0, 255, 0, "255 - 65535 clamps to 0"},
      {kPlain, 9, -3, 0, 2, 0, "negative divisor: -6 stores 0"},
      {kPlain, -9, -3, 0, 2, 6, "both negative"},
      {kUnsharp, -7, 2, 1.0f, 1, 5, "blur -3 (not -4): 2 + 3 = 5"},
      {kUnsharp, 7, -2, 1.0f, 1, 5, "7 / -2 = -3: 2 + 3 = 5"},
      {kUnsharp, 2, 1, 0.5f, 100, 50, "1.5 x 100 - 0.5 x 200"},
      {kUnsharp, 1, 2, 1.0f, 99, 149, "blur 49: 198 - 49"},
      {kUnsharp, 1, 1, 3.0f, 100, 100, "flat: blur = byte"},
      {kUnsharp, 0, 1, 2.0f, 200, 255, "600 clamps"},
      {kUnsharp, 4, 1, 1.0f, 10, 0, "20 - 40 clamps"},
      // 0.1f is 0.100000001490116…: (1 + a) x 2 - a x 12 = 0.99999998…, which
      // truncates to 0. Rounding 1 + a to single precision first would give
      // 1.0000000298… and store 1.
      {kUnsharp, 12, 2, 0.1f, 2, 0, "amount widened to double before adding 1"},
      {kUnsharp, 1, 2, 1e30f, 200, 255, "huge amount saturates"},
      {kUnsharp, 3, 2, 1e30f, 200, 0, "huge negative value saturates"},
  };
  // A 1 × 1 picture with a 1 × 1 kernel reads its one byte once, so each plain case is in × weight
  // / divisor, clamped to 0..255.
  for (const auto& c : cases) {
    CZnImage image(1, 1);
    Prepare(image, [&](int, int, int) { return c.in; });
    short weight = c.weight;
    switch (c.method) {
      case kPlain:
        image.Convolve(&weight, 1, c.divisor);
        break;
      case kNegative:
        image.ConvolveWithProgress(&weight, 1, c.divisor);
        break;
      case kUnsharp:
        // For the unsharp cases the value is (1 + amount) × byte − amount × blur, where blur is
        // the truncated quotient and the value is truncated and clamped: weight 1, divisor 2,
        // amount 1, byte 99 gives blur 49 and 198 − 49 = 149.
        image.UnsharpMask(&weight, 1, c.divisor, c.amount);
        break;
    }
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(Px(image, 0, 0, ch), c.out) << c.why;
  }
}

TEST(Convolve, UnsharpMaskKeepsThePictureForAmountZeroAndFlatAreasForAnyAmount) {
  CZnImage image(6, 5);
  Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
  std::vector<short> kernel(9, 1);
  // Amount 0 leaves (1 + 0) × byte − 0 × blur, which is the byte itself.
  image.UnsharpMask(kernel.data(), 3, 9, 0.0f);
  EXPECT_EQ(PlaneBytes(image.pixels, image), PlaneBytes(image.basePixels, image));

  // Nine weights of 1 over divisor 9 on a flat picture give a blur equal to the byte v, so (1 + a)
  // × v − a × v = v for every amount.
  for (float amount : {0.3f, 0.5f, 1.0f, 2.5f, 7.0f}) {
    for (BYTE value : {BYTE{0}, BYTE{1}, BYTE{77}, BYTE{128}, BYTE{255}}) {
      Prepare(image, [&](int, int, int) { return value; });
      // None of the values tried is 9, so every pixel byte must be written with its own value for
      // the comparison to pass.
      std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{9});
      SetPadding(image.pixels, image.width, image.height, 0);
      image.UnsharpMask(kernel.data(), 3, 9, amount);
      EXPECT_EQ(PlaneBytes(image.pixels, image), PlaneBytes(image.basePixels, image))
          << "amount " << amount << " value " << int(value);
    }
  }
}

TEST(Convolve, UnsharpMaskSharpensAnEdgeByTheFormula) {
  // A vertical edge 40 | 200 blurred by the horizontal 1-2-1 kernel.
  CZnImage image(4, 3);
  Prepare(image, [](int x, int, int) { return BYTE(x < 2 ? 40 : 200); });
  // Only the middle row is set, so the blur uses the pixel's own row: the pixel and its left and
  // right neighbours.
  std::vector<short> kernel = {0, 0, 0, 1, 2, 1, 0, 0, 0};
  image.UnsharpMask(kernel.data(), 3, 4, 1.0f);
  // Column 1: blur (40 + 80 + 200) / 4 = 80, value 2 × 40 − 80 = 0.
  // Column 2: blur (40 + 400 + 200) / 4 = 160, value 400 − 160 = 240.
  // Column 0 reads columns 1, 0, 1: blur 40, value 40. Column 3 likewise 200.
  const BYTE expected[] = {40, 0, 240, 200};
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(image, x, r, 1), expected[x]) << x << "," << r;
}

// ---- The in-place convolution of the overlay ----------------------------------------------------

TEST(ConvolveOver, VisitsTheNineRegionsInTheirOrder) {
  // 5 × 5, every row 10 20 30 40 50; the weight at element (1, 0) reads the
  // left neighbour. The interior rows first take 10 from the left in turn,
  // the right column then copies what its neighbour has become, and so on.
  CZnImage image(5, 5);
  Prepare(image, [](int x, int, int) { return BYTE(10 * (x + 1)); });
  image.CopyPixelsToOver();
  std::vector<short> kernel = SingleWeight(3, 1, 0);
  // The interior rows 1..3 take 10 first, left to right. The top-right corner, stored row 4 column
  // 4, comes next while column 3 of that row still holds 40, so it keeps 40. The bottom-left
  // corner reads column −1, mirrored to column 1, still 20, and the rest of stored row 0 then
  // copies that 20 along.
  image.ConvolveOver(kernel.data(), 3, 1);
  const BYTE expected[5][5] = {
      {20, 20, 20, 20, 20}, {10, 10, 10, 10, 10}, {10, 10, 10, 10, 10},
      {10, 10, 10, 10, 10}, {10, 10, 10, 10, 40},
  };
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(Over(image, x, r, c), expected[r][x]) << x << "," << r;
  // Reading a copy instead of the plane being written gives the plain result.
  image.Convolve(kernel.data(), 3, 1);
  const BYTE plain[5] = {20, 10, 20, 30, 40};
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(image, x, r), plain[x]) << x << "," << r;
  EXPECT_EQ(Base(image, 3, 3), 40) << "ConvolveOver must not touch the base";
}

TEST(ConvolveOver, AveragingDiffersFromTheConvolutionOfACopy) {
  CZnImage image(6, 6);
  Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
  image.CopyPixelsToOver();
  std::vector<short> kernel(9, 1);
  image.ConvolveOver(kernel.data(), 3, 9);
  // Writes pixels from the base, which holds the same picture the overlay started from.
  image.Convolve(kernel.data(), 3, 9);
  EXPECT_NE(PlaneBytes(image.overPixels, image), PlaneBytes(image.pixels, image));
}

// ---- Against the independent model --------------------------------------------------------------

TEST(Convolve, AllThreeFormsMatchTheModelOnAnyPictureAndKernelSize) {
  // A fixed seed makes every run draw the same pictures and kernels.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> byte(0, 255), weight(-4, 6);
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 2}, {1, 4}, {4, 1}, {2, 3},
                                       {3, 3}, {5, 4}, {6, 7}, {9, 5}, {12, 13}};
  for (const auto& [w, h] : sizes) {
    for (int size : {1, 2, 3, 4, 5, 7, 11}) {
      const int n = 2 * ((size - 1) / 2) + 1;
      std::vector<short> kernel(static_cast<std::size_t>(n * n));
      int total = 0;
      for (short& k : kernel) total += (k = static_cast<short>(weight(random)));
      // Dividing by the weight sum keeps quotients near the byte range; a sum of zero or less
      // falls back to 3.
      const int divisor = total > 0 ? total : 3;
      CZnImage image(w, h);
      Prepare(image, [&](int, int, int) { return static_cast<BYTE>(byte(random)); });
      // The model's output starts from this plane, so its 0xAB padding must come through the
      // filter unchanged.
      SetPadding(image.pixels, w, h, 0xAB);
      // The overlay starts as the same picture, padding included, which the in-place model later
      // reads as before.
      image.CopyPixelsToOver();
      const auto base = PlaneBytes(image.basePixels, image);
      const auto before = PlaneBytes(image.pixels, image);
      const std::string what =
          std::to_string(w) + "x" + std::to_string(h) + " size " + std::to_string(size);

      image.Convolve(kernel.data(), size, divisor);
      EXPECT_EQ(PlaneBytes(image.pixels, image),
                ModelConvolve(base, w, h, kernel, size, divisor, Mode::Plain, before))
          << what;
      // The model starts from before again; every pixel byte is rewritten, so only its padding
      // carries over.
      image.ConvolveWithProgress(kernel.data(), size, divisor);
      EXPECT_EQ(PlaneBytes(image.pixels, image),
                ModelConvolve(base, w, h, kernel, size, divisor, Mode::Negative, before))
          << what;
      // The in-place model reads and writes a copy of before, the bytes the overlay was copied
      // from.
      image.ConvolveOver(kernel.data(), size, divisor);
      EXPECT_EQ(PlaneBytes(image.overPixels, image),
                ModelConvolve(before, w, h, kernel, size, divisor, Mode::InPlace, {}))
          << what;
    }
  }
}

// ---- Pictures smaller than the window -----------------------------------------------------------

TEST(Convolve, TinyPicturesReflectRepeatedlyAndStayInsideThePlane) {
  // 2 × 2 with b(x, r) = 10 + 40x + 80r (one channel shown).
  // 5 × 5 window: the indices −2..2 around 0 read 0 1 0 1 0 (0 three times,
  // 1 twice), around 1 they read 1 0 1 0 1.
  // 11 × 11 window: −5..5 around 0 read 1 0 1 0 1 0 1 0 1 0 1 (0 five times,
  // 1 six times), around 1 the reverse.
  auto b = [](int x, int r) { return 10 + 40 * x + 80 * r; };
  const struct {
    int size;
    int near, far;
  } windows[] = {{5, 3, 2}, {11, 5, 6}};
  for (const auto& win : windows) {
    const int n = win.size, total = n * n;
    CZnImage image(2, 2);
    Prepare(image, [&](int x, int r, int) { return static_cast<BYTE>(b(x, r)); });
    std::vector<short> kernel(static_cast<std::size_t>(total), 1);
    // All weights are 1 over n × n: the plain average of the window, truncated.
    image.Convolve(kernel.data(), n, total);
    for (int r = 0; r < 2; ++r)
      for (int x = 0; x < 2; ++x) {
        // How often column u (row v) is read from column x (row r).
        auto count = [&](int u, int at) { return u == at ? win.near : win.far; };
        int sum = 0;
        for (int v = 0; v < 2; ++v)
          for (int u = 0; u < 2; ++u) sum += count(u, x) * count(v, r) * b(u, v);
        EXPECT_EQ(Px(image, x, r), sum / total) << "size " << n << " at " << x << "," << r;
      }
  }
}

TEST(Convolve, OnePixelPicturesWeighEveryElementOnThatPixel) {
  for (int size : {3, 5, 11}) {
    const int total = size * size;
    std::vector<short> kernel(static_cast<std::size_t>(total), 0);
    kernel[0] = 2;
    kernel[total - 1] = 1;  // weights sum to 3
    CZnImage image(1, 1);
    Prepare(image, [](int, int, int c) { return BYTE(20 + c); });
    SetPadding(image.pixels, 1, 1, 0xCD);
    // Every element reads the one pixel, so the sum is 3 × byte: 60 for channel 0 (20) and 66 for
    // channel 2 (22).
    image.Convolve(kernel.data(), size, 1);
    EXPECT_EQ(Px(image, 0, 0, 0), 60);
    EXPECT_EQ(Px(image, 0, 0, 2), 66);
    image.UnsharpMask(kernel.data(), size, 3, 1.0f);
    EXPECT_EQ(Px(image, 0, 0, 1), 21) << "blur 21: 42 - 21";
    // A one-pixel row has a single padding byte, set to 0xCD above, and neither filter may change
    // it.
    EXPECT_EQ(Padding(image.pixels, 1, 1), std::vector<BYTE>(1, 0xCD));

    // The overlay of a single pixel lies in four border regions (2, 5, 8 and
    // 9), each visiting it once more with its value of the previous visit:
    // 20 → 60 → 180 → 255 (540 clamped) → 255.
    image.CopyBaseToOver();
    image.ConvolveOver(kernel.data(), size, 1);
    EXPECT_EQ(Over(image, 0, 0, 0), 255);
    kernel[0] = 1;
    kernel[total - 1] = 1;  // weights sum to 2
    image.CopyBaseToOver();
    // Weights summing to the divisor leave the byte unchanged on each of the four visits.
    image.ConvolveOver(kernel.data(), size, 2);
    EXPECT_EQ(Over(image, 0, 0, 0), 20) << "a normalised kernel keeps the pixel";
    kernel[0] = 2;
    image.CopyBaseToOver();
    image.ConvolveOver(kernel.data(), size, 3);
    EXPECT_EQ(Over(image, 0, 0, 0), 20);
  }
}

TEST(ConvolveOver, OnePixelOverlayIsVisitedOncePerBorderRegion) {
  // Weights summing to 2 with divisor 1 double the byte on every visit:
  // four visits turn 10 into 160.
  for (int size : {5, 11}) {
    std::vector<short> kernel(static_cast<std::size_t>(size * size), 0);
    // Index size × size / 2 is the centre, 12 for 5 × 5 and 60 for 11 × 11; on one pixel every
    // element reads the same byte anyway.
    kernel[size * size / 2] = 2;
    CZnImage image(1, 1);
    Prepare(image, [](int, int, int) { return BYTE{10}; });
    image.CopyPixelsToOver();
    image.ConvolveOver(kernel.data(), size, 1);
    EXPECT_EQ(Over(image, 0, 0), 160) << size;
  }
}

// ---- Refusals -----------------------------------------------------------------------------------

TEST(Convolve, RefusedRequestsChangeNothing) {
  short kernel[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  const struct {
    short* kernel;
    int size;
    int divisor;
    const char* why;
  } cases[] = {
      {kernel, 3, 0, "divisor 0"},
      {nullptr, 3, 1, "no kernel"},
      {kernel, -1, 1, "negative size"},
      {kernel, INT_MIN, 1, "most negative size"},
  };
  for (const auto& c : cases) {
    CZnImage image(4, 4);
    Prepare(image, [](int x, int r, int ch) { return PatternByte(x, r, ch); });
    image.CopyPixelsToOver();
    // Filling pixels with 7 makes any write by a refused call show.
    std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{7});
    const auto over = PlaneBytes(image.overPixels, image);
    CountingProgress progress;
    ProgressScope scope(&progress);
    // All four forms get the same bad arguments; none may write a byte or report progress.
    image.Convolve(c.kernel, c.size, c.divisor);
    image.ConvolveWithProgress(c.kernel, c.size, c.divisor);
    image.UnsharpMask(c.kernel, c.size, c.divisor, 1.0f);
    image.ConvolveOver(c.kernel, c.size, c.divisor);
    EXPECT_EQ(PlaneBytes(image.pixels, image), std::vector<BYTE>(image.PlaneSize(), 7)) << c.why;
    EXPECT_EQ(PlaneBytes(image.overPixels, image), over) << c.why;
    EXPECT_EQ(progress.steps, 0) << c.why;
  }
}

TEST(Convolve, UnsharpMaskRefusesAnAmountThatIsNotANumber) {
  // The amounts tried are NaN and infinity; the plane filled with 7 must stay as it is.
  for (float amount :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    CZnImage image(3, 3);
    Prepare(image, [](int, int, int) { return BYTE{50}; });
    std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{7});
    short one = 1;
    image.UnsharpMask(&one, 1, 1, amount);
    EXPECT_EQ(Px(image, 1, 1), 7);
  }
}

TEST(ConvolveOver, WithoutAnOverlayNothingHappens) {
  CZnImage image(4, 4);
  Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
  const auto pixels = PlaneBytes(image.pixels, image);
  std::vector<short> kernel(9, 1);
  image.ConvolveOver(kernel.data(), 3, 9);
  // The missing overlay is not created.
  EXPECT_EQ(image.overPixels, nullptr);
  EXPECT_EQ(PlaneBytes(image.pixels, image), pixels);
  EXPECT_EQ(PlaneBytes(image.basePixels, image), pixels);
}

TEST(Filters, EmptyPicturesAndMissingPlanesNeverCrash) {
  std::vector<short> kernel(121, 1);
  auto runAll = [&](CZnImage& image) {
    image.Convolve(kernel.data(), 11, 121);
    image.ConvolveWithProgress(kernel.data(), 11, 121);
    image.ConvolveOver(kernel.data(), 11, 121);
    image.UnsharpMask(kernel.data(), 11, 121, 1.0f);
    image.RemoveNoise();
    image.MotionBlur(3, -2);
    image.MaxBrightness(2, 0);
    image.MinBrightness(2, 8);
  };
  CZnImage empty;
  runAll(empty);
  EXPECT_EQ(empty.pixels, nullptr) << "an empty image gets no plane";

  CZnImage zero(0, 0);
  zero.CopyPixelsToBase();
  zero.CopyPixelsToOver();
  runAll(zero);

  // One dimension is zero while a base plane exists, so the filters meet zero rows or zero
  // columns.
  for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}}) {
    CZnImage flat(w, h);
    flat.CopyPixelsToBase();
    runAll(flat);
  }

  // No base plane: the picture is left as it was.
  CZnImage noBase(3, 3);
  // Paint alone writes only pixels, so the filters have no base plane to read.
  Paint(noBase.pixels, 3, 3, [](int x, int r, int c) { return PatternByte(x, r, c); });
  const auto before = PlaneBytes(noBase.pixels, noBase);
  runAll(noBase);
  EXPECT_EQ(PlaneBytes(noBase.pixels, noBase), before);
}

TEST(Filters, AbsentOutputPlaneIsCreatedBlack) {
  CZnImage image(4, 4);
  Prepare(image, [](int, int, int) { return BYTE{90}; });
  // Deleting pixels and nulling it leaves the filters only the base, so they must create the
  // output plane themselves.
  delete[] image.pixels;
  image.pixels = nullptr;
  image.RemoveNoise();
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(Px(image, 0, 0), 0) << "the outer ring is not written";
  EXPECT_EQ(Px(image, 3, 2), 0);
  // Interior pixel (1, 2) is the median of a flat area of 90, so it is 90.
  EXPECT_EQ(Px(image, 1, 2), 90);

  delete[] image.pixels;
  image.pixels = nullptr;
  // Stored row 3 would read row 4, which does not exist, so it stays 0; row 2 averages base rows 3
  // and 2: (90 + 90) / 2 = 90.
  image.MotionBlur(0, 1);
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(Px(image, 2, 3), 0) << "the top row has no source row";
  EXPECT_EQ(Px(image, 2, 2), 90);
}

TEST(Filters, PaddingBytesAreNeverWritten) {
  std::vector<short> kernel(25, 1);
  // Each method runs on a fresh image, and all of them share the kernel by reference.
  const std::vector<std::function<void(CZnImage&)>> methods = {
      [&](CZnImage& i) { i.Convolve(kernel.data(), 5, 25); },
      [&](CZnImage& i) { i.ConvolveWithProgress(kernel.data(), 5, 1); },
      [&](CZnImage& i) { i.UnsharpMask(kernel.data(), 5, 25, 2.0f); },
      [&](CZnImage& i) { i.RemoveNoise(); },
      [&](CZnImage& i) { i.MotionBlur(1, 1); },
      [&](CZnImage& i) { i.MaxBrightness(2, 1); },
      [&](CZnImage& i) { i.MinBrightness(2, 1); },
  };
  // Widths 1 and 2 give rows of 3 and 6 bytes, leaving one and two padding bytes per row.
  for (int w : {1, 2, 5}) {
    for (std::size_t m = 0; m < methods.size(); ++m) {
      CZnImage image(w, 4);
      Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
      SetPadding(image.pixels, w, 4, 0xAB);
      methods[m](image);
      // The expected vector takes its size from the result, so only the byte values are checked.
      EXPECT_EQ(Padding(image.pixels, w, 4),
                std::vector<BYTE>(Padding(image.pixels, w, 4).size(), 0xAB))
          << "width " << w << " method " << m;
    }
    CZnImage image(w, 4);
    Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
    // ConvolveOver writes the overlay, so it is the overlay's padding that is set and checked
    // here.
    image.CopyPixelsToOver();
    SetPadding(image.overPixels, w, 4, 0xAB);
    image.ConvolveOver(kernel.data(), 5, 25);
    EXPECT_EQ(Padding(image.overPixels, w, 4),
              std::vector<BYTE>(Padding(image.overPixels, w, 4).size(), 0xAB));
  }
}

// ---- Median -------------------------------------------------------------------------------------

TEST(RemoveNoise, TakesTheMedianOfEachChannelAndLeavesTheOuterRing) {
  CZnImage image(5, 5);
  Prepare(image, [](int, int, int) { return BYTE{100}; });
  // Each odd byte is outvoted by eight 100s in every window that holds it, so the median stays
  // 100.
  PlaneByte(image.basePixels, 5, 2, 2, 0) = 255;  // a salt pixel, blue only
  PlaneByte(image.basePixels, 5, 3, 1, 1) = 0;    // a pepper pixel, green only
  // Pixels start at 33, so the outer ring, which RemoveNoise does not write, shows that value.
  std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{33});
  image.RemoveNoise();
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) {
        const bool ring = r == 0 || r == 4 || x == 0 || x == 4;
        EXPECT_EQ(Px(image, x, r, c), ring ? 33 : 100) << x << "," << r << " channel " << c;
      }
}

TEST(RemoveNoise, ChannelsAreSortedSeparately) {
  // One 3 × 3 picture: blue holds 1..9 scrambled (median 5), green
  // 0 0 0 0 9 9 9 9 9 (median 9), red 8 1 8 1 8 1 1 8 1 (median 1).
  const BYTE blue[9] = {9, 2, 7, 4, 1, 6, 3, 8, 5};
  const BYTE green[9] = {9, 0, 9, 0, 9, 0, 9, 0, 9};
  const BYTE red[9] = {8, 1, 8, 1, 8, 1, 1, 8, 1};
  CZnImage image(3, 3);
  Prepare(image, [&](int x, int r, int c) {
    const int i = r * 3 + x;
    return c == 0 ? blue[i] : c == 1 ? green[i] : red[i];
  });
  image.RemoveNoise();
  EXPECT_EQ(Px(image, 1, 1, 0), 5);
  EXPECT_EQ(Px(image, 1, 1, 1), 9);
  EXPECT_EQ(Px(image, 1, 1, 2), 1);
}

// ---- Motion blur --------------------------------------------------------------------------------

TEST(MotionBlur, AveragesWithTheMovedCopy) {
  // 3 × 2; stored row 0: 10 20 31, row 1: 100 150 201.
  const BYTE rows[2][3] = {{10, 20, 31}, {100, 150, 201}};
  const struct {
    int dx, dy;
    BYTE out[2][3];
  } cases[] = {
      {0, 0, {{10, 20, 31}, {100, 150, 201}}},
      // Row 0 reads row 1 one column to the left; row 1 has no source row.
      {1, 1, {{10, 60, 90}, {77, 77, 77}}},
      // Row 1 reads row 0 two columns to the right.
      {-2, -1, {{77, 77, 77}, {(100 + 31) / 2, 150, 201}}},
      {3, 0, {{10, 20, 31}, {100, 150, 201}}},  // dx = width: a copy
      {-3, 0, {{10, 20, 31}, {100, 150, 201}}},
      {0, 2, {{77, 77, 77}, {77, 77, 77}}},     // no source row at all
      {1, 0, {{10, 15, 25}, {100, 125, 175}}},  // (b(x − 1) + b(x)) >> 1
      {INT_MIN, INT_MAX, {{77, 77, 77}, {77, 77, 77}}},
      {INT_MAX, 0, {{10, 20, 31}, {100, 150, 201}}},
  };
  for (const auto& c : cases) {
    CZnImage image(3, 2);
    Prepare(image, [&](int x, int r, int) { return rows[r][x]; });
    std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{77});
    // For shift 1, 1, row 0 column 1 averages itself with row 1 column 0: (20 + 100) / 2 = 60.
    // Column 0 would read column −1, so it keeps its base byte 10.
    image.MotionBlur(c.dx, c.dy);
    for (int r = 0; r < 2; ++r)
      for (int x = 0; x < 3; ++x)
        for (int ch = 0; ch < 3; ++ch)
          EXPECT_EQ(Px(image, x, r, ch), c.out[r][x])
              << c.dx << "," << c.dy << " at " << x << "," << r;
  }
}

// ---- Maximum and minimum ------------------------------------------------------------------------

namespace {

// The shapes of radius 2 as they look on screen (top line = top stored row),
// '#' where the offset belongs to the window.
const char* const kShapes[9][5] = {
    {"..#..", ".###.", "#####", ".###.", "..#.."},  // 0 circle: dx² + dy² ≤ 4
    {"#####", "#####", "#####", "#####", "#####"},  // 1 square
    {"..#..", ".###.", "#####", ".###.", "..#.."},  // 2 diamond
    {".....", ".....", "#####", ".....", "....."},  // 3 horizontal
    {"..#..", "..#..", "..#..", "..#..", "..#.."},  // 4 vertical
    {"....#", "...#.", "..#..", ".#...", "#...."},  // 5 rising to the right
    {"#....", ".#...", "..#..", "...#.", "....#"},  // 6 falling to the right
    {"..#..", "..#..", "#####", "..#..", "..#.."},  // 7 cross
    {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"},  // 8 diagonal cross
};

// Radius 3 tells the circle from the diamond: (2, 2) and (3, 1) differ.
const char* const kCircle3[7] = {"...#...", ".#####.", ".#####.", "#######",
                                 ".#####.", ".#####.", "...#..."};

bool InShapeOnScreen(const char* const* art, int radius, int dx, int dy) {
  // Screen line 0 is dy = +radius.
  return art[radius - dy][dx + radius] == '#';
}

}  // namespace

TEST(MaxMinBrightness, EveryShapeTakesExactlyItsOffsets) {
  // A single white (black) pixel at the centre of a 9 × 9 black (white)
  // picture spreads over the window reflected through the centre; every
  // window here is symmetric, so the spread is the shape itself.
  for (int shape = 0; shape < 9; ++shape) {
    for (bool maximum : {true, false}) {
      // For the maximum a white dot on black spreads; for the minimum a black dot on white.
      const BYTE ground = maximum ? 0 : 255, dot = maximum ? 255 : 0;
      CZnImage image(9, 9);
      Prepare(image, [&](int x, int r, int) { return x == 4 && r == 4 ? dot : ground; });
      if (maximum)
        image.MaxBrightness(2, shape);
      else
        image.MinBrightness(2, shape);
      for (int r = 0; r < 9; ++r)
        for (int x = 0; x < 9; ++x) {
          const int dx = x - 4, dy = r - 4;
          // The range test runs first, so the art is only indexed inside the 5 × 5 window.
          const bool inside =
              std::abs(dx) <= 2 && std::abs(dy) <= 2 && InShapeOnScreen(kShapes[shape], 2, dx, dy);
          EXPECT_EQ(Px(image, x, r), inside ? dot : ground)
              << "shape " << shape << (maximum ? " max" : " min") << " at " << x << "," << r;
        }
    }
  }
  CZnImage image(9, 9);
  Prepare(image, [](int x, int r, int) { return BYTE(x == 4 && r == 4 ? 255 : 0); });
  // Radius 3 with shape 0; only stored rows and columns 1..7 lie within 3 of the centre, which is
  // the area checked below.
  image.MaxBrightness(3, 0);
  for (int r = 1; r < 8; ++r)
    for (int x = 1; x < 8; ++x)
      EXPECT_EQ(Px(image, x, r), InShapeOnScreen(kCircle3, 3, x - 4, r - 4) ? 255 : 0)
          << x << "," << r;
}

TEST(MaxMinBrightness, ChannelsAreTakenIndependently) {
  // Black between pure red (left) and pure blue (right), shape 3 radius 1.
  CZnImage image(3, 1);
  // Rows are pixels and columns are channels: pixel 0 is red at channel 2, pixel 2 blue at channel
  // 0.
  const BYTE bgr[3][3] = {{0, 0, 255}, {0, 0, 0}, {255, 0, 0}};
  Prepare(image, [&](int x, int, int c) { return bgr[x][c]; });
  // Shape 3 with radius 1 at the middle pixel covers all three pixels of the row, so red and blue
  // both reach 255 there and green stays 0.
  image.MaxBrightness(1, 3);
  EXPECT_EQ(Px(image, 1, 0, 2), 255);
  EXPECT_EQ(Px(image, 1, 0, 1), 0);
  EXPECT_EQ(Px(image, 1, 0, 0), 255);
}

TEST(MaxMinBrightness, CornersUseOnlyThePixelsInside) {
  // Square radius 1 at the bottom-left corner: the four pixels (0,0), (1,0),
  // (0,1), (1,1); each channel's minimum comes from another of them.
  CZnImage image(4, 4);
  Prepare(image, [](int x, int r, int c) {
    if (x < 2 && r < 2) {
      const int index = r * 2 + x;  // 0..3
      // Channel c is darkest, at 10 + c, in the pixel whose index equals c, so each channel's
      // minimum comes from a different pixel.
      return BYTE(index == c ? 10 + c : 200);
    }
    // Any of these pixels inside the corner window would pull the minimum down to 1.
    return BYTE{1};  // darker pixels outside the corner window
  });
  image.MinBrightness(1, 1);
  EXPECT_EQ(Px(image, 0, 0, 0), 10);
  EXPECT_EQ(Px(image, 0, 0, 1), 11);
  EXPECT_EQ(Px(image, 0, 0, 2), 12);
}

TEST(MaxMinBrightness, HorizontalMinimumIgnoresOtherRows) {
  CZnImage image(5, 3);
  Prepare(image, [](int x, int r, int) { return BYTE(r == 1 ? 100 + x : 0); });
  image.MinBrightness(2, 3);
  // The window x − 2..x + 2 is cut to the row: x = 3 sees 101..104 and x = 4 sees 102..104.
  const BYTE expected[5] = {100, 100, 100, 101, 102};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(image, x, 1), expected[x]) << x;
}

TEST(MaxMinBrightness, RadiusZeroCopiesAndBadArgumentsWriteNothing) {
  for (int shape = 0; shape < 9; ++shape) {
    CZnImage image(4, 3);
    Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
    std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{0});
    // Radius 0 takes each pixel alone, copying the base over the zero-filled pixels.
    image.MaxBrightness(0, shape);
    for (int r = 0; r < 3; ++r)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(image, x, r, 1), PatternByte(x, r, 1)) << shape;
  }
  const struct {
    int radius, shape;
  } refused[] = {{1, 9}, {1, -1}, {2, 100}, {-1, 1}, {INT_MIN, 0}};
  for (const auto& c : refused) {
    CZnImage image(4, 3);
    Prepare(image, [](int x, int r, int ch) { return PatternByte(x, r, ch); });
    std::fill(image.pixels, image.pixels + image.PlaneSize(), BYTE{7});
    CountingProgress progress;
    ProgressScope scope(&progress);
    image.MaxBrightness(c.radius, c.shape);
    image.MinBrightness(c.radius, c.shape);
    EXPECT_EQ(PlaneBytes(image.pixels, image), std::vector<BYTE>(image.PlaneSize(), 7))
        << c.radius << "," << c.shape;
    EXPECT_EQ(progress.steps, 0);
  }
}

TEST(MaxMinBrightness, RadiusLargerThanThePictureTakesTheWholePicture) {
  CZnImage image(3, 2);
  Prepare(image, [](int x, int r, int c) { return PatternByte(x, r, c); });
  // INT_MAX reaches past every edge, so the square covers all six pixels and each channel takes
  // the picture's maximum.
  image.MaxBrightness(INT_MAX, 1);
  for (int c = 0; c < 3; ++c) {
    BYTE top = 0;
    for (int r = 0; r < 2; ++r)
      for (int x = 0; x < 3; ++x) top = std::max(top, PatternByte(x, r, c));
    EXPECT_EQ(Px(image, 1, 1, c), top);
  }
}

// ---- Progress -----------------------------------------------------------------------------------

TEST(Filters, ProgressStepsFollowTheRowsEachMethodWalks) {
  std::vector<short> kernel(49, 1);
  const struct {
    const char* name;
    int w, h;
    std::function<void(CZnImage&)> run;
    // The expected number of SetProgressPos calls.
    int steps;
  } cases[] = {
      {"Convolve", 6, 5, [&](CZnImage& i) { i.Convolve(kernel.data(), 3, 9); }, 0},
      {"ConvolveWithProgress 3", 6, 5,
       [&](CZnImage& i) { i.ConvolveWithProgress(kernel.data(), 3, 9); }, 3},
      {"ConvolveWithProgress 5", 6, 5,
       [&](CZnImage& i) { i.ConvolveWithProgress(kernel.data(), 5, 9); }, 1},
      {"ConvolveWithProgress 6", 6, 5,
       [&](CZnImage& i) { i.ConvolveWithProgress(kernel.data(), 6, 9); }, 1},
      {"ConvolveWithProgress 7", 6, 5,
       [&](CZnImage& i) { i.ConvolveWithProgress(kernel.data(), 7, 9); }, 0},
      // Interior rows whose interior columns are empty still count.
      {"ConvolveWithProgress narrow", 2, 5,
       [&](CZnImage& i) { i.ConvolveWithProgress(kernel.data(), 3, 9); }, 3},
      {"ConvolveOver", 6, 5, [&](CZnImage& i) { i.ConvolveOver(kernel.data(), 3, 9); }, 3},
      {"UnsharpMask", 6, 5, [&](CZnImage& i) { i.UnsharpMask(kernel.data(), 3, 9, 1.0f); }, 3},
      {"UnsharpMask 1", 6, 5, [&](CZnImage& i) { i.UnsharpMask(kernel.data(), 1, 1, 1.0f); }, 5},
      {"RemoveNoise", 6, 5, [](CZnImage& i) { i.RemoveNoise(); }, 3},
      {"RemoveNoise 2 rows", 6, 2, [](CZnImage& i) { i.RemoveNoise(); }, 0},
      {"MotionBlur", 6, 5, [](CZnImage& i) { i.MotionBlur(1, 2); }, 5},
      {"MaxBrightness", 6, 5, [](CZnImage& i) { i.MaxBrightness(2, 0); }, 5},
      {"MinBrightness", 6, 5, [](CZnImage& i) { i.MinBrightness(1, 8); }, 5},
  };
  // The convolutions report one step per interior row, h − 2 × half: on five rows size 3 gives 3,
  // sizes 5 and 6 give 1, size 7 gives 0, and size 1 gives all 5, while Convolve reports none.
  // RemoveNoise reports its three interior rows and none on two rows; MotionBlur and the
  // brightness filters report one step per row.
  for (const auto& c : cases) {
    CZnImage image(c.w, c.h);
    Prepare(image, Flat);
    // The ConvolveOver case needs an overlay to work on.
    image.CopyPixelsToOver();
    CountingProgress progress;
    // Starting at 40 shows that each step adds one to the position read rather than setting a
    // fixed value.
    progress.pos = 40;
    ProgressScope scope(&progress);
    c.run(image);
    EXPECT_EQ(progress.steps, c.steps) << c.name;
    EXPECT_EQ(progress.pos, 40 + c.steps) << c.name << ": each step adds one to the position read";
  }
}

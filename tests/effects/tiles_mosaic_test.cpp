// The random mosaics and the reduced images against their definitions
// written out in the test (regions and the generator for the mosaics, block
// means for the reduced images).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/crt_random.h"
#include "platform/gdi/region.h"
#include "support/bmp_pixels.h"
#include "support/patterned_image.h"

namespace {

// ---- Random polygons ---------------------------------------------------------------------------

struct Grid {
  int cw, ch, rows;
  std::vector<CPoint> points;
  CPoint P(int c, int r) const { return points[static_cast<std::size_t>(c * (rows + 2) + r)]; }
};

// The point grid: x then y for each point, points of a column from the
// first row, columns from the left.
Grid DrawGrid(int w, int h, int columns, int rows) {
  Grid g{w / columns + 1, h / rows + 1, rows, {}};
  CrtSrand(0);
  for (int c = 0; c < columns + 2; ++c)
    for (int r = 0; r < rows + 2; ++r) {
      const int x = CrtRand() % g.cw + (c - 1) * g.cw;
      const int y = CrtRand() % g.ch + (r - 1) * g.ch;
      g.points.emplace_back(x, y);
    }
  return g;
}

std::vector<BYTE> ReferenceRandom(const CZnImage& src, int columns, int rows, bool triangles) {
  const int w = src.width, h = src.height;
  const Grid g = DrawGrid(w, h, columns, rows);
  std::vector<BYTE> out = Plane(src);
  const auto offset = [&](int x, int y) { return static_cast<std::size_t>(PixelAt(src.pixels, w, x, y) - src.pixels); };
  for (int c = 0; c <= columns; ++c)
    for (int r = 0; r <= rows; ++r) {
      const CPoint at = g.P(c, r);
      std::vector<std::vector<CPoint>> polys;
      if (triangles) {
        polys.push_back({g.P(c + 1, r), g.P(c, r + 1), g.P(c + 1, r + 1)});
        polys.push_back({g.P(c, r), g.P(c + 1, r), g.P(c, r + 1)});
      } else {
        polys.push_back({g.P(c, r), g.P(c + 1, r), g.P(c + 1, r + 1), g.P(c, r + 1)});
      }
      std::vector<CRgn> regions(polys.size());
      for (std::size_t k = 0; k < polys.size(); ++k)
        regions[k].CreatePolygonRgn(polys[k].data(), static_cast<int>(polys[k].size()), ALTERNATE);
      // Which polygon takes each window pixel: the first that holds it.
      const auto owner = [&](int x, int y) {
        for (std::size_t k = 0; k < regions.size(); ++k)
          if (regions[k].PtInRegion(x, y)) return static_cast<int>(k);
        return -1;
      };
      double sum[2][3] = {};
      int count[2] = {0, 0};
      for (int y = at.y - 2 * g.ch; y <= at.y + 2 * g.ch - 1; ++y)
        for (int x = at.x - 2 * g.cw; x <= at.x + 2 * g.cw - 1; ++x) {
          if (x < 0 || x >= w || y < 0 || y >= h) continue;
          const int k = owner(x, y);
          if (k < 0) continue;
          for (int ch = 0; ch < 3; ++ch) sum[k][ch] += src.pixels[offset(x, y) + ch];
          ++count[k];
        }
      for (int y = at.y - 2 * g.ch; y <= at.y + 2 * g.ch - 1; ++y)
        for (int x = at.x - 2 * g.cw; x <= at.x + 2 * g.cw - 1; ++x) {
          if (x < 0 || x >= w || y < 0 || y >= h) continue;
          const int k = owner(x, y);
          if (k < 0 || count[k] == 0) continue;
          for (int ch = 0; ch < 3; ++ch) out[offset(x, y) + ch] = static_cast<BYTE>(sum[k][ch] / count[k]);
        }
    }
  return out;
}

TEST(RandomPolygons, GridDrawsXThenYColumnByColumn) {
  // Cells 11 x 6 (100 / 10 + 1, 50 / 10 + 1): the first two draws of the
  // generator from 0, 38 and 7719, put the first point at (38 % 11 - 11,
  // 7719 % 6 - 6).
  const Grid g = DrawGrid(100, 50, 10, 10);
  EXPECT_EQ(g.P(0, 0), CPoint(-6, -3));
}

TEST(RandomPolygons, AgreeWithTheRegionsOfTheGrid) {
  struct Case {
    int w, h, columns, rows;
  };
  for (const Case c : {Case{40, 30, 5, 4}, Case{33, 21, 3, 2}, Case{24, 24, 12, 12}, Case{20, 9, 1, 1}})
    for (bool triangles : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.columns << "/" << c.rows << " " << triangles);
      auto image = Patterned(c.w, c.h);
      const std::vector<BYTE> expected = ReferenceRandom(*image, c.columns, c.rows, triangles);
      image->CopyPixelsToBase();
      if (triangles)
        image->RandomTriangles(c.columns, c.rows);
      else
        image->RandomQuadrilaterals(c.columns, c.rows);
      EXPECT_EQ(Plane(*image), expected);
    }
}

// No row or no column (a wide picture at a low fineness, or a fineness of
// 0) is taken as one, never as a divisor of 0.
TEST(RandomPolygons, CountsBelowOneActAsOne) {
  auto image = Patterned(40, 6);
  image->CopyPixelsToBase();
  image->RandomTriangles(1, 1);
  const std::vector<BYTE> one = Plane(*image);
  image->RandomTriangles(0, 0);
  EXPECT_EQ(Plane(*image), one);
  image->RandomTriangles(1, -3);
  EXPECT_EQ(Plane(*image), one);
}

TEST(RandomPolygons, SameOutputOnEveryRun) {
  auto image = Patterned(30, 20);
  image->CopyPixelsToBase();
  image->RandomQuadrilaterals(6, 4);
  const std::vector<BYTE> first = Plane(*image);
  CrtRand();
  image->RandomQuadrilaterals(6, 4);
  EXPECT_EQ(Plane(*image), first);
}

// ---- Reduced images ---------------------------------------------------------------------------------

// The small picture of the definition: block starts trunc(i / sy), sizes
// trunc(1 / sy), sy = n / (H - 1).
std::vector<int> SmallPixel(const CZnImage& src, int divisor, int j, int i) {
  const int b = src.width / divisor, n = src.height / divisor;
  const double sy = static_cast<double>(n) / (src.height - 1), sx = static_cast<double>(b) / (src.width - 1);
  const int r0 = static_cast<int>(i / sy), c0 = static_cast<int>(j / sx);
  std::int64_t sum[3] = {0, 0, 0}, count = 0;
  for (int r = r0; r < r0 + static_cast<int>(1 / sy); ++r)
    for (int x = c0; x < c0 + static_cast<int>(1 / sx); ++x) {
      const BYTE* p = PixelAt(src.pixels, src.width, x, r);
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++count;
    }
  return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count)};
}

std::vector<int> Pixel(const CZnImage& image, const BYTE* plane, int x, int r) {
  const BYTE* p = plane + (PixelAt(image.pixels, image.width, x, r) - image.pixels);
  return {p[0], p[1], p[2]};
}

// N = 10 on a width of 100: blocks of 9 columns starting at 0, 9, 19, ...,
// 89, so the two right-most columns never enter a block.
TEST(ReducedImages, BlockStartsForTen) {
  const double sx = 10.0 / 99;
  const int expected[10] = {0, 9, 19, 29, 39, 49, 59, 69, 79, 89};
  for (int j = 0; j < 10; ++j) EXPECT_EQ(static_cast<int>(j / sx), expected[j]);
  EXPECT_EQ(static_cast<int>(1 / sx), 9);

  auto image = Patterned(100, 10);
  const std::vector<BYTE> source = Plane(*image);
  image->CopyPixelsToBase();
  image->ReducedImageFill(10);
  // One small row (10 / 10) of ten pixels, each the mean of its 9 x 9 block.
  for (int r = 0; r < 10; ++r)
    for (int x = 0; x < 100; ++x) {
      std::int64_t sum[3] = {0, 0, 0};
      const int c0 = expected[x % 10];
      for (int rr = 0; rr < 9; ++rr)
        for (int cc = c0; cc < c0 + 9; ++cc)
          for (int k = 0; k < 3; ++k) sum[k] += source[static_cast<std::size_t>(rr * image->Stride() + cc * 3 + k)];
      ASSERT_EQ(Pixel(*image, image->pixels, x, r),
                (std::vector<int>{static_cast<int>(sum[0] / 81), static_cast<int>(sum[1] / 81), static_cast<int>(sum[2] / 81)}))
          << x << "," << r;
    }
}

TEST(ReducedImages, TheThreeTilings) {
  auto image = Patterned(37, 29);
  CZnImage source(37, 29);
  std::copy(image->pixels, image->pixels + image->PlaneSize(), source.pixels);
  const int N = 4, b = 37 / N, n = 29 / N;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    image->CopyPixelsToBase();
    if (mode == 0) image->ReducedImageFill(N);
    if (mode == 1) image->ReducedImageTranslucent(N);
    if (mode == 2) image->ReducedImageKaleidoscope(N);
    for (int r = 0; r < 29; ++r)
      for (int c = 0; c < 37; ++c) {
        std::vector<int> expected;
        if (mode == 0) expected = SmallPixel(source, N, c % b, r % n);
        if (mode == 1)
          expected = (c % 2 == r % 2) ? Pixel(source, source.pixels, c, r) : SmallPixel(source, N, c % b, r % n);
        if (mode == 2) {
          const int row = (r / n) % 2 == 1 ? r % n : n - 1 - r % n;
          const int col = (c / b) % 2 == 1 ? c % b : b - 1 - c % b;
          expected = SmallPixel(source, N, col, row);
        }
        ASSERT_EQ(Pixel(*image, image->pixels, c, r), expected) << c << "," << r;
      }
    std::copy(source.pixels, source.pixels + source.PlaneSize(), image->pixels);
  }
}

// A divisor above a side, or a picture one pixel wide or high, has no small
// picture to tile: the picture stays the base copy.
TEST(ReducedImages, UnusableSizesLeaveTheBaseCopy) {
  struct Case {
    int w, h, divisor;
  };
  for (const Case c : {Case{8, 20, 10}, Case{20, 8, 10}, Case{1, 20, 2}, Case{20, 1, 2}, Case{20, 20, 0}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " N " << c.divisor);
    auto image = Patterned(c.w, c.h);
    const std::vector<BYTE> before = Plane(*image);
    image->CopyPixelsToBase();
    image->ReducedImageFill(c.divisor);
    image->ReducedImageTranslucent(c.divisor);
    image->ReducedImageKaleidoscope(c.divisor);
    EXPECT_EQ(Plane(*image), before);
  }
}

}  // namespace

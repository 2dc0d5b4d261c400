// The cell, facet and rank routines: the rank filter against a direct
// filter written here, its extremes and its mirrored corners; SortBytes
// against the standard sort; glass on one colour and on tiny pictures; the
// pyramid's facets as permutations of their pixels; the crystal lattice;
// the coverage of beads and the black border of the circle mosaic.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "effects/cells.h"
#include "image/zn_image.h"
#include "platform/gdi/region.h"
#include "support/bmp_pixels.h"
#include "support/rank_rule.h"

namespace {

using lumareth::effects::CellPlane;
using lumareth::effects::CrystalRow;
using lumareth::effects::FacetLattice;

// A picture of random colours (fixed seed), its base copy made.
std::unique_ptr<CZnImage> RandomPicture(int width, int height, unsigned seed) {
  auto image = std::make_unique<CZnImage>(width, height, 0, 0, 0);
  std::mt19937 gen(seed);
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width * 3; ++x) image->pixels[r * image->Stride() + x] = static_cast<BYTE>(gen() & 0xFF);
  image->CopyPixelsToBase();
  return image;
}

BYTE At(const CZnImage& image, const BYTE* plane, int x, int r, int c) { return plane[r * image.Stride() + x * 3 + c]; }

// ---- Rank filter --------------------------------------------------------------------------------
// The rank filter as the rule states it, pixel by pixel (support/rank_rule.h).
BYTE DirectRank(const CZnImage& image, int cx, int cy, int r, int rank, int c) {
  return MirroredWindowRank(image.basePixels, image.width, image.height, cx, cy, r, rank, c);
}

struct RankCase {
  int width, height, radius, rank;
};

TEST(RankFilter, EqualsTheDirectFilterByteForByte) {
  const RankCase cases[] = {
      {13, 11, 1, 4},  {13, 11, 1, 0},  {13, 11, 1, 8},   {17, 12, 2, 12}, {17, 12, 3, 24},
      {20, 16, 3, 48}, {20, 16, 3, 0},  {9, 30, 4, 17},   {5, 4, 2, 12},   {3, 2, 2, 7},
      {1, 1, 1, 4},    {1, 9, 2, 20},   {40, 40, 7, 112}, {24, 18, 7, 3},  {30, 16, 0, 0},
  };
  for (const RankCase& k : cases) {
    auto image = RandomPicture(k.width, k.height, static_cast<unsigned>(k.width * 100 + k.radius));
    image->PaintingRankFilter(k.radius, k.rank);
    for (int y = 0; y < k.height; ++y)
      for (int x = 0; x < k.width; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(At(*image, image->pixels, x, y, c), DirectRank(*image, x, y, k.radius, k.rank, c))
              << k.width << "x" << k.height << " r " << k.radius << " rank " << k.rank << " at " << x << "," << y;
  }
}

TEST(RankFilter, TopRankIsTheMaximumAndRankZeroTheMinimum) {
  auto image = RandomPicture(12, 10, 7);
  auto low = RandomPicture(12, 10, 7);
  image->PaintingRankFilter(2, 24);
  low->PaintingRankFilter(2, 0);
  // Pixels whose window lies inside: the plain maximum and minimum.
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 10; ++x)
      for (int c = 0; c < 3; ++c) {
        BYTE hi = 0, lo = 255;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            hi = std::max(hi, At(*image, image->basePixels, x + dx, y + dy, c));
            lo = std::min(lo, At(*image, image->basePixels, x + dx, y + dy, c));
          }
        EXPECT_EQ(At(*image, image->pixels, x, y, c), hi);
        EXPECT_EQ(At(*low, low->pixels, x, y, c), lo);
      }
}

TEST(RankFilter, ARankOutsideTheWindowChangesNothing) {
  for (int rank : {9, 10, -1}) {
    auto image = RandomPicture(8, 6, 3);
    std::vector<BYTE> before(image->basePixels, image->basePixels + image->Stride() * 6);
    image->PaintingRankFilter(1, rank);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image->pixels)) << rank;
  }
}

TEST(RankFilter, TheCornerWindowReadsThePointMirrorFirst) {
  // Pixel (x, y) of a 3 x 3 picture holds 10 y + x in every channel. At
  // (0, 0) with radius 1 the outside positions read: (-1,-1) -> (1,1),
  // (0,-1) -> (0,1), (-1,0) -> (1,0), (1,-1) -> (1,1) (top-bottom),
  // (-1,1) -> (1,1) (left-right).
  CZnImage image(3, 3, 0, 0, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) std::memset(image.pixels + y * image.Stride() + x * 3, 10 * y + x, 3);
  const std::vector<int> window = {0, 1, 10, 11, 11, 10, 11, 1, 11};  // (0,0) (1,0) (0,1) (1,1) + the mirrors
  std::vector<int> sorted = window;
  std::sort(sorted.begin(), sorted.end());
  for (int rank = 0; rank < 9; ++rank) {
    CZnImage copy(3, 3, 0, 0, 0);
    std::memcpy(copy.pixels, image.pixels, static_cast<std::size_t>(image.Stride()) * 3);
    copy.CopyPixelsToBase();
    copy.PaintingRankFilter(1, rank);
    EXPECT_EQ(copy.pixels[0], sorted[static_cast<std::size_t>(rank)]) << rank;
  }
}

TEST(RankFilter, TinyPicturesGiveTheSameBytesWhateverTheHeapHeld) {
  // Windows far wider than the picture: slots no mirror reaches take the
  // nearest inside pixel.
  std::vector<BYTE> first;
  for (int run = 0; run < 2; ++run) {
    std::vector<std::unique_ptr<BYTE[]>> litter;
    for (int i = 0; i < 8; ++i) {
      litter.emplace_back(new BYTE[256]);
      std::memset(litter.back().get(), 0x5A + run * 0x30 + i, 256);
    }
    litter.clear();
    auto image = RandomPicture(2, 2, 11);
    image->PaintingRankFilter(7, 200);
    std::vector<BYTE> out(image->pixels, image->pixels + image->Stride() * 2);
    if (run == 0) {
      first = out;
    } else {
      EXPECT_EQ(out, first);
    }
  }
}

// ---- SortBytes ----------------------------------------------------------------------------------
TEST(SortBytes, AgreesWithTheStandardSort) {
  std::mt19937 gen(5);
  for (int n = 1; n <= 300; ++n)
    for (int spread : {2, 16, 256}) {
      std::vector<BYTE> buffer(static_cast<std::size_t>(n));
      for (BYTE& b : buffer) b = static_cast<BYTE>(gen() % static_cast<unsigned>(spread));
      std::vector<BYTE> expected = buffer;
      std::sort(expected.begin(), expected.end());
      std::vector<BYTE> counted = buffer;
      CZnImage::SortBytes(buffer.data(), 0, n - 1);
      ASSERT_EQ(buffer, expected) << n << " " << spread;
      // The sort the glass and the pyramid use gives the same bytes.
      lumareth::effects::SortValues(counted.data(), n);
      ASSERT_EQ(counted, expected) << n << " " << spread;
    }
}

// ---- Glass ----------------------------------------------------------------------------------------
using GlassRoutine = void (CZnImage::*)(int, int);
const GlassRoutine kGlass[] = {&CZnImage::GlassTriangles, &CZnImage::GlassRhombuses, &CZnImage::GlassHexagons};

TEST(Glass, OneColourStaysUnchangedInEveryShape) {
  for (GlassRoutine routine : kGlass)
    for (auto [a, b] : {std::pair{3, 3}, std::pair{10, 7}, std::pair{5, 30}}) {
      CZnImage image(37, 29, 40, 90, 160);
      image.CopyPixelsToBase();
      (image.*routine)(a, b);
      for (int r = 0; r < 29; ++r)
        for (int x = 0; x < 37; ++x)
          ASSERT_EQ(RGB(At(image, image.pixels, x, r, 2), At(image, image.pixels, x, r, 1), At(image, image.pixels, x, r, 0)),
                    RGB(40, 90, 160))
              << a << "x" << b << " at " << x << "," << r;
    }
}

TEST(Glass, TwoRunsOnATinyPictureGiveIdenticalBytes) {
  for (GlassRoutine routine : kGlass) {
    std::vector<BYTE> first;
    for (int run = 0; run < 2; ++run) {
      {
        std::vector<BYTE> litter(4096, static_cast<BYTE>(0x33 + 0x44 * run));
      }
      auto image = RandomPicture(2, 2, 21);
      (image.get()->*routine)(10, 10);
      std::vector<BYTE> out(image->pixels, image->pixels + image->Stride() * 2);
      // Every value comes from the picture itself.
      for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c) {
          const BYTE v = out[static_cast<std::size_t>(i * 3 + c)];
          bool found = false;
          for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) found = found || At(*image, image->basePixels, x, y, c) == v;
          EXPECT_TRUE(found);
        }
      if (run == 0) {
        first = out;
      } else {
        EXPECT_EQ(out, first);
      }
    }
  }
}

TEST(Glass, ATriangleRunsFromItsBaseRowUpward) {
  // A vertical gradient: stored row r holds 10 r. Triangle A of the cell at
  // column 0, row 0 (a = 8, b = 4) sorts its window (rows 0..3 and their
  // mirrors) ascending in raster order, so its values never fall along its
  // rows and columns.
  CZnImage image(16, 8, 0, 0, 0);
  for (int r = 0; r < 8; ++r) std::memset(image.pixels + r * image.Stride(), 10 * r, 48);
  image.CopyPixelsToBase();
  image.GlassTriangles(8, 4);
  CRgn a;
  const CPoint pa[] = {{8, 4}, {16, 4}, {12, 8}};
  a.CreatePolygonRgn(pa, 3, ALTERNATE);
  int last = -1;
  for (int r = 4; r < 8; ++r)
    for (int x = 8; x < 16; ++x)
      if (a.PtInRegion(x, r)) {
        EXPECT_GE(image.pixels[r * image.Stride() + x * 3], last);
        last = image.pixels[r * image.Stride() + x * 3];
      }
  EXPECT_GT(last, 0);
}

// ---- Square pyramid -----------------------------------------------------------------------------
TEST(SquarePyramid, EachFacetIsAPermutationOfItsPixelsSortedTowardTheApex) {
  // 8 x 4 with blocks of 8 x 8: the last block (x0 = 0, y0 = 0) holds the
  // whole picture in its lower facets T1 (right) and T4 (left).
  for (auto [c, d] : {std::pair{4, 4}, std::pair{3, 5}, std::pair{5, 6}}) {
    auto image = RandomPicture(8, 4, static_cast<unsigned>(c * 10 + d));
    image->SquarePyramid(8, 8, c, d);
    CRgn t1, t4;
    const CPoint p1[] = {{4, 0}, {8, 4}, {c, d}};
    const CPoint p4[] = {{0, 4}, {4, 0}, {c, d}};
    t1.CreatePolygonRgn(p1, 3, ALTERNATE);
    t4.CreatePolygonRgn(p4, 3, ALTERNATE);
    for (const CRgn* facet : {&t1, &t4})
      for (int ch = 0; ch < 3; ++ch) {
        std::vector<BYTE> in, out;
        for (int r = 0; r < 4; ++r)
          for (int x = 0; x < 8; ++x) {
            if (!facet->PtInRegion(x, r) || (facet == &t4 && t1.PtInRegion(x, r))) continue;
            in.push_back(At(*image, image->basePixels, x, r, ch));
            out.push_back(At(*image, image->pixels, x, r, ch));
          }
        ASSERT_FALSE(in.empty()) << c << "," << d << (facet == &t1 ? " T1" : " T4");
        // Laid back row by row from the lowest: ascending in that order.
        EXPECT_TRUE(std::is_sorted(out.begin(), out.end())) << c << "," << d;
        std::sort(in.begin(), in.end());
        EXPECT_EQ(out, in) << c << "," << d;
      }
  }
}

TEST(SquarePyramid, OneColourStaysUnchanged) {
  CZnImage image(30, 21, 12, 200, 77);
  image.CopyPixelsToBase();
  image.SquarePyramid(12, 8, 5, 3);
  for (int r = 0; r < 21; ++r)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(At(image, image.pixels, x, r, 1), 200);
}

// ---- Crystal -------------------------------------------------------------------------------------
TEST(Crystal, LatticeRowsForRadius3AndHeight10) {
  const std::vector<CrystalRow> first = {{-3, -3}, {3, -3}, {9, -6}, {15, -3}};
  std::vector<CrystalRow> rising = first;
  for (CrystalRow row : std::vector<CrystalRow>{{-3, 0}, {0, 0}, {3, 0}, {6, -3}, {9, -3}, {12, 0}, {15, 0}})
    rising.push_back(row);
  std::vector<CrystalRow> falling = first;
  for (CrystalRow row : std::vector<CrystalRow>{{14, 0}, {11, -3}, {8, -3}, {5, 0}, {2, 0}, {-1, 0}})
    falling.push_back(row);
  EXPECT_EQ(lumareth::effects::CrystalLattice(10, 3, FacetLattice::SecondRising), rising);
  EXPECT_EQ(lumareth::effects::CrystalLattice(10, 3, FacetLattice::SecondFalling), falling);
  // A height that is a multiple of r starts the falling layer at height - 1 + 2r.
  EXPECT_EQ(lumareth::effects::CrystalLattice(9, 3, FacetLattice::SecondFalling)[3].row, 14);
  // One layer each: diamonds on every r-th row, shifted by r on the odd ones;
  // squares on every 2r-th row from column r / 2.
  EXPECT_EQ(lumareth::effects::CrystalLattice(10, 3, FacetLattice::Diamonds),
            (std::vector<CrystalRow>{{0, 0}, {3, 3}, {6, 0}, {9, 3}, {12, 0}, {15, 3}}));
  EXPECT_EQ(lumareth::effects::CrystalLattice(10, 3, FacetLattice::Squares),
            (std::vector<CrystalRow>{{0, 1}, {6, 1}, {12, 1}}));
}

TEST(Crystal, FlatFacetsAreTheMeanPlusTheLight) {
  // Shade 0 on one colour: every pixel is painted the colour plus the light.
  for (bool up : {true, false}) {
    CZnImage image(23, 17, 100, 50, 250);
    image.CopyPixelsToBase();
    if (up) {
      image.CrystalUp(3, 20.0, 0.0);
    } else {
      image.CrystalDown(3, 20.0, 0.0);
    }
    for (int r = 0; r < 17; ++r)
      for (int x = 0; x < 23; ++x)
        ASSERT_EQ(RGB(At(image, image.pixels, x, r, 2), At(image, image.pixels, x, r, 1), At(image, image.pixels, x, r, 0)),
                  RGB(120, 70, 255));
  }
}

TEST(Crystal, TheCentreIsBrightestAndTheRimDarkerByTheShadePerStep) {
  // One colour 100, light 50, shade 2.5: a pixel at city-block distance d
  // from the centre of the facet that painted it last is 150 - 2.5 d,
  // truncated. The last facet of the falling layer is centred on (0, -1)
  // for r = 3, h = 10: its pixel (0, 0) lies 1 step away, (2, 0) 3 steps.
  CZnImage image(12, 10, 100, 100, 100);
  image.CopyPixelsToBase();
  image.CrystalUp(3, 50.0, 2.5);
  EXPECT_EQ(image.pixels[0], 147);
  EXPECT_EQ(image.pixels[2 * 3], 142);
}

// ---- Beads and circles ------------------------------------------------------------------------------
TEST(Beads, DiscsCoverWhatTheLatticeCoversAndNothingElse) {
  // One colour 100, light 10, shade 0, squareness 0: a pixel is 110 where a
  // main-grid disc covers it, 100 elsewhere.
  const int r = 4;
  CZnImage image(29, 23, 100, 100, 100);
  image.CopyPixelsToBase();
  image.BeadsSingle(r, 10.0, 0.0, 0);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 29; ++x) {
      bool covered = false;
      for (int cy = -r; cy < 23 + 2 * r; cy += 2 * r)
        for (int cx = (cy / (2 * r)) % 2 ? r : 0; cx < 29 + 2 * r; cx += 2 * r)
          covered = covered || (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
      ASSERT_EQ(image.pixels[y * image.Stride() + x * 3], covered ? 110 : 100) << x << "," << y;
    }
}

TEST(Beads, ShadeFallsWithTheDistanceFromTheCentre) {
  // One colour 100, light 100, shade 10 per pixel, radius 10: pixel (0, r)
  // of the row centred on r lies on the centre of bead (0, 10).
  CZnImage image(40, 40, 100, 100, 100);
  image.CopyPixelsToBase();
  image.BeadsSingle(10, 100.0, 10.0, 0);
  const auto at = [&](int x, int r) { return static_cast<int>(image.pixels[r * image.Stride() + x * 3]); };
  EXPECT_EQ(at(0, 10), 200);
  EXPECT_EQ(at(3, 14), static_cast<int>(200 - 10 * std::pow(25.0, 0.5)));
  EXPECT_EQ(at(1, 10), 190);
}

TEST(CircleMosaic, SquaresWithoutPixelsInTheirDiscComeOutBlack) {
  // The preview's lattice (squares on rows 0, 2r, ..., discs on r, 3r, ...)
  // on a 61 x 51 region, r = 10: black survives at column 60 on rows 0 and
  // 30..40 and on row 50 at columns 10, 30 and 50.
  const int w = 61, h = 51;
  std::vector<BYTE> in(static_cast<std::size_t>(w * h * 3), 90);
  std::vector<BYTE> out(in.size(), 7);
  const CellPlane source{in.data(), w, h, static_cast<std::size_t>(w) * 3};
  const CellPlane target{out.data(), w, h, static_cast<std::size_t>(w) * 3};
  lumareth::effects::PaintCircleMosaic(source, target, 10, 0, 0, 10, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool black = (x == 60 && (y == 0 || (y >= 30 && y <= 40))) || (y == 50 && (x == 10 || x == 30 || x == 50));
      ASSERT_EQ(out[(static_cast<std::size_t>(y) * w + x) * 3], black ? 0 : 90) << x << "," << y;
    }
}

TEST(CellRoutines, UnusableSizesLeaveTheBaseCopy) {
  auto image = RandomPicture(9, 7, 2);
  const std::vector<BYTE> base(image->basePixels, image->basePixels + image->Stride() * 7);
  const std::function<void(CZnImage&)> calls[] = {
      [](CZnImage& i) { i.BeadsSingle(0, 10, 1, 0); },  [](CZnImage& i) { i.BeadsDouble(-2, 10, 1, 0); },
      [](CZnImage& i) { i.CircleMosaic(0, 3); },        [](CZnImage& i) { i.CrystalUp(0, 1, 1); },
      [](CZnImage& i) { i.CrystalDown(-1, 1, 1); },     [](CZnImage& i) { i.GlassTriangles(0, 5); },
      [](CZnImage& i) { i.GlassHexagons(5, 1); },       [](CZnImage& i) { i.GlassRhombuses(5000, 5); },
      [](CZnImage& i) { i.SquarePyramid(1, 8, 0, 0); }, [](CZnImage& i) { i.PaintingRankFilter(-1, 0); },
  };
  for (const auto& call : calls) {
    std::memset(image->pixels, 0, base.size());
    call(*image);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), image->pixels));
  }
}

}  // namespace

// The light, blinds, bevel and relief routines against values worked by
// hand and against formulas written out here: the light spread (also
// against a direct spread that visits every offset of the square), the
// light sources, the blinds, the bevel, the frame, the chocolate bar, the
// cylinder and the twill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "effects/light.h"
#include "image/zn_image.h"
#include "support/effect_kit.h"

namespace {

using namespace lumareth::effects;

// A picture of w x h with fn(x, stored row) -> grey, its base a copy of it.
std::unique_ptr<CZnImage> Picture(int w, int h, const std::function<int(int, int)>& grey) {
  auto image = std::make_unique<CZnImage>(w, h, 0, 0, 0);
  effectkit::FillPixels(*image, [&](int x, int r) {
    const int v = grey(x, r);
    return RGB(v, v, v);
  });
  image->CopyPixelsToBase();
  return image;
}

int At(const CZnImage& image, int x, int r, int channel = 0) {
  return effectkit::PlaneByte(image, image.pixels, x, r, channel);
}

// ---- The light spread ----------------------------------------------------------------------------

// The spread as written: every source pixel, channel outer, the whole
// (2R + 1)² square, the line test first, then the bounds and the disc.
void DirectSpread(const CZnImage& image, std::vector<BYTE>& out, int R, const std::vector<double>& angles, BYTE T) {
  const int W = image.width;
  const int H = image.height;
  const int stride = image.Stride();
  const BYTE* base = image.basePixels;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const BYTE* s = base + y * stride + x * 3;
      if (s[0] < T && s[1] < T && s[2] < T) continue;
      for (int k = 0; k < 3; ++k)
        for (int dy = -R; dy <= R; ++dy)
          for (int dx = -R; dx <= R; ++dx) {
            bool on = angles.empty();
            for (double a : angles) {
              const double pi = 3.14159265358979;
              if (std::fabs(a) <= pi * 0.25)
                on = on || dy == static_cast<int>(dx * std::tan(a));
              else
                on = on || dx == static_cast<int>(dy * std::tan(pi * 0.5 - a));
            }
            if (!on) continue;
            const int tx = x + dx;
            const int ty = y + dy;
            if (tx < 0 || tx >= W || ty < 0 || ty >= H || dx * dx + dy * dy >= R * R) continue;
            const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            const int t = base[ty * stride + tx * 3 + k];
            const double v = (s[k] / static_cast<double>(R)) * (R - d) + (t / static_cast<double>(R)) * d;
            const int c = static_cast<int>(v);
            BYTE& q = out[static_cast<std::size_t>(ty * stride + tx * 3 + k)];
            if (q < c) q = static_cast<BYTE>(c);
          }
    }
}

TEST(LightDiffusion, CloudFromOneWhitePixelFallsOffLinearlyToTheRadius) {
  auto image = Picture(11, 11, [](int x, int r) { return x == 5 && r == 5 ? 255 : 0; });
  image->LightDiffusionCloud(3, 128);
  struct Case {
    int dx, dy, value;
  };
  // 255 / 3 x (3 - d), truncated.
  const Case cases[] = {{0, 0, 255}, {1, 0, 170}, {0, -1, 170}, {1, 1, 134}, {-1, -1, 134}, {2, 0, 85},
                        {0, 2, 85},  {2, 1, 64},  {-1, 2, 64},  {2, 2, 14},  {-2, 2, 14},  {0, 3, 0},
                        {3, 0, 0},   {3, 1, 0},   {3, 3, 0}};
  for (const Case& c : cases)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(At(*image, 5 + c.dx, 5 + c.dy, k), c.value) << c.dx << "," << c.dy;
}

TEST(LightDiffusion, TheRadianConversionMultipliesByPiThenByTheReciprocalOf180) {
  for (int a : {-3, 3, -90, 90, 45, 0}) EXPECT_EQ(DegreesToRadians(a), a * 3.14159265358979 * 0.005555555555555556);
  // Not the same double as a x π / 180 at ±3 degrees.
  EXPECT_NE(DegreesToRadians(3), 3 * 3.14159265358979 / 180);
  EXPECT_NE(DegreesToRadians(-3), -3 * 3.14159265358979 / 180);
  EXPECT_EQ(DegreesToRadians(0), 0.0);
}

TEST(LightDiffusion, LinesLightTheOffsetsOfTheirTruncatedSlope) {
  struct Case {
    int degrees;
    std::vector<std::pair<int, int>> lit;    // (dx, dy), dy up
    std::vector<std::pair<int, int>> dark;
  };
  const Case cases[] = {
      // tan(45°) comes out just below 1: a staircase one column off the diagonal.
      {45, {{1, 0}, {2, 1}, {3, 2}, {-1, 0}, {-2, -1}, {-3, -2}}, {{1, 1}, {2, 2}, {-1, -1}}},
      {0, {{1, 0}, {2, 0}, {3, 0}, {-3, 0}}, {{0, 1}, {0, -1}, {1, 1}}},
      {90, {{0, 1}, {0, 3}, {0, -3}}, {{1, 0}, {-1, 0}, {1, 1}}},
      {-90, {{0, 1}, {0, -2}}, {{1, 0}, {1, 1}}},
      {30, {{1, 0}, {2, 1}, {3, 1}, {-2, -1}}, {{1, 1}, {2, 0}}},
      {60, {{0, 1}, {1, 2}, {1, 3}, {-1, -2}}, {{1, 1}, {0, 2}}},
  };
  for (const Case& c : cases) {
    auto image = Picture(11, 11, [](int x, int r) { return x == 5 && r == 5 ? 255 : 0; });
    image->LightDiffusionLine(4, DegreesToRadians(c.degrees), 200);
    for (auto [dx, dy] : c.lit) EXPECT_GT(At(*image, 5 + dx, 5 + dy), 0) << c.degrees << ": " << dx << "," << dy;
    for (auto [dx, dy] : c.dark) EXPECT_EQ(At(*image, 5 + dx, 5 + dy), 0) << c.degrees << ": " << dx << "," << dy;
  }
}

TEST(LightDiffusion, EveryShapeGivesTheBytesOfTheDirectSpread) {
  // Bright spots over a darker, uneven ground; a source's dark channel next
  // to a bright target too.
  const int W = 23;
  const int H = 17;
  auto make = [&] {
    auto image = std::make_unique<CZnImage>(W, H, 0, 0, 0);
    effectkit::FillPixels(*image, [](int x, int r) {
      const int v = (x * 37 + r * 91 + x * r * 7) % 256;
      return RGB(v, (v * 3 + 17) % 256, 255 - v);
    });
    image->CopyPixelsToBase();
    return image;
  };
  struct Case {
    int R;
    std::vector<int> degrees;  // none: the cloud
    BYTE T;
  };
  const Case cases[] = {{1, {}, 0},         {4, {}, 200},          {6, {}, 128},       {5, {0}, 128},
                        {5, {45}, 100},     {7, {-30}, 90},        {6, {60}, 128},     {9, {90}, 200},
                        {9, {-90}, 200},    {6, {45, -45}, 128},   {6, {17, 17}, 100}, {8, {-30, 30, 90}, 150},
                        {40, {}, 250},      {30, {12, -77, 3}, 240}};
  for (const Case& c : cases) {
    auto image = make();
    std::vector<double> angles;
    for (int d : c.degrees) angles.push_back(DegreesToRadians(d));
    std::vector<BYTE> expected(image->pixels, image->pixels + image->Stride() * H);
    DirectSpread(*image, expected, c.R, angles, c.T);
    switch (angles.size()) {
      case 0: image->LightDiffusionCloud(c.R, c.T); break;
      case 1: image->LightDiffusionLine(c.R, angles[0], c.T); break;
      case 2: image->LightDiffusionCross(c.R, angles[0], angles[1], c.T); break;
      default: image->LightDiffusionSnow(c.R, angles[0], angles[1], angles[2], c.T); break;
    }
    EXPECT_EQ(std::vector<BYTE>(image->pixels, image->pixels + image->Stride() * H), expected)
        << "R " << c.R << " lines " << angles.size() << " T " << int(c.T);
  }
}

TEST(LightDiffusion, AThresholdAboveEveryChannelOrARadiusBelowOneChangesNothing) {
  auto image = Picture(8, 8, [](int x, int r) { return x * 10 + r; });
  const std::vector<BYTE> before(image->pixels, image->pixels + image->Stride() * 8);
  image->LightDiffusionCloud(3, 200);
  image->LightDiffusionCloud(0, 0);
  image->LightDiffusionSnow(-5, 0.1, 0.2, 0.3, 0);
  EXPECT_EQ(std::vector<BYTE>(image->pixels, image->pixels + image->Stride() * 8), before);
}

TEST(LightDiffusion, ARadiusFarBeyondThePictureOnlyVisitsWhatTheLightCanReach) {
  auto image = Picture(5, 3, [](int x, int r) { return x == 0 && r == 0 ? 255 : 0; });
  // The squares of this radius overflow 32 bits; the offsets stop at the picture.
  EXPECT_EQ(LightOffsets(2000000000, {}, 5, 3).size(), 9u * 5u);
  image->LightDiffusionCloud(2000000000, 255);
  EXPECT_EQ(At(*image, 4, 2), 254);  // d = √20 of a radius of 2·10⁹: still almost the source
}

// ---- Light sources and frame ----------------------------------------------------------------------

TEST(LightSource, SolidWithinTheSizeBlendedToTheSpreadAndThePictureBeyond) {
  auto image = Picture(21, 1, [](int, int) { return 40; });
  image->AddLightSphere(0, 0, 12, 4, 250, 100, 0);
  for (int x = 0; x < 21; ++x) {
    int expected[3] = {40, 40, 40};  // blue, green, red
    const int light[3] = {0, 100, 250};
    for (int k = 0; k < 3; ++k) {
      if (x < 4)
        expected[k] = light[k];
      else if (x < 12)
        expected[k] = static_cast<int>(40.0 * (x - 4) / 8 + light[k] * static_cast<double>(12 - x) / 8);
      EXPECT_EQ(At(*image, x, 0, k), expected[k]) << "x " << x << " channel " << k;
    }
  }
}

TEST(LightSource, AHardDiscWhenTheSpreadDoesNotPassTheSize) {
  auto image = Picture(9, 9, [](int, int) { return 10; });
  image->AddLightSphere(4, 4, 2, 3, 200, 200, 200);
  for (int r = 0; r < 9; ++r)
    for (int x = 0; x < 9; ++x) {
      const bool inside = (x - 4) * (x - 4) + (r - 4) * (r - 4) < 9;
      EXPECT_EQ(At(*image, x, r), inside ? 200 : 10) << x << "," << r;
    }
}

TEST(LightSource, TheCrossLaserLightsBothDiagonals) {
  auto image = Picture(9, 9, [](int, int) { return 0; });
  image->AddLightCrossLaser(4, 4, 3, 1, 255, 255, 255);
  for (int d = -4; d <= 4; ++d) {
    EXPECT_EQ(At(*image, 4 + d, 4 + d), 255);
    EXPECT_EQ(At(*image, 4 + d, 4 - d), 255);
  }
  EXPECT_EQ(At(*image, 8, 4), 0);  // √16 = 4: beyond the spread
}

TEST(LightSource, APointFarOutsideThePictureOverflowsNothing) {
  auto image = Picture(4, 4, [](int, int) { return 77; });
  image->AddLightSphere(2000000000, -2000000000, 2147483647, 2147483647, 1, 2, 3);
  // 2.8·10⁹ away: beyond both the size and the spread.
  EXPECT_EQ(At(*image, 0, 0), 77);
  image->AddLightCrossLaser(-2000000000, 5, 2000000000, 0, 1, 2, 3);
  EXPECT_EQ(At(*image, 3, 3), 77);
  // A ring from -2·10⁹ to 2·10⁹: its width passes what an int holds.
  image->AddLightSphere(0, 0, 2000000000, -2000000000, 255, 255, 255);
  EXPECT_EQ(At(*image, 3, 3), static_cast<int>(77.0 * (std::sqrt(18.0) + 2e9) / 4e9 + 255.0 * (2e9 - std::sqrt(18.0)) / 4e9));
}

TEST(PictureFrame, LeftAndBottomBordersAreAsWideAsAskedRightAndTopOneLess) {
  for (int k : {0, 1, 3}) {
    auto image = Picture(8, 6, [](int, int) { return 50; });
    image->PictureFrame(k, 255, 0, 9);
    for (int r = 0; r < 6; ++r)
      for (int x = 0; x < 8; ++x) {
        const bool frame = x < k || r < k || x > 8 - k || r > 6 - k;
        EXPECT_EQ(At(*image, x, r, 2), frame ? 255 : 50) << k << ": " << x << "," << r;
        EXPECT_EQ(At(*image, x, r, 0), frame ? 9 : 50);
      }
  }
}

// ---- Blinds and bevel -----------------------------------------------------------------------------

TEST(Blinds, TheSawtoothOfEachDirection) {
  // trunc(s (p mod w - w / 2)) added to the grey 128.
  const auto grey = [](long long p, int w, double s) {
    const int v = 128 + static_cast<int>(s * static_cast<double>(p % w - w / 2));
    return v < 0 ? 0 : (v > 255 ? 255 : v);
  };
  const int W = 23;
  const int H = 13;
  struct Case {
    void (CZnImage::*routine)(int, double);
    std::function<long long(int, int)> phase;
  };
  const Case cases[] = {
      {&CZnImage::BlindsHorizontal, [&](int, int r) { return H - 1 - r; }},
      {&CZnImage::BlindsVertical, [](int x, int) { return x; }},
      {&CZnImage::BlindsLeftDiagonal, [](int x, int r) { return x + r; }},
      {&CZnImage::BlindsRightDiagonal, [&](int x, int r) { return (W - 1 - x) + r; }},
  };
  for (const Case& c : cases)
    for (double s : {25.5, -1.0, 0.0, 0.3}) {
      auto image = Picture(W, H, [](int, int) { return 128; });
      ((*image).*c.routine)(10, s);
      for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) ASSERT_EQ(At(*image, x, r), grey(c.phase(x, r), 10, s)) << x << "," << r;
    }
}

TEST(Blinds, WidthTenShade255RunsFromMinus127To102) {
  auto image = Picture(10, 1, [](int, int) { return 128; });
  image->BlindsVertical(10, 255 * 0.1);
  const int shifts[10] = {-127, -102, -76, -51, -25, 0, 25, 51, 76, 102};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(*image, x, 0), 128 + shifts[x]) << x;
}

TEST(Blinds, APeriodWiderThanThePictureIsOneLongRamp) {
  auto image = Picture(6, 4, [](int, int) { return 128; });
  image->BlindsVertical(2147483647, 1e-9);
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(At(*image, x, 0), 128 + static_cast<int>(1e-9 * static_cast<double>(x - 1073741823))) << x;
}

TEST(Blinds, TheGridClampsBetweenItsPasses) {
  auto image = Picture(10, 3, [](int, int) { return 254; });
  image->BlindsGrid(10, 1.0, 2.0);
  // Column 9 adds 1 x 4 (254 -> 255, clamped), top-down row 1 (stored row 1)
  // adds 2 x -4.
  EXPECT_EQ(At(*image, 9, 1), 247);
  // The diagonals clamp the same way.
  auto diagonal = Picture(10, 3, [](int, int) { return 254; });
  diagonal->BlindsBothDiagonals(10, 1.0, 2.0);
  // Left diagonal at (9, 0): phase 9, +4 -> 255; right diagonal phase 0, 2 x -5.
  EXPECT_EQ(At(*diagonal, 9, 0), 245);
}

TEST(ButtonBevel, TheRimsOfAUniformPicture) {
  auto image = Picture(10, 10, [](int, int) { return 100; });
  image->ButtonBevel(3, 10, 20);
  struct Case {
    int x, r, value;
  };
  const Case cases[] = {{0, 0, 80},  {0, 1, 110}, {9, 9, 120}, {0, 9, 110}, {9, 0, 80},
                        {8, 5, 90},  {7, 5, 100}, {5, 0, 80},  {5, 9, 120}, {5, 7, 100}};
  for (const Case& c : cases) EXPECT_EQ(At(*image, c.x, c.r), c.value) << c.x << "," << c.r;
}

TEST(ButtonBevel, HeightOneChangesOnlyTheLeftColumnAndTheBottomRowAndZeroNothing) {
  auto image = Picture(6, 5, [](int, int) { return 100; });
  image->ButtonBevel(1, 30, 50);
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 6; ++x) {
      // The corner pixel goes to the bottom rim.
      const int expected = r == 0 ? 50 : (x == 0 ? 130 : 100);
      EXPECT_EQ(At(*image, x, r), expected) << x << "," << r;
    }
  auto flat = Picture(6, 5, [](int, int) { return 100; });
  flat->ButtonBevel(0, 30, 50);
  for (int r = 0; r < 5; ++r)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(*flat, x, r), 100);
}

TEST(ButtonBevel, TheStripTableOfThePictureAndOfThePreview) {
  // 6 x 5, strip height 3: rows from the top, +1 left (+a), -1 right (-a),
  // +2 top (+b), -2 bottom (-b), 0 none.
  // Left 3 wide, right 2, bottom 3 rows, top 2: no pixel is left out.
  const int effect[5][6] = {
      {1, 2, 2, 2, 2, 2},
      {1, 1, 2, 2, 2, -1},
      {1, 1, -2, -2, -2, -1},
      {1, -2, -2, -2, -2, -2},
      {-2, -2, -2, -2, -2, -2},
  };
  for (bool cornerLeft : {false, true})
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        int code = effect[y][x];
        if (cornerLeft && x == 0 && y == 4) code = 1;  // the preview's corner pixel
        const int expected = code == 1 ? 1 : code == -1 ? -1 : code == 2 ? 100 : code == -2 ? -100 : 0;
        EXPECT_EQ(BevelShift(x, 4 - y, 6, 5, 3, 1, 100, cornerLeft), expected)
            << cornerLeft << ": " << x << "," << y;
      }
}

// ---- Chocolate bar, cylinder, twill ---------------------------------------------------------------

TEST(ChocolateBar, DepthZeroLeavesEachBlockFlatButItsLastColumn) {
  auto image = Picture(12, 4, [](int, int) { return 100; });
  image->ChocolateBarHorizontal(4, 2, 0, 20, 20, 1);
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(At(*image, x, r), x % 4 == 3 ? 80 : 100) << x << "," << r;
}

TEST(ChocolateBar, TheRimsOfOneBlock) {
  // One 6 x 5 block, depth 2: rows from the top on screen.
  auto image = Picture(6, 5, [](int, int) { return 100; });
  image->ChocolateBarHorizontal(6, 5, 2, 30, 40, 1);
  const int L = 130;
  const int D = 60;
  const int M = 100;
  const int expected[5][6] = {
      {L, L, L, L, L, D},  // top strip: columns 0..w - 2 - k
      {L, L, L, L, D, D},
      {L, L, M, D, D, D},  // left 2 lit, right 3 dark
      {L, D, D, D, D, D},  // bottom strip row 1: from column 1
      {D, D, D, D, D, D},  // bottom strip row 0: from column 0
  };
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(*image, x, 4 - y), expected[y][x]) << x << "," << y;
}

TEST(ChocolateBar, FeedShiftsEachRowOfBlocks) {
  // Columns valued by their index: a flat block (no rim, no shift) shows
  // the mean of its columns inside the picture, so each row shows where its
  // blocks start.
  const int W = 20;
  const auto expectRows = [&](CZnImage& image, int w, const std::function<long long(int)>& start) {
    for (int r = 0; r < image.height; ++r)
      for (int x = 0; x < W; ++x) {
        const long long s = start(r);
        const long long lo = s + ((x - s) / w) * w;
        const long long first = lo < 0 ? 0 : lo;
        const long long last = lo + w - 1 < W - 1 ? lo + w - 1 : W - 1;
        // The block's last column takes the dark colour, here the mean itself.
        EXPECT_EQ(At(image, x, r), static_cast<int>((first + last) / 2)) << x << "," << r;
      }
  };
  auto image = Picture(W, 4, [](int x, int) { return x; });
  image->ChocolateBarHorizontal(9, 1, 0, 0, 0, 3);
  // Block row q starts at -(9 / 3) x (q mod 3).
  expectRows(*image, 9, [](int q) { return -3LL * (q % 3); });
}

TEST(Cylinder, TheFeedStaggerTakesTheProductOrTheQuotientFirst) {
  auto image = Picture(20, 3, [](int x, int) { return x * 5; });
  image->CylinderHorizontalFeed(5, 1, 0.0, 0.0, TRUE, 3);
  // Block row 2 starts at -(2 x 5 / 3) = -3: columns 0, 1 form a block (mean 2.5).
  EXPECT_EQ(At(*image, 0, 2), 2);
  EXPECT_EQ(At(*image, 2, 2), 20);  // columns 2..6: mean 4 x 5
  EXPECT_EQ(At(*image, 0, 1), 7);   // row 1 starts at -(5 / 3) = -1: columns 0..3 (mean 7.5)
  auto vertical = Picture(3, 20, [](int, int r) { return r * 5; });
  vertical->CylinderVerticalFeed(1, 5, 0.0, 0.0, FALSE, 3);
  // Block column 2 starts at -2 x (5 / 3) = -2: rows 0..2 (mean 5).
  EXPECT_EQ(At(*vertical, 2, 0), 5);
  EXPECT_EQ(At(*vertical, 2, 3), 25);  // rows 3..7
}

TEST(Cylinder, ShadedAwayFromTheMiddleColumnOrRow) {
  auto image = Picture(7, 5, [](int, int) { return 100; });
  image->CylinderHorizontalFeed(7, 5, 20.0, 10.0, TRUE, 1);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(At(*image, x, 2), 120 - 10 * std::abs(x - 3)) << x;
  auto rows = Picture(7, 5, [](int, int) { return 100; });
  rows->CylinderHorizontalFeed(7, 5, 20.0, 10.0, FALSE, 1);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(At(*rows, 3, r), 120 - 10 * std::abs(r - 2)) << r;
}

TEST(Twill, ProfilesWithDyCountedUpward) {
  struct Case {
    int profile, dx, dy, R, C;
    bool straight;
    double value;
  };
  const Case cases[] = {
      {1, 2, 1, 1, 1, true, 3},  {1, 2, 1, 1, 2, true, -3}, {1, 2, 1, 1, 2, false, 3}, {2, -3, 0, 1, 1, true, 3},
      {3, -3, 0, 1, 1, true, -3}, {4, 2, 5, 1, 1, true, 2},  {5, 2, 5, 1, 1, true, -2}, {6, 2, 1, 3, 3, true, 3},
      {6, 2, 1, 1, 3, true, -3}, {6, 2, 1, 1, 1, true, 3},  {6, 2, 1, 1, 1, false, -3}, {7, 0, -4, 1, 1, true, 4},
      {8, 0, -4, 1, 1, true, -4}, {9, 1, 3, 1, 1, true, 3},  {10, 1, 3, 1, 1, true, -3}, {11, 3, 4, 1, 1, true, 5},
      {12, -3, 4, 1, 1, true, 7}, {13, 1, 1, 1, 1, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TwillProfile(c.profile, c.dx, c.dy, c.R, c.C, c.straight), c.value) << "profile " << c.profile;
}

TEST(Twill, WithoutShadeEveryCellIsItsMeanPlusLight) {
  for (bool straight : {true, false}) {
    auto image = Picture(16, 12, [](int, int) { return 90; });
    if (straight)
      image->TwillVerticalHorizontal(3, 15.0, 0.0, 11);
    else
      image->TwillDiagonal(3, 15.0, 0.0, 1);
    for (int r = 0; r < 12; ++r)
      for (int x = 0; x < 16; ++x) EXPECT_EQ(At(*image, x, r), 105) << x << "," << r;
  }
}

TEST(Twill, TheFirstCellSlopesAwayFromItsCentre) {
  // Radius 3, straight lattice: the first cell is centred on column 1, row 0
  // and covers columns -2..4; its right neighbour paints column 4.
  auto image = Picture(16, 12, [](int, int) { return 100; });
  image->TwillVerticalHorizontal(3, 0.0, 10.0, 4);  // profile dx: darker to the right
  EXPECT_EQ(At(*image, 0, 0), 110);
  EXPECT_EQ(At(*image, 3, 0), 80);
  EXPECT_EQ(At(*image, 4, 0), 130);  // dx = -3 of the cell at column 7
  EXPECT_EQ(At(*image, 1, 3), 100);
}

TEST(Relief, UnusableSizesLeaveTheBase) {
  auto image = Picture(6, 6, [](int x, int r) { return x * 20 + r; });
  const std::vector<BYTE> before(image->pixels, image->pixels + image->Stride() * 6);
  image->ChocolateBarHorizontal(0, 4, 1, 5, 5, 1);
  image->ChocolateBarVertical(4, 4, 1, 5, 5, 0);
  image->CylinderHorizontalFeed(4, 0, 1, 1, TRUE, 1);
  image->CylinderVerticalFeed(4, 4, 1, 1, TRUE, -2);
  image->TwillDiagonal(0, 1, 1, 1);
  image->TwillVerticalHorizontal(3, 1, 1, 13);
  image->BlindsVertical(0, 2.0);
  image->BlindsGrid(-1, 2.0, 2.0);
  EXPECT_EQ(std::vector<BYTE>(image->pixels, image->pixels + image->Stride() * 6), before);
}

}  // namespace

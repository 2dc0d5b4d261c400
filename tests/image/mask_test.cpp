/*
 * Tests the mask and overlay operations of CZnImage. These cover vertical, horizontal, line and
 * radial gradients, region masks and their combination by bytewise minimum, inversion, and the
 * colour shifts, averaging and lightening of the overlay plane. MaskAt reads channel 0 of a mask
 * pixel, and MaskPixelsUniform checks that all three channels carry that value. SetOver creates
 * the overlay from the pixels when needed and paints every pixel. Headless services capture the
 * message boxes shown when there is no overlay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "image/zn_image.h"
#include "platform/gdi/region.h"
#include "platform/headless/scripted_services.h"
#include "support/image_fixtures.h"

namespace {

BYTE MaskAt(const CZnImage& image, int x, int row) { return PlaneByte(image.maskPixels, image.width, x, row, 0); }

// Every pixel of the mask carries one value in all three bytes.
bool MaskPixelsUniform(const CZnImage& image) {
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x) {
      const BYTE* p = PixelAt(image.maskPixels, image.width, x, r);
      if (p[0] != p[1] || p[1] != p[2]) return false;
    }
  return true;
}

// Only pixel bytes are written; the padding bytes of the overlay keep what CopyPixelsToOver gave
// them.
void SetOver(CZnImage& image, BYTE b, BYTE g, BYTE r) {
  if (!image.overPixels) image.CopyPixelsToOver();
  for (int row = 0; row < image.height; ++row)
    for (int x = 0; x < image.width; ++x) {
      BYTE* p = PixelAt(image.overPixels, image.width, x, row);
      p[0] = b; p[1] = g; p[2] = r;
    }
}

}  // namespace

TEST(MaskGradient, VerticalRampsBetweenTheRowsAndHoldsBeyond) {
  // Half-way values truncate: row 5 of 0 → 10 gives 255 × 5 / 10 = 127.5, hence 127; 4 → 8 at row
  // 6 gives 100 + 100 × 2 / 4 = 150. Rows before the start hold the start value and rows past the
  // end hold the end value, and with start > end the ramp runs upward through the rows.
  const struct { int start, end; BYTE from, to; int row; BYTE value; } cases[] = {
      {0, 10, 0, 255, 0, 0},    {0, 10, 0, 255, 5, 127},  {0, 10, 0, 255, 10, 255},
      {0, 10, 0, 255, 19, 255}, {10, 0, 0, 255, 10, 0},   {10, 0, 0, 255, 15, 0},
      {10, 0, 0, 255, 0, 255},  {10, 0, 0, 255, 5, 127},  {0, 10, 255, 0, 5, 127},
      {4, 8, 100, 200, 6, 150}, {4, 8, 100, 200, 2, 100},
  };
  for (const auto& c : cases) {
    // A fresh image for each case, so the gradient must create the mask itself.
    CZnImage image(3, 20);
    image.MaskGradientVertical(c.start, c.end, c.from, c.to);
    ASSERT_NE(image.maskPixels, nullptr);
    EXPECT_EQ(MaskAt(image, 1, c.row), c.value)
        << c.start << "→" << c.end << " " << int(c.from) << "→" << int(c.to) << " row " << c.row;
    EXPECT_TRUE(image.maskChanged);
    // Index 9 is the first padding byte of row 0, after 3 × 3 pixel bytes.
    EXPECT_EQ(image.maskPixels[9], 0) << "padding keeps the plane's fill";
  }
}

TEST(MaskGradient, HorizontalRampsAlongColumns) {
  CZnImage image(20, 2);
  image.MaskGradientHorizontal(0, 10, 0, 255);
  EXPECT_EQ(MaskAt(image, 0, 1), 0);
  EXPECT_EQ(MaskAt(image, 5, 0), 127);
  EXPECT_EQ(MaskAt(image, 15, 1), 255);
  EXPECT_TRUE(MaskPixelsUniform(image));
}

// The mask is filled and maskChanged cleared, so any call that wrote a byte or set the flag would
// show; each gradient here has zero length.
TEST(MaskGradient, EqualEndsDoNothing) {
  CZnImage image(4, 4);
  image.FillMask(9);
  image.maskChanged = false;
  image.MaskGradientVertical(3, 3, 0, 255);
  image.MaskGradientHorizontal(2, 2, 0, 255);
  image.MaskGradientLine(1, 1, 1, 1, 0, 255);
  image.MaskGradientRadial(2, 2, 2, 2, 0, 255);
  image.AddMaskGradientRadial(2, 2, 2, 2, 0, 255);
  EXPECT_EQ(MaskAt(image, 0, 0), 9);
  EXPECT_FALSE(image.maskChanged);
}

TEST(MaskGradient, RadialFromCentreToEdge) {
  CZnImage image(21, 21);
  // The radius is the distance from (10, 10) to (20, 10). At (15, 10), distance 5 gives 255 × 0.5
  // = 127.5 → 127, and at (0, 0), about 14.1 away, the value clamps to 0.
  image.MaskGradientRadial(10, 10, 20, 10, 255, 0);  // radius 10
  EXPECT_EQ(MaskAt(image, 10, 10), 255);
  EXPECT_EQ(MaskAt(image, 15, 10), 127) << "half way: 127.5 truncated";
  EXPECT_EQ(MaskAt(image, 10, 0), 0) << "on the edge radius";
  EXPECT_EQ(MaskAt(image, 0, 0), 0) << "beyond it, clamped";
  EXPECT_TRUE(MaskPixelsUniform(image));
}

TEST(MaskGradient, AddRadialKeepsTheDarkerOfOldAndNew) {
  CZnImage image(21, 21);
  image.MaskGradientHorizontal(0, 20, 0, 255);
  // At the centre the old value is 127 (x = 10 of 0 → 20) and the new value is 255, so 127 stays;
  // at (20, 20) the old value is 255 and the new is 0.
  image.AddMaskGradientRadial(10, 10, 20, 10, 255, 0);
  EXPECT_EQ(MaskAt(image, 0, 10), 0) << "old mask darker";
  EXPECT_EQ(MaskAt(image, 20, 20), 0) << "new mask darker";
  EXPECT_EQ(MaskAt(image, 10, 10), 127) << "old 127.5 → 127 beats new 255";
}

TEST(MaskGradient, LineFollowsTheProjectionOntoItsAxis) {
  CZnImage image(24, 20);
  // The axis is (10, 7), with squared length 149. For example (13, 9) gives t = (100 + 49) / 149 =
  // 1, hence 240.
  image.MaskGradientLine(3, 2, 13, 9, 40, 240);
  // Independent formula: the position of the pixel along the axis, 0 at the
  // first end and 1 at the second, clamped; the code may differ by one where
  // its distance formula rounds across an integer.
  const double dx = 10, dy = 7;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 24; ++j) {
      const double t = std::clamp(((j - 3) * dx + (i - 2) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      const int want = static_cast<int>(40 + 200 * t);
      ASSERT_NEAR(MaskAt(image, j, i), want, 1) << j << "," << i;
    }
  EXPECT_EQ(MaskAt(image, 3, 2), 40) << "the low end itself";
  EXPECT_EQ(MaskAt(image, 0, 0), 40) << "behind the low end";
  EXPECT_EQ(MaskAt(image, 23, 19), 240) << "beyond the high end";
}

TEST(MaskGradient, LineWithTheHighValueFirstRunsTheOtherWay) {
  CZnImage image(11, 11);
  image.MaskGradientLine(0, 0, 10, 10, 200, 0);
  EXPECT_EQ(MaskAt(image, 0, 0), 200);
  EXPECT_EQ(MaskAt(image, 10, 10), 0);
  EXPECT_NEAR(MaskAt(image, 5, 5), 100, 1);
  // (8, 2) projects to (80 + 20) / 200 = 0.5 along the diagonal, the same as (5, 5).
  EXPECT_NEAR(MaskAt(image, 8, 2), 100, 1) << "constant along the perpendicular";
}

TEST(MaskGradient, LineAlongAnAxisIsTheStraightGradient) {
  CZnImage a(4, 20), b(4, 20);
  a.MaskGradientLine(2, 0, 2, 10, 0, 255);
  b.MaskGradientVertical(0, 10, 0, 255);
  // A line down column 2 must match the vertical ramp byte for byte, padding included.
  EXPECT_TRUE(std::equal(a.maskPixels, a.maskPixels + a.PlaneSize(), b.maskPixels));
}

TEST(MaskRegion, RegionPixelsBecomeZeroInTopDownCoordinates) {
  CZnImage image(6, 6);
  CRgn rect;
  rect.CreateRectRgn(2, 2, 4, 4);
  image.MaskFromRegion(&rect);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
      // Region row y lands in plane row 5 − y, so the plane's rows run bottom up.
      EXPECT_EQ(MaskAt(image, x, 5 - y), inside ? 0 : 255) << x << "," << y;
    }
  // Index 18 is the first padding byte of row 0, after 6 × 3 pixel bytes.
  EXPECT_EQ(image.maskPixels[18], 255) << "padding of a region mask is 255";
  EXPECT_TRUE(image.maskChanged);

  CRgn empty;
  empty.CreateRectRgn(0, 0, 0, 0);
  // An empty region leaves every byte at 255, padding included.
  image.MaskFromRegion(&empty);
  EXPECT_TRUE(std::all_of(image.maskPixels, image.maskPixels + image.PlaneSize(),
                          [](BYTE b) { return b == 255; }));
}

TEST(MaskRegion, AddRegionTakesTheBytewiseMinimum) {
  CZnImage image(6, 6);
  CRgn left, right;
  left.CreateRectRgn(0, 0, 2, 6);
  right.CreateRectRgn(4, 0, 6, 6);
  image.MaskFromRegion(&left);
  // Each byte takes the smaller of old and new, so both strips are 0 and column 3, outside both,
  // stays 255.
  image.AddMaskRegion(&right);
  EXPECT_EQ(MaskAt(image, 0, 0), 0);
  EXPECT_EQ(MaskAt(image, 3, 0), 255);
  EXPECT_EQ(MaskAt(image, 5, 3), 0);
}

TEST(InvertMask, TwiceRestoresAndPaddingStays) {
  CZnImage image(3, 2);
  image.MaskGradientHorizontal(0, 2, 10, 250);
  image.maskPixels[9] = 7;  // padding
  const std::vector<BYTE> before(image.maskPixels, image.maskPixels + image.PlaneSize());
  image.InvertMask();
  // x = 0 held 10, and 255 − 10 = 245.
  EXPECT_EQ(MaskAt(image, 0, 0), 245);
  EXPECT_EQ(image.maskPixels[9], 7);
  image.InvertMask();
  EXPECT_EQ(std::vector<BYTE>(image.maskPixels, image.maskPixels + image.PlaneSize()), before);

  CZnImage none(2, 2);
  // With no mask, no mask is created and no change is flagged.
  none.InvertMask();
  EXPECT_EQ(none.maskPixels, nullptr);
  EXPECT_FALSE(none.maskChanged);
}

TEST(OverlayColour, ShiftsClampAfterEachPass) {
  const struct {
    const char* what;
    void (*apply)(CZnImage&);
    BYTE b, g, r;        // overlay before
    BYTE eb, eg, er;     // after
  } cases[] = {
      {"cyan", [](CZnImage& i) { i.ChangeOverCyan(10); }, 250, 250, 20, 255, 255, 0},
      {"magenta", [](CZnImage& i) { i.ChangeOverMagenta(10); }, 100, 100, 100, 110, 70, 110},
      {"yellow", [](CZnImage& i) { i.ChangeOverYellow(10); }, 100, 100, 100, 70, 110, 110},
      {"rgb", [](CZnImage& i) { i.ChangeOverRGB(-300, 0, 300); }, 10, 20, 30, 255, 20, 0},
      // Clamped per pass: cyan takes red to 0, magenta brings it back to 10.
      {"cmy", [](CZnImage& i) { i.ChangeOverCMY(10, 10, 0); }, 100, 100, 0, 120, 80, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CZnImage image(2, 2);
    SetOver(image, c.b, c.g, c.r);
    c.apply(image);
    // Reads pixel (1, 1): one stride down and one 3-byte pixel across.
    const BYTE* p = image.overPixels + image.Stride() + 3;
    EXPECT_EQ(p[0], c.eb);
    EXPECT_EQ(p[1], c.eg);
    EXPECT_EQ(p[2], c.er);
    EXPECT_TRUE(image.overChanged);
  }
}

TEST(OverlayColour, WithoutOverlayShowsItsMessageAndChangesNothing) {
  lumareth::headless::ScopedHeadlessServices services;
  CZnImage image(2, 2);
  image.ChangeOverRGB(1, 2, 3);
  image.ChangeOverHSB(1, 2, 3);
  image.ColorOverAverage(1, 2, 3);
  image.ChangeOverCMY(1, 1, 1);
  // ChangeOverCMY reports three times under the ChangeOverRGB text, once per pass, which gives six
  // messages for four calls.
  const std::vector<std::string> expected = {
      "void CZnImage::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。",
      "void CZnImage::ChangeOverHSB(short hue, short sat, short bri) overPixelsが存在しません。",
      "void CZnImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue) overPixelsが存在しません。",
      "void CZnImage::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。",
      "void CZnImage::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。",
      "void CZnImage::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。",
  };
  EXPECT_EQ(services.boxes.Texts(), expected);
  EXPECT_EQ(services.boxes.Shown()[0].caption, "Lumareth");
  EXPECT_EQ(image.overPixels, nullptr);
  EXPECT_FALSE(image.overChanged);
}

TEST(OverlayColour, AverageMovesEachChannelMeanToTheTarget) {
  CZnImage uniform(3, 3);
  SetOver(uniform, 40, 50, 60);
  // The arguments come in red, green, blue order, while the bytes are stored blue, green, red.
  uniform.ColorOverAverage(200, 100, 10);  // red, green, blue
  const BYTE* p = uniform.overPixels + uniform.Stride() * 2 + 6;
  EXPECT_EQ(p[0], 10);
  EXPECT_EQ(p[1], 100);
  EXPECT_EQ(p[2], 200);

  CZnImage two(2, 1);
  SetOver(two, 0, 0, 0);
  two.overPixels[2] = 10;  // reds 10 and 0: mean 5
  // Red is shifted by target minus mean, 8 − 5 = 3, so 10 → 13 and 0 → 3.
  two.ColorOverAverage(8, 0, 0);
  EXPECT_EQ(two.overPixels[2], 13);
  EXPECT_EQ(two.overPixels[5], 3);
}

TEST(OverlayColour, HsbBrightnessAndNeutralGreys) {
  CZnImage image(1, 1);
  SetOver(image, 0, 0, 0);
  image.ChangeOverHSB(0, 0, 50);
  EXPECT_EQ(image.overPixels[0], 50);
  EXPECT_EQ(image.overPixels[1], 50);
  EXPECT_EQ(image.overPixels[2], 50);
  image.ChangeOverHSB(0, 0, -100);
  EXPECT_EQ(image.overPixels[2], 0) << "brightness clamps at 0";

  // A half turn of hue takes red towards cyan: red falls, green and blue rise.
  CZnImage red(1, 1);
  SetOver(red, 0, 0, 255);
  red.ChangeOverHSB(180, 0, 0);
  EXPECT_LT(red.overPixels[2], 80);
  EXPECT_GT(red.overPixels[1], 80);
  EXPECT_GT(red.overPixels[0], 80);
}

TEST(LightenOver, KeepsTheBrighterByteAndCreatesTheOverlay) {
  CZnImage image(2, 1);
  // After the fill, green holds 200 in the base and the overlay starts out matching it.
  image.FillBase(10, 200, 30);
  image.LightenOver();
  ASSERT_NE(image.overPixels, nullptr);
  EXPECT_EQ(image.overPixels[1], 200);
  SetOver(image, 50, 50, 50);
  // Per byte maximum with the base: blue max(50, 10) = 50, green max(50, 200) = 200, red max(50,
  // 30) = 50.
  image.LightenOver();
  EXPECT_EQ(image.overPixels[0], 50);
  EXPECT_EQ(image.overPixels[1], 200);
  EXPECT_EQ(image.overPixels[2], 50);
  EXPECT_TRUE(image.overChanged);
}

/*
 * Checks how CZnImage turns its planes into what a device shows. Compose blends the base and
 * overlay planes by the mask into pixels. Draw recomposes only when a change flag is set and base,
 * overlay and mask all exist, then clears the flags; at any scale it sends stored rows, which
 * count from the bottom, to device rows from the top. DrawPart and DrawClipped show one rectangle
 * of the picture, and an absent plane is drawn white. Each test draws on a fresh Device and
 * compares its pixels with PixelOf at the stored row that should land there.
 */
#include <gtest/gtest.h>

#include "image/zn_image.h"
#include "platform/gdi/dc.h"
#include "support/image_fixtures.h"

namespace {

// A memory device of w × h pixels, filled with a marker colour so that what
// a draw leaves alone shows.
struct Device {
  CDC dc;
  CBitmap bitmap;
  // Tests compare against this colour to show that a device pixel outside the drawn area was not
  // written.
  static constexpr COLORREF kMarker = RGB(1, 2, 3);
  Device(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(nullptr, w, h);
    // Selecting the bitmap first makes the fill and every later draw land in these w × h pixels.
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, kMarker);
  }
  // GetPixel takes device coordinates, whose row 0 is the top.
  COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
};

// Reads stored row `row`, which counts from the bottom, so callers flip the row when matching a
// device pixel.
COLORREF PixelOf(const CZnImage& image, int x, int row) {
  return RGB(image.GetRed(x, row), image.GetGreen(x, row), image.GetBlue(x, row));
}

}  // namespace

TEST(Compose, BlendsBaseAndOverlayByTheMask) {
  // The expected bytes fit (base × (255 − mask) + over × mask) / 255 truncated: 100, 255, 128
  // gives (12700 + 32640) / 255 = 177.8, stored as 177.
  const struct { BYTE base, over, mask, result; } cases[] = {
      {10, 200, 255, 200}, {10, 200, 0, 10}, {255, 0, 128, 127}, {0, 255, 128, 128},
      {100, 255, 128, 177},
  };
  for (const auto& c : cases) {
    // Two pixels take six bytes and the row is padded to eight, so byte 6 is padding.
    CZnImage image(2, 1);
    image.FillBase(c.base, c.base, c.base);
    image.CopyBaseToOver();
    std::fill(image.overPixels, image.overPixels + 6, c.over);
    image.CopyPixelsToMask();
    std::fill(image.maskPixels, image.maskPixels + 6, c.mask);
    // Filling all eight bytes, padding included, with 0xEE shows exactly which bytes Compose
    // writes.
    std::fill(image.pixels, image.pixels + 8, 0xEE);
    image.Compose();
    // Independent of the code: the integer quotient, by hand per case.
    EXPECT_EQ(image.pixels[0], c.result) << int(c.base) << "/" << int(c.over) << "/" << int(c.mask);
    EXPECT_EQ(image.pixels[5], c.result);
    EXPECT_EQ(image.pixels[6], 0xEE) << "padding is not written";
  }
}

TEST(Compose, WithoutAllThreePlanesDoesNothing) {
  CZnImage image(2, 2, 9, 9, 9);
  image.CopyPixelsToBase();
  image.Compose();  // no overlay, no mask
  EXPECT_EQ(image.GetRed(0, 0), 9);
}

TEST(LazyRecomposition, DrawComposesOnlyWhenAllPlanesExist) {
  Device device(4, 4);
  CZnImage image(2, 2, 0, 0, 0);
  image.FillBase(0, 0, 0);
  image.FillMask(255);  // sets maskChanged; no overlay yet
  image.Draw(&device.dc, 1.0f);
  EXPECT_TRUE(image.maskChanged) << "nothing to compose from: the flag stays";

  image.CopyPixelsToOver();
  std::fill(image.overPixels, image.overPixels + image.PlaneSize(), 200);
  // Writing overPixels directly raises no flag, so the test sets overChanged itself to give the
  // next Draw a changed overlay to recompose from.
  image.overChanged = true;
  image.Draw(&device.dc, 1.0f);
  // One Draw that composes clears all three flags together.
  EXPECT_FALSE(image.maskChanged || image.overChanged || image.baseChanged);
  EXPECT_EQ(image.GetRed(0, 0), 200) << "mask 255 shows the overlay";
  EXPECT_EQ(device.At(0, 0), RGB(200, 200, 200));

  image.FillMask(0);
  image.Compose();
  EXPECT_TRUE(image.maskChanged) << "Compose itself leaves the flags";
}

TEST(Draw, AtScaleOneIsExactAndTopDown) {
  Device device(5, 4);
  CZnImage image(3, 2);
  FillPattern(image);
  image.Draw(&device.dc, 1.0f);
  // With two stored rows, device row y holds stored row 1 − y, so the last stored row appears at
  // the top.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(device.At(x, y), PixelOf(image, x, 1 - y)) << x << "," << y;
  EXPECT_EQ(device.At(3, 0), Device::kMarker) << "nothing beyond the picture";
  EXPECT_EQ(device.At(0, 2), Device::kMarker);
}

TEST(Draw, AtScaleTwoEachPixelBecomesABlock) {
  Device device(6, 4);
  CZnImage image(3, 2);
  FillPattern(image);
  image.Draw(&device.dc, 2.0f);
  // Device pixel (x, y) repeats stored pixel (x / 2, 1 − y / 2): each stored pixel fills a 2 × 2
  // block.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(device.At(x, y), PixelOf(image, x / 2, 1 - y / 2)) << x << "," << y;
}

TEST(Draw, BelowOneSubsamplesFromTheBottomRows) {
  Device device(3, 3);
  CZnImage image(5, 5);
  FillPattern(image);
  image.Draw(&device.dc, 0.5f);
  // 2 × 2: stored rows 0 and 2 and columns 0 and 2; device row 1 is stored row 0.
  EXPECT_EQ(device.At(0, 1), PixelOf(image, 0, 0));
  EXPECT_EQ(device.At(1, 1), PixelOf(image, 2, 0));
  EXPECT_EQ(device.At(0, 0), PixelOf(image, 0, 2));
  EXPECT_EQ(device.At(1, 0), PixelOf(image, 2, 2));
  // 5 × 0.5 = 2.5 truncates to a width of 2, so device column 2 is never drawn.
  EXPECT_EQ(device.At(2, 0), Device::kMarker);
}

TEST(Draw, SubsamplingDividesByTheFloatScale) {
  // 0.1f is a little above 0.1: 1 ÷ 0.1f falls just short of 10, so the
  // columns taken are 0, 9, 19, 29 ... (multiplying by 10 would give 0, 10, 20).
  Device device(10, 1);
  CZnImage image(100, 10);
  // Only channel 2 of stored row 0 gets the column index, so the red value read back names the
  // source column; the ten stored rows give a single device row.
  for (int x = 0; x < 100; ++x) image.pixels[x * 3 + 2] = static_cast<BYTE>(x);
  image.Draw(&device.dc, 0.1f);
  const int expected[] = {0, 9, 19, 29, 39, 49, 59, 69, 79, 89};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(GetRValue(device.At(x, 0)), expected[x]) << x;
}

TEST(Draw, AnAbsentPlaneLeavesWhite) {
  Device device(3, 3);
  CZnImage image(2, 2);
  // No base plane exists yet, so DrawBase paints the 2 × 2 picture area white; (2, 2) lies outside
  // it.
  image.DrawBase(&device.dc, 1.0f);
  EXPECT_EQ(device.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(device.At(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(device.At(2, 2), Device::kMarker);
}

TEST(Draw, MaskIsShownAsAPicture) {
  Device device(2, 1);
  CZnImage image(2, 1);
  image.FillMask(77);
  // Each channel of the drawn pixel is the mask byte.
  image.DrawMask(&device.dc, 1.0f);
  EXPECT_EQ(device.At(1, 0), RGB(77, 77, 77));
}

TEST(DrawPart, ShowsStoredRowsFromTheBottomAtTheOrigin) {
  Device device(12, 6);
  CZnImage image(100, 50);
  FillPattern(image);
  // The rectangle covers columns 10..19 and stored rows 0..4; device row y shows stored row 4 − y,
  // so the rectangle's last stored row is at the top.
  image.DrawPart(&device.dc, CRect(10, 0, 20, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(device.At(x, y), PixelOf(image, 10 + x, 4 - y)) << x << "," << y;
  EXPECT_EQ(device.At(10, 0), Device::kMarker);
  EXPECT_EQ(device.At(0, 5), Device::kMarker);
}

TEST(DrawPart, ARectangleReachingOutsideReadsNothingOutside) {
  Device device(4, 4);
  CZnImage image(2, 2);
  FillPattern(image);
  // The rectangle spans columns 1..3 and stored rows 1..3 of a 2 × 2 picture: device row 2 holds
  // stored row 1, device column 0 holds column 1, and column 3 lies outside, so it comes out
  // white.
  image.DrawPart(&device.dc, CRect(1, 1, 4, 4));
  EXPECT_EQ(device.At(0, 2), PixelOf(image, 1, 1));
  EXPECT_EQ(device.At(2, 2), RGB(255, 255, 255));
}

TEST(DrawClipped, DrawsTheIntersectionAtItsPlace) {
  Device device(8, 8);
  CZnImage image(6, 4);
  FillPattern(image);
  image.DrawClipped(&device.dc, CRect(4, 2, 10, 10));  // holds columns 4-5, top-down rows 2-3
  // Stored rows count up from the bottom of the four-row picture, so top-down row 2 is stored row
  // 1 and row 3 is stored row 0.
  EXPECT_EQ(device.At(4, 2), PixelOf(image, 4, 1));
  EXPECT_EQ(device.At(5, 3), PixelOf(image, 5, 0));
  EXPECT_EQ(device.At(3, 2), Device::kMarker);
  EXPECT_EQ(device.At(4, 1), Device::kMarker);
  EXPECT_EQ(device.At(6, 2), Device::kMarker);

  Device untouched(8, 8);
  // Columns 6..8 lie wholly right of the six-wide picture, so nothing may be drawn.
  image.DrawClipped(&untouched.dc, CRect(6, 0, 9, 4));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(untouched.At(x, y), Device::kMarker);
}

/*
 * Checks CZnImage's layout and plane handling: row strides padded to four bytes, the constructors'
 * byte order and naming, and how the base, overlay and mask planes are copied, filled, freed and
 * reused. Each test compares whole planes, padding included, through PlaneBytes. The last test
 * changes the picture's size between copies, to check that the base block is reused only while it
 * still fits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "image/zn_image.h"
#include "support/image_fixtures.h"

namespace {

// Copies PlaneSize bytes, padding included, so the plane must belong to a picture of this size.
std::vector<BYTE> PlaneBytes(const CZnImage& image, const BYTE* plane) {
  return std::vector<BYTE>(plane, plane + image.PlaneSize());
}

}  // namespace

TEST(ZnImageStride, RoundsThreeBytesPerPixelUpToFour) {
  // stride is 3 × width rounded up to a multiple of 4, so width 5 gives 15, rounded to 16.
  // indexStride rounds width itself up to a multiple of 4, so 5 gives 8 and 9 gives 12.
  const struct { int width; int stride; int indexStride; } cases[] = {
      {1, 4, 4}, {2, 8, 4}, {3, 12, 4}, {4, 12, 4}, {5, 16, 8}, {6, 20, 8}, {8, 24, 8}, {9, 28, 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CZnImage::StrideOf(c.width), c.stride) << "width " << c.width;
    EXPECT_EQ(CZnImage::IndexStrideOf(c.width), c.indexStride) << "width " << c.width;
  }
}

TEST(ZnImageConstruction, DefaultIsEmpty) {
  CZnImage image;
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.basePixels, nullptr);
  EXPECT_EQ(image.overPixels, nullptr);
  EXPECT_EQ(image.maskPixels, nullptr);
  EXPECT_EQ(image.dibHandle, nullptr);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.height, 0);
  EXPECT_EQ(image.bytesPerPixel, 0);
  EXPECT_EQ(image.bitsPerPixel, 0);
  EXPECT_FALSE(image.maskChanged || image.overChanged || image.baseChanged);
  EXPECT_EQ(image.name, "");
}

TEST(ZnImageConstruction, SolidColourTakesRedFirstAndStoresBlueFirst) {
  CZnImage one(1, 1, 255, 0, 0);
  // Red 255 comes first in the arguments but last in storage; width 1 has stride 4, so one padding
  // byte follows.
  EXPECT_EQ(PlaneBytes(one, one.pixels), (std::vector<BYTE>{0, 0, 255, 0}));
  EXPECT_EQ(one.name, "ベタ画像");
  EXPECT_EQ(one.bytesPerPixel, 3);
  EXPECT_EQ(one.bitsPerPixel, 24);

  // Two rows of two pixels: stride 8, the last two bytes of each row padding.
  CZnImage two(2, 2, 1, 2, 3);
  EXPECT_EQ(PlaneBytes(two, two.pixels),
            (std::vector<BYTE>{3, 2, 1, 3, 2, 1, 0, 0, 3, 2, 1, 3, 2, 1, 0, 0}));
}

TEST(ZnImageConstruction, BlackImageIsZeroAndUnnamed) {
  CZnImage image(5, 3);
  // Width 5 has stride 16; 3 rows make 48 bytes.
  EXPECT_EQ(image.PlaneSize(), 48u);
  EXPECT_EQ(PlaneBytes(image, image.pixels), std::vector<BYTE>(48, 0));
  EXPECT_EQ(image.name, "");
}

TEST(ZnImageConstruction, UnallocatableSizeRaisesOutOfMemory) {
  // A negative width and a 100000 × 100000 plane, 3 × 10^10 bytes by stride, both throw.
  EXPECT_THROW(CZnImage(-1, 10), std::bad_alloc);
  EXPECT_THROW(CZnImage(100000, 100000), std::bad_alloc);
}

TEST(ZnImagePlanes, CopiesTakeEveryByteIncludingPadding) {
  CZnImage image(3, 2);
  // Every byte, padding included, gets a distinct value, so a copy that left out the padding would
  // show.
  for (std::size_t i = 0; i < image.PlaneSize(); ++i) image.pixels[i] = static_cast<BYTE>(i + 1);
  const auto original = PlaneBytes(image, image.pixels);

  image.CopyPixelsToBase();
  image.CopyPixelsToOver();
  image.CopyPixelsToMask();
  ASSERT_NE(image.basePixels, nullptr);
  EXPECT_EQ(PlaneBytes(image, image.basePixels), original);
  EXPECT_EQ(PlaneBytes(image, image.overPixels), original);
  EXPECT_EQ(PlaneBytes(image, image.maskPixels), original);
  EXPECT_NE(image.basePixels, image.pixels) << "a copy is a plane of its own";

  image.overPixels[0] = 200;
  image.CopyOverToBase();
  EXPECT_EQ(image.basePixels[0], 200);
  image.CopyOverToPixels();
  EXPECT_EQ(image.pixels[0], 200);
  // The plain copies are expected to leave all three changed flags clear.
  EXPECT_FALSE(image.maskChanged || image.overChanged || image.baseChanged);
}

TEST(ZnImagePlanes, CopyFromAbsentSourceChangesNothing) {
  CZnImage empty;
  empty.CopyPixelsToBase();
  EXPECT_EQ(empty.basePixels, nullptr);

  CZnImage image(2, 2);
  image.CopyPixelsToBase();
  BYTE* base = image.basePixels;
  image.CopyOverToBase();  // no overlay: the base is neither freed nor replaced
  EXPECT_EQ(image.basePixels, base);
  // Without an overlay the pixels plane is kept as well.
  image.CopyOverToPixels();
  EXPECT_NE(image.pixels, nullptr);
}

TEST(ZnImagePlanes, CopyBaseToOverWritesIntoAnExistingOverlay) {
  CZnImage image(2, 2, 10, 20, 30);
  image.CopyPixelsToOver();
  BYTE* over = image.overPixels;
  // FillBase takes blue first, unlike FillColor, so the overlay's first bytes read 1, 2, 3.
  image.FillBase(1, 2, 3);
  image.CopyBaseToOver();
  EXPECT_EQ(image.overPixels, over) << "the overlay keeps its block";
  EXPECT_EQ(image.overPixels[0], 1);
  EXPECT_EQ(image.overPixels[1], 2);
  EXPECT_EQ(image.overPixels[2], 3);

  image.FreeOver();
  image.CopyBaseToOver();
  ASSERT_NE(image.overPixels, nullptr) << "allocated when absent";
  EXPECT_EQ(image.overPixels[0], 1);
}

TEST(ZnImagePlanes, FillBaseTakesBlueFirstAndLeavesPaddingZero) {
  CZnImage image(1, 2, 9, 9, 9);
  image.FillBase(1, 2, 3);
  // Width 1 has stride 4, so each row ends with one zero padding byte.
  EXPECT_EQ(PlaneBytes(image, image.basePixels), (std::vector<BYTE>{1, 2, 3, 0, 1, 2, 3, 0}));

  CZnImage empty;
  empty.FillBase(255, 255, 255);
  EXPECT_EQ(empty.basePixels, nullptr) << "no picture, no base";
}

TEST(ZnImagePlanes, FreeingAbsentPlanesIsHarmless) {
  CZnImage image(2, 2);
  image.FreeBase();
  image.FreeOver();
  image.FreeMask();
  EXPECT_TRUE(image.IsBaseNull() && image.IsOverNull() && image.IsMaskNull());
  image.CopyPixelsToBase();
  EXPECT_FALSE(image.IsBaseNull());
  image.FreeBase();
  EXPECT_TRUE(image.IsBaseNull());
}

TEST(ZnImagePlanes, CopyToBaseReusesItsBlockOnlyWhileTheSizeHolds) {
  // Every step fills the picture with a new pattern (padding included), so a
  // base holding bytes of an earlier picture or size shows.
  CZnImage image(3, 2);
  BYTE next = 1;
  auto fill = [&] {
    for (std::size_t i = 0; i < image.PlaneSize(); ++i) image.pixels[i] = next++;
  };
  fill();
  image.CopyPixelsToBase();
  const BYTE* first = image.basePixels;
  fill();
  image.CopyPixelsToBase();
  // Reuse of the block is checked through its address; the content check follows.
  EXPECT_EQ(image.basePixels, first) << "the same size copies into the same block";
  EXPECT_EQ(PlaneBytes(image, image.basePixels), PlaneBytes(image, image.pixels));

  // A larger picture that kept the small base (a resize reads the base): the
  // copy needs a fresh block (the sanitizers see a write past the old one).
  image.ScaleBilinear(7, 5);
  ASSERT_EQ(image.width, 7);
  fill();
  image.CopyPixelsToBase();
  EXPECT_EQ(PlaneBytes(image, image.basePixels), PlaneBytes(image, image.pixels));

  // A smaller cut that kept the large base: a fresh block of its own size.
  image.CutOut(1, 1, 2, 2);
  ASSERT_EQ(image.width, 2);
  fill();
  image.CopyPixelsToBase();
  EXPECT_EQ(PlaneBytes(image, image.basePixels), PlaneBytes(image, image.pixels));

  // A base made another way is never taken for the copied block.
  image.FreeBase();
  image.FillBase(9, 9, 9);
  fill();
  image.CopyPixelsToBase();
  EXPECT_EQ(PlaneBytes(image, image.basePixels), PlaneBytes(image, image.pixels));
}

/*
 * Tests CZnImage's pixel access, channel means, reallocation and tile pasting. MakeTile writes a
 * snapshot tile whose blue and green bytes record each pixel's column and stored row, so reading
 * those two channels back with SourceAt after a paste tells which tile pixel landed at each
 * destination. Each paste test builds its tile in a fresh TempDir, and each picture starts black
 * unless given a fill colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/zn_image.h"
#include "platform/base/file.h"
#include "support/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

// A tile of `size` whose pixels say where they came from: blue = column,
// green = stored row, red = 200.
std::string MakeTile(const TempDir& dir, int size) {
  CZnImage tile(size, size);
  const int stride = tile.Stride();
  for (int v = 0; v < size; ++v)
    for (int u = 0; u < size; ++u) {
      // A pixel is three bytes at v * stride + u * 3 in blue, green, red order; the casts stay
      // exact because tiles here are at most 30 pixels wide.
      tile.pixels[v * stride + u * 3] = static_cast<BYTE>(u);
      tile.pixels[v * stride + u * 3 + 1] = static_cast<BYTE>(v);
      tile.pixels[v * stride + u * 3 + 2] = 200;
    }
  const std::string path = dir.file("tile" + std::to_string(size) + ".tmp");
  tile.SaveSnapshot(path);
  return path;
}

struct Source { int u; int v; };

Source SourceAt(const CZnImage& image, int x, int row) {
  return {image.GetBlue(x, row), image.GetGreen(x, row)};
}

}  // namespace

TEST(ChannelMeans, AreIntegerQuotientsPerChannel) {
  CZnImage image(2, 1);
  image.pixels[2] = 1;  // red of pixel 0
  image.pixels[5] = 2;  // red of pixel 1
  image.pixels[1] = 10;
  image.pixels[4] = 11;
  image.pixels[0] = 255;
  // Each mean is the integer quotient over both pixels: red (1 + 2) / 2 = 1, green (10 + 11) / 2 =
  // 10, blue (255 + 0) / 2 = 127.
  EXPECT_EQ(image.GetMeanRed(), 1);
  EXPECT_EQ(image.GetMeanGreen(), 10);
  EXPECT_EQ(image.GetMeanBlue(), 127);
  EXPECT_EQ(image.GetRed(1, 0), 2);
  EXPECT_EQ(image.GetGreen(1, 0), 11);
  EXPECT_EQ(image.GetBlue(0, 0), 255);
}

TEST(ChannelMeans, DoNotOverflowOnLargePictures) {
  // A red sum of 9,000,000 × 255 = 2,295,000,000 exceeds 2,147,483,647.
  CZnImage image(3000, 3000, 255, 128, 1);  // 9 million pixels: past a 32-bit sum
  EXPECT_EQ(image.GetMeanRed(), 255);
  EXPECT_EQ(image.GetMeanGreen(), 128);
  EXPECT_EQ(image.GetMeanBlue(), 1);
  CZnImage empty;
  EXPECT_EQ(empty.GetMeanRed(), 0) << "no pixels, no division";
}

TEST(AllocatePixels, GivesABlackPictureOfTheNewSize) {
  CZnImage image(4, 4, 9, 9, 9);
  image.CopyPixelsToMask();
  image.AllocatePixels(5, 2);
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 2);
  // A 5 × 2 plane is 32 bytes because each 15-byte row is padded to a 16-byte stride, and the
  // padding must be zero too.
  EXPECT_EQ(std::vector<BYTE>(image.pixels, image.pixels + image.PlaneSize()),
            std::vector<BYTE>(32, 0));
  EXPECT_TRUE(image.IsMaskNull()) << "a mask of the old size cannot stay";
}

TEST(PasteTile, EachTurnTakesTheRightSourcePixel) {
  TempDir dir;
  const int n = 4;
  const std::string tile = MakeTile(dir, n);
  // For each turn: the tile pixel (u, v) that lands on (column c, stored row r).
  const struct {
    const char* name;
    void (CZnImage::*paste)(int, int, int, const std::string&);
    Source (*expected)(int c, int r, int n);
  } cases[] = {
      {"upright", &CZnImage::PasteTile, [](int c, int r, int) { return Source{c, r}; }},
      {"90", &CZnImage::PasteTileRotated90, [](int c, int r, int n) { return Source{n - 1 - r, c}; }},
      {"180", &CZnImage::PasteTileRotated180,
       [](int c, int r, int n) { return Source{n - 1 - c, n - 1 - r}; }},
      {"270", &CZnImage::PasteTileRotated270, [](int c, int r, int n) { return Source{r, n - 1 - c}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CZnImage image(6, 6);
    (image.*c.paste)(1, 2, n, tile);
    for (int r = 0; r < n; ++r)
      for (int col = 0; col < n; ++col) {
        const Source want = c.expected(col, r, n);
        const Source got = SourceAt(image, 1 + col, 2 + r);
        EXPECT_EQ(got.u, want.u) << "at " << col << "," << r;
        EXPECT_EQ(got.v, want.v) << "at " << col << "," << r;
      }
    // Pixel (0, 0) lies outside the tile, which spans columns 1 to 4 and rows 2 to 5.
    EXPECT_EQ(image.GetRed(0, 0), 0) << "outside the tile stays black";
  }
}

TEST(PasteTile, QuarterTurnPutsTheTopRowOnTheRight) {
  // Top row (stored row size-1) red, bottom row blue; all else black.
  TempDir dir;
  const int n = 3;
  CZnImage tile(n, n);
  for (int u = 0; u < n; ++u) {
    // Stored row n − 1 is the top row.
    tile.pixels[(n - 1) * tile.Stride() + u * 3 + 2] = 255;
    tile.pixels[u * 3] = 255;
  }
  tile.SaveSnapshot(dir.file("t.tmp"));
  CZnImage image(n, n);
  image.PasteTileRotated90(0, 0, n, dir.file("t.tmp"));
  for (int r = 0; r < n; ++r) {
    EXPECT_EQ(image.GetRed(n - 1, r), 255);
    EXPECT_EQ(image.GetBlue(0, r), 255);
  }
  CZnImage left(n, n);
  left.PasteTileRotated270(0, 0, n, dir.file("t.tmp"));
  for (int r = 0; r < n; ++r) EXPECT_EQ(left.GetRed(0, r), 255);
}

TEST(PasteTile, PartsOutsideThePictureAreCutOff) {
  TempDir dir;
  const std::string tile = MakeTile(dir, 30);
  CZnImage image(40, 20);
  image.PasteTile(30, 5, 30, tile);  // 10 columns and 15 rows fit
  EXPECT_EQ(image.GetRed(30, 5), 200);
  // Destination (39, 19) is tile pixel (39 − 30, 19 − 5) = (9, 14).
  EXPECT_EQ(image.GetBlue(39, 19), 9);
  EXPECT_EQ(image.GetGreen(39, 19), 14);
  EXPECT_EQ(image.GetRed(29, 5), 0);

  CZnImage corner(10, 10);
  corner.PasteTile(-25, -25, 30, tile);  // only tile pixels 25..29 land
  // With offset −25, destination (0, 0) shows tile (25, 25) and (4, 4) shows tile (29, 29); (5, 5)
  // is past the tile's last pixel.
  EXPECT_EQ(corner.GetBlue(0, 0), 25);
  EXPECT_EQ(corner.GetGreen(4, 4), 29);
  EXPECT_EQ(corner.GetRed(5, 5), 0);
}

TEST(PasteTile, RefusesFilesThatAreNotATileOfThatSize) {
  TempDir dir;
  const std::string tile = MakeTile(dir, 4);
  CZnImage image(8, 8, 1, 1, 1);
  EXPECT_THROW(image.PasteTile(0, 0, 5, tile), CFileException) << "header says 4";
  EXPECT_THROW(image.PasteTile(0, 0, 4, dir.file("missing.tmp")), CFileException);
  auto bytes = ReadBytes(tile);
  bytes.pop_back();
  WriteBytes(dir.file("cut.tmp"), bytes);
  EXPECT_THROW(image.PasteTile(0, 0, 4, dir.file("cut.tmp")), CFileException);
  // All three failures leave the fill colour 1 untouched.
  EXPECT_EQ(image.GetRed(0, 0), 1) << "nothing pasted";
}

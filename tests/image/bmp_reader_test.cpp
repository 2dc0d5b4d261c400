/*
 * Tests loading a BMP into an image's overlay, mask or base, or merging it into the mask. Each
 * test writes a file built field by field into a temporary directory and runs under headless
 * services that record message boxes. The tests check where pixels land, how palettes and row
 * padding are read, progress reporting, pixel composition, and which message each kind of bad file
 * shows. On refusal nothing may change, and missing files, pipes and devices throw CFileException.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/file.h"
#include "platform/base/progress.h"
#include "platform/headless/scripted_services.h"
#include "res/string_table.h"
#include "support/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

// Must match the recorded box texts byte for byte: the size-mismatch message and the
// unsupported-format message.
const std::string kSizeDiffers =
    "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。";
const std::string kUnsupported = "非対応のファイル形式です。\nファイルを読み込むことができません。";

// A BMP built field by field, so a test can spoil any one of them.
struct BmpLayout {
  int width = 4;
  int height = 3;  // negative: stored top row first
  int bits = 24;
  std::uint32_t headerSize = 40;
  std::uint32_t compression = 0;
  std::uint32_t colours = 0;  // 8 bits: 0 means 256
  int planes = 1;
  char sig0 = 'B', sig1 = 'M';
  long offBitsShift = 0;   // added to the true offset
  long truncateBy = 0;     // bytes cut off the end
  // Pixel (x, stored row r) as (B, G, R) for 24 bits, or its index for 8 bits.
  std::function<std::uint32_t(int, int)> pixel = [](int x, int r) {
    return static_cast<std::uint32_t>(PatternByte(x, r, 0) | PatternByte(x, r, 1) << 8 |
                                      PatternByte(x, r, 2) << 16);
  };
};

// Writes a 14-byte file header, the 40 info-header fields, the palette, then the rows in stored
// order. Size and offset fields are computed from the true layout before any spoiling. Depths
// other than 8 and 24 get rows of zeros.
std::vector<BYTE> BuildBmp(const BmpLayout& s) {
  const int rows = s.height < 0 ? -s.height : s.height;
  const std::uint32_t paletteCount = s.bits == 8 ? (s.colours ? s.colours : 256) : 0;
  // Row length is the bit count rounded up to whole 32-bit words, in bytes. Width 4 at 24 bits:
  // (96 + 31) >> 3 = 15, and & ~3 gives 12. Width 6 at 8 bits: (48 + 31) >> 3 = 9, which gives 8.
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(s.width) * s.bits + 31) >> 3) & ~3u;
  // Pixels start right after both headers and a palette of 4 bytes per entry. An 8-bit file with
  // colours 0 gets 256 entries: 14 + 40 + 1024.
  const std::uint32_t offBits = 14 + s.headerSize + paletteCount * 4;
  std::vector<BYTE> f;
  f.push_back(static_cast<BYTE>(s.sig0));
  f.push_back(static_cast<BYTE>(s.sig1));
  // The size field always states the untruncated length, so a cut file still claims its full size.
  PutLE(f, offBits + rowBytes * rows, 4);
  PutLE(f, 0, 4);
  PutLE(f, static_cast<std::uint32_t>(offBits + s.offBitsShift), 4);
  PutLE(f, s.headerSize, 4);
  PutLE(f, static_cast<std::uint32_t>(s.width), 4);
  PutLE(f, static_cast<std::uint32_t>(s.height), 4);
  PutLE(f, static_cast<std::uint32_t>(s.planes), 2);
  PutLE(f, static_cast<std::uint32_t>(s.bits), 2);
  PutLE(f, s.compression, 4);
  PutLE(f, rowBytes * rows, 4);
  PutLE(f, 0, 4);
  PutLE(f, 0, 4);
  PutLE(f, s.colours, 4);
  PutLE(f, 0, 4);
  // A larger headerSize pads the header with zeros. A smaller one, such as 12, cuts off fields
  // already written, which makes the "short header" case.
  f.resize(14 + s.headerSize, 0);  // longer headers: zero tail
  // Palette entry i is (i, 255 − i, i / 2, 0), so a test can work out the colour of any index.
  // Index 4, for example, reads back as 4, 251, 2.
  for (std::uint32_t i = 0; i < paletteCount; ++i) {
    f.push_back(static_cast<BYTE>(i));
    f.push_back(static_cast<BYTE>(255 - i));
    f.push_back(static_cast<BYTE>(i / 2));
    f.push_back(0);
  }
  for (int r = 0; r < rows; ++r) {
    std::vector<BYTE> row(rowBytes, 0);
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t v = s.pixel(x, r);
      if (s.bits == 24) {
        row[x * 3] = static_cast<BYTE>(v);
        row[x * 3 + 1] = static_cast<BYTE>(v >> 8);
        row[x * 3 + 2] = static_cast<BYTE>(v >> 16);
      } else if (s.bits == 8) {
        row[x] = static_cast<BYTE>(v);
      }
    }
    f.insert(f.end(), row.begin(), row.end());
  }
  // Never cuts below zero bytes, even when truncateBy is larger than the file.
  f.resize(f.size() - std::min<std::size_t>(f.size(), s.truncateBy));
  return f;
}

// Each test gets a fresh temporary directory and headless services whose message boxes are
// recorded in services.boxes. Write rebuilds the file under the given name and returns its path.
struct BmpReader : ::testing::Test {
  TempDir dir;
  lumareth::headless::ScopedHeadlessServices services;
  std::string Write(const BmpLayout& layout, const std::string& name = "f.bmp") {
    WriteBytes(dir.file(name), BuildBmp(layout));
    return dir.file(name);
  }
};

}  // namespace

TEST_F(BmpReader, TwentyFourBitFileIntoTheOverlayComposes) {
  CZnImage image(4, 3);
  image.FillBase(0, 0, 0);
  image.FillMask(255);
  // The base is black and the mask 255, so the composed red at (2, 1) must equal the overlay's red
  // byte.
  image.LoadBmpToOver(Write({}));
  ASSERT_NE(image.overPixels, nullptr);
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 4; ++x)
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(image.overPixels[r * 12 + x * 3 + k], PatternByte(x, r, k));
  EXPECT_EQ(image.GetRed(2, 1), PatternByte(2, 1, 2)) << "mask 255 composes to the overlay";
  EXPECT_TRUE(services.boxes.Shown().empty());
}

TEST_F(BmpReader, EightBitWidthSixKeepsRowsAligned) {
  BmpLayout layout;
  // Each stored row is 8 bytes: 6 indices plus 2 padding bytes. The reader must skip the padding,
  // or every later row shifts by two.
  layout.width = 6;  // index rows of 8 bytes
  layout.bits = 8;
  layout.pixel = [](int x, int r) { return static_cast<std::uint32_t>(x * 20 + r * 3 + 1); };
  // The image is built without a fill, so the base stays zero and its first byte must stay 0 after
  // the load.
  CZnImage image(6, 3);
  image.LoadBmpToOver(Write(layout));
  ASSERT_NE(image.overPixels, nullptr);
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 6; ++x) {
      const int i = x * 20 + r * 3 + 1;
      const BYTE* p = image.overPixels + r * image.Stride() + x * 3;
      EXPECT_EQ(p[0], i);
      EXPECT_EQ(p[1], 255 - i);
      EXPECT_EQ(p[2], i / 2);
    }
  EXPECT_EQ(image.pixels[0], 0) << "no base: no composition";
}

TEST_F(BmpReader, LongerHeadersAndShortPalettesReadTheRightColours) {
  BmpLayout layout;
  layout.bits = 8;
  // The palette starts at 14 + 124 = 138 and has only the 16 entries the colours field gives.
  layout.headerSize = 124;  // a V5 header: the palette follows it, not offset 54
  layout.colours = 16;
  layout.pixel = [](int x, int) { return static_cast<std::uint32_t>(x + 3); };
  CZnImage image(4, 3);
  image.FillMask(0);
  ASSERT_TRUE(image.LoadBmpToMask(Write(layout)));
  // Column 1 holds index 1 + 3 = 4, so the palette rule gives 4, 251 and 2.
  const BYTE* p = image.maskPixels + 1 * 3;  // column 1: index 4
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(p[1], 251);
  EXPECT_EQ(p[2], 2);
}

TEST_F(BmpReader, LoadToMaskReportsProgressAndReplacesTheMask) {
  // Counts each progress call. A 3-row file must show progress once, set a top of 3 and step once
  // per row.
  struct Counting : ProgressSink {
    int steps = 0, shown = 0, high = -1;
    std::string text;
    void ShowProgress() override { ++shown; }
    void SetProgressText(const std::string& t) override { text = t; }
    void SetProgressRange(int, int h) override { high = h; }
    void SetProgressPos(int) override { ++steps; }
  } progress;
  SetProgressSink(&progress);
  CZnImage image(4, 3);
  EXPECT_TRUE(image.LoadBmpToMask(Write({})));
  // The sink is cleared before the checks, so a failed expectation cannot leave it pointing at
  // this stack object.
  SetProgressSink(nullptr);
  EXPECT_EQ(progress.shown, 1);
  EXPECT_EQ(progress.text, "マスクを開く");
  EXPECT_EQ(progress.high, 3);
  EXPECT_EQ(progress.steps, 3);
  // Byte 5 is pixel 1, channel 2 of the first row in memory, taken from stored row 0.
  EXPECT_EQ(image.maskPixels[5], PatternByte(1, 0, 2));
  EXPECT_FALSE(image.maskChanged) << "the caller decides what to redraw";
}

TEST_F(BmpReader, SizeMismatchAndTopDownFilesShowTheSizeMessage) {
  BmpLayout topDown;
  topDown.height = -3;
  BmpLayout wide;
  wide.width = 5;
  // A negative height and a width that differs from the image both count as a size mismatch. The
  // loop resets the boxes so each file is judged alone.
  for (const BmpLayout& layout : {topDown, wide}) {
    services.boxes.Clear();
    const std::string path = Write(layout);
    CZnImage image(4, 3);
    image.FillMask(9);
    image.CopyPixelsToOver();
    BYTE* over = image.overPixels;
    image.LoadBmpToOver(path);
    EXPECT_FALSE(image.LoadBmpToMask(path));
    EXPECT_FALSE(image.MergeBmpToMask(path, 1));
    // Each of the three loaders shows the size message once. The overlay keeps its old buffer and
    // the mask keeps 9.
    EXPECT_EQ(services.boxes.Texts(), std::vector<std::string>(3, kSizeDiffers));
    EXPECT_EQ(image.overPixels, over);
    EXPECT_EQ(image.maskPixels[0], 9);
  }
}

TEST_F(BmpReader, OtherDepthsAreRefusedAndChangeNothing) {
  BmpLayout four;
  four.bits = 4;
  const std::string path = Write(four);
  CZnImage image(4, 3);
  image.FillMask(9);
  EXPECT_FALSE(image.LoadBmpToMask(path));
  // Only the mask loader's message is in the list at this point. The merge is then checked only
  // for leaving the mask alone.
  EXPECT_EQ(services.boxes.Texts(), std::vector<std::string>{kUnsupported});
  EXPECT_EQ(image.maskPixels[0], 9);
  EXPECT_FALSE(image.MergeBmpToMask(path, 0));
  EXPECT_EQ(image.maskPixels[0], 9);

  services.boxes.Clear();
  image.LoadBmpToOver(path);
  // The overlay loader shows nothing here, and the image never had an overlay, so it stays null.
  EXPECT_TRUE(services.boxes.Shown().empty()) << "the overlay reader stays silent";
  EXPECT_EQ(image.overPixels, nullptr);
}

TEST_F(BmpReader, MergeTakesTheDarkerOrTheLighterOfEveryByte) {
  BmpLayout white;
  white.pixel = [](int, int) { return 0xFFFFFFu; };
  const std::string path = Write(white);
  CZnImage image(4, 3);
  // Makes a horizontal mask gradient, so the lighter-or-darker choice shows in every byte.
  image.MaskGradientHorizontal(0, 3, 0, 90);
  const std::vector<BYTE> before(image.maskPixels, image.maskPixels + image.PlaneSize());
  // Mode 1 keeps the darker byte, so merging pure white changes nothing.
  EXPECT_TRUE(image.MergeBmpToMask(path, 1));
  EXPECT_EQ(std::vector<BYTE>(image.maskPixels, image.maskPixels + image.PlaneSize()), before);
  // Mode 0 keeps the lighter byte, so every byte of all 4 × 3 pixels becomes 255.
  EXPECT_TRUE(image.MergeBmpToMask(path, 0));
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(image.maskPixels[r * 12 + x], 255);
}

TEST_F(BmpReader, AddedPictureComposesWithAWhiteOverlayAndAHalfMask) {
  BmpLayout layout;
  layout.pixel = [](int x, int) {
    const std::uint32_t v = x == 0 ? 0 : x == 1 ? 100 : 255;
    return v | v << 8 | v << 16;
  };
  // The image starts empty. LoadBmpToBase takes its size from the file and sets a white overlay, a
  // mask of 128 and maskChanged. The pixels stay null until Draw composes them.
  CZnImage image;
  ASSERT_TRUE(image.LoadBmpToBase(Write(layout)));
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.pixels, nullptr) << "the picture waits for the next draw";
  EXPECT_EQ(image.overPixels[0], 255);
  EXPECT_EQ(image.maskPixels[0], 128);
  EXPECT_TRUE(image.maskChanged);

  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(nullptr, 4, 3);
  dc.SelectObject(&bitmap);
  // Draw composes the pixels and paints them into the selected bitmap, as the GetPixel check then
  // shows.
  image.Draw(&dc, 1.0f);
  // (base × 127 + 255 × 128) / 255, by hand: 0 → 128, 100 → 177, 255 → 255.
  EXPECT_EQ(image.GetRed(0, 0), 128);
  EXPECT_EQ(image.GetRed(1, 0), 177);
  EXPECT_EQ(image.GetRed(2, 0), 255);
  EXPECT_EQ(GetRValue(dc.GetPixel(1, 2)), 177);
}

TEST_F(BmpReader, AnAddedPictureNotYetDrawnIsComposedWhenSaved) {
  LoadImagingLibraries();
  BmpLayout layout;
  layout.pixel = [](int, int) { return 100u | 100u << 8 | 100u << 16; };
  CZnImage image;
  ASSERT_TRUE(image.LoadBmpToBase(Write(layout)));
  ASSERT_EQ(image.pixels, nullptr);
  // Saving must compose the pixels first: 100 gives (12700 + 32640) / 255 = 177 when the file is
  // read back.
  ASSERT_TRUE(image.SaveFileAs(dir.file("added.bmp"), kSaveBmp));
  CZnImage back;
  ASSERT_TRUE(back.LoadFile(dir.file("added.bmp")));
  EXPECT_EQ(back.GetRed(3, 2), 177) << "(100 × 127 + 255 × 128) / 255";
}

TEST_F(BmpReader, DamagedFilesShowTheFormatMessageAndChangeNothing) {
  // Each layout spoils one field or the byte count. A shift of 1000 points past the end, 5 or 2
  // missing bytes cut into the last row, and 300 colours exceed the 256 an 8-bit file can index.
  BmpLayout sig, comp, planes, header, off, cut, zero, huge, palette, eightCut;
  sig.sig0 = 'X';
  comp.compression = 1;  // run-length coded
  planes.planes = 2;
  header.headerSize = 12;
  off.offBitsShift = 1000;
  cut.truncateBy = 5;
  zero.width = 0;
  huge.width = 1 << 20;
  huge.pixel = [](int, int) { return 0u; };
  palette.bits = 8;
  palette.colours = 300;
  eightCut.bits = 8;
  eightCut.truncateBy = 2;
  const struct { const char* what; BmpLayout layout; } cases[] = {
      {"signature", sig}, {"compressed", comp}, {"planes", planes}, {"short header", header},
      {"offset past end", off}, {"rows cut", cut}, {"zero width", zero},
      {"absurd width", huge}, {"palette too long", palette}, {"8-bit rows cut", eightCut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services.boxes.Clear();
    BmpLayout layout = c.layout;
    if (c.layout.width == (1 << 20)) {
      // Only the header: the rows would be absurd to write.
      auto bytes = BuildBmp([&] { BmpLayout h = layout; h.width = 1; return h; }());
      for (int i = 0; i < 4; ++i) bytes[18 + i] = static_cast<BYTE>((1u << 20) >> (8 * i));
      WriteBytes(dir.file("bad.bmp"), bytes);
    } else {
      Write(layout, "bad.bmp");
    }
    const std::string path = dir.file("bad.bmp");
    // The image has a base colour, a mask of 9 and an overlay copy, so any partial load would show
    // in one of them.
    CZnImage image(4, 3, 1, 2, 3);
    image.FillMask(9);
    image.CopyPixelsToOver();
    BYTE* over = image.overPixels;
    image.LoadBmpToOver(path);
    EXPECT_FALSE(image.LoadBmpToMask(path));
    EXPECT_FALSE(image.MergeBmpToMask(path, 0));
    EXPECT_FALSE(image.LoadBmpToBase(path));
    // All four loaders show the format message once here, unlike the silent overlay refusal of a
    // 4-bit depth. Afterwards width, mask, overlay and base must all be unchanged.
    EXPECT_EQ(services.boxes.Texts(), std::vector<std::string>(4, kUnsupported));
    EXPECT_EQ(image.overPixels, over);
    EXPECT_EQ(image.maskPixels[0], 9);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.basePixels, nullptr);
  }
}

TEST_F(BmpReader, AMissingFileRaisesTheFileError) {
  CZnImage image(4, 3);
  // A missing file throws CFileException from each loader instead of showing a box.
  EXPECT_THROW(image.LoadBmpToOver(dir.file("none.bmp")), CFileException);
  EXPECT_THROW(image.LoadBmpToMask(dir.file("none.bmp")), CFileException);
  EXPECT_THROW(image.LoadBmpToBase(dir.file("none.bmp")), CFileException);
  EXPECT_TRUE(services.boxes.Shown().empty());
}

TEST_F(BmpReader, APipeOrADeviceNamedBmpIsRefusedAtOnceLikeAMissingFile) {
  // A pipe without a writer would block a plain open for ever.
  ASSERT_EQ(mkfifo(dir.file("pipe.bmp").c_str(), 0600), 0);
  for (const std::string& path : {dir.file("pipe.bmp"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    CZnImage image(4, 3);
    image.FillMask(9);
    EXPECT_THROW(image.LoadBmpToOver(path), CFileException);
    EXPECT_THROW(image.LoadBmpToMask(path), CFileException);
    EXPECT_THROW(image.MergeBmpToMask(path, 0), CFileException);
    EXPECT_THROW(image.LoadBmpToBase(path), CFileException);
    EXPECT_EQ(image.maskPixels[0], 9);
  }
  EXPECT_TRUE(services.boxes.Shown().empty());
}

// Loads into spare planes: the spare is used only when its size is the
// picture's, every byte of it is written (nothing of the earlier picture
// shows, row padding included), and the bytes are those of a load through the
// library's DIB.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "codec/ik5.h"
#include "image/plane_stock.h"
#include "image/zn_image.h"
#include "support/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

using PlaneReuse = ImagingLibraryTest;

// The picture of a file as the library's DIB holds it, 24-bit rows only.
std::vector<BYTE> DibRows(const std::string& path, int& width, int& height) {
  HGLOBAL dib = Ik5Builtin().IK5FileLoad(path.c_str());
  if (!dib) return {};
  BITMAPINFOHEADER header;
  std::memcpy(&header, GlobalLock(dib), sizeof header);
  width = header.biWidth;
  height = header.biHeight;
  const BYTE* rows = GlobalLock(dib) + kDibHeaderSize;
  std::vector<BYTE> bytes(rows, rows + static_cast<std::size_t>(CZnImage::StrideOf(width)) * height);
  Ik5Builtin().IK5FreeMemory(dib);
  return bytes;
}

std::unique_ptr<BYTE[]> Filled(std::size_t bytes, BYTE value) {
  std::unique_ptr<BYTE[]> plane(new BYTE[bytes]);
  std::memset(plane.get(), value, bytes);
  return plane;
}

}  // namespace

TEST(PlaneStock, TakesOnlyItsOwnSizeAndStaysWithinItsCapacity) {
  PlaneStock stock(2);
  EXPECT_EQ(stock.Take(48), nullptr);
  stock.Put(Filled(48, 1), 48);
  stock.Put(Filled(60, 2), 60);
  stock.Put(Filled(60, 3), 60);  // beyond the capacity: the oldest (48) goes
  EXPECT_EQ(stock.Count(), 2u);
  EXPECT_EQ(stock.Take(48), nullptr);
  EXPECT_EQ(stock.Count(), 1u) << "a miss frees the oldest spare of another size";
  auto b = stock.Take(60);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(stock.Count(), 0u);
  PlaneStock none(0);
  none.Put(Filled(8, 0), 8);
  EXPECT_EQ(none.Count(), 0u);
}

TEST_F(PlaneReuse, ALoadFillsEveryByteOfTheSpareItTakes) {
  TempDir dir;
  // Width 5 pads every row by one byte; the PNG and BMP files go through the
  // library's DIB, the JPEG files straight into the plane.
  const struct {
    const char* name;
    UINT type;
    int width, height;
  } files[] = {{"p.jpg", kSaveJpeg, 5, 4}, {"q.png", kSavePng, 5, 4}, {"r.jpg", kSaveJpeg, 7, 3},
               {"g.bmp", kSaveBmp, 5, 4}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    CZnImage picture(f.width, f.height);
    FillPattern(picture);
    ASSERT_TRUE(picture.SaveFile(dir.file(f.name), f.type, 100));
    int w = 0, h = 0;
    const std::vector<BYTE> expected = DibRows(dir.file(f.name), w, h);
    ASSERT_EQ(w, f.width);

    PlaneStock stock(2);
    const std::size_t bytes = static_cast<std::size_t>(CZnImage::StrideOf(f.width)) * f.height;
    auto spare = Filled(bytes, 0xAB);
    BYTE* const spareAddress = spare.get();
    stock.Put(std::move(spare), bytes);
    stock.Put(Filled(bytes + 4, 0xCD), bytes + 4);
    CZnImage loaded;
    ASSERT_TRUE(loaded.LoadFile(dir.file(f.name), stock));
    EXPECT_EQ(loaded.pixels, spareAddress) << "the spare of the picture's size";
    EXPECT_EQ(std::vector<BYTE>(loaded.pixels, loaded.pixels + bytes), expected)
        << "every byte written, the padding zero";
    EXPECT_EQ(loaded.dibHandle, nullptr);

    loaded.GivePixelsTo(stock);
    EXPECT_EQ(loaded.pixels, nullptr);
    EXPECT_EQ(loaded.width, 0);
    EXPECT_EQ(stock.Take(bytes).get() == spareAddress, true) << "given back";
  }
  EXPECT_EQ(Ik5LiveDibCount(), 0u);
}

TEST_F(PlaneReuse, AFailedLoadLeavesTheImageEmptyAndKeepsTheSpare) {
  TempDir dir;
  CZnImage picture(16, 16, 250, 250, 250);
  ASSERT_TRUE(picture.SaveFile(dir.file("whole.jpg"), kSaveJpeg, 100));
  // The same file cut short: its first rows decode, then the data ends.
  std::FILE* in = std::fopen(dir.file("whole.jpg").c_str(), "rb");
  std::vector<BYTE> data(4096);
  data.resize(std::fread(data.data(), 1, data.size(), in));
  std::fclose(in);
  data.resize(data.size() * 2 / 3);
  std::FILE* out = std::fopen(dir.file("cut.jpg").c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), out);
  std::fclose(out);

  PlaneStock stock(2);
  const std::size_t bytes = static_cast<std::size_t>(CZnImage::StrideOf(16)) * 16;
  stock.Put(Filled(bytes, 7), bytes);
  CZnImage image(3, 3, 1, 2, 3);
  EXPECT_EQ(image.LoadFile(dir.file("cut.jpg"), stock), 0);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.width, 0);
  EXPECT_EQ(image.name, "");
  EXPECT_EQ(stock.Count(), 1u) << "the spare went back";
  EXPECT_EQ(Ik5LiveDibCount(), 0u);
}

TEST_F(PlaneReuse, APlaneNotMadeByTheLoadOrResizedUnderItIsNotGivenBack) {
  TempDir dir;
  CZnImage picture(6, 4);
  FillPattern(picture);
  ASSERT_TRUE(picture.SaveFile(dir.file("a.jpg"), kSaveJpeg, 100));
  PlaneStock stock(2);

  CZnImage made(6, 4);
  made.GivePixelsTo(stock);
  EXPECT_NE(made.pixels, nullptr) << "not from a load";

  CZnImage split;
  ASSERT_TRUE(split.LoadFile(dir.file("a.jpg"), stock));
  split.width = 3;  // as the tiles of a split are cut: the plane is no longer the geometry's
  split.GivePixelsTo(stock);
  EXPECT_NE(split.pixels, nullptr);
  split.width = 6;

  CZnImage reloaded;
  ASSERT_TRUE(reloaded.LoadFile(dir.file("a.jpg"), stock));
  reloaded.AllocatePixels(6, 4);  // another block in its place
  reloaded.GivePixelsTo(stock);
  EXPECT_NE(reloaded.pixels, nullptr);
  EXPECT_EQ(stock.Count(), 0u);
}

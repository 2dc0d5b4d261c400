// The library's handles, its entry-point table and IK5CreateImage.
#include "codec/ik5.h"

#include <gtest/gtest.h>

#include <vector>

#include "codec/ik5_test_util.h"

using namespace ik5test;

namespace {

// True only when all seven entries are null, which is how the binding tests check that
// FreeImagingLibraries cleared the table.
bool TableIsEmpty(const Ik5Table& t) {
  return !t.IK5FileLoad && !t.IK5CreateImage && !t.IK5JpegFileSave && !t.IK5BmpFileSave &&
         !t.IK5PngFileSave && !t.IK5TiffFileSave && !t.IK5FreeMemory;
}

// Counts calls that reach CountingCreate; a test resets it just before the call it measures.
int g_createCalls = 0;
// Has the same signature as IK5CreateImage so it can sit in the table, and forwards to the
// built-in entry so callers still get a real DIB.
HGLOBAL CountingCreate(int w, int h, int bits, BYTE r, BYTE g, BYTE b) {
  ++g_createCalls;
  return Ik5Builtin().IK5CreateImage(w, h, bits, r, g, b);
}

}  // namespace

TEST(Ik5Binding, LoadBindsEveryEntryAndFreeClearsThem) {
  // Freeing first means the test starts from an empty table whatever earlier tests left bound.
  FreeImagingLibraries();
  EXPECT_TRUE(TableIsEmpty(Ik5Entries()));

  LoadImagingLibraries();
  const Ik5Table& t = Ik5Entries();
  const Ik5Table& b = Ik5Builtin();
  EXPECT_EQ(t.IK5FileLoad, b.IK5FileLoad);
  EXPECT_EQ(t.IK5CreateImage, b.IK5CreateImage);
  EXPECT_EQ(t.IK5JpegFileSave, b.IK5JpegFileSave);
  EXPECT_EQ(t.IK5BmpFileSave, b.IK5BmpFileSave);
  EXPECT_EQ(t.IK5PngFileSave, b.IK5PngFileSave);
  EXPECT_EQ(t.IK5TiffFileSave, b.IK5TiffFileSave);
  EXPECT_EQ(t.IK5FreeMemory, b.IK5FreeMemory);
  // Requiring the built-in entries to be non-null keeps the equality checks above from passing
  // only because both sides are null.
  for (auto entry : {(void*)b.IK5FileLoad, (void*)b.IK5CreateImage, (void*)b.IK5JpegFileSave,
                     (void*)b.IK5BmpFileSave, (void*)b.IK5PngFileSave, (void*)b.IK5TiffFileSave,
                     (void*)b.IK5FreeMemory})
    EXPECT_NE(entry, nullptr);

  FreeImagingLibraries();
  EXPECT_TRUE(TableIsEmpty(Ik5Entries()));
  // Rebinds so that later tests find the table loaded.
  LoadImagingLibraries();
}

TEST(Ik5Binding, RebindingReplacesEntriesTestsHaveOverwritten) {
  LoadImagingLibraries();
  Ik5Entries().IK5CreateImage = CountingCreate;
  // Nulling an entry, not only replacing one, checks that rebinding restores cleared entries as
  // well.
  Ik5Entries().IK5FileLoad = nullptr;

  g_createCalls = 0;
  // The Dib guard releases the handle through the built-in free even if an expectation fails.
  Dib dib(Ik5Entries().IK5CreateImage(2, 2, 24, 1, 2, 3));
  EXPECT_TRUE(dib);
  EXPECT_EQ(g_createCalls, 1) << "a wrapper in the table is what callers reach";

  LoadImagingLibraries();  // every module's entries cleared, then bound afresh
  EXPECT_EQ(Ik5Entries().IK5CreateImage, Ik5Builtin().IK5CreateImage);
  EXPECT_EQ(Ik5Entries().IK5FileLoad, Ik5Builtin().IK5FileLoad);
}

TEST(Ik5Handles, LiveCountFollowsAllocationAndRelease) {
  // Counts are compared with their value at the start, because other tests may still hold live
  // DIBs.
  const std::size_t live = Ik5LiveDibCount();
  HGLOBAL a = Ik5Builtin().IK5CreateImage(3, 2, 24, 0, 0, 0);
  HGLOBAL b = Ik5Builtin().IK5CreateImage(1, 1, 24, 0, 0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Ik5LiveDibCount(), live + 2);
  Ik5Builtin().IK5FreeMemory(a);
  EXPECT_EQ(Ik5LiveDibCount(), live + 1);
  Ik5Builtin().IK5FreeMemory(b);
  EXPECT_EQ(Ik5LiveDibCount(), live);
}

TEST(Ik5Handles, ReleasesOfHandlesThatAreNotLiveAreCountedAndIgnored) {
  const std::size_t live = Ik5LiveDibCount();
  const std::size_t bad = Ik5BadReleaseCount();
  HGLOBAL a = Ik5Builtin().IK5CreateImage(4, 4, 24, 9, 9, 9);
  ASSERT_NE(a, nullptr);
  Ik5Builtin().IK5FreeMemory(a);
  // The first release of a live handle is not a bad release.
  EXPECT_EQ(Ik5BadReleaseCount(), bad);

  Ik5Builtin().IK5FreeMemory(a);  // second release of the same handle
  EXPECT_EQ(Ik5BadReleaseCount(), bad + 1);
  int notADib = 0;
  Ik5Builtin().IK5FreeMemory(reinterpret_cast<HGLOBAL>(&notADib));  // never handed out
  EXPECT_EQ(Ik5BadReleaseCount(), bad + 2);
  // A null release leaves the bad-release count unchanged.
  Ik5Builtin().IK5FreeMemory(nullptr);  // nothing to release, like free(nullptr)
  EXPECT_EQ(Ik5BadReleaseCount(), bad + 2);
  EXPECT_EQ(Ik5LiveDibCount(), live);

  // After release, GlobalLock gives null and GlobalSize gives 0 instead of the old bytes.
  EXPECT_EQ(GlobalLock(a), nullptr) << "a released handle gives no bytes";
  EXPECT_EQ(GlobalSize(a), 0u);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(Ik5CreateImage, FillsEveryPixelWithTheColourAndLeavesPaddingZero) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1, 1}, Case{2, 3}, Case{4, 2}, Case{5, 3}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Dib dib(Ik5Builtin().IK5CreateImage(c.width, c.height, 24, 10, 20, 30));
    ASSERT_TRUE(dib);
    // Width 5 gives 15 bytes rounded up to 16, so one zero byte of padding per row; width 4 gives
    // exactly 12 bytes and no padding.
    const std::size_t stride = ((c.width * 3 + 3) / 4) * 4;  // 3 bytes a pixel, rounded to 4
    ASSERT_EQ(GlobalSize(dib.get()), 40 + stride * c.height);
    const BITMAPINFOHEADER h = Header(dib.get());
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, c.width);
    EXPECT_EQ(h.biHeight, c.height);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, BI_RGB);
    const BYTE* bits = GlobalLock(dib.get()) + 40;
    for (int row = 0; row < c.height; ++row) {
      for (std::size_t i = 0; i < stride; ++i) {
        const std::size_t x = i / 3;
        // Pixels are stored blue, green, red, so byte 0 of each pixel is 30. For width 5 with
        // stride 16, i = 15 gives x = 5, a padding byte that must be 0.
        const int expected = x < static_cast<std::size_t>(c.width) ? (i % 3 == 0 ? 30 : i % 3 == 1 ? 20 : 10) : 0;
        EXPECT_EQ(bits[row * stride + i], expected) << "row " << row << " byte " << i;
      }
    }
  }
}

TEST(Ik5CreateImage, RefusesOtherDepthsAndUnusableSizes) {
  struct Case {
    int width, height, bits;
  };
  const std::size_t live = Ik5LiveDibCount();
  // Covers depths other than 24, zero and negative sides, a side of 65536, and 60000 × 60000,
  // whose pixels would need 180000 × 60000 = 10,800,000,000 bytes.
  for (const Case c : {Case{5, 5, 8}, Case{5, 5, 32}, Case{5, 5, 0}, Case{0, 5, 24}, Case{5, 0, 24},
                       Case{-1, 5, 24}, Case{5, -3, 24}, Case{65536, 1, 24}, Case{1, 65536, 24},
                       Case{60000, 60000, 24}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
    EXPECT_EQ(Ik5Builtin().IK5CreateImage(c.width, c.height, c.bits, 1, 2, 3), nullptr);
  }
  // None of the refused calls may leave a live DIB behind.
  EXPECT_EQ(Ik5LiveDibCount(), live);
  // 65535 is accepted while 65536 above is refused, which fixes the width limit between them.
  Dib widest(Ik5Builtin().IK5CreateImage(65535, 1, 24, 0, 0, 0));
  EXPECT_TRUE(widest) << "the largest accepted width";
}

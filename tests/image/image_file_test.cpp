/*
 * Tests how CZnImage loads, saves and measures image files through the Ik5 entry table. Calls
 * rebinds five entries of the table returned by Ik5Entries to wrappers that count or record their
 * arguments and then forward to Ik5Builtin. ScriptedOptions and CountingProgress stand in for the
 * save-options provider and the progress sink. Each is registered by a scope object whose
 * destructor sets the registration back to nullptr. After the operations, Ik5LiveDibCount and
 * Ik5BadReleaseCount confirm that every DIB handle was released exactly once.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "codec/ik5.h"
#include "image/save_options.h"
#include "image/zn_image.h"
#include "platform/base/file.h"
#include "platform/base/progress.h"
#include "support/image_fixtures.h"
#include "support/temp_dir.h"

namespace {

using ImageFile = ImagingLibraryTest;

// True only when both images have a pixel plane and the same geometry and all PlaneSize bytes
// match, padding included; a null plane on either side gives false instead of a comparison.
bool SamePlane(const CZnImage& a, const CZnImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels && b.pixels &&
         std::equal(a.pixels, a.pixels + a.PlaneSize(), b.pixels);
}

// Counts the library calls that a test cares about, forwarding to the real ones.
struct Calls {
  // Incremented by Load and Free, so two loads with nothing leaked show as 2 and 2.
  static inline int loads = 0;
  static inline int frees = 0;
  // -1 means no saver has run since Reset; each saver overwrites its fields before checking
  // saversFail, so arguments are recorded even for a save made to fail.
  static inline int jpegQuality = -1;
  static inline int jpegProgressive = -1;
  static inline int pngInterlace = -1;
  static inline int tiffCompression = -1;
  // When set, the three saver wrappers return 0 without calling the built-in saver, so no file is
  // written.
  static inline bool saversFail = false;
  static void Reset() {
    loads = frees = 0;
    jpegQuality = jpegProgressive = pngInterlace = tiffCompression = -1;
    saversFail = false;
  }
  static HGLOBAL Load(const char* path) {
    ++loads;
    return Ik5Builtin().IK5FileLoad(path);
  }
  static void Free(HGLOBAL dib) {
    ++frees;
    Ik5Builtin().IK5FreeMemory(dib);
  }
  static int Jpeg(const char* path, HGLOBAL dib, int progressive, int quality) {
    jpegQuality = quality;
    jpegProgressive = progressive;
    return saversFail ? 0 : Ik5Builtin().IK5JpegFileSave(path, dib, progressive, quality);
  }
  static int Png(const char* path, HGLOBAL dib, int interlace) {
    pngInterlace = interlace;
    return saversFail ? 0 : Ik5Builtin().IK5PngFileSave(path, dib, interlace);
  }
  static int Tiff(const char* path, HGLOBAL dib, int compression) {
    tiffCompression = compression;
    return saversFail ? 0 : Ik5Builtin().IK5TiffFileSave(path, dib, compression);
  }
  // Reset runs first so counts start at zero; only these five entries are rebound, and every other
  // entry keeps whatever the table already held.
  static void Install() {
    Reset();
    Ik5Table& t = Ik5Entries();
    t.IK5FileLoad = &Load;
    t.IK5FreeMemory = &Free;
    t.IK5JpegFileSave = &Jpeg;
    t.IK5PngFileSave = &Png;
    t.IK5TiffFileSave = &Tiff;
  }
};

// Answers the option questions as a user would, and can cancel.
struct ScriptedOptions : SaveOptionsProvider {
  // Each Ask method copies these into its out-parameters even when cancelling and returns false
  // only when cancel is set.
  int quality = 75, progressive = 0, interlace = 0, compression = 0;
  bool cancel = false;
  bool AskJpeg(int& q, int& p) override { q = quality; p = progressive; return !cancel; }
  bool AskPng(int& i) override { i = interlace; return !cancel; }
  bool AskTiff(int& c) override { c = compression; return !cancel; }
};

struct OptionsScope {
  // Clearing the provider on destruction keeps later code from reaching this stack object after it
  // is gone.
  explicit OptionsScope(SaveOptionsProvider* p) { SetSaveOptionsProvider(p); }
  ~OptionsScope() { SetSaveOptionsProvider(nullptr); }
};

struct CountingProgress : ProgressSink {
  // steps counts SetProgressPos calls and pos keeps the last value; GetProgressPos returns pos, so
  // code that reads the position and then advances it sees its own steps.
  int pos = 0, steps = 0, shown = 0;
  std::string text;
  int low = -1, high = -1;
  void ShowProgress() override { ++shown; }
  void SetProgressText(const std::string& t) override { text = t; }
  void SetProgressRange(int l, int h) override { low = l; high = h; }
  int GetProgressPos() override { return pos; }
  void SetProgressPos(int p) override { ++steps; pos = p; }
};

struct ProgressScope {
  explicit ProgressScope(ProgressSink* s) { SetProgressSink(s); }
  ~ProgressScope() { SetProgressSink(nullptr); }
};

}  // namespace

// Each lossless type must reload byte for byte; a null dibHandle after both the save and the load
// shows that neither call keeps its handle.
TEST_F(ImageFile, LosslessFormatsRoundTripEveryByte) {
  TempDir dir;
  // Five pixels of 3 bytes give 15 pixel bytes per row, so rows carry padding, and SamePlane
  // checks that padding too.
  CZnImage picture(5, 3);
  FillPattern(picture);
  ScriptedOptions options;
  OptionsScope scope(&options);
  const struct { const char* name; UINT type; int compression; } cases[] = {
      {"p.bmp", kSaveBmp, 0}, {"p.png", kSavePng, 0}, {"p.tif", kSaveTiff, 0},
      {"q.tif", kSaveTiff, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the save because SaveFileAs asks the provider for the TIFF compression; q.tif
    // passes 5 through, the others pass 0.
    options.compression = c.compression;
    ASSERT_TRUE(picture.SaveFileAs(dir.file(c.name), c.type));
    EXPECT_EQ(picture.dibHandle, nullptr);
    CZnImage loaded;
    ASSERT_TRUE(loaded.LoadFile(dir.file(c.name)));
    EXPECT_TRUE(SamePlane(loaded, picture)) << "orientation, channel order and padding kept";
    EXPECT_EQ(loaded.name, dir.file(c.name));
    EXPECT_EQ(loaded.bytesPerPixel, 3);
    EXPECT_EQ(loaded.dibHandle, nullptr);
  }
  EXPECT_EQ(Ik5LiveDibCount(), 0u);
}

TEST_F(ImageFile, JpegAtFullQualityKeepsColoursInPlace) {
  TempDir dir;
  // Top-left red, the rest of the top row green, everything else blue, in
  // blocks large enough for the encoder to keep them.
  CZnImage picture(32, 16, 0, 0, 255);
  const int stride = picture.Stride();
  // Fills rows 8 to 15 with red for x < 16 and green beyond; p[2] carries red, as the GetRed
  // checks confirm.
  for (int x = 0; x < 32; ++x) {
    for (int r = 8; r < 16; ++r) {
      BYTE* p = picture.pixels + r * stride + x * 3;
      const bool red = x < 16;
      p[0] = 0;
      p[1] = red ? 0 : 255;
      p[2] = red ? 255 : 0;
    }
  }
  ASSERT_TRUE(picture.SaveFile(dir.file("c.jpg"), kSaveJpeg, 100));
  CZnImage loaded;
  ASSERT_TRUE(loaded.LoadFile(dir.file("c.jpg")));
  ASSERT_EQ(loaded.width, 32);
  ASSERT_EQ(loaded.height, 16);
  // A tolerance of 8 absorbs lossy coding even at quality 100; the probes sit away from the edges
  // at x = 16 and row 8.
  auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
  EXPECT_TRUE(near(loaded.GetRed(2, 14), 255) && near(loaded.GetGreen(2, 14), 0));
  EXPECT_TRUE(near(loaded.GetGreen(29, 14), 255) && near(loaded.GetRed(29, 14), 0));
  EXPECT_TRUE(near(loaded.GetBlue(2, 1), 255) && near(loaded.GetRed(2, 1), 0));
}

TEST_F(ImageFile, EightBitPaletteFilesExpandThroughThePalette) {
  TempDir dir;
  // Width 5: index rows of 8 bytes, so a wrong row length shifts every row.
  auto index = [](int x, int r) { return x * 10 + r * 50 + 3; };
  WriteBytes(dir.file("pal.bmp"), MakeBmp8(5, 3, index));
  CZnImage loaded;
  ASSERT_TRUE(loaded.LoadFile(dir.file("pal.bmp")));
  ASSERT_EQ(loaded.width, 5);
  ASSERT_EQ(loaded.height, 3);
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 5; ++x) {
      const int i = index(x, r);
      EXPECT_EQ(loaded.GetBlue(x, r), i);
      EXPECT_EQ(loaded.GetGreen(x, r), 255 - i);
      EXPECT_EQ(loaded.GetRed(x, r), i / 2);
    }
  // Index 15 is the first byte after the 5 × 3 pixel bytes of row 0.
  EXPECT_EQ(loaded.pixels[15], 0) << "padding is zero";
}

// A 7-row 24-bit file must give 7 steps, and a 6-row palette file 12, which is two per row.
TEST_F(ImageFile, ProgressStepsOncePerRowAndTwiceForPalettes) {
  TempDir dir;
  CountingProgress progress;
  ProgressScope scope(&progress);
  CZnImage picture(4, 7);
  ASSERT_TRUE(picture.SaveFileAs(dir.file("p.bmp"), kSaveBmp));
  WriteBytes(dir.file("pal.bmp"), MakeBmp8(4, 6, [](int, int) { return 1; }));

  CZnImage loaded;
  // Zeroed before each load so the count covers only that load, not the save above.
  progress.steps = 0;
  ASSERT_TRUE(loaded.LoadFileWithProgress(dir.file("p.bmp")));
  EXPECT_EQ(progress.steps, 7);
  EXPECT_EQ(progress.pos, 7);
  progress.steps = 0;
  ASSERT_TRUE(loaded.LoadFileWithProgress(dir.file("pal.bmp")));
  EXPECT_EQ(progress.steps, 12);
  progress.steps = 0;
  ASSERT_TRUE(loaded.LoadFile(dir.file("p.bmp")));
  EXPECT_EQ(progress.steps, 0) << "the plain load reports nothing";
  EXPECT_EQ(progress.shown, 0);
}

TEST_F(ImageFile, FailedLoadsLeaveAnEmptyImage) {
  TempDir dir;
  WriteBytes(dir.file("empty.jpg"), {});
  WriteBytes(dir.file("text.jpg"), {'h', 'e', 'l', 'l', 'o'});
  // A 40 × 40 file cut to half its bytes keeps a readable header but lacks pixel data.
  auto cut = MakeBmp8(40, 40, [](int x, int) { return x; });
  cut.resize(cut.size() / 2);
  WriteBytes(dir.file("cut.bmp"), cut);
  for (const char* name : {"empty.jpg", "text.jpg", "cut.bmp", "missing.jpg"}) {
    SCOPED_TRACE(name);
    // Starts with a pixel plane and a base plane, so the checks show that a failed load clears
    // earlier content instead of leaving it.
    CZnImage image(3, 3, 1, 2, 3);
    image.CopyPixelsToBase();
    EXPECT_EQ(image.LoadFile(dir.file(name)), 0);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.basePixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.name, "");
    EXPECT_EQ(image.dibHandle, nullptr);
    EXPECT_FALSE(image.LoadFileWithProgress(dir.file(name)));
  }
  EXPECT_EQ(Ik5LiveDibCount(), 0u);
}

TEST_F(ImageFile, EveryHandleIsReleasedExactlyOnce) {
  TempDir dir;
  CZnImage picture(6, 4);
  FillPattern(picture);
  // Saved before Install so that the counters do not include this save.
  ASSERT_TRUE(picture.SaveFileAs(dir.file("a.bmp"), kSaveBmp));
  Calls::Install();
  // Only the change from this baseline counts, so releases made earlier in the process do not
  // matter.
  const std::size_t badBefore = Ik5BadReleaseCount();
  {
    CZnImage image;
    ASSERT_TRUE(image.LoadFile(dir.file("a.bmp")));
    // Loading again into the same image: frees equal to loads shows that each load releases its
    // own handle.
    ASSERT_TRUE(image.LoadFile(dir.file("a.bmp")));
    EXPECT_EQ(Calls::loads, 2);
    EXPECT_EQ(Calls::frees, 2);
    // Must not call IK5FileLoad.
    EXPECT_EQ(image.GetFileImageSize(dir.file("a.bmp")), CSize(6, 4));
    EXPECT_EQ(Calls::loads, 2) << "the size comes from the headers, nothing is decoded";
    EXPECT_EQ(Calls::frees, 2);
  }
  EXPECT_EQ(Calls::frees, 2) << "the destructor had nothing left to release";
  EXPECT_EQ(Ik5LiveDibCount(), 0u);
  EXPECT_EQ(Ik5BadReleaseCount(), badBefore);
}

TEST_F(ImageFile, SaverArgumentsFollowTheTypeAndTheOptions) {
  TempDir dir;
  Calls::Install();
  ScriptedOptions options;
  OptionsScope scope(&options);
  CZnImage picture(4, 4, 10, 20, 30);
  // Gives the image a mask plane; SaveMask fails without one.
  picture.CopyPixelsToMask();

  // SaveFileAs for JPEG passes quality 100 and progressive 0 even though the provider would answer
  // 75.
  ASSERT_TRUE(picture.SaveFileAs(dir.file("a.jpg"), kSaveJpeg));
  EXPECT_EQ(Calls::jpegQuality, 100);
  EXPECT_EQ(Calls::jpegProgressive, 0);
  ASSERT_TRUE(picture.SaveFile(dir.file("b.jpg"), kSaveJpeg, 40));
  EXPECT_EQ(Calls::jpegQuality, 40);

  options.quality = 75;
  options.progressive = 1;
  // Unlike SaveFileAs, SaveMask takes quality and progressive from the provider.
  ASSERT_TRUE(picture.SaveMask(dir.file("m.jpg"), kSaveJpeg));
  EXPECT_EQ(Calls::jpegQuality, 75) << "the mask's JPEG asks its quality";
  EXPECT_EQ(Calls::jpegProgressive, 1);

  options.interlace = 1;
  ASSERT_TRUE(picture.SaveFileAs(dir.file("i.png"), kSavePng));
  EXPECT_EQ(Calls::pngInterlace, 1);
  // Each TIFF code reaches the saver unchanged.
  for (int code : {0, 5}) {
    options.compression = code;
    ASSERT_TRUE(picture.SaveFileAs(dir.file("t.tif"), kSaveTiff));
    EXPECT_EQ(Calls::tiffCompression, code);
  }
  EXPECT_EQ(Ik5LiveDibCount(), 0u);
}

// No provider is registered here, so the values come from whatever the save code uses without one:
// quality 75, progressive 0, compression 0.
TEST_F(ImageFile, DefaultOptionsAreThoseOfAnUntouchedDialog) {
  TempDir dir;
  Calls::Install();
  CZnImage picture(2, 2);
  picture.CopyPixelsToMask();
  ASSERT_TRUE(picture.SaveMask(dir.file("m.jpg"), kSaveJpeg));
  EXPECT_EQ(Calls::jpegQuality, 75);
  EXPECT_EQ(Calls::jpegProgressive, 0);
  ASSERT_TRUE(picture.SaveFileAs(dir.file("t.tif"), kSaveTiff));
  EXPECT_EQ(Calls::tiffCompression, 0) << "never an undefined compression";
}

TEST_F(ImageFile, SaveFailuresReturnFalseAndHandlesStayAccounted) {
  TempDir dir;
  Calls::Install();
  ScriptedOptions options;
  OptionsScope scope(&options);
  {
    CZnImage picture(3, 3);
    EXPECT_FALSE(picture.SaveFile(dir.file("x.gif"), 4, 100)) << "no type above TIFF";
    EXPECT_EQ(picture.dibHandle, nullptr);

    // A cancelled save writes no file, yet the handle made for it stays.
    options.cancel = true;
    EXPECT_FALSE(picture.SaveFileAs(dir.file("c.png"), kSavePng));
    EXPECT_FALSE(CFile::Exists(dir.file("c.png")));
    EXPECT_NE(picture.dibHandle, nullptr) << "kept until the next load, save or destruction";
    options.cancel = false;

    // The JPEG saver is reached but returns 0, and SaveFileAs must report that failure.
    Calls::saversFail = true;
    EXPECT_FALSE(picture.SaveFileAs(dir.file("f.jpg"), kSaveJpeg));
    Calls::saversFail = false;

    EXPECT_FALSE(picture.SaveMask(dir.file("nomask.bmp"), kSaveBmp)) << "no mask plane";
    CZnImage empty;
    EXPECT_FALSE(empty.SaveFileAs(dir.file("e.bmp"), kSaveBmp)) << "no picture";
  }
  // The handle kept after the cancel has been released by the time the image is destroyed at the
  // end of the block.
  EXPECT_EQ(Ik5LiveDibCount(), 0u);
}

TEST_F(ImageFile, SaveMaskReportsItsProgress) {
  TempDir dir;
  CountingProgress progress;
  ProgressScope scope(&progress);
  CZnImage picture(3, 5);
  picture.CopyPixelsToMask();
  ASSERT_TRUE(picture.SaveMask(dir.file("m.bmp"), kSaveBmp));
  EXPECT_EQ(progress.shown, 1);
  // Compares the exact progress text, the file name included.
  EXPECT_EQ(progress.text, "マスクを保存　：　”" + dir.file("m.bmp") + "”");
  EXPECT_EQ(progress.low, 0);
  // The range runs from 0 to the height of 5, with one step per row.
  EXPECT_EQ(progress.high, 5);
  EXPECT_EQ(progress.steps, 5);
}

TEST_F(ImageFile, AMissingLibraryFailsEveryOperation) {
  TempDir dir;
  CZnImage picture(2, 2);
  ASSERT_TRUE(picture.SaveFileAs(dir.file("ok.bmp"), kSaveBmp));
  // Assigning an empty table unbinds every entry, so each call below must fail without reaching a
  // codec.
  Ik5Entries() = Ik5Table{};  // nothing bound

  CZnImage image;
  EXPECT_EQ(image.LoadFile(dir.file("ok.bmp")), 0);
  CZnImage sized;
  // Set by hand to show that a failed size query leaves the geometry alone.
  sized.width = 9;
  sized.height = 7;
  EXPECT_EQ(sized.GetFileImageSize(dir.file("ok.bmp")), CSize(0, 0));
  EXPECT_EQ(sized.width, 9) << "the size is left as it was";
  for (UINT type : {kSaveJpeg, kSaveBmp, kSavePng, kSaveTiff}) {
    EXPECT_FALSE(picture.SaveFileAs(dir.file("n"), type));
  }
  EXPECT_EQ(picture.dibHandle, nullptr);
}

// An image without planes takes the width and height found in the file; one that has planes keeps
// its own and only returns the size.
TEST_F(ImageFile, SizeOfAFileWithoutDecodingIntoTheImage) {
  TempDir dir;
  CZnImage picture(7, 3);
  ASSERT_TRUE(picture.SaveFileAs(dir.file("s.png"), kSavePng));
  CZnImage probe;
  EXPECT_EQ(probe.GetFileImageSize(dir.file("s.png")), CSize(7, 3));
  EXPECT_EQ(probe.width, 7);
  EXPECT_EQ(probe.height, 3);
  EXPECT_EQ(probe.pixels, nullptr);
  EXPECT_EQ(probe.GetFileImageSize(dir.file("none.png")), CSize(0, 0));

  CZnImage holding(2, 2);
  EXPECT_EQ(holding.GetFileImageSize(dir.file("s.png")), CSize(7, 3));
  EXPECT_EQ(holding.width, 2) << "an image with planes keeps its geometry";
}

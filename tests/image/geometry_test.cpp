// Flips, quarter turns, checkerboard mirrors, scaling, the clean reduction,
// cylinder rolls, square crop, in-place resizes, aspect trim and cut-out.
// Expected pixels come from hand-worked values or from the formulas written
// out again here, pixel by pixel, without the implementation's tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/message_pump.h"
#include "platform/base/progress.h"
#include "support/image_fixtures.h"
#include "support/row_band_settings.h"

namespace {

using Px = std::array<BYTE, 3>;  // blue, green, red

// Reads the three bytes of pixel (x, row) as blue, green, red; row is the stored row, which the
// tests below treat as counted from the bottom of the picture (picture row 0 at the top is stored
// row height − 1).
Px PixelOf(const BYTE* plane, int width, int x, int row) {
  const BYTE* p = PixelAt(plane, width, x, row);
  return {p[0], p[1], p[2]};
}

// Reads from the picture plane, so a method that writes its result there can be checked with it
// directly.
Px At(const CZnImage& image, int x, int row) { return PixelOf(image.pixels, image.width, x, row); }

// The value PatternByte gives for each channel at column x, stored row r; the tests compare
// pattern-filled pictures against this pixel by pixel.
Px Pattern(int x, int r) { return {PatternByte(x, r, 0), PatternByte(x, r, 1), PatternByte(x, r, 2)}; }

// All three channels equal, which lets worked examples be written with one number per pixel.
Px Grey(int v) { return {static_cast<BYTE>(v), static_cast<BYTE>(v), static_cast<BYTE>(v)}; }

// Writes straight into the picture plane only; a test that needs the base to match must call
// CopyPixelsToBase afterwards.
void SetPixel(CZnImage& image, int x, int row, Px v) {
  BYTE* p = PixelAt(image.pixels, image.width, x, row);
  p[0] = v[0];
  p[1] = v[1];
  p[2] = v[2];
}

// The picture as the effect protocol hands it over: pattern pixels, and the
// caller's copy in the base.
void PreparePattern(CZnImage& image) {
  FillPattern(image);
  // The methods that read the base rather than the picture leave everything alone without this
  // copy, as the refusal test further down expects.
  image.CopyPixelsToBase();
}

// A detached copy, so a comparison still holds after the method frees or replaces the plane it
// came from.
std::vector<BYTE> Bytes(const BYTE* plane, std::size_t n) { return std::vector<BYTE>(plane, plane + n); }

// Counts the progress steps of one call.
class CountingSink : public ProgressSink {
 public:
  // A method is expected to read this position and set it one higher per step; pos starts at 0 for
  // each fresh sink.
  int GetProgressPos() override { return pos; }
  void SetProgressPos(int p) override {
    // Any set that is not the last position plus one counts as odd, so skipped or repeated steps
    // show up even when the total count is right.
    if (p != pos + 1) ++oddSteps;
    pos = p;
    ++steps;
  }
  int pos = 0;
  int steps = 0;
  int oddSteps = 0;
};

class SinkGuard {
 public:
  // The guard clears the sink on destruction, so an ASSERT that leaves the test early never leaves
  // a pointer to this stack-held sink installed.
  explicit SinkGuard(ProgressSink* sink) { SetProgressSink(sink); }
  ~SinkGuard() { SetProgressSink(nullptr); }
};

// What a drainer sees of the image while a resize runs.
struct DrainWatch {
  // The image being resized; the drainer reads it through this pointer while the resize runs.
  CZnImage* image = nullptr;
  int expectWidth = 0;
  int expectHeight = 0;
  // Also the index of the output row about to be written when the drainer runs.
  int calls = 0;
  // Faults are collected rather than asserted inside the drainer, and reported by the test once
  // the resize returns.
  std::vector<std::string> faults;
};
// The drainer is a plain function with no arguments, so what it checks and what it finds pass
// through this global.
DrainWatch g_watch;

bool RowIsZero(const CZnImage& image, int row) {
  // Checks every byte of the stored row, padding included, so a row written ahead of time is
  // caught even if only its padding changed.
  const BYTE* p = image.pixels + static_cast<std::size_t>(row) * image.Stride();
  for (int i = 0; i < image.Stride(); ++i)
    if (p[i] != 0) return false;
  return true;
}

bool RowPixelsNonZero(const CZnImage& image, int row) {
  // Only an all-zero pixel fails; the drain test fills with a colour whose every channel is
  // non-zero, so every written pixel passes.
  for (int x = 0; x < image.width; ++x)
    if (At(image, x, row) == Grey(0)) return false;
  return true;
}

void WatchingDrainer() {
  DrainWatch& w = g_watch;
  const CZnImage& im = *w.image;
  // The n-th drain (from 0) comes just before output row n is written, so rows 0 .. n − 1 must be
  // done and rows n .. h − 1 still zero.
  const int n = w.calls++;
  const std::string at = "drain " + std::to_string(n) + ": ";
  // The picture must already have its new size at the first drain; the row checks below would read
  // past the plane with the wrong sides, hence the early return.
  if (im.width != w.expectWidth || im.height != w.expectHeight) {
    w.faults.push_back(at + "size " + std::to_string(im.width) + "x" + std::to_string(im.height));
    return;
  }
  if (!im.pixels) {
    w.faults.push_back(at + "no pixels");
    return;
  }
  // The base, overlay and mask of the old size must already be gone while the picture is only half
  // built.
  if (im.basePixels || im.overPixels || im.maskPixels) w.faults.push_back(at + "planes of the old size");
  // The rows below the one about to be written are done; the rest are black.
  for (int r = 0; r < im.height; ++r) {
    if (r < n && !RowPixelsNonZero(im, r)) w.faults.push_back(at + "row " + std::to_string(r) + " unfilled");
    if (r >= n && !RowIsZero(im, r)) w.faults.push_back(at + "row " + std::to_string(r) + " written early");
  }
}

class DrainerGuard {
 public:
  // SetMessageQueueDrainer hands back the drainer it replaced, which the destructor puts back, so
  // the drainer in force before the test returns even after an early ASSERT.
  explicit DrainerGuard(MessageQueueDrainer d) : previous_(SetMessageQueueDrainer(d)) {}
  ~DrainerGuard() { SetMessageQueueDrainer(previous_); }

 private:
  MessageQueueDrainer previous_;
};

// Bilinear interpolation written out per pixel from its definition: sy =
// h' ÷ (h − 1), fy = i ÷ sy, y0 = trunc(fy), dy = fy − y0 (likewise across),
// channel = trunc((1 − dx)·dy·P01 + (1 − dy)·dx·P10 + dy·dx·P11 +
// (1 − dx)·(1 − dy)·P00). A side of one pixel puts every position on 0; a
// neighbour past the last index has weight 0 and is read as the last one.
Px ReferenceBilinear(const BYTE* src, int w, int h, int nw, int nh, int j, int i) {
  // For h = 2 grown to 4: sy = 4 ÷ 1 = 4, so rows 0 .. 3 give fy = 0, 0.25, 0.5, 0.75; a one-pixel
  // side skips the division by h − 1 = 0.
  const double fy = h > 1 ? i / (static_cast<double>(nh) / (h - 1)) : 0.0;
  const double fx = w > 1 ? j / (static_cast<double>(nw) / (w - 1)) : 0.0;
  // fy is never negative here, so truncation is the same as flooring.
  const int y0 = static_cast<int>(fy);
  const int x0 = static_cast<int>(fx);
  const double dy = fy - y0;
  const double dx = fx - x0;
  // With h > 1 and i ≤ nh − 1, fy stays below h − 1, so y0 + 1 is in range; the clamp is what lets
  // a one-pixel side read index 0 twice.
  const int y1 = y0 + 1 < h ? y0 + 1 : h - 1;
  const int x1 = x0 + 1 < w ? x0 + 1 : w - 1;
  const Px p00 = PixelOf(src, w, x0, y0), p10 = PixelOf(src, w, x1, y0);
  const Px p01 = PixelOf(src, w, x0, y1), p11 = PixelOf(src, w, x1, y1);
  Px out{};
  for (int k = 0; k < 3; ++k) {
    // The four weights sum to 1 and the channels are at most 255, so v lies in 0 .. 255 and fits a
    // byte after truncation.
    const double v = (1 - dx) * dy * p01[k] + (1 - dy) * dx * p10[k] + dy * dx * p11[k] +
                     (1 - dx) * (1 - dy) * p00[k];
    // Truncation, not rounding: 56.25 and 56.75 both give 56.
    out[k] = static_cast<BYTE>(static_cast<int>(v));
  }
  return out;
}

// ASSERT_EQ returns only from this helper on the first wrong pixel, so the calling test carries on
// with its next case.
void ExpectBilinearOf(const std::vector<BYTE>& src, int w, int h, const CZnImage& out) {
  for (int i = 0; i < out.height; ++i)
    for (int j = 0; j < out.width; ++j)
      ASSERT_EQ(At(out, j, i), ReferenceBilinear(src.data(), w, h, out.width, out.height, j, i))
          << w << "x" << h << " -> " << out.width << "x" << out.height << " at (" << j << ", " << i << ")";
}

}  // namespace

// ---- Quarter turns ---------------------------------------------------------------

TEST(QuarterTurns, MoveEveryPixelAndSwapTheSides) {
  // One-pixel sides and non-square sides make sure width and height are not swapped by mistake
  // anywhere in the index arithmetic.
  const struct { int w, h; } sizes[] = {{3, 2}, {2, 3}, {5, 3}, {1, 1}, {1, 4}, {4, 1}};
  for (const auto s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    CZnImage right(s.w, s.h);
    PreparePattern(right);
    // RotateRight reads the base that PreparePattern made, not the picture it overwrites.
    right.RotateRight();
    ASSERT_EQ(right.width, s.h);
    ASSERT_EQ(right.height, s.w);
    // New (x, r) = base (w − 1 − r, x).
    for (int r = 0; r < right.height; ++r)
      for (int x = 0; x < right.width; ++x) EXPECT_EQ(At(right, x, r), Pattern(s.w - 1 - r, x));
    // The old top-left corner (column 0, stored row h − 1) is the new top-right.
    EXPECT_EQ(At(right, right.width - 1, right.height - 1), Pattern(0, s.h - 1));

    CZnImage left(s.w, s.h);
    PreparePattern(left);
    left.RotateLeft();
    ASSERT_EQ(left.width, s.h);
    ASSERT_EQ(left.height, s.w);
    for (int r = 0; r < left.height; ++r)
      for (int x = 0; x < left.width; ++x) EXPECT_EQ(At(left, x, r), Pattern(r, s.h - 1 - x));
    // The old top-left corner is the new bottom-left.
    EXPECT_EQ(At(left, 0, 0), Pattern(0, s.h - 1));
  }
}

TEST(QuarterTurns, RightThenLeftAndLeftThenRightRestoreThePicture) {
  const struct { int w, h; } sizes[] = {{3, 2}, {7, 5}, {1, 6}, {6, 1}, {4, 4}};
  // Order 0 turns right then left, order 1 left then right; first and second are indexed together.
  const std::function<void(CZnImage&)> first[] = {[](CZnImage& i) { i.RotateRight(); },
                                                  [](CZnImage& i) { i.RotateLeft(); }};
  const std::function<void(CZnImage&)> second[] = {[](CZnImage& i) { i.RotateLeft(); },
                                                   [](CZnImage& i) { i.RotateRight(); }};
  for (const auto s : sizes) {
    for (int order = 0; order < 2; ++order) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " order " + std::to_string(order));
      CZnImage image(s.w, s.h);
      PreparePattern(image);
      const std::vector<BYTE> original = Bytes(image.pixels, image.PlaneSize());
      first[order](image);
      // The second turn reads the base, so the base must hold the once-turned picture or it would
      // just turn the original again.
      image.CopyPixelsToBase();
      second[order](image);
      // The turns leave the base in place; freeing it is the caller's part.
      image.FreeBase();
      ASSERT_EQ(image.width, s.w);
      ASSERT_EQ(image.height, s.h);
      // Compares the whole plane, padding included, not just the pixels.
      EXPECT_EQ(Bytes(image.pixels, image.PlaneSize()), original);
    }
  }
}

// Random pictures of every byte value against the two formulas, pixel by
// pixel, padding included: one pixel, one row, one column, widths whose rows
// need no padding (a multiple of 4; with both sides so, the old picture's
// plane has the new plane's size) and sides beyond one tile of the blocked
// copy; with the picture plane there or absent; inline, split into 2, 3 and
// 7 row bands, wide vectors on and off.
TEST(QuarterTurns, EqualTheFormulasOnRandomPicturesInEveryRowBandSplit) {
  struct Turn {
    const char* name;
    void (CZnImage::*turn)();
    // Maps a new pixel to the base column and row it must copy, given the old width w and height
    // h.
    std::array<int, 2> (*source)(int x, int r, int w, int h);  // base (column, row) of new (x, r)
  };
  const Turn turns[] = {
      {"RotateRight", &CZnImage::RotateRight, [](int x, int r, int w, int) { return std::array{w - 1 - r, x}; }},
      {"RotateLeft", &CZnImage::RotateLeft, [](int x, int r, int, int h) { return std::array{r, h - 1 - x}; }},
  };
  // Widths 4, 8, 36, 64 and 68 are multiples of 4; 33 to 71 reach past one tile of the blocked
  // copy.
  const struct { int w, h; } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {4, 5}, {5, 4}, {8, 3}, {4, 8},
                                         {33, 31}, {36, 70}, {71, 33}, {64, 65}, {68, 36}};
  // Each entry sets the number of row bands through its threads field; 1 runs the turn inline.
  const lumareth::image::RowBandLimits splits[] = {{1, 0}, {2, 0}, {3, 0}, {7, 0}};
  // A fixed seed gives the same pictures on every run, so a failure can be reproduced.
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const auto s : sizes) {
    CZnImage source(s.w, s.h);
    // The random bytes cover the padding too, while the expected plane below has zero padding: the
    // turn must write padding zero rather than carry source bytes across.
    for (std::size_t i = 0; i < source.PlaneSize(); ++i) source.pixels[i] = static_cast<BYTE>(byte(gen));
    for (const Turn& t : turns) {
      // The new picture is h wide and w high.
      std::vector<BYTE> expected(static_cast<std::size_t>(CZnImage::StrideOf(s.h)) * s.w, 0);
      for (int r = 0; r < s.w; ++r)
        for (int x = 0; x < s.h; ++x) {
          const auto [sx, sr] = t.source(x, r, s.w, s.h);
          for (int k = 0; k < 3; ++k)
            PlaneByte(expected.data(), s.h, x, r, k) = PlaneByte(source.pixels, s.w, sx, sr, k);
        }
      for (const auto& split : splits)
        for (bool wide : {true, false})
          for (bool plane : {true, false}) {
            SCOPED_TRACE(std::string(t.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + ", " +
                         std::to_string(split.threads) + " bands" + (wide ? "" : ", baseline vectors") +
                         (plane ? "" : ", no picture plane"));
            CZnImage image(s.w, s.h);
            // Each variant turns a fresh copy of the same random picture, so all splits are held
            // to one expected plane.
            std::memcpy(image.pixels, source.pixels, source.PlaneSize());
            image.CopyPixelsToBase();
            // Without a picture plane the turn has to allocate one of its own and still fill it
            // wholly from the base.
            if (!plane) {
              delete[] image.pixels;
              image.pixels = nullptr;
            }
            // The turn runs once under the chosen vector setting and band split; every combination
            // must give the same bytes.
            WithWideVectors(wide, [&] { WithBands(split, [&] { (image.*t.turn)(); }); });
            ASSERT_EQ(image.width, s.h);
            ASSERT_EQ(image.height, s.w);
            EXPECT_EQ(Bytes(image.pixels, image.PlaneSize()), expected);
          }
    }
  }
}

TEST(QuarterTurns, RecomputeTheStrideAndLeaveNewPaddingZero) {
  // Width 3 needs 9 bytes a row, rounded up to 12; width 2 needs 6, rounded up to 8, so 3 rows of
  // 8 make 24.
  CZnImage image(3, 2);  // stride 12; turned it is 2 wide, stride 8
  PreparePattern(image);
  image.RotateRight();
  EXPECT_EQ(image.Stride(), 8);
  EXPECT_EQ(image.PlaneSize(), 24u);
  for (int r = 0; r < 3; ++r) {
    // Bytes 6 and 7 of each turned row are padding and must be zero, not whatever the old layout
    // left there.
    EXPECT_EQ(image.pixels[r * 8 + 6], 0);
    EXPECT_EQ(image.pixels[r * 8 + 7], 0);
  }
}

// ---- Flips and checkerboard mirrors --------------------------------------------------

TEST(Flips, TakeTheMirroredBasePixel) {
  using Map = std::function<std::array<int, 2>(int x, int r, int w, int h)>;
  // Each case pairs a flip with the base (column, row) every new pixel must come from.
  const struct {
    const char* name;
    void (CZnImage::*flip)();
    Map source;
  } cases[] = {
      {"FlipVertical", &CZnImage::FlipVertical, [](int x, int r, int, int h) { return std::array{x, h - 1 - r}; }},
      {"FlipHorizontal", &CZnImage::FlipHorizontal,
       [](int x, int r, int w, int) { return std::array{w - 1 - x, r}; }},
      {"FlipBoth", &CZnImage::FlipBoth, [](int x, int r, int w, int h) { return std::array{w - 1 - x, h - 1 - r}; }},
      {"FlipHalfHorizontal", &CZnImage::FlipHalfHorizontal,
       [](int x, int r, int w, int) { return (x + r) % 2 ? std::array{w - 1 - x, r} : std::array{x, r}; }},
      {"FlipHalfVertical", &CZnImage::FlipHalfVertical,
       [](int x, int r, int, int h) { return (x + r) % 2 ? std::array{x, h - 1 - r} : std::array{x, r}; }},
      {"FlipHalfBoth", &CZnImage::FlipHalfBoth, [](int x, int r, int w, int h) {
         // The half flips act as a checkerboard: only squares with x + r odd take the mirrored
         // pixel; even squares keep their own.
         return (x + r) % 2 ? std::array{w - 1 - x, h - 1 - r} : std::array{x, r};
       }},
  };
  const struct { int w, h; } sizes[] = {{1, 1}, {3, 2}, {4, 3}, {5, 5}, {1, 4}, {4, 1}};
  for (const auto& c : cases) {
    for (const auto s : sizes) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
      CZnImage image(s.w, s.h);
      PreparePattern(image);
      (image.*c.flip)();
      ASSERT_EQ(image.width, s.w);
      ASSERT_EQ(image.height, s.h);
      for (int r = 0; r < s.h; ++r)
        for (int x = 0; x < s.w; ++x) {
          // The map gives the source, and Pattern gives what that source held before the flip.
          const auto src = c.source(x, r, s.w, s.h);
          EXPECT_EQ(At(image, x, r), Pattern(src[0], src[1])) << "(" << x << ", " << r << ")";
        }
    }
  }
}

TEST(Flips, HalfHorizontalOfOddWidthKeepsTheCentreColumn) {
  CZnImage image(5, 4);
  PreparePattern(image);
  image.FlipHalfHorizontal();
  // In width 5 the centre column 2 mirrors onto itself, so its squares match whichever colour of
  // the checkerboard they are.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(At(image, 2, r), Pattern(2, r)) << "row " << r;
  // Elsewhere the odd squares are mirrored: (0, 1) comes from (4, 1).
  EXPECT_EQ(At(image, 0, 1), Pattern(4, 1));
  // (0, 0) is an even square and keeps its own pixel.
  EXPECT_EQ(At(image, 0, 0), Pattern(0, 0));
}

TEST(Flips, KeepPaddingAllocateAMissingPictureAndIgnoreBytesPerPixel) {
  // Three bytes per pixel give 9 per row, padded to a stride of 12.
  CZnImage image(3, 2);  // 9 pixel bytes, 3 padding bytes a row
  PreparePattern(image);
  // Byte 9 is the first padding byte of row 0.
  image.pixels[9] = 0xAB;
  // Byte 23 is the last padding byte of row 1; both markers must survive the flip untouched.
  image.pixels[12 + 11] = 0xCD;
  image.bytesPerPixel = 0;  // as a plane filled without a load leaves it
  image.FlipHorizontal();
  EXPECT_EQ(image.pixels[9], 0xAB);
  EXPECT_EQ(image.pixels[23], 0xCD);
  EXPECT_EQ(At(image, 0, 0), Pattern(2, 0));
  // The flip sets bytesPerPixel back to 3 whatever it held before.
  EXPECT_EQ(image.bytesPerPixel, 3);

  CZnImage fresh(3, 2);
  PreparePattern(fresh);
  // With the picture plane gone, the flip must build a new one from the base alone.
  delete[] fresh.pixels;
  fresh.pixels = nullptr;
  fresh.FlipVertical();
  ASSERT_NE(fresh.pixels, nullptr);
  // FlipVertical of height 2 takes row 0 from base row 1.
  EXPECT_EQ(At(fresh, 1, 0), Pattern(1, 1));
  // Byte 9 is padding of the newly allocated plane, which is expected to start at zero.
  EXPECT_EQ(fresh.pixels[9], 0) << "a new plane starts zero";
}

TEST(Flips, TwiceWithACopyBetweenRestoresThePicture) {
  // Member pointers let one loop run all six flips, each on its own fresh picture.
  void (CZnImage::*flips[])() = {&CZnImage::FlipVertical, &CZnImage::FlipHorizontal, &CZnImage::FlipBoth,
                                 &CZnImage::FlipHalfHorizontal, &CZnImage::FlipHalfVertical,
                                 &CZnImage::FlipHalfBoth};
  // Odd sides: a mirrored square then lands on a square of the same colour of
  // the checkerboard, so the checkerboards undo themselves too.
  for (auto flip : flips) {
    // 5 × 7 has odd sides, which the comment below needs for the half flips to undo themselves.
    CZnImage image(5, 7);
    PreparePattern(image);
    const std::vector<BYTE> original = Bytes(image.pixels, image.PlaneSize());
    (image.*flip)();
    // The second flip reads the base, which must now hold the once-flipped picture.
    image.CopyPixelsToBase();
    (image.*flip)();
    EXPECT_EQ(Bytes(image.pixels, image.PlaneSize()), original);
  }
}

// ---- Nearest and bilinear scaling --------------------------------------------------------

TEST(ScaleNearest, SamplesTheRoundedScaledPositions) {
  // Source index trunc(i ÷ (n' ÷ (n − 1)) + 0.5), worked by hand:
  // 4 → 4: i ÷ (4/3) + 0.5 = 0.5, 1.25, 2.0, 2.75 → 0, 1, 2, 2 (not a copy);
  // 5 → 3: i ÷ (3/4) + 0.5 = 0.5, 1.83, 3.17 → 0, 1, 3;
  // 3 → 5: i ÷ (5/2) + 0.5 = 0.5, 0.9, 1.3, 1.7, 2.1 → 0, 0, 1, 1, 2;
  // 1 → 3: every position reads index 0.
  const struct {
    // columns[j] and rows[i] list the source index each output column and row must read.
    int w, h, nw, nh;
    std::vector<int> columns, rows;
  } cases[] = {
      {4, 4, 4, 4, {0, 1, 2, 2}, {0, 1, 2, 2}},
      {5, 4, 3, 4, {0, 1, 3}, {0, 1, 2, 2}},
      {3, 5, 5, 3, {0, 0, 1, 1, 2}, {0, 1, 3}},
      {1, 1, 3, 2, {0, 0, 0}, {0, 0}},
      {1, 3, 2, 5, {0, 0}, {0, 0, 1, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " -> " + std::to_string(c.nw) + "x" +
                 std::to_string(c.nh));
    CZnImage image(c.w, c.h);
    PreparePattern(image);
    // ScaleNearest reads the base that PreparePattern set up and writes a picture of the new size.
    image.ScaleNearest(c.nw, c.nh);
    ASSERT_EQ(image.width, c.nw);
    ASSERT_EQ(image.height, c.nh);
    for (int i = 0; i < c.nh; ++i)
      for (int j = 0; j < c.nw; ++j)
        EXPECT_EQ(At(image, j, i), Pattern(c.columns[j], c.rows[i])) << "(" << j << ", " << i << ")";
  }
}

TEST(ScaleBilinear, WorkedValuesOfATwoByTwoPicture) {
  // P00 = 0, P10 = 100 (bottom row), P01 = 200, P11 = 0 (top row), grown to
  // 4 × 4: sx = sy = 4 ÷ 1, so fx = fy = 0, 0.25, 0.5, 0.75: positions never
  // reach the last source column or row.
  CZnImage image(2, 2);
  // Stored row 0 is the bottom row of the picture, which is why P00 and P10 are called the bottom
  // row above.
  SetPixel(image, 0, 0, Grey(0));
  SetPixel(image, 1, 0, Grey(100));
  SetPixel(image, 0, 1, Grey(200));
  SetPixel(image, 1, 1, Grey(0));
  // ScaleBilinear reads the base, so the hand-set pixels are copied there first.
  image.CopyPixelsToBase();
  image.ScaleBilinear(4, 4);
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 4);
  // Row 0 (dy = 0): 100 dx → 0, 25, 50, 75.
  // Row 1 (dy = 0.25): 50 (1 − dx) + 75 dx → 50, 56.25, 62.5, 68.75 → 50, 56, 62, 68.
  // Row 2 (dy = 0.5): 100 (1 − dx) + 50 dx → 100, 87.5, 75, 62.5 → 100, 87, 75, 62.
  const int expected[3][4] = {{0, 25, 50, 75}, {50, 56, 62, 68}, {100, 87, 75, 62}};
  // Rows 0 to 2 are checked against the hand-worked table; row 3 is left to the formula test
  // below.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(At(image, j, i), Grey(expected[i][j])) << "(" << j << ", " << i << ")";
}

TEST(ScaleBilinear, MatchesTheFormulaPixelByPixel) {
  // 6 × 6 to 6 × 6 is included because sy = 6 ÷ 5 makes even the same size an interpolation, not a
  // copy.
  const struct { int w, h, nw, nh; } cases[] = {
      {7, 5, 11, 9}, {7, 5, 3, 4}, {6, 6, 6, 6}, {1, 1, 3, 3}, {1, 5, 4, 9}, {5, 1, 9, 2}, {2, 2, 1, 1},
  };
  for (const auto& c : cases) {
    CZnImage image(c.w, c.h);
    PreparePattern(image);
    // The source is taken from the base, since that is what ScaleBilinear reads.
    const std::vector<BYTE> src = Bytes(image.basePixels, image.PlaneSize());
    image.ScaleBilinear(c.nw, c.nh);
    ASSERT_EQ(image.width, c.nw);
    ASSERT_EQ(image.height, c.nh);
    ExpectBilinearOf(src, c.w, c.h, image);
  }
}

TEST(ScaleBilinear, FromASinglePixelGivesThatPixelEverywhere) {
  // The pixel built from 10, 20, 30 reads back as blue 30, green 20, red 10.
  CZnImage image(1, 1, 10, 20, 30);
  image.CopyPixelsToBase();
  image.ScaleBilinear(3, 2);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(At(image, j, i), (Px{30, 20, 10}));
}

// ---- Clean reduction -----------------------------------------------------------------------

TEST(ReduceClean, OneHundredToFiftySamplesSinglePixels) {
  // ky = 50 ÷ 99, blocks of trunc(99 ÷ 50) = 1 pixel at trunc(i × 99 ÷ 50):
  // 0, 1, 3, 5, ..., and 97 for i = 49.
  CZnImage image(100, 100);
  PreparePattern(image);
  image.ReduceClean(50, 50, RGB(1, 2, 3));
  ASSERT_EQ(image.width, 50);
  // trunc(i × 99 ÷ 50) for i = 1, 2, 3 and 49 is trunc(1.98) = 1, trunc(3.96) = 3, trunc(5.94) = 5
  // and trunc(97.02) = 97.
  const int picks[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 5}, {49, 97}};
  for (const auto& y : picks)
    for (const auto& x : picks) EXPECT_EQ(At(image, x[0], y[0]), Pattern(x[1], y[1]));
}

TEST(ReduceClean, OneHundredToThirtyThreeAveragesThreeByThreeBlocks) {
  CZnImage image(100, 100);
  PreparePattern(image);
  // 33 ÷ 99 = 1/3 gives blocks of trunc(99 ÷ 33) = 3 at trunc(i × 3) = 3i; source row and column
  // 99 fall in no block.
  image.ReduceClean(33, 33, RGB(1, 2, 3));
  ASSERT_EQ(image.width, 33);
  // Output (j, i) is the mean of source columns 3j .. 3j + 2, rows 3i .. 3i + 2.
  for (const int i : {0, 1, 17, 32})
    for (const int j : {0, 5, 32}) {
      Px mean{};
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (int r = 3 * i; r < 3 * i + 3; ++r)
          for (int x = 3 * j; x < 3 * j + 3; ++x) sum += PatternByte(x, r, k);
        // Integer division, so the mean is truncated, not rounded.
        mean[k] = static_cast<BYTE>(sum / 9);
      }
      EXPECT_EQ(At(image, j, i), mean) << "(" << j << ", " << i << ")";
    }
}

TEST(ReduceClean, LeavesTheIgnoreColourOutOfTheMeans) {
  // 7 × 7 → 2 × 2: k = 2 ÷ 6, blocks of 3 at 0 and 3; row and column 6 unused.
  const COLORREF ignore = RGB(255, 0, 255);
  const Px ignorePx{255, 0, 255};  // blue, green, red
  // Every pixel starts at 90; the pixels set next differ from it only where a block's mean should
  // change.
  CZnImage image(7, 7, 90, 90, 90);
  // Falls in block (0, 0), which also holds the ignored pixel below, so 8 pixels count: (7 × 90 +
  // 180) ÷ 8 = 810 ÷ 8 = 101.
  SetPixel(image, 0, 0, Grey(180));
  SetPixel(image, 1, 1, ignorePx);               // left out
  // Differs from the ignore colour in red alone, so it counts in block (1, 0): blue 975 ÷ 9 = 108,
  // green 720 ÷ 9 = 80, red 974 ÷ 9 = 108.
  SetPixel(image, 4, 1, Px{255, 0, 254});        // near miss: counted
  for (int r = 3; r < 6; ++r)
    for (int x = 3; x < 6; ++x) SetPixel(image, x, r, ignorePx);  // a block of nothing else
  // Row and column 6 lie in no block, so this black pixel must not change any mean.
  SetPixel(image, 6, 6, Grey(0));                // outside every block
  image.CopyPixelsToBase();
  image.ReduceClean(2, 2, ignore);
  ASSERT_EQ(image.width, 2);
  EXPECT_EQ(At(image, 0, 0), Grey((90 * 7 + 180) / 8));  // 101
  EXPECT_EQ(At(image, 1, 0), (Px{(90 * 8 + 255) / 9, 90 * 8 / 9, (90 * 8 + 254) / 9}));
  EXPECT_EQ(At(image, 0, 1), Grey(90));
  EXPECT_EQ(At(image, 1, 1), ignorePx);
}

TEST(ReduceClean, ATargetNotSmallerGivesTheIgnoreColour) {
  // Every case has at least one target side not smaller than the source, including 1 × 5 to 1 × 2
  // where only the height shrinks.
  const struct { int w, h, nw, nh; } cases[] = {{4, 4, 4, 4}, {4, 4, 5, 6}, {1, 1, 2, 2}, {1, 5, 1, 2}};
  for (const auto& c : cases) {
    CZnImage image(c.w, c.h);
    PreparePattern(image);
    image.ReduceClean(c.nw, c.nh, RGB(10, 20, 30));
    ASSERT_EQ(image.width, c.nw);
    ASSERT_EQ(image.height, c.nh);
    for (int i = 0; i < c.nh; ++i)
      for (int j = 0; j < c.nw; ++j) EXPECT_EQ(At(image, j, i), (Px{30, 20, 10}));
  }
}

// ---- In-place resize -----------------------------------------------------------------------

TEST(Resize, ShrinkingAveragesBlocks) {
  // 4 × 4 → 2 × 2: blocks of 2 × 2 at 0 and 2. Value 10 x + 40 r.
  CZnImage image(4, 4);
  // Resize works on the picture plane, so no base copy is made here.
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 4; ++x) SetPixel(image, x, r, Grey(10 * x + 40 * r));
  image.Resize(2, 2);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 2);
  // Block (0, 0) holds 0, 10, 40, 50: 100 ÷ 4 = 25; the others come to 45, 105 and 125.
  EXPECT_EQ(At(image, 0, 0), Grey((0 + 10 + 40 + 50) / 4));
  EXPECT_EQ(At(image, 1, 0), Grey((20 + 30 + 60 + 70) / 4));
  EXPECT_EQ(At(image, 0, 1), Grey((80 + 90 + 120 + 130) / 4));
  EXPECT_EQ(At(image, 1, 1), Grey((100 + 110 + 140 + 150) / 4));
}

TEST(Resize, ShrinkingRowSetsAndSamples) {
  // ky = h' ÷ h; start trunc(i ÷ ky + 0.5), length trunc(1 ÷ ky).
  // 5 → 2: ky 0.4, starts 0 and 3, length 2: rows {0, 1} and {3, 4}, row 2 unused.
  // 3 → 2: ky 2/3, starts 0 and 2, length 1: rows 0 and 2 sampled.
  const struct {
    int h, nh;
    std::vector<int> values;
    std::vector<int> expected;
  } cases[] = {
      {5, 2, {10, 20, 250, 30, 41}, {15, 35}},
      {3, 2, {7, 200, 9}, {7, 9}},
      {4, 4, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {6, 1, {1, 2, 3, 4, 5, 6}, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.h) + " -> " + std::to_string(c.nh));
    // A column and a row of the same values check that both axes follow the same rule.
    CZnImage tall(1, c.h);
    CZnImage wide(c.h, 1);
    for (int i = 0; i < c.h; ++i) {
      SetPixel(tall, 0, i, Grey(c.values[i]));
      SetPixel(wide, i, 0, Grey(c.values[i]));
    }
    tall.Resize(1, c.nh);
    wide.Resize(c.nh, 1);
    ASSERT_EQ(tall.height, c.nh);
    ASSERT_EQ(wide.width, c.nh);
    for (int i = 0; i < c.nh; ++i) {
      EXPECT_EQ(At(tall, 0, i), Grey(c.expected[i])) << "row " << i;
      EXPECT_EQ(At(wide, i, 0), Grey(c.expected[i])) << "column " << i;
    }
  }
}

TEST(Resize, TenfoldShrinkAveragesTenByTenBlocks) {
  CZnImage image(40, 30);
  FillPattern(image);
  const std::vector<BYTE> src = Bytes(image.pixels, image.PlaneSize());
  // ky = 0.1 gives blocks of trunc(1 ÷ 0.1) = 10 starting at trunc(i × 10 + 0.5) = 10i.
  image.Resize(4, 3);
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      Px mean{};
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (int r = 10 * i; r < 10 * i + 10; ++r)
          for (int x = 10 * j; x < 10 * j + 10; ++x) sum += PixelOf(src.data(), 40, x, r)[k];
        // The sum of 100 pixels is truncated on division, matching the averaging rule.
        mean[k] = static_cast<BYTE>(sum / 100);
      }
      EXPECT_EQ(At(image, j, i), mean) << "(" << j << ", " << i << ")";
    }
}

TEST(Resize, EqualSizesCopyThePicture) {
  CZnImage image(5, 3);
  FillPattern(image);
  // An overlay of the picture's own size, to see whether a resize to the same size keeps it.
  image.CopyPixelsToOver();
  const std::vector<BYTE> before = Bytes(image.pixels, image.PlaneSize());
  image.Resize(5, 3);
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(image, x, r), PixelOf(before.data(), 5, x, r));
  EXPECT_FALSE(image.IsOverNull()) << "an overlay of the same size stays";
}

TEST(Resize, GrowingEitherSideInterpolatesBothAxes) {
  const struct { int w, h, nw, nh; } cases[] = {
      {4, 3, 8, 2}, {4, 3, 3, 5}, {3, 3, 7, 7}, {1, 1, 4, 4}, {1, 3, 1, 6}, {3, 1, 2, 2}, {1, 2, 3, 1},
  };
  for (const auto& c : cases) {
    CZnImage a(c.w, c.h);
    FillPattern(a);
    // Resize reads the picture plane, so the reference source is taken from it.
    const std::vector<BYTE> src = Bytes(a.pixels, a.PlaneSize());
    a.Resize(c.nw, c.nh);
    ASSERT_EQ(a.width, c.nw);
    ASSERT_EQ(a.height, c.nh);
    ExpectBilinearOf(src, c.w, c.h, a);
  }
}

TEST(ResizeBilinear, InterpolatesWhateverTheSizes) {
  // ResizeBilinear interpolates even when both sides shrink, as in 8 × 6 to 4 × 3, and on a
  // one-pixel picture.
  const struct { int w, h, nw, nh; } cases[] = {{8, 6, 4, 3}, {5, 5, 5, 5}, {4, 3, 9, 7}, {1, 1, 1, 1}, {2, 7, 1, 3}};
  for (const auto& c : cases) {
    CZnImage a(c.w, c.h);
    FillPattern(a);
    const std::vector<BYTE> src = Bytes(a.pixels, a.PlaneSize());
    a.ResizeBilinear(c.nw, c.nh);
    ASSERT_EQ(a.width, c.nw);
    ASSERT_EQ(a.height, c.nh);
    ExpectBilinearOf(src, c.w, c.h, a);
  }
}

TEST(Resize, DrainsTheQueueBeforeEachRowOfTheHalfBuiltPicture) {
  const struct {
    const char* name;
    bool bilinear;
    int w, h, nw, nh;
  } cases[] = {
      {"Resize shrinking", false, 8, 6, 4, 3},
      {"Resize growing", false, 4, 3, 6, 5},
      {"ResizeBilinear", true, 6, 4, 3, 7},
      {"Resize to one pixel", false, 3, 3, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A colour with no zero channel, so every written pixel passes RowPixelsNonZero.
    CZnImage image(c.w, c.h, 70, 60, 50);
    // All three extra planes exist before the call, so the drainer can see that they are gone
    // mid-resize.
    image.CopyPixelsToBase();
    image.CopyPixelsToOver();
    image.CopyPixelsToMask();
    // Reset for each case, since the drainer keeps its count and faults in the global.
    g_watch = DrainWatch{};
    g_watch.image = &image;
    g_watch.expectWidth = c.nw;
    g_watch.expectHeight = c.nh;
    {
      // The inner scope restores the previous drainer before the checks below run.
      DrainerGuard guard(&WatchingDrainer);
      if (c.bilinear)
        image.ResizeBilinear(c.nw, c.nh);
      else
        image.Resize(c.nw, c.nh);
    }
    EXPECT_EQ(g_watch.calls, c.nh) << "one drain per output row";
    for (const auto& f : g_watch.faults) ADD_FAILURE() << f;
    // The drainer never sees the last row written, so it is checked here once the resize has
    // returned.
    EXPECT_TRUE(RowPixelsNonZero(image, c.nh - 1));
  }
}

// ---- Cylinder rolls -------------------------------------------------------------------------

namespace {

// Width 63: R = trunc(63 ÷ 2π) = 10, so 20 columns. Column x of the source
// holds x + 100 in every channel.
void FillColumns(CZnImage& image) {
  // Column values run from 100 to 162, so every source column is told apart by its grey level.
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x) SetPixel(image, x, r, Grey(x + 100));
  image.CopyPixelsToBase();
}

// Picture row p (from the top) holds p + 100.
void FillPictureRows(CZnImage& image) {
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x) SetPixel(image, x, r, Grey(image.height - 1 - r + 100));
  image.CopyPixelsToBase();
}

}  // namespace

TEST(Rolls, WorkedPositionsAndDarkening) {
  // k = 0: angle 0, source = offset, darkening shade × R = shade × 10.
  // k = 10: angle π/2, source = offset + trunc(π/2 × 63 ÷ 2π + 0.5) = offset + 16,
  // darkening 0.
  const struct {
    double shade;
    int offset;
    int k;
    int expected;
  } cases[] = {
      {2, 5, 0, 105 - 20},  {2, 5, 10, 121},      {2, 60, 10, 113},  // (60 + 16) mod 63 = 13
      {-2, 5, 0, 105 + 20}, {30, 5, 0, 0},        {-30, 5, 0, 255},
      {0, 0, 0, 100},       {2, -5, 0, 158 - 20},  // a negative offset wraps: column 58
      {2, 63 * 1000 + 5, 0, 85},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("shade " + std::to_string(c.shade) + " offset " + std::to_string(c.offset) + " k " +
                 std::to_string(c.k));
    CZnImage h(63, 3);
    FillColumns(h);
    h.RollHorizontal(c.shade, c.offset);
    // 2R = 20 columns; the height is untouched.
    ASSERT_EQ(h.width, 20);
    ASSERT_EQ(h.height, 3);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(At(h, c.k, r), Grey(c.expected));

    // The same cases on a 2 × 63 picture, rolled about the other axis.
    CZnImage v(2, 63);
    FillPictureRows(v);
    v.RollVertical(c.shade, c.offset);
    ASSERT_EQ(v.width, 2);
    ASSERT_EQ(v.height, 20);
    // Position k is picture row k from the top: stored row 19 − k.
    for (int x = 0; x < 2; ++x) EXPECT_EQ(At(v, x, 19 - c.k), Grey(c.expected));
  }
}

TEST(Rolls, EveryPositionFollowsTheCylinderFormula) {
  const double shade = 1.5;
  const int offset = 7;
  CZnImage image(63, 2);
  FillColumns(image);
  image.RollHorizontal(shade, offset);
  ASSERT_EQ(image.width, 20);
  for (int k = 0; k < 20; ++k) {
    // Position k on a cylinder of radius 10 is at angle acos(1 − k ÷ 10): 0 at k = 0, π/2 at k =
    // 10.
    const double angle = std::acos(1.0 - k / 10.0);
    // The arc length angle × 63 ÷ 2π, rounded, is added to the offset and wrapped into the 63
    // columns.
    const int source = (offset + static_cast<int>(angle * 63 / (2 * 3.14159265358979) + 0.5)) % 63;
    // Darkening is shade × (R − R sin angle): 15 at k = 0, 0 at k = 10.
    const double t = shade * (10 - 10 * std::sin(angle));
    const int v = static_cast<int>(source + 100 - t);
    // The result is clamped to 0 .. 255 before it is compared.
    EXPECT_EQ(At(image, k, 0), Grey(v < 0 ? 0 : v > 255 ? 255 : v)) << "k " << k;
  }
}

TEST(Rolls, ANarrowPictureRollsToNothingAndStaysSafe) {
  // 6 < 2π: R = 0, a picture 0 pixels wide (or high); 7 gives R = 1.
  CZnImage narrow(6, 4);
  FillColumns(narrow);
  narrow.RollHorizontal(1.0, 0);
  EXPECT_EQ(narrow.width, 0);
  EXPECT_EQ(narrow.height, 4);
  EXPECT_EQ(narrow.PlaneSize(), 0u);
  // A plane of zero bytes is still allocated, not left null.
  ASSERT_NE(narrow.pixels, nullptr);

  CZnImage low(3, 6);
  FillPictureRows(low);
  low.RollVertical(1.0, 0);
  EXPECT_EQ(low.width, 3);
  EXPECT_EQ(low.height, 0);

  CZnImage seven(7, 1);
  FillColumns(seven);
  seven.RollHorizontal(0.0, 0);
  // trunc(7 ÷ 2π) = 1, so the rolled picture is 2 columns wide.
  EXPECT_EQ(seven.width, 2);

  // What follows on an empty picture does nothing and reads nothing.
  for (CZnImage* image : {&narrow, &low}) {
    image->FreeBase();
    // A base of the empty picture, so the methods that read the base have one to read.
    image->CopyPixelsToBase();
    const int w = image->width, h = image->height;
    image->FlipBoth();
    image->RotateRight();
    image->RotateLeft();
    image->FlipHalfBoth();
    image->ScaleNearest(3, 3);
    image->ScaleBilinear(3, 3);
    image->ReduceClean(3, 3, 0);
    image->RollHorizontal(1.0, 3);
    image->RollVertical(1.0, 3);
    image->CropToSquare(1);
    image->Resize(3, 3);
    image->ResizeBilinear(3, 3);
    image->TrimToAspect(1, 1);
    image->CutOut(0, 0, 3, 3);
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->height, h);
    // An empty picture has no pixels, and its mean red is expected to be 0.
    EXPECT_EQ(image->GetMeanRed(), 0);
  }
}

// ---- Square crop, aspect trim, cut-out --------------------------------------------------------

TEST(CropToSquare, KeepsTheCentredOrTopSquare) {
  const struct {
    int w, h, size;
    // x0 is the source column and r0 the stored source row of the new (0, 0).
    int x0, r0;  // source of the new (0, 0)
  } cases[] = {
      {300, 200, 200, 50, 0},  // columns 50 .. 249
      {200, 300, 200, 0, 100},  // the top 200 picture rows: stored 100 .. 299
      {7, 4, 4, 1, 0},
      {4, 7, 4, 0, 3},
      {5, 3, 2, 1, 0},          // a wide picture keeps its bottom rows
      {3, 5, 2, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " size " + std::to_string(c.size));
    CZnImage image(c.w, c.h);
    // CropToSquare works on the picture plane, so no base copy is needed.
    FillPattern(image);
    image.CopyPixelsToOver();
    image.CropToSquare(c.size);
    ASSERT_EQ(image.width, c.size);
    ASSERT_EQ(image.height, c.size);
    // Even an overlay made just before the crop is dropped, since it has the old size.
    EXPECT_TRUE(image.IsOverNull()) << "no plane of the old size stays";
    for (int r = 0; r < c.size; ++r)
      for (int x = 0; x < c.size; ++x) ASSERT_EQ(At(image, x, r), Pattern(c.x0 + x, c.r0 + r));
  }
}

TEST(CropToSquare, LeavesASquarePictureAndRefusesBadSizes) {
  // A square picture is left alone even for a smaller size; 0, negative sizes and sizes past the
  // shorter side are refused.
  const struct { int w, h, size; } cases[] = {{200, 200, 100}, {5, 5, 0}, {6, 4, 0}, {6, 4, -2}, {6, 4, 5}, {4, 6, 5}};
  for (const auto& c : cases) {
    CZnImage image(c.w, c.h);
    FillPattern(image);
    const BYTE* before = image.pixels;
    const std::vector<BYTE> bytes = Bytes(image.pixels, image.PlaneSize());
    image.CropToSquare(c.size);
    EXPECT_EQ(image.width, c.w);
    EXPECT_EQ(image.height, c.h);
    // A refused crop keeps the very same plane, not a reallocated copy.
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(Bytes(image.pixels, image.PlaneSize()), bytes);
  }
}

TEST(TrimToAspect, KeepsTheLargestCentredPart) {
  const struct {
    int w, h, a, b;
    int nw, nh, x0, r0;
  } cases[] = {
      // 2000 ÷ 297 < 3000 ÷ 210: width trunc(210 × 2000 ÷ 297) = 1414, from (3000 − 1414) ÷ 2 = 793.
      {3000, 2000, 297, 210, 1414, 2000, 793, 0},
      // 300 ÷ 1 ≥ 100 ÷ 1: height 100 from stored row 100.
      {100, 300, 1, 1, 100, 100, 0, 100},
      // 9 ÷ 2 ≥ 10 ÷ 3: height trunc(2 × 10 ÷ 3) = 6 from (9 − 6) ÷ 2 = 1.
      {10, 9, 2, 3, 10, 6, 0, 1},
      // Already of that ratio: unchanged in size.
      {6, 4, 2, 3, 6, 4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    CZnImage image(c.w, c.h);
    PreparePattern(image);
    image.TrimToAspect(c.a, c.b);
    ASSERT_EQ(image.width, c.nw);
    ASSERT_EQ(image.height, c.nh);
    // The corners and centre lines of the kept part are each checked against the centred source.
    for (const int r : {0, c.nh / 2, c.nh - 1})
      for (const int x : {0, c.nw / 2, c.nw - 1}) EXPECT_EQ(At(image, x, r), Pattern(c.x0 + x, c.r0 + r));
  }
}

TEST(TrimToAspect, RefusesRatiosThatLeaveNothing) {
  // On 5 × 5, ratio 1 : 10000 would trim the height to trunc(1 × 5 ÷ 10000) = 0 and 10000 : 1 the
  // width to 0; zero and negative ratios are refused too.
  const struct { int a, b; } cases[] = {{0, 1}, {1, 0}, {-3, 2}, {2, -3}, {1, 10000}, {10000, 1}};
  for (const auto& c : cases) {
    CZnImage image(5, 5);
    PreparePattern(image);
    const std::vector<BYTE> bytes = Bytes(image.pixels, image.PlaneSize());
    image.TrimToAspect(c.a, c.b);
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 5);
    EXPECT_EQ(Bytes(image.pixels, image.PlaneSize()), bytes);
  }
}

TEST(CutOut, TakesTheRectangleCountedFromTheTopAndFillsTheOverhangWhite) {
  // 4 × 4 source; the rectangle at column x, picture row y (0 at the top).
  // Expected: for picture row i and column k, the source picture row / column,
  // or -1 for white.
  const struct {
    const char* name;
    int x, y, w, h;
  } cases[] = {
      {"inside", 1, 1, 2, 2},       {"past the right edge", 3, 0, 3, 2}, {"past the bottom", 0, 3, 2, 3},
      {"past both", 2, 2, 4, 4},     {"before the top", 1, -2, 2, 4},    {"before the left", -1, 0, 3, 1},
      {"wholly outside", 9, 9, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CZnImage image(4, 4);
    PreparePattern(image);
    // CutOut reads the base that PreparePattern made.
    image.CutOut(c.x, c.y, c.w, c.h);
    ASSERT_EQ(image.width, c.w);
    ASSERT_EQ(image.height, c.h);
    for (int i = 0; i < c.h; ++i)
      for (int k = 0; k < c.w; ++k) {
        // py and px are the source picture row and column for output picture row i, column k.
        const int py = c.y + i, px = c.x + k;
        // The source is 4 × 4, so 0 .. 3 are the valid picture rows and columns.
        const bool inside = py >= 0 && py <= 3 && px >= 0 && px <= 3;
        // Picture row i is stored row h − 1 − i; source picture row py is stored row 3 − py.
        EXPECT_EQ(At(image, k, c.h - 1 - i), inside ? Pattern(px, 3 - py) : Grey(255))
            << "picture row " << i << ", column " << k;
      }
  }
}

TEST(CutOut, WorkedCornerOfTheTopLeft) {
  // The top-left 2 × 1 of a 3 × 2 picture: stored row 1, columns 0 and 1.
  CZnImage image(3, 2);
  PreparePattern(image);
  image.CutOut(0, 0, 2, 1);
  // Picture row 0 of the source is stored row 1, so both pixels come from stored row 1.
  EXPECT_EQ(At(image, 0, 0), Pattern(0, 1));
  EXPECT_EQ(At(image, 1, 0), Pattern(1, 1));
}

// ---- What every method shares ----------------------------------------------------------------

namespace {

struct Method {
  const char* name;
  // Each call uses fixed arguments; the tests that take this list depend on these arguments and on
  // the order.
  std::function<void(CZnImage&)> call;
};

std::vector<Method> AllMethods() {
  return {
      {"FlipVertical", [](CZnImage& i) { i.FlipVertical(); }},
      {"FlipHorizontal", [](CZnImage& i) { i.FlipHorizontal(); }},
      {"FlipBoth", [](CZnImage& i) { i.FlipBoth(); }},
      {"RotateRight", [](CZnImage& i) { i.RotateRight(); }},
      {"RotateLeft", [](CZnImage& i) { i.RotateLeft(); }},
      {"FlipHalfHorizontal", [](CZnImage& i) { i.FlipHalfHorizontal(); }},
      {"FlipHalfVertical", [](CZnImage& i) { i.FlipHalfVertical(); }},
      {"FlipHalfBoth", [](CZnImage& i) { i.FlipHalfBoth(); }},
      {"ScaleNearest", [](CZnImage& i) { i.ScaleNearest(4, 7); }},
      {"ScaleBilinear", [](CZnImage& i) { i.ScaleBilinear(4, 7); }},
      {"ReduceClean", [](CZnImage& i) { i.ReduceClean(2, 3, RGB(0, 0, 0)); }},
      {"RollHorizontal", [](CZnImage& i) { i.RollHorizontal(1.0, 2); }},
      {"RollVertical", [](CZnImage& i) { i.RollVertical(1.0, 2); }},
      {"CropToSquare", [](CZnImage& i) { i.CropToSquare(3); }},
      {"Resize", [](CZnImage& i) { i.Resize(3, 2); }},
      {"ResizeBilinear", [](CZnImage& i) { i.ResizeBilinear(3, 2); }},
      {"TrimToAspect", [](CZnImage& i) { i.TrimToAspect(1, 1); }},
      {"CutOut", [](CZnImage& i) { i.CutOut(1, 1, 3, 4); }},
  };
}

// Counts drains across one call; reset by each test before it installs CountingDrainer.
int g_drains = 0;
void CountingDrainer() { ++g_drains; }

}  // namespace

TEST(GeometryProgress, StepsOncePerOutputRowWhereTheMethodReportsProgress) {
  // On a 13 × 7 picture. Rolls: 13 wide → R = 2, 4 columns over 7 rows;
  // 7 high → R = 1, 2 rows.
  const struct { const char* name; int steps; int drains; } expected[] = {
      {"FlipVertical", 7, 0},   {"FlipHorizontal", 7, 0},   {"FlipBoth", 7, 0},
      {"RotateRight", 0, 0},    {"RotateLeft", 13, 0},      {"FlipHalfHorizontal", 7, 0},
      {"FlipHalfVertical", 7, 0}, {"FlipHalfBoth", 7, 0},   {"ScaleNearest", 7, 0},
      {"ScaleBilinear", 7, 0},  {"ReduceClean", 3, 0},      {"RollHorizontal", 7, 0},
      {"RollVertical", 2, 0},   {"CropToSquare", 0, 0},     {"Resize", 0, 2},
      {"ResizeBilinear", 0, 2}, {"TrimToAspect", 0, 0},     {"CutOut", 4, 0},
  };
  const std::vector<Method> methods = AllMethods();
  // The expected table must line up one-to-one with AllMethods, in the same order.
  ASSERT_EQ(methods.size(), std::size(expected));
  for (std::size_t m = 0; m < methods.size(); ++m) {
    // Guards against the two lists drifting apart, which would pair a method with another's
    // counts.
    ASSERT_STREQ(methods[m].name, expected[m].name);
    // A 13 × 7 picture: ScaleNearest to 4 × 7 steps 7 times, ReduceClean to 2 × 3 steps 3 times,
    // RotateLeft 13 times and CutOut to 3 × 4 steps 4 times, once per output row.
    CZnImage image(13, 7);
    PreparePattern(image);
    CountingSink sink;
    // Resize and ResizeBilinear to 3 × 2 drain twice, once per output row, and report no progress
    // steps.
    g_drains = 0;
    {
      SinkGuard sinkGuard(&sink);
      DrainerGuard drainGuard(&CountingDrainer);
      // The sink and the drainer are both restored when this scope ends, before the counts are
      // checked.
      methods[m].call(image);
    }
    EXPECT_EQ(sink.steps, expected[m].steps) << methods[m].name;
    // A method that jumps or repeats a position fails here even if its total step count is right.
    EXPECT_EQ(sink.oddSteps, 0) << methods[m].name << ": each step is the position read plus one";
    EXPECT_EQ(g_drains, expected[m].drains) << methods[m].name;
  }
}

TEST(GeometryRefusals, NothingChangesWithoutAPictureOrItsSource) {
  for (const Method& m : AllMethods()) {
    SCOPED_TRACE(m.name);
    // A default-constructed image has no picture plane and zero sides.
    CZnImage empty;
    CountingSink sink;
    SinkGuard guard(&sink);
    m.call(empty);
    EXPECT_EQ(empty.pixels, nullptr);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    // A refused call reports no progress at all.
    EXPECT_EQ(sink.steps, 0);

    // A picture of zero width whose planes exist.
    CZnImage flat(0, 3);
    flat.CopyPixelsToBase();
    m.call(flat);
    EXPECT_EQ(flat.width, 0);
    EXPECT_EQ(flat.height, 3);

    // Methods reading the base do nothing without it; the others work on pixels.
    CZnImage noBase(5, 4);
    FillPattern(noBase);
    m.call(noBase);
    const std::string name = m.name;
    // These three work on the picture plane and so do change it; only that they run is checked
    // here.
    const bool pixelsOnly = name == "CropToSquare" || name == "Resize" || name == "ResizeBilinear";
    if (!pixelsOnly) {
      EXPECT_EQ(noBase.width, 5);
      EXPECT_EQ(noBase.height, 4);
      for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(At(noBase, x, r), Pattern(x, r));
    }
  }
}

TEST(GeometryRefusals, ZeroAndNegativeSizesChangeNothing) {
  const std::vector<std::function<void(CZnImage&)>> calls = {
      [](CZnImage& i) { i.ScaleNearest(0, 3); },    [](CZnImage& i) { i.ScaleNearest(3, -1); },
      [](CZnImage& i) { i.ScaleBilinear(-2, 3); },  [](CZnImage& i) { i.ScaleBilinear(3, 0); },
      [](CZnImage& i) { i.ReduceClean(0, 0, 0); },  [](CZnImage& i) { i.ReduceClean(-1, 2, 0); },
      [](CZnImage& i) { i.Resize(0, 3); },          [](CZnImage& i) { i.Resize(3, -4); },
      [](CZnImage& i) { i.ResizeBilinear(0, 0); },  [](CZnImage& i) { i.ResizeBilinear(-1, 9); },
      [](CZnImage& i) { i.CutOut(0, 0, 0, 2); },    [](CZnImage& i) { i.CutOut(0, 0, 2, -2); },
      [](CZnImage& i) { i.RollHorizontal(std::nan(""), 0); },
      [](CZnImage& i) { i.RollVertical(INFINITY, 0); },
  };
  for (std::size_t n = 0; n < calls.size(); ++n) {
    CZnImage image(5, 4);
    PreparePattern(image);
    // An overlay of the same size, which a refused call must also keep.
    image.CopyPixelsToOver();
    const BYTE* before = image.pixels;
    const std::vector<BYTE> bytes = Bytes(image.pixels, image.PlaneSize());
    // No drain may happen either; Resize refuses before its first row.
    g_drains = 0;
    {
      DrainerGuard guard(&CountingDrainer);
      calls[n](image);
    }
    EXPECT_EQ(image.width, 5) << "call " << n;
    EXPECT_EQ(image.height, 4) << "call " << n;
    EXPECT_EQ(image.pixels, before) << "call " << n;
    EXPECT_EQ(Bytes(image.pixels, image.PlaneSize()), bytes) << "call " << n;
    EXPECT_FALSE(image.IsOverNull()) << "call " << n;
    // A drain would mean the resize had started on a size it then refused.
    EXPECT_EQ(g_drains, 0) << "call " << n;
  }
}

TEST(GeometryPlanes, ASizeChangeDropsOverlayAndMaskButLeavesTheBaseToTheCaller) {
  CZnImage image(5, 4);
  PreparePattern(image);
  image.CopyPixelsToOver();
  image.CopyPixelsToMask();
  // Both flags are set true so the test can see the method clear them.
  image.maskChanged = image.overChanged = true;
  // A stale bytesPerPixel, which the method is expected to set back to 3.
  image.bytesPerPixel = 0;
  image.ScaleNearest(3, 3);
  EXPECT_TRUE(image.IsOverNull());
  EXPECT_TRUE(image.IsMaskNull());
  // The changed flags of all three planes come out false after the size change.
  EXPECT_FALSE(image.maskChanged || image.overChanged || image.baseChanged);
  EXPECT_FALSE(image.IsBaseNull()) << "the caller frees the base after the effect";
  EXPECT_EQ(image.bytesPerPixel, 3);
  // Frees the base the method left, as the caller would.
  image.FreeBase();

  // A quarter turn of a square picture keeps its size and so its overlay.
  CZnImage square(4, 4);
  PreparePattern(square);
  square.CopyPixelsToOver();
  square.RotateRight();
  // Turned, a 4 × 4 picture is still 4 × 4, so the overlay stays.
  EXPECT_FALSE(square.IsOverNull());

  // The in-place resize leaves no plane of the old size at all.
  CZnImage loaded(6, 4);
  FillPattern(loaded);
  loaded.CopyPixelsToBase();
  loaded.CopyPixelsToMask();
  loaded.Resize(3, 2);
  // Unlike ScaleNearest, which leaves the base to the caller, Resize frees the base too.
  EXPECT_TRUE(loaded.IsBaseNull());
  EXPECT_TRUE(loaded.IsMaskNull());
}

TEST(GeometryTinyPictures, EveryMethodStaysInsideThePlanes) {
  // Run under the sanitizers: one-pixel sides and targets of every kind.
  const struct { int w, h; } sizes[] = {{1, 1}, {1, 5}, {5, 1}, {2, 1}, {1, 2}, {2, 2}, {7, 1}, {1, 7}};
  const struct { int w, h; } targets[] = {{1, 1}, {3, 3}, {1, 4}, {4, 1}, {2, 2}};
  for (const auto s : sizes) {
    // Each method gets a fresh picture, since every call changes its image.
    for (const Method& m : AllMethods()) {
      CZnImage image(s.w, s.h);
      PreparePattern(image);
      m.call(image);
      // The result is not checked; the method only has to finish without reading or writing out of
      // bounds.
      EXPECT_GE(image.width, 0);
    }
    for (const auto t : targets) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " -> " + std::to_string(t.w) + "x" +
                   std::to_string(t.h));
      // One picture per method, since each changes its own image; all start from the same pattern.
      CZnImage a(s.w, s.h), b(s.w, s.h), c(s.w, s.h), d(s.w, s.h), e(s.w, s.h), f(s.w, s.h);
      for (CZnImage* im : {&a, &b, &c, &d, &e, &f}) PreparePattern(*im);
      // The base is a copy of the picture, so this one source holds for a and b, which read the
      // base, alike.
      const std::vector<BYTE> src = Bytes(a.pixels, a.PlaneSize());
      a.ScaleBilinear(t.w, t.h);
      ExpectBilinearOf(src, s.w, s.h, a);
      b.ResizeBilinear(t.w, t.h);
      ExpectBilinearOf(src, s.w, s.h, b);
      c.Resize(t.w, t.h);
      ASSERT_EQ(c.width, t.w);
      d.ScaleNearest(t.w, t.h);
      e.ReduceClean(t.w, t.h, RGB(1, 1, 1));
      // An offset of −1 makes the top row and left column of the cut-out white overhang.
      f.CutOut(-1, -1, t.w, t.h);
      ASSERT_EQ(f.height, t.h);
    }
  }
}

TEST(GeometryRefusals, AnUnallocatableSizeThrowsAndLosesNothing) {
  // Far past any plane we agree to allocate: the request fails before the
  // image is touched, and no table of that length is built first.
  const std::vector<std::function<void(CZnImage&)>> calls = {
      [](CZnImage& i) { i.ScaleNearest(100000, 100000); },
      [](CZnImage& i) { i.ScaleBilinear(2147483647, 1000); },
      [](CZnImage& i) { i.ReduceClean(100000, 100000, 0); },
      [](CZnImage& i) { i.Resize(100000, 100000); },
      [](CZnImage& i) { i.ResizeBilinear(2147483647, 1000); },
      [](CZnImage& i) { i.CutOut(0, 0, 100000, 100000); },
  };
  // Each call gets a fresh picture so one failed request cannot affect the next.
  for (std::size_t n = 0; n < calls.size(); ++n) {
    CZnImage image(5, 4);
    PreparePattern(image);
    const BYTE* before = image.pixels;
    const std::vector<BYTE> bytes = Bytes(image.pixels, image.PlaneSize());
    // std::bad_alloc is expected to reach the caller, not be swallowed.
    EXPECT_THROW(calls[n](image), std::bad_alloc) << "call " << n;
    EXPECT_EQ(image.width, 5) << "call " << n;
    EXPECT_EQ(image.height, 4) << "call " << n;
    EXPECT_EQ(image.pixels, before) << "call " << n;
    EXPECT_EQ(Bytes(image.pixels, image.PlaneSize()), bytes) << "call " << n;
    // The base is still there after the failed request.
    EXPECT_FALSE(image.IsBaseNull()) << "call " << n;
  }
}

namespace {
// The image the meddling drainer replaces; set by the test before each resize.
CZnImage* g_meddled = nullptr;
int g_meddleCalls = 0;
// A handler that (against the rules of a run) replaces the picture mid-resize.
void MeddlingDrainer() {
  // On the second drain the picture becomes 2 × 2, stride 8, so 16 bytes.
  if (++g_meddleCalls == 2) g_meddled->AllocatePixels(2, 2);
}
}  // namespace

TEST(Resize, StopsWhenTheDrainReplacesThePicture) {
  for (const bool bilinear : {false, true}) {
    // An 8 × 8 picture of colour 1, 2, 3, resized to 4 × 6, so a full run would drain six times.
    CZnImage image(8, 8, 1, 2, 3);
    g_meddled = &image;
    g_meddleCalls = 0;
    {
      DrainerGuard guard(&MeddlingDrainer);
      if (bilinear)
        image.ResizeBilinear(4, 6);
      else
        image.Resize(4, 6);
    }
    // A count of 2 means the resize stopped right after the drain that replaced the picture.
    EXPECT_EQ(g_meddleCalls, 2) << "no row after the picture was replaced";
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // The 2 × 2 plane is all zero: nothing of the resize was written into it.
    EXPECT_EQ(Bytes(image.pixels, image.PlaneSize()), std::vector<BYTE>(16, 0));
  }
}

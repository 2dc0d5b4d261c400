/*
 * Tests the metal tone curve, the strength table built from it and the three routines that use the
 * table (grey, per channel, and a blend with the picture), each against formulas written out
 * independently here. ReferenceCurve, ReferenceTable and ReferenceGrey give the expected bytes.
 * MetalPicture builds a small padded picture whose base holds the colours and whose output plane
 * starts from a sentinel, so every written byte and the untouched padding can be checked. Each
 * routine test compares every pixel and channel, checks what the base plane holds, and counts
 * progress steps per pass. A final random test repeats the formulas with the rows forced into
 * several bands.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "effects/effect_contract.h"
#include "image/row_bands.h"
#include "image/zn_image.h"
#include "support/effect_kit.h"

namespace {

using lumareth::effects::MetalCurve;
using lumareth::effects::MetalTable;

// ---- The curve and the table, written out independently ---------------------------

// A triangle rising from 219 over 37 steps and falling back over 36, three
// times, then the identity from 219 up.
int ReferenceCurve(int v) {
  // From 219 up the curve is the identity.
  if (v >= 219) return v;
  // The period is 73: t = 0..36 rises 37 values and t = 37..72 falls 36. For example, v = 109
  // gives t = 36 and 255, and v = 110 gives t = 37 and 219 + 35 = 254.
  const int t = v % 73;
  return t <= 36 ? 219 + t : 219 + (72 - t);
}

// k scales the distance below 255 in tenths, with integer division. k = 10 gives the curve itself.
// At k = 70 and v = 0 it gives 255 - 36 × 70 / 10 = 3; at v = 37 it gives 255 - 1 × 7 = 248.
int ReferenceTable(int k, int v) { return 255 - (255 - ReferenceCurve(v)) * k / 10; }

// The grey byte: (0.59 G + 0.30 R) + 0.11 B in doubles, truncated.
int ReferenceGrey(int r, int g, int b) {
  // The sum is taken in this order in doubles, so a grey like 109 lands just under 109 and
  // truncates to 108.
  const double y = (0.59 * g + 0.30 * r) + 0.11 * b;
  return y > 255.0 ? 255 : y < 0.0 ? 0 : static_cast<int>(y);
}

TEST(MetalCurve, KnownPoints) {
  // The peaks and troughs of each of the three triangles, and both ends of the identity stretch.
  const std::array<std::pair<int, int>, 12> points = {{
      {0, 219}, {36, 255}, {37, 254}, {72, 219}, {73, 219}, {109, 255},
      {145, 219}, {146, 219}, {182, 255}, {218, 219}, {219, 219}, {255, 255},
  }};
  for (const auto& [v, c] : points) EXPECT_EQ(MetalCurve(v), c) << v;
  // Every byte value is checked, not just the corners.
  for (int v = 0; v < 256; ++v) ASSERT_EQ(MetalCurve(v), ReferenceCurve(v)) << v;
  for (int v = 219; v < 256; ++v) EXPECT_EQ(MetalCurve(v), v);
}

// Every strength from 10 to 70 is compared over all 256 inputs.
TEST(MetalTable, StrengthsOfTheDialogs) {
  for (int k = 10; k <= 70; ++k) {
    const auto table = MetalTable(k);
    for (int v = 0; v < 256; ++v)
      ASSERT_EQ(table[static_cast<std::size_t>(v)], ReferenceTable(k, v)) << "k " << k << ", v " << v;
  }
  const auto ten = MetalTable(10);
  for (int v = 0; v < 256; ++v)
    EXPECT_EQ(ten[static_cast<std::size_t>(v)], ReferenceCurve(v)) << "k 10 is the curve, v " << v;
  const auto seventy = MetalTable(70);
  EXPECT_EQ(seventy[0], 3);
  EXPECT_EQ(seventy[36], 255);
  EXPECT_EQ(seventy[37], 248);
}

// For negative k the reference formula would exceed 255, so these expect the table to hold at 255.
TEST(MetalTable, StrengthsNoDialogGivesStayInsideAByte) {
  // 0 and below: nothing is darkened; from 71 up the troughs reach 0.
  for (int k : {-1000, -10, 0}) {
    const auto table = MetalTable(k);
    for (int v = 0; v < 256; ++v) ASSERT_EQ(table[static_cast<std::size_t>(v)], 255) << "k " << k << ", v " << v;
  }
  // 255 - 36 × 71 / 10 = 255 - 255 = 0, the first strength whose trough reaches 0.
  EXPECT_EQ(MetalTable(71)[0], 0);
  EXPECT_EQ(MetalTable(80)[0], 0);
  EXPECT_EQ(MetalTable(80)[36], 255);
  EXPECT_EQ(MetalTable(80)[35], 247);  // 255 - 1 * 80 / 10
  // 255 - 2·10⁸ falls far below 0 and must stop at 0.
  EXPECT_EQ(MetalTable(2000000000)[35], 0);
}

// ---- The routines ---------------------------------------------------------------------

struct Rgb {
  int r, g, b;
};

// A 5 x 4 picture (stride 16, so each row has a padding byte) with the base
// copy made, `pixels` set to a sentinel that differs from every result, and
// the padding of both planes marked.
constexpr int kW = 5;
constexpr int kH = 4;
// Marks each row's padding bytes so any write past the pixels shows.
constexpr BYTE kPad = 0xA5;

// Row-major table read as index r × kW + x, where r is the stored row.
Rgb ColourAt(int x, int r) {
  // Greys that hit the curve's corners, then mixed colours.
  static const std::array<Rgb, kW * kH> colours = {{
      {0, 0, 0},       {36, 36, 36},    {109, 109, 109}, {219, 219, 219}, {255, 255, 255},
      {72, 72, 72},    {73, 73, 73},    {182, 182, 182}, {230, 230, 230}, {1, 2, 3},
      {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {200, 100, 50},  {12, 240, 77},
      {61, 61, 61},    {146, 145, 147}, {250, 251, 252}, {90, 30, 210},   {128, 128, 128},
  }};
  return colours[static_cast<std::size_t>(r * kW + x)];
}

// The constructor marks the output plane's padding before copying it to the base. Only then does
// it overwrite the pixel bytes (not the padding) with 1, so the base keeps the colours while the
// output starts from the sentinel.
struct MetalPicture {
  MetalPicture() : image(kW, kH) {
    effectkit::FillPixels(image, [](int x, int r) {
      const Rgb c = ColourAt(x, r);
      return RGB(c.r, c.g, c.b);
    });
    MarkPadding(image.pixels);
    image.CopyPixelsToBase();
    for (int r = 0; r < kH; ++r)
      for (int x = 0; x < kW * 3; ++x) image.pixels[r * image.Stride() + x] = 1;
  }
  // Covers the bytes from kW × 3 up to the stride in every row.
  void MarkPadding(BYTE* plane) const {
    for (int r = 0; r < kH; ++r)
      for (int i = kW * 3; i < image.Stride(); ++i) plane[r * image.Stride() + i] = kPad;
  }
  // Only the output plane's padding is checked; this is where the routines write.
  void ExpectPaddingKept() const {
    for (int r = 0; r < kH; ++r)
      for (int i = kW * 3; i < image.Stride(); ++i)
        EXPECT_EQ(image.pixels[r * image.Stride() + i], kPad) << "row " << r;
  }
  // Out and Base read channel c (0 blue, 1 green, 2 red) from the output and base planes.
  int Out(int x, int r, int c) const { return effectkit::PlaneByte(image, image.pixels, x, r, c); }
  int Base(int x, int r, int c) const { return effectkit::PlaneByte(image, image.basePixels, x, r, c); }

  CZnImage image;
};

// Channel c (0 blue, 1 green, 2 red) of a colour.
int ChannelOf(const Rgb& c, int channel) { return channel == 0 ? c.b : channel == 1 ? c.g : c.r; }

// Each strength must put the table value of the pixel's grey in all three channels and leave the
// grey itself in the base.
TEST(MetalRoutines, GrayMapsTheGreyOfEveryPixel) {
  for (int k : {10, 40, 70}) {
    SCOPED_TRACE("k " + std::to_string(k));
    MetalPicture p;
    effectkit::ProgressSpy spy;
    p.image.MetalGray(k);
    for (int r = 0; r < kH; ++r)
      for (int x = 0; x < kW; ++x) {
        const Rgb c = ColourAt(x, r);
        const int grey = ReferenceGrey(c.r, c.g, c.b);
        for (int ch = 0; ch < 3; ++ch) {
          ASSERT_EQ(p.Out(x, r, ch), ReferenceTable(k, grey)) << x << ", " << r << " channel " << ch;
          ASSERT_EQ(p.Base(x, r, ch), grey) << "the base holds the grey, " << x << ", " << r;
        }
      }
    p.ExpectPaddingKept();
    EXPECT_EQ(spy.steps, 2 * kH) << "one step per row of each pass";
  }
}

TEST(MetalRoutines, GrayAtTheCurvesCorners) {
  MetalPicture p;
  p.image.MetalGray(10);
  // Grey 0 sits at the curve's trough: 219. Grey 36 sits at its peak: 255.
  EXPECT_EQ(p.Out(0, 0, 0), 219);  // grey 0
  EXPECT_EQ(p.Out(1, 0, 0), 255);  // grey 36
  // (0.59 + 0.30) × 109 + 0.11 × 109 falls just short of 109: grey 108.
  EXPECT_EQ(p.Base(2, 0, 0), 108);
  // Grey 108 gives t = 35, so 219 + 35 = 254.
  EXPECT_EQ(p.Out(2, 0, 0), 254);
  EXPECT_EQ(p.Out(4, 0, 0), 255);  // grey 255 stays
  EXPECT_EQ(p.Out(3, 1, 1), 230);  // grey 230 stays
}

// Each channel is mapped on its own and the base is left unchanged; there is a single pass, so
// there are kH steps.
TEST(MetalRoutines, ColorMapsEachChannel) {
  for (int k : {10, 25, 70}) {
    SCOPED_TRACE("k " + std::to_string(k));
    MetalPicture p;
    effectkit::ProgressSpy spy;
    p.image.MetalColor(k);
    for (int r = 0; r < kH; ++r)
      for (int x = 0; x < kW; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          ASSERT_EQ(p.Out(x, r, ch), ReferenceTable(k, ChannelOf(ColourAt(x, r), ch)))
              << x << ", " << r << " channel " << ch;
          ASSERT_EQ(p.Base(x, r, ch), ChannelOf(ColourAt(x, r), ch)) << "the base is left alone";
        }
    p.ExpectPaddingKept();
    EXPECT_EQ(spy.steps, kH);
  }
  MetalPicture p;
  p.image.MetalColor(70);
  // At k = 70 the trough 219 becomes 255 - 36 × 7 = 3.
  EXPECT_EQ(p.Out(0, 0, 2), 3);      // 0 -> 3
  EXPECT_EQ(p.Out(1, 0, 2), 255);    // 36 -> 255
  // Pixel (0, 2) is pure red, so its red channel is 255 and its green channel is 0.
  EXPECT_EQ(p.Out(0, 2, 2), 255);    // red 255
  EXPECT_EQ(p.Out(0, 2, 1), 3);      // green 0
}

TEST(MetalRoutines, IllustrationBlendsTheToneWithThePicture) {
  struct Case {
    int k, weight;
  };
  // A weight of 255 gives the tone alone; a weight of 0 gives the picture alone.
  for (const Case& cs : {Case{10, 31}, Case{40, 150}, Case{70, 90}, Case{10, 255}, Case{70, 0}}) {
    SCOPED_TRACE("k " + std::to_string(cs.k) + ", weight " + std::to_string(cs.weight));
    MetalPicture p;
    effectkit::ProgressSpy spy;
    p.image.Illustration(cs.k, cs.weight);
    for (int r = 0; r < kH; ++r)
      for (int x = 0; x < kW; ++x) {
        const Rgb c = ColourAt(x, r);
        const int tone = ReferenceTable(cs.k, ReferenceGrey(c.r, c.g, c.b));
        for (int ch = 0; ch < 3; ++ch) {
          // The reciprocal the routine multiplies by is the double nearest
          // 1 / 255, which gives the integer quotient for every sum here.
          const int expected = (cs.weight * tone + (255 - cs.weight) * ChannelOf(c, ch)) / 255;
          ASSERT_EQ(p.Out(x, r, ch), expected) << x << ", " << r << " channel " << ch;
          ASSERT_EQ(p.Base(x, r, ch), ChannelOf(c, ch)) << "the base keeps its colours";
        }
      }
    p.ExpectPaddingKept();
    EXPECT_EQ(spy.steps, 2 * kH) << "the grey pass and the blend pass";
  }
}

TEST(MetalRoutines, IllustrationWeightsNoDialogGivesStayInsideAByte) {
  MetalPicture p;
  p.image.Illustration(10, 600);  // 600 T - 345 c can leave 0..255 either way
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) {
      const Rgb c = ColourAt(x, r);
      const int tone = ReferenceTable(10, ReferenceGrey(c.r, c.g, c.b));
      for (int ch = 0; ch < 3; ++ch) {
        // With weight 600 the picture's share is 255 - 600 = -345.
        const int sum = 600 * tone - 345 * ChannelOf(c, ch);
        // A negative sum clamps to 0, and a quotient above 255 clamps to 255.
        const int expected = sum < 0 ? 0 : sum / 255 > 255 ? 255 : sum / 255;
        ASSERT_EQ(p.Out(x, r, ch), expected) << x << ", " << r << " channel " << ch;
      }
    }
  MetalPicture q;
  q.image.Illustration(10, 2147483647);  // no overflow, saturates
  // Pixel (0, 0) is black, so only the huge tone term counts.
  EXPECT_EQ(q.Out(0, 0, 0), 255);
}

TEST(MetalRoutines, RandomPicturesGiveTheFormulaOnEveryThreadCount) {
  // Every byte value, pictures of one pixel, odd widths and more rows than
  // threads; the rows forced into 1, 2, 3 and 7 bands.
  std::mt19937 random(2718);
  std::uniform_int_distribution<int> byte(0, 255);
  const std::pair<int, int> sizes[] = {{1, 1}, {7, 3}, {33, 17}, {64, 9}, {5, 40}};
  for (const auto& [w, h] : sizes) {
    CZnImage source(w, h);
    // The whole plane is filled, padding included.
    for (std::size_t i = 0; i < source.PlaneSize(); ++i) source.pixels[i] = static_cast<BYTE>(byte(random));
    auto in = [&](int x, int r, int c) { return static_cast<int>(effectkit::PlaneByte(source, source.pixels, x, r, c)); };
    // Each entry pairs a routine with its per-byte formula and its number of passes over the rows.
    const struct {
      const char* name;
      std::function<void(CZnImage&)> run;
      std::function<int(int x, int r, int c)> expected;
      int passes;
    } routines[] = {
        {"MetalGray", [](CZnImage& im) { im.MetalGray(40); },
         [&](int x, int r, int) { return ReferenceTable(40, ReferenceGrey(in(x, r, 2), in(x, r, 1), in(x, r, 0))); }, 2},
        {"MetalColor", [](CZnImage& im) { im.MetalColor(25); },
         [&](int x, int r, int c) { return ReferenceTable(25, in(x, r, c)); }, 1},
        {"Illustration", [](CZnImage& im) { im.Illustration(70, 90); },
         [&](int x, int r, int c) {
           const int tone = ReferenceTable(70, ReferenceGrey(in(x, r, 2), in(x, r, 1), in(x, r, 0)));
           // 165 is 255 - 90, the picture's share.
           return (90 * tone + 165 * in(x, r, c)) / 255;
         },
         2},
    };
    for (const auto& routine : routines)
      for (const int threads : {1, 2, 3, 7}) {
        SCOPED_TRACE(std::string(routine.name) + " on " + std::to_string(w) + "x" + std::to_string(h) + ", " +
                     std::to_string(threads) + " threads");
        CZnImage image(w, h);
        // Every run starts from a fresh copy of the same source, with its base made from it.
        std::memcpy(image.pixels, source.pixels, source.PlaneSize());
        image.CopyPixelsToBase();
        // The previous limits are kept so they can be put back.
        const auto bands = lumareth::image::SetRowBandLimits({threads, 0});
        effectkit::ProgressSpy spy;
        routine.run(image);
        // They are restored before the asserts, so a failing ASSERT cannot leave the band limits
        // forced for later tests.
        lumareth::image::SetRowBandLimits(bands);
        for (int r = 0; r < h; ++r)
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
              ASSERT_EQ(effectkit::PlaneByte(image, image.pixels, x, r, c), routine.expected(x, r, c))
                  << x << ", " << r << " channel " << c;
        // The step count depends only on the passes and the rows, never on the number of bands.
        EXPECT_EQ(spy.steps, routine.passes * h);
      }
  }
}

TEST(MetalRoutines, AbsentPlanes) {
  // No base: nothing is computed and nothing changes.
  CZnImage noBase(2, 2, 40, 50, 60);
  noBase.MetalGray(10);
  noBase.MetalColor(10);
  noBase.Illustration(10, 100);
  // Channel 2 still holds the 40 it was built with.
  EXPECT_EQ(effectkit::PlaneByte(noBase, noBase.pixels, 1, 1, 2), 40);

  // No picture plane: it is made, and every pixel is written.
  MetalPicture p;
  // The output plane is freed and nulled so the routine must allocate it.
  delete[] p.image.pixels;
  p.image.pixels = nullptr;
  // The result is drawn from the base alone. Pixel (0, 0) is black and becomes 219; the green of
  // pixel (4, 0) is 255 and stays 255.
  p.image.MetalColor(10);
  ASSERT_NE(p.image.pixels, nullptr);
  EXPECT_EQ(p.Out(0, 0, 0), 219);
  EXPECT_EQ(p.Out(4, 0, 1), 255);
}

}  // namespace

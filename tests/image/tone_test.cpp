/*
 * Checks the tone and colour operations of CZnImage against hand-worked pixel values. Each test
 * builds a small picture whose base plane is copied from its pixels, runs one operation and
 * compares the output planes byte by byte. Most operations rebuild the pixels plane from the base.
 * ColorAverageBaseToOver and ChangeCMYBaseToOver write the overlay and set overChanged instead.
 * The noise tests rebuild every draw with an independent reference generator, so the exact draw
 * order can be asserted across any row-band split. Further tests pin the progress steps per row,
 * untouched padding, and the refusals that leave planes and the generator alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "image/row_bands.h"
#include "image/zn_image.h"
#include "platform/base/crt_random.h"
#include "platform/base/progress.h"
#include "support/image_fixtures.h"

namespace {

// Holds one pixel as ints in stored byte order, blue first, so expectations can be written and
// compared without casts and printed by gtest.
struct Bgr {
  int b, g, r;
  bool operator==(const Bgr&) const = default;
};

// Prints each channel with its letter, so a swapped red and blue is visible in a failure message.
std::ostream& operator<<(std::ostream& os, const Bgr& p) {
  return os << "(B" << p.b << " G" << p.g << " R" << p.r << ")";
}

// Reads the three bytes at column x of a row from any plane laid out like the picture; PixelAt
// does the stride arithmetic, so width is the picture width, not the stride.
Bgr PixelOf(const BYTE* plane, int width, int x, int row) {
  const BYTE* p = PixelAt(plane, width, x, row);
  return {p[0], p[1], p[2]};
}

Bgr Px(const CZnImage& image, int x, int row) { return PixelOf(image.pixels, image.width, x, row); }

// Writes c in stored order; each value is cast to BYTE, so anything outside 0..255 wraps rather
// than clamps.
void Put(BYTE* plane, int width, int x, int row, Bgr c) {
  BYTE* p = PixelAt(plane, width, x, row);
  p[0] = static_cast<BYTE>(c.b);
  p[1] = static_cast<BYTE>(c.g);
  p[2] = static_cast<BYTE>(c.r);
}

// A picture of one colour whose base plane holds the same picture, as the
// effect commands prepare it.
struct Prepared {
  // The image constructor takes red, green, blue, the reverse of Bgr's order, hence the swapped
  // fields.
  Prepared(int w, int h, Bgr c) : image(w, h, static_cast<BYTE>(c.r), static_cast<BYTE>(c.g),
                                        static_cast<BYTE>(c.b)) {
    // The effect operations leave a picture without a base unchanged (see
    // EmptyPicturesAndAbsentPlanes), so every prepared picture gets one.
    image.CopyPixelsToBase();
  }
  CZnImage image;
};

// Every pixel of `pixels` holds the colour.
void ExpectAll(const CZnImage& image, Bgr c, const std::string& what) {
  // An ASSERT returns only from this helper, so it reports the first wrong pixel of each call and
  // the calling test goes on with its next case.
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x)
      ASSERT_EQ(Px(image, x, r), c) << what << " at column " << x << ", row " << r;
}

// The run-time generator written out independently of the program's copy.
struct ReferenceRand {
  // Starts from state 0; the noise tests compare against it without seeding, so they expect each
  // noise call to begin its draws from that same state.
  std::uint32_t state = 0;
  int operator()() {
    // One linear congruential step, wrapping modulo 2^32 in unsigned arithmetic; the draw is the
    // 15 bits above the low 16, so it lies in 0..32767. From state 0 the state becomes 2531011 and
    // the draw is 38, the first draw named in NoiseColorDrawsBlueGreenRed.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

// A progress sink that keeps the last position set and counts the calls; tests read pos to learn
// how far an operation advanced it.
struct CountingProgress : ProgressSink {
  int pos = 0;
  int sets = 0;
  int GetProgressPos() override { return pos; }
  void SetProgressPos(int p) override {
    pos = p;
    ++sets;
  }
};

// Installs the sink for one scope and clears it on exit, so no later test reports into a sink that
// has already been destroyed.
struct ProgressScope {
  explicit ProgressScope(ProgressSink* s) { SetProgressSink(s); }
  ~ProgressScope() { SetProgressSink(nullptr); }
};

}  // namespace

// ---- Truncation traps ----------------------------------------------------------

TEST(ToneTruncation, GrayscaleTruncatesTheLuma) {
  // Y = (0.59 G + 0.30 R) + 0.11 B: grey 128 sums to 127.99999999999999.
  const struct { Bgr in; int y; } cases[] = {
      {{1, 1, 1}, 0},         {{2, 2, 2}, 1},         {{100, 100, 100}, 100},
      {{128, 128, 128}, 127}, {{200, 200, 200}, 200}, {{254, 254, 254}, 254},
      {{255, 255, 255}, 255}, {{0, 0, 0}, 0},         {{0, 0, 255}, 76},  // 76.5
      {{0, 255, 0}, 150},                                                  // 150.45
      {{255, 0, 0}, 28},                                                   // 28.05
  };
  for (const auto& c : cases) {
    Prepared p(2, 2, c.in);
    // Grayscale reads the base and writes the truncated luma into all three bytes, so every case
    // expects a grey.
    p.image.Grayscale();
    ExpectAll(p.image, {c.y, c.y, c.y}, "grey of " + ::testing::PrintToString(c.in));
  }
}

TEST(ToneTruncation, GammaOneIsNotTheIdentity) {
  // 255 × (v × 0.00392156862745098) falls just short of v for some v.
  const struct { int in, out; } cases[] = {
      {0, 0}, {1, 1}, {33, 32}, {34, 34}, {37, 36}, {128, 128}, {132, 131}, {244, 243}, {255, 255},
  };
  for (const auto& c : cases) {
    Prepared p(1, 1, {c.in, c.in, c.in});
    // Gamma's arguments run red, green, blue (see GammaPerChannel), so 1, 1, 1 leaves only the
    // scale, power and truncate steps of each byte.
    p.image.Gamma(1, 1, 1);
    EXPECT_EQ(Px(p.image, 0, 0), (Bgr{c.out, c.out, c.out})) << "byte " << c.in;
  }
}

TEST(ToneTruncation, GammaPerChannel) {
  // Grey 64: red 255 × (64 / 255)^(1/2) = 127.75; blue 255 × (64 / 255)^2 = 16.06.
  Prepared p(2, 1, {64, 64, 64});
  // The exponent applied is 1 / gamma: red's 2 brightens to 127, blue's 0.5 darkens to 16 and
  // green's 1 keeps 64.
  p.image.Gamma(2, 1, 0.5);
  ExpectAll(p.image, {16, 64, 127}, "gamma (2, 1, 0.5)");
  // A negative gamma is served: 0 ^ −1 is infinite and gives 255, 0.2 ^ −1 × 255 = 1275.
  const struct { int in, out; } negative[] = {{0, 255}, {51, 255}, {255, 255}};
  for (const auto& c : negative) {
    Prepared q(1, 1, {c.in, c.in, c.in});
    // Only red gets −1, so blue and green keep the input byte, and red's result above 255 is
    // clamped to 255.
    q.image.Gamma(-1, 1, 1);
    EXPECT_EQ(Px(q.image, 0, 0), (Bgr{c.in, c.in, c.out})) << "byte " << c.in;
  }
}

TEST(ToneTruncation, ChangeHsb) {
  // Even neutral arguments go through the luma and colour-difference round trip, so a pure primary
  // loses one to truncation while black, white and the mixed colour come back whole.
  const struct { Bgr in; short hue, sat, bri; Bgr out; } cases[] = {
      // Neutral arguments: each byte keeps its value or loses one.
      {{0, 0, 255}, 0, 0, 0, {0, 0, 254}},
      {{0, 255, 0}, 0, 0, 0, {0, 254, 0}},
      {{255, 0, 0}, 0, 0, 0, {254, 0, 0}},
      {{0, 0, 0}, 0, 0, 0, {0, 0, 0}},
      {{255, 255, 255}, 0, 0, 0, {255, 255, 255}},
      {{50, 100, 150}, 0, 0, 0, {50, 100, 150}},
      // Red turned half way round: Y 76.5, blue and green Y + 76.5 (blue just
      // below 153), red Y − 178.5 clamped to 0.
      {{0, 0, 255}, 180, 0, 0, {152, 153, 0}},
      // No saturation left: the luma 109.5 everywhere.
      {{50, 100, 150}, 0, -1000, 0, {109, 109, 109}},
      // Brightness moves the luma, clamped to 0..255.
      {{100, 100, 100}, 0, 0, 300, {255, 255, 255}},
      {{100, 100, 100}, 0, 0, -30, {70, 70, 70}},
  };
  for (const auto& c : cases) {
    Prepared p(1, 2, c.in);
    p.image.ChangeHSB(c.hue, c.sat, c.bri);
    ExpectAll(p.image, c.out,
              ::testing::PrintToString(c.in) + " hsb " + std::to_string(c.hue) + "," +
                  std::to_string(c.sat) + "," + std::to_string(c.bri));
  }
}

// ---- Colour balance ---------------------------------------------------------------

TEST(ToneBalance, ChangeRgbAddsAndClamps) {
  // Arguments are red, green and blue offsets added to the base bytes and clamped per channel: the
  // third case gives blue 10 + 7 = 17, green 20 + 5 = 25 and red 30 − 5 = 25.
  const struct { Bgr in; short red, green, blue; Bgr out; } cases[] = {
      {{100, 100, 100}, 300, 0, -300, {0, 100, 255}},
      {{5, 5, 250}, 10, -10, 0, {5, 0, 255}},
      {{10, 20, 30}, -5, 5, 7, {17, 25, 25}},
      {{0, 0, 0}, 0, 0, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Prepared p(3, 2, c.in);
    p.image.ChangeRGB(c.red, c.green, c.blue);
    ExpectAll(p.image, c.out, ::testing::PrintToString(c.in));
  }
}

TEST(ToneBalance, ChangeBrightnessShiftsAllThreeInOnePass) {
  // Stored bytes are B10, G250, R128: adding 20 gives 30, 270 clamped to 255, and 148.
  Prepared p(2, 3, {10, 250, 128});
  CountingProgress progress;
  ProgressScope scope(&progress);
  p.image.ChangeBrightness(20);
  ExpectAll(p.image, {30, 255, 148}, "brightness +20");
  EXPECT_EQ(progress.pos, 3) << "one pass, one step per row";
}

TEST(ToneBalance, ReadsTheBaseAndKeepsPadding) {
  Prepared p(1, 2, {10, 10, 10});
  Put(p.image.pixels, 1, 0, 0, {99, 99, 99});  // the output is rebuilt from the base
  p.image.pixels[3] = 77;                      // padding of row 0
  // ChangeRGB adds red 1, green 2 and blue 3 to the base grey 10, giving (B13, G12, R11), whatever
  // the pixels held before.
  p.image.ChangeRGB(1, 2, 3);
  ExpectAll(p.image, {13, 12, 11}, "from base");
  EXPECT_EQ(p.image.pixels[3], 77);
}

TEST(ToneBalance, FillColorNeedsNoBase) {
  CZnImage image(3, 2);
  // FillColor takes red, green, blue and stores them blue first.
  image.FillColor(1, 2, 3);
  ExpectAll(image, {3, 2, 1}, "fill");
  // Width 3 has stride 12: bytes 0..8 hold the pixels and byte 9 is the first padding byte of row
  // 0.
  EXPECT_EQ(image.pixels[9], 0) << "padding";
}

TEST(ToneBalance, ColorAverageBaseToOverMovesTheMean) {
  // Reds 10 and 21: mean 31 / 2 = 15 (integer quotient); target 100 ⇒ +85.
  Prepared p(2, 1, {40, 60, 10});
  Put(p.image.basePixels, 2, 1, 0, {40, 60, 21});
  // The overlay does not exist yet; the call is expected to create it.
  ASSERT_EQ(p.image.overPixels, nullptr);
  // Arguments are the target means for red, green and blue; each channel is shifted by its target
  // minus the base mean. Both blues drop from 40 to 0, green stays at 60, and reds 10 and 21
  // become 95 and 106.
  p.image.ColorAverageBaseToOver(100, 60, 0);
  ASSERT_NE(p.image.overPixels, nullptr);
  EXPECT_TRUE(p.image.overChanged);
  EXPECT_EQ(PixelOf(p.image.overPixels, 2, 0, 0), (Bgr{0, 60, 95}));
  EXPECT_EQ(PixelOf(p.image.overPixels, 2, 1, 0), (Bgr{0, 60, 106}));
  EXPECT_EQ(Px(p.image, 0, 0), (Bgr{40, 60, 10})) << "pixels untouched";
}

TEST(ToneBalance, ColorAverageWithTheOwnMeanReproducesThePicture) {
  Prepared p(5, 4, {0, 0, 0});
  FillPattern(p.image);
  p.image.CopyPixelsToBase();
  std::int64_t sum[3] = {0, 0, 0};
  // PatternByte gives the byte FillPattern wrote, with k in stored order, so sum[2] is red and is
  // passed first below.
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 5; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += PatternByte(x, r, k);
  // The targets are the pattern's own means, truncated by the same integer division, so every
  // shift is zero and the overlay must equal the pixels.
  p.image.ColorAverageBaseToOver(static_cast<BYTE>(sum[2] / 20), static_cast<BYTE>(sum[1] / 20),
                                 static_cast<BYTE>(sum[0] / 20));
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(PixelOf(p.image.overPixels, 5, x, r), Px(p.image, x, r)) << x << "," << r;
  EXPECT_TRUE(p.image.overChanged);
}

TEST(ToneBalance, ChangeCmyBaseToOverClampsOnce) {
  const struct { Bgr in; short c, m, y; Bgr out; } cases[] = {
      // blue = B + c + m − 3y, green = G + c + y − 3m, red = R + m + y − 3c.
      {{0, 0, 0}, 10, 10, 0, {20, 0, 0}},
      {{100, 100, 100}, 10, 20, 5, {115, 55, 95}},
      {{250, 250, 250}, -10, 0, -10, {255, 230, 255}},
  };
  for (const auto& c : cases) {
    Prepared p(2, 2, c.in);
    // Second case: blue 100 + 10 + 20 − 15 = 115, green 100 + 10 + 5 − 60 = 55, red 100 + 20 + 5 −
    // 30 = 95. Third: blue 250 − 10 + 30 = 270 and red 250 − 10 + 30 = 270, each clamped to 255
    // only after the full sum.
    p.image.ChangeCMYBaseToOver(c.c, c.m, c.y);
    ASSERT_NE(p.image.overPixels, nullptr);
    EXPECT_TRUE(p.image.overChanged);
    // The picture is one colour, so checking one pixel covers it.
    EXPECT_EQ(PixelOf(p.image.overPixels, 2, 1, 1), c.out) << ::testing::PrintToString(c.in);
  }
}

TEST(ToneBalance, BoostSaturation) {
  // The expected byte is over + amount × (over − base), clamped: 0.5 gives 100 + 0.5 × 50 = 125, 1
  // gives 200 + 100 = 300 and so 255, and 0 returns the overlay byte.
  const struct { double amount; int over, base, out; } cases[] = {
      {0, 200, 100, 200}, {0, 7, 250, 7},   {1, 200, 100, 255},
      {1, 100, 200, 0},   {0.5, 100, 50, 125}, {0.03, 200, 100, 203},  // 206 − 3
  };
  for (const auto& c : cases) {
    CZnImage image(1, 2);
    // The overlay is filled and copied first, then the pixels are refilled and copied to the base,
    // so the two planes differ.
    image.FillColor(static_cast<BYTE>(c.over), static_cast<BYTE>(c.over), static_cast<BYTE>(c.over));
    image.CopyPixelsToOver();
    image.FillColor(static_cast<BYTE>(c.base), static_cast<BYTE>(c.base), static_cast<BYTE>(c.base));
    image.CopyPixelsToBase();
    // Width 1 has stride 4, so byte 3 is row 0's padding.
    image.pixels[3] = 42;
    image.BoostSaturation(c.amount);
    ExpectAll(image, {c.out, c.out, c.out}, "amount " + std::to_string(c.amount));
    EXPECT_EQ(image.pixels[3], 42) << "padding is not walked";
  }
}

// ---- Levels ------------------------------------------------------------------------

TEST(ToneLevels, MapsTheInputRange) {
  // Fields follow Levels' argument order. For an output range of 50 .. 100, 128 maps to 50 + 128 ×
  // 50 / 255 = 75.1, truncated to 75; the inverted range 255 .. 0 maps 200 to 55.
  const struct { float outLow, outHigh, inLow, inHigh; int in, out; } cases[] = {
      // slope 255 / 239: 9 ⇒ 1.067, 128 ⇒ 128.03, 246 ⇒ 253.93, 247 ⇒ 255.
      {0, 255, 8, 247, 0, 0},     {0, 255, 8, 247, 8, 0},       {0, 255, 8, 247, 9, 1},
      {0, 255, 8, 247, 128, 128}, {0, 255, 8, 247, 246, 253},   {0, 255, 8, 247, 247, 255},
      {0, 255, 8, 247, 255, 255}, {0, 255, 16, 239, 17, 1},     {0, 255, 16, 239, 239, 255},
      // 24 + 207 × 255 / 207 is 254.99999999999997 in double; held in single
      // precision it is 255.
      {0, 255, 24, 231, 231, 255}, {0, 255, 24, 231, 230, 253},
      // An empty range becomes 100 .. 101.
      {0, 255, 100, 100, 99, 0},  {0, 255, 100, 100, 100, 0},   {0, 255, 100, 100, 101, 255},
      {0, 255, 100, 100, 102, 255},
      // At 255 it becomes 254 .. 255.
      {0, 255, 255, 255, 254, 0}, {0, 255, 255, 255, 255, 255},
      // Output range and inversion.
      {50, 100, 0, 255, 0, 50},   {50, 100, 0, 255, 255, 100},  {50, 100, 0, 255, 128, 75},
      {255, 0, 0, 255, 0, 255},   {255, 0, 0, 255, 200, 55},
  };
  for (const auto& c : cases) {
    Prepared p(2, 1, {c.in, c.in, c.in});
    // Channel 0 writes all three bytes (see ChannelSelectsTheBytesWritten).
    p.image.Levels(c.outLow, c.outHigh, c.inLow, c.inHigh, 0);
    ExpectAll(p.image, {c.out, c.out, c.out},
              "levels (" + std::to_string(c.outLow) + "," + std::to_string(c.outHigh) + "," +
                  std::to_string(c.inLow) + "," + std::to_string(c.inHigh) + ") of " +
                  std::to_string(c.in));
  }
}

TEST(ToneLevels, ChannelSelectsTheBytesWritten) {
  // The base holds grey 0, the output starts as (10, 20, 30): the inverting
  // map writes 255 only into the selected bytes.
  const struct { int channel; Bgr out; } cases[] = {
      {0, {255, 255, 255}}, {1, {10, 20, 255}}, {2, {10, 255, 30}},
      {3, {255, 20, 30}},   {4, {10, 20, 30}},  {-1, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    Prepared p(2, 2, {0, 0, 0});
    // Only the output is filled, with red 30, green 20 and blue 10; the base stays black, so every
    // written byte becomes 255.
    p.image.FillColor(30, 20, 10);
    // Channel 1 selects red, 2 green, 3 blue and 0 all three; 4 and −1 write nothing, and the
    // FillColor bytes remain.
    p.image.Levels(255, 0, 0, 255, c.channel);
    ExpectAll(p.image, c.out, "channel " + std::to_string(c.channel));
  }
}

// ---- Posterize, two-tone, negative -------------------------------------------------

TEST(TonePosterize, EachBandTakesItsUpperBound) {
  const struct { int levels, in, out; } cases[] = {
      {2, 0, 127},   {2, 126, 127}, {2, 127, 255}, {2, 255, 255},
      {3, 0, 85},    {3, 84, 85},   {3, 85, 170},  {3, 169, 170}, {3, 170, 255}, {3, 255, 255},
      // Step 63: bands [0, 63), [63, 126), [126, 189) and the last from 189.
      {4, 62, 63},   {4, 63, 126},  {4, 188, 189}, {4, 189, 255},
      // Step 1: each byte but the last two moves up by one.
      {255, 0, 1},   {255, 253, 254}, {255, 254, 255},
      // One band, or more levels than values: everything 255.
      {1, 0, 255},   {1, 200, 255}, {300, 0, 255}, {300, 17, 255},
  };
  for (const auto& c : cases) {
    Prepared p(1, 1, {c.in, c.in, c.in});
    // The step is 255 / levels in integer division; a byte in band k becomes (k + 1) × step and
    // the top band becomes 255. With 2 levels the step is 127, so 126 gives 127 and 127 gives 255.
    p.image.Posterize(c.levels);
    EXPECT_EQ(Px(p.image, 0, 0), (Bgr{c.out, c.out, c.out})) << c.levels << " levels, " << c.in;
  }
}

TEST(ToneTwoTone, ThresholdOnTheLuma) {
  const struct { Bgr in; int threshold, out; } cases[] = {
      {{255, 255, 255}, 254, 255}, {{254, 254, 254}, 254, 0}, {{101, 101, 101}, 100, 255},
      {{100, 100, 100}, 100, 0},   {{0, 0, 255}, 76, 255},   {{0, 0, 255}, 77, 0},  // Y 76.5
      {{0, 0, 0}, -1, 255},
  };
  for (const auto& c : cases) {
    Prepared p(2, 2, c.in);
    // A pixel turns white only when its luma is strictly above the threshold: grey 100 against 100
    // gives black, and red's 76.5 passes 76 but not 77.
    p.image.TwoTone(c.threshold);
    ExpectAll(p.image, {c.out, c.out, c.out}, "threshold " + std::to_string(c.threshold));
  }
}

TEST(ToneInvert, EachByteBecomesItsComplement) {
  Prepared p(3, 1, {0, 100, 255});
  p.image.Invert();
  ExpectAll(p.image, {255, 155, 0}, "negative");
}

// ---- Noise -----------------------------------------------------------------------------

TEST(ToneNoise, NoiseColorDrawsBlueGreenRed) {
  // Draws 38, 7719, 21238: s = +2, then −2 (7719 is odd), kept (21238 even).
  Prepared p(1, 1, {100, 100, 100});
  CrtSrand(1234);
  // The offset starts at +amount and flips its sign on each odd draw; the sign carries over from
  // one byte to the next.
  p.image.NoiseColor(2);
  EXPECT_EQ(Px(p.image, 0, 0), (Bgr{102, 98, 98}));
  // Then 2437 (odd ⇒ +2), 8855 (odd ⇒ −2), 11797 (odd ⇒ +2).
  Prepared q(2, 1, {100, 100, 100});
  // The second call begins with the same three draws, so its first pixel repeats p's, and its
  // second pixel takes the next three.
  q.image.NoiseColor(2);
  EXPECT_EQ(Px(q.image, 0, 0), (Bgr{102, 98, 98}));
  EXPECT_EQ(Px(q.image, 1, 0), (Bgr{102, 98, 102}));
}

// The draws run on through the whole picture, in stored row order, however
// many bands the rows are cut into; the shared generator ends where the
// single pass leaves it.
TEST(ToneNoise, NoiseMatchesAReferenceGenerator) {
  // Passing {} returns the limits in force, so they can be put back after the loop.
  const auto limits = lumareth::image::SetRowBandLimits({});
  for (const int bands : {1, 2, 3, 7}) {
    // Asks for that many row bands; the expected draws below stay one unbroken sequence in any
    // case.
    lumareth::image::SetRowBandLimits({bands, 0});
    for (const bool colour : {true, false}) {
      for (const int amount : {1, 3, 7, 300}) {
        Prepared p(5, 7, {0, 0, 0});
        FillPattern(p.image);
        Put(p.image.pixels, 5, 0, 0, {0, 255, 3});  // near both ends of the range
        p.image.CopyPixelsToBase();
        if (colour) {
          p.image.NoiseColor(amount);
        } else {
          p.image.NoiseGray(amount);
        }
        ReferenceRand rnd;
        // The sign rule: a draw r flips the offset when r % s is odd. Since r is never negative,
        // the remainder is never negative whatever the sign of s, and with s = 1 it is always 0,
        // so the offset never flips.
        int s = amount;
        auto next = [&] {
          if (rnd() % s % 2 != 0) s = -s;
          return s;
        };
        // Each sum is clamped to a byte, so the 0 and 255 bytes written above test both ends.
        auto add = [](int v, int d) { return std::min(255, std::max(0, v + d)); };
        for (int r = 0; r < 7; ++r)
          for (int x = 0; x < 5; ++x) {
            // Expectations come from the base, because the output is rebuilt from it.
            const Bgr in = PixelOf(p.image.basePixels, 5, x, r);
            Bgr want;
            // Colour noise takes three draws per pixel, in stored order blue, green, red. Grey
            // noise takes one draw and adds it to all three bytes.
            if (colour) {
              want.b = add(in.b, next());
              want.g = add(in.g, next());
              want.r = add(in.r, next());
            } else {
              const int d = next();
              want = {add(in.b, d), add(in.g, d), add(in.r, d)};
            }
            ASSERT_EQ(Px(p.image, x, r), want) << (colour ? "colour" : "grey") << " amount " << amount << " at "
                                               << x << "," << r << ", " << bands << " bands";
          }
        EXPECT_EQ(CrtRand(), rnd()) << "the generator goes on after the last draw";
      }
    }
  }
  lumareth::image::SetRowBandLimits(limits);
}

TEST(ToneNoise, NoiseGrayOneRaisesEveryByteByOne) {
  Prepared p(3, 2, {0, 128, 255});
  // With amount 1 the offset never flips, so each byte gains one and 255 stays clamped.
  p.image.NoiseGray(1);
  ExpectAll(p.image, {1, 129, 255}, "grey noise 1");
}

TEST(ToneNoise, SeededRoutinesRepeat) {
  Prepared p(4, 4, {90, 90, 90});
  p.image.NoiseGray(5);
  std::vector<BYTE> first(p.image.pixels, p.image.pixels + p.image.PlaneSize());
  // Two draws move the shared generator between the calls, yet the second call must repeat the
  // first, so the routine is expected to set the generator itself before drawing.
  CrtRand();
  CrtRand();
  p.image.NoiseGray(5);
  EXPECT_EQ(std::vector<BYTE>(p.image.pixels, p.image.pixels + p.image.PlaneSize()), first);
}

TEST(ToneNoise, AddNoiseRandomChanceOneCoversAllButTopRowAndRightColumn) {
  Prepared p(4, 3, {1, 2, 3});
  // Arguments are red, green, blue, dot width, dot height and chance. A chance of 1 makes every r
  // % 1 zero, so each start position is painted. Start positions run only below height − dot
  // height and width − dot width, here rows 0..1 and columns 0..2, so row 2 and column 3 keep the
  // base colour.
  p.image.AddNoiseRandom(200, 100, 50, 1, 1, 1);
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 4; ++x) {
      const bool painted = r < 2 && x < 3;
      EXPECT_EQ(Px(p.image, x, r), painted ? (Bgr{50, 100, 200}) : (Bgr{1, 2, 3})) << x << "," << r;
    }
}

TEST(ToneNoise, AddNoiseRandomFollowsTheDrawOrder) {
  const int w = 9, h = 7, dw = 2, dh = 3, chance = 4;
  Prepared p(w, h, {0, 0, 0});
  FillPattern(p.image);
  p.image.CopyPixelsToBase();
  // Arguments are red first, so the stored colour is (B128, G0, R255).
  p.image.AddNoiseRandom(255, 0, 128, dw, dh, chance);
  // The expected picture, painted from the reference generator.
  std::vector<BYTE> want(p.image.basePixels, p.image.basePixels + p.image.PlaneSize());
  ReferenceRand rnd;
  int dots = 0;
  // One draw per start position, rows outer and columns inner, over 0 .. h − dh − 1 and 0 .. w −
  // dw − 1. A draw divisible by chance paints a dw × dh block; overlapping dots share one colour,
  // so their order does not matter.
  for (int r = 0; r < h - dh; ++r)
    for (int x = 0; x < w - dw; ++x)
      if (rnd() % chance == 0) {
        ++dots;
        for (int i = r; i < r + dh; ++i)
          for (int j = x; j < x + dw; ++j) Put(want.data(), w, j, i, {128, 0, 255});
      }
  // A draw sequence that painted nothing would make the comparison below prove nothing about the
  // dots.
  EXPECT_GT(dots, 0);
  EXPECT_EQ(std::vector<BYTE>(p.image.pixels, p.image.pixels + p.image.PlaneSize()), want);
}

TEST(ToneNoise, AddNoiseUniformPaintsTheGridClipped) {
  // A dot × dot block starts at every multiple of step in each direction and is clipped to the 7 ×
  // 5 picture. With step 3 and dot 2, the dot at column 6 would cover columns 6 and 7, and only 6
  // exists. Dot 0 paints nothing.
  const struct { int step, dot; std::vector<int> columns, rows; } cases[] = {
      {3, 1, {0, 3, 6}, {0, 3}},
      {3, 2, {0, 1, 3, 4, 6}, {0, 1, 3, 4}},
      {1, 1, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4}},
      {10, 0, {}, {}},
  };
  for (const auto& c : cases) {
    Prepared p(7, 5, {9, 9, 9});
    // Arguments run red, green, blue, then step and dot size for x and y, so painted pixels read
    // (B3, G2, R1).
    p.image.AddNoiseUniform(1, 2, 3, c.step, c.step, c.dot, c.dot);
    auto in = [](const std::vector<int>& v, int i) {
      return std::find(v.begin(), v.end(), i) != v.end();
    };
    for (int r = 0; r < 5; ++r)
      for (int x = 0; x < 7; ++x) {
        const bool painted = in(c.columns, x) && in(c.rows, r);
        ASSERT_EQ(Px(p.image, x, r), painted ? (Bgr{3, 2, 1}) : (Bgr{9, 9, 9}))
            << "step " << c.step << " dot " << c.dot << " at " << x << "," << r;
      }
  }
}

// ---- Diagonal edges ------------------------------------------------------------------

TEST(ToneEdges, FlatPictureKeepsTopRowAndRightColumn) {
  const struct { const char* name; std::function<void(CZnImage&)> run; Bgr inside; } cases[] = {
      {"on black", [](CZnImage& i) { i.EdgeOnBlack(); }, {0, 0, 0}},
      {"on white", [](CZnImage& i) { i.EdgeOnWhite(); }, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    // On a flat picture each pixel equals its neighbour up and right, so the XOR is 0 inside, or
    // its complement on white. Row 2 and column 3 have no such neighbour, are not written, and
    // keep the earlier bytes.
    Prepared p(4, 3, {10, 20, 30});
    c.run(p.image);
    for (int r = 0; r < 3; ++r)
      for (int x = 0; x < 4; ++x) {
        const bool kept = r == 2 || x == 3;
        EXPECT_EQ(Px(p.image, x, r), kept ? (Bgr{10, 20, 30}) : c.inside)
            << c.name << " at " << x << "," << r;
      }
  }
}

TEST(ToneEdges, XorWithTheNeighbourUpAndRight) {
  Prepared p(2, 2, {0x0F, 0x33, 0x00});
  Put(p.image.basePixels, 2, 1, 1, {0xF0, 0x33, 0xFF});
  Prepared q(2, 2, {0x0F, 0x33, 0x00});
  Put(q.image.basePixels, 2, 1, 1, {0xF0, 0x33, 0xFF});
  p.image.EdgeOnBlack();
  q.image.EdgeOnWhite();
  // Blue 0x0F ^ 0xF0 = 0xFF, green 0x33 ^ 0x33 = 0 and red 0 ^ 0xFF = 0xFF; on white each byte is
  // complemented.
  EXPECT_EQ(Px(p.image, 0, 0), (Bgr{0xFF, 0x00, 0xFF}));
  EXPECT_EQ(Px(q.image, 0, 0), (Bgr{0x00, 0xFF, 0x00}));
}

TEST(ToneEdges, ShadeAndColourTestTheLumaDifference) {
  // Y' = 0.11 B + 0.59 G + 0.33 R: grey v gives 1.03 v; pure red 100 gives 33.
  const struct { Bgr pixel, neighbour; int threshold, shift; Bgr shaded; } cases[] = {
      {{100, 100, 100}, {50, 50, 50}, 51, 5, {55, 55, 55}},     // neighbour darker
      {{50, 50, 50}, {100, 100, 100}, 51, 5, {55, 55, 55}},     // pixel darker
      {{100, 100, 100}, {50, 50, 50}, 52, 5, {7, 7, 7}},        // 51.5 < 52: unwritten
      {{100, 100, 100}, {50, 50, 50}, 51, -60, {0, 0, 0}},      // clamped
      {{0, 0, 100}, {0, 0, 0}, 33, 1, {1, 1, 1}},               // red weighs 0.33
      {{0, 0, 100}, {0, 0, 0}, 34, 1, {7, 7, 7}},
      {{10, 20, 30}, {10, 20, 30}, 0, 3, {13, 23, 33}},         // equal ⇒ the pixel itself
  };
  for (const auto& c : cases) {
    for (const bool colour : {false, true}) {
      Prepared p(2, 2, c.pixel);
      Put(p.image.basePixels, 2, 1, 1, c.neighbour);
      // The output is filled with 7 so unwritten pixels show; the result is built from the base.
      p.image.FillColor(7, 7, 7);
      if (colour) {
        p.image.EdgeColor(c.threshold, RGB(10, 20, 30));
      } else {
        p.image.EdgeShade(c.threshold, c.shift);
      }
      // A shaded value of 7 marks an unwritten pixel in the table. EdgeColor must write exactly
      // where EdgeShade does, using the RGB colour stored as (B30, G20, R10).
      const bool written = !(c.shaded == Bgr{7, 7, 7});
      const Bgr want = colour ? (written ? Bgr{30, 20, 10} : Bgr{7, 7, 7}) : c.shaded;
      EXPECT_EQ(Px(p.image, 0, 0), want)
          << (colour ? "colour" : "shade") << " threshold " << c.threshold << " "
          << ::testing::PrintToString(c.pixel);
      // In a 2 × 2 picture only pixel (0, 0) has a neighbour up and right.
      EXPECT_EQ(Px(p.image, 1, 0), (Bgr{7, 7, 7})) << "right column";
      EXPECT_EQ(Px(p.image, 0, 1), (Bgr{7, 7, 7})) << "top row";
    }
  }
}

// ---- Histograms -------------------------------------------------------------------------

TEST(ToneHistograms, CountEveryPixel) {
  CZnImage image(3, 2, 10, 20, 30);
  Put(image.pixels, 3, 2, 1, {0, 255, 10});
  std::vector<int> red(256, -1), green(256, -1), blue(256, -1);
  // The counts are prefilled with −1, so the call must reset every entry, not only those it hits.
  // The changed pixel still has red 10, hence six reds at 10.
  image.GetHistograms(red.data(), green.data(), blue.data());
  EXPECT_EQ(red[10], 6);
  EXPECT_EQ(green[20], 5);
  EXPECT_EQ(green[255], 1);
  EXPECT_EQ(blue[30], 5);
  EXPECT_EQ(blue[0], 1);
  // Each histogram sums to the 6 pixels, so padding bytes are not counted.
  for (const auto* h : {&red, &green, &blue}) {
    int sum = 0;
    for (int v : *h) sum += v;
    EXPECT_EQ(sum, 6);
  }
}

TEST(ToneHistograms, ComposeFirstWhenThePictureIsAbsent) {
  CZnImage image(4, 3, 0, 0, 0);
  image.CopyPixelsToBase();       // base black
  image.FillColor(255, 255, 255);
  image.CopyPixelsToOver();       // overlay white
  image.FillColor(255, 255, 255);
  image.CopyPixelsToMask();       // mask 255: the overlay shows
  // With the pixels plane gone, GetHistograms is expected to rebuild it from base, overlay and
  // mask before counting. A mask of 255 lets the white overlay show over the black base, so all 12
  // pixels count at 255.
  delete[] image.pixels;
  image.pixels = nullptr;
  std::vector<int> red(256), green(256), blue(256);
  image.GetHistograms(red.data(), green.data(), blue.data());
  ASSERT_NE(image.pixels, nullptr);
  EXPECT_EQ(red[255], 12);
  EXPECT_EQ(green[255], 12);
  EXPECT_EQ(blue[255], 12);
}

TEST(ToneHistograms, NoPictureGivesEmptyCounts) {
  CZnImage image;
  std::vector<int> red(256, 5), green(256, 5), blue(256, 5);
  image.GetHistograms(red.data(), green.data(), blue.data());
  for (int v = 0; v < 256; ++v) ASSERT_EQ(red[v] + green[v] + blue[v], 0) << v;
  image.GetHistograms(nullptr, green.data(), blue.data());  // refused, no crash
}

// ---- Output plane, progress, refusals ----------------------------------------------------

TEST(ToneOutput, AbsentPictureIsAllocatedZeroFilled) {
  Prepared p(3, 3, {50, 50, 50});
  delete[] p.image.pixels;
  p.image.pixels = nullptr;
  // The absent output is expected to be allocated zero-filled; the flat base then XORs to black
  // inside.
  p.image.EdgeOnBlack();
  ASSERT_NE(p.image.pixels, nullptr);
  EXPECT_EQ(Px(p.image, 0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(Px(p.image, 2, 1), (Bgr{0, 0, 0})) << "right column never written";
  Prepared q(2, 1, {50, 50, 50});
  delete[] q.image.pixels;
  q.image.pixels = nullptr;
  // Channel 1 writes red only: 50 × 255 / 100 = 127.5 truncates to 127. Blue and green keep the
  // zeros of the fresh plane.
  q.image.Levels(0, 255, 0, 100, 1);
  EXPECT_EQ(Px(q.image, 1, 0), (Bgr{0, 0, 127}));
}

TEST(ToneProgress, StepsPerRow) {
  const int h = 5;
  // steps is the expected final position. It is 0 for operations that report no progress, and h −
  // 1 for the edge operations, which skip the last row.
  const struct { const char* name; std::function<void(CZnImage&)> run; int steps; } cases[] = {
      {"ChangeRGB", [](CZnImage& i) { i.ChangeRGB(1, 2, 3); }, h},
      {"ChangeHSB", [](CZnImage& i) { i.ChangeHSB(1, 2, 3); }, h},
      {"FillColor", [](CZnImage& i) { i.FillColor(1, 2, 3); }, h},
      {"ColorAverageBaseToOver", [](CZnImage& i) { i.ColorAverageBaseToOver(1, 2, 3); }, 0},
      {"ChangeCMYBaseToOver", [](CZnImage& i) { i.ChangeCMYBaseToOver(1, 2, 3); }, 0},
      {"Levels", [](CZnImage& i) { i.Levels(0, 255, 8, 247, 0); }, 0},
      {"Gamma", [](CZnImage& i) { i.Gamma(1, 2, 3); }, h},
      {"Invert", [](CZnImage& i) { i.Invert(); }, h},
      {"Grayscale", [](CZnImage& i) { i.Grayscale(); }, h},
      {"Posterize", [](CZnImage& i) { i.Posterize(4); }, h},
      {"TwoTone", [](CZnImage& i) { i.TwoTone(4); }, h},
      // Copy rows, then stepY per grid row: rows 0 and 3.
      {"AddNoiseUniform", [](CZnImage& i) { i.AddNoiseUniform(1, 2, 3, 2, 3, 1, 1); }, h + 6},
      // Copy rows, then the rows of positions 0 .. h − 2 − 1.
      {"AddNoiseRandom", [](CZnImage& i) { i.AddNoiseRandom(1, 2, 3, 2, 2, 5); }, h + h - 2},
      {"NoiseColor", [](CZnImage& i) { i.NoiseColor(3); }, h},
      {"NoiseGray", [](CZnImage& i) { i.NoiseGray(3); }, h},
      {"EdgeOnBlack", [](CZnImage& i) { i.EdgeOnBlack(); }, h - 1},
      {"EdgeOnWhite", [](CZnImage& i) { i.EdgeOnWhite(); }, h - 1},
      {"EdgeShade", [](CZnImage& i) { i.EdgeShade(1, 2); }, h - 1},
      {"EdgeColor", [](CZnImage& i) { i.EdgeColor(1, 0); }, h - 1},
      {"BoostSaturation", [](CZnImage& i) { i.BoostSaturation(1); }, 0},
  };
  for (const auto& c : cases) {
    Prepared p(4, h, {10, 20, 30});
    // The overlay lets BoostSaturation run here rather than refuse.
    p.image.CopyPixelsToOver();
    CountingProgress progress;
    // The scope ends with each iteration, so each case starts with a fresh sink.
    ProgressScope scope(&progress);
    c.run(p.image);
    EXPECT_EQ(progress.pos, c.steps) << c.name;
  }
}

TEST(ToneRefusals, ArgumentsOutsideTheRangeChangeNothing) {
  const struct { const char* name; std::function<void(CZnImage&)> run; } cases[] = {
      {"Posterize 0", [](CZnImage& i) { i.Posterize(0); }},
      {"Posterize -3", [](CZnImage& i) { i.Posterize(-3); }},
      {"NoiseColor 0", [](CZnImage& i) { i.NoiseColor(0); }},
      {"NoiseColor -2", [](CZnImage& i) { i.NoiseColor(-2); }},
      {"NoiseGray 0", [](CZnImage& i) { i.NoiseGray(0); }},
      {"AddNoiseRandom chance 0", [](CZnImage& i) { i.AddNoiseRandom(1, 2, 3, 1, 1, 0); }},
      {"AddNoiseRandom chance -1", [](CZnImage& i) { i.AddNoiseRandom(1, 2, 3, 1, 1, -1); }},
      {"AddNoiseRandom dot -1", [](CZnImage& i) { i.AddNoiseRandom(1, 2, 3, -1, 1, 1); }},
      {"AddNoiseUniform stepX 0", [](CZnImage& i) { i.AddNoiseUniform(1, 2, 3, 0, 1, 1, 1); }},
      {"AddNoiseUniform stepY 0", [](CZnImage& i) { i.AddNoiseUniform(1, 2, 3, 1, 0, 1, 1); }},
      {"AddNoiseUniform step -4", [](CZnImage& i) { i.AddNoiseUniform(1, 2, 3, -4, 2, 1, 1); }},
      {"Gamma red 0", [](CZnImage& i) { i.Gamma(0, 1, 1); }},
      {"Gamma blue 0", [](CZnImage& i) { i.Gamma(1, 1, 0); }},
      {"Levels channel 7", [](CZnImage& i) { i.Levels(0, 255, 0, 255, 7); }},
  };
  for (const auto& c : cases) {
    Prepared p(3, 2, {0, 0, 0});
    FillPattern(p.image);
    p.image.CopyPixelsToBase();
    FillPattern(p.image);
    p.image.pixels[0] ^= 0xFF;  // the output differs from the base
    const std::vector<BYTE> before(p.image.pixels, p.image.pixels + p.image.PlaneSize());
    // A known seed lets the check below see whether the call took any draw.
    CrtSrand(99);
    c.run(p.image);
    EXPECT_EQ(std::vector<BYTE>(p.image.pixels, p.image.pixels + p.image.PlaneSize()), before)
        << c.name;
    // The reference starts from the seed itself, so the next CrtRand must be the first value after
    // seeding.
    ReferenceRand rnd;
    rnd.state = 99;
    EXPECT_EQ(CrtRand(), rnd()) << c.name << ": the generator is left alone";
  }
}

TEST(ToneRefusals, EmptyPicturesAndAbsentPlanes) {
  const std::function<void(CZnImage&)> all[] = {
      [](CZnImage& i) { i.ChangeRGB(1, 2, 3); },
      [](CZnImage& i) { i.ChangeBrightness(9); },
      [](CZnImage& i) { i.ChangeHSB(1, 2, 3); },
      [](CZnImage& i) { i.ColorAverageBaseToOver(1, 2, 3); },
      [](CZnImage& i) { i.ChangeCMYBaseToOver(1, 2, 3); },
      [](CZnImage& i) { i.Levels(0, 255, 8, 247, 0); },
      [](CZnImage& i) { i.Gamma(1, 2, 3); },
      [](CZnImage& i) { i.Invert(); },
      [](CZnImage& i) { i.Grayscale(); },
      [](CZnImage& i) { i.Posterize(4); },
      [](CZnImage& i) { i.TwoTone(4); },
      [](CZnImage& i) { i.AddNoiseUniform(1, 2, 3, 2, 3, 1, 1); },
      [](CZnImage& i) { i.AddNoiseRandom(1, 2, 3, 1, 1, 1); },
      [](CZnImage& i) { i.NoiseColor(3); },
      [](CZnImage& i) { i.NoiseGray(3); },
      [](CZnImage& i) { i.EdgeOnBlack(); },
      [](CZnImage& i) { i.EdgeOnWhite(); },
      [](CZnImage& i) { i.EdgeShade(1, 2); },
      [](CZnImage& i) { i.EdgeColor(1, 0); },
      [](CZnImage& i) { i.BoostSaturation(1); },
  };
  for (std::size_t n = 0; n < std::size(all); ++n) {
    // Empty pictures, with and without planes: nothing is allocated or written.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 4}, std::pair{4, 0}}) {
      // Base and overlay are copied even for empty pictures, so that any refusal comes from the
      // size rather than from absent planes.
      CZnImage empty(w, h);
      empty.CopyPixelsToBase();
      empty.CopyPixelsToOver();
      all[n](empty);
      EXPECT_FALSE(empty.overChanged) << "operation " << n;
      // A default picture has no planes at all; no operation may allocate an output or an overlay
      // for it.
      CZnImage bare;
      all[n](bare);
      EXPECT_EQ(bare.pixels, nullptr) << "operation " << n;
      EXPECT_EQ(bare.overPixels, nullptr) << "operation " << n;
    }
    // No base plane: the picture stays as it is.
    CZnImage noBase(3, 2, 40, 50, 60);
    noBase.CopyPixelsToOver();
    all[n](noBase);
    ExpectAll(noBase, {60, 50, 40}, "no base, operation " + std::to_string(n));
    EXPECT_FALSE(noBase.overChanged) << "operation " << n;
  }
  // Filling needs no base, but an empty picture is still left alone.
  CZnImage bare;
  bare.FillColor(1, 2, 3);
  EXPECT_EQ(bare.pixels, nullptr);
  // The saturation boost also needs its overlay.
  Prepared p(2, 2, {5, 6, 7});
  p.image.BoostSaturation(1);
  ExpectAll(p.image, {5, 6, 7}, "boost without overlay");
}

// The per-pixel tone maps (colour balance and brightness, negative,
// greyscale, levels and contrast, posterize, hue / saturation / brightness) on random
// small pictures, compared byte for byte with a per-pixel transcription of
// each rule written here. Every case runs inline with the wide vector loops
// allowed and forbidden, and with the row bands forced onto 2, 3 or 7
// threads: none of that may change a byte. The pictures have odd widths
// and widths around the vector lengths, greys, primaries and runs of 0 and
// 255; the output plane starts different from the base, so a byte the rule
// leaves alone (padding, the channels Levels does not select) shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "image/row_bands.h"
#include "image/zn_image.h"

namespace {

using Plane = std::vector<BYTE>;

// ---- The rules, one pixel at a time ---------------------------------------------------------------

// An integer sum read as a 16-bit signed number, then clamped to 0 .. 255.
BYTE Clamp16(int v) { return static_cast<BYTE>(std::clamp<int>(static_cast<std::int16_t>(v), 0, 255)); }

// A real: 255 above 255, 0 below 0, otherwise truncated toward zero.
BYTE FromReal(double v) { return v > 255.0 ? 255 : v >= 0.0 ? static_cast<BYTE>(v) : 0; }

// A real truncated toward zero, then clamped as a 16-bit integer sum.
BYTE TruncClamp16(double v) { return Clamp16(static_cast<int>(v)); }

// pixel: B, G, R in and out.
using PixelRule = std::function<void(const BYTE* in, BYTE* out)>;

PixelRule ShiftRule(int red, int green, int blue) {
  return [=](const BYTE* in, BYTE* out) {
    out[0] = Clamp16(in[0] + blue);
    out[1] = Clamp16(in[1] + green);
    out[2] = Clamp16(in[2] + red);
  };
}

void NegativeRule(const BYTE* in, BYTE* out) {
  for (int k = 0; k < 3; ++k) out[k] = static_cast<BYTE>(255 - in[k]);
}

// Y = (0.59 G + 0.30 R) + 0.11 B in doubles, truncated.
BYTE GreyOf(int b, int g, int r) { return FromReal(0.59 * g + 0.30 * r + 0.11 * b); }

void GreyRule(const BYTE* in, BYTE* out) { out[0] = out[1] = out[2] = GreyOf(in[0], in[1], in[2]); }

// Levels: an empty input range made one step wide; each selected byte
// outLow + slope × (v − inLow), held in single precision, clamped, truncated.
// Channel 0: all three bytes; 1 red, 2 green, 3 blue; others nothing.
PixelRule LevelsRule(float outLow, float outHigh, float inLow, float inHigh, int channel) {
  if (inLow == inHigh) {
    if (inLow != 255) inHigh = inLow + 1;
    else inLow = inHigh - 1;
  }
  const double slope = (static_cast<double>(outHigh) - outLow) / (static_cast<double>(inHigh) - inLow);
  auto map = [=](int v) -> BYTE {
    const double value = outLow + slope * (v - static_cast<double>(inLow));
    if (value > 255.0) return 255;
    if (!(value >= 0.0)) return 0;
    return FromReal(static_cast<float>(value));
  };
  return [=](const BYTE* in, BYTE* out) {
    for (int k = 0; k < 3; ++k) {
      const bool selected = channel == 0 || (channel == 1 && k == 2) || (channel == 2 && k == 1) ||
                            (channel == 3 && k == 0);
      if (selected) out[k] = map(in[k]);
    }
  };
}

// Hue, saturation, brightness: luma and two colour differences in doubles,
// the strength and its angle moved, the angle wrapped once, and the three
// channels put back, each truncated and clamped as a 16-bit integer.
PixelRule HsbRule(int hue, int saturation, int brightness) {
  constexpr double pi = 3.14159265358979;
  return [=](const BYTE* in, BYTE* out) {
    const double b = in[0], g = in[1], r = in[2];
    double y = 0.30 * r + 0.59 * g + 0.11 * b + brightness;
    y = y < 0.0 ? 0.0 : y > 255.0 ? 255.0 : y;
    const double redDiff = 0.7 * r - 0.59 * g - 0.11 * b;
    const double blueDiff = 0.89 * b - (0.3 * r + 0.59 * g);
    double s = std::sqrt(blueDiff * blueDiff + redDiff * redDiff) + saturation;
    s = s <= 0 ? 0 : s > 255 ? 255 : s;
    double degrees = std::atan2(redDiff, blueDiff) * 180 / pi + hue;
    if (degrees < 0) degrees += 360;
    else if (degrees > 360) degrees -= 360;
    const double theta = degrees * pi * 0.005555555555555556;
    const double sine = std::sin(theta), cosine = std::cos(theta);
    out[2] = TruncClamp16(y + s * sine);
    out[1] = TruncClamp16(y + s * (-0.3 * sine - 0.11 * cosine) * 1.6949152542372883);
    out[0] = TruncClamp16(y + s * cosine);
  };
}

// ---- Pictures ----------------------------------------------------------------------------------------

// Noise; greys (all three bytes equal, no colour difference at all); bytes
// from 0, 255 and a few others (primaries, saturated sums, clamps); smooth
// ramps with equal neighbours.
enum class Kind { Noise, Greys, Extremes, Ramps };
constexpr Kind kKinds[] = {Kind::Noise, Kind::Greys, Kind::Extremes, Kind::Ramps};

Plane RandomPlane(int w, int h, Kind kind, std::mt19937& random) {
  const int stride = CZnImage::StrideOf(w);
  Plane plane(static_cast<std::size_t>(stride) * h);
  std::uniform_int_distribution<int> byte(0, 255), coin(0, 3);
  for (BYTE& b : plane) b = static_cast<BYTE>(byte(random));  // padding too: it must be kept
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      BYTE* p = plane.data() + static_cast<std::size_t>(r) * stride + x * 3;
      switch (kind) {
        case Kind::Noise: break;
        case Kind::Greys:
          if (coin(random) != 0) p[0] = p[1] = p[2];
          break;
        case Kind::Extremes: {
          const BYTE some[] = {0, 255, 0, 255, 1, 254, 128, 127};
          for (int k = 0; k < 3; ++k) p[k] = some[byte(random) % 8];
          break;
        }
        case Kind::Ramps:
          for (int k = 0; k < 3; ++k) p[k] = static_cast<BYTE>((x * (k + 1) + r * 3 + k * 40) & 0xFF);
          break;
      }
    }
  return plane;
}

// Widths around the vector loops' steps (8, 16 and 32 pixels) and odd ones,
// one of 256 (a ramp through every byte value); heights that give every
// forced band rows.
struct Size {
  int w, h;
};
const Size kSizes[] = {{1, 1}, {2, 3}, {3, 7}, {5, 8}, {7, 2}, {15, 7}, {16, 8}, {17, 9}, {31, 7},
                       {32, 8}, {33, 7}, {37, 9}, {47, 3}, {64, 8}, {65, 7}, {100, 8}, {256, 3}};

// Runs the body with the row bands cut into at most `threads` (small pictures
// split too), the wide vectors allowed or not; restores both.
void WithBandsAndVectors(int threads, bool wide, const std::function<void()>& body) {
  const auto bands = lumareth::image::SetRowBandLimits({threads, 0});
  const bool vectors = lumareth::image::SetWideVectorsAllowed(wide);
  body();
  lumareth::image::SetWideVectorsAllowed(vectors);
  lumareth::image::SetRowBandLimits(bands);
}

// The plane the rule gives from `base`, over `before` (what the output plane
// held): padding and bytes the rule does not write keep their value.
Plane PlaneOfRule(const Plane& base, const Plane& before, int w, int h, const PixelRule& rule) {
  const int stride = CZnImage::StrideOf(w);
  Plane out = before;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(x) * 3;
      rule(base.data() + at, out.data() + at);
    }
  return out;
}

struct ToneCase {
  std::string name;
  std::function<void(CZnImage&)> run;
  PixelRule rule;
};

// The runs of one case on one picture: inline with and without the wide
// vectors, then in 2, 3 or 7 bands (in turn from picture to picture) with
// the vectors of that turn.
struct Run {
  int threads;
  bool wide;
};

// Every case on every picture against the rule.
void ExpectCases(const std::vector<ToneCase>& cases, std::uint32_t seed) {
  std::mt19937 random(seed);
  int turn = 0;
  for (const Size& s : kSizes)
    for (const Kind kind : kKinds) {
      const Plane base = RandomPlane(s.w, s.h, kind, random);
      const Plane before = RandomPlane(s.w, s.h, Kind::Noise, random);
      for (const ToneCase& c : cases) {
        const Plane expected = PlaneOfRule(base, before, s.w, s.h, c.rule);
        ++turn;
        const Run runs[] = {{1, false}, {1, true}, {turn % 3 == 0 ? 2 : turn % 3 == 1 ? 3 : 7, turn % 2 == 0}};
        for (const auto [threads, wide] : runs) {
          CZnImage image(s.w, s.h);
          std::copy(base.begin(), base.end(), image.pixels);
          image.CopyPixelsToBase();
          std::copy(before.begin(), before.end(), image.pixels);
          WithBandsAndVectors(threads, wide, [&] { c.run(image); });
          const Plane got(image.pixels, image.pixels + image.PlaneSize());
          ASSERT_EQ(got.size(), expected.size());
          for (std::size_t b = 0; b < got.size(); ++b)
            ASSERT_EQ(int{got[b]}, int{expected[b]})
                << c.name << " on " << s.w << " x " << s.h << " kind " << static_cast<int>(kind) << ", "
                << threads << " bands" << (wide ? "" : ", baseline vectors") << ": byte " << b << " (row "
                << b / CZnImage::StrideOf(s.w) << ", byte " << b % CZnImage::StrideOf(s.w) << ")";
        }
      }
    }
}

// The routine over pictures of 256 × 256 colours (red across, green up), one
// per blue value from 0 in steps of `blueStep`, with the wide vectors
// allowed and forbidden, against the rule.
void ExpectOverColours(const std::string& name, int blueStep, const std::function<void(CZnImage&)>& run,
                       const PixelRule& rule) {
  for (const bool wide : {false, true}) {
    CZnImage image(256, 256);
    const int stride = image.Stride();
    for (int blue = 0; blue < 256; blue += blueStep) {
      for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 256; ++r) {
          BYTE* p = image.pixels + static_cast<std::size_t>(g) * stride + r * 3;
          p[0] = static_cast<BYTE>(blue);
          p[1] = static_cast<BYTE>(g);
          p[2] = static_cast<BYTE>(r);
        }
      image.CopyPixelsToBase();
      WithBandsAndVectors(1, wide, [&] { run(image); });
      for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 256; ++r) {
          const std::size_t at = static_cast<std::size_t>(g) * stride + r * 3;
          BYTE want[3];
          rule(image.basePixels + at, want);
          const BYTE* got = image.pixels + at;
          if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
            FAIL() << name << " of (B" << blue << " G" << g << " R" << r << ") is " << int{got[0]} << ","
                   << int{got[1]} << "," << int{got[2]} << ", not " << int{want[0]} << "," << int{want[1]} << ","
                   << int{want[2]} << (wide ? "" : " (baseline vectors)");
        }
    }
  }
}

}  // namespace

TEST(ToneModel, ColourBalanceAndBrightnessAddAndClamp) {
  std::vector<ToneCase> cases;
  const struct { int red, green, blue; } shifts[] = {
      {0, 0, 0},        {30, -20, 10},    {255, -255, 1},   {300, -300, 0},     {-1, 1, -1},
      {200, 100, -100}, {-254, 254, 255}, {32512, -32768, 7}, {32513, 0, -5},   {32767, 32767, 32767},
      {-32768, 20000, -20000},
  };
  for (const auto& t : shifts)
    cases.push_back({"ChangeRGB (" + std::to_string(t.red) + ", " + std::to_string(t.green) + ", " +
                         std::to_string(t.blue) + ")",
                     [t](CZnImage& im) {
                       im.ChangeRGB(static_cast<short>(t.red), static_cast<short>(t.green), static_cast<short>(t.blue));
                     },
                     ShiftRule(t.red, t.green, t.blue)});
  for (const int v : {40, -40, 1, 255, -256, 32600, -32768})
    cases.push_back({"ChangeBrightness (" + std::to_string(v) + ")",
                     [v](CZnImage& im) { im.ChangeBrightness(static_cast<short>(v)); }, ShiftRule(v, v, v)});
  ExpectCases(cases, 1201);
}

TEST(ToneModel, NegativeAndGrey) {
  ExpectCases({{"Invert", [](CZnImage& im) { im.Invert(); }, NegativeRule},
               {"Grayscale", [](CZnImage& im) { im.Grayscale(); }, GreyRule}},
              1202);
}

TEST(ToneModel, LevelsAndContrast) {
  std::vector<ToneCase> cases;
  const struct { float outLow, outHigh, inLow, inHigh; } ranges[] = {
      {0, 255, 64, 192},   {0, 255, 8, 247},      {0, 255, 24, 231},     {0, 255, -50, 305},
      {255, 0, 0, 255},    {0, 255, 100, 100},    {0, 255, 255, 255},    {50, 100, 0, 255},
      {10.5f, 200.25f, 3.5f, 250.75f}, {-100, 400, 30, 40}, {0, 255, 127, 128}, {1e30f, -1e30f, 0, 1},
  };
  // Every range on all three bytes; three of them also on one channel
  // only, and on channels that write nothing.
  for (std::size_t i = 0; i < std::size(ranges); ++i)
    for (const int channel : {0, 1, 2, 3, 4, -1}) {
      if (channel != 0 && i % 4 != 0) continue;
      const auto& r = ranges[i];
      cases.push_back({"Levels (" + std::to_string(r.outLow) + ", " + std::to_string(r.outHigh) + ", " +
                           std::to_string(r.inLow) + ", " + std::to_string(r.inHigh) + ", channel " +
                           std::to_string(channel) + ")",
                       [r, channel](CZnImage& im) { im.Levels(r.outLow, r.outHigh, r.inLow, r.inHigh, channel); },
                       LevelsRule(r.outLow, r.outHigh, r.inLow, r.inHigh, channel)});
    }
  // The contrast command: value .. 255 − value of every channel onto 0 .. 255.
  for (const int v : {-100, -1, 1, 50, 127})
    cases.push_back({"contrast " + std::to_string(v),
                     [v](CZnImage& im) {
                       im.Levels(0.0f, 255.0f, static_cast<float>(v), static_cast<float>(255 - v), 0);
                     },
                     LevelsRule(0.0f, 255.0f, static_cast<float>(v), static_cast<float>(255 - v), 0)});
  ExpectCases(cases, 1203);
}

// Posterize: band k of [k × step, (k + 1) × step) takes (k + 1) × step,
// the last band (from (levels − 1) × step) 255.
TEST(ToneModel, Posterize) {
  std::vector<ToneCase> cases;
  for (const int levels : {1, 2, 3, 4, 7, 100, 255, 256, 1000}) {
    const int step = 255 / levels;
    cases.push_back({"Posterize (" + std::to_string(levels) + ")",
                     [levels](CZnImage& im) { im.Posterize(levels); },
                     [levels, step](const BYTE* in, BYTE* out) {
                       for (int k = 0; k < 3; ++k) {
                         int band = levels - 1;
                         for (int i = 0; i < levels - 1; ++i)
                           if (in[k] >= i * step && in[k] < (i + 1) * step) band = i;
                         out[k] = band == levels - 1 ? 255 : static_cast<BYTE>((band + 1) * step);
                       }
                     }});
  }
  ExpectCases(cases, 1205);
}

TEST(ToneModel, HueSaturationBrightness) {
  std::vector<ToneCase> cases;
  // Neutral arguments and hue 0 with saturation 0 put nearly every channel a
  // hair from a whole number; a saturation that drops the strength to 0
  // leaves the luma alone; whole turns, the wrap on either side, the
  // extremes of a short; then settings drawn at random.
  struct Setting {
    int hue, saturation, brightness;
  };
  const Setting settings[] = {
      {40, 30, 20},   {0, 0, 0},        {0, 0, 25},     {180, 0, 0},      {-40, -30, -20},  {359, 255, 0},
      {360, 0, 0},    {-360, -255, 255}, {90, -1000, 0}, {1, 1, 1},       {-180, 100, -100}, {720, 5, 5},
      {1000, 10, -10}, {32767, 32767, 32767}, {-32768, -32768, -32768}, {20, -5, 300}, {-1, 0, 0},
      {0, 1, 0},      {1, 0, 0},        {-5, -40, 0},
  };
  std::vector<Setting> all(std::begin(settings), std::end(settings));
  std::mt19937 random(1206);
  std::uniform_int_distribution<int> hue(-800, 800), strength(-300, 300);
  for (int i = 0; i < 12; ++i) all.push_back({hue(random), strength(random), strength(random)});
  for (const Setting& t : all)
    cases.push_back({"ChangeHSB (" + std::to_string(t.hue) + ", " + std::to_string(t.saturation) + ", " +
                         std::to_string(t.brightness) + ")",
                     [t](CZnImage& im) {
                       im.ChangeHSB(static_cast<short>(t.hue), static_cast<short>(t.saturation),
                                    static_cast<short>(t.brightness));
                     },
                     HsbRule(t.hue, t.saturation, t.brightness)});
  ExpectCases(cases, 1204);
}

// Hue, saturation and brightness over a dense grid of colours (every red
// and green, blue in steps of 15) for a few settings, with the wide vectors
// allowed and forbidden.
TEST(ToneModel, HueSaturationBrightnessOverManyColours) {
  const struct { int hue, saturation, brightness; } grid[] = {{40, 30, 20}, {180, 0, 0}, {-100, -60, -5}};
  for (const auto& t : grid)
    ExpectOverColours("ChangeHSB (" + std::to_string(t.hue) + ", " + std::to_string(t.saturation) + ", " +
                          std::to_string(t.brightness) + ")",
                      15,
                      [t](CZnImage& im) {
                        im.ChangeHSB(static_cast<short>(t.hue), static_cast<short>(t.saturation),
                                     static_cast<short>(t.brightness));
                      },
                      HsbRule(t.hue, t.saturation, t.brightness));
}

// The greyscale over every one of the 2^24 colours, with the wide vectors
// allowed and forbidden.
TEST(ToneModel, GreyOfEveryColour) {
  ExpectOverColours("Grayscale", 1, [](CZnImage& im) { im.Grayscale(); }, GreyRule);
}

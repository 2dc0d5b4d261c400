// The colour-filter routines against values worked by hand and formulas
// written out here: two colours, patterns, hues, gradations, printed matter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "image/zn_image.h"
#include "support/effect_kit.h"

namespace {

// Channels in red, green, blue order, with == defaulted so that whole colours compare in
// assertions.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// Google Test uses this to print a failing colour as a triple.
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

using Source = std::function<Rgb(int x, int r)>;

// A w x h picture of `source` with its base copy, ready for a routine.
std::unique_ptr<CZnImage> Picture(int w, int h, const Source& source) {
  auto image = std::make_unique<CZnImage>(w, h, 0, 0, 0);
  effectkit::FillPixels(*image, [&](int x, int r) {
    const Rgb c = source(x, r);
    return RGB(c.r, c.g, c.b);
  });
  // The base copy is made after the fill, so it holds the source picture.
  image->CopyPixelsToBase();
  return image;
}

Source Uniform(Rgb c) {
  return [c](int, int) { return c; };
}

// The pixel bytes are stored blue, green, red, so p[2] is red.
Rgb At(const CZnImage& image, int x, int r) {
  const BYTE* p = PixelAt(image.pixels, image.width, x, r);
  return {p[2], p[1], p[0]};
}

// A colourful test source.
Rgb Mixed(int x, int r) { return {(x * 29 + r * 7) & 0xFF, (x * 13 + r * 31 + 40) & 0xFF, (255 - x * 17 - r * 5) & 0xFF}; }

// Clamps to 0..255, then truncates toward zero: 255.7 gives 255, -3 gives 0 and 12.9 gives 12.
int Trunc(double v) { return v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v); }

// ---- Two colours and patterns ---------------------------------------------------------

TEST(ColorFilterTwoColors, BrightnessOntoTheTwoColours) {
  auto image = Picture(8, 4, Mixed);
  image->ColorFilterTwoColors(250, 200, 10, 5, 60, 120);
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 8; ++x) {
      const Rgb s = Mixed(x, r);
      // The luma is summed in this grouping. Another grouping can change the last bit, and with it
      // a truncated result.
      const double y = (0.59 * s.g + 0.30 * s.r) + 0.11 * s.b;
      // Weights colour 1 by the luma and colour 2 by 255 minus it, then divides by 255 through a
      // multiply and truncates. A luma of 0 gives colour 2.
      auto mix = [y](int c1, int c2) { return static_cast<int>((c1 * y + c2 * (255 - y)) * 0.00392156862745098); };
      EXPECT_EQ(At(*image, x, r), (Rgb{mix(250, 5), mix(200, 60), mix(10, 120)})) << x << "," << r;
    }
}

TEST(ColorFilterTwoColors, DefaultColoursTurnBlackIntoPureBlue) {
  // The dialog's defaults as COLORREF: 0xFFFFFF (white) and 0xFF0000, whose
  // third byte is blue.
  auto image = Picture(2, 1, [](int x, int) { return x == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
  // Black has luma 0 and so takes the second colour, pure blue. White has luma 255 and takes the
  // first colour, white.
  const COLORREF c1 = 0xFFFFFF, c2 = 0xFF0000;
  image->ColorFilterTwoColors(GetRValue(c1), GetGValue(c1), GetBValue(c1), GetRValue(c2), GetGValue(c2), GetBValue(c2));
  EXPECT_EQ(At(*image, 0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(*image, 1, 0), (Rgb{255, 255, 255}));
}

TEST(PatternFilters, PaintTheirPixelsOnly) {
  using Routine = void (CZnImage::*)(COLORREF);
  struct Case {
    Routine routine;
    std::function<bool(int, int)> painted;
  };
  // Rows and columns count from 0. On 1 x 1, only the medium-density pattern paints, because 0 % 2
  // == 0 % 2.
  const Case cases[] = {
      {&CZnImage::StripesHorizontal, [](int, int r) { return r % 2 == 1; }},
      {&CZnImage::StripesVertical, [](int x, int) { return x % 2 == 1; }},
      {&CZnImage::ColorFilterHighDensity, [](int x, int r) { return x % 2 == 1 || r % 2 == 1; }},
      {&CZnImage::ColorFilterLowDensity, [](int x, int r) { return x % 2 == 1 && r % 2 == 1; }},
      {&CZnImage::ColorFilterMediumDensity, [](int x, int r) { return x % 2 == r % 2; }},
  };
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{5, 3}, std::pair{4, 4}})
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      auto image = Picture(w, h, Mixed);
      (image.get()->*cases[i].routine)(RGB(10, 20, 30));
      for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
          EXPECT_EQ(At(*image, x, r), cases[i].painted(x, r) ? (Rgb{10, 20, 30}) : Mixed(x, r))
              << "case " << i << " " << w << "x" << h << " at " << x << "," << r;
    }
}

// The messages treat stored row 0 as the bottom row, so (1, 1) is the top right. Low density
// paints only (1, 1). Medium density then adds (0, 0) and leaves (1, 0) black.
TEST(PatternFilters, TwoByTwoAsDescribed) {
  auto image = Picture(2, 2, Uniform({0, 0, 0}));
  image->ColorFilterLowDensity(RGB(255, 255, 255));
  EXPECT_EQ(At(*image, 1, 1), (Rgb{255, 255, 255})) << "top right";
  EXPECT_EQ(At(*image, 0, 0), (Rgb{0, 0, 0}));
  image->ColorFilterMediumDensity(RGB(255, 255, 255));
  EXPECT_EQ(At(*image, 0, 0), (Rgb{255, 255, 255})) << "bottom left";
  EXPECT_EQ(At(*image, 1, 0), (Rgb{0, 0, 0}));
}

// ---- Hues ---------------------------------------------------------------------------------------

// The routines' hue model written out: Y = (0.30 R + 0.59 G) + 0.11 B,
// U = 0.7 R − 0.59 G − 0.11 B, V = 0.89 B − 0.30 R − 0.59 G.
Rgb RoutineHue(Rgb c, int h) {
  // Only the luma and the saturation s survive from the input; its own hue is discarded. The hue h
  // in degrees becomes radians by pi / 180. Red and blue are y + s sin t and y + s cos t. Green is
  // solved so that the luma stays y: (y - 0.30 R - 0.11 B) / 0.59, where 1.6949 is 1 / 0.59.
  double y = 0.30 * c.r + 0.59 * c.g + 0.11 * c.b;
  const double u = 0.7 * c.r - 0.59 * c.g - 0.11 * c.b;
  const double v = 0.89 * c.b - 0.30 * c.r - 0.59 * c.g;
  double s = std::sqrt(u * u + v * v);
  y = std::min(255.0, std::max(0.0, y));
  s = std::min(255.0, s);
  const double t = h * 3.14159265358979 * 0.005555555555555556;
  return {Trunc(y + s * std::sin(t)), Trunc(y + s * (-0.3 * std::sin(t) - 0.11 * std::cos(t)) * 1.6949152542372883),
          Trunc(y + s * std::cos(t))};
}

// Blue has y = 28.05 and s = 228.7. At 90 degrees, red is 28.05 + 228.7, clamped to 255; green is
// 28.05 - 116.3, clamped to 0; and blue is 28.05, giving 28. Red has y = 76.5 and s = 194.2. At 0
// degrees, blue clamps to 255 and green is 76.5 - 36.2, giving 40.
TEST(ColorFilterSingleHue, WorkedValues) {
  auto blue = Picture(1, 1, Uniform({0, 0, 255}));
  blue->ColorFilterSingleHue(90);
  EXPECT_EQ(At(*blue, 0, 0), (Rgb{255, 0, 28}));
  auto red = Picture(1, 1, Uniform({255, 0, 0}));
  red->ColorFilterSingleHue(0);
  EXPECT_EQ(At(*red, 0, 0), (Rgb{76, 40, 255}));
}

// A grey has U and V of 0, so s is 0 and each channel is the luma, which can truncate one level
// below the grey.
TEST(ColorFilterSingleHue, GreysStayGreyWithinOneLevel) {
  auto image = Picture(16, 16, [](int x, int r) { return Rgb{x * 16 + r, x * 16 + r, x * 16 + r}; });
  image->ColorFilterSingleHue(-135);
  for (int r = 0; r < 16; ++r)
    for (int x = 0; x < 16; ++x) {
      const Rgb c = At(*image, x, r);
      const int g = x * 16 + r;
      EXPECT_LE(std::abs(c.r - g), 1);
      EXPECT_LE(std::abs(c.g - g), 1);
      EXPECT_LE(std::abs(c.b - g), 1);
    }
}

TEST(HueGradations, HueFollowsThePosition) {
  constexpr int W = 13, H = 9, cx = W / 2, cy = H / 2;
  using Routine = void (CZnImage::*)(int, int);
  struct Case {
    Routine routine;
    int interval, base;
    std::function<double(int, int)> position;
  };
  // The position is the row for the horizontal gradation and the column for the vertical one. It
  // is the distance, truncated, for concentric rings, and atan2 in half degrees for rotation. Each
  // case uses its own interval and base.
  const Case cases[] = {
      {&CZnImage::HueGradationHorizontal, 10, 0, [](int, int r) { return r; }},
      {&CZnImage::HueGradationVertical, 17, -30, [](int x, int) { return x; }},
      {&CZnImage::HueGradationLeftDiagonal, 30, 45, [](int x, int r) { return x + r; }},
      {&CZnImage::HueGradationRightDiagonal, 25, 180, [](int x, int r) { return x - r; }},
      {&CZnImage::HueGradationConcentric, 30, -180,
       [](int x, int r) { return std::trunc(std::sqrt((cx - x) * (cx - x) + (cy - r) * (cy - r))); }},
      {&CZnImage::HueGradationRotation, 15, 7,
       [](int x, int r) {
         return x == cx && r == cy ? 0.0 : std::atan2(cx - x, cy - r) * 360 / 3.14159265358979;
       }},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto image = Picture(W, H, Mixed);
    (image.get()->*cases[i].routine)(cases[i].interval, cases[i].base);
    for (int r = 0; r < H; ++r)
      for (int x = 0; x < W; ++x) {
        // The hue is trunc(position x interval x 0.1 + base). For example, vertical at x = 6 gives
        // 10.2 - 30 = -19.8, and truncation toward zero makes it -19.
        const int h = static_cast<int>(cases[i].position(x, r) * cases[i].interval * 0.1 + cases[i].base);
        ASSERT_EQ(At(*image, x, r), RoutineHue(Mixed(x, r), h)) << "case " << i << " at " << x << "," << r;
      }
  }
}

TEST(HueGradations, RotationAnglesAroundTheCentre) {
  // Interval 5 (the dialog's 1): half-degree units × 0.5 = degrees.
  auto image = Picture(9, 9, Uniform({0, 0, 255}));
  image->HueGradationRotation(5, 0);
  // On 9 x 9 the centre is (4, 4). (4, 0) gives atan2(0, 4) = 0. (0, 4) gives a quarter turn,
  // which is 180 half degrees, and 180 x 5 x 0.1 = 90. (8, 4) gives -90.
  EXPECT_EQ(At(*image, 4, 4), RoutineHue({0, 0, 255}, 0)) << "the centre takes the base hue";
  EXPECT_EQ(At(*image, 4, 0), RoutineHue({0, 0, 255}, 0)) << "straight below";
  EXPECT_EQ(At(*image, 0, 4), RoutineHue({0, 0, 255}, 90)) << "straight left";
  EXPECT_EQ(At(*image, 8, 4), RoutineHue({0, 0, 255}, -90)) << "straight right";
}

TEST(HueRotatedColor, PacksRedLow) {
  // Left of the centre with interval 5: 180 half degrees, hue 90.
  const Rgb expected = RoutineHue({0, 0, 255}, 90);
  // The colour is packed as a COLORREF, with red in the low byte and blue in bits 16 to 23.
  EXPECT_EQ(CZnImage::HueRotatedColor(5, 0, 0, 0, 255, 10, 10, 5, 10),
            static_cast<COLORREF>(expected.r | expected.g << 8 | expected.b << 16));
}

TEST(HueGradationHexagonRotation, CellsTurnAroundTheirCentresAndTheRestKeepsItsColour) {
  // Side 10: t = 8, half side 5; on 50 x 40 the lattice columns -10, 0, ...,
  // 40 give C = 8: the bands take the cells 0 and 3, or 1 and 4, so the
  // right-most cell of the odd bands (x 30 .. 50, 35 .. 45 at its top and
  // bottom) is the last, and the corners right of it belong to no cell.
  constexpr int W = 50, H = 40;
  auto image = Picture(W, H, Mixed);
  image->HueGradationHexagonRotation(10, 5, 0);
  int kept = 0, changed = 0;
  for (int r = 0; r < H; ++r)
    for (int x = 0; x < W; ++x) (At(*image, x, r) == Mixed(x, r) ? kept : changed)++;
  // The cells change more than half of the 2000 pixels.
  EXPECT_GT(changed, W * H / 2);
  // The first cell of the first band is centred at M[0][0] = (-5, trunc(8.7 - 10)) = (-5, -1);
  // the pixel (0, 0) lies in it.
  const Rgb s = Mixed(0, 0);
  // The expected colour is the pixel's own colour, rotated with the cell centre (-5, -1) and the
  // pixel (0, 0).
  const COLORREF c = CZnImage::HueRotatedColor(5, 0, static_cast<BYTE>(s.r), static_cast<BYTE>(s.g),
                                               static_cast<BYTE>(s.b), -5, -1, 0, 0);
  EXPECT_EQ(At(*image, 0, 0), (Rgb{GetRValue(c), GetGValue(c), GetBValue(c)}));
  // The cells stop three short of the last lattice column, so parts of the
  // right-most column belong to no cell and keep the picture.
  int keptAtRight = 0;
  // Counts the pixels of the right-most column that kept their source colour.
  for (int r = 0; r < H; ++r) keptAtRight += At(*image, W - 1, r) == Mixed(W - 1, r);
  EXPECT_GT(keptAtRight, 0);
  EXPECT_GT(kept, 0);
}

TEST(HueGradationHexagonRotation, UnusableSideLeavesTheBase) {
  // A side of -3, 0 or 1 is refused, and the output equals the untouched source.
  for (int side : {-3, 0, 1}) {
    auto image = Picture(6, 6, Mixed);
    image->HueGradationHexagonRotation(side, 5, 0);
    for (int r = 0; r < 6; ++r)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(At(*image, x, r), Mixed(x, r)) << side;
  }
}

// ---- Gradations -----------------------------------------------------------------------------------

enum class Shape { L2R, T2B, Circle, Sides, TopBottom, Square };
struct GradationCase {
  Shape shape;
  void (CZnImage::*black)(COLORREF, COLORREF, int, int);
  void (CZnImage::*white)(COLORREF, COLORREF, int, int);
};

// The weights written out for a w x h picture: (end weight, start weight, divisor).
std::tuple<double, double, double> Weights(Shape shape, int w, int h, int cx, int cy, int x, int r) {
  // Returns the end weight, the start weight and the divisor, so each channel mixes (end x ew +
  // start x sw) / D. Left to right gives x, w - 1 - x and w; the weights sum to w - 1, so even the
  // last column gets only (w - 1) / w of the end colour. The circle divides by the truncated
  // distance to the farthest corner, while s stays exact. The square uses the larger of the two
  // axis distances.
  auto dist = [](int dx, int dy) { return std::sqrt(double(dx) * dx + double(dy) * dy); };
  const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  double D = 0, s = 0;
  switch (shape) {
    case Shape::L2R: return {x, w - 1 - x, w};
    case Shape::T2B: return {h - 1 - r, r, h};
    case Shape::Circle:
      for (auto& c : corners) D = std::max(D, dist(cx - c[0], cy - c[1]));
      D = std::trunc(D);
      s = dist(cx - x, cy - r);
      break;
    case Shape::Sides: D = std::max(std::abs(cx), std::abs(cx - (w - 1))); s = std::abs(cx - x); break;
    case Shape::TopBottom: D = std::max(std::abs(cy), std::abs(cy - (h - 1))); s = std::abs(cy - r); break;
    case Shape::Square:
      for (auto& c : corners) D = std::max(D, double(std::max(std::abs(cx - c[0]), std::abs(cy - c[1]))));
      s = std::max(std::abs(cx - x), std::abs(cy - r));
      break;
  }
  return {s, D - s, D};
}

// These adapt the routines that take no origin to the shared four-argument call; the origin is
// ignored.
void L2RBlack(CZnImage& i, COLORREF a, COLORREF b, int, int) { i.GradationLeftToRightBlackBase(a, b); }
void L2RWhite(CZnImage& i, COLORREF a, COLORREF b, int, int) { i.GradationLeftToRightWhiteBase(a, b); }
void T2BBlack(CZnImage& i, COLORREF a, COLORREF b, int, int) { i.GradationTopToBottomBlackBase(a, b); }
void T2BWhite(CZnImage& i, COLORREF a, COLORREF b, int, int) { i.GradationTopToBottomWhiteBase(a, b); }

using GradationCall = std::function<void(CZnImage&, COLORREF, COLORREF, int, int)>;
struct GradationRoutine {
  Shape shape;
  bool white;
  GradationCall call;
};
// The twelve routines: six shapes, each with a black base and a white base. m wraps a member
// pointer that takes the origin.
std::vector<GradationRoutine> AllGradations() {
  auto m = [](auto fn) { return GradationCall([fn](CZnImage& i, COLORREF a, COLORREF b, int cx, int cy) { (i.*fn)(a, b, cx, cy); }); };
  return {
      {Shape::L2R, false, L2RBlack},
      {Shape::L2R, true, L2RWhite},
      {Shape::T2B, false, T2BBlack},
      {Shape::T2B, true, T2BWhite},
      {Shape::Circle, false, m(&CZnImage::GradationCircleBlackBase)},
      {Shape::Circle, true, m(&CZnImage::GradationCircleWhiteBase)},
      {Shape::Sides, false, m(&CZnImage::GradationCenterToSidesBlackBase)},
      {Shape::Sides, true, m(&CZnImage::GradationCenterToSidesWhiteBase)},
      {Shape::TopBottom, false, m(&CZnImage::GradationCenterToTopBottomBlackBase)},
      {Shape::TopBottom, true, m(&CZnImage::GradationCenterToTopBottomWhiteBase)},
      {Shape::Square, false, m(&CZnImage::GradationSquareBlackBase)},
      {Shape::Square, true, m(&CZnImage::GradationSquareWhiteBase)},
  };
}

TEST(Gradations, MixOfTheTwoColoursUnderTheLuma) {
  constexpr int W = 11, H = 7;
  const COLORREF color2 = RGB(200, 40, 90), color1 = RGB(10, 250, 128);
  for (const auto& [cx, cy] : {std::pair{W / 2, H / 2}, std::pair{W - 1, 0}, std::pair{0, H - 1}})
    for (const auto& g : AllGradations()) {
      auto image = Picture(W, H, Mixed);
      // The first colour is the one weighted by the end weight, the second by the start weight.
      g.call(*image, color2, color1, cx, cy);
      for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
          const auto [ew, sw, D] = Weights(g.shape, W, H, cx, cy, x, r);
          const Rgb s = Mixed(x, r);
          const double y = 0.30 * s.r + 0.59 * s.g + 0.11 * s.b;
          // On a white base, the complements are mixed and laid over 255 minus the luma. On a
          // black base, the mix is scaled by the luma, both divided by 255.
          auto channel = [&](int e, int st) {
            if (g.white) {
              const double m = ((255 - e) * ew + (255 - st) * sw) / D;
              return Trunc(255 - (255 - y) * m * 0.00392156862745098);
            }
            return Trunc(y * ((e * ew + st * sw) / D) * 0.00392156862745098);
          };
          const Rgb expected{channel(GetRValue(color2), GetRValue(color1)), channel(GetGValue(color2), GetGValue(color1)),
                             channel(GetBValue(color2), GetBValue(color1))};
          ASSERT_EQ(At(*image, x, r), expected)
              << "shape " << int(g.shape) << (g.white ? " white" : " black") << " origin " << cx << "," << cy << " at "
              << x << "," << r;
        }
    }
}

TEST(Gradations, BlackPicture) {
  const COLORREF c = RGB(30, 60, 90);
  for (const auto& g : AllGradations()) {
    auto image = Picture(5, 4, Uniform({0, 0, 0}));
    // At the origin the distance is 0, so the start weight equals D. On a white base the colour
    // becomes 255 - 255 x (255 - c) / 255, the bare colour; a black base gives black. The two
    // shapes that ignore the origin are not checked.
    g.call(*image, c, c, 2, 2);
    const Rgb at = At(*image, 2, 2);
    if (!g.white) {
      EXPECT_EQ(at, (Rgb{0, 0, 0})) << int(g.shape);
    } else if (g.shape != Shape::L2R && g.shape != Shape::T2B) {
      EXPECT_EQ(at, (Rgb{30, 60, 90})) << int(g.shape) << ": the bare colour at the origin";
    }
  }
}

TEST(Gradations, OnePixelAcrossTakesTheStartColour) {
  // A divisor of 0 (one pixel wide or high around its own origin): the
  // start colour under the luma, no NaN.
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{1, 5}, std::pair{5, 1}})
    for (const auto& g : AllGradations()) {
      auto image = Picture(w, h, Uniform({255, 255, 255}));
      g.call(*image, RGB(0, 0, 0), RGB(100, 150, 200), 0, 0);
      const double y = 0.30 * 255 + 0.59 * 255 + 0.11 * 255;
      auto over = [&](int c) { return g.white ? Trunc(255 - (255 - y) * (255 - c) * 0.00392156862745098)
                                              : Trunc(y * c * 0.00392156862745098); };
      for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
          const Rgb c = At(*image, x, r);
          EXPECT_TRUE(c.r >= 0 && c.r <= 255);
          // These are the cases where D is 0: the sides shape 1 pixel wide, the top-bottom shape 1
          // pixel high, and the circle and square on a single pixel. Left to right always divides
          // by w, which is at least 1.
          if ((g.shape == Shape::Sides && w == 1) || (g.shape == Shape::TopBottom && h == 1) ||
              ((g.shape == Shape::Circle || g.shape == Shape::Square) && w == 1 && h == 1)) {
            EXPECT_EQ(c, (Rgb{over(100), over(150), over(200)})) << int(g.shape) << " " << w << "x" << h;
          }
        }
    }
}

TEST(Gradations, CircleFarCornerBeyondTheTruncatedRadiusIsClamped) {
  // 3 x 3 around (0, 0): D = 2, the far corner at √8 has a negative start weight.
  auto image = Picture(3, 3, Uniform({255, 255, 255}));
  // The corner distances are 2, 2 and 2.83, so D = 2. At (2, 2), end black and start white give (0
  // x 2.83 + 255 x -0.83) / 2, which is negative and clamps to 0. The origin takes the white start
  // colour in full.
  image->GradationCircleBlackBase(RGB(0, 0, 0), RGB(255, 255, 255), 0, 0);
  EXPECT_EQ(At(*image, 2, 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(*image, 0, 0), (Rgb{255, 255, 255}));
}

// ---- Printed matter ----------------------------------------------------------------------------

const int kBayer[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};

// Only pure white counts as lit.
bool IsWhite(const Rgb& c) { return c == Rgb{255, 255, 255}; }

TEST(PrintOrdered, LumaHundredLightsSevenOfSixteenAnchoredAtTheBottomRow) {
  auto image = Picture(8, 8, Uniform({100, 100, 100}));
  image->PrintMonoOrdered(kBayer, 4);
  int lit = 0;
  for (int r = 0; r < 8; ++r)
    for (int x = 0; x < 8; ++x) {
      const bool white = IsWhite(At(*image, x, r));
      lit += white;
      // Seven of the sixteen thresholds lie below 100: 0, 16, 32, 48, 64, 80 and 96. The four 4 x
      // 4 tiles of the 8 x 8 picture light 28.
      EXPECT_EQ(white, kBayer[(r % 4) * 4 + x % 4] < 100) << x << "," << r;
    }
  EXPECT_EQ(lit, 28);
}

TEST(PrintOrdered, EndsAndTies) {
  for (int v : {0, 255, 128}) {
    auto image = Picture(4, 4, Uniform({v, v, v}));
    image->PrintColorOrdered(kBayer, 4);
    for (int r = 0; r < 4; ++r)
      for (int x = 0; x < 4; ++x) {
        // Grey 0 exceeds no threshold and grey 255 exceeds all of them. Grey 128 exceeds the eight
        // thresholds from 0 to 112 but not 128 itself.
        const int e = v > kBayer[r * 4 + x] ? 255 : 0;
        EXPECT_EQ(At(*image, x, r), (Rgb{e, e, e})) << v;
      }
  }
  // Luma 128 exactly: (0.30 + 0.59) × 128 + 0.11 × 128 truncates to 127.
  auto grey = Picture(4, 4, Uniform({128, 128, 128}));
  grey->PrintSingleColorOrdered(kBayer, 4, RGB(10, 20, 30));
  int lit = 0;
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 4; ++x) {
      const Rgb c = At(*grey, x, r);
      lit += IsWhite(c);
      if (!IsWhite(c)) {
        EXPECT_EQ(c, (Rgb{10, 20, 30}));
      }
    }
  // Luma 127 also exceeds the same eight thresholds from 0 to 112; every unlit pixel takes the
  // ink.
  EXPECT_EQ(lit, 8);
}

TEST(PrintErrorDiffusion, GreyHundredTwentyEight) {
  auto image = Picture(8, 8, Uniform({128, 128, 128}));
  image->PrintMonoErrorDiffusion();
  // Pixel (2, 2) gets no error, so luma 127 falls below 128. Its error, about 128, lifts (3, 2) by
  // 7/48 of that, about 18.7, to about 146.
  EXPECT_EQ(At(*image, 2, 2), (Rgb{0, 0, 0})) << "127.99999999999999 truncates to 127";
  EXPECT_EQ(At(*image, 3, 2), (Rgb{255, 255, 255})) << "7/48 of that error lifts the next";
  // The border repeats the pixels two places further in.
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(At(*image, x, 0), At(*image, x, 2));
    EXPECT_EQ(At(*image, x, 7), At(*image, x, 5));
  }
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(At(*image, 1, r), At(*image, 3, r));
    EXPECT_EQ(At(*image, 6, r), At(*image, 4, r));
  }
}

TEST(PrintErrorDiffusion, GatherMatchesAnIndependentDiffusion) {
  // The twelve-neighbour gather written out over a 9 x 7 picture.
  constexpr int W = 9, H = 7;
  auto image = Picture(W, H, Mixed);
  image->PrintMonoErrorDiffusion();
  std::vector<double> err(W * H, 0.0);
  // The two preceding rows use weights 1 3 5 3 1 and 3 5 7 5 3. The current row uses 5 and 7 for
  // the two pixels to the left. These sum to 48, which is the divisor. Border pixels keep an error
  // of 0.
  const int wts[3][5] = {{1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7, 0, 0, 0}};
  for (int r = 2; r <= H - 3; ++r)
    for (int x = 2; x <= W - 3; ++x) {
      const Rgb s = Mixed(x, r);
      const double y = 0.30 * s.r + 0.59 * s.g + 0.11 * s.b;
      double sum = 0;
      for (int dy = -2; dy <= 0; ++dy)
        for (int dx = -2; dx <= (dy == 0 ? -1 : 2); ++dx) sum += wts[dy + 2][dx + 2] * err[(r + dy) * W + x + dx];
      const int v = static_cast<int>(y + sum * (1.0 / 48));
      const int out = v < 128 ? 0 : 255;
      // The error of a white pixel subtracts the luma of white, not 255.
      err[r * W + x] = y - (out == 255 ? 0.30 * 255 + 0.59 * 255 + 0.11 * 255 : 0.0);
      ASSERT_EQ(At(*image, x, r), (Rgb{out, out, out})) << x << "," << r;
    }
}

TEST(PrintThreeLevel, ThresholdsOfTheFirstPixel) {
  // The first diffused pixel (2, 2) gets no error: its own value decides.
  const std::pair<int, int> cases[] = {{85, 0}, {86, 128}, {170, 128}, {171, 255}};
  for (const auto& [v, expected] : cases) {
    auto image = Picture(5, 5, Uniform({v, 0, 255}));
    image->PrintColorThreeLevel();
    EXPECT_EQ(At(*image, 2, 2).r, expected) << v;
    EXPECT_EQ(At(*image, 2, 2).g, 0);
    EXPECT_EQ(At(*image, 2, 2).b, 255);
  }
  auto single = Picture(5, 5, Uniform({100, 100, 100}));
  single->PrintSingleColorThreeLevel(RGB(0, 0, 0));
  // With black ink, the middle level is 127, the truncated midpoint of 0 and 255. The mono routine
  // uses 128.
  EXPECT_EQ(At(*single, 2, 2), (Rgb{127, 127, 127})) << "the middle of black and white";
  auto mono = Picture(5, 5, Uniform({100, 100, 100}));
  mono->PrintMonoThreeLevel();
  EXPECT_EQ(At(*mono, 2, 2), (Rgb{128, 128, 128}));
}

TEST(PrintErrorDiffusion, TwoColoursUseTheirInks) {
  const COLORREF dark = RGB(0, 0, 120), light = RGB(250, 240, 10);
  auto image = Picture(8, 8, Mixed);
  image->PrintTwoColorErrorDiffusion(dark, light);
  for (int r = 0; r < 8; ++r)
    for (int x = 0; x < 8; ++x) {
      const Rgb c = At(*image, x, r);
      // Every pixel takes one of the two inks and no mixture.
      EXPECT_TRUE(c == (Rgb{0, 0, 120}) || c == (Rgb{250, 240, 10})) << x << "," << r;
    }
}

// Every dither on pictures of every small size: the result holds only its
// inks (ASan watches the planes' bounds).
TEST(PrintSmallPictures, StayTwoLevel) {
  using Routine = std::function<void(CZnImage&)>;
  // The single and two-colour routines use black and white inks, so every channel must be 0 or
  // 255. Each routine runs on all 36 sizes from 1 x 1 to 6 x 6.
  const std::pair<const char*, Routine> routines[] = {
      {"mono ordered", [](CZnImage& i) { i.PrintMonoOrdered(kBayer, 4); }},
      {"colour ordered", [](CZnImage& i) { i.PrintColorOrdered(kBayer, 4); }},
      {"mono diffusion", [](CZnImage& i) { i.PrintMonoErrorDiffusion(); }},
      {"colour diffusion", [](CZnImage& i) { i.PrintColorErrorDiffusion(); }},
      {"single diffusion", [](CZnImage& i) { i.PrintSingleColorErrorDiffusion(RGB(0, 0, 0)); }},
      {"two diffusion", [](CZnImage& i) { i.PrintTwoColorErrorDiffusion(RGB(0, 0, 0), RGB(255, 255, 255)); }},
  };
  for (int w = 1; w <= 6; ++w)
    for (int h = 1; h <= 6; ++h)
      for (const auto& [name, routine] : routines) {
        auto image = Picture(w, h, [](int x, int r) { return Rgb{90 + 20 * x, 120 + 10 * r, 140}; });
        routine(*image);
        for (int r = 0; r < h; ++r)
          for (int x = 0; x < w; ++x) {
            const Rgb c = At(*image, x, r);
            for (int v : {c.r, c.g, c.b}) EXPECT_TRUE(v == 0 || v == 255) << name << " " << w << "x" << h;
          }
      }
}

// Five pixels across, the rows and columns two places further in are not all
// diffused: the border repeats the nearest diffused row and column instead,
// so on 5 x 5 every pixel repeats the one diffused pixel (2, 2).
TEST(PrintSmallPictures, FiveByFiveRepeatsItsOneDiffusedPixel) {
  for (int v : {100, 200}) {
    auto image = Picture(5, 5, [v](int x, int r) { return Rgb{v + 5 * x - 3 * r, v, v - 4 * x}; });
    image->PrintColorErrorDiffusion();
    const int e = v < 128 ? 0 : 255;
    // Each channel is judged on its own value at (2, 2). Red is v + 10 - 6 = v + 4 and blue is v -
    // 8, so v = 100 gives black and v = 200 gives white in all three channels.
    const Rgb centre{v >= 128 ? 255 : 0, e, v - 8 >= 128 ? 255 : 0};
    EXPECT_EQ(At(*image, 2, 2), centre);
    for (int r = 0; r < 5; ++r)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(At(*image, x, r), centre) << v << " at " << x << "," << r;
  }
}

}  // namespace

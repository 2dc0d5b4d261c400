// The spray family's routines on the index picture: every displacement
// routine against the generator and the offset rules written out here, the
// worked first pixels, the runs of the lines and piles, oil painting against
// a literal window count, and the arguments that must neither hang nor
// divide by zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/crt_random.h"
#include "support/effect_kit.h"

namespace {

// Written over the output plane before a routine runs, so any pixel the routine never writes keeps
// this byte in all three channels and shows up in the comparison.
constexpr BYTE kSentinel = 0xEE;

// The reference generator the tests check against. It is a linear congruential step on a 32-bit
// state that starts at 0, and each call returns bits 16 to 30, so results lie in 0..32767.
struct ReferenceRand {
  std::uint32_t state = 0;
  int operator()() {
    // Unsigned arithmetic wraps modulo 2^32, and the recurrence depends on that wrap.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

struct Rgb {
  // The fields follow the byte order in the plane: At reads p[0] into b, p[1] into g and p[2] into
  // r.
  int b, g, r;
  bool operator==(const Rgb&) const = default;
};
// Lets gtest print a mismatched colour in the same blue, green, red order.
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.b << ", " << c.g << ", " << c.r << ")"; }

// A picture whose pixels tell their place: blue = column, green = stored
// row, red = a value of the test's own (200 by default), its base copy made.
std::unique_ptr<CZnImage> Prepared(int width, int height, const std::function<Rgb(int, int)>& color = nullptr) {
  auto image = effectkit::MakeIndexImage(width, height);
  // Without a colour function the picture stays as MakeIndexImage made it.
  if (color)
    effectkit::FillPixels(*image, [&](int x, int r) {
      const Rgb c = color(x, r);
      // RGB takes red first, so the Rgb fields go in reversed to land in the plane as c.b, c.g,
      // c.r.
      return RGB(c.r, c.g, c.b);
    });
  // Must follow the fill, because Base, ExpectedRuns and LiteralOil read the picture as the
  // routine saw it.
  image->CopyPixelsToBase();
  return image;
}

Rgb At(const CZnImage& image, const BYTE* plane, int x, int r) {
  // Rows are Stride bytes apart and pixels 3 bytes wide. Converting to size_t before multiplying
  // keeps the offset out of int arithmetic.
  const BYTE* p = plane + static_cast<std::size_t>(r) * image.Stride() + static_cast<std::size_t>(x) * 3;
  return {p[0], p[1], p[2]};
}

// The expected picture: for every pixel (x, r) the colour `expected` gives.
void ExpectPicture(const CZnImage& image, const std::function<Rgb(int, int)>& expected) {
  // ASSERT_EQ returns from this function at the first wrong pixel, so a failure reports one column
  // and row rather than the whole picture.
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x)
      ASSERT_EQ(At(image, image.pixels, x, r), expected(x, r)) << "column " << x << ", stored row " << r;
}

// Reads the copy taken in Prepared, which stays as it was while the routine writes pixels.
Rgb Base(const CZnImage& image, int x, int r) { return At(image, image.basePixels, x, r); }

// Weighted brightness on a 0..255 scale. The sand references compare pixels by it, and the oil
// reference buckets them by it.
double Luma(Rgb c) { return 0.30 * c.r + 0.59 * c.g + 0.11 * c.b; }

// The first of (r + dy, x + dx), (r - dy, x + dx), (r + dy, x - dx),
// (r - dy, x - dx) inside; false when none is.
bool Candidate(int x, int r, int dy, int dx, int W, int H, int& sx, int& sr) {
  // Order matters, because the first in-range choice wins. For example x = 0, r = 0, dy = -3, dx =
  // -4 on 16 x 16 fails the first three and takes column 4, row 3.
  for (auto [ry, cx] : {std::pair{r + dy, x + dx}, std::pair{r - dy, x + dx}, std::pair{r + dy, x - dx},
                        std::pair{r - dy, x - dx}}) {
    if (ry >= 0 && ry < H && cx >= 0 && cx < W) {
      sx = cx;
      sr = ry;
      return true;
    }
  }
  // The callers then expect the sentinel (displacements) or the pixel's own colour (sand).
  return false;
}

// ---- Displacements -------------------------------------------------------------------------------

struct Offsets {
  // Row offset first, then column offset, matching the brace order of every Offsets{...} below.
  int dy, dx;
};
// Offsets of pixel (x, r) from the generator, drawn as the routine does.
using OffsetRule = std::function<Offsets(int x, int r, int W, int H, ReferenceRand& rand)>;

// Maps one draw to a signed offset. Radius 10 gives -5..4, radius 7 gives -3..3 and radius 1
// always gives 0.
int Q(ReferenceRand& rand, int radius) { return rand() % radius - radius / 2; }

struct DisplacementCase {
  const char* name;
  std::function<void(CZnImage&)> run;
  OffsetRule rule;
};

// Pairs each routine call with its offset rule. A rule must take exactly as many draws per pixel
// as the routine does, since every pixel shares one sequence.
std::vector<DisplacementCase> DisplacementCases() {
  const double pi = 3.14159265358979;
  auto angle = [pi](int radius, int degrees) {
    return [=](int, int, int, int, ReferenceRand& rand) {
      // tan of 45 degrees comes out just under 1 in doubles, which decides the branch taken in
      // WorkedFirstPixels.
      const double t = std::tan(degrees * pi * (1.0 / 180));
      const int q = Q(rand, radius);
      // Steep angles put the draw on the rows and scale the column offset by the cotangent;
      // shallow angles do the reverse. At 90 degrees t is huge, so dx truncates to 0.
      if (std::fabs(t) >= 1) return Offsets{q, static_cast<int>(q * (1 / t))};
      return Offsets{static_cast<int>(t * q), q};
    };
  };
  auto radial = [](int radius, bool fromCenter, int px, int py) {
    return [=](int x, int r, int W, int H, ReferenceRand& rand) {
      // From the centre the point is (W / 2, H / 2); otherwise it is the given point, which may
      // lie outside the picture.
      const int cx = fromCenter ? W / 2 : px;
      const int cy = fromCenter ? H / 2 : py;
      auto dist = [](double a, double b) { return static_cast<int>(std::sqrt(a * a + b * b)); };
      // D scales distance. It is the centre's distance to the corner, or for a point the largest
      // distance to any corner, so d / D stays near or below 1. For example, 13 x 9 from the
      // centre gives D = int(sqrt(36 + 16)) = 7.
      const int D = fromCenter ? dist(cx, cy)
                               : std::max({dist(cx, cy), dist(W - cx, cy), dist(cx, H - cy), dist(W - cx, H - cy)});
      // The draw comes before the early return, so the pixel at the point itself still uses up one
      // value.
      const int q = Q(rand, radius);
      const int dx = cx - x;
      const int dy = cy - r;
      if (dx == 0 && dy == 0) return Offsets{0, 0};
      const int d = dist(dx, dy);
      // The slope of the line from the pixel to the point. When dx is 0 the slope is infinite,
      // which sends the pixel to the second branch.
      const double k = static_cast<double>(dy) / dx;
      if (std::fabs(k) < 1) {
        // Shallow lines scale the draw along columns and take rows from the slope. Example: pixel
        // (0, 0) from the 13 x 9 centre has dx = 6, dy = 4, d = 7 and k = 0.67, so ox = q and dy =
        // int(0.67 q).
        const int ox = q * d / D;
        return Offsets{static_cast<int>(ox * k), ox};
      }
      const int oy = q * d / D;
      // With dx = 0 the motion is only along rows, so the column offset is 0.
      return Offsets{oy, dx == 0 ? 0 : static_cast<int>(oy * (1 / k))};
    };
  };
  return {
      {"SprayHorizontal", [](CZnImage& i) { i.SprayHorizontal(10); },
       [](int, int, int, int, ReferenceRand& rand) { return Offsets{0, Q(rand, 10)}; }},
      {"SprayVertical", [](CZnImage& i) { i.SprayVertical(7); },
       [](int, int, int, int, ReferenceRand& rand) { return Offsets{Q(rand, 7), 0}; }},
      {"SprayRisingRight", [](CZnImage& i) { i.SprayRisingRight(9); },
       [](int, int, int, int, ReferenceRand& rand) {
         // One draw serves both axes, moving along the diagonal; the rising-left rule negates the
         // column part.
         const int e = Q(rand, 9);
         return Offsets{e, e};
       }},
      {"SprayRisingLeft", [](CZnImage& i) { i.SprayRisingLeft(9); },
       [](int, int, int, int, ReferenceRand& rand) {
         const int e = Q(rand, 9);
         return Offsets{e, -e};
       }},
      {"SprayAngle 30", [](CZnImage& i) { i.SprayAngle(12, 30); }, angle(12, 30)},
      {"SprayAngle 45", [](CZnImage& i) { i.SprayAngle(12, 45); }, angle(12, 45)},
      {"SprayAngle -60", [](CZnImage& i) { i.SprayAngle(12, -60); }, angle(12, -60)},
      {"SprayAngle 90", [](CZnImage& i) { i.SprayAngle(12, 90); }, angle(12, 90)},
      {"SprayMoveRightToLeft", [](CZnImage& i) { i.SprayMoveRightToLeft(20); },
       [](int x, int, int W, int, ReferenceRand& rand) { return Offsets{0, Q(rand, 20) * (W - x) / W}; }},
      {"SprayMoveLeftToRight", [](CZnImage& i) { i.SprayMoveLeftToRight(20); },
       [](int x, int, int W, int, ReferenceRand& rand) { return Offsets{0, Q(rand, 20) * x / W}; }},
      {"SprayMoveTopToBottom", [](CZnImage& i) { i.SprayMoveTopToBottom(20); },
       [](int, int r, int, int H, ReferenceRand& rand) { return Offsets{Q(rand, 20) * (H - r) / H, 0}; }},
      {"SprayMoveBottomToTop", [](CZnImage& i) { i.SprayMoveBottomToTop(20); },
       [](int, int r, int, int H, ReferenceRand& rand) { return Offsets{r * Q(rand, 20) / H, 0}; }},
      {"SprayMoveFromCenter", [](CZnImage& i) { i.SprayMoveFromCenter(16); }, radial(16, true, 0, 0)},
      {"SprayMoveFromPoint", [](CZnImage& i) { i.SprayMoveFromPoint(16, 3, 2); }, radial(16, false, 3, 2)},
      {"SprayMoveFromPoint outside", [](CZnImage& i) { i.SprayMoveFromPoint(16, -40, 70); },
       radial(16, false, -40, 70)},
      {"BlockGlass", [](CZnImage& i) { i.BlockGlass(5); },
       [](int x, int r, int, int, ReferenceRand& rand) {
         // Two draws per pixel, rows first. Each is taken modulo a size set by the pixel's own
         // position, which repeats every 5: r = 0 gives modulo 2, while r = 4 gives modulo 1 and
         // so always offset 0.
         const int e = rand() % ((r + 1) % 5 + 1);
         const int f = rand() % ((x + 1) % 5 + 1);
         return Offsets{e - e / 2, f - f / 2};
       }},
      {"CutGlassGrid", [](CZnImage& i) { i.CutGlassGrid(10); },
       [](int x, int r, int, int, ReferenceRand&) {
         // Takes no draws: the offsets depend only on the sine of row and column in radians, times
         // 10 and truncated.
         return Offsets{static_cast<int>(10 * std::sin(r)), static_cast<int>(10 * std::sin(x))};
       }},
  };
}

TEST(SprayFamily, EveryDisplacementFollowsItsOffsetsAndTheMirrorRule) {
  const int W = 13;
  const int H = 9;
  // Each case gets a fresh picture and a fresh reference generator.
  for (const DisplacementCase& c : DisplacementCases()) {
    SCOPED_TRACE(c.name);
    auto image = Prepared(W, H);
    std::fill(image->pixels, image->pixels + image->PlaneSize(), kSentinel);
    effectkit::ProgressSpy spy;
    CrtRand();  // the routine must start the generator afresh
    c.run(*image);
    // One progress step per row.
    EXPECT_EQ(spy.steps, H);
    // Starts at state 0 and walks the picture row by row, left to right, which is the draw order
    // every rule assumes.
    ReferenceRand rand;
    for (int r = 0; r < H; ++r)
      for (int x = 0; x < W; ++x) {
        const Offsets o = c.rule(x, r, W, H, rand);
        int sx = 0;
        int sr = 0;
        // A pixel taken from inside the picture carries its source's column and row in blue and
        // green. A pixel with no in-range candidate must still hold the sentinel.
        const Rgb expected = Candidate(x, r, o.dy, o.dx, W, H, sx, sr) ? Rgb{sx, sr, 200}
                                                                        : Rgb{kSentinel, kSentinel, kSentinel};
        ASSERT_EQ(At(*image, image->pixels, x, r), expected) << "column " << x << ", stored row " << r;
      }
  }
}

TEST(SprayFamily, WorkedFirstPixels) {
  // Radius 10 along the rows: the draws 38, 7719, 21238 give the offsets 3,
  // 9 - 5 = 4, 8 - 5 = 3: column 0 from 3, column 1 from 5, column 2 from 5.
  auto image = Prepared(16, 4);
  // Only row 0's first three columns are checked, because they use the first three draws.
  image->SprayHorizontal(10);
  EXPECT_EQ(At(*image, image->pixels, 0, 0).b, 3);
  EXPECT_EQ(At(*image, image->pixels, 1, 0).b, 5);
  EXPECT_EQ(At(*image, image->pixels, 2, 0).b, 5);
  // At 45 degrees the tangent stays just below 1: dx = q, dy one short.
  auto angled = Prepared(16, 16);
  // 16 x 16 so that the mirrored offsets of 4 and 3 fall inside.
  angled->SprayAngle(12, 45);
  // First draw 38: q = 38 % 12 - 6 = -4, so dx = -4 (mirrored to +4), dy = -3 (mirrored to +3).
  EXPECT_EQ(At(*angled, angled->pixels, 0, 0), (Rgb{4, 3, 200}));
}

TEST(SprayFamily, CutGlassRowsAndColumnsMoveWhole) {
  auto image = Prepared(6, 20);
  // Uses no generator: row r moves by int(10 sin r) and takes the whole source row.
  image->CutGlassHorizontal(10);
  // sin 1 = 0.84: row 1 takes row 9; row 0 stays; row 2 takes row 11.
  ExpectPicture(*image, [&](int x, int r) {
    const int e = static_cast<int>(10 * std::sin(r));
    // The same mirror order as Candidate along one axis. When both directions fall outside, the
    // row keeps itself.
    const int from = r + e >= 0 && r + e < 20 ? r + e : (r - e >= 0 && r - e < 20 ? r - e : r);
    return Rgb{x, from, 200};
  });
  EXPECT_EQ(At(*image, image->pixels, 0, 1).g, 9);

  // 20 columns, so column offsets of up to 9 run past both edges.
  auto columns = Prepared(20, 3);
  columns->CutGlassVertical(10);
  ExpectPicture(*columns, [&](int x, int r) {
    const int e = static_cast<int>(10 * std::sin(x));
    const int from = x + e >= 0 && x + e < 20 ? x + e : (x - e >= 0 && x - e < 20 ? x - e : x);
    return Rgb{from, r, 200};
  });
}

// ---- Sand pictures ------------------------------------------------------------------------------

TEST(SprayFamily, SandPicturesCompareTheSourceWithThePixel) {
  const int W = 11;
  const int H = 7;
  const COLORREF color = RGB(10, 120, 230);
  // The same colour as `color`, in the plane's blue, green, red order.
  const Rgb colorBytes{230, 120, 10};
  // Lumas that vary in both directions.
  auto paint = [](int x, int r) { return Rgb{(x * 53 + r * 17) % 256, (x * 11 + r * 71) % 256, (x * 29) % 256}; };
  struct Case {
    const char* name;
    std::function<void(CZnImage&)> run;
    std::function<Rgb(bool found, bool brighter, Rgb source, Rgb own)> rule;
  };
  const Rgb white{255, 255, 255};
  const Rgb black{0, 0, 0};
  // Plain keeps its own colour without a source, takes a brighter source and otherwise turns
  // white. The white-base case depends only on brighter, and the black-base case gives the colour
  // only for a found source that is not brighter.
  const Case cases[] = {
      {"plain", [](CZnImage& i) { i.SandPicture(6); },
       [=](bool found, bool brighter, Rgb s, Rgb own) { return !found ? own : brighter ? s : white; }},
      {"white base", [=](CZnImage& i) { i.SandPictureSingleColorWhiteBase(6, color); },
       [=](bool, bool brighter, Rgb, Rgb) { return brighter ? colorBytes : white; }},
      {"black base", [=](CZnImage& i) { i.SandPictureSingleColorBlackBase(6, color); },
       [=](bool found, bool brighter, Rgb, Rgb) { return found && !brighter ? colorBytes : black; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = Prepared(W, H, paint);
    c.run(*image);
    ReferenceRand rand;
    for (int r = 0; r < H; ++r)
      for (int x = 0; x < W; ++x) {
        // Two draws per pixel, rows first; radius 6 gives -3..2.
        const int dy = Q(rand, 6);
        const int dx = Q(rand, 6);
        int sx = 0;
        int sr = 0;
        const bool found = Candidate(x, r, dy, dx, W, H, sx, sr);
        const Rgb own = paint(x, r);
        // Without a source the pixel is compared with itself, so brighter is false.
        const Rgb source = found ? paint(sx, sr) : own;
        ASSERT_EQ(At(*image, image->pixels, x, r), c.rule(found, found && Luma(source) > Luma(own), source, own))
            << x << ", " << r;
      }
  }
}

TEST(SprayFamily, SandPicturesWithRadiusOne) {
  // Every pixel is its own source and no brighter than itself.
  const COLORREF color = RGB(1, 2, 3);
  auto plain = Prepared(4, 3);
  // Radius 1 makes Q always 0, so the source is the pixel itself and is never strictly brighter;
  // the plain picture turns white.
  plain->SandPicture(1);
  ExpectPicture(*plain, [](int, int) { return Rgb{255, 255, 255}; });
  auto black = Prepared(4, 3);
  black->SandPictureSingleColorBlackBase(1, color);
  // The same holds for the black base: found but not brighter, so every pixel takes the colour,
  // (3, 2, 1) in plane order.
  ExpectPicture(*black, [](int, int) { return Rgb{3, 2, 1}; });
}

// ---- Lines and piles -----------------------------------------------------------------------------

// The runs of one band as the generator gives them: (start, length, c0 or
// -1 for a later run).
struct BandRun {
  // first is the source column of a band's opening run, or -1 for every later run.
  int start, length, first;
  bool operator==(const BandRun&) const = default;
};
std::ostream& operator<<(std::ostream& os, const BandRun& r) {
  return os << "(" << r.start << ", " << r.length << ", " << r.first << ")";
}

// Reproduces the routine's draws. Each band draws one length modulo maxLength per run, and the
// first run also draws its source. The sequence carries on across bands without restarting, and a
// length of 0 leaves p in place, so the loop draws again.
std::vector<std::vector<BandRun>> ReferenceRuns(int length, int lines, int maxLength, int thickness, bool half) {
  ReferenceRand rand;
  std::vector<std::vector<BandRun>> bands;
  for (int line0 = 0; line0 < lines; line0 += thickness) {
    std::vector<BandRun> runs;
    int p = 0;
    while (p < length) {
      const int n = rand() % maxLength;
      if (p == 0) {
        const int v = rand();
        // Piles halve the range: with n = 8 the source comes from 0..4, while lines take it from
        // 0..8.
        runs.push_back({0, n, half ? v % (n / 2 + 1) : v % (n + 1)});
      } else {
        runs.push_back({p, n, -1});
      }
      p += n;
    }
    bands.push_back(runs);
  }
  return bands;
}

TEST(SprayFamily, WorkedRunsOfTheFirstBand) {
  // Draws 38, 7719, 21238: a run of 8 from column 0 in the colour of column
  // 7719 % 9 = 6, then a run of 8 from column 8 in its own colour.
  const auto lines = ReferenceRuns(16, 1, 10, 1, false);
  ASSERT_GE(lines[0].size(), 2u);
  EXPECT_EQ(lines[0][0], (BandRun{0, 8, 6}));
  EXPECT_EQ(lines[0][1], (BandRun{8, 8, -1}));
  auto image = Prepared(16, 4);
  image->LinesHorizontal(10, 1);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(*image, image->pixels, x, 0).b, 6) << x;
  for (int x = 8; x < 16; ++x) EXPECT_EQ(At(*image, image->pixels, x, 0).b, 8) << x;
  // The piles take the first run's offset from 7719 % (8 / 2 + 1) = 4.
  const auto piles = ReferenceRuns(16, 1, 10, 1, true);
  EXPECT_EQ(piles[0][0], (BandRun{0, 8, 4}));
  EXPECT_EQ(piles[0][1], (BandRun{8, 8, -1}));
}

// The whole picture the run rules give, written out here.
enum class Colour { Line, Pile, Brightness };
// Builds the whole expected picture in a buffer indexed line * length + pos. For vertical runs,
// line is the column and pos the row.
std::function<Rgb(int, int)> ExpectedRuns(const CZnImage& image, bool vertical, Colour colour, bool fromStart,
                                          double step, bool brighten, int maxLength, int thickness) {
  const int length = vertical ? image.height : image.width;
  const int lines = vertical ? image.width : image.height;
  auto base = [&image, vertical](int pos, int line) {
    return vertical ? Base(image, line, pos) : Base(image, pos, line);
  };
  std::vector<Rgb> out(static_cast<std::size_t>(length * lines));
  for (int pos = 0; pos < length; ++pos)
    for (int line = 0; line < lines; ++line) out[static_cast<std::size_t>(line * length + pos)] = base(pos, line);
  const auto bands = ReferenceRuns(length, lines, maxLength, thickness, colour != Colour::Line);
  for (std::size_t b = 0; b < bands.size(); ++b) {
    const int line0 = static_cast<int>(b) * thickness;
    for (const BandRun& run : bands[b]) {
      // A first run copies from position run.first and starts its ramp at that offset. Later runs
      // copy from their own start, with offset 0.
      const int offset = run.first < 0 ? 0 : run.first;
      // A run of length 0, or one whose offset is past the end, changes nothing.
      if (run.length == 0 || offset >= length) continue;
      const int source = run.first < 0 ? run.start : run.first;
      // Runs are cut at the picture's end. Each run covers the band's thickness in lines, and the
      // last band may have fewer.
      for (int i = 0; i < run.length && run.start + i < length; ++i)
        for (int line = line0; line < std::min(line0 + thickness, lines); ++line) {
          const int pos = run.start + i;
          // Lines and piles copy from the band's first line, so every line of a thick band repeats
          // it. Brightness piles keep each pixel's own colour and only shift it.
          const Rgb from = colour == Colour::Brightness ? base(pos, line) : base(source, line0);
          Rgb v = from;
          if (colour != Colour::Line) {
            // The shift grows by one step per pixel from the run's start, or from its end when
            // fromStart is false, and is added to the offset. Example: PileTowardRight's first run
            // (0, 8, 4) at i = 2 gives m = 6, adding 75 to each channel.
            const int m = (colour == Colour::Line ? 0 : offset) + (fromStart ? i : run.length - 1 - i);
            auto ch = [&](int c) {
              const double value = brighten ? c + m * step : c - m * step;
              // Clamps to 0..255, truncating fractions.
              return value >= 255 ? 255 : value > 0 ? static_cast<int>(value) : 0;
            };
            v = {ch(from.b), ch(from.g), ch(from.r)};
          }
          out[static_cast<std::size_t>(line * length + pos)] = v;
        }
    }
  }
  // out is captured by copy, so the lookup outlives this call.
  return [out, vertical, length](int x, int r) {
    return vertical ? out[static_cast<std::size_t>(x * length + r)] : out[static_cast<std::size_t>(r * length + x)];
  };
}

TEST(SprayFamily, LinesPilesAndBrightnessPilesFollowTheRunTable) {
  // Red is fixed at 120, so brightening and darkening both stay away from the clamps for most
  // pixels.
  auto paint = [](int x, int r) { return Rgb{(x * 37 + r * 5) % 256, (x * 3 + r * 41) % 256, 120}; };
  struct Case {
    const char* name;
    std::function<void(CZnImage&)> run;
    bool vertical;
    Colour colour;
    bool fromStart;
    double step;
    bool brighten;
    int maxLength, thickness;
  };
  const Case cases[] = {
      {"LinesHorizontal", [](CZnImage& i) { i.LinesHorizontal(9, 1); }, false, Colour::Line, true, 0, false, 9, 1},
      {"LinesHorizontal thick", [](CZnImage& i) { i.LinesHorizontal(7, 4); }, false, Colour::Line, true, 0, false, 7, 4},
      {"LinesVertical thick", [](CZnImage& i) { i.LinesVertical(6, 3); }, true, Colour::Line, true, 0, false, 6, 3},
      {"PileTowardLeft", [](CZnImage& i) { i.PileTowardLeft(10, 10.0, 1, FALSE); }, false, Colour::Pile, false, 10.0,
       false, 10, 1},
      {"PileTowardRight", [](CZnImage& i) { i.PileTowardRight(10, 12.5, 2, TRUE); }, false, Colour::Pile, true, 12.5,
       true, 10, 2},
      {"PileTowardTop", [](CZnImage& i) { i.PileTowardTop(8, 20.0, 1, TRUE); }, true, Colour::Pile, true, 20.0, true,
       8, 1},
      {"PileTowardBottom", [](CZnImage& i) { i.PileTowardBottom(8, 7.3, 3, FALSE); }, true, Colour::Pile, false, 7.3,
       false, 8, 3},
      {"BrightnessPileTowardLeft", [](CZnImage& i) { i.BrightnessPileTowardLeft(10, 25.5, 1, TRUE); }, false,
       Colour::Brightness, false, 25.5, true, 10, 1},
      {"BrightnessPileTowardRight", [](CZnImage& i) { i.BrightnessPileTowardRight(10, 9.9, 1, FALSE); }, false,
       Colour::Brightness, true, 9.9, false, 10, 1},
      {"BrightnessPileTowardTop", [](CZnImage& i) { i.BrightnessPileTowardTop(6, 30.0, 1, FALSE); }, true,
       Colour::Brightness, true, 30.0, false, 6, 1},
      {"BrightnessPileTowardBottom", [](CZnImage& i) { i.BrightnessPileTowardBottom(6, 30.0, 2, TRUE); }, true,
       Colour::Brightness, false, 30.0, true, 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 17 x 11, so thicknesses of 2, 3 and 4 leave a short last band.
    auto image = Prepared(17, 11, paint);
    effectkit::ProgressSpy spy;
    c.run(*image);
    ExpectPicture(*image, ExpectedRuns(*image, c.vertical, c.colour, c.fromStart, c.step, c.brighten, c.maxLength,
                                       c.thickness));
    // Progress: the thickness per band.
    const int lines = c.vertical ? 17 : 11;
    // Each band reports its full thickness, so a short last band overshoots: 11 rows in bands of 2
    // give 6 × 2 = 12.
    EXPECT_EQ(spy.pos, ((lines + c.thickness - 1) / c.thickness) * c.thickness);
  }
}

TEST(SprayFamily, VerticalRunsOverManyBands) {
  // More column bands than are drawn ahead at a time.
  auto paint = [](int x, int r) { return Rgb{(x * 7 + r * 31) % 256, (x * 19) % 256, (r * 45) % 256}; };
  struct Case {
    std::function<void(CZnImage&)> run;
    Colour colour;
    bool fromStart, brighten;
    int thickness;
  };
  const Case cases[] = {
      {[](CZnImage& i) { i.PileTowardBottom(5, 9.0, 1, TRUE); }, Colour::Pile, false, true, 1},
      {[](CZnImage& i) { i.BrightnessPileTowardTop(5, 9.0, 2, FALSE); }, Colour::Brightness, true, false, 2},
      {[](CZnImage& i) { i.LinesVertical(5, 1); }, Colour::Line, true, false, 1},
  };
  for (const Case& c : cases) {
    // 150 columns give 150 or 75 column bands, each drawing its own runs down 6 rows.
    auto image = Prepared(150, 6, paint);
    c.run(*image);
    ExpectPicture(*image, ExpectedRuns(*image, true, c.colour, c.fromStart, 9.0, c.brighten, 5, c.thickness));
  }
}

TEST(SprayFamily, RunArgumentsThatCouldHangLeaveTheBase) {
  struct Case {
    int maxLength, thickness;
  };
  // A maxLength of 1 makes every drawn length 0, so a run never advances, and 0 cannot serve as a
  // modulus. A thickness of 0 or below never moves the band loop forward. For all of these,
  // including a negative maxLength, every routine must leave the base picture.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{-5, 1}, Case{10, 0}, Case{10, -3}}) {
    SCOPED_TRACE(std::to_string(c.maxLength) + ", " + std::to_string(c.thickness));
    for (const auto& run : std::vector<std::function<void(CZnImage&)>>{
             [&](CZnImage& i) { i.LinesHorizontal(c.maxLength, c.thickness); },
             [&](CZnImage& i) { i.LinesVertical(c.maxLength, c.thickness); },
             [&](CZnImage& i) { i.PileTowardLeft(c.maxLength, 3.0, c.thickness, TRUE); },
             [&](CZnImage& i) { i.BrightnessPileTowardBottom(c.maxLength, 3.0, c.thickness, FALSE); }}) {
      auto image = Prepared(5, 4);
      // The sentinel fill shows that the routine writes the base copy back rather than leaving the
      // plane alone.
      std::fill(image->pixels, image->pixels + image->PlaneSize(), kSentinel);
      run(*image);
      ExpectPicture(*image, [](int x, int r) { return Rgb{x, r, 200}; });
    }
  }
}

TEST(SprayFamily, RadiusBelowOneLeavesTheBase) {
  // A radius below 1 would give a zero or negative modulus in Q. A coarseness of 0 would divide
  // the oil-painting levels by 0.
  for (const auto& run : std::vector<std::function<void(CZnImage&)>>{
           [](CZnImage& i) { i.SandPicture(0); }, [](CZnImage& i) { i.SprayHorizontal(0); },
           [](CZnImage& i) { i.SprayAngle(-2, 30); }, [](CZnImage& i) { i.SprayMoveFromCenter(0); },
           [](CZnImage& i) { i.SprayMoveFromPoint(0, 5, 5); }, [](CZnImage& i) { i.BlockGlass(0); },
           [](CZnImage& i) { i.OilPainting(-1, 10); }, [](CZnImage& i) { i.OilPainting(2, 0); }}) {
    auto image = Prepared(5, 4);
    std::fill(image->pixels, image->pixels + image->PlaneSize(), kSentinel);
    run(*image);
    ExpectPicture(*image, [](int x, int r) { return Rgb{x, r, 200}; });
  }
}

TEST(SprayFamily, OnePixelPicturesStayAsTheyAre) {
  for (const auto& run : std::vector<std::function<void(CZnImage&)>>{
           [](CZnImage& i) { i.SprayHorizontal(300); }, [](CZnImage& i) { i.SprayRisingLeft(300); },
           [](CZnImage& i) { i.SprayMoveFromCenter(300); }, [](CZnImage& i) { i.SprayMoveFromPoint(300, 0, 0); },
           [](CZnImage& i) { i.SprayMoveBottomToTop(300); }, [](CZnImage& i) { i.OilPainting(5, 1); }}) {
    // A single pixel has nothing to take but itself, whatever the radius. The index picture gives
    // column 0, row 0 and red 200.
    auto image = Prepared(1, 1);
    run(*image);
    ExpectPicture(*image, [](int, int) { return Rgb{0, 0, 200}; });
  }
}

// ---- Oil painting ------------------------------------------------------------------------------------

// The window rule literally: positions listed rows first from r - R, each
// with its level; the count of later positions with the same level; the
// first position with the largest count. Rows and columns outside are
// mirrored about the pixel, then held to the edge.
Rgb LiteralOil(const CZnImage& image, int x, int r, int R, int q) {
  const int W = image.width;
  const int H = image.height;
  auto reflect = [](int i, int c, int n) {
    // Example: at x = 0, column -1 becomes 1. On a picture one pixel wide, column 2 becomes -2 and
    // the clamp holds it at 0.
    if (i < 0 || i >= n) i = 2 * c - i;
    return std::clamp(i, 0, n - 1);
  };
  std::vector<Rgb> colours;
  std::vector<int> levels;
  for (int m = r - R; m <= r + R; ++m)
    for (int c = x - R; c <= x + R; ++c) {
      const Rgb p = Base(image, reflect(c, x, W), reflect(m, r, H));
      colours.push_back(p);
      // The level is the truncated luma divided by q, so q = 50 groups lumas 0..49 together.
      levels.push_back(static_cast<int>(Luma(p)) / q);
    }
  int best = 0;
  int bestCount = -1;
  for (std::size_t p = 0; p < levels.size(); ++p) {
    int count = 0;
    // Counting only later positions gives a level's first occurrence its largest count. The strict
    // comparison below then keeps the earliest position among equal counts.
    for (std::size_t k = p + 1; k < levels.size(); ++k) count += levels[k] == levels[p];
    if (count > bestCount) {
      bestCount = count;
      best = static_cast<int>(p);
    }
  }
  // A best count of 0 means no level repeats, so the pixel keeps its own colour.
  return bestCount == 0 ? Base(image, x, r) : colours[static_cast<std::size_t>(best)];
}

TEST(SprayFamily, OilPaintingEqualsTheLiteralWindowCount) {
  // Pseudo-random colours with many equal levels, so that ties are common.
  auto paint = [](int x, int r) {
    const unsigned h = static_cast<unsigned>(x * 73856093) ^ static_cast<unsigned>(r * 19349663);
    // Each channel takes only a few multiples: seven blues in steps of 40, five greens in steps of
    // 60 and three reds in steps of 120.
    return Rgb{static_cast<int>(h % 7) * 40, static_cast<int>((h / 7) % 5) * 60, static_cast<int>((h / 35) % 3) * 120};
  };
  struct Case {
    int W, H, R, q;
  };
  // Includes radii larger than the picture, such as 5 on 3 x 2, where reflection alone still
  // leaves the range and the clamp takes over.
  for (const Case& c : {Case{23, 17, 1, 1}, Case{23, 17, 2, 10}, Case{23, 17, 3, 50}, Case{19, 21, 5, 10},
                        Case{3, 2, 5, 1}, Case{1, 9, 2, 10}, Case{12, 1, 1, 10}, Case{4, 4, 2, 50}}) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H) + " radius " + std::to_string(c.R) + " q " +
                 std::to_string(c.q));
    auto image = Prepared(c.W, c.H, paint);
    effectkit::ProgressSpy spy;
    image->OilPainting(c.R, c.q);
    // One progress step per row.
    EXPECT_EQ(spy.steps, c.H);
    ExpectPicture(*image, [&](int x, int r) { return LiteralOil(*image, x, r, c.R, c.q); });
  }
}

TEST(SprayFamily, OilPaintingTiesGoToTheEarliestWindowPosition) {
  // 3 x 3, radius 1, centre pixel: levels (coarseness 1) by stored row from
  // the bottom: 10 20 30 / 20 40 10 / 50 60 70. 10 and 20 occur twice each;
  // 10 comes first in window order (bottom-left), so the centre becomes it.
  const int grey[3][3] = {{10, 20, 30}, {20, 40, 10}, {50, 60, 70}};
  auto image = Prepared(3, 3, [&](int x, int r) {
    // grey is indexed by stored row, then column.
    const int v = grey[r][x];
    return Rgb{v, v, v};
  });
  image->OilPainting(1, 1);
  // Window positions 0 and 1, with levels 10 and 20, each count one later match, and the strict
  // comparison keeps position 0.
  EXPECT_EQ(At(*image, image->pixels, 1, 1), (Rgb{10, 10, 10}));

  // All levels different in the window (the inner pixels of 4 x 4): the
  // pixel keeps its colour.
  auto distinct = Prepared(4, 4, [](int x, int r) {
    // Values run from 0 to 240 and differ for every pixel.
    const int v = x * 16 + r * 64;
    return Rgb{v, v, v};
  });
  distinct->OilPainting(1, 1);
  // Only the inner pixels are checked, since a border window mirrors pixels into itself and
  // repeats levels.
  for (int r = 1; r <= 2; ++r)
    for (int x = 1; x <= 2; ++x) EXPECT_EQ(At(*distinct, distinct->pixels, x, r), Base(*distinct, x, r));
}

}  // namespace

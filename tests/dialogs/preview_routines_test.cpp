// The shared preview routines against direct formulas written out here:
// memory contexts as source and target, kernels spelled out cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "platform/base/crt_random.h"
#include "platform/headless/driver.h"
#include "platform/ui/controls.h"
#include "tests/platform/gdi/gdi_test_util.h"

namespace {

using namespace lumareth::effects;
using gditest::MemDC;

// ---- Pictures as the test holds them ------------------------------------------------------
using Rgb = std::array<int, 3>;  // blue, green, red

// Rows from the top; pixel (x, y) sits at index y * w + x. The defaulted equality compares the
// size and every pixel, so one EXPECT_EQ checks a whole area.
struct Picture {
  int w = 0;
  int h = 0;
  std::vector<Rgb> px;
  Rgb& At(int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; }
  const Rgb& At(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
  bool operator==(const Picture&) const = default;
};

// Failures print the pixels row by row.
void PrintTo(const Picture& p, std::ostream* os) {
  for (int y = 0; y < p.h; ++y) {
    *os << "\n ";
    for (int x = 0; x < p.w; ++x) *os << " " << p.At(x, y)[0] << "," << p.At(x, y)[1] << "," << p.At(x, y)[2];
  }
}

// White is what the direct formulas leave wherever no kernel fits.
Picture Filled(int w, int h, Rgb value) { return Picture{w, h, std::vector<Rgb>(static_cast<std::size_t>(w * h), value)}; }
Picture White(int w, int h) { return Filled(w, h, {255, 255, 255}); }

// A picture whose channels vary in different ways across the area.
Picture Varied(int w, int h) {
  Picture p = Filled(w, h, {0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.At(x, y) = {(x * 37 + y * 11) % 256, (x * x + 3 * y * y) % 256, (200 + 29 * y - 13 * x + 512) % 256};
  return p;
}

void Paint(CDC& dc, const Picture& p) {
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const Rgb& c = p.At(x, y);
      // RGB takes red first, so the Rgb order is reversed here and restored in ReadBack.
      dc.SetPixelV(x, y, RGB(c[2], c[1], c[0]));
    }
}

Picture ReadBack(const CDC& dc, int w, int h) {
  Picture p = Filled(w, h, {0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      p.At(x, y) = {GetBValue(c), GetGValue(c), GetRValue(c)};
    }
  return p;
}

// A source context holding the picture, and a target the size of the picture
// filled with a colour no preview writes by chance.
struct Scene {
  // ReadBack reports RGB(1, 2, 3) as {3, 2, 1}; a pixel still holding it was never written.
  explicit Scene(const Picture& picture)
      : picture(picture), source(picture.w, picture.h), target(picture.w, picture.h, RGB(1, 2, 3)) {
    Paint(source.dc, picture);
  }
  Picture Result() const { return ReadBack(target.dc, picture.w, picture.h); }
  Picture picture;
  MemDC source;
  MemDC target;
};

// Clamps to 0..255 before narrowing: -46 becomes 0 and 260 becomes 255.
int Limit(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, 255)); }

// ---- Direct formulas --------------------------------------------------------------------
using Kernel = std::vector<short>;

// Out of place: inner pixel (x, y) = sum of K[i][j] * P(x - a + j, y - a + i)
// divided with truncation, then limited (or 255 minus it, then limited).
Picture DirectConvolve(const Picture& in, const Kernel& k, int n, int d, bool inverted) {
  // Starting all white leaves every pixel within a of an edge white, and the whole picture when w
  // or h is at most 2a, since the loops below then never run.
  Picture out = White(in.w, in.h);
  const int a = n / 2;
  for (int y = a; y < in.h - a; ++y)
    for (int x = a; x < in.w - a; ++x)
      for (int c = 0; c < 3; ++c) {
        long long sum = 0;
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j) sum += k[static_cast<std::size_t>(i * n + j)] * in.At(x - a + j, y - a + i)[c];
        // Division truncates toward zero. With d = -4, a sum of 10 gives -2 and a sum of -10 gives
        // 2; the inverted form limits 255 - q.
        const long long q = sum / d;
        out.At(x, y)[c] = Limit(inverted ? 255 - q : q);
      }
  return out;
}

// In place: the same sums over a picture that each limited result replaces
// at once; the output keeps the last pass, white where nothing is computed.
Picture DirectInPlace(Picture work, const Kernel& k, int n, int d, int passes) {
  Picture out = White(work.w, work.h);
  const int a = n / 2;
  for (int p = 0; p < passes; ++p)
    for (int y = a; y < work.h - a; ++y)
      for (int x = a; x < work.w - a; ++x)
        for (int c = 0; c < 3; ++c) {
          long long sum = 0;
          for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) sum += k[static_cast<std::size_t>(i * n + j)] * work.At(x - a + j, y - a + i)[c];
          // Writing the limited value straight back into work makes later pixels of the same pass
          // read it as a neighbour. out keeps only the last pass, so with 0 passes it stays white.
          out.At(x, y)[c] = work.At(x, y)[c] = Limit(sum / d);
        }
  return out;
}

// A 3 x 3 kernel with no symmetry, so that a turned or mirrored kernel shows.
const Kernel kSkewed3 = {1, 2, 0, -1, 5, 3, 0, 1, 2};  // sum 13

// The cone of strength 5: 11 x 11, weight 8 - round(distance), sum 472.
Kernel Cone() {
  Kernel k;
  for (int dy = -5; dy <= 5; ++dy)
    for (int dx = -5; dx <= 5; ++dx) k.push_back(static_cast<short>(8 - std::lround(std::sqrt(dx * dx + dy * dy))));
  return k;
}

// With divisor 1 this kernel copies the pixel at that offset.
Kernel Single(int n, int row, int col, short weight = 1) {
  Kernel k(static_cast<std::size_t>(n * n), 0);
  k[static_cast<std::size_t>(row * n + col)] = weight;
  return k;
}

// ---- The buffer -----------------------------------------------------------------------------

TEST(PreviewBuffer, HoldsBlueGreenRedRowsFromTheTopAndWritesEveryPixelBack) {
  MemDC source(2, 2);
  source.dc.SetPixelV(0, 0, RGB(10, 20, 30));
  source.dc.SetPixelV(1, 0, RGB(40, 50, 60));
  source.dc.SetPixelV(0, 1, RGB(70, 80, 90));
  source.dc.SetPixelV(1, 1, RGB(100, 110, 120));
  // Three columns of a two-column bitmap: the third reads CLR_INVALID.
  const std::vector<BYTE> bytes = ReadPreviewBuffer<BYTE>(source.dc, 3, 2);
  // Three bytes per pixel in blue, green, red order, rows from the top with no padding: 3 columns
  // × 3 = 9 values per row. The column outside the bitmap reads 255 in each byte.
  EXPECT_EQ(bytes, (std::vector<BYTE>{30, 20, 10, 60, 50, 40, 255, 255, 255, 90, 80, 70, 120, 110, 100, 255, 255, 255}));
  const std::vector<short> words = ReadPreviewBuffer<short>(source.dc, 3, 2);
  EXPECT_EQ(words[6], -1) << "blue is the colour shifted right by 16 bits";
  EXPECT_EQ(words[7], 255);
  // Index 3 is the blue of pixel (1, 0), which was set as RGB(40, 50, 60).
  EXPECT_EQ(words[3], 60);

  MemDC target(3, 2, RGB(9, 9, 9));
  // Values are taken three at a time as blue, green, red, so 1, 2, 3 make RGB(3, 2, 1).
  WritePreviewBuffer(target.dc, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 3, 2);
  EXPECT_EQ(target.dc.GetPixel(0, 0), RGB(3, 2, 1));
  EXPECT_EQ(target.dc.GetPixel(2, 0), RGB(9, 8, 7));
  EXPECT_EQ(target.dc.GetPixel(1, 1), RGB(15, 14, 13));
  // (1 * 3 + 1) * 3 = 12, the blue of pixel (1, 1), which held 13.
  EXPECT_EQ(PreviewIndex(1, 1, 3), 12u);
}

// ---- Convolutions -------------------------------------------------------------------------

using Routine = std::function<void(CDC*, CDC*, const Kernel&, int n, int d, int w, int h)>;
// Pairs a routine under test with the direct formula it must equal. The routines take the kernel
// as a raw pointer and its size separately.
struct Named {
  std::string name;
  Routine run;
  std::function<Picture(const Picture&, const Kernel&, int, int)> expected;
};
// A single in-place pass gets its own formula, because even one pass reads neighbours it has
// already rewritten.
std::vector<Named> OnePassRoutines() {
  return {
      {"plain", [](CDC* s, CDC* t, const Kernel& k, int n, int d, int w, int h) { PreviewConvolve(s, t, k.data(), n, d, w, h); },
       [](const Picture& p, const Kernel& k, int n, int d) { return DirectConvolve(p, k, n, d, false); }},
      {"inverted",
       [](CDC* s, CDC* t, const Kernel& k, int n, int d, int w, int h) { PreviewConvolveInverted(s, t, k.data(), n, d, w, h); },
       [](const Picture& p, const Kernel& k, int n, int d) { return DirectConvolve(p, k, n, d, true); }},
      {"in place, one pass",
       [](CDC* s, CDC* t, const Kernel& k, int n, int d, int w, int h) { PreviewConvolveInPlace(s, t, k.data(), n, d, 1, w, h); },
       [](const Picture& p, const Kernel& k, int n, int d) { return DirectInPlace(p, k, n, d, 1); }},
  };
}

TEST(PreviewConvolutions, MatchTheDirectFormulaWithAWhiteBorderAndWhiteNarrowAreas) {
  struct Case {
    Kernel kernel;
    int n, d, w, h;
    bool wholeWhite;
  };
  const Kernel cone = Cone();
  int coneSum = 0;
  for (short v : cone) coneSum += v;
  // ASSERT stops here if the cone does not sum to its divisor, which the flat-area cases rely on.
  ASSERT_EQ(coneSum, 472);
  // Fields: kernel, n, d, width, height, and whether no pixel has a full neighbourhood. The third
  // case puts weight 3 at row 1, column 5 of a 7 × 7 kernel and halves the sum. The last case is 2
  // wide, under 2a + 1 for a = 1.
  const Case cases[] = {
      {kSkewed3, 3, 13, 9, 7, false},
      {kSkewed3, 3, -4, 6, 5, false},  // negative quotients
      {Single(7, 1, 5, 3), 7, 2, 10, 9, false},
      {cone, 11, 472, 13, 12, false},
      {cone, 11, 472, 10, 20, true},  // width 2a
      {Single(7, 3, 3), 7, 1, 12, 6, true},  // height 2a
      {kSkewed3, 3, 13, 2, 9, true},
  };
  for (const Named& r : OnePassRoutines())
    for (const Case& c : cases) {
      SCOPED_TRACE(r.name + " n=" + std::to_string(c.n) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
      // A new scene for each routine and case, so earlier writes cannot leak into later checks.
      Scene scene(Varied(c.w, c.h));
      r.run(&scene.source.dc, &scene.target.dc, c.kernel, c.n, c.d, c.w, c.h);
      const Picture got = scene.Result();
      EXPECT_EQ(got, r.expected(scene.picture, c.kernel, c.n, c.d));
      const int a = c.n / 2;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          if (c.wholeWhite || x < a || y < a || x >= c.w - a || y >= c.h - a) {
            ASSERT_EQ(got.At(x, y), (Rgb{255, 255, 255})) << x << "," << y;
          }
    }
}

TEST(PreviewConvolutions, KernelRowZeroWeighsThePixelsAboveAsOnScreen) {
  // One weight of 1 on the top row's centre: every inner pixel shows the one
  // a rows above it, so the picture moves down; on the left column's centre
  // it moves right.
  const int n = 5;
  const int a = 2;
  Scene down(Varied(9, 8));
  // With the weight at row 0, column a, the sum is P(x - a + a, y - a + 0) = P(x, y - a), the
  // pixel a rows above.
  PreviewConvolve(&down.source.dc, &down.target.dc, Single(n, 0, a).data(), n, 1, 9, 8);
  Scene right(Varied(9, 8));
  PreviewConvolve(&right.source.dc, &right.target.dc, Single(n, a, 0).data(), n, 1, 9, 8);
  for (int y = a; y < 8 - a; ++y)
    for (int x = a; x < 9 - a; ++x) {
      EXPECT_EQ(down.Result().At(x, y), down.picture.At(x, y - a)) << x << "," << y;
      EXPECT_EQ(right.Result().At(x, y), right.picture.At(x - a, y)) << x << "," << y;
    }
}

TEST(PreviewConvolutions, InPlacePassesReadWhatTheyHaveWritten) {
  const Picture picture = Varied(9, 7);
  Scene scene(picture);
  PreviewConvolveInPlace(&scene.source.dc, &scene.target.dc, kSkewed3.data(), 3, 13, 2, 9, 7);
  const Picture got = scene.Result();
  EXPECT_EQ(got, DirectInPlace(picture, kSkewed3, 3, 13, 2));
  // Neither two independent passes nor two passes that keep the source border give the in-place
  // picture. Only reading neighbours rewritten in the same pass explains the result.
  const Picture twice = DirectConvolve(DirectConvolve(picture, kSkewed3, 3, 13, false), kSkewed3, 3, 13, false);
  const Picture twiceKeepingBorder = [&] {
    // Two independent passes that keep the source border, as in-place does.
    Picture once = DirectConvolve(picture, kSkewed3, 3, 13, false);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x)
        if (x == 0 || y == 0 || x == 8 || y == 6) once.At(x, y) = picture.At(x, y);
    return DirectConvolve(once, kSkewed3, 3, 13, false);
  }();
  EXPECT_NE(got, twice);
  EXPECT_NE(got, twiceKeepingBorder);

  // Source and target may be one context: the area is read before it is written.
  Scene same(picture);
  PreviewConvolveInPlace(&same.source.dc, &same.source.dc, kSkewed3.data(), 3, 13, 2, 9, 7);
  EXPECT_EQ(ReadBack(same.source.dc, 9, 7), got);

  // No pass: a white area.
  Scene none(picture);
  PreviewConvolveInPlace(&none.source.dc, &none.target.dc, kSkewed3.data(), 3, 13, 0, 9, 7);
  EXPECT_EQ(none.Result(), White(9, 7));
}

TEST(PreviewConvolutions, FlatAreasUnderTheConeAndThePressureKernelStayFlat) {
  const Rgb grey = {90, 140, 200};
  Scene cone(Filled(24, 23, grey));
  // The weights sum to the divisor 472, so a flat area stays flat over three passes. Only x 5..18
  // and y 5..17 have a full 11 × 11 neighbourhood; everything else ends white.
  PreviewConvolveInPlace(&cone.source.dc, &cone.target.dc, Cone().data(), 11, 472, 3, 24, 23);
  Picture expected = White(24, 23);
  for (int y = 5; y < 18; ++y)
    for (int x = 5; x < 19; ++x) expected.At(x, y) = grey;
  EXPECT_EQ(cone.Result(), expected);

  // Pressure 3: centre 11, the eight neighbours -1, divisor 3.
  const Kernel pressure = {-1, -1, -1, -1, 11, -1, -1, -1, -1};
  Picture spot = Filled(7, 6, {100, 100, 100});
  spot.At(3, 2) = {120, 100, 60};
  Scene scene(spot);
  PreviewConvolve(&scene.source.dc, &scene.target.dc, pressure.data(), 3, 3, 7, 6);
  const Picture got = scene.Result();
  // The weights sum to 11 - 8 = 3, the divisor, which is why a flat area maps onto itself.
  EXPECT_EQ(got, DirectConvolve(spot, pressure, 3, 3, false));
  EXPECT_EQ(got.At(1, 1), (Rgb{100, 100, 100})) << "flat stays flat";
  EXPECT_EQ(got.At(3, 2), (Rgb{173, 100, 0})) << "(1320 - 800) / 3, (660 - 800) / 3 limited";
  // At (2, 2) the spot is one of the neighbours: blue is (1100 - 700 - 120) / 3 = 93 and red is
  // (1100 - 700 - 60) / 3 = 113.
  EXPECT_EQ(got.At(2, 2), (Rgb{93, 100, 113})) << "the neighbours move the other way";
}

TEST(PreviewConvolutions, InvertedEdgesFollowTheSignOfTheDifference) {
  // +1 at the top-left corner, -1 at the bottom-right one: 255 - (UL - LR).
  const Kernel edge = {1, 0, 0, 0, 0, 0, 0, 0, -1};
  struct Case {
    std::string name;
    std::function<Rgb(int, int)> colour;
    std::function<Rgb(int, int)> inner;  // the expected inner pixel
  };
  // With "upper left darker", blue UL - LR is -30, and 255 + 30 is limited to 255. With
  // "brighter", the differences are +30, +6 and +4.
  const Case cases[] = {
      {"flat", [](int, int) { return Rgb{40, 90, 250}; }, [](int, int) { return Rgb{255, 255, 255}; }},
      {"upper left darker", [](int x, int y) { return Rgb{10 * x + 5 * y, 3 * x, 2 * y}; },
       [](int, int) { return Rgb{255, 255, 255}; }},
      {"upper left brighter", [](int x, int y) { return Rgb{200 - 10 * x - 5 * y, 100 - 3 * x, 90 - 2 * y}; },
       [](int, int) { return Rgb{255 - 30, 255 - 6, 255 - 4}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = Filled(8, 6, {0, 0, 0});
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) p.At(x, y) = c.colour(x, y);
    Scene scene(p);
    PreviewConvolveInverted(&scene.source.dc, &scene.target.dc, edge.data(), 3, 1, 8, 6);
    const Picture got = scene.Result();
    EXPECT_EQ(got, DirectConvolve(p, edge, 3, 1, true));
    for (int y = 1; y < 5; ++y)
      for (int x = 1; x < 7; ++x) EXPECT_EQ(got.At(x, y), c.inner(x, y)) << x << "," << y;
  }
}

// ---- Progress ---------------------------------------------------------------------------------

// A progress bar that records the range and every position it is given.
class ProgressRecorder : public CProgressCtrl {
 public:
  // Logs before passing the message on, so the real control still takes the range and position.
  // PBM_SETRANGE packs the bounds into the low and high words of lParam, while PBM_SETRANGE32
  // passes them as wParam and lParam; both are logged alike.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == PBM_SETRANGE32) log.push_back("range " + std::to_string(wParam) + ".." + std::to_string(lParam));
    if (message == PBM_SETRANGE)
      log.push_back("range " + std::to_string(LOWORD(static_cast<std::uintptr_t>(lParam))) + ".." +
                    std::to_string(HIWORD(static_cast<std::uintptr_t>(lParam))));
    if (message == PBM_SETPOS) log.push_back(std::to_string(wParam));
    return CProgressCtrl::WindowProc(message, wParam, lParam);
  }
  std::vector<std::string> log;
};

// Sequence("range 0..6", 1, 4, 6) gives the range, then 0, 1, 2, 3, 4, 6.
std::vector<std::string> Sequence(std::string range, int first, int last, int end) {
  std::vector<std::string> s = {std::move(range), "0"};
  for (int p = first; p <= last; ++p) s.push_back(std::to_string(p));
  s.push_back(std::to_string(end));
  return s;
}

TEST(PreviewConvolutions, DriveTheProgressBarRowByRow) {
  lumareth::headless::Driver driver;
  struct Case {
    std::string name;
    std::function<void(CDC*, CDC*, CProgressCtrl*)> run;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // h = 6, n = 3: four inner rows.
      {"plain", [](CDC* s, CDC* t, CProgressCtrl* p) { PreviewConvolve(s, t, kSkewed3.data(), 3, 13, 9, 6, p); },
       Sequence("range 0..6", 1, 4, 6)},
      {"inverted", [](CDC* s, CDC* t, CProgressCtrl* p) { PreviewConvolveInverted(s, t, kSkewed3.data(), 3, 13, 9, 6, p); },
       Sequence("range 0..6", 1, 4, 6)},
      // Three passes of four inner rows, range 3 x 6.
      {"in place", [](CDC* s, CDC* t, CProgressCtrl* p) { PreviewConvolveInPlace(s, t, kSkewed3.data(), 3, 13, 3, 9, 6, p); },
       Sequence("range 0..18", 1, 12, 18)},
      // No inner row: straight to the end.
      {"narrow", [](CDC* s, CDC* t, CProgressCtrl* p) { PreviewConvolve(s, t, Cone().data(), 11, 472, 9, 6, p); },
       {"range 0..6", "0", "6"}},
      {"divisor 0", [](CDC* s, CDC* t, CProgressCtrl* p) { PreviewConvolve(s, t, kSkewed3.data(), 3, 0, 9, 6, p); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressRecorder bar;
    ASSERT_TRUE(bar.Create("msctls_progress32", "", WS_POPUP, CRect(0, 0, 100, 10), nullptr, 0));
    Scene scene(Varied(9, 6));
    c.run(&scene.source.dc, &scene.target.dc, &bar);
    // In the divisor-0 case the bar must not be touched at all, not even given a range.
    EXPECT_EQ(bar.log, c.expected);
    if (!c.expected.empty()) {
      // The bar is left at the last position it was given.
      EXPECT_EQ(bar.GetPos(), std::stoi(c.expected.back()));
    }
    bar.DestroyWindow();
  }
}

// ---- Guards ---------------------------------------------------------------------------------------

TEST(PreviewGuards, UnusableArgumentsWriteNothing) {
  const Kernel k5 = Cone();
  struct Case {
    std::string name;
    std::function<void(CDC*, CDC*)> run;
  };
  const Case cases[] = {
      {"divisor 0", [&](CDC* s, CDC* t) { PreviewConvolve(s, t, kSkewed3.data(), 3, 0, 8, 6); }},
      {"divisor 0 inverted", [&](CDC* s, CDC* t) { PreviewConvolveInverted(s, t, kSkewed3.data(), 3, 0, 8, 6); }},
      {"divisor 0 in place", [&](CDC* s, CDC* t) { PreviewConvolveInPlace(s, t, kSkewed3.data(), 3, 0, 2, 8, 6); }},
      {"even size", [&](CDC* s, CDC* t) { PreviewConvolve(s, t, k5.data(), 4, 1, 8, 6); }},
      {"size 0", [&](CDC* s, CDC* t) { PreviewConvolveInverted(s, t, k5.data(), 0, 1, 8, 6); }},
      {"negative size", [&](CDC* s, CDC* t) { PreviewConvolveInPlace(s, t, k5.data(), -3, 1, 1, 8, 6); }},
      {"no kernel", [&](CDC* s, CDC* t) { PreviewConvolve(s, t, nullptr, 3, 1, 8, 6); }},
      {"no source", [&](CDC*, CDC* t) { PreviewConvolve(nullptr, t, kSkewed3.data(), 3, 1, 8, 6); }},
      {"width 0", [&](CDC* s, CDC* t) { PreviewConvolve(s, t, kSkewed3.data(), 3, 1, 0, 6); }},
      {"negative height", [&](CDC* s, CDC* t) { PreviewConvolveInPlace(s, t, kSkewed3.data(), 3, 1, 1, 8, -6); }},
      {"metal width 0", [&](CDC* s, CDC* t) { PreviewMetal(s, t, 10, 0, 6, false); }},
      {"metal no target", [&](CDC* s, CDC*) { PreviewMetal(s, nullptr, 10, 8, 6, false); }},
      {"spray 0", [&](CDC* s, CDC* t) { PreviewSpray(s, t, 8, 6, 0); }},
      {"spray negative", [&](CDC* s, CDC* t) { PreviewSpray(s, t, 8, 6, -5); }},
      {"spray height 0", [&](CDC* s, CDC* t) { PreviewSpray(s, t, 8, 0, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene(Varied(8, 6));
    // Each case runs twice from seed 77. The first run checks that the target still shows RGB(1,
    // 2, 3). The second checks that the next draw equals seed 77's first draw, so the routine
    // neither drew from the generator nor reseeded it.
    CrtSrand(77);
    c.run(&scene.source.dc, &scene.target.dc);
    EXPECT_EQ(scene.Result(), Filled(8, 6, {3, 2, 1})) << "the target keeps what it showed";
    CrtSrand(77);
    const int expectedNext = CrtRand();
    CrtSrand(77);
    c.run(&scene.source.dc, &scene.target.dc);
    EXPECT_EQ(CrtRand(), expectedNext) << "the generator is left alone";
  }
}

// ---- Metal ------------------------------------------------------------------------------------------

int Wave(int v) { return 219 + std::min(v % 73, 72 - v % 73); }

// Wave is a triangle of period 73 between 219 and 255: 219 at v = 0, 255 at 36, then 219 again at
// 72 and 73.
TEST(PreviewMetal, MapsEveryChannelThroughTheScaledWave) {
  // Pixel i holds blue v, green v + 1, red v + 2 for the values listed.
  const std::vector<int> values = {0, 36, 72, 73, 109, 145, 182, 218, 219, 253, 100, 5};
  const int w = static_cast<int>(values.size());
  Picture p = Filled(w, 2, {0, 0, 0});
  for (int x = 0; x < w; ++x) {
    p.At(x, 0) = {values[x], std::min(values[x] + 1, 255), std::min(values[x] + 2, 255)};
    p.At(x, 1) = {255, 255 - values[x] / 2, values[x] / 3};
  }
  for (int k : {0, 10, 35, 70, 71, 200, -5}) {
    SCOPED_TRACE("k=" + std::to_string(k));
    Scene scene(p);
    PreviewMetal(&scene.source.dc, &scene.target.dc, k, w, 2, false);
    Picture expected = p;
    for (Rgb& px : expected.px)
      for (int& v : px) v = Limit(255 - static_cast<long long>(255 - Wave(v)) * k / 10);
    EXPECT_EQ(scene.Result(), expected);
  }
  Scene ten(p);
  PreviewMetal(&ten.source.dc, &ten.target.dc, 10, w, 2, false);
  const Picture got = ten.Result();
  EXPECT_EQ(got.At(0, 0)[0], 219);  // 0
  EXPECT_EQ(got.At(1, 0)[0], 255);  // 36
  EXPECT_EQ(got.At(2, 0)[0], 219);  // 72
  EXPECT_EQ(got.At(0, 1)[0], 255);  // 255
  Scene zero(p);
  PreviewMetal(&zero.source.dc, &zero.target.dc, 0, w, 2, false);
  // k = 0 gives 255 for every channel, so the whole area turns white.
  EXPECT_EQ(zero.Result(), White(w, 2));
}

TEST(PreviewMetal, GreyModeMakesEveryPixelGreyFirst) {
  const Picture p = Varied(10, 6);
  for (int k : {10, 40}) {
    Scene scene(p);
    PreviewMetal(&scene.source.dc, &scene.target.dc, k, 10, 6, true);
    Picture expected = p;
    for (Rgb& px : expected.px) {
      // The weighted grey is truncated to an int before the wave, and the one result fills all
      // three channels.
      const double g = 0.11 * px[0] + 0.59 * px[1] + 0.30 * px[2];
      const int v = Limit(255 - static_cast<long long>(255 - Wave(static_cast<int>(g))) * k / 10);
      px = {v, v, v};
    }
    EXPECT_EQ(scene.Result(), expected) << "k=" << k;
  }
}

// ---- Spray ----------------------------------------------------------------------------------------

// The generator as the previews use it, from seed 0.
struct Draws {
  std::uint32_t state = 0;
  int Next() {
    // Unsigned arithmetic wraps modulo 2^32; the draw is bits 16 to 30 of the state, 0..32767.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

// The index picture: blue = x, green = y, red = 200; a pixel names its source.
Picture IndexPicture(int w, int h) {
  Picture p = Filled(w, h, {0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.At(x, y) = {x, y, 200};
  return p;
}

TEST(PreviewSpray, FollowsTheDrawsAndTheMirroringOrder) {
  Draws first;
  // The draws from seed 0; the spray's first pixel uses the first two.
  EXPECT_EQ((std::vector<int>{first.Next(), first.Next(), first.Next()}), (std::vector<int>{38, 7719, 21238}));

  struct Case { int w, h, spread; };
  for (const Case& c : {Case{7, 6, 5}, Case{6, 5, 15}, Case{9, 4, 2}}) {
    SCOPED_TRACE("spread " + std::to_string(c.spread));
    const Picture p = IndexPicture(c.w, c.h);
    Scene scene(p);
    CrtSrand(4321);  // whatever the state was, the spray starts from seed 0
    PreviewSpray(&scene.source.dc, &scene.target.dc, c.w, c.h, c.spread);
    const Picture got = scene.Result();

    Draws draws;
    Picture expected = p;
    int outcomes[5] = {};  // which candidate was taken; 4: none inside
    // An offset is draw % spread - half, so spread 5 gives -2..2. For each pixel dy is drawn
    // before dx, rows from the top and left to right.
    const int half = c.spread / 2;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const int dy = draws.Next() % c.spread - half;
        const int dx = draws.Next() % c.spread - half;
        // The mirrorings in the order the spray tries them. The first one inside the area is
        // copied; if none is inside, the pixel keeps its source value.
        const int candidates[4][2] = {{x + dx, y + dy}, {x + dx, y - dy}, {x - dx, y + dy}, {x - dx, y - dy}};
        int taken = 4;
        for (int i = 0; i < 4 && taken == 4; ++i)
          if (candidates[i][0] >= 0 && candidates[i][0] < c.w && candidates[i][1] >= 0 && candidates[i][1] < c.h) taken = i;
        ++outcomes[taken];
        if (taken < 4) expected.At(x, y) = p.At(candidates[taken][0], candidates[taken][1]);
      }
    EXPECT_EQ(got, expected);
    // 38 % 5 = 3 and 7719 % 5 = 4 give dy = 1 and dx = 2, so the first candidate (2, 1) is inside
    // and is copied.
    if (c.spread == 5) {
      EXPECT_EQ(got.At(0, 0), (Rgb{2, 1, 200})) << "38 % 5 - 2 rows, 7719 % 5 - 2 columns";
    }
    if (c.spread == 15) {
      // On 6 × 5 with offsets up to ±7, each of the four mirrorings and the case where none is
      // inside all occur.
      for (int i = 0; i < 5; ++i) EXPECT_GT(outcomes[i], 0) << "outcome " << i << " is exercised";
    }
    // The spray must have used exactly 2 × w × h draws from seed 0 for the next CrtRand to match.
    EXPECT_EQ(CrtRand(), draws.Next()) << "exactly two draws per pixel";

    // A fresh target gets the same picture because each call starts from seed 0 again.
    MemDC again(c.w, c.h);
    PreviewSpray(&scene.source.dc, &again.dc, c.w, c.h, c.spread);
    EXPECT_EQ(ReadBack(again.dc, c.w, c.h), got) << "the same scatter on every call";
  }
}

TEST(PreviewSpray, SpreadOneLeavesTheAreaButStillDrawsTwicePerPixel) {
  const Picture p = Varied(8, 5);
  Scene scene(p);
  // Spread 1 gives half 0, and every draw % 1 is 0, so all offsets are zero and each pixel copies
  // itself.
  PreviewSpray(&scene.source.dc, &scene.target.dc, 8, 5, 1);
  EXPECT_EQ(scene.Result(), p);
  Draws draws;
  // 2 × 8 × 5 = 80 draws for the 40 pixels.
  for (int i = 0; i < 2 * 8 * 5; ++i) draws.Next();
  EXPECT_EQ(CrtRand(), draws.Next());
}

}  // namespace

// The colour-filter dialogs and their previews: the previews on memory
// contexts against formulas written here (the dialogs' luma groupings), and
// the dialogs opened headless over a picture of the test's own: captions,
// controls by mode, echoes, the fitted preview static, colour buttons.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/effects/hue_gradation_dlg.h"
#include "dialogs/effects/liquid_dlg.h"
#include "dialogs/effects/metallize_dlg.h"
#include "dialogs/effects/single_hue_filter_dlg.h"
#include "dialogs/effects/two_color_dlg.h"
#include "platform/base/profile.h"
#include "res/effect_resource.h"
#include "res/effect_resource_colourfilters.h"
#include "support/effect_kit.h"
#include "tests/platform/gdi/gdi_test_util.h"

namespace {

using effectkit::SliderMax;
using effectkit::SliderMin;
using effectkit::SliderPos;

using gditest::MemDC;
using lumareth::effects::GradationShape;

// Clamps to 0..255 before truncating toward zero, so 22.54 gives 22, -3 gives 0 and 300 gives 255.
int Limit(double v) { return v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v); }

// The dialogs' hue model written out: Y = (0.59 G + 0.11 B) + 0.3 R, the
// blue difference 0.89 B − (0.59 G + 0.3 R), the red one (0.7 R − 0.59 G) − 0.11 B.
COLORREF DialogHue(COLORREF c, int h, bool hexagonLuma = false) {
  // Takes the luma y and the chroma length s from the two colour differences, then rebuilds a
  // colour with that chroma turned by h degrees around the grey axis. hexagonLuma changes only the
  // order in which y is summed, which can move the last bit of the double and so the truncated
  // channel.
  const double r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  double y = hexagonLuma ? (0.3 * r + 0.59 * g) + 0.11 * b : (0.59 * g + 0.11 * b) + 0.3 * r;
  const double u = 0.89 * b - (0.59 * g + 0.3 * r);
  const double v = (0.7 * r - 0.59 * g) - 0.11 * b;
  double s = std::sqrt(u * u + v * v);
  // y is clamped on both sides, but s only from above, because a square root is never negative.
  y = std::min(255.0, std::max(0.0, y));
  s = std::min(255.0, s);
  // t is h in radians, since 0.00555... is 1/180; at h = 90 the sine is 1 and the cosine about 0,
  // so red gets y + s and blue gets y.
  const double t = h * 3.14159265358979 * 0.005555555555555556;
  // Green is solved from the luma equation: 1.6949... is 1/0.59, so green = y + (-0.3 sin t - 0.11
  // cos t) s / 0.59.
  return RGB(Limit(std::sin(t) * s + y), Limit((std::sin(t) * -0.3 - std::cos(t) * 0.11) * s * 1.6949152542372883 + y),
             Limit(std::cos(t) * s + y));
}

// The three channels change at different rates along x and y, so neighbouring pixels and channels
// differ. The modulo keeps each channel in 0..255.
COLORREF Varied(int x, int y) { return RGB((x * 37 + y * 11) % 256, (x * 5 + y * 23 + 40) % 256, (x * 13 + y * 3 + 90) % 256); }

// Rows are outer and columns inner; SetPixelV writes each colour without returning the colour that
// was set.
void Paint(CDC& dc, int w, int h, const std::function<COLORREF(int, int)>& colour) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dc.SetPixelV(x, y, colour(x, y));
}

// ---- Two-colour previews ---------------------------------------------------------------------

TEST(TwoColorPreview, FilterMixesEachChannelOfItsTwoColoursByTheTruncatedLuma) {
  // White and black give the truncated luma itself; a light and a dark
  // colour whose six channels all differ show each channel mixing its own pair.
  const int greys[4] = {0, 23, 128, 255};
  // In the first pair, white over black makes each mix equal to the luma. In the second pair,
  // every channel of light differs from every channel of dark.
  const struct {
    BYTE light[3], dark[3];  // red, green, blue
  } pairs[] = {{{255, 255, 255}, {0, 0, 0}}, {{250, 200, 150}, {10, 40, 90}}};
  for (const auto& p : pairs) {
    MemDC dc(4, 1);
    Paint(dc.dc, 4, 1, [&](int x, int) { return RGB(greys[x], greys[x], greys[x]); });
    // The same DC is passed as source and destination, so the filter reads and writes the one
    // bitmap in place. The light channels come first, then the dark ones.
    CTwoColorDlg::PreviewTwoColorFilter(&dc.dc, &dc.dc, 4, 1, p.light[0], p.light[1], p.light[2], p.dark[0], p.dark[1],
                                        p.dark[2]);
    for (int x = 0; x < 4; ++x) {
      const double y = (0.11 * greys[x] + 0.59 * greys[x]) + 0.30 * greys[x];
      // The mix is (light · y + dark · (255 - y)) / 255, truncated. For the second pair at grey
      // 128, red gives (250·128 + 10·127) / 255 = 130.47, so 130.
      const auto mix = [&](int k) { return static_cast<int>((p.light[k] * y + p.dark[k] * (255 - y)) * 0.00392156862745098); };
      EXPECT_EQ(dc.dc.GetPixel(x, 0), RGB(mix(0), mix(1), mix(2))) << greys[x];
    }
    if (p.light[0] == 255 && p.dark[0] == 0) {
      EXPECT_EQ(dc.dc.GetPixel(1, 0), RGB(22, 22, 22)) << "23 falls just below";
    }
  }
}

TEST(TwoColorPreview, GradationsAgainstTheirWeights) {
  // The picture is small enough to check every pixel, and it is not square, so width and height
  // give different weights.
  constexpr int w = 9, h = 6;
  struct Case {
    GradationShape shape;
    int cx, cy;  // y downward
  };
  // The Circle centre (w, h) lies outside the picture at its far corner. Square is tried from two
  // different corners.
  const Case cases[] = {{GradationShape::LeftToRight, 0, 0}, {GradationShape::TopToBottom, 0, 0},
                        {GradationShape::Circle, w, h},      {GradationShape::CenterToSides, w / 2, h / 2},
                        {GradationShape::CenterToTopBottom, w / 2, h / 2}, {GradationShape::Square, 0, 0},
                        {GradationShape::Square, w, 0}};
  // c2 is passed to PreviewGradation before c1. In the expected mix, c1 is weighted by a and c2 by
  // b.
  const int c2[3] = {20, 200, 90}, c1[3] = {250, 30, 160};  // red, green, blue
  for (const auto& c : cases)
    for (bool white : {false, true}) {
      MemDC dc(w, h);
      Paint(dc.dc, w, h, Varied);
      CTwoColorDlg::PreviewGradation(c.shape, white, &dc.dc, &dc.dc, w, h, c2[0], c2[1], c2[2], c1[0], c1[1], c1[2],
                                     c.cx, c.cy);
      // R is the largest distance from the centre to a corner: Euclidean for Circle, the larger
      // axis gap for Square. Circle at (9, 6) gives sqrt(81 + 36) = 10.8 at corner (0, 0); Square
      // at (9, 0) gives 9 at corner (0, 5).
      const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
      double R = 0;
      for (auto& k : corners) {
        if (c.shape == GradationShape::Circle)
          R = std::max(R, std::sqrt(double((c.cx - k[0]) * (c.cx - k[0]) + (c.cy - k[1]) * (c.cy - k[1]))));
        if (c.shape == GradationShape::Square) R = std::max(R, double(std::max(std::abs(c.cx - k[0]), std::abs(c.cy - k[1]))));
      }
      // After truncation R = 10 for the circle, so corner (0, 0) at 10.8 lies beyond N, a drops
      // below zero, and Limit clamps the channel.
      R = std::trunc(R);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // For LeftToRight, a + b is w - 1 while N is w, so x = 0 gives only 8/9 of c1. For
          // CenterToSides at cx = 4, N = max(4, 4) = 4.
          double a = 0, b = 0, N = 0;
          switch (c.shape) {
            case GradationShape::LeftToRight: a = w - 1 - x, b = x, N = w; break;
            case GradationShape::TopToBottom: a = h - 1 - y, b = y, N = h; break;
            case GradationShape::Circle: N = R, b = std::sqrt(double((c.cx - x) * (c.cx - x) + (c.cy - y) * (c.cy - y))), a = N - b; break;
            case GradationShape::CenterToSides: N = std::max(std::abs(c.cx), std::abs(c.cx - (w - 1))), b = std::abs(c.cx - x), a = N - b; break;
            case GradationShape::CenterToTopBottom: N = std::max(std::abs(c.cy), std::abs(c.cy - (h - 1))), b = std::abs(c.cy - y), a = N - b; break;
            case GradationShape::Square: N = R, b = std::max(std::abs(c.cx - x), std::abs(c.cy - y)), a = N - b; break;
          }
          // The source colour is recomputed from Varied because the preview has overwritten the
          // DC.
          const COLORREF s = Varied(x, y);
          const double Y = (0.11 * GetBValue(s) + 0.59 * GetGValue(s)) + 0.30 * GetRValue(s);
          int out[3];
          for (int k = 0; k < 3; ++k) {
            // On a white base both colours are inverted, mixed, scaled by the darkness 255 - Y and
            // inverted back. A white source therefore stays white there, just as a black source
            // stays black on the black base.
            const int k1 = white ? 255 - c1[k] : c1[k], k2 = white ? 255 - c2[k] : c2[k];
            const double m = (k1 * a + k2 * b) / N;
            out[k] = Limit(white ? 255 - m * (255 - Y) * 0.00392156862745098 : m * Y * 0.00392156862745098);
          }
          // ASSERT stops at the first wrong pixel, instead of reporting every pixel of every
          // shape.
          ASSERT_EQ(dc.dc.GetPixel(x, y), RGB(out[0], out[1], out[2]))
              << "shape " << int(c.shape) << (white ? " white" : " black") << " at " << x << "," << y;
        }
    }
}

// In a 1x1 area with its centre on the pixel, every distance and divisor is 0. The expected result
// gives colour one the whole weight rather than dividing 0 by 0.
TEST(TwoColorPreview, OnePixelAreaTakesColourOneWithoutNaN) {
  for (auto shape : {GradationShape::Circle, GradationShape::Square, GradationShape::CenterToSides,
                     GradationShape::CenterToTopBottom}) {
    MemDC dc(1, 1);
    dc.dc.SetPixelV(0, 0, RGB(255, 255, 255));
    // Colour two is black here, so any share of it would pull the pixel below colour one scaled by
    // white's luma.
    CTwoColorDlg::PreviewGradation(shape, false, &dc.dc, &dc.dc, 1, 1, 0, 0, 0, 100, 150, 200, 0, 0);
    const double y = (0.11 * 255 + 0.59 * 255) + 0.30 * 255;
    auto v = [&](int c) { return Limit(c * y * 0.00392156862745098); };
    EXPECT_EQ(dc.dc.GetPixel(0, 0), RGB(v(100), v(150), v(200))) << int(shape);
  }
}

TEST(TwoColorDialog, FittedSizeNeverZero) {
  // An area of 213x259 and a 40x20 picture: the width 213 is kept and the height is 213·20/40 =
  // 106.5, so 106. A 20x40 picture keeps 259 and takes 129 from 129.5.
  EXPECT_EQ(CTwoColorDlg::FittedSize(213, 259, 40, 20), CSize(213, 106));
  EXPECT_EQ(CTwoColorDlg::FittedSize(213, 259, 20, 40), CSize(129, 259));
  // 213/30000 truncates to 0, and the fitted side is raised to 1.
  EXPECT_EQ(CTwoColorDlg::FittedSize(213, 259, 30000, 1), CSize(213, 1));
  EXPECT_EQ(CTwoColorDlg::FittedSize(213, 259, 1, 30000), CSize(1, 259));
}

// ---- Hue previews ------------------------------------------------------------------------------------

TEST(HuePreviews, SingleHueOfPureBlue) {
  // Pixel 0 is pure blue and pixel 1 is grey 23; the hue is 0.
  MemDC dc(2, 1);
  dc.dc.SetPixelV(0, 0, RGB(0, 0, 255));
  dc.dc.SetPixelV(1, 0, RGB(23, 23, 23));
  CSingleHueFilterDlg::PreviewSingleHue(&dc.dc, &dc.dc, 2, 1, 0);
  // Blue gives y = 28.05 and s = sqrt(226.95² + 28.05²) ≈ 228.7. At hue 0, red is 28, green is
  // 28.05 - 0.11·228.7/0.59 < 0, so 0, and blue is 256.7, clamped to 255.
  EXPECT_EQ(dc.dc.GetPixel(0, 0), RGB(28, 0, 255));
  const COLORREF grey = dc.dc.GetPixel(1, 0);
  // A grey has no chroma in exact arithmetic, but doubles leave a trace, so each channel may miss
  // 23 by one after truncation.
  for (int v : {GetRValue(grey), GetGValue(grey), GetBValue(grey)}) EXPECT_LE(std::abs(v - 23), 1);
}

TEST(HuePreviews, GradationFollowsThePlaceInThePicture) {
  // w x h is the preview, cut from a W x H picture at offset (px, py); the hue must follow the
  // place in the whole picture.
  constexpr int w = 12, h = 8, W = 40, H = 30, px = 10, py = 5;
  for (int mode = 0; mode <= 5; ++mode) {
    MemDC dc(w, h);
    Paint(dc.dc, w, h, Varied);
    // The 7 and -20 enter the hue as t · 7 · 0.1 - 20, the step per unit of t and the base.
    CHueGradationDlg::PreviewHueGradation(&dc.dc, &dc.dc, 7, -20, w, h, mode, px, py, W, H);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // sr counts picture rows upward and tr counts them downward. Pixel (0, 0) has col 10, sr =
        // 5 + 7 = 12 and tr = 29 - 12 = 17.
        const int col = px + x, sr = py + (h - 1 - y), tr = H - 1 - sr;
        double t = 0;
        switch (mode) {
          case 0: t = sr; break;
          case 1: t = col; break;
          case 2: t = col + sr; break;
          // At col 10 and tr 17, the distance to the centre (20, 15) is sqrt(4 + 100) = 10.19,
          // truncated to 10, giving hue 10·0.7 - 20 = -13.
          case 3: t = std::trunc(std::sqrt(double((H / 2 - tr) * (H / 2 - tr) + (W / 2 - col) * (W / 2 - col)))); break;
          // atan2 in radians times 360/π gives twice the angle in degrees. The centre pixel takes
          // 0 because atan2 has no angle there.
          case 4: t = (col == W / 2 && tr == H / 2) ? 0 : std::atan2(W / 2 - col, tr - H / 2) * 360 / 3.14159265358979; break;
          case 5: t = col - sr; break;
        }
        // static_cast truncates toward zero, so a hue of -13.3 becomes -13, not -14.
        ASSERT_EQ(dc.dc.GetPixel(x, y), DialogHue(Varied(x, y), static_cast<int>(t * 7 * 0.1 - 20))) << mode << " " << x << "," << y;
      }
  }
}

TEST(HuePreviews, HexagonCellTurnsAroundItsCentre) {
  // Step 5 (interval 1): half degrees × 0.5.
  EXPECT_EQ(CHueGradationDlg::HexagonHueColor(5, 0, 0, 0, 255, 10, 10, 10, 10), DialogHue(RGB(0, 0, 255), 0, true));
  EXPECT_EQ(CHueGradationDlg::HexagonHueColor(5, 0, 0, 0, 255, 10, 10, 5, 10), DialogHue(RGB(0, 0, 255), 90, true));
  EXPECT_EQ(CHueGradationDlg::HexagonHueColor(5, 0, 0, 0, 255, 10, 10, 15, 10), DialogHue(RGB(0, 0, 255), -90, true));
}

TEST(HuePreviews, HexagonStripNoCellCoversShowsTheSource) {
  // 50 x 40 with side 10: the cells of the odd bands end at x 45 at their
  // top and bottom, so parts of the right-most column belong to no cell.
  constexpr int w = 50, h = 40;
  MemDC dc(w, h);
  Paint(dc.dc, w, h, [](int, int) { return RGB(200, 40, 60); });
  // The cell side is 10; the 5 and 0 are passed as in HexagonHueColor.
  CHueGradationDlg::PreviewHexagonRotation(&dc.dc, &dc.dc, 5, 0, w, h, 10);
  int source = 0, other = 0;
  // Counts the right-most column's pixels that kept the source colour against those that changed.
  for (int y = 0; y < h; ++y) (dc.dc.GetPixel(w - 1, y) == RGB(200, 40, 60) ? source : other)++;
  EXPECT_GT(source, 0);
  EXPECT_GT(other, 0);
  // Bottom-left pixel (0, 0 upward): in the first cell, centred (-5, -1).
  EXPECT_EQ(dc.dc.GetPixel(0, h - 1), CHueGradationDlg::HexagonHueColor(5, 0, 200, 40, 60, -5, -1, 0, 0));
}

// ---- Liquid previews -------------------------------------------------------------------------------------

TEST(LiquidPreviews, MoltenMetalKeepsAWhiteBorderAndMapsAUniformInterior) {
  // A uniform 14x12 picture, so any difference inside it comes from the border rule, not the
  // picture.
  MemDC dc(14, 12);
  Paint(dc.dc, 14, 12, [](int, int) { return RGB(40, 90, 200); });
  CLiquidDlg::PreviewMoltenMetal(&dc.dc, &dc.dc, 2, 70, 14, 12, true);
  const auto table = lumareth::effects::MetalTable(70);
  // Luma 22 + 53.1 + 12 = 87.1, truncated to index 87 of the table.
  const int grey = static_cast<int>((0.11 * 200 + 0.59 * 90) + 0.30 * 40);
  EXPECT_EQ(dc.dc.GetPixel(6, 6), RGB(table[grey], table[grey], table[grey]));
  // Columns 4 and 9 of row 6 come out white, while column 6 between them takes the mapped value.
  EXPECT_EQ(dc.dc.GetPixel(4, 6), RGB(255, 255, 255));
  EXPECT_EQ(dc.dc.GetPixel(9, 6), RGB(255, 255, 255));
}

TEST(LiquidPreviews, IllustrationBlendsTheToneOverTheSource) {
  MemDC dc(1, 1);
  dc.dc.SetPixelV(0, 0, RGB(40, 90, 200));
  CLiquidDlg::PreviewIllustration(&dc.dc, &dc.dc, 50, 31, 1, 1);
  const auto table = lumareth::effects::MetalTable(50);
  const int tone = table[static_cast<int>((0.11 * 200 + 0.59 * 90) + 0.30 * 40)];
  // The weights 31 and 224 add up to 255, so the tone takes 31/255 of each channel and the source
  // the rest.
  auto blend = [&](int c) { return static_cast<int>((31.0 * tone + 224.0 * c) * 0.00392156862745098); };
  EXPECT_EQ(dc.dc.GetPixel(0, 0), RGB(blend(40), blend(90), blend(200)));
}

// ---- The dialogs opened ----------------------------------------------------------------------------------

class ColourFilterDialogs : public effectkit::EffectDialogTest {
 protected:
  // Installs a MakeIndexImage picture of the given size as the one the dialogs open over.
  void Picture(int w, int h) { SetPicture(effectkit::MakeIndexImage(w, h)); }
  // Reads the control's own WS_VISIBLE bit, which does not depend on whether the dialog itself is
  // showing.
  static bool Shown(CDialog& d, int id) { return (d.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
};

TEST_F(ColourFilterDialogs, TwoColourFilterOpensWithWhiteAndBlue) {
  Picture(40, 20);
  CTwoColorDlg dlg;
  dlg.mode = 1;
  Run(dlg, [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "カラーフィルタ（２色指定）");
    // In mode 1 these three controls stay hidden.
    for (int id : {1227, 1059, 1060}) EXPECT_FALSE(Shown(d, id)) << id;
    EXPECT_EQ(dlg.color1, 0xFFFFFFu);
    // A COLORREF keeps red in its low byte, so 0xFF0000 is blue. That agrees with blue2 = 255,
    // red2 = 0 and the second swatch.
    EXPECT_EQ(dlg.color2, 0xFF0000u);
    EXPECT_EQ(dlg.blue2, 255);
    EXPECT_EQ(dlg.red2, 0);
    const CRect r = effectkit::RectInDialog(d, IDC_TWO_COLOR_PREVIEW);
    EXPECT_EQ(r.TopLeft(), CPoint(24, 24));
    // A 40x20 picture gives a preview exactly half as high as it is wide in integer terms.
    EXPECT_EQ(r.Height(), r.Width() * 20 / 40) << "a wide picture keeps the width";
    // Painting is forced before the swatches are read back.
    d.UpdateWindow();
    EXPECT_EQ(driver.Pixels(d.GetDlgItem(IDC_TWO_COLOR_SWATCH1)).GetPixel(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(driver.Pixels(d.GetDlgItem(IDC_TWO_COLOR_SWATCH2)).GetPixel(5, 5), RGB(0, 0, 255));
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColourFilterDialogs, GradationModesCheckWhiteBaseAndUseTheGradationEntries) {
  Picture(20, 30);
  // A stored ColorFilter1 entry is written, yet color1 still opens white in every mode listed
  // here.
  WriteProfileInt("color", "ColorFilter1", static_cast<int>(RGB(1, 2, 3)));
  const std::pair<int, const char*> modes[] = {{13, "グラデーション（左下から上と右へ）"},
                                               {14, "グラデーション（左上から下と右へ）"},
                                               {16, "２色の印刷物（組織的）"}};
  for (const auto& [mode, caption] : modes) {
    CTwoColorDlg dlg;
    dlg.mode = mode;
    // mode and caption are copied by init-capture into the callback.
    Run(dlg, [&, mode = mode, caption = caption](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), caption);
      // The 1059 button is shown and checked for modes 13 and 14, and hidden and unchecked for 16.
      EXPECT_EQ(Shown(d, 1059), mode < 16);
      EXPECT_EQ(d.IsDlgButtonChecked(1059), mode < 16 ? 1u : 0u);
      EXPECT_EQ(dlg.color1, 0xFFFFFFu);
      const CRect r = effectkit::RectInDialog(d, IDC_TWO_COLOR_PREVIEW);
      EXPECT_EQ(r.Width(), r.Height() * 20 / 30) << "a tall picture keeps the height";
      driver.Click(&d, IDC_TWO_COLOR_BLACK_BASE);
      driver.Click(&d, IDOK);
    });
    // After the black-base click and OK, base holds 1 in the gradation modes and -1 in mode 16.
    EXPECT_EQ(dlg.base, mode < 16 ? 1 : -1);
  }
}

TEST_F(ColourFilterDialogs, ColourButtonWritesTheEntryAtOnceEvenWhenCancelled) {
  Picture(10, 10);
  CTwoColorDlg dlg;
  dlg.mode = 1;
  // One answer is queued: the first colour button gets RGB(10, 20, 30), and the second finds no
  // answer and behaves as cancelled.
  driver.colorDialogs().QueueOk(RGB(10, 20, 30));
  Run(dlg, [&](CDialog& d) {
    driver.Click(&d, IDC_TWO_COLOR_BUTTON2);
    EXPECT_EQ(dlg.color2, static_cast<COLORREF>(RGB(10, 20, 30)));
    EXPECT_EQ(dlg.red2, 10);
    EXPECT_EQ(dlg.blue2, 30);
    driver.Click(&d, IDC_TWO_COLOR_BUTTON1);  // no answer: cancelled
    EXPECT_EQ(dlg.color1, 0xFFFFFFu);
    d.EndDialog(IDCANCEL);
  });
  // The chosen colour is in the profile even though the dialog was cancelled. ColorFilter1 is
  // absent, so the default -1 comes back.
  EXPECT_EQ(GetProfileInt("color", "ColorFilter2", -1), static_cast<int>(RGB(10, 20, 30)));
  EXPECT_EQ(GetProfileInt("color", "ColorFilter1", -1), -1);
}

TEST_F(ColourFilterDialogs, SingleHueOpensAtZero) {
  Picture(10, 40);
  CSingleHueFilterDlg dlg;
  Run(dlg, [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "カラーフィルタ（単一色相）");
    EXPECT_EQ(SliderMin(d, 1066), -180);
    EXPECT_EQ(SliderMax(d, 1066), 180);
    EXPECT_EQ(d.GetDlgItemText(1055), "0");
    EXPECT_EQ(effectkit::RectInDialog(d, IDC_SINGLE_HUE_PREVIEW).TopLeft(), CPoint(30, 30));
    // The position is set directly on the slider; hue reads 90 after OK, so it is taken from the
    // slider.
    d.GetDlgItem(1066)->SendMessage(TBM_SETPOS, TRUE, 90);
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dlg.hue, 90);
}

TEST_F(ColourFilterDialogs, HueGradationControlsByMode) {
  Picture(30, 20);
  for (int mode = 0; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    CHueGradationDlg dlg;
    dlg.mode = mode;
    Run(dlg, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), CHueGradationDlg::Caption(mode));
      // Modes 4 and 6 give the 1067 slider the range 1..6 starting at 1; the rest give 1..30
      // starting at 10.
      const bool turns = mode == 4 || mode == 6;
      EXPECT_EQ(SliderMax(d, 1067), turns ? 6 : 30);
      EXPECT_EQ(SliderPos(d, 1067), turns ? 1 : 10);
      EXPECT_EQ(Shown(d, 1068), mode == 6);
      EXPECT_EQ(Shown(d, 1057), mode == 6);
      EXPECT_EQ(d.GetDlgItemText(1211), mode == 6 ? "一辺の長さ" : "");
      driver.Click(&d, IDOK);
    });
    // Every mode, whatever it shows, returns side length 20 and base hue 0.
    EXPECT_EQ(dlg.sideLength, 20);
    EXPECT_EQ(dlg.baseHue, 0);
  }
}

TEST_F(ColourFilterDialogs, LiquidAndMetallizeEchoes) {
  Picture(30, 20);
  // Each row holds the mode, the caption, the 1202 label and the expected texts of 1055 and 1056.
  const std::tuple<int, const char*, const char*, const char*, const char*> liquid[] = {
      {0, "溶けた金属（グレー）", "やわらかさ", "1", "0"},
      {1, "溶けた金属（カラー）", "やわらかさ", "1", "0"},
      {2, "イラスト", "効果", "1", "0"},
  };
  for (const auto& [mode, caption, label, echo1, echo2] : liquid) {
    CLiquidDlg dlg;
    dlg.mode = mode;
    Run(dlg, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), caption);
      EXPECT_EQ(d.GetDlgItemText(1202), label);
      // Painting runs before the echoes are read, so text set while painting is in place.
      d.UpdateWindow();
      EXPECT_EQ(d.GetDlgItemText(1055), echo1);
      EXPECT_EQ(d.GetDlgItemText(1056), echo2);
      driver.Click(&d, IDOK);
    });
    // Mode 2 returns softness 31 and gloss 30, while its echoes still read 1 and 0.
    EXPECT_EQ(dlg.softness, mode == 2 ? 31 : 1);
    EXPECT_EQ(dlg.gloss, mode == 2 ? 30 : 10);
  }
  for (int mode : {0, 1}) {
    CMetallizeDlg dlg;
    dlg.mode = mode;
    Run(dlg, [&](CDialog& d) {
      // Here mode 1 has the grey caption and mode 0 the colour one.
      EXPECT_EQ(d.GetWindowText(), mode == 1 ? "金属（グレー）" : "金属（カラー）");
      d.UpdateWindow();
      EXPECT_EQ(d.GetDlgItemText(1055), "0");
      driver.Click(&d, IDOK);
    });
    EXPECT_EQ(dlg.gloss, 10);
  }
}

// ---- The previews as the dialogs paint them -----------------------------------------------------

TEST_F(ColourFilterDialogs, TwoColourFilterPreviewPaintsThePictureBlueInTheShadows) {
  // A black picture has luma 0, so the whole weight goes to the dark colour, the opening blue.
  SetPicture(std::make_unique<CZnImage>(16, 8, 0, 0, 0));
  CTwoColorDlg dlg;
  dlg.mode = 1;
  Run(dlg, [&](CDialog& d) {
    d.Invalidate();
    d.UpdateWindow();
    const std::vector<COLORREF> block = Block(d, IDC_TWO_COLOR_PREVIEW, 8, 4);
    for (COLORREF c : block) EXPECT_EQ(c, RGB(0, 0, 255));
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColourFilterDialogs, HueGradationPreviewFollowsTheColumnsOfThePicture) {
  // Mode 1 at base 0 and interval 10: the hue of a pixel is its column.
  Picture(64, 40);
  CHueGradationDlg dlg;
  dlg.mode = 1;
  Run(dlg, [&](CDialog& d) {
    d.Invalidate();
    d.UpdateWindow();
    // The preview frame can be smaller than the picture, so only the overlap is compared. h - 1 -
    // y turns bitmap rows into picture rows counted upward.
    const CSize frame = dlg.PreviewFrameSize();
    const int w = std::min<int>(frame.cx, 64), h = std::min<int>(frame.cy, 40);
    const std::vector<COLORREF> block = Block(d, IDC_EFFECT_PREVIEW, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(block[static_cast<std::size_t>(y * w + x)],
                  DialogHue(effectkit::IndexColor(x, h - 1 - y), x))
            << x << "," << y;
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColourFilterDialogs, MetallizeGreyPreviewAtTheStart) {
  Picture(20, 10);
  CMetallizeDlg dlg;
  dlg.mode = 1;
  Run(dlg, [&](CDialog& d) {
    d.Invalidate();
    d.UpdateWindow();
    // Grey metallize puts each pixel's truncated luma through MetalTable(70) and writes the result
    // to all three channels.
    const auto table = lumareth::effects::MetalTable(70);
    const std::vector<COLORREF> block = Block(d, IDC_EFFECT_PREVIEW, 20, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        // 9 - y turns bitmap rows into picture rows counted upward.
        const COLORREF s = effectkit::IndexColor(x, 9 - y);
        const int v = table[static_cast<std::size_t>((0.11 * GetBValue(s) + 0.59 * GetGValue(s)) + 0.30 * GetRValue(s))];
        ASSERT_EQ(block[static_cast<std::size_t>(y * 20 + x)], RGB(v, v, v)) << x << "," << y;
      }
    d.EndDialog(IDCANCEL);
  });
}

}  // namespace

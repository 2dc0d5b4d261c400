// The tile, random-polygon, roll, reduced-image and resize dialogs, opened
// headless over a picture of the test's own: their opening states, the
// couplings, the previews' worked values, OK and the refusals of bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "dialogs/effects/enlarge_reduce_dlg.h"
#include "dialogs/effects/polygon_tile_dlg.h"
#include "dialogs/effects/random_polygon_dlg.h"
#include "dialogs/effects/reduced_image_dlg.h"
#include "dialogs/effects/roll_dlg.h"
#include "dialogs/effects/smooth_reduce_dlg.h"
#include "dialogs/effects/sphere_tile_dlg.h"
#include "effects/effect_contract.h"
#include "platform/base/profile.h"
#include "res/effect_resource.h"
#include "res/effect_resource_tiles.h"
#include "support/effect_kit.h"

namespace {

using effectkit::SliderMax;
using effectkit::SliderMin;
using effectkit::SliderPos;
using effectkit::Visible;

using effectkit::EffectDialogTest;

// Fixture for every test here; its one helper gives a test a plain picture so that the expected
// preview colours can be read straight from the arithmetic.
class TileDialogs : public EffectDialogTest {
 protected:
  // Builds a w by h picture filled with the three channels of c and hands it to SetPicture; after
  // the move the local pointer is empty.
  void Uniform(int w, int h, COLORREF c) {
    auto image = std::make_unique<CZnImage>(w, h, GetRValue(c), GetGValue(c), GetBValue(c));
    SetPicture(std::move(image));
  }
};

// ---- Sphere tiles ---------------------------------------------------------------------------------

TEST_F(TileDialogs, SphereTileModesShowTheirControlsAndRanges) {
  Uniform(20, 20, RGB(1, 2, 3));
  // One row per sphere mode: the caption, which controls the mode shows, and the radius slider's
  // upper bound. The shading flag covers both the shade slider and the brightness echo.
  struct Case {
    int mode;
    const char* caption;
    bool interval, shading, colour, light;
    int radiusMax;
  };
  // Modes 0 to 4 show the interval slider and cap the radius at 18. Modes 5 and 6 hide the
  // interval and allow 100. Only modes 1 and 2 show the light control, and modes 0, 1, 2 and 4
  // show the colour button.
  const Case cases[] = {
      {0, "円板", true, false, true, false, 18},      {1, "球", true, true, true, true, 18},
      {2, "柄入りの球", true, true, true, true, 18},  {3, "丸く盛上げる", true, true, false, false, 18},
      {4, "柄入りの円板", true, false, true, false, 18}, {5, "蜂の巣", false, true, false, false, 100},
      {6, "柄入りの蜂の巣", false, true, false, false, 100},
  };
  // Each mode gets a fresh dialog, so no slider state carries over. SCOPED_TRACE labels any
  // failure with the mode.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CSphereTileDlg dialog;
    dialog.mode = c.mode;
    Run(dialog, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      EXPECT_EQ(Visible(d, IDC_SPHERE_INTERVAL), c.interval);
      EXPECT_EQ(Visible(d, IDC_SPHERE_SHADE), c.shading);
      EXPECT_EQ(Visible(d, IDC_SPHERE_BRIGHTNESS_ECHO), c.shading);
      EXPECT_EQ(Visible(d, IDC_TILE_COLOR_BUTTON), c.colour);
      EXPECT_EQ(Visible(d, IDC_SPHERE_LIGHT), c.light);
      // Whatever the mode, the radius slider starts at 16 with a minimum of 4; only the maximum
      // changes.
      EXPECT_EQ(SliderMin(d, IDC_SPHERE_RADIUS), 4);
      EXPECT_EQ(SliderMax(d, IDC_SPHERE_RADIUS), c.radiusMax);
      EXPECT_EQ(SliderPos(d, IDC_SPHERE_RADIUS), 16);
      d.EndDialog(IDOK);
    });
  }
}

// Releasing the interval at 10 lowers the radius maximum to 9 and pulls a
// radius of 16 down with it; at 100 the maximum is 92. OK delivers even the
// hidden sliders.
TEST_F(TileDialogs, SphereTileRadiusFollowsTheReleasedInterval) {
  Uniform(20, 20, RGB(1, 2, 3));
  CSphereTileDlg dialog;
  dialog.mode = 0;
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              // The interval is moved with TBM_SETPOS, so no release notification arrives. The
              // test checks that the radius bound stays at 18 until OnIntervalReleased is called
              // directly.
              CWnd* interval = d.GetDlgItem(IDC_SPHERE_INTERVAL);
              interval->SendMessage(TBM_SETPOS, TRUE, 10);
              EXPECT_EQ(SliderMax(d, IDC_SPHERE_RADIUS), 18) << "a keyboard change alone does not couple";
              // Result is set to 1 first so the check below can see the handler write 0 into it.
              LRESULT result = 1;
              static_cast<CSphereTileDlg&>(d).OnIntervalReleased(nullptr, &result);
              EXPECT_EQ(result, 0);
              EXPECT_EQ(SliderMax(d, IDC_SPHERE_RADIUS), 9);
              // The radius was 16 and is pulled down to the new maximum of 9, not left out of
              // range.
              EXPECT_EQ(SliderPos(d, IDC_SPHERE_RADIUS), 9);
              interval->SendMessage(TBM_SETPOS, TRUE, 100);
              static_cast<CSphereTileDlg&>(d).OnIntervalReleased(nullptr, &result);
              EXPECT_EQ(SliderMax(d, IDC_SPHERE_RADIUS), 92);
              // The interval is raised to 100 and the maximum to 92, yet the radius stays at 9.
              // Raising the bound does not push the position back up.
              driver.Click(&d, IDOK);
            }),
            IDOK);
  // Mode 0 hides the shade, brightness and light sliders. OK still reports their starting values
  // 50, 5 and 0 alongside the interval and radius.
  EXPECT_EQ(dialog.interval, 100);
  EXPECT_EQ(dialog.radius, 9);
  EXPECT_EQ(dialog.brightness, 50);
  EXPECT_EQ(dialog.shade, 5);
  EXPECT_EQ(dialog.lightPosition, 0);
}

// LightWord is static, so positions can be checked without a window; position 7 yields an empty
// string.
TEST_F(TileDialogs, LightPositionEchoesAWord) {
  EXPECT_EQ(CSphereTileDlg::LightWord(0), "中央");
  EXPECT_EQ(CSphereTileDlg::LightWord(2), "上");
  EXPECT_EQ(CSphereTileDlg::LightWord(6), "左下");
  EXPECT_EQ(CSphereTileDlg::LightWord(7), "");
  Uniform(20, 20, RGB(1, 2, 3));
  CSphereTileDlg dialog;
  dialog.mode = 1;
  Run(dialog, [&](CDialog& d) {
    // DragSlider moves the light slider as a user would. Pump then processes the pending messages
    // so the echo text is current before it is read.
    driver.DragSlider(d.GetDlgItem(IDC_SPHERE_LIGHT), {6});
    driver.Pump();
    EXPECT_EQ(d.GetDlgItemText(IDC_SPHERE_LIGHT_ECHO), "左下");
    d.EndDialog(IDCANCEL);
  });
}

// Spheres of shade 2, brightness 5 on one colour: the light point of the
// cell round (20, 15) is five brighter than the picture, three pixels to its
// right 5 - 2 x 3 = 1 darker. Light position 1 puts it at (10, 9), position
// 4 at (30, 20).
TEST_F(TileDialogs, SpherePreviewLightsTheWorkedPoints) {
  // A grey of 100 on all three channels, so each lit or shaded pixel shows the arithmetic
  // directly: 100 + 5 = 105 at the light point, 100 + 5 - 2 x 3 = 99 three pixels right.
  Uniform(60, 50, RGB(100, 100, 100));
  // Each pair holds a light position and the preview point where that position puts the light.
  for (const auto& [light, point] : {std::pair{1, CPoint(10, 9)}, std::pair{4, CPoint(30, 20)}}) {
    SCOPED_TRACE(light);
    CSphereTileDlg dialog;
    dialog.mode = 1;
    Run(dialog, [&](CDialog& d) {
      // Shade, brightness and light are all set without notifications, and Repaint redraws the
      // preview before the pixels are sampled.
      d.GetDlgItem(IDC_SPHERE_SHADE)->SendMessage(TBM_SETPOS, TRUE, 2);
      d.GetDlgItem(IDC_SPHERE_BRIGHTNESS)->SendMessage(TBM_SETPOS, TRUE, 5);
      d.GetDlgItem(IDC_SPHERE_LIGHT)->SendMessage(TBM_SETPOS, TRUE, light);
      Repaint(d);
      CWnd* preview = d.GetDlgItem(IDC_EFFECT_PREVIEW);
      EXPECT_EQ(driver.Pixel(preview, point.x, point.y), RGB(105, 105, 105));
      EXPECT_EQ(driver.Pixel(preview, point.x + 3, point.y), RGB(99, 99, 99));
      d.EndDialog(IDCANCEL);
    });
  }
}

// Discs of radius 16 on spacing 20: the cell's centre shows the mean, a
// point near its left corner the background (a stored colour whose
// channels differ).
TEST_F(TileDialogs, DiscPreviewPaintsDiscAndBackground) {
  // The preview colour is stored in the profile under "color"/"CircleNew" before the dialog opens.
  // Its three channels differ, so a swapped channel order would not match.
  Uniform(60, 50, RGB(40, 80, 120));
  WriteProfileInt("color", "CircleNew", static_cast<int>(RGB(200, 150, 10)));
  CSphereTileDlg dialog;
  dialog.mode = 0;
  Run(dialog, [&](CDialog& d) {
    Repaint(d);
    CWnd* preview = d.GetDlgItem(IDC_EFFECT_PREVIEW);
    // On a one-colour picture the cell mean equals the picture colour, so (20, 15) reads 40, 80,
    // 120. Point (2, 15) lies outside the radius-16 disc and shows the stored colour.
    EXPECT_EQ(driver.Pixel(preview, 20, 15), RGB(40, 80, 120));
    EXPECT_EQ(driver.Pixel(preview, 2, 15), RGB(200, 150, 10));
    d.EndDialog(IDCANCEL);
  });
}

// ---- Polygon tiles and random polygons --------------------------------------------------------------

TEST_F(TileDialogs, PolygonTileCaptionsRangeAndPreview) {
  Uniform(30, 30, RGB(9, 8, 7));
  // Captions for modes 0 to 3, indexed by mode.
  const char* captions[] = {"正三角形", "ひし形", "正六角形", "ﾀﾞｲｱﾛｸﾞ"};
  for (int mode = 0; mode < 4; ++mode) {
    CPolygonTileDlg dialog;
    dialog.mode = mode;
    EXPECT_EQ(Run(dialog, [&](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), captions[mode]);
                EXPECT_EQ(SliderMin(d, IDC_POLYGON_SIDE), 5);
                EXPECT_EQ(SliderMax(d, IDC_POLYGON_SIDE), 100);
                EXPECT_EQ(d.GetDlgItemText(IDC_POLYGON_SIDE_ECHO), "20");
                // One colour stays one colour under every tiling.
                Repaint(d);
                // 30 by 30 gives 900 pixels, all expected to keep the picture colour.
                EXPECT_EQ(Block(d, IDC_EFFECT_PREVIEW, 30, 30), std::vector<COLORREF>(900, RGB(9, 8, 7)));
                driver.Click(&d, IDOK);
              }),
              IDOK);
    // The side slider is never touched, so OK delivers its starting value of 20.
    EXPECT_EQ(dialog.sideLength, 20);
  }
}

// The preview tiles the region as the routine tiles a picture whose rows
// run the other way: the same tiling of the same pixels.
TEST_F(TileDialogs, PolygonTilePreviewIsTheTilingOfTheRegion) {
  // The expected result is built first. The rows of the index picture are copied in reverse
  // (stored row r goes to 35 - r), then hexagons of side 7 are tiled, the same side the slider is
  // set to below.
  auto image = effectkit::MakeIndexImage(40, 36);
  CZnImage flipped(40, 36);
  for (int r = 0; r < 36; ++r)
    std::copy(image->pixels + r * image->Stride(), image->pixels + (r + 1) * image->Stride(),
              flipped.pixels + (35 - r) * image->Stride());
  flipped.CopyPixelsToBase();
  flipped.TileHexagons(7);
  // The picture is moved into the dialog only after the copy, since the copy reads image->pixels.
  SetPicture(std::move(image));
  CPolygonTileDlg dialog;
  dialog.mode = 2;
  Run(dialog, [&](CDialog& d) {
    d.GetDlgItem(IDC_POLYGON_SIDE)->SendMessage(TBM_SETPOS, TRUE, 7);
    Repaint(d);
    // Preview row y shows the flipped picture's stored row y.
    const std::vector<COLORREF> shown = Block(d, IDC_EFFECT_PREVIEW, 40, 36);
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 40; ++x) {
        // Stored bytes run blue, green, red, so RGB(p[2], p[1], p[0]) rebuilds the colour. ASSERT
        // stops at the first mismatch instead of reporting up to 1440.
        const BYTE* p = flipped.pixels + y * flipped.Stride() + x * 3;
        ASSERT_EQ(shown[static_cast<std::size_t>(y * 40 + x)], RGB(p[2], p[1], p[0])) << x << "," << y;
      }
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(TileDialogs, RandomPolygonRangeFromTheCommand) {
  Uniform(30, 30, RGB(1, 1, 1));
  for (int mode : {0, 1}) {
    CRandomPolygonDlg dialog;
    dialog.mode = mode;
    // The command supplies the fineness range and image size. The expected start of 202 is the
    // integer midpoint of 30 and 375: 405 / 2 = 202.
    dialog.finenessMin = 30;
    dialog.finenessMax = 375;
    dialog.imageWidth = 1000;
    dialog.imageHeight = 750;
    EXPECT_EQ(Run(dialog, [&](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), mode == 0 ? "ランダムな三角形" : "ランダムな四角形");
                EXPECT_EQ(SliderPos(d, IDC_RANDOM_FINENESS), 202);
                EXPECT_EQ(d.GetDlgItemText(IDC_RANDOM_FINENESS_ECHO), "202");
                driver.Click(&d, IDOK);
              }),
              IDOK);
    // OK hands back the untouched starting fineness for both the triangle and the quadrilateral
    // mode.
    EXPECT_EQ(dialog.fineness, 202);
  }
  // A preview 150 wide at 202 of 1000: 30 columns, 22 rows.
  EXPECT_EQ(CRandomPolygonDlg::PreviewGrid(150, 202, 1000, 750), CSize(30, 22));
  // Zero fineness, or a zero image width, gives an empty grid.
  EXPECT_EQ(CRandomPolygonDlg::PreviewGrid(150, 0, 1000, 750), CSize(0, 0));
  EXPECT_EQ(CRandomPolygonDlg::PreviewGrid(150, 3, 0, 750), CSize(0, 0));
}

// ---- Roll ------------------------------------------------------------------------------------------

TEST_F(TileDialogs, RollModesAndTheFittedPicture) {
  Uniform(60, 30, RGB(5, 5, 5));
  struct Case {
    int mode;
    const char* caption;
    int shadeMin, shadeStart, angleMin, angleMax, angleStart;
    bool colour;
  };
  // Modes 1 and 2 start the shade at 0 from -100 and allow angles 0 to 360. Modes 3 and 4 start
  // the shade at 30 from 0, limit angles to -89..89 starting at 45, and show the colour button.
  for (const Case c : {Case{1, "ロール（水平）", -100, 0, 0, 360, 0, false}, Case{2, "ロール（垂直）", -100, 0, 0, 360, 0, false},
                       Case{3, "回転（水平）", 0, 30, -89, 89, 45, true}, Case{4, "回転（垂直）", 0, 30, -89, 89, 45, true}}) {
    SCOPED_TRACE(c.mode);
    CRollDlg dialog;
    dialog.mode = c.mode;
    Run(dialog, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      EXPECT_EQ(SliderMin(d, IDC_ROLL_SHADE), c.shadeMin);
      EXPECT_EQ(SliderPos(d, IDC_ROLL_SHADE), c.shadeStart);
      EXPECT_EQ(SliderMin(d, IDC_ROLL_ANGLE), c.angleMin);
      EXPECT_EQ(SliderMax(d, IDC_ROLL_ANGLE), c.angleMax);
      EXPECT_EQ(SliderPos(d, IDC_ROLL_ANGLE), c.angleStart);
      EXPECT_EQ(Visible(d, IDC_TILE_COLOR_BUTTON), c.colour);
      // Wider than high: the frame keeps its width, its height follows.
      const CRect r = effectkit::RectInDialog(d, IDC_EFFECT_OVERVIEW);
      // The overview frame sits at (12, 12). For the 60 by 30 picture its height is width x 30 /
      // 60, half its width.
      EXPECT_EQ(r.TopLeft(), CPoint(12, 12));
      EXPECT_EQ(r.Height(), r.Width() * 30 / 60);
      d.EndDialog(IDCANCEL);
    });
  }
}

// Builds an unpadded picture of three bytes per pixel: column index, row index, then 100. Byte 0
// of each pixel therefore names its source column, for widths up to 256.
CRollDlg::Picture Columns(int w, int h) {
  CRollDlg::Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      p.bytes.push_back(static_cast<BYTE>(x));
      p.bytes.push_back(static_cast<BYTE>(y));
      p.bytes.push_back(100);
    }
  return p;
}

TEST_F(TileDialogs, RollPreviewSizesAndTurns) {
  const CRollDlg::Picture source = Columns(200, 150);
  // A horizontal roll of 200 by 150 keeps the height and narrows the width to 62. The vertical
  // roll keeps the width and cuts the height to 46.
  const CRollDlg::Picture h = CRollDlg::RollHorizontal(source, 1.0, 0.0, 0);
  EXPECT_EQ(h.width, 62);
  EXPECT_EQ(h.height, 150);
  const CRollDlg::Picture v = CRollDlg::RollVertical(source, 1.0, 0.0, 0);
  EXPECT_EQ(v.width, 200);
  EXPECT_EQ(v.height, 46);
  // A full turn shows the same columns as none.
  EXPECT_EQ(CRollDlg::RollHorizontal(source, 0.5, -0.2, 400).bytes, CRollDlg::RollHorizontal(source, 0.5, -0.2, 0).bytes);
  // Under 7 pixels there is no cylinder.
  EXPECT_EQ(CRollDlg::RollHorizontal(Columns(6, 4), 1.0, 0.0, 0).width, 0);
}

// Turn of 45 degrees on 200 columns, shade 300: margins 0..29 and 170..199,
// column 30 from 1, 101 from 101, 169 from 197; the left edge gains about 105.
TEST_F(TileDialogs, RotatePreviewWorkedValues) {
  // One row of 200 columns, shade 300, angle 45, with the margin colour RGB(1, 2, 3). Its red
  // value 1 shows up in byte 2 of each margin pixel.
  const CRollDlg::Picture out = CRollDlg::RotateHorizontal(Columns(200, 1), 300.0, 45, RGB(1, 2, 3));
  const double pi = 3.14159265358979;
  // s is sin 45 degrees, about 0.7071, so o x s x 99 is about 105.0, the gain checked at the end.
  const double o = 1.5, s = std::sin(45 * pi / 180);
  const auto blue = [&](int x) { return static_cast<int>(out.bytes[static_cast<std::size_t>(x) * 3]); };
  const auto red = [&](int x) { return static_cast<int>(out.bytes[static_cast<std::size_t>(x) * 3 + 2]); };
  for (int x : {0, 29, 170, 199}) EXPECT_EQ(red(x), 1) << x;
  // Column 30 reads source column 1, 99 left of column 100, and gains o x s x 99 on both blue
  // (from 1) and red (from 100). StoreChannel turns each sum into a stored byte.
  EXPECT_EQ(blue(30), lumareth::effects::StoreChannel(1 + o * s * 99));
  EXPECT_EQ(red(30), lumareth::effects::StoreChannel(100 + o * s * 99));
  // Column 100 is unchanged. Columns to its right lose o x s times their source's distance from
  // 100: column 101 loses 1 unit from 101, and column 169 loses 97 units from its source 197.
  EXPECT_EQ(blue(100), 100);
  EXPECT_EQ(blue(101), lumareth::effects::StoreChannel(101 - o * s * 1));
  EXPECT_EQ(blue(169), lumareth::effects::StoreChannel(197 - o * s * 97));
  EXPECT_NEAR(o * s * 99, 105, 0.1);
}

// The shade of the preview is a real quotient: -k / w x 30 does not vanish
// for |k| < w: on a picture 64 wide a shade of 50 differs from 0.
TEST_F(TileDialogs, RollPreviewShadeIsARealQuotient) {
  // Width 64 with shade 50: in integer arithmetic -50 / 64 would be 0 and the two previews would
  // match. They must differ.
  auto image = std::make_unique<CZnImage>(64, 20, 100, 100, 100);
  SetPicture(std::move(image));
  std::vector<COLORREF> plain, shaded;
  for (int k : {0, 50}) {
    CRollDlg dialog;
    dialog.mode = 1;
    Run(dialog, [&](CDialog& d) {
      d.GetDlgItem(IDC_ROLL_SHADE)->SendMessage(TBM_SETPOS, TRUE, k);
      Repaint(d);
      (k == 0 ? plain : shaded) = Block(d, IDC_EFFECT_OVERVIEW, 20, 20);
      d.EndDialog(IDCANCEL);
    });
  }
  EXPECT_NE(plain, shaded);
}

// ---- Reduced image -----------------------------------------------------------------------------------

TEST_F(TileDialogs, ReducedImageCaptionsAndEcho) {
  Uniform(10, 10, RGB(1, 1, 1));
  // Captions for modes 0 to 3; each mode is checked for the divisor range 2..30 and a starting
  // echo for 10.
  const char* captions[] = {"縮小画像", "縮小画像（埋め尽くす）", "縮小画像（半透明）", "縮小画像（万華鏡）"};
  for (int mode = 0; mode < 4; ++mode) {
    CReducedImageDlg dialog;
    dialog.mode = mode;
    EXPECT_EQ(Run(dialog, [&](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), captions[mode]);
                EXPECT_EQ(SliderMin(d, IDC_REDUCED_DIVISOR), 2);
                EXPECT_EQ(SliderMax(d, IDC_REDUCED_DIVISOR), 30);
                EXPECT_EQ(d.GetDlgItemText(IDC_REDUCED_ECHO), "10分の１");
                driver.Click(&d, IDOK);
              }),
              IDOK);
    // With the slider untouched, OK delivers the starting divisor of 10.
    EXPECT_EQ(dialog.divisor, 10);
  }
}

// ---- Enlarge-reduce and smooth reduce ------------------------------------------------------------------

TEST_F(TileDialogs, TypedNumbersAndProportions) {
  // TypedNumber skips leading spaces, keeps a sign, and stops at the first non-digit: "-12x" gives
  // -12, and no digits give 0. A 13-digit entry keeps only its first nine digits.
  EXPECT_EQ(size_fields::TypedNumber("  320"), 320);
  EXPECT_EQ(size_fields::TypedNumber("-12x"), -12);
  EXPECT_EQ(size_fields::TypedNumber("abc"), 0);
  EXPECT_EQ(size_fields::TypedNumber("1234567890123"), 123456789);
  // Proportional truncates a x b / c: 320 x 480 / 640 = 240 and 100 x 640 / 480 = 133.3, read as
  // 133. 999999999 x 30000 needs a 64-bit product. A divisor of 0 gives 0.
  EXPECT_EQ(size_fields::Proportional(320, 480, 640), 240);
  EXPECT_EQ(size_fields::Proportional(100, 640, 480), 133);
  EXPECT_EQ(size_fields::Proportional(999999999, 30000, 7), 4285714281428LL);
  EXPECT_EQ(size_fields::Proportional(5, 1, 0), 0);
}

// On 64 x 48 (the proportions of 640 x 480): 32 gives 24, a height of 10
// gives 13; unchecked, the edits are independent; an 8-digit width couples
// without overflow.
TEST_F(TileDialogs, EnlargeReduceCouplesTheEdits) {
  Uniform(64, 48, RGB(1, 1, 1));
  CEnlargeReduceDlg dialog;
  dialog.width = 64;
  dialog.height = 48;
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              EXPECT_EQ(d.GetDlgItemText(IDC_SIZE_WIDTH), "64");
              EXPECT_EQ(d.GetDlgItemText(IDC_SIZE_HEIGHT), "48");
              // The method list starts on entry 1, aspect is kept, and OK stays disabled while the
              // size equals the picture's 64 by 48.
              EXPECT_EQ(d.GetDlgItem(IDC_SIZE_METHOD)->SendMessage(CB_GETCURSEL), 1);
              EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SIZE_KEEP_ASPECT));
              EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
              // Typing 32 gives a height of 32 x 48 / 64 = 24 and enables OK. A height of 10 then
              // gives 10 x 64 / 48 = 13.3, so the width shows 13.
              driver.TypeText(d.GetDlgItem(IDC_SIZE_WIDTH), "32");
              EXPECT_EQ(d.GetDlgItemText(IDC_SIZE_HEIGHT), "24");
              EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
              driver.TypeText(d.GetDlgItem(IDC_SIZE_HEIGHT), "10");
              EXPECT_EQ(d.GetDlgItemText(IDC_SIZE_WIDTH), "13");
              // 99999999 x 48 / 64 = 74999999.25, shown as 74999999. The product exceeds 32 bits,
              // so this checks the coupling survives it.
              driver.TypeText(d.GetDlgItem(IDC_SIZE_WIDTH), "99999999");
              EXPECT_EQ(d.GetDlgItemText(IDC_SIZE_HEIGHT), "74999999");
              // Once the box is unchecked, width 20 leaves the height at 74999999. Typing 7 gives
              // an independent 20 by 7, with interpolation still 1.
              d.CheckDlgButton(IDC_SIZE_KEEP_ASPECT, BST_UNCHECKED);
              driver.TypeText(d.GetDlgItem(IDC_SIZE_WIDTH), "20");
              EXPECT_EQ(d.GetDlgItemText(IDC_SIZE_HEIGHT), "74999999");
              driver.TypeText(d.GetDlgItem(IDC_SIZE_HEIGHT), "7");
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dialog.width, 20);
  EXPECT_EQ(dialog.height, 7);
  EXPECT_EQ(dialog.interpolation, 1);
}

TEST_F(TileDialogs, EnlargeReduceRefusesSizesOutOfRange) {
  Uniform(8, 8, RGB(1, 1, 1));
  // Both widths lie outside the accepted range. Aspect is unchecked so the height stays at 8 and
  // only the width is refused.
  for (const char* width : {"0", "30001"}) {
    CEnlargeReduceDlg dialog;
    dialog.width = 8;
    dialog.height = 8;
    // The message box log is cleared before each run, so the count of one belongs to this case
    // alone.
    driver.messageBoxes().Clear();
    EXPECT_EQ(Run(dialog, [&](CDialog& d) {
                d.CheckDlgButton(IDC_SIZE_KEEP_ASPECT, BST_UNCHECKED);
                driver.TypeText(d.GetDlgItem(IDC_SIZE_WIDTH), width);
                driver.Click(&d, IDOK);
                // A refused OK leaves the dialog open after one message box, so the test must end
                // it with IDCANCEL itself.
                EXPECT_TRUE(d.IsWindow()) << "stays open";
                EXPECT_EQ(driver.messageBoxes().Texts().size(), 1u);
                d.EndDialog(IDCANCEL);
              }),
              IDCANCEL);
  }
}

TEST_F(TileDialogs, SmoothReduceEnablesOkOnlyForASmallerSize) {
  Uniform(64, 48, RGB(1, 1, 1));
  CSmoothReduceDlg dialog;
  dialog.width = 64;
  dialog.height = 48;
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              EXPECT_EQ(d.GetWindowText(), "綺麗に縮小");
              CWnd* ok = d.GetDlgItem(IDOK);
              // OK starts disabled because 64 by 48 is the picture's own size.
              EXPECT_FALSE(ok->IsWindowEnabled());
              d.CheckDlgButton(IDC_SIZE_KEEP_ASPECT, BST_UNCHECKED);
              driver.TypeText(d.GetDlgItem(IDC_SIZE_WIDTH), "32");
              // With aspect off, a width of 32 beside an unchanged height of 48 still leaves OK
              // disabled.
              EXPECT_FALSE(ok->IsWindowEnabled()) << "the height still equals the picture's";
              d.CheckDlgButton(IDC_SIZE_KEEP_ASPECT, BST_CHECKED);
              // With aspect back on, 32 couples to 24 and enables OK. Typing 64 restores 48 and
              // disables OK again.
              driver.TypeText(d.GetDlgItem(IDC_SIZE_WIDTH), "32");
              EXPECT_EQ(d.GetDlgItemText(IDC_SIZE_HEIGHT), "24");
              EXPECT_TRUE(ok->IsWindowEnabled());
              driver.TypeText(d.GetDlgItem(IDC_SIZE_WIDTH), "64");
              EXPECT_FALSE(ok->IsWindowEnabled());
              driver.TypeText(d.GetDlgItem(IDC_SIZE_WIDTH), "32");
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dialog.width, 32);
  EXPECT_EQ(dialog.height, 24);
  // The pick colour was never set, so it keeps its starting 0xFFFFFF.
  EXPECT_EQ(dialog.ignoreColor, 0xFFFFFFu);
}

// A click in the preview picks the colour under it only while the pick box
// is checked.
TEST_F(TileDialogs, SmoothReducePicksTheColourUnderTheClick) {
  SetPicture(effectkit::MakeIndexImage(30, 20));
  CSmoothReduceDlg dialog;
  dialog.width = 30;
  dialog.height = 20;
  Run(dialog, [&](CDialog& d) {
    Repaint(d);
    // Clicks are given in dialog coordinates, so the preview's corner is added to reach preview
    // pixel (5, 3).
    const CPoint corner = effectkit::RectInDialog(d, IDC_EFFECT_PREVIEW).TopLeft();
    const CPoint at(corner.x + 5, corner.y + 3);
    driver.MouseDown(&d, at);
    driver.MouseUp(&d, at);
    // Without the pick box checked, the click leaves the ignore colour at its start.
    EXPECT_EQ(static_cast<CSmoothReduceDlg&>(d).ignoreColor, 0xFFFFFFu);
    d.CheckDlgButton(IDC_SIZE_IGNORE_PICK, BST_CHECKED);
    driver.MouseDown(&d, at);
    driver.MouseUp(&d, at);
    // Preview pixel (5, 3) shows column 5, stored row 20 - 1 - 3.
    EXPECT_EQ(static_cast<CSmoothReduceDlg&>(d).ignoreColor, effectkit::IndexColor(5, 16));
    // Pump lets the swatch repaint before its centre pixel is compared with the picked colour.
    driver.Pump();
    const CRect swatch = effectkit::RectInDialog(d, IDC_SIZE_IGNORE_SWATCH);
    EXPECT_EQ(driver.Pixel(d.GetDlgItem(IDC_SIZE_IGNORE_SWATCH), swatch.Width() / 2, swatch.Height() / 2),
              effectkit::IndexColor(5, 16));
    d.EndDialog(IDCANCEL);
  });
}

}  // namespace

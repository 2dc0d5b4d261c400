// The spray family's dialogs headless: the spray dialog's 22 modes (texts,
// ranges, hidden controls, the value of a hidden slider, the colour group)
// and its previews, the pile and tile dialog, the moving-spray dialog and
// the add-noise dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/effects/add_noise_dlg.h"
#include "dialogs/effects/moving_spray_dlg.h"
#include "dialogs/effects/pile_tile_dlg.h"
#include "dialogs/effects/spray_dlg.h"
#include "platform/base/crt_random.h"
#include "platform/base/profile.h"
#include "res/effect_resource.h"
#include "res/effect_resource_sprays.h"
#include "support/effect_kit.h"

namespace {

using effectkit::SliderMax;
using effectkit::SliderMin;
using effectkit::SliderPos;
using effectkit::Visible;

using effectkit::Varied;

// Holds a channel value to 0..255, as the expected-result formulas need after adding noise or
// shade: Clamp(250 + 10) is 255 and Clamp(3 - 50) is 0.
int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

class SprayDialogs : public effectkit::EffectDialogTest {
 protected:
  // Picture size used by every preview comparison: Shown, RoutineFromTop and Upright all work on
  // blocks of kW by kH.
  static constexpr int kW = 24;
  static constexpr int kH = 20;

  void SetUp() override {
    EffectDialogTest::SetUp();
    // A small desktop keeps the moving-spray dialog (which fills it) cheap.
    lumareth::ui::SetDesktopSize(800, 600);
    auto image = std::make_unique<CZnImage>(kW, kH);
    effectkit::FillPixels(*image, Varied);
    // Every test starts from a 24 by 20 picture filled by Varied; tests that need another shape
    // install their own with SetPicture.
    SetPicture(std::move(image));
  }

  void TearDown() override {
    // Restores the 1920 by 1080 desktop so later tests do not inherit the small one.
    lumareth::ui::SetDesktopSize(1920, 1080);
    EffectDialogTest::TearDown();
  }

  // Slider positions as the user leaves them, then the repaint a release
  // makes.
  void SetSliders(CDialog& d, std::vector<std::pair<int, int>> positions) {
    // All positions are set first and a single Repaint follows, so the preview is computed once
    // from the final combination.
    for (auto [id, pos] : positions) effectkit::SetSliderPos(d, id, pos);
    Repaint(d);
  }

  // Reads the kW by kH block of the given control, by default the effect preview.
  std::vector<COLORREF> Shown(CDialog& d, int id = IDC_EFFECT_PREVIEW) { return Block(d, id, kW, kH); }

  // The routine's result on the picture turned upside down, read with its
  // stored row y as row y from the top: the rule applied with rows counted
  // from the top, as the previews apply it.
  std::vector<COLORREF> RoutineFromTop(const std::function<void(CZnImage&)>& routine) {
    CZnImage q(kW, kH);
    // Row r of q holds Varied row kH - 1 - r, so the routine works on the picture turned over top
    // to bottom; with kH 20, stored row 0 holds Varied row 19.
    effectkit::FillPixels(q, [](int x, int r) { return Varied(x, kH - 1 - r); });
    q.CopyPixelsToBase();
    routine(q);
    std::vector<COLORREF> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const BYTE* p = PixelAt(q.pixels, kW, x, y);
        // Pixels are stored blue, green, red, so p[2] is red when the COLORREF is built.
        out.push_back(RGB(p[2], p[1], p[0]));
      }
    return out;
  }
  // The picture as the preview frame shows it unprocessed.
  static std::vector<COLORREF> Upright() { return effectkit::UprightBlock(0, 0, kW, kH, Varied); }
};

// ---- The mode table -------------------------------------------------------------------------------

TEST_F(SprayDialogs, EveryModeOpensWithItsTextsRangesAndControls) {
  struct Case {
    const char* caption;
    const char* label1;
    int min1, max1, start1;
    const char* label2;  // null: hidden
    int min2, max2, start2;
    bool colour;
    const char* echo2;
  };
  // One row per mode 0 to 21, indexed by mode. Only modes 8, 11, 12, 13 and 18 show a second
  // slider, and only 19, 20 and 21 show the colour group.
  const Case cases[22] = {
      {"スプレー（均等）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"カットガラス（縦横）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"ブロックガラス", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"砂絵", "半径", 2, 300, 100, nullptr, 0, 0, 0, false, ""},
      {"スプレー（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"スプレー（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"スプレー（右上がり）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"スプレー（左上がり）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"スプレー（任意の角度）", "半径", 2, 300, 10, "角度", -90, 90, 0, false, "0°"},
      {"ライン（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"ライン（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"油絵", "半径", 1, 5, 1, "粗さ", 1, 50, 10, false, "10"},
      {"ランダム（横）", "幅", 2, 300, 10, "高さ", 1, 50, 10, false, "10"},
      {"ランダム（縦）", "高さ", 2, 300, 10, "幅", 1, 50, 10, false, "10"},
      {"カットガラス（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"カットガラス（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, false, ""},
      {"ノイズ（全面カラー）", "効果", 1, 255, 50, nullptr, 0, 0, 0, false, ""},
      {"ノイズ（全面グレー）", "効果", 1, 255, 50, nullptr, 0, 0, 0, false, ""},
      {"エッジ（濃淡で描く）", "閾値", 1, 254, 1, "濃淡", -255, 255, -50, false, "-50"},
      {"エッジ（指定色で描く）", "閾値", 1, 254, 1, nullptr, 0, 0, 0, true, ""},
      {"砂絵（単一色・白ベース）", "半径", 2, 300, 100, nullptr, 0, 0, 0, true, ""},
      {"砂絵（単一色・黒ベース）", "半径", 2, 300, 100, nullptr, 0, 0, 0, true, ""},
  };
  // The mode table must hold exactly the 22 rows tested here.
  ASSERT_EQ(CSprayDlg::Modes().size(), 22u);
  for (int mode = 0; mode < 22; ++mode) {
    const Case& c = cases[mode];
    SCOPED_TRACE(mode);
    CSprayDlg dlg;
    dlg.mode = mode;
    EXPECT_EQ(Run(dlg, [&](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), c.caption);
                EXPECT_EQ(d.GetDlgItemText(IDC_SPRAY_LABEL1), c.label1);
                EXPECT_EQ(SliderMin(d, IDC_SPRAY_SLIDER1), c.min1);
                EXPECT_EQ(SliderMax(d, IDC_SPRAY_SLIDER1), c.max1);
                EXPECT_EQ(SliderPos(d, IDC_SPRAY_SLIDER1), c.start1);
                // The first echo shows the start position as plain digits.
                EXPECT_EQ(d.GetDlgItemText(IDC_SPRAY_ECHO1), std::to_string(c.start1));
                const bool second = c.label2 != nullptr;
                for (int id : {IDC_SPRAY_LABEL2, IDC_SPRAY_SLIDER2, IDC_SPRAY_ECHO2})
                  EXPECT_EQ(Visible(d, id), second) << id;
                if (second) {
                  EXPECT_EQ(d.GetDlgItemText(IDC_SPRAY_LABEL2), c.label2);
                  EXPECT_EQ(SliderMin(d, IDC_SPRAY_SLIDER2), c.min2);
                  EXPECT_EQ(SliderMax(d, IDC_SPRAY_SLIDER2), c.max2);
                  EXPECT_EQ(SliderPos(d, IDC_SPRAY_SLIDER2), c.start2);
                  EXPECT_EQ(d.GetDlgItemText(IDC_SPRAY_ECHO2), c.echo2);
                }
                for (int id : {IDC_SPRAY_COLOR_GROUP, IDC_SPRAY_SWATCH, IDC_SPRAY_COLOR_BUTTON})
                  EXPECT_EQ(Visible(d, id), c.colour) << id;
                if (c.colour) {
                  EXPECT_EQ(d.GetDlgItemText(IDC_SPRAY_COLOR_GROUP), "描画色");
                }
                // A hidden second slider holds a position all the same; OK
                // must still give 0 for it.
                if (!second) d.GetDlgItem(IDC_SPRAY_SLIDER2)->SendMessage(TBM_SETPOS, TRUE, 37);
                driver.Click(&d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(dlg.radius, c.start1);
    // The second value is the start position where that slider is shown and 0 otherwise, despite
    // the 37 set on the hidden slider.
    EXPECT_EQ(dlg.parameter, c.label2 ? c.start2 : 0);
  }
}

TEST_F(SprayDialogs, AnyOtherModeKeepsTheTemplateAndShowsTheRegionAsItIs) {
  // Modes outside 0..21 keep the template's caption and a first slider start of 10, and show the
  // preview unprocessed.
  for (int mode : {-1, 22, 99}) {
    CSprayDlg dlg;
    dlg.mode = mode;
    Run(dlg, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), "スプレー");
      EXPECT_EQ(SliderPos(d, IDC_SPRAY_SLIDER1), 10);
      EXPECT_EQ(Shown(d), Upright());
      d.EndDialog(IDCANCEL);
    });
  }
  CSprayDlg fresh;
  // A dialog that has never run starts with white as its drawing colour and with mode -1.
  EXPECT_EQ(fresh.drawColor, 0xFFFFFFu);
  EXPECT_EQ(fresh.mode, -1);
}

TEST_F(SprayDialogs, AngleEchoCarriesTheDegreeSign) {
  CSprayDlg dlg;
  dlg.mode = 8;
  Run(dlg, [&](CDialog& d) {
    // Mode 8's second slider is the angle, from -90 to 90; its echo adds a degree sign to the
    // number, minus sign included.
    SetSliders(d, {{IDC_SPRAY_SLIDER2, -45}});
    EXPECT_EQ(d.GetDlgItemText(IDC_SPRAY_ECHO2), "-45°");
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dlg.parameter, -45);
}

// ---- Colour group ------------------------------------------------------------------------------------

TEST_F(SprayDialogs, ColourModesReadTheirEntryAndKeepAChoiceEvenOnCancel) {
  struct Case {
    int mode;
    const char* entry;
  };
  // Modes 19, 20 and 21 each read and write their own entry in the color section.
  for (const Case& c : {Case{19, "edge_color"}, Case{20, "sand2_color"}, Case{21, "sand3_color"}}) {
    SCOPED_TRACE(c.entry);
    CSprayDlg first;
    first.mode = c.mode;
    Run(first, [&](CDialog& d) {
      // No entry yet: white, and the swatch shows it inside its frame.
      EXPECT_EQ(first.drawColor, 0xFFFFFFu);
      // The swatch is read at (1,1) and later at (2,2), inside its frame, where the colour fill
      // lies.
      EXPECT_EQ(driver.Pixel(d.GetDlgItem(IDC_SPRAY_SWATCH), 1, 1), RGB(255, 255, 255));
      // The queued colour dialog answers OK with this colour. drawColor and the swatch change at
      // once, and the entry is written even though this dialog then ends with Cancel.
      driver.colorDialogs().QueueOk(RGB(10, 20, 30));
      driver.Click(&d, IDC_SPRAY_COLOR_BUTTON);
      driver.Pump();
      EXPECT_EQ(first.drawColor, RGB(10, 20, 30));
      EXPECT_EQ(driver.Pixel(d.GetDlgItem(IDC_SPRAY_SWATCH), 2, 2), RGB(10, 20, 30));
      d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(GetProfileInt("color", c.entry, 0), static_cast<int>(RGB(10, 20, 30)));

    CSprayDlg second;
    second.mode = c.mode;
    Run(second, [&](CDialog& d) {
      EXPECT_EQ(second.drawColor, RGB(10, 20, 30));
      // A cancelled choice: the stored colour stays.
      driver.colorDialogs().QueueCancel();
      driver.Click(&d, IDC_SPRAY_COLOR_BUTTON);
      EXPECT_EQ(second.drawColor, RGB(10, 20, 30));
      driver.Click(&d, IDOK);
    });
    // OK leaves the stored colour in drawColor.
    EXPECT_EQ(second.drawColor, RGB(10, 20, 30));
  }
}

// ---- Previews ----------------------------------------------------------------------------------------

TEST_F(SprayDialogs, DisplacementAndRunPreviewsApplyTheRuleWithRowsFromTheTop) {
  const COLORREF c = RGB(40, 180, 90);
  struct Case {
    int mode;
    std::vector<std::pair<int, int>> sliders;
    std::function<void(CZnImage&)> routine;
  };
  // Each row gives a mode, slider positions and the routine whose result on the turned picture the
  // preview must show. Because rows are counted from the top, the angle's vertical sense is
  // reversed: slider 30 matches SprayAngle with -30, and -70 matches 70. drawColor is set to c for
  // every row, but only modes 20 and 21 pass it on.
  const Case cases[] = {
      {0, {{IDC_SPRAY_SLIDER1, 9}}, [](CZnImage& i) { i.SprayUniform(9); }},
      {1, {{IDC_SPRAY_SLIDER1, 10}}, [](CZnImage& i) { i.CutGlassGrid(10); }},
      {2, {{IDC_SPRAY_SLIDER1, 7}}, [](CZnImage& i) { i.BlockGlass(7); }},
      {3, {{IDC_SPRAY_SLIDER1, 6}}, [](CZnImage& i) { i.SandPicture(6); }},
      {4, {{IDC_SPRAY_SLIDER1, 11}}, [](CZnImage& i) { i.SprayHorizontal(11); }},
      {5, {{IDC_SPRAY_SLIDER1, 11}}, [](CZnImage& i) { i.SprayVertical(11); }},
      // Turned over top to bottom: rising to the right on screen is the
      // routine's rising-left rule on the turned picture.
      {6, {{IDC_SPRAY_SLIDER1, 8}}, [](CZnImage& i) { i.SprayRisingLeft(8); }},
      {7, {{IDC_SPRAY_SLIDER1, 8}}, [](CZnImage& i) { i.SprayRisingRight(8); }},
      {8, {{IDC_SPRAY_SLIDER1, 12}, {IDC_SPRAY_SLIDER2, 30}}, [](CZnImage& i) { i.SprayAngle(12, -30); }},
      {8, {{IDC_SPRAY_SLIDER1, 12}, {IDC_SPRAY_SLIDER2, -70}}, [](CZnImage& i) { i.SprayAngle(12, 70); }},
      {9, {{IDC_SPRAY_SLIDER1, 9}}, [](CZnImage& i) { i.LinesHorizontal(9, 1); }},
      {10, {{IDC_SPRAY_SLIDER1, 9}}, [](CZnImage& i) { i.LinesVertical(9, 1); }},
      {11, {{IDC_SPRAY_SLIDER1, 2}, {IDC_SPRAY_SLIDER2, 30}}, [](CZnImage& i) { i.OilPainting(2, 30); }},
      {12, {{IDC_SPRAY_SLIDER1, 8}, {IDC_SPRAY_SLIDER2, 3}}, [](CZnImage& i) { i.LinesHorizontal(8, 3); }},
      {13, {{IDC_SPRAY_SLIDER1, 8}, {IDC_SPRAY_SLIDER2, 5}}, [](CZnImage& i) { i.LinesVertical(8, 5); }},
      {14, {{IDC_SPRAY_SLIDER1, 10}}, [](CZnImage& i) { i.CutGlassHorizontal(10); }},
      {15, {{IDC_SPRAY_SLIDER1, 10}}, [](CZnImage& i) { i.CutGlassVertical(10); }},
      {20, {{IDC_SPRAY_SLIDER1, 5}}, [c](CZnImage& i) { i.SandPictureSingleColorWhiteBase(5, c); }},
      {21, {{IDC_SPRAY_SLIDER1, 5}}, [c](CZnImage& i) { i.SandPictureSingleColorBlackBase(5, c); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    CSprayDlg dlg;
    dlg.mode = k.mode;
    Run(dlg, [&](CDialog& d) {
      // drawColor is set before the sliders move, so the repaint made by SetSliders already draws
      // with it.
      dlg.drawColor = c;
      SetSliders(d, k.sliders);
      EXPECT_EQ(Shown(d), RoutineFromTop(k.routine));
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(SprayDialogs, CutGlassRowsWorkedValues) {
  // Rows from the top: row 1 shows row 9 (trunc(10 sin 1) = 8), row 2 row
  // 11 (trunc(9.09) = 9), row 0 stays.
  CSprayDlg dlg;
  dlg.mode = 14;
  Run(dlg, [&](CDialog& d) {
    const std::vector<COLORREF> shown = Shown(d);
    const std::vector<COLORREF> upright = Upright();
    for (int x = 0; x < kW; ++x) {
      EXPECT_EQ(shown[static_cast<std::size_t>(x)], upright[static_cast<std::size_t>(x)]);
      // Index kW + x is preview row 1 and 9 * kW + x is upright row 9, in row-major order with kW
      // entries per row.
      EXPECT_EQ(shown[static_cast<std::size_t>(kW + x)], upright[static_cast<std::size_t>(9 * kW + x)]);
      EXPECT_EQ(shown[static_cast<std::size_t>(2 * kW + x)], upright[static_cast<std::size_t>(11 * kW + x)]);
    }
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(SprayDialogs, NoiseAndEdgePreviewsFollowTheirFormulas) {
  // Expected results are built from the upright picture, with rows counted from the top, the way
  // the preview shows them.
  const std::vector<COLORREF> source = Upright();
  auto at = [&](int x, int y) { return source[static_cast<std::size_t>(y * kW + x)]; };
  struct Case {
    int mode, a, b;
  };
  // Each case gives a mode, the first slider a and the second slider b. Modes 16 and 17 add noise
  // of size a; modes 18 and 19 draw edges at threshold a, and mode 18 shades them by b.
  for (const Case& c : {Case{16, 3, 0}, Case{17, 5, 0}, Case{16, 1, 0}, Case{18, 20, -50}, Case{18, 1, 0},
                        Case{19, 30, 0}}) {
    SCOPED_TRACE(testing::Message() << c.mode << " a " << c.a << " b " << c.b);
    const COLORREF colour = RGB(1, 2, 3);
    std::vector<COLORREF> expected = source;
    if (c.mode == 16 || c.mode == 17) {
      // A linear congruential generator started from state 0 that returns 15 bits per call. It is
      // drawn in the order the preview is expected to use: once per channel in mode 16 and once
      // per pixel in mode 17.
      std::uint32_t state = 0;
      auto rand = [&state] {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
      };
      // The sign carries over from channel to channel and from pixel to pixel, and it flips when a
      // draw reduced modulo a is odd. With a = 1, rand() % 1 is 0, so the sign never flips and
      // every channel rises by 1, clamped at 255.
      int sign = 1;
      for (COLORREF& p : expected) {
        // Channels are listed blue, green, red and put back reversed into RGB.
        int ch[3] = {GetBValue(p), GetGValue(p), GetRValue(p)};
        if (c.mode == 17 && rand() % c.a % 2 == 1) sign = -sign;
        for (int& v : ch) {
          if (c.mode == 16 && rand() % c.a % 2 == 1) sign = -sign;
          v = Clamp(v + sign * c.a);
        }
        p = RGB(ch[2], ch[1], ch[0]);
      }
    } else {
      // Brightness weights 0.33 for red, 0.59 for green and 0.11 for blue.
      auto e = [](COLORREF p) { return 0.33 * GetRValue(p) + 0.59 * GetGValue(p) + 0.11 * GetBValue(p); };
      // Each pixel except those in the last row and column is compared with its lower-right
      // neighbour. A difference under the threshold leaves it alone. Otherwise it takes drawColor
      // in mode 19, or in mode 18 the darker of the two with b added to each channel. The last row
      // and column keep their source values.
      for (int y = 0; y + 1 < kH; ++y)
        for (int x = 0; x + 1 < kW; ++x) {
          const COLORREF P = at(x, y);
          const COLORREF Q = at(x + 1, y + 1);
          if (std::fabs(e(P) - e(Q)) < c.a) continue;
          const COLORREF D = e(P) > e(Q) ? Q : P;
          expected[static_cast<std::size_t>(y * kW + x)] =
              c.mode == 19 ? colour
                           : RGB(Clamp(GetRValue(D) + c.b), Clamp(GetGValue(D) + c.b), Clamp(GetBValue(D) + c.b));
        }
    }
    CSprayDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      // drawColor is set before SetSliders repaints, so mode 19 draws with it; modes without a
      // second slider still receive b, which is 0 in their cases.
      dlg.drawColor = colour;
      SetSliders(d, {{IDC_SPRAY_SLIDER1, c.a}, {IDC_SPRAY_SLIDER2, c.b}});
      EXPECT_EQ(Shown(d), expected);
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(SprayDialogs, OilPreviewOnARegionSmallerThanItsWindowStaysInside) {
  // 3 x 2 with radius 5: every mirrored row and column still lies outside
  // and is held to the edge.
  auto tiny = std::make_unique<CZnImage>(3, 2);
  effectkit::FillPixels(*tiny, Varied);
  SetPicture(std::move(tiny));
  CSprayDlg dlg;
  dlg.mode = 11;
  // No expectation is checked here: the test requires only that the repaint made by SetSliders
  // finishes on a picture smaller than the oil window.
  Run(dlg, [&](CDialog& d) {
    SetSliders(d, {{IDC_SPRAY_SLIDER1, 5}, {IDC_SPRAY_SLIDER2, 1}});
    d.EndDialog(IDCANCEL);
  });
}

// ---- Pile and tile dialog --------------------------------------------------------------------------------

TEST_F(SprayDialogs, PileModesOpenWithTheirTextsRangesAndGloss) {
  struct Case {
    const char* caption;
    const char* labels[3];  // null: hidden
    int minimum[3], maximum[3], start[3];
  };
  // Three layouts. Plain piles, modes 0 to 3 and 8 to 11, hide the third slider. Tile modes 4 and
  // 5 label width then height, and modes 6 and 7 label height then width. The hidden third slider
  // still has a range of 1 to 255 and starts at 100.
  const Case pile = {"", {"長さ", "明暗", nullptr}, {2, 0, 1}, {100, 255, 255}, {10, 100, 100}};
  const Case across = {"", {"幅", "高さ", "明暗"}, {2, 2, 1}, {100, 100, 255}, {10, 10, 100}};
  const Case along = {"", {"高さ", "幅", "明暗"}, {2, 2, 1}, {100, 100, 255}, {10, 10, 100}};
  const char* captions[12] = {"パイル（左から右へ）",         "パイル（右から左へ）",
                              "パイル（上から下へ）",         "パイル（下から上へ）",
                              "ランダムタイル（左から右へ）", "ランダムタイル（右から左へ）",
                              "ランダムタイル（上から下へ）", "ランダムタイル（下から上へ）",
                              "明るさパイル（左から右へ）",   "明るさパイル（右から左へ）",
                              "明るさパイル（上から下へ）",   "明るさパイル（下から上へ）"};
  const int sliders[3] = {IDC_PILE_SLIDER1, IDC_PILE_SLIDER2, IDC_PILE_SLIDER3};
  const int labels[3] = {IDC_PILE_LABEL1, IDC_PILE_LABEL2, IDC_PILE_LABEL3};
  const int echoes[3] = {IDC_PILE_ECHO1, IDC_PILE_ECHO2, IDC_PILE_ECHO3};
  for (int mode = 0; mode < 12; ++mode) {
    SCOPED_TRACE(mode);
    const Case& c = mode >= 4 && mode <= 5 ? across : mode >= 6 && mode <= 7 ? along : pile;
    CPileTileDlg dlg;
    dlg.mode = mode;
    EXPECT_EQ(Run(dlg, [&](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), captions[mode]);
                for (int i = 0; i < 3; ++i) {
                  SCOPED_TRACE(i);
                  const bool shown = c.labels[i] != nullptr;
                  EXPECT_EQ(Visible(d, sliders[i]), shown);
                  EXPECT_EQ(Visible(d, labels[i]), shown);
                  EXPECT_EQ(Visible(d, echoes[i]), shown);
                  if (shown) {
                    EXPECT_EQ(d.GetDlgItemText(labels[i]), c.labels[i]);
                  }
                  // Range and start are checked for hidden sliders too.
                  EXPECT_EQ(SliderMin(d, sliders[i]), c.minimum[i]);
                  EXPECT_EQ(SliderMax(d, sliders[i]), c.maximum[i]);
                  EXPECT_EQ(SliderPos(d, sliders[i]), c.start[i]);
                }
                // The gloss-on button is checked on opening; dlg.gloss reads 0 for it and 1 once
                // gloss-off has been clicked.
                EXPECT_NE(d.GetDlgItem(IDC_PILE_GLOSS_ON)->SendMessage(BM_GETCHECK), 0);
                driver.Click(&d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(dlg.length, c.start[0]);
    EXPECT_EQ(dlg.shade, c.start[1]);
    // In pile modes, the hidden third slider's start of 100 still reaches thickness.
    EXPECT_EQ(dlg.thickness, c.start[2]);
    EXPECT_EQ(dlg.gloss, 0);
  }
}

TEST_F(SprayDialogs, PilePreviewsBrightenTowardTheNamedDirection) {
  // Rows from the top in the preview: the routine of the turned picture with
  // the vertical directions exchanged. Length 6 and shade 70 (7.0); the
  // tiles 6 wide, 4 thick, shaded by 70: no two values alike.
  const std::vector<std::pair<int, int>> pile = {{IDC_PILE_SLIDER1, 6}, {IDC_PILE_SLIDER2, 70}};
  const std::vector<std::pair<int, int>> tiles = {{IDC_PILE_SLIDER1, 6}, {IDC_PILE_SLIDER2, 4}, {IDC_PILE_SLIDER3, 70}};
  struct Case {
    int mode;
    bool glossy;
    std::function<void(CZnImage&)> routine;
  };
  // Tile modes 4 to 7 pass the thickness slider's 4 as the third routine argument, where pile
  // modes pass 1. The last argument is TRUE exactly for the glossy rows.
  const Case cases[] = {
      {0, true, [](CZnImage& i) { i.PileTowardRight(6, 7.0, 1, TRUE); }},
      {0, false, [](CZnImage& i) { i.PileTowardLeft(6, 7.0, 1, FALSE); }},
      {1, true, [](CZnImage& i) { i.PileTowardLeft(6, 7.0, 1, TRUE); }},
      {2, true, [](CZnImage& i) { i.PileTowardTop(6, 7.0, 1, TRUE); }},
      {3, false, [](CZnImage& i) { i.PileTowardTop(6, 7.0, 1, FALSE); }},
      {4, true, [](CZnImage& i) { i.PileTowardRight(6, 7.0, 4, TRUE); }},
      {7, false, [](CZnImage& i) { i.PileTowardTop(6, 7.0, 4, FALSE); }},
      {8, true, [](CZnImage& i) { i.BrightnessPileTowardRight(6, 7.0, 1, TRUE); }},
      {10, true, [](CZnImage& i) { i.BrightnessPileTowardTop(6, 7.0, 1, TRUE); }},
      {11, false, [](CZnImage& i) { i.BrightnessPileTowardTop(6, 7.0, 1, FALSE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << (c.glossy ? " glossy" : " matte"));
    CPileTileDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      // Gloss-off is clicked before the sliders move, so the single repaint already uses it.
      if (!c.glossy) driver.Click(&d, IDC_PILE_GLOSS_OFF);
      SetSliders(d, c.mode >= 4 && c.mode <= 7 ? tiles : pile);
      EXPECT_EQ(Shown(d), RoutineFromTop(c.routine));
      driver.Click(&d, IDOK);
    });
    EXPECT_EQ(dlg.gloss, c.glossy ? 0 : 1);
  }
}

TEST_F(SprayDialogs, PileWithLengthTwoLeavesTheRegion) {
  CPileTileDlg dlg;
  dlg.mode = 0;
  Run(dlg, [&](CDialog& d) {
    // A length of 2, the slider's minimum, leaves the preview equal to the unprocessed picture.
    SetSliders(d, {{IDC_PILE_SLIDER1, 2}});
    EXPECT_EQ(Shown(d), Upright());
    d.EndDialog(IDCANCEL);
  });
}

// ---- Moving spray ------------------------------------------------------------------------------------

TEST_F(SprayDialogs, MovingSprayFillsTheDesktopAndShowsThePictureAtMostAtItsSize) {
  CMovingSprayDlg dlg;
  EXPECT_EQ(Run(dlg, [&](CDialog& d) {
              const CSize desk = lumareth::ui::GetDesktopSize();
              CRect r;
              d.GetWindowRect(&r);
              // With the 800 by 600 desktop set in SetUp, the dialog is inset by 75 pixels left
              // and right and by 30 top and bottom, giving CRect(75, 30, 725, 570).
              EXPECT_EQ(r, CRect(75, 30, desk.cx - 75, desk.cy - 30));
              // The small picture is shown at its own size.
              const CRect preview = effectkit::RectInDialog(d, IDC_EFFECT_OVERVIEW);
              EXPECT_EQ(preview.Width(), kW);
              EXPECT_EQ(preview.Height(), kH);
              EXPECT_EQ(SliderPos(d, IDC_MOVING_RADIUS), 10);
              // Six directions in the combo box with the first one selected; OK then returns
              // direction 0, radius 10 and the centre still at 0, 0.
              EXPECT_EQ(d.GetDlgItem(IDC_MOVING_DIRECTION)->SendMessage(CB_GETCOUNT), 6);
              EXPECT_EQ(d.GetDlgItem(IDC_MOVING_DIRECTION)->SendMessage(CB_GETCURSEL), 0);
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dlg.direction, 0);
  EXPECT_EQ(dlg.radius, 10);
  EXPECT_EQ(dlg.centerX, 0);
  EXPECT_EQ(dlg.centerY, 0);
}

TEST_F(SprayDialogs, MovingSprayPreviewIsTheRoutineOnThePicture) {
  // Scale 1: the preview is the routine on the picture itself, rows stored
  // from the bottom.
  struct Case {
    int direction;
    std::function<void(CZnImage&)> routine;
  };
  const Case cases[] = {
      {0, [](CZnImage& i) { i.SprayMoveRightToLeft(10); }},
      {3, [](CZnImage& i) { i.SprayMoveBottomToTop(10); }},
      {4, [](CZnImage& i) { i.SprayMoveFromCenter(10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    CZnImage expected(kW, kH);
    effectkit::FillPixels(expected, Varied);
    expected.CopyPixelsToBase();
    // The routine runs on the picture as stored, not turned, and UprightBlock below maps its
    // stored rows into screen rows for the comparison.
    c.routine(expected);
    CMovingSprayDlg dlg;
    Run(dlg, [&](CDialog& d) {
      driver.PickComboItem(d.GetDlgItem(IDC_MOVING_DIRECTION), c.direction);
      // Pump lets the preview repaint after the direction changes.
      driver.Pump();
      EXPECT_EQ(Block(d, IDC_EFFECT_OVERVIEW, kW, kH),
                effectkit::UprightBlock(0, 0, kW, kH, [&](int x, int r) {
                  const BYTE* p = PixelAt(expected.pixels, kW, x, r);
                  return RGB(p[2], p[1], p[0]);
                }));
      driver.Click(&d, IDOK);
    });
    EXPECT_EQ(dlg.direction, c.direction);
  }
}

TEST_F(SprayDialogs, MovingSprayClickSetsTheCentreOnlyFromAPoint) {
  CMovingSprayDlg dlg;
  Run(dlg, [&](CDialog& d) {
    const CRect preview = effectkit::RectInDialog(d, IDC_EFFECT_OVERVIEW);
    const CPoint inside(preview.left + 5, preview.top + 3);
    // Other directions ignore the click.
    driver.MouseDown(&d, inside);
    driver.MouseUp(&d, inside);
    EXPECT_EQ(dlg.centerX, 0);
    // Direction 5 is the one that takes its centre from a click.
    driver.PickComboItem(d.GetDlgItem(IDC_MOVING_DIRECTION), 5);
    driver.MouseDown(&d, inside);
    driver.MouseUp(&d, inside);
    driver.Pump();
    driver.Click(&d, IDOK);
  });
  // The click lies 5 pixels right of and 3 below the preview's top-left corner. The picture is
  // shown at scale 1 with rows stored from the bottom, so the centre becomes x 5 and y kH - 3 =
  // 17.
  EXPECT_EQ(dlg.direction, 5);
  EXPECT_EQ(dlg.centerX, 5);
  EXPECT_EQ(dlg.centerY, kH - 3);
}

TEST_F(SprayDialogs, MovingSprayPreviewWithoutRadiusOrSpreadDoesNotMove) {
  // A picture far wider than the window: radius 2 scales to 0, so every
  // direction shows the same undisplaced picture (the direction from a
  // point writes its hint over it as well).
  auto wide = std::make_unique<CZnImage>(4000, 6);
  effectkit::FillPixels(*wide, Varied);
  SetPicture(std::move(wide));
  std::vector<COLORREF> first;
  for (int direction = 0; direction < 5; ++direction) {
    SCOPED_TRACE(direction);
    CMovingSprayDlg dlg;
    Run(dlg, [&](CDialog& d) {
      const CRect preview = effectkit::RectInDialog(d, IDC_EFFECT_OVERVIEW);
      // The preview must be narrower than the picture, so the picture is scaled down and radius 2
      // becomes 0 in preview pixels.
      ASSERT_LT(preview.Width(), 1000);
      driver.PickComboItem(d.GetDlgItem(IDC_MOVING_DIRECTION), direction);
      SetSliders(d, {{IDC_MOVING_RADIUS, 2}});
      const std::vector<COLORREF> shown = Block(d, IDC_EFFECT_OVERVIEW, preview.Width(), preview.Height());
      // Direction 0's view is the reference that directions 1 to 4 must match; the loop stops
      // before direction 5.
      if (direction == 0) first = shown;
      EXPECT_EQ(shown, first);
      d.EndDialog(IDCANCEL);
    });
  }
  // A one-pixel picture: no spread length in any direction.
  auto one = std::make_unique<CZnImage>(1, 1);
  effectkit::FillPixels(*one, Varied);
  SetPicture(std::move(one));
  for (int direction = 0; direction < 6; ++direction) {
    CMovingSprayDlg dlg;
    Run(dlg, [&](CDialog& d) {
      driver.PickComboItem(d.GetDlgItem(IDC_MOVING_DIRECTION), direction);
      driver.Pump();
      // Every direction leaves the single pixel as Varied(0, 0).
      EXPECT_EQ(driver.Pixel(d.GetDlgItem(IDC_EFFECT_OVERVIEW), 0, 0), Varied(0, 0));
      d.EndDialog(IDCANCEL);
    });
  }
}

// ---- Add noise -----------------------------------------------------------------------------------------

TEST_F(SprayDialogs, AddNoiseOpensUniformWithSizeOneAndRoughnessHundred) {
  CAddNoiseDlg dlg;
  // noiseType stays -1 until the dialog has run.
  EXPECT_EQ(dlg.noiseType, -1);
  EXPECT_EQ(Run(dlg, [&](CDialog& d) {
              EXPECT_EQ(d.GetWindowText(), "ノイズを加える");
              EXPECT_EQ(d.GetDlgItemText(IDC_NOISE_SIZE), "1");
              EXPECT_EQ(d.GetDlgItemText(IDC_NOISE_ROUGHNESS), "100");
              EXPECT_NE(d.GetDlgItem(IDC_NOISE_UNIFORM)->SendMessage(BM_GETCHECK), 0);
              EXPECT_EQ(driver.Pixel(d.GetDlgItem(IDC_NOISE_SWATCH), 1, 1), RGB(255, 255, 255));
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dlg.size, 1);
  EXPECT_EQ(dlg.roughness, 100);
  EXPECT_EQ(dlg.noiseType, 0);
  // OK returns the white shown in the swatch, with noiseColor[0] at 255.
  EXPECT_EQ(dlg.noiseColor[0], 255);
}

TEST_F(SprayDialogs, AddNoisePreviewDrawsItsDots) {
  const COLORREF red = RGB(255, 0, 0);
  // Red is stored under the Noise entry so that the dots can be told apart from the picture.
  WriteProfileInt("color", "Noise", static_cast<int>(red));
  for (bool uniform : {true, false}) {
    SCOPED_TRACE(uniform ? "uniform" : "random");
    CAddNoiseDlg dlg;
    Run(dlg, [&](CDialog& d) {
      driver.TypeText(d.GetDlgItem(IDC_NOISE_SIZE), "2");
      driver.TypeText(d.GetDlgItem(IDC_NOISE_ROUGHNESS), "10");
      driver.Click(&d, uniform ? IDC_NOISE_UNIFORM : IDC_NOISE_RANDOM);
      // The refresh button redraws the preview from the typed size and roughness, and Pump lets
      // that paint finish before the preview is read.
      driver.Click(&d, IDC_NOISE_REFRESH);
      driver.Pump();
      std::vector<COLORREF> expected = Upright();
      std::uint32_t state = 0;
      auto rand = [&state] {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
      };
      for (int Y = 0; Y < kH; ++Y)
        for (int X = 0; X < kW; ++X) {
          // Uniform dots sit where X and Y are both multiples of 10, the typed roughness. Random
          // dots sit where a draw modulo 10 is 0, with one draw per pixel in row order. Each dot
          // paints a size-by-size square clipped to the picture. At 24 by 20, the uniform dots
          // fall at X 0, 10, 20 and Y 0, 10: six 2 by 2 squares.
          const bool dot = uniform ? (X % 10 == 0 && Y % 10 == 0) : rand() % 10 == 0;
          if (!dot) continue;
          for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
              if (X + i < kW && Y + j < kH) expected[static_cast<std::size_t>((Y + j) * kW + X + i)] = red;
        }
      EXPECT_EQ(Shown(d), expected);
      driver.Click(&d, IDOK);
    });
    EXPECT_EQ(dlg.noiseType, uniform ? 0 : 1);
    EXPECT_EQ(dlg.size, 2);
    EXPECT_EQ(dlg.roughness, 10);
  }
}

}  // namespace

namespace {

TEST_F(SprayDialogs, AddNoisePreviewKeepsTheLastValidSizeAndOkRefusesTheText) {
  const COLORREF blue = RGB(0, 0, 255);
  WriteProfileInt("color", "Noise", static_cast<int>(blue));
  CAddNoiseDlg dlg;
  EXPECT_EQ(Run(dlg, [&](CDialog& d) {
              // The first refresh reads size 3; the second refresh, with x typed, keeps using it.
              driver.TypeText(d.GetDlgItem(IDC_NOISE_SIZE), "3");
              driver.TypeText(d.GetDlgItem(IDC_NOISE_ROUGHNESS), "10");
              driver.Click(&d, IDC_NOISE_REFRESH);
              // No number: the preview goes on with the last size it read.
              driver.TypeText(d.GetDlgItem(IDC_NOISE_SIZE), "x");
              driver.Click(&d, IDC_NOISE_REFRESH);
              driver.Pump();
              const std::vector<COLORREF> shown = Shown(d);
              const std::vector<COLORREF> upright = Upright();
              for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                  // Uniform dots of size 3 at roughness 10 make every pixel with x % 10 < 3 and y
                  // % 10 < 3 blue, for example x 20 to 22 on rows 0 to 2 and 10 to 12.
                  const bool dot = x % 10 < 3 && y % 10 < 3;
                  const std::size_t i = static_cast<std::size_t>(y * kW + x);
                  ASSERT_EQ(shown[i], dot ? blue : upright[i]) << x << ", " << y;
                }
              // OK refuses the text and the dialog stays open.
              driver.Click(&d, IDOK);
              // OK shows exactly one message box with this text and leaves the dialog open; Cancel
              // then ends it, so Run returns IDCANCEL.
              EXPECT_EQ(driver.messageBoxes().Texts(), std::vector<std::string>({"整数を入力してください。"}));
              EXPECT_TRUE(d.IsWindowVisible());
              driver.Click(&d, IDCANCEL);
            }),
            IDCANCEL);
}

}  // namespace

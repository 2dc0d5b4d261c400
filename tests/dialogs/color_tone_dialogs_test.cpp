// The colour adjustment, tone adjustment and histogram correction dialogs,
// opened headless over a document of their own: the opening state of each
// mode, the previews against formulas written here, the worked values, the
// reset, the histogram graph, OK and Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/effects/color_adjust_dlg.h"
#include "dialogs/effects/histogram_correction_dlg.h"
#include "dialogs/effects/tone_adjust_dlg.h"
#include "document/tessaly_doc.h"
#include "platform/headless/driver.h"
#include "res/effect_resource.h"
#include "support/effect_kit.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using effectkit::SliderMax;
using effectkit::SliderMin;
using effectkit::SliderPos;

using lumareth::headless::Driver;

// Channels are held as plain ints so the formulas below can run past 0..255 before Limit or the
// clamps bring them back.
struct Rgb {
  int r, g, b;
};
// Packs the three channels into a COLORREF in the RGB macro's order, so results can be compared
// directly with preview pixels.
COLORREF Join(Rgb c) { return RGB(c.r, c.g, c.b); }
COLORREF Grey(int v) { return RGB(v, v, v); }

// ---- The arithmetic as the dialogs must do it, written out here ----------------------------
int Limit(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
// The cast truncates toward zero, so 2.9 gives 2 and -0.7 gives 0; the callers clamp afterwards
// where the value can leave 0..255.
int Trunc(double v) { return static_cast<int>(v); }

// Reference result of the colour adjustment for one pixel, where s holds the three slider
// positions and mean the picture's channel means (used only by mode 4); any mode outside 1 to 5
// returns the pixel unchanged, which is what the mode 0 cases expect.
Rgb ExpectedColorAdjust(int mode, const int s[3], const int mean[3], Rgb c) {
  switch (mode) {
    case 1:
      return {Limit(c.r + s[0]), Limit(c.g + s[1]), Limit(c.b + s[2])};
    // Each slider takes three times its value from its own channel and adds its value to the other
    // two; with C = 100 on (250, 40, 200): 250 - 300 → 0, 40 + 100 = 140, 200 + 100 = 300 → 255.
    case 2:
      return {Limit(c.r - 3 * s[0] + s[1] + s[2]), Limit(c.g + s[0] - 3 * s[1] + s[2]),
              Limit(c.b + s[0] + s[1] - 3 * s[2])};
    // Splits the pixel into luma Y and the differences Cr = R - Y and Cb = B - Y, shifts the hue
    // angle, the chroma length and the luma by the three sliders, and rebuilds R, G and B from
    // them.
    case 3: {
      const double pi = 3.141592654;
      const double Y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      const double Cr = 0.7 * c.r - 0.59 * c.g - 0.11 * c.b;
      const double Cb = 0.89 * c.b - 0.3 * c.r - 0.59 * c.g;
      const double Yn = std::fmin(255.0, std::fmax(0.0, Y + s[2]));
      const double Cn = std::fmin(255.0, std::fmax(0.0, std::sqrt(Cr * Cr + Cb * Cb) + s[1]));
      // atan2 gives -180..180 and the hue slider spans -180..180, so the sum stays within
      // -360..360 and a single wrap each way brings it into 0..360.
      double H = std::atan2(Cr, Cb) * 180 / pi + s[0];
      if (H < 0) H += 360;
      if (H > 360) H -= 360;
      // The factor is 1/180, so t is H in radians; R = Y + C sin t, B = Y + C cos t, and G solves
      // the luma equation: (Y - 0.3 R - 0.11 B) / 0.59, written as a product with 1/0.59. For pure
      // red turned by 180: Y = 76.5 and Cr, Cb = -178.5, 76.5, giving (-102 → 0, 153, 153).
      const double t = H * pi * 0.005555555555555556;
      return {Limit(Trunc(Yn + Cn * std::sin(t))),
              Limit(Trunc(Yn + Cn * (-0.3 * std::sin(t) - 0.11 * std::cos(t)) * 1.6949152542372883)),
              Limit(Trunc(Yn + Cn * std::cos(t)))};
    }
    // Shifts each channel so that the picture's mean lands on the slider position; at the opening
    // 128 a mean of 150 moves every value by -22.
    case 4:
      return {Limit(c.r - mean[0] + s[0]), Limit(c.g - mean[1] + s[1]), Limit(c.b - mean[2] + s[2])};
    case 5: {
      // The slider position p stands for gamma p / 10, applied as the exponent 10 / p to v / 255;
      // at p = 5 the grey 128 gives 255 × (128/255)² = 64.25 → 64. At p = 10 the floating product
      // can land just below v, so truncation lowers it by one.
      auto gamma = [](int v, int p) { return Limit(Trunc(std::pow(v * 0.00392156862745098, 1 / (p * 0.1)) * 255)); };
      return {gamma(c.r, s[0]), gamma(c.g, s[1]), gamma(c.b, s[2])};
    }
    default:
      return c;
  }
}

// Reference result of the tone adjustment for one channel value c at slider value v; modes outside
// 1 to 3 return c, and mode 4 is handled per pixel by ExpectedTonePixel.
int ExpectedTone(int mode, int v, int c) {
  switch (mode) {
    case 1: {
      if (v == 0) return c;
      // Stretches v..255 - v onto 0..255 with f = 255 / (255 - 2v); the slider's -100..100 keeps
      // the divisor between 55 and 455. At v = 100 the grey 128 gives 255/55 × 28 = 129.8 → 129;
      // at v = -100 the grey 0 gives 255/455 × 100 = 56.04 → 56.
      const double f = 255.0 / ((255 - v) - v);
      return Trunc(std::fmin(255.0, std::fmax(0.0, f * (c - v))));
    }
    case 2:
      return Limit(c + v);
    case 3: {
      // The two tables of band bounds, the last band reaching 256.
      const int step = 255 / v;
      std::vector<double> lower(static_cast<std::size_t>(v)), upper(static_cast<std::size_t>(v));
      for (std::size_t j = 0; j < lower.size(); ++j) {
        lower[j] = static_cast<double>(j) * step;
        upper[j] = lower[j] + step;
      }
      upper.back() = 256;
      for (std::size_t j = 0; j < lower.size(); ++j)
        if (lower[j] <= c && c < upper[j]) return upper[j] > 255 ? 255 : static_cast<int>(upper[j]);
      // Every c in 0..255 lies in some band because the first band starts at 0 and the last ends
      // at 256, so -1 comes only from c outside that range.
      return -1;
    }
    default:
      return c;
  }
}

COLORREF ExpectedTonePixel(int mode, int v, Rgb c) {
  // Two-tone compares the threshold with the pixel's luma using a strict less-than, so white needs
  // luma above v; the grey 128 has luma 127.99999999999999, so it turns white at 127 but black at
  // 128.
  if (mode == 4) return v < 0.3 * c.r + 0.59 * c.g + 0.11 * c.b ? Grey(255) : Grey(0);
  return RGB(ExpectedTone(mode, v, c.r), ExpectedTone(mode, v, c.g), ExpectedTone(mode, v, c.b));
}

// Reference levels mapping: lo..hi is stretched onto 0..255, and the slope is negative when hi <
// lo. With equal bounds the result is a step at lo, which avoids dividing by zero.
int ExpectedLevels(int c, int lo, int hi) {
  if (hi == lo) return c > lo ? 255 : 0;
  // The product is formed in double and narrowed to float before the clamp and truncation; 255/100
  // × 100 is 254.99999999999997 in double but rounds to 255 in float, so 100 maps to 255 rather
  // than 254.
  const float v = static_cast<float>(255.0 / (hi - lo) * (c - lo));
  return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}

// ---- Pictures -----------------------------------------------------------------------------
using effectkit::Varied;
// All 256 greys: 64 x 4, grey = 64 × stored row + column.
COLORREF Ramp(int x, int r) { return Grey(64 * r + x); }

// Each test gets fresh config and cache directories through the environment, an 800 x 600 main
// window registered as the application's main window, and a new document; TearDown destroys the
// document before unregistering the window.
class ColorToneDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variables are set before the window and the document are created, so anything either of
    // them reads from these locations lands in the temporary directories.
    env.Set("XDG_CONFIG_HOME", config.path().string());
    env.Set("XDG_CACHE_HOME", cache.path().string());
    ASSERT_TRUE(main.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    AfxSetMainWnd(&main);
    doc = std::make_unique<CTessalyDoc>();
  }
  void TearDown() override {
    doc.reset();
    AfxSetMainWnd(nullptr);
  }

  // The document's picture, w x h, colour(column, stored row).
  void SetPicture(int w, int h, const std::function<COLORREF(int, int)>& colour) {
    // The old image is deleted and the raw pointer handed to the document, which owns it from then
    // on; release happens only after the fill has succeeded.
    auto image = std::make_unique<CZnImage>(w, h);
    effectkit::FillPixels(*image, colour);
    delete doc->image;
    doc->image = image.release();
  }
  CZnImage& Picture() { return *doc->image; }

  // The script is queued to run inside the next modal loop, so it must end the dialog itself, by
  // EndDialog or a click on OK or Cancel; otherwise DoModal would not return. The return value is
  // the dialog's end code.
  INT_PTR Run(CDialog& dialog, std::function<void(CDialog&)> script) {
    driver.OnNextModal(std::move(script));
    return dialog.DoModal();
  }

  // Any nonzero BM_GETCHECK state counts as checked.
  static bool Checked(CDialog& d, int id) { return d.GetDlgItem(id)->SendMessage(BM_GETCHECK) != 0; }

  // Moves a slider to `pos` as the user does: a drag of its thumb, whose
  // release repaints. Where the drag's pixel grid cannot land on `pos`, the
  // arrow keys finish the move (they only echo) and the dialog is repainted
  // the way the release repaints it.
  void SetSlider(CDialog& d, int id, int pos) {
    CWnd* slider = d.GetDlgItem(id);
    ASSERT_TRUE(driver.DragSlider(slider, {pos}));
    int keys = 0;
    // The key budget of 600 exceeds the widest range used here (-255..255, 510 steps), so a slider
    // that cannot move fails instead of looping forever.
    for (int now = SliderPos(d, id); now != pos; now = SliderPos(d, id), ++keys) {
      ASSERT_LT(keys, 600) << "slider " << id << " cannot reach " << pos;
      ASSERT_TRUE(driver.PressKey(slider, now < pos ? VK_RIGHT : VK_LEFT));
    }
    if (keys > 0) {
      // A 1 x 1 invalidation plus a pump is enough to run the dialog's paint, which redraws the
      // preview from the current positions.
      CRect corner(0, 0, 1, 1);
      d.InvalidateRect(&corner, TRUE);
      driver.Pump();
    }
  }

  // The preview frame's pixels over the picture (which is smaller than the
  // frame, so the region is the whole picture), row by row from the top.
  std::vector<COLORREF> Preview(CDialog& d) {
    // The block read is the picture's size, and the picture is always smaller than the frame.
    return effectkit::ReadBlock(driver, d.GetDlgItem(IDC_EFFECT_PREVIEW), Picture().width, Picture().height);
  }
  // The source pixel each preview pixel shows (column x, stored row h - 1 -
  // y), through `fn`.
  std::vector<COLORREF> Expected(const std::function<COLORREF(Rgb)>& fn) {
    const CZnImage& image = Picture();
    std::vector<COLORREF> out;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        // Preview rows run top-down while the image's stored rows run bottom-up, so preview row y
        // shows stored row h - 1 - y.
        const int r = image.height - 1 - y;
        auto byte = [&](int channel) { return effectkit::PlaneByte(image, image.pixels, x, r, channel); };
        // Plane channel 2 is read as red and 0 as blue, so the plane is stored blue first.
        out.push_back(fn({byte(2), byte(1), byte(0)}));
      }
    return out;
  }
  // Preview pixel of the picture's pixel at column x, stored row r.
  COLORREF PreviewAt(CDialog& d, int x, int r) {
    // Converts a stored row to the preview's top-down row, the same flip Expected uses.
    return driver.Pixel(d.GetDlgItem(IDC_EFFECT_PREVIEW), x, Picture().height - 1 - r);
  }
  // The preview pixel of grey g of the ramp picture.
  COLORREF RampPreview(CDialog& d, int g) { return PreviewAt(d, g % 64, g / 64); }

  // Members are destroyed in reverse order, so the document and the main window go first, then the
  // environment is restored, and the temporary directories are removed last.
  TempDir config{"lumareth-config"};
  TempDir cache{"lumareth-cache"};
  ScopedEnv env;
  Driver driver;
  CWnd main;
  std::unique_ptr<CTessalyDoc> doc;
};

// The three tables are indexed by row 0..2, so slider, label and echo of one row share an index.
const int kColorSliders[3] = {IDC_COLOR_SLIDER1, IDC_COLOR_SLIDER2, IDC_COLOR_SLIDER3};
const int kColorLabels[3] = {IDC_COLOR_LABEL1, IDC_COLOR_LABEL2, IDC_COLOR_LABEL3};
const int kColorEchoes[3] = {IDC_COLOR_ECHO1, IDC_COLOR_ECHO2, IDC_COLOR_ECHO3};

}  // namespace

// ---- Colour adjustment --------------------------------------------------------------------------

TEST_F(ColorToneDialogs, ColorAdjustOpensWithTheTextsRangesAndPositionsOfItsMode) {
  // A fresh dialog is opened for each mode because the mode is set before DoModal and decides the
  // texts, ranges and start positions at opening.
  SetPicture(16, 16, Varied);
  struct Case {
    int mode;
    std::string caption;
    std::vector<std::string> labels;
    int minimum[3], maximum[3], start[3];
    std::vector<std::string> echoes;
  };
  // Mode 4 starts all three sliders at 128 and mode 5 at 10, which the gamma echo shows as "1.0";
  // every other listed mode starts at 0.
  const Case cases[] = {
      {1, "カラーバランス", {"シアン～赤", "マゼンダ～緑", "黄色～青"}, {-255, -255, -255}, {255, 255, 255},
       {0, 0, 0}, {"0", "0", "0"}},
      {2, "シアン・マゼンダ・イエロー\u3000カラー調整", {"   C", "   M", "   Y"}, {-100, -100, -100},
       {100, 100, 100}, {0, 0, 0}, {"0", "0", "0"}},
      {3, "色相・彩度・輝度", {"色相", "彩度", "輝度"}, {-180, -255, -255}, {180, 255, 255}, {0, 0, 0},
       {"0", "0", "0"}},
      {4, "平均色調整", {"   R", "   G", "   B"}, {0, 0, 0}, {255, 255, 255}, {128, 128, 128},
       {"128", "128", "128"}},
      {5, "ガンマ補正", {"   R", "   G", "   B"}, {5, 5, 5}, {50, 50, 50}, {10, 10, 10}, {"1.0", "1.0", "1.0"}},
      // Outside 1 to 5: the template's texts and the slider's own range.
      {0, "ﾀﾞｲｱﾛｸﾞ", {"1234", "1234", "1234"}, {0, 0, 0}, {100, 100, 100}, {0, 0, 0}, {"0", "0", "0"}},
      {6, "ﾀﾞｲｱﾛｸﾞ", {"1234", "1234", "1234"}, {0, 0, 0}, {100, 100, 100}, {0, 0, 0}, {"0", "0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CColorAdjustDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(d.GetDlgItemText(kColorLabels[row]), c.labels[static_cast<std::size_t>(row)]);
        EXPECT_EQ(SliderMin(d, kColorSliders[row]), c.minimum[row]);
        EXPECT_EQ(SliderMax(d, kColorSliders[row]), c.maximum[row]);
        EXPECT_EQ(SliderPos(d, kColorSliders[row]), c.start[row]);
        EXPECT_EQ(d.GetDlgItemText(kColorEchoes[row]), c.echoes[static_cast<std::size_t>(row)]);
      }
      // The preview offsets are expected to start at 0 in every mode.
      EXPECT_EQ(dlg.previewX, 0);
      EXPECT_EQ(dlg.previewY, 0);
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(ColorToneDialogs, ColorAdjustTemplateShowsThreeRowsAndHidesTheRest) {
  SetPicture(8, 8, Varied);
  CColorAdjustDlg dlg;
  dlg.mode = 1;
  Run(dlg, [&](CDialog& d) {
    auto shown = [&](int id) { return (d.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
    // The first list must be visible and the second hidden after opening in mode 1.
    for (int id : {1063, 1064, 1066, 1067, 1068, 1069, 1070, 1071, 1055, 1056, 1057, 1072, IDOK, IDCANCEL})
      EXPECT_TRUE(shown(id)) << id;
    for (int id : {1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081, 1196, 1197, 1198})
      EXPECT_FALSE(shown(id)) << id;
    EXPECT_EQ(d.GetDlgItemText(IDC_COLOR_RESET), "リセット");
    EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "ｷｬﾝｾﾙ");
    // The frames keep their sizes in dialog units: 168 x 107 and 127 x 106.
    CRect preview, overview;
    d.GetDlgItem(IDC_EFFECT_PREVIEW)->GetClientRect(&preview);
    d.GetDlgItem(IDC_EFFECT_OVERVIEW)->GetClientRect(&overview);
    // Each pixel size is 1.5 times the unit size given above, rounded: 168 → 252, 107 → 160.5 →
    // 161, 127 → 190.5 → 191, 106 → 159.
    EXPECT_EQ(preview.Width(), 252);
    EXPECT_EQ(preview.Height(), 161);
    EXPECT_EQ(overview.Width(), 191);
    EXPECT_EQ(overview.Height(), 159);
    d.EndDialog(IDCANCEL);
  });
}

// In mode 5 the echo shows the position divided by ten with one decimal, for example 25 → "2.5"
// and 50 → "5.0".
TEST_F(ColorToneDialogs, GammaEchoesShowTenths) {
  SetPicture(8, 8, Varied);
  CColorAdjustDlg dlg;
  dlg.mode = 5;
  Run(dlg, [&](CDialog& d) {
    const struct {
      int row, pos;
      const char* echo;
    } cases[] = {{0, 5, "0.5"}, {0, 25, "2.5"}, {1, 50, "5.0"}, {2, 7, "0.7"}, {2, 12, "1.2"}, {2, 10, "1.0"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.pos);
      SetSlider(d, kColorSliders[c.row], c.pos);
      EXPECT_EQ(d.GetDlgItemText(kColorEchoes[c.row]), c.echo);
    }
    d.EndDialog(IDCANCEL);
  });
  // The echo in the other modes is plain decimal.
  EXPECT_EQ(CColorAdjustDlg::EchoText(1, -255), "-255");
  EXPECT_EQ(CColorAdjustDlg::EchoText(3, 7), "7");
}

TEST_F(ColorToneDialogs, ColorAdjustPreviewFollowsTheFormulaOfEachMode) {
  // Each case opens its own dialog over the same 40 x 36 picture and compares the whole preview
  // with the reference formula.
  SetPicture(40, 36, Varied);
  const struct {
    int mode;
    int s[3];
  } cases[] = {
      {1, {40, -60, 100}}, {2, {30, -20, 50}}, {3, {90, -40, 30}}, {3, {-150, 70, -45}},
      {4, {60, 200, 100}}, {5, {7, 25, 40}},  {0, {20, 30, 40}},
  };
  // The picture's own channel means, as the average-colour preview moves them.
  std::int64_t sum[3] = {0, 0, 0};
  // The means are read through Expected so they use the same channel order as the preview; integer
  // division truncates them, as mode 4 expects.
  for (COLORREF c : Expected([](Rgb c) { return Join(c); })) {
    sum[0] += GetRValue(c);
    sum[1] += GetGValue(c);
    sum[2] += GetBValue(c);
  }
  const int mean[3] = {static_cast<int>(sum[0] / (40 * 36)), static_cast<int>(sum[1] / (40 * 36)),
                       static_cast<int>(sum[2] / (40 * 36))};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CColorAdjustDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      // The preview at opening is kept so that, for every mode but 0, a change can be shown; mode
      // 0 leaves the preview as the source.
      const std::vector<COLORREF> before = Preview(d);
      for (int row = 0; row < 3; ++row) SetSlider(d, kColorSliders[row], c.s[row]);
      EXPECT_EQ(Preview(d), Expected([&](Rgb p) { return Join(ExpectedColorAdjust(c.mode, c.s, mean, p)); }));
      if (c.mode != 0) {
        EXPECT_NE(Preview(d), before);
      }
      d.EndDialog(IDCANCEL);
    });
  }
}

// Each case fills a uniform 4 x 4 picture, so every preview pixel must equal one value, within the
// case's tolerance.
TEST_F(ColorToneDialogs, ColorAdjustWorkedValues) {
  struct Case {
    const char* name;
    int mode;
    int s[3];
    COLORREF in;
    COLORREF out;
    int tolerance;
  };
  const Case cases[] = {
      // Balance at (255, 0, -255): red saturates, green stays, blue goes.
      {"balance", 1, {255, 0, -255}, RGB(10, 77, 250), RGB(255, 77, 0), 0},
      // C = 100: red falls by 300, green and blue rise by 100.
      {"cyan", 2, {100, 0, 0}, RGB(250, 40, 200), RGB(0, 140, 255), 0},
      // Half a turn of hue: pure red becomes a cyan of luma and chroma kept.
      {"hue 180", 3, {180, 0, 0}, RGB(255, 0, 0), RGB(0, 153, 153), 1},
      // No chroma left: the grey of the luma (0.3 × 200 + 0.59 × 100 + 0.11 × 50 = 124.5).
      {"saturation -255", 3, {0, -255, 0}, RGB(200, 100, 50), RGB(124, 124, 124), 0},
      // The luma raised to 255 turns a grey white (a grey's chroma is not
      // exactly 0, hence the one level).
      {"luma 255", 3, {0, 0, 255}, RGB(90, 90, 90), RGB(255, 255, 255), 1},
      // Gamma 1.0 is not the identity where the truncation bites: 33 → 32.
      {"gamma 1.0", 5, {10, 10, 10}, RGB(33, 0, 37), RGB(32, 0, 36), 0},
      // Gamma 5.0 raises (255 (c / 255)^0.2), 0.5 lowers (exponent 2).
      {"gamma 5.0", 5, {50, 50, 50}, RGB(64, 64, 64), RGB(193, 193, 193), 0},
      {"gamma 0.5", 5, {5, 5, 5}, RGB(128, 128, 128), RGB(64, 64, 64), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPicture(4, 4, [&](int, int) { return c.in; });
    CColorAdjustDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      for (int row = 0; row < 3; ++row) SetSlider(d, kColorSliders[row], c.s[row]);
      for (COLORREF got : Preview(d)) {
        // A tolerance of 1 covers the hue and luma cases, whose trigonometry can land a level
        // either side.
        EXPECT_NEAR(GetRValue(got), GetRValue(c.out), c.tolerance);
        EXPECT_NEAR(GetGValue(got), GetGValue(c.out), c.tolerance);
        EXPECT_NEAR(GetBValue(got), GetBValue(c.out), c.tolerance);
      }
      d.EndDialog(IDCANCEL);
    });
  }
}

// At gamma 1.0 every grey of the ramp must come out either unchanged or one lower, and the set of
// lowered greys must match the reference exactly.
TEST_F(ColorToneDialogs, GammaOneDiffersFromTheSourceOnlyWhereTheTruncationBites) {
  SetPicture(64, 4, Ramp);
  CColorAdjustDlg dlg;
  dlg.mode = 5;
  Run(dlg, [&](CDialog& d) {
    std::vector<int> lowered;
    for (int g = 0; g < 256; ++g) {
      const int got = GetRValue(RampPreview(d, g));
      EXPECT_TRUE(got == g || got == g - 1) << g;
      if (got != g) lowered.push_back(g);
    }
    std::vector<int> expected;
    const int s[3] = {10, 10, 10};
    const int none[3] = {0, 0, 0};
    for (int g = 0; g < 256; ++g)
      if (ExpectedColorAdjust(5, s, none, {g, g, g}).r != g) expected.push_back(g);
    EXPECT_EQ(lowered, expected);
    // An empty set would mean the reference and the dialog both act as the identity, so the test
    // insists the lowering is actually observed.
    EXPECT_FALSE(lowered.empty());
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColorToneDialogs, AverageColourMovesTheMeansOfThePictureTakenWhenTheDialogOpens) {
  // Means (100.5, 150, 200): the red mean truncates to 100.
  SetPicture(6, 4, [](int x, int) { return x % 2 == 0 ? RGB(90, 140, 190) : RGB(111, 160, 210); });
  // A base plane of another colour must not count.
  Picture().CopyPixelsToBase();
  Picture().FillBase(0, 0, 0);
  CColorAdjustDlg dlg;
  dlg.mode = 4;
  Run(dlg, [&](CDialog& d) {
    // At 128, 128, 128: +28, -22, -72.
    EXPECT_EQ(Preview(d), Expected([](Rgb c) {
                // With all sliders at 128: 90 - 100 + 128 = 118, 140 - 150 + 128 = 118, 190 - 200
                // + 128 = 118, and for the other colour 139, 138 and 138.
                return c.r == 90 ? RGB(118, 118, 118) : RGB(139, 138, 138);
              }));
    // The picture changes under the open dialog: the means stay those of
    // the opening.
    Picture().FillColor(50, 50, 50);
    SetSlider(d, IDC_COLOR_SLIDER1, 140);
    // After the fill, red is 50 - 100 + 140 = 90, green 50 - 150 + 128 = 28, and blue 50 - 200 +
    // 128 = -22, which clamps to 0.
    EXPECT_EQ(Preview(d), Expected([](Rgb) { return RGB(50 - 100 + 140, 50 - 150 + 128, 0); }));
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColorToneDialogs, ResetRestoresTheStartPositionsAndRecomputes) {
  SetPicture(12, 10, Varied);
  const struct {
    int mode;
    int moved[3];
    int start[3];
  } cases[] = {{1, {-100, 50, 200}, {0, 0, 0}}, {5, {6, 30, 45}, {10, 10, 10}}, {3, {120, -30, 80}, {0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CColorAdjustDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      const std::string caption = d.GetWindowText();
      const std::vector<COLORREF> atStart = Preview(d);
      for (int row = 0; row < 3; ++row) SetSlider(d, kColorSliders[row], c.moved[row]);
      EXPECT_NE(Preview(d), atStart);
      EXPECT_TRUE(driver.Click(&d, IDC_COLOR_RESET));
      // None of the modes tested here uses the means, so zeros are passed.
      const int none[3] = {0, 0, 0};
      for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(SliderPos(d, kColorSliders[row]), c.start[row]);
        EXPECT_EQ(d.GetDlgItemText(kColorEchoes[row]), CColorAdjustDlg::EchoText(c.mode, c.start[row]));
      }
      EXPECT_EQ(Preview(d), Expected([&](Rgb p) { return Join(ExpectedColorAdjust(c.mode, c.start, none, p)); }));
      EXPECT_EQ(d.GetWindowText(), caption);
      d.EndDialog(IDCANCEL);
    });
  }
  // Outside 1 to 5 the reset sets nothing.
  CColorAdjustDlg other;
  // The dialog is opened without a mode set; the reset must leave both the moved position and the
  // 0..100 range as they were.
  Run(other, [&](CDialog& d) {
    SetSlider(d, IDC_COLOR_SLIDER2, 30);
    EXPECT_TRUE(driver.Click(&d, IDC_COLOR_RESET));
    EXPECT_EQ(SliderPos(d, IDC_COLOR_SLIDER2), 30);
    EXPECT_EQ(SliderMax(d, IDC_COLOR_SLIDER2), 100);
    d.EndDialog(IDCANCEL);
  });
}

// OK hands back the three slider positions in value1 to value3; Cancel leaves them at 0 even after
// a slider has moved.
TEST_F(ColorToneDialogs, ColorAdjustOkGivesThePositionsAndCancelNothing) {
  SetPicture(8, 8, Varied);
  CColorAdjustDlg ok;
  ok.mode = 3;
  EXPECT_EQ(Run(ok, [&](CDialog& d) {
              SetSlider(d, IDC_COLOR_SLIDER1, -120);
              SetSlider(d, IDC_COLOR_SLIDER2, 77);
              SetSlider(d, IDC_COLOR_SLIDER3, -3);
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(ok.value1, -120);
  EXPECT_EQ(ok.value2, 77);
  EXPECT_EQ(ok.value3, -3);

  CColorAdjustDlg cancelled;
  cancelled.mode = 4;
  EXPECT_EQ(Run(cancelled, [&](CDialog& d) {
              SetSlider(d, IDC_COLOR_SLIDER1, 30);
              driver.Click(&d, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(cancelled.value1, 0);
  EXPECT_EQ(cancelled.value2, 0);
  EXPECT_EQ(cancelled.value3, 0);
}

// ---- Tone adjustment ------------------------------------------------------------------------------

TEST_F(ColorToneDialogs, ToneAdjustOpensWithTheTextsRangeAndPositionOfItsMode) {
  SetPicture(16, 16, Varied);
  const struct {
    int mode;
    const char* caption;
    const char* label;
    int minimum, maximum, start;
  } cases[] = {
      {1, "コントラスト", "", -100, 100, 0},     {2, "明るさ", "", -100, 100, 0},
      {3, "ポスタリゼーション", "階調数", 2, 10, 4}, {4, "二階調", "閾値", 0, 255, 128},
      {0, "W", "Static", 0, 100, 0},              {5, "W", "Static", 0, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CToneAdjustDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      EXPECT_EQ(d.GetDlgItemText(IDC_TONE_LABEL), c.label);
      EXPECT_EQ(SliderMin(d, IDC_TONE_SLIDER), c.minimum);
      EXPECT_EQ(SliderMax(d, IDC_TONE_SLIDER), c.maximum);
      EXPECT_EQ(SliderPos(d, IDC_TONE_SLIDER), c.start);
      // The echo is the plain decimal position, here the start value.
      EXPECT_EQ(d.GetDlgItemText(IDC_TONE_ECHO), std::to_string(c.start));
      EXPECT_EQ(d.GetDlgItem(IDC_TONE_UPDOWN)->GetStyle() & WS_VISIBLE, 0u);
      EXPECT_EQ(d.GetDlgItem(IDC_TONE_SPARE)->GetStyle() & WS_VISIBLE, 0u);
      CRect preview, overview;
      d.GetDlgItem(IDC_EFFECT_PREVIEW)->GetClientRect(&preview);
      d.GetDlgItem(IDC_EFFECT_OVERVIEW)->GetClientRect(&overview);
      // The same 1.5 scale from dialog units applies here: 170 x 153 → 255 x 229.5 → 230.
      EXPECT_EQ(preview.Size(), CSize(255, 230));  // 170 x 153 units
      EXPECT_EQ(overview.Size(), CSize(204, 171));  // 136 x 114 units
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(ColorToneDialogs, TonePreviewFollowsTheFormulaOfEachMode) {
  SetPicture(40, 36, Varied);
  const struct {
    int mode, v;
  } cases[] = {{1, 37}, {1, -64}, {2, 45}, {2, -70}, {3, 3}, {3, 7}, {4, 90}, {0, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " at " << c.v);
    CToneAdjustDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      SetSlider(d, IDC_TONE_SLIDER, c.v);
      EXPECT_EQ(d.GetDlgItemText(IDC_TONE_ECHO), std::to_string(c.v));
      EXPECT_EQ(Preview(d), Expected([&](Rgb p) { return ExpectedTonePixel(c.mode, c.v, p); }));
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(ColorToneDialogs, ToneWorkedValues) {
  // Every grey appears exactly once in the ramp, so each pair below can be read at
  // RampPreview(grey).
  SetPicture(64, 4, Ramp);
  struct Case {
    int mode, v;
    std::vector<std::pair<int, int>> greys;  // in, out
  };
  const Case cases[] = {
      // Opening in modes 1 and 2: the source.
      {1, 0, {{0, 0}, {77, 77}, {255, 255}}},
      {2, 0, {{0, 0}, {200, 200}}},
      // Contrast 100: levels up to 100 go to 0, from 155 on to 255; 128 →
      // trunc(255 / 55 × 28) = 129.
      {1, 100, {{0, 0}, {100, 0}, {101, 4}, {128, 129}, {154, 250}, {155, 255}, {255, 255}}},
      // Contrast -100: f = 255 / 455.
      {1, -100, {{0, 56}, {255, 198}}},
      {2, -100, {{0, 0}, {100, 0}, {101, 1}, {150, 50}, {255, 155}}},
      // Posterize to 4: 63, 126, 189 and 255; to 10: bands of 25.
      {3, 4, {{0, 63}, {62, 63}, {63, 126}, {125, 126}, {126, 189}, {188, 189}, {189, 255}, {255, 255}}},
      {3, 10, {{0, 25}, {24, 25}, {25, 50}, {224, 225}, {225, 255}, {255, 255}}},
      // Two-tone at 128: a grey of 127 black, of 129 white, 128 itself black.
      {4, 128, {{127, 0}, {128, 0}, {129, 255}}},
      // At 127 the grey 128 (luma 127.99999999999999) is white.
      {4, 127, {{127, 0}, {128, 255}}},
      {4, 0, {{0, 0}, {1, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " at " << c.v);
    CToneAdjustDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      SetSlider(d, IDC_TONE_SLIDER, c.v);
      // The ramp's pixels are grey and every formula used here treats the three channels alike, so
      // the output is grey too.
      for (const auto& [in, out] : c.greys) EXPECT_EQ(RampPreview(d, in), Grey(out)) << in;
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(ColorToneDialogs, PosterizeGivesExactlyItsLevels) {
  SetPicture(64, 4, Ramp);
  const struct {
    int n;
    std::vector<int> levels;
  } cases[] = {{2, {127, 255}}, {4, {63, 126, 189, 255}}, {10, {25, 50, 75, 100, 125, 150, 175, 200, 225, 255}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    CToneAdjustDlg dlg;
    dlg.mode = 3;
    Run(dlg, [&](CDialog& d) {
      SetSlider(d, IDC_TONE_SLIDER, c.n);
      std::vector<int> seen;
      // The ramp ascends and the mapping never decreases, so collapsing equal neighbours lists
      // each level once and in order.
      for (int g = 0; g < 256; ++g) {
        const int level = GetRValue(RampPreview(d, g));
        if (seen.empty() || seen.back() != level) seen.push_back(level);
      }
      EXPECT_EQ(seen, c.levels);
      d.EndDialog(IDCANCEL);
    });
  }
}

// OK returns the slider position in value; Cancel leaves it at 0.
TEST_F(ColorToneDialogs, ToneOkGivesThePositionAndCancelNothing) {
  SetPicture(8, 8, Varied);
  CToneAdjustDlg ok;
  ok.mode = 1;
  EXPECT_EQ(Run(ok, [&](CDialog& d) {
              SetSlider(d, IDC_TONE_SLIDER, -42);
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(ok.value, -42);

  CToneAdjustDlg cancelled;
  cancelled.mode = 4;
  EXPECT_EQ(Run(cancelled, [&](CDialog& d) { driver.Click(&d, IDCANCEL); }), IDCANCEL);
  EXPECT_EQ(cancelled.value, 0);
}

// ---- Histogram correction ---------------------------------------------------------------------

namespace {

// 64 x 64: half black (bin 0, left out of the scale), a quarter grey 100
// (the largest inner bin, 3 × 1024), an eighth (150, 60, 60) and an eighth
// (200, 200, 30).
COLORREF Histogrammed(int x, int r) {
  if (r < 32) return RGB(0, 0, 0);
  if (r < 48) return RGB(100, 100, 100);
  return x < 32 ? RGB(150, 60, 60) : RGB(200, 200, 30);
}

}  // namespace

TEST_F(ColorToneDialogs, HistogramOpensWithRgbAndTheFullRange) {
  SetPicture(24, 20, Varied);
  CHistogramCorrectionDlg dlg;
  // channel starts at -1 before the dialog opens, and Cancel leaves it there.
  EXPECT_EQ(dlg.channel, -1);
  Run(dlg, [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "ヒストグラム補正");
    EXPECT_TRUE(Checked(d, IDC_HISTOGRAM_RGB));
    for (int id : {IDC_HISTOGRAM_R, IDC_HISTOGRAM_G, IDC_HISTOGRAM_B}) EXPECT_FALSE(Checked(d, id));
    for (int id : {IDC_HISTOGRAM_MIN_SLIDER, IDC_HISTOGRAM_MAX_SLIDER}) {
      EXPECT_EQ(SliderMin(d, id), 0);
      EXPECT_EQ(SliderMax(d, id), 255);
    }
    EXPECT_EQ(SliderPos(d, IDC_HISTOGRAM_MIN_SLIDER), 0);
    EXPECT_EQ(SliderPos(d, IDC_HISTOGRAM_MAX_SLIDER), 255);
    EXPECT_EQ(d.GetDlgItemText(IDC_HISTOGRAM_MIN_ECHO), "0");
    EXPECT_EQ(d.GetDlgItemText(IDC_HISTOGRAM_MAX_ECHO), "255");
    EXPECT_EQ(d.GetDlgItemText(IDC_HISTOGRAM_MIN_LABEL), "最小値");
    EXPECT_EQ(d.GetDlgItemText(IDC_HISTOGRAM_MAX_LABEL), "最大値");
    // 0..255 onto itself.
    EXPECT_EQ(Preview(d), Expected([](Rgb c) { return Join(c); }));
    CRect preview, overview, graph;
    d.GetDlgItem(IDC_EFFECT_PREVIEW)->GetClientRect(&preview);
    d.GetDlgItem(IDC_EFFECT_OVERVIEW)->GetClientRect(&overview);
    d.GetDlgItem(IDC_HISTOGRAM_GRAPH)->GetClientRect(&graph);
    EXPECT_EQ(preview.Size(), CSize(225, 159));  // 150 x 106 units
    EXPECT_EQ(overview.Size(), CSize(225, 159));
    // 172 x 128 units: every one of the 256 bars and both level lines at
    // their ends fall inside the frame.
    EXPECT_EQ(graph.Size(), CSize(258, 192));
    EXPECT_GE((graph.Width() - 255) / 2, 1);
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColorToneDialogs, LevelsPreviewStretchesTheCheckedChannels) {
  // Red a grey ramp, green its reverse, blue a third pattern.
  SetPicture(64, 4, [](int x, int r) {
    const int g = 64 * r + x;
    // Red rises, green falls and blue repeats in steps of 7 modulo 256, so a channel changed by
    // mistake shows up in the comparison.
    return RGB(g, 255 - g, (g * 7) % 256);
  });
  const struct {
    int radio, lo, hi;
  } cases[] = {
      {IDC_HISTOGRAM_RGB, 64, 192}, {IDC_HISTOGRAM_RGB, 100, 100}, {IDC_HISTOGRAM_RGB, 192, 64},
      {IDC_HISTOGRAM_R, 30, 220},   {IDC_HISTOGRAM_G, 0, 100},     {IDC_HISTOGRAM_B, 200, 201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radio << ": " << c.lo << ".." << c.hi);
    CHistogramCorrectionDlg dlg;
    Run(dlg, [&](CDialog& d) {
      EXPECT_TRUE(driver.Click(&d, c.radio));
      SetSlider(d, IDC_HISTOGRAM_MIN_SLIDER, c.lo);
      SetSlider(d, IDC_HISTOGRAM_MAX_SLIDER, c.hi);
      const bool all = c.radio == IDC_HISTOGRAM_RGB;
      EXPECT_EQ(Preview(d), Expected([&](Rgb p) {
                  return RGB(all || c.radio == IDC_HISTOGRAM_R ? ExpectedLevels(p.r, c.lo, c.hi) : p.r,
                             all || c.radio == IDC_HISTOGRAM_G ? ExpectedLevels(p.g, c.lo, c.hi) : p.g,
                             all || c.radio == IDC_HISTOGRAM_B ? ExpectedLevels(p.b, c.lo, c.hi) : p.b);
                }));
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(ColorToneDialogs, LevelsWorkedValues) {
  const struct {
    int lo, hi;
    std::vector<std::pair<int, int>> values;  // in, out
  } cases[] = {
      // 255 / 128 × 64 = 127.5.
      {64, 192, {{0, 0}, {64, 0}, {65, 1}, {128, 127}, {191, 253}, {192, 255}, {255, 255}}},
      // Equal bounds: above lo 255, else 0 (never NaN).
      {100, 100, {{0, 0}, {100, 0}, {101, 255}, {255, 255}}},
      {0, 0, {{0, 0}, {1, 255}}},
      {255, 255, {{254, 0}, {255, 0}}},
      // Inverted between the bounds.
      {192, 64, {{255, 0}, {192, 0}, {128, 127}, {64, 255}, {0, 255}}},
      // Single precision: 255 / 100 × 100 is 254.99999999999997 in double.
      {0, 100, {{100, 255}, {99, 252}}},
      {0, 105, {{21, 51}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    for (const auto& [in, out] : c.values) EXPECT_EQ(CHistogramCorrectionDlg::LevelsValue(in, c.lo, c.hi), out) << in;
  }
  // The same through the dialog, on the grey ramp.
  SetPicture(64, 4, Ramp);
  CHistogramCorrectionDlg dlg;
  Run(dlg, [&](CDialog& d) {
    SetSlider(d, IDC_HISTOGRAM_MIN_SLIDER, 64);
    SetSlider(d, IDC_HISTOGRAM_MAX_SLIDER, 192);
    EXPECT_EQ(RampPreview(d, 128), Grey(127));
    EXPECT_EQ(RampPreview(d, 64), Grey(0));
    EXPECT_EQ(RampPreview(d, 192), Grey(255));
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColorToneDialogs, HistogramGraphDrawsTheChosenCountsAndTheLevelLines) {
  SetPicture(64, 64, Histogrammed);
  int red[256] = {}, green[256] = {}, blue[256] = {};
  for (int r = 0; r < 64; ++r)
    for (int x = 0; x < 64; ++x) {
      const COLORREF c = Histogrammed(x, r);
      ++red[GetRValue(c)];
      ++green[GetGValue(c)];
      ++blue[GetBValue(c)];
    }
  // With all three channels summed, grey 100 has 3 × 1024 in bin 100, the largest of bins 1 to
  // 254; the same m serves as the scale for the single-channel views too.
  const double m = 3 * 1024;  // grey 100; bin 0 (3 × 2048) does not count
  CHistogramCorrectionDlg dlg;
  Run(dlg, [&](CDialog& d) {
    CWnd* graph = d.GetDlgItem(IDC_HISTOGRAM_GRAPH);
    CRect client;
    graph->GetClientRect(&client);
    const int cw = client.Width();
    const int ch = client.Height();
    // The graph's horizontal offset, so bin i is drawn at column off + i.
    const int off = (cw - 255) / 2;
    // The bounds 64 and 192 place the two level lines at columns off + 64 and off + 192.
    SetSlider(d, IDC_HISTOGRAM_MIN_SLIDER, 64);
    SetSlider(d, IDC_HISTOGRAM_MAX_SLIDER, 192);
    const struct {
      int radio;
      std::function<int(int)> value;
    } channels[] = {
        {IDC_HISTOGRAM_RGB, [&](int i) { return red[i] + green[i] + blue[i]; }},
        {IDC_HISTOGRAM_R, [&](int i) { return red[i]; }},
        {IDC_HISTOGRAM_G, [&](int i) { return green[i]; }},
        {IDC_HISTOGRAM_B, [&](int i) { return blue[i]; }},
    };
    for (const auto& channel : channels) {
      SCOPED_TRACE(channel.radio);
      EXPECT_TRUE(driver.Click(&d, channel.radio));
      // Every column inside the frame: a bar from row ch - 2 up to (not
      // including) its top, white above; the level lines dotted grey over it.
      for (int x = 1; x <= cw - 2; ++x) {
        const int bin = x - off;
        const bool line = bin == 64 || bin == 192;
        int top = ch - 2;
        if (bin >= 0 && bin <= 255) {
          // A count of m gives top 0, so the bar fills rows 1..ch - 2; a count of 0 leaves top at
          // ch - 2, and no row satisfies y > top, so no bar is drawn. Counts above m are cut at 0.
          top = Trunc((ch - 2) - channel.value(bin) / static_cast<double>(static_cast<float>(m)) * (ch - 2));
          if (top < 0) top = 0;
        }
        for (int y = 1; y <= ch - 2; ++y) {
          COLORREF want = y > top ? RGB(0, 0, 0) : RGB(255, 255, 255);
          // The level line is grey on rows at an even distance from the bottom row ch - 2 and
          // white on the rest, drawn over whatever bar is in that column.
          if (line) want = (ch - 2 - y) % 2 == 0 ? RGB(128, 128, 128) : RGB(255, 255, 255);
          if (driver.Pixel(graph, x, y) != want) {
            ADD_FAILURE() << "bin " << bin << " row " << y;
            // Pushing both indices past their limits ends both loops after the first wrong pixel,
            // so one failure is reported for each channel.
            y = ch;
            x = cw;
          }
        }
      }
    }
    // The largest inner bin reaches row 1; bin 60's two thirds less.
    EXPECT_TRUE(driver.Click(&d, IDC_HISTOGRAM_RGB));
    // Bin 60 holds 512 green and 512 blue, a third of m, so its bar stops well below row 1.
    EXPECT_EQ(driver.Pixel(graph, off + 100, 1), RGB(0, 0, 0));
    EXPECT_EQ(driver.Pixel(graph, off + 60, 1), RGB(255, 255, 255));
    // The black frame stays.
    EXPECT_EQ(driver.Pixel(graph, 0, 5), RGB(0, 0, 0));
    EXPECT_EQ(driver.Pixel(graph, 5, ch - 1), RGB(0, 0, 0));
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColorToneDialogs, HistogramWithoutInnerValuesDrawsNoBars) {
  // Every value 0 or 255: bins 1 to 254 are empty and the scale is 0.
  SetPicture(16, 16, [](int x, int r) { return (x + r) % 2 ? RGB(255, 0, 255) : RGB(0, 255, 0); });
  CHistogramCorrectionDlg dlg;
  Run(dlg, [&](CDialog& d) {
    SetSlider(d, IDC_HISTOGRAM_MIN_SLIDER, 90);
    SetSlider(d, IDC_HISTOGRAM_MAX_SLIDER, 90);
    CWnd* graph = d.GetDlgItem(IDC_HISTOGRAM_GRAPH);
    CRect client;
    graph->GetClientRect(&client);
    const int off = (client.Width() - 255) / 2;
    for (int x = 1; x <= client.Width() - 2; ++x) {
      // With both bounds at 90 there is a single level line, at column off + 90, which is checked
      // separately.
      if (x == off + 90) continue;
      for (int y = 1; y <= client.Height() - 2; ++y)
        if (driver.Pixel(graph, x, y) != RGB(255, 255, 255)) {
          ADD_FAILURE() << "column " << x << " row " << y;
          y = client.Height();
          x = client.Width();
        }
    }
    // The bottom row is at distance 0 from ch - 2, an even distance, so the dotted line starts
    // grey there.
    EXPECT_EQ(driver.Pixel(graph, off + 90, client.Height() - 2), RGB(128, 128, 128));
    // Equal bounds: 0 stays 0, 255 stays 255.
    EXPECT_EQ(Preview(d), Expected([](Rgb c) { return Join(c); }));
    d.EndDialog(IDCANCEL);
  });
  // With every bin empty the scale is 0, and BarTop with a scale of 0 gives ch - 2, so no bar is
  // drawn.
  EXPECT_EQ(CHistogramCorrectionDlg::GraphScale(std::vector<int>(256, 0).data(), std::vector<int>(256, 0).data(),
                                                std::vector<int>(256, 0).data()),
            0);
}

TEST_F(ColorToneDialogs, HistogramGraphWaitsWhileTheRegionIsDragged) {
  SetPicture(64, 64, Histogrammed);
  CHistogramCorrectionDlg dlg;
  Run(dlg, [&](CDialog& d) {
    CWnd* graph = d.GetDlgItem(IDC_HISTOGRAM_GRAPH);
    CWnd* minSlider = d.GetDlgItem(IDC_HISTOGRAM_MIN_SLIDER);
    CRect client;
    graph->GetClientRect(&client);
    // The column of bin 51 on the bottom row, where the min level line's grey dot appears once the
    // graph is redrawn.
    const int x = (client.Width() - 255) / 2 + 51;
    const int y = client.Height() - 2;
    // A page with the keyboard: the echo follows, the graph not yet.
    ASSERT_TRUE(driver.PressKey(minSlider, VK_NEXT));
    ASSERT_EQ(SliderPos(d, IDC_HISTOGRAM_MIN_SLIDER), 51);
    EXPECT_EQ(d.GetDlgItemText(IDC_HISTOGRAM_MIN_ECHO), "51");
    EXPECT_EQ(driver.Pixel(graph, x, y), RGB(255, 255, 255));
    // Repaints during the drag leave the graph alone; the release draws it.
    CWnd* overview = d.GetDlgItem(IDC_EFFECT_OVERVIEW);
    // A press and move inside the overview drag the preview region; the graph must stay as it was
    // until the mouse is released.
    ASSERT_TRUE(driver.MouseDown(overview, CPoint(20, 100)));
    ASSERT_TRUE(driver.MouseMove(overview, CPoint(30, 90)));
    EXPECT_EQ(driver.Pixel(graph, x, y), RGB(255, 255, 255));
    ASSERT_TRUE(driver.MouseUp(overview, CPoint(30, 90)));
    EXPECT_EQ(driver.Pixel(graph, x, y), RGB(128, 128, 128));
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(ColorToneDialogs, HistogramBarArithmetic) {
  // ch = 100, M = 50: a bin of 25 ends at row 49 (draws 98..50); 0 draws
  // nothing; M reaches row 1; more than M is cut at the top.
  EXPECT_EQ(CHistogramCorrectionDlg::BarTop(25, 50, 100), 49);
  EXPECT_EQ(CHistogramCorrectionDlg::BarTop(0, 50, 100), 98);
  EXPECT_EQ(CHistogramCorrectionDlg::BarTop(50, 50, 100), 0);
  EXPECT_EQ(CHistogramCorrectionDlg::BarTop(500, 50, 100), 0);
  EXPECT_EQ(CHistogramCorrectionDlg::BarTop(500, 0, 100), 98);
  int red[256] = {}, green[256] = {}, blue[256] = {};
  red[0] = 1000;
  blue[255] = 900;
  red[1] = 3;
  green[1] = 4;
  blue[254] = 6;
  // Only bins 1 to 254 count, and each bin's three channels are summed: bin 1 gives 3 + 4 = 7 and
  // bin 254 gives 6, while the 1000 in bin 0 and the 900 in bin 255 are ignored.
  EXPECT_EQ(CHistogramCorrectionDlg::GraphScale(red, green, blue), 7);
}

// OK returns both level positions and the checked channel, with G as 2; Cancel leaves minimum and
// maximum at 0 and channel at -1.
TEST_F(ColorToneDialogs, HistogramOkGivesTheLevelsAndTheChannel) {
  SetPicture(8, 8, Varied);
  CHistogramCorrectionDlg ok;
  EXPECT_EQ(Run(ok, [&](CDialog& d) {
              EXPECT_TRUE(driver.Click(&d, IDC_HISTOGRAM_G));
              SetSlider(d, IDC_HISTOGRAM_MIN_SLIDER, 40);
              SetSlider(d, IDC_HISTOGRAM_MAX_SLIDER, 210);
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(ok.minimum, 40);
  EXPECT_EQ(ok.maximum, 210);
  EXPECT_EQ(ok.channel, 2);

  CHistogramCorrectionDlg cancelled;
  EXPECT_EQ(Run(cancelled, [&](CDialog& d) { driver.Click(&d, IDCANCEL); }), IDCANCEL);
  EXPECT_EQ(cancelled.minimum, 0);
  EXPECT_EQ(cancelled.maximum, 0);
  EXPECT_EQ(cancelled.channel, -1);
}

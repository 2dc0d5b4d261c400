/*
 * Builds the light, blinds, button-bevel and relief dialog templates, each held in a
 * function-local static built on the first call. The four light-diffusion templates come from
 * LightDiffusion, which varies only caption, size, preview size and slider labels; the others are
 * filled by lambdas. Slider and echo ids for generated rows come from kSliders and kEchoes by row
 * index, while the light-source and blinds templates name theirs directly. Buttons places OK and
 * Cancel from a given right edge and row. The relief dialogs share ReliefRows for their right-hand
 * sliders, and the chocolate-bar and cylinder dialogs also share FeedGroup.
 */
#include "res/effect_templates_light.h"

#include <string>
#include <vector>

#include "res/effect_resource.h"

using namespace lumareth::ui;

namespace {

DialogItemTemplate BlackFrame(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "Static", SS_BLACKFRAME, x, y, cx, cy);
}

// With the default ticks of 0, the slider has only TBS_BOTH and WS_TABSTOP; FeedGroup passes
// TBS_AUTOTICKS. The height is fixed at 14.
DialogItemTemplate Slider(int id, int x, int y, int cx, DWORD ticks = 0) {
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | ticks | WS_TABSTOP, x, y, cx, 14);
}

DialogItemTemplate Echo(int id, int x, int y, int cx) {
  return EDITTEXT(id, x, y, cx, 12, ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL);
}

// OK and Cancel side by side, the pair's right edge at `right`.
void Buttons(DialogTemplate& d, int right, int y) {
  // The pair spans right - 104..right: OK is 50 wide, then a 4-unit gap, then Cancel, which ends
  // at right. For the light-source dialog, right 330 gives OK 226..276 and Cancel 280..330.
  // WS_GROUP on OK starts a new group.
  d.items.push_back(DEFPUSHBUTTON("OK", IDOK, right - 104, y, 50, 14, WS_GROUP | WS_TABSTOP));
  d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, right - 50, y, 50, 14, WS_TABSTOP));
}

// A row of label, slider and echo.
void SliderRow(DialogTemplate& d, const char* label, int labelId, int sliderId, int echoId, int x, int y,
               int labelWidth, int sliderWidth) {
  // The label starts 3 units down; the slider follows the label with no gap, and the echo stands 2
  // units after the slider and 1 unit down. Example from blinds, x 166, label 26 and slider 84:
  // slider 192..276, echo 278..306, inside the 315-unit width.
  d.items.push_back(LTEXT(label, labelId, x, y + 3, labelWidth, 8));
  d.items.push_back(Slider(sliderId, x + labelWidth, y, sliderWidth));
  d.items.push_back(Echo(echoId, x + labelWidth + sliderWidth + 2, y + 1, 28));
}

// One entry per row index, five in each array; row n uses kSliders[n] and kEchoes[n].
constexpr int kSliders[5] = {IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2, IDC_LIGHT_SLIDER3, IDC_LIGHT_SLIDER4,
                             IDC_LIGHT_SLIDER5};
constexpr int kEchoes[5] = {IDC_LIGHT_ECHO1, IDC_LIGHT_ECHO2, IDC_LIGHT_ECHO3, IDC_LIGHT_ECHO4, IDC_LIGHT_ECHO5};

// A light-diffusion dialog: the preview frame (pw x ph) with the preview
// check, its progress bar and the warning under it; the overview (130 x 115)
// with the slider rows under it: the radius, the angles, the threshold.
DialogTemplate LightDiffusion(int id, const char* caption, int cx, int cy, int pw, int ph,
                              const std::vector<const char*>& labels) {
  DialogTemplate d;
  d.id = id;
  d.caption = caption;
  d.cx = cx;
  d.cy = cy;
  // The overview's left edge lies 8 units past the preview's right edge, 7 + pw; for the cloud
  // dialog, pw 107 gives ox 122 and an overview spanning 122..252 in a 263-unit width.
  const int ox = 7 + pw + 8;
  d.items = {
      BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, pw, ph),
      BlackFrame(IDC_EFFECT_OVERVIEW, ox, 7, 130, 115),
  };
  const int rows = static_cast<int>(labels.size());
  // Row n's top is 128 + 18n under the overview frame, which ends at 122; with a 24-unit label and
  // an 84-unit slider, the echo spans ox + 110..ox + 138, for example 232..260 in the cloud
  // dialog.
  for (int n = 0; n < rows; ++n) SliderRow(d, labels[n], -1, kSliders[n], kEchoes[n], ox, 128 + 18 * n, 24, 84);
  // The preview check and progress bar share y 128 under the preview. The bar starts at 55 and is
  // pw - 48 wide, so it ends at pw + 7, the preview's right edge.
  d.items.push_back(AUTOCHECKBOX("プレビュー", IDC_EFFECT_PREVIEW_CHECK, 7, 128, 46, 10, WS_GROUP));
  d.items.push_back(CONTROL("", IDC_EFFECT_PROGRESS, "msctls_progress32", PBS_SMOOTH, 55, 128, pw - 48, 10));
  // The warning starts 4 units below the last slider row and spans the width less 7 units on each
  // side. For cloud, 2 rows give y 168..188 above the buttons at 208; for snow, 5 rows give
  // 222..242 above 249.
  d.items.push_back(LTEXT("このフィルタは条件により処理時間が非常に長くかかる場合があります。\n"
                          "プレビューに要する時間から類推し、注意して実行してください。",
                          -1, 7, 128 + 18 * rows + 4, cx - 14, 20));
  // The buttons keep 7 units of margin at the right and bottom.
  Buttons(d, cx - 7, cy - 21);
  return d;
}

}  // namespace

const DialogTemplate& LightDiffusionCloudTemplate() {
  // Each light-diffusion static is built directly from one LightDiffusion call, and its label
  // count (two to five here) sets the number of slider rows.
  static const DialogTemplate t =
      LightDiffusion(IDD_LIGHT_DIFFUSION_CLOUD, "クラウド", 263, 229, 107, 115, {"半径", "閾値"});
  return t;
}

const DialogTemplate& LightDiffusionLineTemplate() {
  static const DialogTemplate t =
      LightDiffusion(IDD_LIGHT_DIFFUSION_LINE, "ライン", 254, 244, 102, 116, {"半径", "角度", "閾値"});
  return t;
}

const DialogTemplate& LightDiffusionCrossTemplate() {
  static const DialogTemplate t = LightDiffusion(IDD_LIGHT_DIFFUSION_CROSS, "クロス", 251, 254, 98, 116,
                                                 {"半径", "角度１", "角度２", "閾値"});
  return t;
}

const DialogTemplate& LightDiffusionSnowTemplate() {
  static const DialogTemplate t = LightDiffusion(IDD_LIGHT_DIFFUSION_SNOW, "スノー", 254, 270, 99, 115,
                                                 {"半径", "角度１", "角度２", "角度３", "閾値"});
  return t;
}

const DialogTemplate& LightSourceTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_LIGHT_SOURCE;
    d.caption = "光源";
    d.cx = 337;
    d.cy = 216;
    // Only the overview frame is used, with no preview frame. Each slider has its label above it
    // instead of beside it, and its 36-unit echo to its right.
    d.items = {
        BlackFrame(IDC_EFFECT_OVERVIEW, 7, 7, 150, 168),
        GROUPBOX("光源の色", IDC_LIGHT_COLOR_GROUP, 170, 7, 160, 60),
        BlackFrame(IDC_LIGHT_SWATCH, 180, 19, 38, 39),
        PUSHBUTTON("カラー設定", IDC_LIGHT_COLOR_BUTTON, 230, 31, 60, 14, WS_TABSTOP),
        LTEXT("光源の大きさ", IDC_LIGHT_SIZE_LABEL, 170, 80, 120, 8),
        Slider(IDC_LIGHT_SLIDER1, 170, 92, 120),
        Echo(IDC_LIGHT_ECHO1, 294, 93, 36),
        LTEXT("拡散範囲", IDC_LIGHT_SPREAD_LABEL, 170, 116, 120, 8),
        Slider(IDC_LIGHT_SLIDER2, 170, 128, 120),
        Echo(IDC_LIGHT_ECHO2, 294, 129, 36),
    };
    Buttons(d, 330, 195);
    return d;
  }();
  return t;
}

const DialogTemplate& BlindsTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_BLINDS;
    d.caption = "ﾀﾞｲｱﾛｸﾞ";
    d.cx = 315;
    d.cy = 238;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 151, 165),
        BlackFrame(IDC_EFFECT_OVERVIEW, 166, 7, 136, 115),
    };
    SliderRow(d, "幅", IDC_BLINDS_WIDTH_LABEL, IDC_LIGHT_SLIDER1, IDC_LIGHT_ECHO1, 166, 128, 26, 84);
    // The two shade rows share a label text but have distinct label ids; the rows stand 22 units
    // apart.
    SliderRow(d, "明暗", IDC_BLINDS_SHADE1_LABEL, IDC_LIGHT_SLIDER2, IDC_LIGHT_ECHO2, 166, 150, 26, 84);
    SliderRow(d, "明暗", IDC_BLINDS_SHADE2_LABEL, IDC_LIGHT_SLIDER3, IDC_LIGHT_ECHO3, 166, 172, 26, 84);
    Buttons(d, 308, 217);
    return d;
  }();
  return t;
}

const DialogTemplate& ButtonBevelTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_BUTTON_BEVEL;
    d.caption = "ボタン";
    d.cx = 335;
    d.cy = 190;
    d.items = {BlackFrame(IDC_EFFECT_OVERVIEW, 7, 7, 144, 165)};
    const char* labels[3] = {"ボタンの高さ", "左右の明るさ", "上下の明るさ"};
    for (int n = 0; n < 3; ++n) {
      // The rows start 36 units apart at y 20, 56 and 92; each slider lies 10 units below its
      // label, and each echo spans 294..328.
      const int y = 20 + 36 * n;
      d.items.push_back(LTEXT(labels[n], -1, 160, y, 80, 8));
      d.items.push_back(Slider(kSliders[n], 160, y + 10, 130));
      d.items.push_back(Echo(kEchoes[n], 294, y + 11, 34));
    }
    Buttons(d, 328, 169);
    return d;
  }();
  return t;
}

namespace {

// The group "送り": the two feed radios, the feed slider and its echo.
void FeedGroup(DialogTemplate& d, int y) {
  // The group is 196 x 40 at the given top, with both radios 18 units down.
  d.items.push_back(GROUPBOX("送り", -1, 7, y, 196, 40));
  d.items.push_back(AUTORADIOBUTTON("横送り", IDC_FEED_HORIZONTAL, 14, y + 18, 35, 10, WS_GROUP | WS_TABSTOP));
  d.items.push_back(AUTORADIOBUTTON("縦送り", IDC_FEED_VERTICAL, 55, y + 18, 35, 10));
  // WithStyle(WS_GROUP) makes the slider start a new group, so the feed radios form a group of
  // two. It always uses the fifth slider and echo ids, which stays clear of ReliefRows as long as
  // fewer than five rows use it.
  d.items.push_back(Slider(IDC_LIGHT_SLIDER5, 97, y + 16, 59, TBS_AUTOTICKS).WithStyle(WS_GROUP));
  d.items.push_back(Echo(IDC_LIGHT_ECHO5, 160, y + 17, 38));
}

// The relief dialogs' slider rows at the right: label, slider (x, width 89
// or 84) and echo.
void ReliefRows(DialogTemplate& d, const std::vector<const char*>& labels, const std::vector<int>& ys, int x,
                int sliderWidth) {
  for (std::size_t n = 0; n < labels.size(); ++n) {
    // Each label ends 2 units before the slider at x, and each echo stands 2 units after it; ys is
    // read at each label index, so it needs at least as many entries as labels.
    d.items.push_back(LTEXT(labels[n], -1, x - 24, ys[n] + 3, 22, 8));
    d.items.push_back(Slider(kSliders[n], x, ys[n], sliderWidth));
    d.items.push_back(Echo(kEchoes[n], x + sliderWidth + 2, ys[n] + 1, 28));
  }
}

}  // namespace

const DialogTemplate& ChocolateBarTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_CHOCOLATE_BAR;
    d.caption = "板チョコ";
    d.cx = 357;
    d.cy = 273;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 194, 213),
        BlackFrame(IDC_EFFECT_OVERVIEW, 218, 7, 130, 115),
    };
    // With x 230 and width 89: labels 206..228, sliders 230..319, echoes 321..349 within the
    // 357-unit width; rows start from 134 to 207.
    ReliefRows(d, {"幅", "長さ", "深さ", "陰陽"}, {134, 159, 183, 207}, 230, 89);
    FeedGroup(d, 226);
    // These buttons are placed by hand beside the feed group, which ends at x 203.
    d.items.push_back(DEFPUSHBUTTON("OK", IDOK, 230, 252, 50, 14, WS_GROUP | WS_TABSTOP));
    d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 289, 252, 50, 14, WS_TABSTOP));
    return d;
  }();
  return t;
}

const DialogTemplate& CylinderTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_CYLINDER;
    d.caption = "円筒";
    d.cx = 359;
    d.cy = 310;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 194, 220),
        BlackFrame(IDC_EFFECT_OVERVIEW, 218, 7, 130, 115),
    };
    ReliefRows(d, {"幅", "長さ", "光源", "陰影"}, {134, 159, 183, 207}, 230, 89);
    FeedGroup(d, 235);
    // The rounding group spans x 228..320 at the same height as the feed group to its left.
    d.items.push_back(GROUPBOX("丸みの方向", -1, 228, 235, 92, 40));
    d.items.push_back(AUTORADIOBUTTON("縦", IDC_ROUNDING_VERTICAL, 244, 253, 23, 10, WS_GROUP | WS_TABSTOP));
    d.items.push_back(AUTORADIOBUTTON("横", IDC_ROUNDING_HORIZONTAL, 280, 253, 23, 10));
    d.items.push_back(DEFPUSHBUTTON("OK", IDOK, 239, 289, 50, 14, WS_GROUP | WS_TABSTOP));
    d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 295, 289, 50, 14, WS_TABSTOP));
    return d;
  }();
  return t;
}

const DialogTemplate& TwillTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_TWILL;
    d.caption = "ツイル";
    d.cx = 339;
    d.cy = 245;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 179, 118),
        BlackFrame(IDC_EFFECT_OVERVIEW, 202, 7, 130, 115),
    };
    ReliefRows(d, {"半径", "光源", "陰影"}, {140, 163, 186}, 219, 84);
    // The pattern radios fill three rows (y 163, 187, 209) of four inside this box, which spans y
    // 137..238.
    d.items.push_back(GROUPBOX("タイプ", -1, 7, 137, 167, 101));
    struct Pattern {
      const char* label;
      int id;
      int x, y, cx;
    };
    // The group's order is the order of the patterns' indexes.
    const Pattern patterns[12] = {
        {"右から", IDC_TWILL_FROM_RIGHT, 13, 163, 35}, {"左から", IDC_TWILL_FROM_LEFT, 52, 163, 35},
        {"上から", IDC_TWILL_FROM_TOP, 90, 163, 35},   {"下から", IDC_TWILL_FROM_BOTTOM, 128, 163, 35},
        {"左右１", IDC_TWILL_SIDES1, 13, 187, 34},     {"左右２", IDC_TWILL_SIDES2, 52, 187, 34},
        {"上下１", IDC_TWILL_ENDS1, 90, 187, 34},      {"上下２", IDC_TWILL_ENDS2, 128, 187, 34},
        {"編目１", IDC_TWILL_KNIT1, 13, 209, 34},      {"編目２", IDC_TWILL_KNIT2, 52, 209, 34},
        {"球面", IDC_TWILL_DOME, 90, 209, 30},         {"四角錘", IDC_TWILL_PYRAMID, 128, 209, 37},
    };
    // Only pattern 0 carries WS_GROUP and WS_TABSTOP, so all twelve form one group, which ends at
    // the OK button's WS_GROUP.
    for (int n = 0; n < 12; ++n)
      d.items.push_back(AUTORADIOBUTTON(patterns[n].label, patterns[n].id, patterns[n].x, patterns[n].y,
                                        patterns[n].cx, 10, n == 0 ? WS_GROUP | WS_TABSTOP : 0));
    d.items.push_back(DEFPUSHBUTTON("OK", IDOK, 222, 224, 50, 14, WS_GROUP | WS_TABSTOP));
    d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 282, 224, 50, 14, WS_TABSTOP));
    return d;
  }();
  return t;
}

#include "res/effect_templates_colourfilters.h"


using namespace lumareth::ui;

namespace {

DialogItemTemplate BlackFrame(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "Static", SS_BLACKFRAME, x, y, cx, cy);
}

// A slider with ticks on both sides.
DialogItemTemplate Slider(int id, int x, int y, int cx) {
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP, x, y, cx, 16);
}

DialogItemTemplate Echo(int id, int x, int y, int cx) {
  return EDITTEXT(id, x, y, cx, 12, ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL);
}

// One row of label, slider and echo, `top` its upper edge, in a dialog
// `cx` units wide.
void AddSliderRow(DialogTemplate& d, const char* label, int labelId, int sliderId, int echoId, int top) {
  d.items.push_back(LTEXT(label, labelId, 7, top + 6, 44, 8));
  d.items.push_back(Slider(sliderId, 52, top, d.cx - 52 - 48));
  d.items.push_back(Echo(echoId, d.cx - 43, top + 4, 36));
}

void AddOkCancel(DialogTemplate& d) {
  d.items.push_back(DEFPUSHBUTTON("OK", IDOK, d.cx - 111, d.cy - 21, 50, 14, WS_TABSTOP));
  d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, d.cx - 57, d.cy - 21, 50, 14, WS_TABSTOP));
}

}  // namespace

const DialogTemplate& TwoColorTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_TWO_COLOR;
    d.caption = "カラーフィルタ（２色指定）";
    d.cx = 338;
    d.cy = 213;
    // The preview is moved to (24, 24) pixels and fitted to the picture when
    // the dialog opens; the column on its right holds the colours and bases.
    d.items = {
        BlackFrame(IDC_TWO_COLOR_PREVIEW, 16, 16, 142, 173),
        GROUPBOX("", -1, 172, 8, 158, 54),
        BlackFrame(IDC_TWO_COLOR_SWATCH1, 180, 17, 38, 39),
        PUSHBUTTON("カラー設定", IDC_TWO_COLOR_BUTTON1, 230, 30, 60, 14, WS_TABSTOP),
        GROUPBOX("", -1, 172, 66, 158, 54),
        BlackFrame(IDC_TWO_COLOR_SWATCH2, 180, 75, 38, 39),
        PUSHBUTTON("カラー設定", IDC_TWO_COLOR_BUTTON2, 230, 88, 60, 14, WS_TABSTOP),
        GROUPBOX("ベース設定", IDC_TWO_COLOR_BASE_GROUP, 172, 124, 158, 36),
        AUTORADIOBUTTON("白ベース", IDC_TWO_COLOR_WHITE_BASE, 182, 140, 60, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("黒ベース", IDC_TWO_COLOR_BLACK_BASE, 250, 140, 60, 10),
    };
    AddOkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& SingleHueFilterTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_SINGLE_HUE_FILTER;
    d.caption = "カラーフィルタ（単一色相）";
    d.cx = 179;
    d.cy = 267;
    // The preview is moved to (30, 30) pixels and fitted when the dialog opens.
    d.items = {BlackFrame(IDC_SINGLE_HUE_PREVIEW, 20, 20, 142, 168)};
    AddSliderRow(d, "色相", -1, IDC_SINGLE_HUE_SLIDER, IDC_SINGLE_HUE_ECHO, 200);
    AddOkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& HueGradationTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_HUE_GRADATION;
    d.caption = "色相グラデーション";
    d.cx = 263;
    d.cy = 231;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 107, 115),
        BlackFrame(IDC_EFFECT_OVERVIEW, 126, 7, 130, 115),
    };
    AddSliderRow(d, "基準色相", -1, IDC_HUE_BASE_SLIDER, IDC_HUE_BASE_ECHO, 128);
    AddSliderRow(d, "間隔", -1, IDC_HUE_INTERVAL_SLIDER, IDC_HUE_INTERVAL_ECHO, 152);
    AddSliderRow(d, "一辺の長さ", IDC_HUE_SIDE_LABEL, IDC_HUE_SIDE_SLIDER, IDC_HUE_SIDE_ECHO, 176);
    AddOkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& LiquidTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_LIQUID;
    d.caption = "液体";
    d.cx = 270;
    d.cy = 171;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 134, 107),
        BlackFrame(IDC_EFFECT_OVERVIEW, 152, 7, 111, 106),
    };
    // The two rows stand one on the other between the frames and the
    // buttons, clear of both.
    AddSliderRow(d, "やわらかさ", IDC_LIQUID_SOFTNESS_LABEL, IDC_LIQUID_SOFTNESS_SLIDER, IDC_LIQUID_SOFTNESS_ECHO, 116);
    AddSliderRow(d, "光沢", IDC_LIQUID_GLOSS_LABEL, IDC_LIQUID_GLOSS_SLIDER, IDC_LIQUID_GLOSS_ECHO, 132);
    AddOkCancel(d);
    return d;
  }();
  return t;
}

// No sizes are given for this template: it takes the liquid dialog's frames
// and one slider row, and is one row (16 units) shorter.
const DialogTemplate& MetallizeTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_METALLIZE;
    d.caption = "金属化";
    d.cx = 270;
    d.cy = 155;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 134, 107),
        BlackFrame(IDC_EFFECT_OVERVIEW, 152, 7, 111, 106),
    };
    AddSliderRow(d, "光沢", -1, IDC_METALLIZE_SLIDER, IDC_METALLIZE_ECHO, 116);
    AddOkCancel(d);
    return d;
  }();
  return t;
}

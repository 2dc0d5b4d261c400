/*
 * Builds the layouts of the colour, tone and histogram dialogs of the effects. Each function fills
 * a function-local static once through an immediately invoked lambda and returns it by const
 * reference. Three helpers in the unnamed namespace fix the look of the repeated controls: a
 * black-frame static for pictures, a trackbar with ticks on both sides, and a right-aligned
 * read-only edit 12 units high that echoes a value. The colour dialog's three rows are generated
 * in a loop, so row geometry changes in one place.
 */
#include "res/effect_templates.h"

using namespace lumareth::ui;

namespace {

DialogItemTemplate BlackFrame(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "Static", SS_BLACKFRAME, x, y, cx, cy);
}

// The caller picks the tick style (TBS_AUTOTICKS or TBS_NOTICKS in the calls here); TBS_BOTH and
// WS_TABSTOP are always added.
DialogItemTemplate Slider(int id, DWORD ticks, int x, int y, int cx, int cy) {
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | ticks | WS_TABSTOP, x, y, cx, cy);
}

// ES_READONLY keeps the user from typing into the edit, and ES_AUTOHSCROLL lets a value longer
// than cx scroll rather than stop at the edge.
DialogItemTemplate Echo(int id, int x, int y, int cx) {
  return EDITTEXT(id, x, y, cx, 12, ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL);
}

}  // namespace

const DialogTemplate& ColorAdjustTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_COLOR_ADJUST;
    d.caption = "ﾀﾞｲｱﾛｸﾞ";
    d.cx = 315;
    d.cy = 249;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 168, 107),
        BlackFrame(IDC_EFFECT_OVERVIEW, 181, 7, 127, 106),
        GROUPBOX("", -1, 7, 118, 301, 104),
    };
    // Row n is a band 32 units high: label (with its hidden range text
    // below), slider (with the hidden spare slider below) and echo.
    const int labels[3] = {IDC_COLOR_LABEL1, IDC_COLOR_LABEL2, IDC_COLOR_LABEL3};
    const int sliders[3] = {IDC_COLOR_SLIDER1, IDC_COLOR_SLIDER2, IDC_COLOR_SLIDER3};
    const int echoes[3] = {IDC_COLOR_ECHO1, IDC_COLOR_ECHO2, IDC_COLOR_ECHO3};
    const int ranges[3] = {IDC_COLOR_RANGE1, IDC_COLOR_RANGE2, IDC_COLOR_RANGE3};
    const int spares[3] = {IDC_COLOR_SPARE1, IDC_COLOR_SPARE2, IDC_COLOR_SPARE3};
    for (int row = 0; row < 3; ++row) {
      // Rows start at 126, 158 and 190. The third band ends at 222, the bottom of the group box
      // (118 + 104), and its hidden slider, ending at 190 + 22 + 8 = 220, stays inside. The label
      // (top+6, 8 high) and the echo (top+4, 12 high) are both centred on top+10, the centre of
      // the 20-high slider.
      const int top = 126 + 32 * row;
      d.items.push_back(CTEXT("1234", labels[row], 12, top + 6, 40, 8));
      d.items.push_back(Slider(sliders[row], TBS_AUTOTICKS, 54, top, 209, 20));
      d.items.push_back(Echo(echoes[row], 267, top + 4, 36));
      d.items.push_back(LTEXT("Static", ranges[row], 12, top + 16, 40, 8).Hidden());
      d.items.push_back(Slider(spares[row], TBS_NOTICKS, 54, top + 22, 209, 8).Hidden());
    }
    d.items.push_back(PUSHBUTTON("リセット", IDC_COLOR_RESET, 7, 228, 50, 14, WS_TABSTOP));
    const int details[3] = {IDC_COLOR_DETAIL1, IDC_COLOR_DETAIL2, IDC_COLOR_DETAIL3};
    const int extends[3] = {IDC_COLOR_EXTEND1, IDC_COLOR_EXTEND2, IDC_COLOR_EXTEND3};
    // The hidden 詳細 buttons sit at x 61, 83 and 105 and the 拡張 buttons at 129, 151 and 173; the
    // last one ends at 193, to the left of OK at 204.
    for (int row = 0; row < 3; ++row)
      d.items.push_back(PUSHBUTTON("詳細", details[row], 61 + 22 * row, 228, 20, 14).Hidden());
    for (int row = 0; row < 3; ++row)
      d.items.push_back(PUSHBUTTON("拡張", extends[row], 129 + 22 * row, 228, 20, 14).Hidden());
    d.items.push_back(DEFPUSHBUTTON("OK", IDOK, 204, 228, 50, 14, WS_TABSTOP));
    d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 258, 228, 50, 14, WS_TABSTOP));
    return d;
  }();
  return t;
}

const DialogTemplate& ToneAdjustTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_TONE_ADJUST;
    d.caption = "W";
    d.cx = 330;
    d.cy = 186;
    // The preview fills the left column down to y 160. The overview, the slider and the
    // label-and-echo line stack in the right column, and the echo's right edge (271 + 40 = 311)
    // meets the hidden up-down control at x 311.
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 170, 153),
        BlackFrame(IDC_EFFECT_OVERVIEW, 187, 7, 136, 114),
        Slider(IDC_TONE_SLIDER, TBS_AUTOTICKS, 187, 125, 136, 20),
        LTEXT("Static", IDC_TONE_LABEL, 191, 151, 76, 8),
        Echo(IDC_TONE_ECHO, 271, 149, 40),
        // No buddy: the hidden control must never write into the echo.
        CONTROL("", IDC_TONE_UPDOWN, "msctls_updown32", 0, 311, 149, 10, 12).Hidden(),
        Slider(IDC_TONE_SPARE, TBS_NOTICKS, 7, 165, 100, 14).Hidden(),
        DEFPUSHBUTTON("OK", IDOK, 219, 165, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 273, 165, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& HistogramCorrectionTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_HISTOGRAM_CORRECTION;
    d.caption = "ヒストグラム補正";
    // The graph is wide enough for all 256 bars (258 pixels) and the sliders
    // above and below it share its width; the dialog is wider by as much.
    d.cx = 343;
    d.cy = 256;
    // The four channel buttons form one group from RGB to B, closed by WS_GROUP on OK. The min
    // slider, graph and max slider stack at y 46, 62 and 192, and each echo ends at 179 (145 +
    // 34), the right edge of the graph.
    d.items = {
        GROUPBOX("", -1, 7, 4, 172, 24),
        AUTORADIOBUTTON("RGB", IDC_HISTOGRAM_RGB, 14, 14, 34, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("R", IDC_HISTOGRAM_R, 54, 14, 28, 10),
        AUTORADIOBUTTON("G", IDC_HISTOGRAM_G, 88, 14, 28, 10),
        AUTORADIOBUTTON("B", IDC_HISTOGRAM_B, 122, 14, 28, 10),
        LTEXT("最小値", IDC_HISTOGRAM_MIN_LABEL, 7, 34, 30, 8),
        Echo(IDC_HISTOGRAM_MIN_ECHO, 145, 32, 34),
        Slider(IDC_HISTOGRAM_MIN_SLIDER, TBS_NOTICKS, 7, 46, 172, 14),
        BlackFrame(IDC_HISTOGRAM_GRAPH, 7, 62, 172, 128),
        Slider(IDC_HISTOGRAM_MAX_SLIDER, TBS_NOTICKS, 7, 192, 172, 14),
        LTEXT("最大値", IDC_HISTOGRAM_MAX_LABEL, 7, 212, 30, 8),
        Echo(IDC_HISTOGRAM_MAX_ECHO, 145, 210, 34),
        BlackFrame(IDC_EFFECT_OVERVIEW, 186, 7, 150, 106),
        BlackFrame(IDC_EFFECT_PREVIEW, 186, 117, 150, 106),
        DEFPUSHBUTTON("OK", IDOK, 232, 235, 50, 14, WS_GROUP | WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 286, 235, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

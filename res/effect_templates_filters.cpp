/*
 * Builds the filter dialog templates, each held in a function-local static filled once by a lambda
 * that sets id, caption and size and then lists its frames and controls. OkCancel anchors the two
 * buttons to the bottom-right corner. DirectionGrid and the radio loops take their ids from
 * kFilterOptionIds in order, so radio i of a group has kFilterOptionIds[i]. HiddenProgress and
 * HiddenSlider add controls that start hidden. Draw outline and drawing style push OK and Cancel
 * before everything else, so these two buttons lead the item order there.
 */
#include "res/effect_templates_filters.h"

#include "res/effect_resource.h"

using namespace lumareth::ui;

namespace {

DialogItemTemplate BlackFrame(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "Static", SS_BLACKFRAME, x, y, cx, cy);
}

// The height is a parameter: 18 in most templates, 14 in the drawing-style dialog.
DialogItemTemplate Slider(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP, x, y, cx, cy);
}

// Without ticks or WS_TABSTOP, fixed at 60 x 10 units, and created hidden.
DialogItemTemplate HiddenSlider(int id, int x, int y) {
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS, x, y, 60, 10).Hidden();
}

DialogItemTemplate Echo(int id, int x, int y, int cx) {
  return EDITTEXT(id, x, y, cx, 12, ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL);
}

// Always uses IDC_EFFECT_PROGRESS, so each template in this file adds at most one of these; it is
// 8 units high, smooth and bordered, and starts hidden.
DialogItemTemplate HiddenProgress(int x, int y, int cx) {
  return CONTROL("", IDC_EFFECT_PROGRESS, "msctls_progress32", PBS_SMOOTH | WS_BORDER, x, y, cx, 8).Hidden();
}

void OkCancel(DialogTemplate& d) {
  // y = cy - 21 puts the buttons' bottom 7 units above the dialog's lower edge. For the blur
  // dialog, cx 257 and cy 152: OK 146..196 and Cancel 200..250, both at y 131. WS_GROUP on OK
  // starts a new group after whatever the template placed before it.
  d.items.push_back(DEFPUSHBUTTON("OK", IDOK, d.cx - 111, d.cy - 21, 50, 14, WS_GROUP | WS_TABSTOP));
  d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, d.cx - 57, d.cy - 21, 50, 14, WS_TABSTOP));
}

// The nine direction buttons as a 3 x 3 grid (the centre one hidden) in a
// group box at (x, y); one group from the first button on.
void DirectionGrid(DialogTemplate& d, int x, int y) {
  // The texts run row by row from the top left, matching the index-to-cell mapping below.
  static const char* const kTexts[9] = {"左上", "上", "右上", "左", "中央", "右", "左下", "下", "右下"};
  d.items.push_back(GROUPBOX("輪郭検出の方向", -1, x, y, 120, 56));
  for (int i = 0; i < 9; ++i) {
    // Column i % 3 and row i / 3, 38 units across and 14 down; i = 5 falls at column 2, row 1,
    // that is (x + 84, y + 26). Only button 0 carries WS_GROUP and WS_TABSTOP, and all nine use
    // kFilterOptionIds[0..8], including the centre one.
    auto button = AUTORADIOBUTTON(kTexts[i], kFilterOptionIds[i], x + 8 + 38 * (i % 3), y + 12 + 14 * (i / 3), 34, 10,
                                  i == 0 ? (WS_GROUP | WS_TABSTOP) : 0);
    if (i == 4) button.Hidden();
    d.items.push_back(button);
  }
}

}  // namespace

const DialogTemplate& BlurSharpenTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_BLUR_SHARPEN;
    d.caption = "ぼかし";
    d.cx = 257;
    d.cy = 152;
    // The hidden progress bar and hidden slider share the position (7, 138) below the strength
    // row.
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 117, 107),
        BlackFrame(IDC_EFFECT_OVERVIEW, 139, 7, 111, 106),
        // The strength row stays under the preview frame, left of the
        // buttons: five positions need no longer slider.
        LTEXT("強度", -1, 7, 121, 24, 8),
        Slider(IDC_FILTER_SLIDER1, 33, 117, 76, 18),
        Echo(IDC_FILTER_ECHO1, 113, 119, 26),
        HiddenProgress(7, 138, 90),
        HiddenSlider(IDC_FILTER_SPARE1, 7, 138),
    };
    OkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& UnsharpMaskTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_UNSHARP_MASK;
    d.caption = "アンシャープマスク";
    d.cx = 319;
    d.cy = 200;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 140, 114),
        BlackFrame(IDC_EFFECT_OVERVIEW, 165, 7, 147, 141),
        LTEXT("半径", IDC_UNSHARP_LABEL1, 7, 131, 28, 8),
        Slider(IDC_FILTER_SLIDER1, 37, 127, 84, 18),
        Echo(IDC_FILTER_ECHO1, 123, 129, 34),
        LTEXT("明るさ", IDC_UNSHARP_LABEL2, 7, 155, 28, 8),
        Slider(IDC_FILTER_SLIDER2, 37, 151, 84, 18),
        Echo(IDC_FILTER_ECHO2, 123, 153, 34),
        HiddenProgress(165, 153, 147),
        HiddenSlider(IDC_FILTER_SPARE1, 7, 172),
        HiddenSlider(IDC_FILTER_SPARE3, 70, 172),
    };
    OkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& CustomFilterTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_CUSTOM_FILTER;
    d.caption = "カスタムフィルタ";
    d.cx = 447;
    d.cy = 293;
    d.items = {
        BlackFrame(IDC_CUSTOM_OVERVIEW, 7, 7, 118, 116),
        BlackFrame(IDC_CUSTOM_PREVIEW, 7, 129, 117, 95),
        GROUPBOX("", -1, 132, 4, 308, 178),
    };
    // The centre row and column stand out with a raised frame; every other
    // cell has a sunken edge.
    for (int i = 0; i < 121; ++i) {
      // The 121 cells form an 11 x 11 grid in row-major order, 27 units across and 15 down from
      // (138, 14). Example: i = 60 gives row 5, column 5 at (273, 89), the centre cell; i = 120
      // ends at (433, 176), inside the group box's 440 x 182 corner. Cell ids come from
      // CustomCellId in the same order.
      const int row = i / 11;
      const int col = i % 11;
      const DWORD edge = (row == 5 || col == 5) ? WS_DLGFRAME : WS_BORDER;
      d.items.push_back(EDITTEXT(CustomCellId(i), 138 + 27 * col, 14 + 15 * row, 25, 12,
                                 edge | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP));
    }
    // The weight field and reset button form one line at y 190..193 under the grid.
    d.items.push_back(LTEXT("重み係数", -1, 138, 193, 40, 8));
    d.items.push_back(EDITTEXT(IDC_CUSTOM_WEIGHT, 180, 191, 40, 12, WS_BORDER | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP));
    d.items.push_back(PUSHBUTTON("リセット", IDC_CUSTOM_RESET, 390, 190, 50, 14, WS_TABSTOP));
    d.items.push_back(HiddenProgress(7, 230, 117));
    // The preview check stands under the hidden progress bar in the left column.
    d.items.push_back(AUTOCHECKBOX("プレビュー", IDC_EFFECT_PREVIEW_CHECK, 7, 244, 60, 10, WS_TABSTOP));
    OkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& MotionBlurTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_MOTION_BLUR;
    d.caption = "ぶれ";
    d.cx = 294;
    d.cy = 185;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 124, 115),
        BlackFrame(IDC_EFFECT_OVERVIEW, 149, 7, 138, 134),
        GROUPBOX("方向", -1, 7, 126, 124, 52),
    };
    // These six ids come from kFilterOptionIds[0..5], the same array the direction grid uses.
    static const char* const kTexts[6] = {"水平", "垂直", "右斜め", "左斜め", "縦横四方", "斜め四方"};
    for (int i = 0; i < 6; ++i)
      d.items.push_back(AUTORADIOBUTTON(kTexts[i], kFilterOptionIds[i], 13 + 58 * (i % 2), 137 + 13 * (i / 2), 54, 10,
                                        i == 0 ? (WS_GROUP | WS_TABSTOP) : 0));
    // Under the overview frame, which ends at y 141.
    d.items.push_back(HiddenProgress(149, 146, 138));
    OkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& CameraShakeTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_CAMERA_SHAKE;
    d.caption = "ぶれ";
    d.cx = 247;
    d.cy = 98;
    // This dialog has no preview or overview frame, only the shift group with a label at each end
    // of both sliders.
    d.items = {
        GROUPBOX("ずらし量", -1, 7, 4, 233, 62),
        LTEXT("左", -1, 14, 20, 12, 8),
        Slider(IDC_FILTER_SLIDER1, 28, 16, 150, 18),
        LTEXT("右", -1, 180, 20, 12, 8),
        Echo(IDC_FILTER_ECHO1, 196, 18, 38),
        LTEXT("上", -1, 14, 44, 12, 8),
        Slider(IDC_FILTER_SLIDER2, 28, 40, 150, 18),
        LTEXT("下", -1, 180, 44, 12, 8),
        Echo(IDC_FILTER_ECHO2, 196, 42, 38),
        HiddenSlider(IDC_FILTER_SPARE1, 7, 70),
        HiddenSlider(IDC_FILTER_SPARE3, 70, 70),
    };
    OkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& MaxMinBrightnessTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_MAX_MIN_BRIGHTNESS;
    d.caption = "ﾀﾞｲｱﾛｸﾞ";
    d.cx = 314;
    d.cy = 226;
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 158, 115),
        BlackFrame(IDC_EFFECT_OVERVIEW, 177, 7, 130, 115),
        LTEXT("半径", -1, 7, 132, 20, 8),
        Slider(IDC_FILTER_SLIDER1, 29, 128, 100, 18),
        Echo(IDC_FILTER_ECHO1, 131, 130, 34),
    };
    static const char* const kTexts[9] = {"円形", "矩形", "ひし形", "水平", "垂直", "右斜め", "左斜め", "十字", "斜め十時"};
    for (int i = 0; i < 2; ++i)
      d.items.push_back(AUTORADIOBUTTON(kTexts[i], kFilterOptionIds[i], 185 + 60 * i, 132, 56, 10,
                                        i == 0 ? (WS_GROUP | WS_TABSTOP) : 0));
    // Inside the group, the box does not end it.
    d.items.push_back(GROUPBOX("形状", -1, 7, 150, 300, 48));
    for (int i = 2; i < 9; ++i)
      d.items.push_back(AUTORADIOBUTTON(kTexts[i], kFilterOptionIds[i], 13 + 60 * ((i - 2) % 4), 162 + 14 * ((i - 2) / 4),
                                        56, 10));
    // The hidden slider lies at the bottom left, below the group box that ends at 198.
    d.items.push_back(HiddenSlider(IDC_FILTER_SPARE1, 7, 209));
    OkCancel(d);
    return d;
  }();
  return t;
}

const DialogTemplate& DrawOutlineTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_DRAW_OUTLINE;
    d.caption = "輪郭を描く";
    d.cx = 283;
    d.cy = 212;
    // OK and Cancel come first in the item list; the direction grid is pushed last, and its first
    // radio's WS_GROUP starts the direction group.
    OkCancel(d);
    d.items.push_back(LTEXT("輪郭検出の感度", -1, 7, 118, 60, 8));
    d.items.push_back(BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 122, 105));
    d.items.push_back(BlackFrame(IDC_EFFECT_OVERVIEW, 138, 7, 138, 106));
    // Each echo ends at 129, the same right edge as the 122-unit slider starting at 7, and sits on
    // the same line as its label.
    d.items.push_back(Echo(IDC_FILTER_ECHO1, 99, 116, 30));
    d.items.push_back(Slider(IDC_FILTER_SLIDER1, 7, 128, 122, 18));
    d.items.push_back(LTEXT("輪郭検出の強度", -1, 7, 152, 60, 8));
    d.items.push_back(Echo(IDC_FILTER_ECHO3, 99, 150, 30));
    d.items.push_back(Slider(IDC_FILTER_SLIDER2, 7, 162, 122, 18));
    // The grid's group box spans 146..266 and 118..174, above the buttons at y 191.
    DirectionGrid(d, 146, 118);
    return d;
  }();
  return t;
}

const DialogTemplate& DrawingStyleTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_DRAWING_STYLE;
    d.caption = "ﾀﾞｲｱﾛｸﾞ";
    d.cx = 289;
    d.cy = 272;
    OkCancel(d);
    // Left column: the preview, then sensitivity, strength and slider 1068;
    // right column: the overview, the directions, then sliders 1069 and 1070.
    d.items.push_back(LTEXT("輪郭検出の感度", IDC_STYLE_LABEL_SENSITIVITY, 7, 150, 60, 8));
    d.items.push_back(BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 121, 137));
    d.items.push_back(BlackFrame(IDC_EFFECT_OVERVIEW, 142, 7, 140, 106));
    d.items.push_back(Echo(IDC_FILTER_ECHO1, 98, 148, 30));
    d.items.push_back(Slider(IDC_FILTER_SLIDER1, 7, 160, 121, 14));
    d.items.push_back(LTEXT("輪郭検出の強度", IDC_STYLE_LABEL_STRENGTH, 7, 178, 60, 8));
    d.items.push_back(Echo(IDC_FILTER_ECHO2, 98, 176, 30));
    d.items.push_back(Slider(IDC_FILTER_SLIDER2, 7, 188, 121, 14));
    DirectionGrid(d, 152, 118);
    // The label starts a new group, so the direction group ends at 右下.
    struct Row {
      // One bottom slider row: label id, echo id, slider id, the row's left edge, top and width,
      // and the label text.
      int label, echo, slider, x, y, width;
      const char* text;
    };
    const Row rows[3] = {{IDC_STYLE_LABEL3, IDC_FILTER_ECHO3, IDC_FILTER_SLIDER3, 7, 206, 121, "曖昧さ"},
                         {IDC_STYLE_LABEL4, IDC_FILTER_ECHO4, IDC_FILTER_SLIDER4, 142, 178, 140, "明るさ"},
                         {IDC_STYLE_LABEL5, IDC_FILTER_ECHO5, IDC_FILTER_SLIDER5, 142, 206, 140, "くっきり"}};
    for (const Row& row : rows) {
      // The label sits 2 units below the row top, the 30-unit echo ends at the row's right edge,
      // and the 14-unit slider lies 12 units lower. Example row 2, x 142 and width 140: echo
      // 252..282, slider 142..282 at y 190, the same right edge as the overview frame.
      d.items.push_back(LTEXT(row.text, row.label, row.x, row.y + 2, 60, 8, row.label == IDC_STYLE_LABEL3 ? WS_GROUP : 0));
      d.items.push_back(Echo(row.echo, row.x + row.width - 30, row.y, 30));
      d.items.push_back(Slider(row.slider, row.x, row.y + 12, row.width, 14));
    }
    return d;
  }();
  return t;
}

/*
 * Builds the spray, pile and tile, moving-spray and add-noise dialog templates and returns each by
 * const reference. Each one is built on its first call in a function-local static that a lambda
 * fills in, and it lives until the program ends. The helpers in the anonymous namespace give every
 * black frame, slider, value box and spin control here the same style flags, so each builder only
 * states ids, positions and sizes.
 */
#include "res/effect_templates_sprays.h"

using namespace lumareth::ui;

namespace {

// An empty Static control drawn as a black outline; here it marks the preview, overview and
// colour-swatch rectangles, and its place and size are the only data it carries.
DialogItemTemplate BlackFrame(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "Static", SS_BLACKFRAME, x, y, cx, cy);
}

// TBS_BOTH with TBS_NOTICKS gives a thumb with no pointed side and no tick marks; WS_TABSTOP lets
// the keyboard reach it.
DialogItemTemplate Slider(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, x, y, cx, cy);
}

// Right-aligned, read-only edit box that shows a number beside a slider, so the user cannot type
// into it; the default height of 14 matches the 14-high slider rows.
DialogItemTemplate Echo(int id, int x, int y, int cx, int cy = 14) {
  return EDITTEXT(id, x, y, cx, cy, ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL);
}

// UDS_AUTOBUDDY attaches the spin control to the item just before it, UDS_ALIGNRIGHT docks it on
// that item's right edge, and UDS_SETBUDDYINT writes its position there as an integer, so each
// UpDown must directly follow its edit box in the item list.
DialogItemTemplate UpDown(int id, int x, int y) {
  return CONTROL("", id, "msctls_updown32",
                 UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, x, y, 10, 14);
}

}  // namespace

const DialogTemplate& SprayTemplate() {
  // A function-local static is initialised once, even when first reached from several threads
  // (C++11 and later), so later calls return the same object.
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_SPRAY;
    d.caption = "スプレー";
    d.cx = 315;
    d.cy = 211;
    // Only the first slider row is visible at first; the second row and the colour group are
    // created hidden, with their places fixed, and stay out of view until something shows them at
    // run time.
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 158, 115),
        BlackFrame(IDC_EFFECT_OVERVIEW, 177, 7, 130, 115),
        LTEXT("半径", IDC_SPRAY_LABEL1, 7, 135, 15, 8),
        Slider(IDC_SPRAY_SLIDER1, 28, 135, 107, 14),
        Echo(IDC_SPRAY_ECHO1, 141, 135, 23),
        LTEXT("角度", IDC_SPRAY_LABEL2, 7, 157, 15, 8).Hidden(),
        Slider(IDC_SPRAY_SLIDER2, 28, 157, 107, 14).Hidden(),
        Echo(IDC_SPRAY_ECHO2, 141, 157, 23).Hidden(),
        GROUPBOX("Static", IDC_SPRAY_COLOR_GROUP, 173, 133, 135, 40).Hidden(),
        BlackFrame(IDC_SPRAY_SWATCH, 192, 146, 38, 18).Hidden(),
        PUSHBUTTON("カラー設定", IDC_SPRAY_COLOR_BUTTON, 242, 148, 50, 14, WS_TABSTOP).Hidden(),
        DEFPUSHBUTTON("OK", IDOK, 183, 190, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 245, 190, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& PileTileTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_PILE_TILE;
    d.caption = "ﾀﾞｲｱﾛｸﾞ";
    d.cx = 315;
    // Height 247 fits the OK row at y 226 plus its height of 14, ending at 240 with 7 to spare.
    d.cy = 247;
    // Preview on the left, overview on the right, the sliders and the gloss
    // option below the overview.
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 151, 165),
        BlackFrame(IDC_EFFECT_OVERVIEW, 172, 7, 136, 115),
        LTEXT("長さ", IDC_PILE_LABEL1, 172, 134, 24, 8),
        Slider(IDC_PILE_SLIDER1, 198, 130, 80, 14),
        Echo(IDC_PILE_ECHO1, 282, 130, 26),
        LTEXT("明暗", IDC_PILE_LABEL2, 172, 154, 24, 8),
        Slider(IDC_PILE_SLIDER2, 198, 150, 80, 14),
        Echo(IDC_PILE_ECHO2, 282, 150, 26),
        LTEXT("太さ", IDC_PILE_LABEL3, 172, 174, 24, 8),
        Slider(IDC_PILE_SLIDER3, 198, 170, 80, 14),
        Echo(IDC_PILE_ECHO3, 282, 170, 26),
        GROUPBOX("光沢", -1, 7, 180, 151, 30),
        AUTORADIOBUTTON("光沢あり", IDC_PILE_GLOSS_ON, 16, 193, 60, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("光沢なし", IDC_PILE_GLOSS_OFF, 86, 193, 60, 10),
        DEFPUSHBUTTON("OK", IDOK, 196, 226, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 258, 226, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& MovingSprayTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_MOVING_SPRAY;
    d.caption = "スプレー（移動）";
    // The dialog moves and sizes itself over the desktop when it opens;
    // these are the places before that.
    d.cx = 400;
    d.cy = 260;
    // There is no preview frame here; the single overview frame spans 7 + 386 = 393 of the 400
    // width. The combo box's height of 80 is the height of its dropped-down list, not of the
    // closed box.
    d.items = {
        BlackFrame(IDC_EFFECT_OVERVIEW, 7, 7, 386, 200),
        LTEXT("方向", IDC_MOVING_DIRECTION_LABEL, 7, 224, 20, 8),
        COMBOBOX(IDC_MOVING_DIRECTION, 30, 222, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        LTEXT("半径", IDC_MOVING_RADIUS_LABEL, 140, 224, 20, 8),
        Slider(IDC_MOVING_RADIUS, 162, 220, 100, 14),
        Echo(IDC_MOVING_ECHO, 266, 220, 26),
        DEFPUSHBUTTON("OK", IDOK, 296, 240, 45, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 346, 240, 45, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& AddNoiseTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_ADD_NOISE;
    d.caption = "ノイズを加える";
    d.cx = 271;
    // The size and roughness edit boxes are each listed directly before their UpDown, which makes
    // UDS_AUTOBUDDY pair them; the numeric ranges appear only in the label text, not as limits set
    // by this template.
    d.cy = 268;
    // The settings in the left column, the overview above the preview on
    // the right.
    d.items = {
        GROUPBOX("ノイズの色", -1, 7, 7, 115, 56),
        BlackFrame(IDC_NOISE_SWATCH, 14, 18, 38, 39),
        PUSHBUTTON("カラー設定", IDC_NOISE_COLOR_BUTTON, 60, 31, 55, 14, WS_TABSTOP),
        GROUPBOX("ノイズタイプ", -1, 7, 70, 115, 40),
        AUTORADIOBUTTON("均等", IDC_NOISE_UNIFORM, 14, 86, 45, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("ランダム", IDC_NOISE_RANDOM, 64, 86, 50, 10),
        GROUPBOX("詳細", -1, 7, 117, 115, 92),
        LTEXT("大きさ(1～10)", -1, 14, 132, 60, 8),
        EDITTEXT(IDC_NOISE_SIZE, 76, 129, 36, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        UpDown(IDC_NOISE_SIZE_UPDOWN, 112, 129),
        LTEXT("粗さ(10～10000)", -1, 14, 156, 60, 8),
        EDITTEXT(IDC_NOISE_ROUGHNESS, 76, 153, 36, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        UpDown(IDC_NOISE_ROUGHNESS_UPDOWN, 112, 153),
        PUSHBUTTON("表示の更新", IDC_NOISE_REFRESH, 14, 182, 98, 14, WS_TABSTOP),
        BlackFrame(IDC_EFFECT_OVERVIEW, 129, 7, 135, 101),
        BlackFrame(IDC_EFFECT_PREVIEW, 128, 115, 136, 121),
        DEFPUSHBUTTON("OK", IDOK, 156, 246, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 214, 246, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

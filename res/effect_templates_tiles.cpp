/*
 * Builds the sphere-tile, polygon-tile, random-polygon, roll, reduced-image and two resize dialog
 * templates, each once in a function-local static, and returns them by const reference. Frame
 * fills in the id, caption and size, so each builder only assigns its item list. Slider here takes
 * the tick style as a parameter: 0 leaves the trackbar's default ticks at its two ends, and
 * TBS_AUTOTICKS adds a tick at every step of its range. In the tile templates the items are not
 * listed in screen order.
 */
#include "res/effect_templates_tiles.h"

using namespace lumareth::ui;

namespace {

// An empty Static control drawn as a black outline, marking a preview, overview or swatch
// rectangle.
DialogItemTemplate BlackFrame(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "Static", SS_BLACKFRAME, x, y, cx, cy);
}

// The ticks value is ORed into the style; callers pass 0 or TBS_AUTOTICKS.
DialogItemTemplate Slider(int id, DWORD ticks, int x, int y, int cx, int cy) {
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | ticks | WS_TABSTOP, x, y, cx, cy);
}

// Read-only, right-aligned value box; the default height of 14 can be overridden, as the
// reduced-image dialog does.
DialogItemTemplate Echo(int id, int x, int y, int cx, int cy = 14) {
  return EDITTEXT(id, x, y, cx, cy, ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL);
}

// Sets only id, caption and size; the items start empty and the style stays at the DialogTemplate
// default.
DialogTemplate Frame(UINT id, const char* caption, int cx, int cy) {
  DialogTemplate d;
  d.id = id;
  d.caption = caption;
  d.cx = cx;
  d.cy = cy;
  return d;
}

}  // namespace

// Sizes only were given: the preview frame top left, the overview top right,
// the five slider rows under the overview, the background group under the
// preview.
const DialogTemplate& SphereTileTemplate() {
  static const DialogTemplate t = [] {
    // Height 279 fits the last slider row, 216 + 16 = 232, and the buttons, 258 + 14 = 272, with 7
    // to spare.
    DialogTemplate d = Frame(IDD_SPHERE_TILE, "ﾀﾞｲｱﾛｸﾞ", 315, 279);
    // The five slider rows step down by 22 from y 128 to 216; each label and echo sits 1 to 3
    // lower than its 16-high slider because they are 8 and 14 high. Only the light slider gets
    // TBS_AUTOTICKS.
    d.items = {
        DEFPUSHBUTTON("OK", IDOK, 202, 258, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 258, 258, 50, 14, WS_TABSTOP),
        Slider(IDC_SPHERE_INTERVAL, 0, 206, 128, 76, 16),
        Slider(IDC_SPHERE_RADIUS, 0, 206, 150, 76, 16),
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 151, 165),
        BlackFrame(IDC_EFFECT_OVERVIEW, 172, 7, 136, 115),
        LTEXT("間隔", IDC_SPHERE_INTERVAL_LABEL, 172, 131, 32, 8),
        Echo(IDC_SPHERE_INTERVAL_ECHO, 284, 129, 24),
        LTEXT("半径", IDC_SPHERE_RADIUS_LABEL, 172, 153, 32, 8),
        Echo(IDC_SPHERE_RADIUS_ECHO, 284, 151, 24),
        Slider(IDC_SPHERE_BRIGHTNESS, 0, 206, 172, 76, 16),
        LTEXT("明るさ", IDC_SPHERE_BRIGHTNESS_LABEL, 172, 175, 32, 8),
        Echo(IDC_SPHERE_BRIGHTNESS_ECHO, 284, 173, 24),
        Slider(IDC_SPHERE_SHADE, 0, 206, 194, 76, 16),
        LTEXT("陰影", IDC_SPHERE_SHADE_LABEL, 172, 197, 32, 8),
        Echo(IDC_SPHERE_SHADE_ECHO, 284, 195, 24),
        PUSHBUTTON("カラー設定", IDC_TILE_COLOR_BUTTON, 80, 198, 50, 14, WS_TABSTOP),
        BlackFrame(IDC_TILE_SWATCH, 20, 190, 40, 30),
        GROUPBOX("背景色", IDC_TILE_COLOR_GROUP, 7, 178, 151, 52),
        Slider(IDC_SPHERE_LIGHT, TBS_AUTOTICKS, 206, 216, 76, 16),
        LTEXT("光源の位置", IDC_SPHERE_LIGHT_LABEL, 172, 219, 34, 8),
        Echo(IDC_SPHERE_LIGHT_ECHO, 284, 217, 24),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& PolygonTileTemplate() {
  static const DialogTemplate t = [] {
    // Height 193 ends the OK row at 172 + 14 = 186.
    DialogTemplate d = Frame(IDD_POLYGON_TILE, "ﾀﾞｲｱﾛｸﾞ", 315, 193);
    d.items = {
        DEFPUSHBUTTON("OK", IDOK, 190, 172, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 251, 172, 50, 14, WS_TABSTOP),
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 151, 165),
        BlackFrame(IDC_EFFECT_OVERVIEW, 172, 7, 136, 115),
        LTEXT("一辺の長さ", IDC_POLYGON_SIDE_LABEL, 174, 137, 34, 8),
        Slider(IDC_POLYGON_SIDE, 0, 213, 137, 68, 14),
        Echo(IDC_POLYGON_SIDE_ECHO, 283, 137, 23),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& RandomPolygonTemplate() {
  static const DialogTemplate t = [] {
    // The frames are smaller than in the other tile dialogs so that both fit the 263 width: the
    // preview runs 7 to 113, and the overview runs 117 to 256, leaving 7.
    DialogTemplate d = Frame(IDD_RANDOM_POLYGON, "ランダムな三角形", 263, 189);
    d.items = {
        DEFPUSHBUTTON("OK", IDOK, 127, 168, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 185, 168, 50, 14, WS_TABSTOP),
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 106, 117),
        BlackFrame(IDC_EFFECT_OVERVIEW, 117, 7, 139, 118),
        LTEXT("細かさ", -1, 18, 135, 20, 8),
        Slider(IDC_RANDOM_FINENESS, 0, 43, 135, 168, 14),
        Echo(IDC_RANDOM_FINENESS_ECHO, 213, 135, 22),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& RollTemplate() {
  static const DialogTemplate t = [] {
    // This dialog has only an overview frame (170 × 200) on the left; the shade and angle rows and
    // the background colour group sit in the right column from x 193.
    DialogTemplate d = Frame(IDD_ROLL, "ﾀﾞｲｱﾛｸﾞ", 355, 215);
    d.items = {
        DEFPUSHBUTTON("OK", IDOK, 213, 194, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 272, 194, 50, 14, WS_TABSTOP),
        BlackFrame(IDC_EFFECT_OVERVIEW, 7, 7, 170, 200),
        LTEXT("陰影", -1, 193, 33, 15, 8),
        Slider(IDC_ROLL_SHADE, 0, 208, 33, 89, 14),
        Echo(IDC_ROLL_SHADE_ECHO, 303, 33, 23),
        LTEXT("角度", -1, 193, 59, 15, 8),
        Slider(IDC_ROLL_ANGLE, 0, 208, 59, 89, 14),
        Echo(IDC_ROLL_ANGLE_ECHO, 303, 59, 23),
        LTEXT("度", -1, 330, 63, 8, 8),
        GROUPBOX("背景色", IDC_TILE_COLOR_GROUP, 196, 92, 132, 64),
        BlackFrame(IDC_TILE_SWATCH, 212, 105, 38, 39),
        PUSHBUTTON("カラー設定", IDC_TILE_COLOR_BUTTON, 262, 119, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

// Given without positions or sizes: the question, the slider with its echo
// beside it, the buttons below.
const DialogTemplate& ReducedImageTemplate() {
  static const DialogTemplate t = [] {
    // The echo is given height 12 instead of 14 and placed to centre it on the 20-high slider: 24
    // + (20 − 12) / 2 = 28.
    DialogTemplate d = Frame(IDD_REDUCED_IMAGE, "縮小画像", 200, 82);
    d.items = {
        LTEXT("何分の一に縮小しますか", -1, 10, 10, 180, 8),
        Slider(IDC_REDUCED_DIVISOR, TBS_AUTOTICKS, 10, 24, 130, 20),
        Echo(IDC_REDUCED_ECHO, 146, 28, 44, 12),
        DEFPUSHBUTTON("OK", IDOK, 86, 60, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 140, 60, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

// Given without positions or sizes: the two sizes, the aspect box and the
// method one under the other; the method's list drops clear of the buttons.
const DialogTemplate& EnlargeReduceTemplate() {
  static const DialogTemplate t = [] {
    // The method combo's height of 40 is its dropped-down list, which ends at 70 + 40 = 110, above
    // the button row at 116. CBS_SORT sorts the entries by text, so their indexes follow the text,
    // not the order they were added.
    DialogTemplate d = Frame(IDD_ENLARGE_REDUCE, "拡大・縮小", 220, 138);
    d.items = {
        LTEXT("幅（ピクセル数）", -1, 10, 12, 80, 8),
        EDITTEXT(IDC_SIZE_WIDTH, 96, 10, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        LTEXT("高さ（ピクセル数）", -1, 10, 32, 80, 8),
        EDITTEXT(IDC_SIZE_HEIGHT, 96, 30, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        AUTOCHECKBOX("アスペクト比を保つ", IDC_SIZE_KEEP_ASPECT, 10, 52, 100, 10, WS_TABSTOP),
        LTEXT("補間アルゴリズム", IDC_SIZE_METHOD_LABEL, 10, 72, 80, 8),
        COMBOBOX(IDC_SIZE_METHOD, 96, 70, 110, 40, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP),
        PUSHBUTTON("アドバイス", IDC_SIZE_ADVICE, 10, 116, 50, 14, WS_TABSTOP),
        DEFPUSHBUTTON("OK", IDOK, 106, 116, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 160, 116, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

// Given without positions or sizes: the preview and overview frames at the
// sizes of the other effect dialogs, the colour to ignore beside the preview,
// the size fields below.
const DialogTemplate& SmoothReduceTemplate() {
  static const DialogTemplate t = [] {
    // Uses the same width, height, aspect and advice ids as the enlarge-reduce template and adds
    // the ignore-colour swatch and check box; height 262 ends the buttons at 241 + 14 = 255.
    DialogTemplate d = Frame(IDD_SMOOTH_REDUCE, "綺麗に縮小", 315, 262);
    d.items = {
        BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 151, 165),
        BlackFrame(IDC_EFFECT_OVERVIEW, 172, 7, 136, 115),
        GROUPBOX("無視する色", -1, 172, 126, 136, 46),
        BlackFrame(IDC_SIZE_IGNORE_SWATCH, 180, 138, 30, 26),
        AUTOCHECKBOX("指定色を無視する", IDC_SIZE_IGNORE_PICK, 216, 146, 88, 10, WS_TABSTOP),
        GROUPBOX("サイズ設定", -1, 7, 178, 301, 56),
        LTEXT("幅（ピクセル数）", -1, 15, 192, 70, 8),
        EDITTEXT(IDC_SIZE_WIDTH, 88, 190, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        LTEXT("高さ（ピクセル数）", -1, 15, 212, 70, 8),
        EDITTEXT(IDC_SIZE_HEIGHT, 88, 210, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        AUTOCHECKBOX("アスペクト比を保つ", IDC_SIZE_KEEP_ASPECT, 160, 200, 100, 10, WS_TABSTOP),
        PUSHBUTTON("アドバイス", IDC_SIZE_ADVICE, 7, 241, 50, 14, WS_TABSTOP),
        DEFPUSHBUTTON("OK", IDOK, 202, 241, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 258, 241, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

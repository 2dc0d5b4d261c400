/*
 * Builds the cell, facet and rank dialog templates, each held in a function-local static that an
 * immediately invoked lambda fills on the first call; every later call returns the same object by
 * reference. Each lambda starts from Frame for id, caption and size, assigns the preview and
 * overview black frames, then appends slider rows, radio groups and the OK and Cancel pair through
 * the helpers in the anonymous namespace. Items keep the order they are pushed, and WS_GROUP on an
 * item marks where a new group begins. All coordinates are dialog units.
 */
#include "res/effect_templates_cells.h"

using namespace lumareth::ui;

namespace {

// A static control with no text and the SS_BLACKFRAME style; the id alone tells which frame it is.
DialogItemTemplate BlackFrame(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "Static", SS_BLACKFRAME, x, y, cx, cy);
}

DialogItemTemplate Slider(int id, int x, int y, int cx) {
  // The height is fixed at 18 units for every slider in this file; only the width comes from the
  // caller.
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP, x, y, cx, 18);
}

DialogItemTemplate Echo(int id, int x, int y) {
  // Read-only and right-aligned, fixed at 28 x 12 units, so the user cannot type into it.
  return EDITTEXT(id, x, y, 28, 12, ES_RIGHT | ES_READONLY | ES_AUTOHSCROLL);
}

// A row of label, slider and echo whose top is y.
void AddSliderRow(DialogTemplate& d, const char* label, int slider, int echo, int x, int y, int sliderWidth) {
  // The label sits 4 units below the row top, so its 8-unit text lies near the middle of the
  // 18-unit slider; its id is -1.
  d.items.push_back(LTEXT(label, -1, x, y + 4, 26, 8));
  d.items.push_back(Slider(slider, x + 28, y, sliderWidth));
  // The slider ends at x + 28 + sliderWidth, so the echo starts 2 units after it and 3 units down,
  // centring its 12-unit height on the slider. Example from the beads dialog, x 195 and width 70:
  // label 195..221, slider 223..293, echo 295..323 inside the 339-unit width.
  d.items.push_back(Echo(echo, x + 30 + sliderWidth, y + 3));
}

void AddOkCancel(DialogTemplate& d, int y) {
  // Both buttons are placed from the right edge: OK at cx - 111 and Cancel at cx - 57, 50 wide
  // each, leaving a 4-unit gap and 7 units at the right. For cx 339 this gives OK 228..278 and
  // Cancel 282..332; the row y comes from the caller.
  d.items.push_back(DEFPUSHBUTTON("OK", IDOK, d.cx - 111, y, 50, 14, WS_TABSTOP));
  d.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, d.cx - 57, y, 50, 14, WS_TABSTOP));
}

// Only id, caption and size are set; the item list starts empty for the caller to fill.
DialogTemplate Frame(UINT id, const char* caption, int cx, int cy) {
  DialogTemplate d;
  d.id = id;
  d.caption = caption;
  d.cx = cx;
  d.cy = cy;
  return d;
}

}  // namespace

const DialogTemplate& BeadsTemplate() {
  // The lambda runs once, under the C++ rule for initialising function-local statics, and the
  // returned reference stays valid for the rest of the program.
  static const DialogTemplate t = [] {
    DialogTemplate d = Frame(IDD_BEADS, "ビーズ", 339, 266);
    d.items = {BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 179, 188), BlackFrame(IDC_EFFECT_OVERVIEW, 195, 7, 130, 115)};
    // Rows stand 22 units apart from y 130 to 196; with 18-unit sliders this leaves 4 units
    // between rows, and the last one ends at 214.
    AddSliderRow(d, "半径", IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1, 195, 130, 70);
    AddSliderRow(d, "光源", IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2, 195, 152, 70);
    AddSliderRow(d, "陰影", IDC_CELLS_SLIDER3, IDC_CELLS_ECHO3, 195, 174, 70);
    AddSliderRow(d, "四角さ", IDC_CELLS_SLIDER4, IDC_CELLS_ECHO4, 195, 196, 70);
    // The group box spans y 201..231 under the preview frame, which ends at 195; the radios inside
    // it sit at 214.
    d.items.push_back(GROUPBOX("重なり", -1, 7, 201, 179, 30));
    d.items.push_back(AUTORADIOBUTTON("シングル", IDC_BEADS_SINGLE, 17, 214, 60, 10, WS_GROUP | WS_TABSTOP));
    d.items.push_back(AUTORADIOBUTTON("ダブル", IDC_BEADS_DOUBLE, 97, 214, 60, 10));
    // The buttons at 245..259 lie below the group box and within the 266-unit height.
    AddOkCancel(d, 245);
    return d;
  }();
  return t;
}

const DialogTemplate& CircleMosaicTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d = Frame(IDD_CIRCLE_MOSAIC, "円形", 354, 246);
    d.items = {BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 174, 199), BlackFrame(IDC_EFFECT_OVERVIEW, 193, 7, 154, 138)};
    // The two rows are 24 units apart and have different slider widths, so their echoes fall at
    // 319 and 271.
    AddSliderRow(d, "半径", IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1, 193, 152, 96);
    AddSliderRow(d, "四角さ", IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2, 193, 176, 48);
    AddOkCancel(d, 225);
    return d;
  }();
  return t;
}

const DialogTemplate& CrystalTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d = Frame(IDD_CRYSTAL, "結晶", 339, 238);
    // The overview frame comes first in the list here; the two frames have the same positions and
    // sizes as in the beads dialog.
    d.items = {BlackFrame(IDC_EFFECT_OVERVIEW, 195, 7, 130, 115), BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 179, 188)};
    AddSliderRow(d, "半径", IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1, 195, 130, 70);
    AddSliderRow(d, "光源", IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2, 195, 152, 70);
    AddSliderRow(d, "陰影", IDC_CELLS_SLIDER3, IDC_CELLS_ECHO3, 195, 174, 70);
    d.items.push_back(GROUPBOX("タイプ", -1, 7, 201, 179, 30));
    // TYPE1 carries WS_GROUP alone, and UP carries WS_GROUP again, so TYPE1 is a group by itself
    // while UP, DOWN and the hidden TYPE4 form the next group.
    d.items.push_back(AUTORADIOBUTTON("タイプ１", IDC_CRYSTAL_TYPE1, 12, 214, 40, 10, WS_GROUP).Disabled().Hidden());
    d.items.push_back(AUTORADIOBUTTON("上向き", IDC_CRYSTAL_UP, 17, 214, 60, 10, WS_GROUP | WS_TABSTOP));
    d.items.push_back(AUTORADIOBUTTON("下向き", IDC_CRYSTAL_DOWN, 97, 214, 60, 10));
    d.items.push_back(AUTORADIOBUTTON("タイプ４", IDC_CRYSTAL_TYPE4, 140, 214, 40, 10).Disabled().Hidden());
    AddOkCancel(d, 217);
    return d;
  }();
  return t;
}

const DialogTemplate& PaintingTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d = Frame(IDD_PAINTING, "絵画", 291, 160);
    d.items = {BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 131, 99), BlackFrame(IDC_EFFECT_OVERVIEW, 154, 7, 130, 115)};
    // Here the rows sit at x 7 under the preview frame, which ends at 106; the second echo ends at
    // 7 + 30 + 72 + 28 = 137, left of the OK button at 180.
    AddSliderRow(d, "半径", IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1, 7, 112, 72);
    AddSliderRow(d, "明るさ", IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2, 7, 134, 72);
    AddOkCancel(d, 139);
    return d;
  }();
  return t;
}

const DialogTemplate& GlassTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d = Frame(IDD_GLASS, "ガラス効果", 325, 216);
    d.items = {BlackFrame(IDC_EFFECT_OVERVIEW, 185, 7, 133, 115), BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 169, 171)};
    AddSliderRow(d, "幅", IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1, 185, 130, 73);
    AddSliderRow(d, "長さ", IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2, 185, 152, 73);
    d.items.push_back(GROUPBOX("形状", -1, 7, 182, 169, 28));
    // The three radios stand 52 units apart from x 15, each 46 wide, inside the 182..210 group
    // box.
    d.items.push_back(AUTORADIOBUTTON("三角形", IDC_GLASS_TRIANGLES, 15, 195, 46, 10, WS_GROUP | WS_TABSTOP));
    d.items.push_back(AUTORADIOBUTTON("ひし形", IDC_GLASS_RHOMBUSES, 67, 195, 46, 10));
    d.items.push_back(AUTORADIOBUTTON("六角形", IDC_GLASS_HEXAGONS, 119, 195, 46, 10));
    AddOkCancel(d, 195);
    return d;
  }();
  return t;
}

const DialogTemplate& SquarePyramidTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d = Frame(IDD_SQUARE_PYRAMID, "四角錘", 301, 229);
    d.items = {BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 144, 114), BlackFrame(IDC_EFFECT_OVERVIEW, 164, 7, 130, 114)};
    // Two group boxes side by side, both 58 units high from y 126; the block-size rows use
    // AddSliderRow at x 12.
    d.items.push_back(GROUPBOX("ブロックサイズ", -1, 7, 126, 144, 58));
    AddSliderRow(d, "幅", IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1, 12, 138, 76);
    AddSliderRow(d, "長さ", IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2, 12, 160, 76);
    d.items.push_back(GROUPBOX("中心点", -1, 157, 126, 137, 58));
    // The centre-point rows are built by hand because a label stands on each side of the slider:
    // the slider spans 172..250, the right label starts at 251, and the echo spans 262..290 inside
    // the group, which ends at 294.
    d.items.push_back(LTEXT("左", -1, 162, 142, 10, 8));
    d.items.push_back(Slider(IDC_CELLS_SLIDER3, 172, 138, 78));
    d.items.push_back(LTEXT("右", -1, 251, 142, 10, 8));
    d.items.push_back(Echo(IDC_CELLS_ECHO3, 262, 141));
    d.items.push_back(LTEXT("下", -1, 162, 164, 10, 8));
    d.items.push_back(Slider(IDC_CELLS_SLIDER4, 172, 160, 78));
    d.items.push_back(LTEXT("上", -1, 251, 164, 10, 8));
    d.items.push_back(Echo(IDC_CELLS_ECHO4, 262, 163));
    AddOkCancel(d, 208);
    return d;
  }();
  return t;
}

const DialogTemplate& JapanesePaperTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d = Frame(IDD_JAPANESE_PAPER, "和紙", 281, 190);
    d.items = {BlackFrame(IDC_EFFECT_OVERVIEW, 144, 7, 130, 115), BlackFrame(IDC_EFFECT_PREVIEW, 7, 7, 131, 93)};
    AddSliderRow(d, "半径", IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1, 7, 106, 72);
    // The rank follows the radius and is not shown.
    d.items.push_back(LTEXT("明るさ", -1, 7, 132, 26, 8).Hidden());
    // These items use the offsets AddSliderRow would give at x 7, y 128: label y 132, slider x 35,
    // echo x 109 and y 131. They are pushed one by one because each needs Hidden().
    d.items.push_back(Slider(IDC_CELLS_SLIDER2, 35, 128, 72).Hidden());
    d.items.push_back(Echo(IDC_CELLS_ECHO2, 109, 131).Hidden());
    // The third row stands at x 144, beside the hidden row and under the overview frame, which
    // ends at y 122.
    AddSliderRow(d, "粗さ", IDC_CELLS_SLIDER3, IDC_CELLS_ECHO3, 144, 128, 72);
    AddOkCancel(d, 169);
    return d;
  }();
  return t;
}

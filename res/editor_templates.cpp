/*
 * Builds the editor's dialog layouts as DialogTemplate values, one function per dialog. Each
 * function returns a const reference to a function-local static that an immediately invoked lambda
 * fills on the first call. Each lambda sets the template id, a caption when the dialog has one, a
 * style when it departs from the template's own, the size in dialog units and the item list. Later
 * calls return that same object rather than building a new one, so the templates can be used but
 * never changed through these functions.
 */
#include "res/editor_templates.h"

using namespace lumareth::ui;

const DialogTemplate& FillTemplate() {
  // C++ runs this lambda once, on the first call, and makes concurrent first calls wait for it, so
  // the template is built a single time and lives until the program exits.
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_FILL;
    d.caption = "塗りつぶし";
    d.cx = 180;
    d.cy = 86;
    // Only the colour button, its swatch and OK and Cancel are shown, because the width and length
    // rows are hidden. The swatch frame, 18 high at y 42, straddles the 14-high button at y 44, so
    // both are centred on y 51.
    d.items = {
        LTEXT("Width", -1, 10, 10, 24, 8).Hidden(),
        EDITTEXT(IDC_FILL_WIDTH, 38, 8, 40, 12, WS_TABSTOP).Hidden(),
        LTEXT("pixels", -1, 82, 10, 24, 8).Hidden(),
        LTEXT("Length", -1, 10, 26, 24, 8).Hidden(),
        EDITTEXT(IDC_FILL_LENGTH, 38, 24, 40, 12, WS_TABSTOP).Hidden(),
        LTEXT("pixels", -1, 82, 26, 24, 8).Hidden(),
        PUSHBUTTON("カラー設定", IDC_FILL_COLOR_BUTTON, 10, 44, 60, 14, WS_TABSTOP),
        CONTROL("", IDC_FILL_SWATCH, "Static", SS_BLACKFRAME, 78, 42, 40, 18),
        DEFPUSHBUTTON("OK", IDOK, 66, 66, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 122, 66, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& CompositeImageTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_COMPOSITE_IMAGE;
    d.caption = "合成画像の設定";
    d.cx = 300;
    d.cy = 170;
    // LBS_NOTIFY makes the list report selection changes to the dialog, and LBS_NOINTEGRALHEIGHT
    // keeps its height at 156 instead of rounding it to whole rows. The list ends at y 163, level
    // with the bottom of OK and Cancel (149 + 14), and Cancel's right edge, 243 + 50 = 293, lines
    // up with the preview frame's (104 + 189).
    d.items = {
        // Row i is history state i: the rows keep their order (no sorting).
        LISTBOX(IDC_HISTORY_LIST, 7, 7, 90, 156, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP),
        CONTROL("", IDC_COMPOSITE_PREVIEW, "Static", SS_BLACKFRAME, 104, 7, 189, 120),
        // Two lines between the preview frame and the buttons.
        LTEXT("現在編集中の画像に合成する\n画像を選んでください。", -1, 104, 129, 120, 18),
        DEFPUSHBUTTON("OK", IDOK, 189, 149, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 243, 149, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& CompositeModeTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_COMPOSITE_MODE;
    d.caption = "合成モード";
    // With WS_CAPTION but no WS_SYSMENU the title bar shows no close box; the two buttons carry
    // IDOK and IDCANCEL.
    d.style = WS_POPUP | WS_CAPTION;
    d.cx = 150;
    d.cy = 60;
    d.items = {
        LTEXT("合成メニューからマスクを編集し\n確定ボタンをクリックしてください。", -1, 7, 7, 136, 20),
        DEFPUSHBUTTON("確定", IDOK, 20, 38, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 80, 38, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& CustomFilePanelTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_CUSTOM_FILE_PANEL;
    // This is a bare popup with no caption. Its three read-only lines are 16 units apart (y 4, 20,
    // 36), and the last ends at 48, inside the height of 52. Each line is 286 wide, leaving 7
    // units on either side of 300.
    d.style = WS_POPUP;
    d.cx = 300;
    d.cy = 52;
    d.items = {
        EDITTEXT(IDC_PANEL_DEPTH, 7, 4, 286, 12, ES_READONLY),
        EDITTEXT(IDC_PANEL_FILE_SIZE, 7, 20, 286, 12, ES_READONLY),
        EDITTEXT(IDC_PANEL_IMAGE_SIZE, 7, 36, 286, 12, ES_READONLY),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& OpenMaskTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_OPEN_MASK;
    d.caption = "マスクを開く";
    d.cx = 170;
    d.cy = 86;
    // WS_GROUP on the first radio button opens the group and WS_GROUP on OK closes it, so the
    // arrow keys move only among the three choices. Auto radio buttons check themselves when
    // clicked and clear the others in their group.
    d.items = {
        GROUPBOX("現在のマスクとの合成方法", -1, 7, 7, 156, 52),
        AUTORADIOBUTTON("新規に開く", IDC_MASK_NEW, 14, 19, 120, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("明るい方を採用", IDC_MASK_LIGHTER, 14, 31, 120, 10),
        AUTORADIOBUTTON("暗い方を採用", IDC_MASK_DARKER, 14, 43, 120, 10),
        DEFPUSHBUTTON("OK", IDOK, 59, 65, 50, 14, WS_GROUP | WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 113, 65, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& MosaicConditionTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_MOSAIC_CONDITION;
    d.caption = "条件設定";
    d.cx = 200;
    d.cy = 104;
    // The numbers beside each trackbar are plain text. The template gives the trackbars no range,
    // so their ranges have to be set on the controls for the text to match. TBS_BOTH draws ticks
    // on both sides, and TBS_AUTOTICKS adds one tick per step of the range.
    d.items = {
        GROUPBOX("画像の大きさ", -1, 7, 7, 186, 70),
        LTEXT("最終画像の大きさ", -1, 14, 19, 80, 8),
        LTEXT("1000", -1, 14, 32, 20, 8),
        CONTROL("", IDC_MOSAIC_FINAL_SIZE, "msctls_trackbar32", TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP, 36,
                29, 120, 15),
        LTEXT("10000", -1, 160, 32, 26, 8),
        LTEXT("素材画像の大きさ", -1, 14, 47, 80, 8),
        LTEXT("20", -1, 14, 60, 20, 8),
        CONTROL("", IDC_MOSAIC_MATERIAL_SIZE, "msctls_trackbar32", TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP, 36,
                57, 120, 15),
        LTEXT("200", -1, 160, 60, 26, 8),
        DEFPUSHBUTTON("OK", IDOK, 89, 83, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 143, 83, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& MosaicMaterialTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_MOSAIC_MATERIAL;
    d.caption = "素材の設定";
    d.cx = 170;
    d.cy = 118;
    // The hidden check box carries WS_GROUP, which ends the five-button radio group before it; OK
    // then starts a group of its own.
    d.items = {
        GROUPBOX("画像方向の設定", -1, 7, 7, 156, 80),
        AUTORADIOBUTTON("上向き画像のみ", IDC_MOSAIC_UPRIGHT, 14, 19, 130, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("上向きと右向き", IDC_MOSAIC_UP_RIGHT, 14, 31, 130, 10),
        AUTORADIOBUTTON("上向きと左向き", IDC_MOSAIC_UP_LEFT, 14, 43, 130, 10),
        AUTORADIOBUTTON("上下左右を順番に", IDC_MOSAIC_ROTATING, 14, 55, 130, 10),
        AUTORADIOBUTTON("上下左右をランダムに", IDC_MOSAIC_RANDOM, 14, 67, 130, 10),
        AUTOCHECKBOX("ランダムな方向で", IDC_MOSAIC_RANDOM_CHECK, 14, 90, 100, 10, WS_GROUP).Hidden(),
        DEFPUSHBUTTON("OK", IDOK, 59, 97, 50, 14, WS_GROUP | WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 113, 97, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

/*
 * Builds the resize settings dialog template once in a function-local static and returns it by
 * const reference. The left column holds the long-side, quality and HTML page groups, and the
 * right column holds the edit group (sharpen, contrast, rotation, square) and the after-processing
 * check boxes. The local Slider and Echo helpers take no defaults, so every call states a full
 * rectangle.
 */
#include "res/resize_settings_template.h"

using namespace lumareth::ui;

namespace {

// Trackbar with no tick marks and a keyboard tab stop, as in the other template files.
DialogItemTemplate Slider(int id, int x, int y, int cx, int cy) {
  return CONTROL("", id, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, x, y, cx, cy);
}

// Read-only, right-aligned value box; unlike the effect-template helpers, its height has no
// default, and every call here passes 14.
DialogItemTemplate Echo(int id, int x, int y, int cx, int cy) {
  return EDITTEXT(id, x, y, cx, cy, ES_READONLY | ES_RIGHT | ES_AUTOHSCROLL);
}

}  // namespace

const DialogTemplate& ResizeSettingsTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_RESIZE_SETTINGS;
    d.caption = "設定";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 399;
    // Height 372 fits the bottom check boxes at 347 + 10 = 357 and the buttons at 351 + 14 = 365,
    // which is also where the page group ends (195 + 170).
    d.cy = 372;
    // Each of the rotation, sharpen and contrast sets begins with an auto radio button carrying
    // WS_GROUP, so each set toggles on its own; the two hidden sharpen buttons come after the
    // visible ones and before the contrast set, so they belong to the sharpen group. The three
    // hidden size buttons exist in view of nothing until shown at run time.
    d.items = {
        DEFPUSHBUTTON("OK", IDOK, 275, 351, 50, 14),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 330, 351, 50, 14),
        Slider(IDC_RS_LONG_SIDE, 10, 42, 145, 15),
        Echo(IDC_RS_LONG_SIDE_ECHO, 161, 43, 25, 14),
        LTEXT("リサイズ画像の長辺の長さ", -1, 15, 27, 151, 8),
        LTEXT("ピクセル", -1, 190, 49, 27, 8),
        PUSHBUTTON("アイコンサイズ", IDC_RS_ICON_SIZE, 286, 197, 50, 14).Hidden(),
        PUSHBUTTON("中ぐらい", IDC_RS_MEDIUM_SIZE, 310, 197, 50, 14).Hidden(),
        PUSHBUTTON("鑑賞サイズ", IDC_RS_VIEWING_SIZE, 317, 197, 50, 14).Hidden(),
        GROUPBOX("リサイズ設定", -1, 7, 7, 219, 100),
        Slider(IDC_RS_PER_ROW, 81, 267, 74, 15),
        Echo(IDC_RS_PER_ROW_ECHO, 161, 268, 25, 14),
        LTEXT("横に並べる枚数", IDC_RS_PER_ROW_LABEL, 15, 269, 63, 8),
        LTEXT("枚", IDC_RS_UNITS_LABEL, 190, 273, 27, 8),
        LTEXT("HTMLファイル名", IDC_RS_FILE_NAME_LABEL, 15, 219, 48, 8),
        EDITTEXT(IDC_RS_FILE_NAME, 85, 217, 68, 14, ES_AUTOHSCROLL),
        LTEXT("リサイズ画像保存フォルダー名", -1, 14, 70, 91, 8),
        EDITTEXT(IDC_RS_FOLDER, 111, 68, 106, 14, ES_AUTOHSCROLL),
        LTEXT("リサイズ画像のファイル名の頭に付ける文字", -1, 15, 88, 129, 8),
        EDITTEXT(IDC_RS_PREFIX, 153, 86, 64, 14, ES_AUTOHSCROLL),
        LTEXT("HTMLページのタイトル", IDC_RS_TITLE_LABEL, 15, 236, 67, 8),
        EDITTEXT(IDC_RS_TITLE, 85, 234, 132, 14, ES_AUTOHSCROLL),
        LTEXT(".htm", IDC_RS_EXTENSION_LABEL, 156, 221, 13, 8),
        GROUPBOX("HTML設定", IDC_RS_PAGE_GROUP, 7, 195, 219, 170),
        Slider(IDC_RS_GAP, 81, 295, 74, 15),
        Echo(IDC_RS_GAP_ECHO, 161, 296, 25, 14),
        LTEXT("画像の隙間", IDC_RS_GAP_LABEL, 15, 297, 63, 8),
        LTEXT("ピクセル", IDC_RS_GAP_UNITS_LABEL, 189, 302, 27, 8),
        AUTOCHECKBOX("リンクする", IDC_RS_LINK, 15, 325, 45, 10),
        AUTOCHECKBOX("リンクを別ウィンドウで開く", IDC_RS_NEW_WINDOW, 118, 325, 90, 10),
        Slider(IDC_RS_QUALITY, 61, 142, 106, 15),
        Echo(IDC_RS_QUALITY_ECHO, 103, 156, 25, 14),
        LTEXT("（ファイルサイズ大）", IDC_RS_LARGE_FILE_LABEL, 156, 161, 57, 8),
        LTEXT("（ファイルサイズ小）", IDC_RS_SMALL_FILE_LABEL, 19, 161, 67, 8),
        GROUPBOX("画質（JPEG圧縮率の設定）", IDC_RS_QUALITY_GROUP, 7, 119, 220, 62),
        LTEXT("低画質", IDC_RS_LOW_QUALITY_LABEL, 34, 148, 22, 8),
        LTEXT("高画質", IDC_RS_HIGH_QUALITY_LABEL, 172, 148, 22, 8),
        GROUPBOX("編集設定", IDC_RS_EDIT_GROUP, 238, 7, 154, 242),
        GROUPBOX("回転", IDC_RS_ROTATION_GROUP, 247, 125, 134, 69),
        AUTORADIOBUTTON("回転しない", IDC_RS_ROTATE_NONE, 256, 141, 47, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("全画像を横長に回転", IDC_RS_ROTATE_LANDSCAPE, 256, 156, 76, 10),
        AUTORADIOBUTTON("全画像を縦長に回転", IDC_RS_ROTATE_PORTRAIT, 256, 171, 76, 10),
        GROUPBOX("シャープネス", IDC_RS_SHARPEN_GROUP, 248, 28, 63, 87),
        AUTORADIOBUTTON("処理しない", IDC_RS_SHARPEN_NONE, 257, 45, 47, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("処理する", IDC_RS_SHARPEN, 257, 60, 42, 10),
        AUTORADIOBUTTON("＋２０％", IDC_RS_SHARPEN_20, 257, 75, 39, 10).Hidden(),
        AUTORADIOBUTTON("＋３０％", IDC_RS_SHARPEN_30, 257, 89, 39, 10).Hidden(),
        GROUPBOX("コントラスト", IDC_RS_CONTRAST_GROUP, 319, 28, 63, 87),
        AUTORADIOBUTTON("処理しない", IDC_RS_CONTRAST_NONE, 328, 46, 47, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("＋１０％", IDC_RS_CONTRAST_10, 328, 60, 39, 10),
        AUTORADIOBUTTON("＋２０％", IDC_RS_CONTRAST_20, 328, 75, 39, 10),
        AUTORADIOBUTTON("＋３０％", IDC_RS_CONTRAST_30, 328, 89, 39, 10),
        AUTOCHECKBOX("正方形に変形", IDC_RS_SQUARE, 256, 214, 57, 10),
        AUTOCHECKBOX("画像サイズを埋め込む", IDC_RS_EMBED_SIZE, 15, 347, 82, 10),
        AUTOCHECKBOX("Alt=\"ファイル名\"", IDC_RS_ALT_TEXT, 118, 347, 65, 10),
        AUTOCHECKBOX("リサイズ画像を保存したフォルダを表示", IDC_RS_SHOW_FOLDER, 254, 282, 130, 10),
        AUTOCHECKBOX("Check7", IDC_RS_SHOW_RESULT, 254, 304, 130, 10),
        GROUPBOX("処理後の表示設定", -1, 238, 259, 154, 80),
    };
    return d;
  }();
  return t;
}

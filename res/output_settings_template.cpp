/*
 * Builds the output settings dialog template once in a function-local static and returns it by
 * const reference. It sets its own style: a modal-frame popup with a caption and a system menu.
 */
#include "res/output_settings_template.h"

using namespace lumareth::ui;

const DialogTemplate& OutputSettingsTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_OUTPUT_SETTINGS;
    d.caption = "トリミング設定";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 247;
    d.cy = 204;
    // The size fields (x 135) and split fields (x 146) share rows y 82 and 101, and the width and
    // height labels sit across the ratio row at y 91, so these sets overlap on screen and which of
    // them is visible is left to run time. The decay echo lacks ES_RIGHT, unlike the slider echoes
    // in the effect templates.
    d.items = {
        EDITTEXT(IDC_OUT_FOLDER, 155, 30, 85, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        EDITTEXT(IDC_OUT_PREFIX, 155, 50, 85, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        EDITTEXT(IDC_OUT_RATIO_WIDTH, 105, 91, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        EDITTEXT(IDC_OUT_RATIO_HEIGHT, 161, 91, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        DEFPUSHBUTTON("OK", IDOK, 128, 178, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 191, 178, 50, 14, WS_TABSTOP),
        LTEXT("横　：　縦　＝", IDC_OUT_RATIO_LABEL, 61, 93, 39, 8),
        LTEXT("：", IDC_OUT_RATIO_COLON, 152, 93, 8, 8),
        LTEXT("編集後の画像を保存するフォルダー名（必須）", -1, 12, 32, 133, 8),
        LTEXT("編集後のファイル名の先頭に付ける文字（任意）", -1, 12, 52, 139, 8),
        LTEXT("幅", IDC_OUT_WIDTH_LABEL, 115, 82, 8, 8),
        LTEXT("高さ", IDC_OUT_HEIGHT_LABEL, 115, 101, 13, 8),
        EDITTEXT(IDC_OUT_SIZE_WIDTH, 135, 82, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        EDITTEXT(IDC_OUT_SIZE_HEIGHT, 135, 101, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        EDITTEXT(IDC_OUT_SPLIT_WIDTH, 146, 82, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        EDITTEXT(IDC_OUT_SPLIT_HEIGHT, 146, 101, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP),
        AUTOCHECKBOX("余白を付ける", IDC_OUT_ADD_MARGIN, 12, 82, 54, 10, WS_TABSTOP),
        AUTOCHECKBOX("全画像を保存する", IDC_OUT_SAVE_ALL, 12, 100, 69, 10, WS_TABSTOP),
        CONTROL("", IDC_OUT_DECAY, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 16, 142,
                168, 15),
        GROUPBOX("写真一枚当たりの光の減衰量", IDC_OUT_DECAY_GROUP, 7, 123, 233, 46),
        EDITTEXT(IDC_OUT_DECAY_ECHO, 192, 141, 40, 14, ES_READONLY | ES_AUTOHSCROLL),
    };
    return d;
  }();
  return t;
}

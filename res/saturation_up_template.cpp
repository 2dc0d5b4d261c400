/*
 * Builds the saturation-up settings template once: a strength slider with a read-only echo box,
 * edit boxes for the output folder and the name prefix, and OK and Cancel.
 */
#include "res/saturation_up_template.h"

using namespace lumareth::ui;

const DialogTemplate& SaturationUpTemplate() {
  // The static is filled by a lambda on the first call only, and every later call returns a
  // reference to that same object.
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_SATURATION_UP;
    d.caption = "彩度アップ";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.cx = 287;
    d.cy = 160;
    d.items = {
        DEFPUSHBUTTON("OK", IDOK, 175, 139, 50, 14),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 230, 139, 50, 14),
        CONTROL("", IDC_SU_STRENGTH, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 55, 38, 123, 15),
        LTEXT("効果", IDC_SU_STRENGTH_LABEL, 36, 37, 15, 8),
        EDITTEXT(IDC_SU_STRENGTH_ECHO, 185, 38, 40, 14, ES_READONLY | ES_AUTOHSCROLL),
        LTEXT("編集後の画像を保存するフォルダー名（必須）", -1, 36, 73, 133, 8),
        LTEXT("編集後のファイル名の先頭に付ける文字（任意）", -1, 36, 93, 139, 8),
        EDITTEXT(IDC_SU_FOLDER, 185, 70, 40, 14, ES_AUTOHSCROLL),
        EDITTEXT(IDC_SU_PREFIX, 185, 91, 40, 14, ES_AUTOHSCROLL),
    };
    return d;
  }();
  return t;
}

/*
 * Builds the three save-option dialog templates, each once on its first call and then returned by
 * reference. The JPEG one has a quality slider, its read-only echo box and a progressive check
 * box, the TIFF one a choice of no compression or PackBits, and the PNG one an interlace check
 * box.
 */
#include "res/save_option_templates.h"

using namespace lumareth::ui;

const DialogTemplate& JpegSaveTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_JPEG_SAVE;
    d.caption = "Jpeg形式で保存";
    d.cx = 186;
    d.cy = 82;
    // The JPEG and PNG check boxes share IDC_SAVE_OPTION_CHECK, so code that reads the option can
    // use one id for either dialog.
    d.items = {
        GROUPBOX("圧縮率の設定", -1, 7, 7, 172, 38),
        LTEXT("高圧縮", -1, 13, 22, 24, 8),
        CONTROL("", IDC_QUALITY_SLIDER, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP,
                38, 19, 90, 15),
        LTEXT("高画質", -1, 129, 22, 24, 8),
        EDITTEXT(IDC_QUALITY_ECHO, 153, 20, 20, 12, ES_READONLY | ES_RIGHT),
        AUTOCHECKBOX("プログレッシブ", IDC_SAVE_OPTION_CHECK, 13, 50, 80, 10, WS_TABSTOP),
        DEFPUSHBUTTON("OK", IDOK, 75, 63, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 129, 63, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& TiffSaveTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_TIFF_SAVE;
    d.caption = "TIFF形式で保存";
    d.cx = 150;
    d.cy = 74;
    d.items = {
        GROUPBOX("圧縮", -1, 7, 7, 136, 42),
        AUTORADIOBUTTON("非圧縮", IDC_TIFF_NONE, 14, 19, 110, 10, WS_GROUP | WS_TABSTOP),
        AUTORADIOBUTTON("PACKBITS圧縮", IDC_TIFF_PACKBITS, 14, 32, 110, 10),
        DEFPUSHBUTTON("OK", IDOK, 39, 55, 50, 14, WS_GROUP | WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 93, 55, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

const DialogTemplate& PngSaveTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d;
    d.id = IDD_PNG_SAVE;
    d.caption = "PNG形式で保存";
    d.cx = 150;
    d.cy = 52;
    d.items = {
        AUTOCHECKBOX("インタレース", IDC_SAVE_OPTION_CHECK, 14, 12, 100, 10, WS_TABSTOP),
        DEFPUSHBUTTON("OK", IDOK, 39, 31, 50, 14, WS_TABSTOP),
        PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 93, 31, 50, 14, WS_TABSTOP),
    };
    return d;
  }();
  return t;
}

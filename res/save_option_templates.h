// Templates of the save-option dialogs (JPEG, TIFF, PNG).
#pragma once

#include "platform/ui/dialog.h"

enum : UINT { IDD_JPEG_SAVE = 167, IDD_TIFF_SAVE = 168, IDD_PNG_SAVE = 169 };
// IDC_QUALITY_ECHO and IDC_QUALITY_SLIDER use the same numbers, 1055 and 1066, as the
// saturation-up dialog's strength echo and slider.
enum : int {
  IDC_QUALITY_ECHO = 1055,
  IDC_TIFF_NONE = 1059,
  IDC_TIFF_PACKBITS = 1060,
  IDC_QUALITY_SLIDER = 1066,
  IDC_SAVE_OPTION_CHECK = 1192,
};

const lumareth::ui::DialogTemplate& JpegSaveTemplate();
const lumareth::ui::DialogTemplate& TiffSaveTemplate();
const lumareth::ui::DialogTemplate& PngSaveTemplate();

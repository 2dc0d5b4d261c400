// Template of the small settings dialog of the saturation-up and flip
// commands: output folder, prefix and, for saturation-up, the strength.
#pragma once

#include "platform/ui/dialog.h"

enum : UINT { IDD_SATURATION_UP = 219 };
enum : int {
  IDC_SU_STRENGTH_LABEL = 1048,
  IDC_SU_STRENGTH_ECHO = 1055,
  IDC_SU_FOLDER = 1056,
  IDC_SU_PREFIX = 1057,
  IDC_SU_STRENGTH = 1066,
};

const lumareth::ui::DialogTemplate& SaturationUpTemplate();

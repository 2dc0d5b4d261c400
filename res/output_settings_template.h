// Template of the output settings dialog shared by the composite commands and
// the trim, size-change and split commands.
#pragma once

#include "platform/ui/dialog.h"

enum : UINT { IDD_OUTPUT_SETTINGS = 218 };
enum : int {
  IDC_OUT_RATIO_LABEL = 1048,
  IDC_OUT_FOLDER = 1055,
  IDC_OUT_PREFIX = 1056,
  IDC_OUT_RATIO_HEIGHT = 1057,
  IDC_OUT_RATIO_WIDTH = 1061,
  IDC_OUT_WIDTH_LABEL = 1063,
  IDC_OUT_HEIGHT_LABEL = 1064,
  IDC_OUT_RATIO_COLON = 1065,
  IDC_OUT_ADD_MARGIN = 1192,
  IDC_OUT_SIZE_WIDTH = 1218,
  IDC_OUT_SIZE_HEIGHT = 1219,
  IDC_OUT_SPLIT_WIDTH = 1220,
  IDC_OUT_SPLIT_HEIGHT = 1221,
  IDC_OUT_SAVE_ALL = 1222,
  IDC_OUT_DECAY_GROUP = 1260,
  IDC_OUT_DECAY_ECHO = 1261,
  IDC_OUT_DECAY = 1262,
};

const lumareth::ui::DialogTemplate& OutputSettingsTemplate();

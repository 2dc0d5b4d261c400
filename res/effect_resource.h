// Ids of the effect commands (reached by id only), of the effect dialogs'
// templates and of the controls those templates share.
#pragma once

#include "platform/base/types.h"

enum : UINT {
  // ---- Commands: colour and tone --------------------------------------------------------
  ID_HUE_SATURATION = 32803,
  ID_COLOR_BALANCE = 32805,
  ID_CMY_ADJUST = 32806,
  ID_FILL = 32807,
  ID_AVERAGE_COLOR_ADJUST = 32808,
  ID_HISTOGRAM_CORRECTION = 32830,
  ID_GAMMA_CORRECTION = 32831,
  ID_INVERT = 32832,
  ID_GRAYSCALE = 32833,
  ID_CONTRAST = 32834,
  ID_BRIGHTNESS = 32835,
  ID_POSTERIZE = 32836,
  ID_TWO_TONE = 32837,

  // ---- Templates of the effect dialogs ----------------------------------------------------
  IDD_COLOR_ADJUST = 136,
  IDD_HISTOGRAM_CORRECTION = 141,
  IDD_TONE_ADJUST = 143,

  // ---- Controls every effect dialog uses in the same role ------------------------------------
  IDC_EFFECT_PREVIEW = 1063,   // black-frame static: the region at actual size
  IDC_EFFECT_OVERVIEW = 1064,  // black-frame static: the whole picture scaled
  IDC_EFFECT_PREVIEW_CHECK = 1192,
  IDC_EFFECT_PROGRESS = 1186,
};

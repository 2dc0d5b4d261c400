// Ids of the light, blinds, bevel and relief commands, of their dialogs'
// templates and of those dialogs' controls (the preview and overview frames,
// the preview check and its progress bar are the shared ones of
// res/effect_resource.h).
#pragma once

#include "platform/base/types.h"

enum : UINT {
  // ---- Commands ------------------------------------------------------------------------
  ID_CHOCOLATE_BAR = 32858,
  ID_CYLINDER = 32861,
  ID_TWILL_DIAGONAL = 32863,
  ID_TWILL_VERTICAL_HORIZONTAL = 32864,
  ID_LIGHT_DIFFUSION_LINE = 32868,
  ID_LIGHT_DIFFUSION_CROSS = 32869,
  ID_LIGHT_DIFFUSION_SNOW = 32870,
  ID_LIGHT_DIFFUSION_CLOUD = 32871,
  ID_ADD_LIGHT_SPHERE = 32909,
  ID_ADD_LIGHT_CROSS_LASER = 32910,
  ID_BLINDS_VERTICAL = 32930,
  ID_BLINDS_HORIZONTAL = 32931,
  ID_BLINDS_LEFT_DIAGONAL = 32932,
  ID_BLINDS_RIGHT_DIAGONAL = 32933,
  ID_BUTTON_BEVEL = 32934,
  ID_PICTURE_FRAME = 32935,
  ID_BLINDS_GRID = 32937,
  ID_BLINDS_BOTH_DIAGONALS = 32938,

  // ---- Templates -----------------------------------------------------------------------
  IDD_CHOCOLATE_BAR = 150,
  IDD_CYLINDER = 151,
  IDD_TWILL = 154,
  IDD_LIGHT_DIFFUSION_LINE = 157,
  IDD_LIGHT_DIFFUSION_CROSS = 158,
  IDD_LIGHT_DIFFUSION_SNOW = 159,
  IDD_LIGHT_DIFFUSION_CLOUD = 160,
  IDD_LIGHT_SOURCE = 174,
  IDD_BLINDS = 179,
  IDD_BUTTON_BEVEL = 180,

  // ---- Controls shared by these templates: sliders 1066 up, their echoes -----------------
  IDC_LIGHT_SLIDER1 = 1066,
  IDC_LIGHT_SLIDER2 = 1067,
  IDC_LIGHT_SLIDER3 = 1068,
  IDC_LIGHT_SLIDER4 = 1069,
  IDC_LIGHT_SLIDER5 = 1070,
  IDC_LIGHT_ECHO1 = 1055,
  IDC_LIGHT_ECHO2 = 1056,
  IDC_LIGHT_ECHO3 = 1057,
  IDC_LIGHT_ECHO4 = 1061,
  IDC_LIGHT_ECHO5 = 1062,

  // ---- Light-source dialog ---------------------------------------------------------------
  IDC_LIGHT_COLOR_BUTTON = 1057,
  IDC_LIGHT_SWATCH = 1048,
  IDC_LIGHT_SPREAD_LABEL = 1184,
  IDC_LIGHT_SIZE_LABEL = 1185,
  IDC_LIGHT_COLOR_GROUP = 1204,

  // ---- Blinds dialog ---------------------------------------------------------------------
  IDC_BLINDS_SHADE1_LABEL = 1184,
  IDC_BLINDS_WIDTH_LABEL = 1185,
  IDC_BLINDS_SHADE2_LABEL = 1204,

  // ---- Chocolate bar and cylinder: feed and rounding radios ----------------------------------
  IDC_FEED_HORIZONTAL = 1059,
  IDC_FEED_VERTICAL = 1060,
  IDC_ROUNDING_VERTICAL = 1072,
  IDC_ROUNDING_HORIZONTAL = 1073,

  // ---- Twill patterns, in the group's order --------------------------------------------------
  IDC_TWILL_FROM_RIGHT = 1187,
  IDC_TWILL_FROM_LEFT = 1062,
  IDC_TWILL_FROM_TOP = 1195,
  IDC_TWILL_FROM_BOTTOM = 1072,
  IDC_TWILL_SIDES1 = 1060,
  IDC_TWILL_SIDES2 = 1061,
  IDC_TWILL_ENDS1 = 1193,
  IDC_TWILL_ENDS2 = 1194,
  IDC_TWILL_KNIT1 = 1059,
  IDC_TWILL_KNIT2 = 1188,
  IDC_TWILL_DOME = 1073,
  IDC_TWILL_PYRAMID = 1075,
};

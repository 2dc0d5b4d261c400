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

  // ---- Colour adjustment dialog (rows 1 to 3) --------------------------------------------------
  IDC_COLOR_ECHO1 = 1055,
  IDC_COLOR_ECHO2 = 1056,
  IDC_COLOR_ECHO3 = 1057,
  IDC_COLOR_SLIDER1 = 1066,
  IDC_COLOR_SLIDER2 = 1067,
  IDC_COLOR_SLIDER3 = 1068,
  IDC_COLOR_LABEL1 = 1069,
  IDC_COLOR_LABEL2 = 1070,
  IDC_COLOR_LABEL3 = 1071,
  IDC_COLOR_RESET = 1072,
  IDC_COLOR_DETAIL1 = 1073,  // hidden: 詳細 of rows 1 to 3
  IDC_COLOR_DETAIL2 = 1074,
  IDC_COLOR_DETAIL3 = 1075,
  IDC_COLOR_EXTEND1 = 1076,  // hidden: 拡張 of rows 1 to 3
  IDC_COLOR_EXTEND2 = 1077,
  IDC_COLOR_EXTEND3 = 1078,
  IDC_COLOR_RANGE1 = 1079,  // hidden: range texts of rows 1 to 3
  IDC_COLOR_RANGE2 = 1080,
  IDC_COLOR_RANGE3 = 1081,
  IDC_COLOR_SPARE1 = 1196,  // hidden sliders nothing refers to
  IDC_COLOR_SPARE2 = 1197,
  IDC_COLOR_SPARE3 = 1198,

  // ---- Tone adjustment dialog ------------------------------------------------------------------
  IDC_TONE_ECHO = 1055,
  IDC_TONE_SLIDER = 1066,
  IDC_TONE_UPDOWN = 1189,  // hidden
  IDC_TONE_LABEL = 1190,
  IDC_TONE_SPARE = 1196,  // hidden slider nothing refers to

  // ---- Histogram correction dialog ----------------------------------------------------------
  IDC_HISTOGRAM_MIN_ECHO = 1055,
  IDC_HISTOGRAM_MAX_ECHO = 1056,
  IDC_HISTOGRAM_RGB = 1059,  // first of the channel radio group
  IDC_HISTOGRAM_R = 1060,
  IDC_HISTOGRAM_G = 1061,
  IDC_HISTOGRAM_B = 1062,
  IDC_HISTOGRAM_MIN_SLIDER = 1066,
  IDC_HISTOGRAM_MAX_SLIDER = 1067,
  IDC_HISTOGRAM_MAX_LABEL = 1184,
  IDC_HISTOGRAM_MIN_LABEL = 1185,
  IDC_HISTOGRAM_GRAPH = 1188,
};

// Ids of the filter commands (convolutions, rank filters, flips and
// rotations, the drawing styles and the outline), of their dialogs'
// templates and of the controls those templates hold.
#pragma once

#include "platform/base/types.h"
#include "res/effect_resource.h"  // the controls every effect dialog shares

enum : UINT {
  // ---- Commands: convolution kernels ----------------------------------------------------
  ID_BLUR = 32809,
  ID_SHARPEN = 32818,
  ID_UNSHARP_MASK = 32819,
  ID_CUSTOM_FILTER = 32820,
  ID_STRONG_BLUR = 32822,
  ID_FLOW = 32823,
  ID_MOTION_BLUR = 32824,
  ID_EDGE_EXTRACT = 32838,
  ID_SPARSE_KERNEL_FILTER = 32839,
  ID_MESH = 32840,
  ID_EDGE_EXTRACT_TWO_PASS = 32876,
  ID_EDGE_EXTRACT_VARIANT = 32877,

  // ---- Commands: noise, rank filters and geometry -------------------------------------------
  ID_REMOVE_NOISE = 32844,
  ID_CAMERA_SHAKE = 32853,
  ID_MAX_BRIGHTNESS = 32855,
  ID_MIN_BRIGHTNESS = 32856,
  ID_LIGHTEN_OVER = 32857,
  ID_FLIP_VERTICAL = 32873,
  ID_FLIP_HORIZONTAL = 32874,
  ID_FLIP_BOTH = 32875,
  ID_ROTATE_CLOCKWISE = 32967,
  ID_ROTATE_COUNTERCLOCKWISE = 32968,
  ID_ROTATE_180 = 32969,
  ID_MIRROR_HALF_HORIZONTAL = 33043,
  ID_MIRROR_HALF_VERTICAL = 33044,
  ID_MIRROR_HALF_BOTH = 33045,

  // ---- Commands: drawing styles and outline ---------------------------------------------------
  ID_COLOR_INK = 32920,
  ID_INK_WASH = 32921,
  ID_BLACK_INK = 32923,
  ID_TRACE = 32942,
  ID_COLORED_PENCIL = 32943,
  ID_PENCIL = 32944,
  ID_PEN = 32945,
  ID_PASTEL = 32946,
  ID_CHARCOAL = 32947,
  ID_CONTE = 32948,
  ID_DRAW_OUTLINE = 32879,

  // ---- Templates ------------------------------------------------------------------------------
  IDD_BLUR_SHARPEN = 137,
  IDD_UNSHARP_MASK = 138,
  IDD_CUSTOM_FILTER = 139,
  IDD_MOTION_BLUR = 140,
  IDD_CAMERA_SHAKE = 146,
  IDD_MAX_MIN_BRIGHTNESS = 147,
  IDD_DRAW_OUTLINE = 162,
  IDD_DRAWING_STYLE = 178,

  // ---- Controls these dialogs share in the same role ------------------------------------------
  IDC_FILTER_ECHO1 = 1055,
  IDC_FILTER_ECHO2 = 1056,
  IDC_FILTER_ECHO3 = 1057,
  IDC_FILTER_ECHO4 = 1102,
  IDC_FILTER_ECHO5 = 1103,
  IDC_FILTER_SLIDER1 = 1066,
  IDC_FILTER_SLIDER2 = 1067,
  IDC_FILTER_SLIDER3 = 1068,
  IDC_FILTER_SLIDER4 = 1069,
  IDC_FILTER_SLIDER5 = 1070,
  IDC_FILTER_SPARE1 = 1196,  // hidden sliders nothing refers to
  IDC_FILTER_SPARE3 = 1198,
  // The option buttons of the shape or direction group, in group order.
  IDC_FILTER_OPTION1 = 1059,
  IDC_FILTER_OPTION2 = 1060,
  IDC_FILTER_OPTION3 = 1061,
  IDC_FILTER_OPTION4 = 1062,
  IDC_FILTER_OPTION5 = 1187,
  IDC_FILTER_OPTION6 = 1188,
  IDC_FILTER_OPTION7 = 1193,
  IDC_FILTER_OPTION8 = 1194,
  IDC_FILTER_OPTION9 = 1195,

  // ---- Unsharp mask and flow: slider labels ---------------------------------------------------
  IDC_UNSHARP_LABEL2 = 1184,
  IDC_UNSHARP_LABEL1 = 1185,

  // ---- Drawing styles: slider labels (sensitivity, strength, 1068, 1069, 1070) -----------------
  IDC_STYLE_LABEL_STRENGTH = 1206,
  IDC_STYLE_LABEL_SENSITIVITY = 1207,
  IDC_STYLE_LABEL3 = 1208,
  IDC_STYLE_LABEL4 = 1209,
  IDC_STYLE_LABEL5 = 1210,

  // ---- Custom filter ------------------------------------------------------------------------
  IDC_CUSTOM_OVERVIEW = 1177,
  IDC_CUSTOM_PREVIEW = 1178,
  IDC_CUSTOM_WEIGHT = 1182,
  IDC_CUSTOM_RESET = 1183,
  IDC_CUSTOM_CENTRE = 1119,
  IDC_CUSTOM_LAST_CELL = 1181,
};

// The nine option buttons of a shape or direction group, in group order.
inline constexpr int kFilterOptionIds[9] = {IDC_FILTER_OPTION1, IDC_FILTER_OPTION2, IDC_FILTER_OPTION3,
                                            IDC_FILTER_OPTION4, IDC_FILTER_OPTION5, IDC_FILTER_OPTION6,
                                            IDC_FILTER_OPTION7, IDC_FILTER_OPTION8, IDC_FILTER_OPTION9};

// The 121 cells of the custom filter's grid, row by row from the top.
inline constexpr int CustomCellId(int index) {
  if (index < 3) return 1055 + index;
  if (index < 11) return 1061 + (index - 3);
  if (index < 118) return 1070 + (index - 11);
  return 1179 + (index - 118);
}

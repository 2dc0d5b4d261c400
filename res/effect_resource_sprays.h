// Ids of the spray family: its commands, its dialogs' templates and their
// controls.
#pragma once

#include "platform/base/types.h"

// Command ids sit in the 32xxx and 33xxx band and template ids below 200, while control ids repeat
// between dialogs. For example, 1055 is an echo in the spray, pile and moving-spray dialogs and
// the size edit in the noise dialog. That works because an id only has to be unique within its own
// template.
enum : UINT {
  // ---- Commands: the spray dialog's modes and the two edges without a dialog --------------
  ID_SPRAY_UNIFORM = 32911,
  ID_CUT_GLASS_GRID = 32912,
  ID_BLOCK_GLASS = 32913,
  ID_SAND_PICTURE = 32989,
  ID_SPRAY_HORIZONTAL = 32990,
  ID_SPRAY_VERTICAL = 32991,
  ID_SPRAY_RISING_RIGHT = 32992,
  ID_SPRAY_RISING_LEFT = 32993,
  ID_SPRAY_ANGLE = 32994,
  ID_LINES_HORIZONTAL = 32997,
  ID_LINES_VERTICAL = 32998,
  ID_OIL_PAINTING = 33000,
  ID_RANDOM_HORIZONTAL = 33001,
  ID_RANDOM_VERTICAL = 33002,
  ID_CUT_GLASS_HORIZONTAL = 33004,
  ID_CUT_GLASS_VERTICAL = 33005,
  ID_NOISE_COLOR = 33017,
  ID_NOISE_GRAY = 33018,
  ID_EDGE_ON_BLACK = 33019,
  ID_EDGE_ON_WHITE = 33020,
  ID_EDGE_SHADED = 33021,
  ID_EDGE_COLORED = 33022,
  ID_SAND_PICTURE_WHITE_BASE = 33047,
  ID_SAND_PICTURE_BLACK_BASE = 33048,

  // ---- Commands: piles, random tiles and brightness piles ----------------------------------
  ID_PILE_LEFT_TO_RIGHT = 33003,
  // Each of the three families keeps the order left-to-right, right-to-left, top-to-bottom,
  // bottom-to-top. Random tiles and brightness piles run on consecutive ids, while piles start at
  // 33003 and continue from 33008.
  ID_PILE_RIGHT_TO_LEFT = 33008,
  ID_PILE_TOP_TO_BOTTOM = 33009,
  ID_PILE_BOTTOM_TO_TOP = 33010,
  ID_RANDOM_TILES_LEFT_TO_RIGHT = 33011,
  ID_RANDOM_TILES_RIGHT_TO_LEFT = 33012,
  ID_RANDOM_TILES_TOP_TO_BOTTOM = 33013,
  ID_RANDOM_TILES_BOTTOM_TO_TOP = 33014,
  ID_BRIGHTNESS_PILE_LEFT_TO_RIGHT = 33052,
  ID_BRIGHTNESS_PILE_RIGHT_TO_LEFT = 33053,
  ID_BRIGHTNESS_PILE_TOP_TO_BOTTOM = 33054,
  ID_BRIGHTNESS_PILE_BOTTOM_TO_TOP = 33055,

  // ---- Commands: moving spray and noise ----------------------------------------------------
  ID_SPRAY_MOVE = 32996,
  ID_ADD_NOISE = 32842,
  ID_ADD_NOISE_FIXED = 32843,

  // ---- Templates ------------------------------------------------------------------------------
  IDD_ADD_NOISE = 144,
  IDD_SPRAY = 175,
  IDD_MOVING_SPRAY = 191,
  IDD_PILE_TILE = 195,

  // ---- Spray dialog -------------------------------------------------------------------------
  IDC_SPRAY_ECHO1 = 1055,
  IDC_SPRAY_ECHO2 = 1056,
  IDC_SPRAY_SLIDER1 = 1066,
  IDC_SPRAY_SLIDER2 = 1067,
  // LABEL1 is 1217 and LABEL2 is 1212, so the label ids do not rise with the slider numbers.
  IDC_SPRAY_LABEL2 = 1212,
  IDC_SPRAY_LABEL1 = 1217,
  IDC_SPRAY_SWATCH = 1224,
  IDC_SPRAY_COLOR_BUTTON = 1225,
  IDC_SPRAY_COLOR_GROUP = 1226,

  // ---- Pile and tile dialog -------------------------------------------------------------------
  IDC_PILE_ECHO1 = 1055,
  IDC_PILE_ECHO2 = 1056,
  IDC_PILE_ECHO3 = 1057,
  IDC_PILE_GLOSS_ON = 1059,
  IDC_PILE_GLOSS_OFF = 1060,
  IDC_PILE_SLIDER1 = 1066,
  IDC_PILE_SLIDER2 = 1067,
  IDC_PILE_SLIDER3 = 1068,
  // Here too LABEL1 has the higher id (1185) and LABEL2 the lower (1184).
  IDC_PILE_LABEL2 = 1184,
  IDC_PILE_LABEL1 = 1185,
  IDC_PILE_LABEL3 = 1204,

  // ---- Moving-spray dialog ---------------------------------------------------------------------
  IDC_MOVING_ECHO = 1055,
  IDC_MOVING_RADIUS = 1066,
  IDC_MOVING_RADIUS_LABEL = 1213,
  IDC_MOVING_DIRECTION = 1214,
  IDC_MOVING_DIRECTION_LABEL = 1215,

  // ---- Add-noise dialog ----------------------------------------------------------------------
  IDC_NOISE_SWATCH = 1048,
  // Size and roughness are edits at 1055 and 1056, each with an up-down control (1189 and 1191).
  // The swatch 1048 and colour button 1057 take the same values as the light-source dialog's pair.
  IDC_NOISE_SIZE = 1055,
  IDC_NOISE_ROUGHNESS = 1056,
  IDC_NOISE_COLOR_BUTTON = 1057,
  IDC_NOISE_UNIFORM = 1059,
  IDC_NOISE_RANDOM = 1060,
  IDC_NOISE_REFRESH = 1072,
  IDC_NOISE_SIZE_UPDOWN = 1189,
  IDC_NOISE_ROUGHNESS_UPDOWN = 1191,
};

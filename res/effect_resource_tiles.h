// Ids of the tile, random-polygon, roll, reduced-image and resize commands,
// of their dialogs' templates and of those dialogs' controls.
#pragma once

#include "platform/base/types.h"

enum : UINT {
  // ---- Commands ---------------------------------------------------------------------------------
  ID_RANDOM_TRIANGLES = 32940,
  ID_RANDOM_QUADRILATERALS = 32941,
  ID_TILE_TRIANGLES = 32957,
  ID_TILE_RHOMBUSES = 32958,
  ID_TILE_HEXAGONS = 32959,
  ID_TILE_DISCS = 32960,
  ID_TILE_SPHERES = 32961,
  ID_TILE_ROUNDED_BUMPS = 32962,
  ID_TILE_PATTERNED_SPHERES = 32963,
  ID_TILE_PATTERNED_DISCS = 32964,
  ID_TILE_HONEYCOMB = 32965,
  ID_TILE_PATTERNED_HONEYCOMB = 32966,
  ID_ENLARGE_REDUCE = 33006,
  ID_SMOOTH_REDUCE = 33007,
  ID_ROLL_HORIZONTAL = 33015,
  ID_ROLL_VERTICAL = 33016,
  ID_REDUCED_IMAGE_FILL = 33056,
  ID_REDUCED_IMAGE_TRANSLUCENT = 33057,
  ID_REDUCED_IMAGE_KALEIDOSCOPE = 33058,

  // ---- Templates ------------------------------------------------------------------------------
  IDD_RANDOM_POLYGON = 182,
  IDD_SPHERE_TILE = 185,
  IDD_POLYGON_TILE = 186,
  IDD_ENLARGE_REDUCE = 193,
  IDD_SMOOTH_REDUCE = 196,
  IDD_ROLL = 198,
  IDD_REDUCED_IMAGE = 199,

  // ---- Sphere tile dialog ------------------------------------------------------------------------
  IDC_SPHERE_INTERVAL_ECHO = 1055,
  IDC_SPHERE_RADIUS_ECHO = 1056,
  IDC_SPHERE_BRIGHTNESS_ECHO = 1057,
  IDC_SPHERE_SHADE_ECHO = 1061,
  IDC_SPHERE_LIGHT_ECHO = 1062,
  IDC_SPHERE_INTERVAL = 1066,
  IDC_SPHERE_RADIUS = 1067,
  IDC_SPHERE_BRIGHTNESS = 1068,
  IDC_SPHERE_SHADE = 1069,
  IDC_SPHERE_LIGHT = 1070,
  IDC_SPHERE_RADIUS_LABEL = 1184,
  IDC_SPHERE_INTERVAL_LABEL = 1185,
  IDC_SPHERE_BRIGHTNESS_LABEL = 1204,
  IDC_SPHERE_SHADE_LABEL = 1205,
  IDC_SPHERE_LIGHT_LABEL = 1207,

  // ---- Controls the tile dialogs share ------------------------------------------------------------
  IDC_TILE_SWATCH = 1048,        // the background colour
  IDC_TILE_COLOR_BUTTON = 1059,  // カラー設定
  IDC_TILE_COLOR_GROUP = 1206,   // 背景色

  // ---- Polygon tile and random polygon dialogs ------------------------------------------------------
  IDC_POLYGON_SIDE_ECHO = 1055,
  IDC_POLYGON_SIDE = 1066,
  IDC_POLYGON_SIDE_LABEL = 1185,
  IDC_RANDOM_FINENESS_ECHO = 1055,
  IDC_RANDOM_FINENESS = 1066,

  // ---- Roll dialog (its picture is the overview static 1064) ----------------------------------------
  IDC_ROLL_SHADE_ECHO = 1055,
  IDC_ROLL_ANGLE_ECHO = 1056,
  IDC_ROLL_SHADE = 1066,
  IDC_ROLL_ANGLE = 1067,

  // ---- Reduced-image dialog -----------------------------------------------------------------------
  IDC_REDUCED_ECHO = 1055,
  IDC_REDUCED_DIVISOR = 1066,

  // ---- Enlarge-reduce and smooth-reduce dialogs --------------------------------------------------------
  IDC_SIZE_METHOD_LABEL = 1048,
  IDC_SIZE_ADVICE = 1057,
  IDC_SIZE_KEEP_ASPECT = 1192,
  IDC_SIZE_METHOD = 1214,
  IDC_SIZE_WIDTH = 1218,
  IDC_SIZE_HEIGHT = 1219,
  IDC_SIZE_IGNORE_SWATCH = 1221,
  IDC_SIZE_IGNORE_PICK = 1222,
};

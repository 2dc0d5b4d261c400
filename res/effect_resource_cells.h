// Ids of the cell, facet and rank commands (beads, circle mosaic, crystal,
// painting, glass, square pyramid, washi paper), of their dialogs'
// templates and of those dialogs' controls.
#pragma once

#include "platform/base/types.h"

enum : UINT {
  // ---- Commands ------------------------------------------------------------------------------------
  ID_BEADS = 32859,
  ID_CIRCLE_MOSAIC = 32860,
  ID_CRYSTAL = 32862,
  ID_PAINTING = 32866,
  ID_GLASS = 32867,
  ID_SQUARE_PYRAMID = 32872,
  ID_JAPANESE_PAPER = 32936,

  // ---- Templates -----------------------------------------------------------------------------------
  IDD_BEADS = 148,
  IDD_CIRCLE_MOSAIC = 149,
  IDD_CRYSTAL = 152,
  IDD_PAINTING = 155,
  IDD_GLASS = 156,
  IDD_SQUARE_PYRAMID = 161,
  IDD_JAPANESE_PAPER = 181,

  // ---- Controls: the sliders in the order of their ids, each with its echo -------------------------
  IDC_CELLS_SLIDER1 = 1066,
  IDC_CELLS_SLIDER2 = 1067,
  IDC_CELLS_SLIDER3 = 1068,
  IDC_CELLS_SLIDER4 = 1069,
  IDC_CELLS_ECHO1 = 1055,  // echo of slider 1066
  IDC_CELLS_ECHO2 = 1056,  // echo of slider 1067
  IDC_CELLS_ECHO3 = 1057,  // echo of slider 1068
  IDC_CELLS_ECHO4 = 1061,  // echo of slider 1069 (beads, pyramid)

  // Beads
  IDC_BEADS_SINGLE = 1059,
  IDC_BEADS_DOUBLE = 1060,
  // Crystal: the first and last options are hidden and disabled
  IDC_CRYSTAL_TYPE1 = 1059,
  IDC_CRYSTAL_UP = 1060,
  IDC_CRYSTAL_DOWN = 1061,
  IDC_CRYSTAL_TYPE4 = 1062,
  // Glass
  IDC_GLASS_TRIANGLES = 1059,
  IDC_GLASS_RHOMBUSES = 1060,
  IDC_GLASS_HEXAGONS = 1061,
};

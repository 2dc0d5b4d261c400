// Ids of the colour-filter commands (two colours, hues, gradations, printed
// matter, stripes, metals), of their dialogs' templates and of the controls
// of those templates.
#pragma once

#include "platform/base/types.h"

// This is an unnamed enum with UINT as its base, so each id converts to UINT without a cast. Its
// names share the global scope with the other resource headers, so repeating a name in a header
// included alongside would not compile, while values may repeat.
enum : UINT {
  // ---- Commands: two-colour and hue filters -----------------------------------------------
  ID_COLOR_FILTER_TWO_COLORS = 32972,
  // The seven hue gradations that follow the single-hue filter take consecutive ids from 32982 to
  // 32988.
  ID_COLOR_FILTER_SINGLE_HUE = 32981,
  ID_HUE_GRADATION_HORIZONTAL = 32982,
  ID_HUE_GRADATION_VERTICAL = 32983,
  ID_HUE_GRADATION_LEFT_DIAGONAL = 32984,
  ID_HUE_GRADATION_CONCENTRIC = 32985,
  ID_HUE_GRADATION_ROTATION = 32986,
  ID_HUE_GRADATION_RIGHT_DIAGONAL = 32987,
  ID_HUE_GRADATION_HEXAGON_ROTATION = 32988,

  // ---- Commands: metals ---------------------------------------------------------------------
  ID_METAL_GRAY = 32914,
  ID_MOLTEN_METAL_GRAY = 32917,
  ID_MOLTEN_METAL_COLOR = 32918,
  ID_ILLUSTRATION = 32919,
  ID_METAL_COLOR = 32922,

  // ---- Commands: printed matter ---------------------------------------------------------------
  ID_PRINT_MONO_ORDERED = 32924,
  // Printed matter falls into three runs: mono and colour at 32924 to 32929, single colour at
  // 33049 to 33051 and two colours at 33059 to 33061. The last two runs each hold the ordered,
  // error-diffusion and three-level variants in that order.
  ID_PRINT_COLOR_ORDERED = 32925,
  ID_PRINT_MONO_ERROR_DIFFUSION = 32926,
  ID_PRINT_COLOR_ERROR_DIFFUSION = 32927,
  ID_PRINT_COLOR_THREE_LEVEL = 32928,
  ID_PRINT_MONO_THREE_LEVEL = 32929,
  ID_PRINT_SINGLE_COLOR_ORDERED = 33049,
  ID_PRINT_SINGLE_COLOR_ERROR_DIFFUSION = 33050,
  ID_PRINT_SINGLE_COLOR_THREE_LEVEL = 33051,
  ID_PRINT_TWO_COLOR_ORDERED = 33059,
  ID_PRINT_TWO_COLOR_ERROR_DIFFUSION = 33060,
  ID_PRINT_TWO_COLOR_THREE_LEVEL = 33061,

  // ---- Commands: two-colour gradations ----------------------------------------------------------
  ID_GRADATION_LEFT_TO_RIGHT = 33025,
  // The fourteen gradations take consecutive ids from 33025 to 33038.
  ID_GRADATION_TOP_TO_BOTTOM = 33026,
  ID_GRADATION_CENTER_TO_CIRCUMFERENCE = 33027,
  ID_GRADATION_CIRCLE_BOTTOM_RIGHT = 33028,
  ID_GRADATION_CIRCLE_BOTTOM_LEFT = 33029,
  ID_GRADATION_CENTER_TO_SIDES = 33030,
  ID_GRADATION_CENTER_TO_TOP_BOTTOM = 33031,
  ID_GRADATION_CIRCLE_TOP_RIGHT = 33032,
  ID_GRADATION_CIRCLE_TOP_LEFT = 33033,
  ID_GRADATION_FROM_BOTTOM_RIGHT = 33034,
  ID_GRADATION_FROM_TOP_RIGHT = 33035,
  ID_GRADATION_FROM_TOP_LEFT = 33036,
  ID_GRADATION_FROM_BOTTOM_LEFT = 33037,
  ID_GRADATION_CENTER_OUTWARD = 33038,

  // ---- Commands: stripes and colour densities -----------------------------------------------------
  ID_STRIPES_HORIZONTAL = 33039,
  ID_STRIPES_VERTICAL = 33040,
  ID_COLOR_FILTER_HIGH_DENSITY = 33041,
  ID_COLOR_FILTER_LOW_DENSITY = 33042,
  ID_COLOR_FILTER_MEDIUM_DENSITY = 33046,

  // ---- Templates ------------------------------------------------------------------------------------
  IDD_METALLIZE = 176,
  IDD_LIQUID = 177,
  IDD_TWO_COLOR = 187,
  IDD_SINGLE_HUE_FILTER = 188,
  IDD_HUE_GRADATION = 190,

  // ---- Two-colour dialog ----------------------------------------------------------------------------
  IDC_TWO_COLOR_SWATCH1 = 1048,
  IDC_TWO_COLOR_BUTTON1 = 1057,
  IDC_TWO_COLOR_WHITE_BASE = 1059,  // first of the base radio group
  IDC_TWO_COLOR_BLACK_BASE = 1060,
  // The second swatch and the preview take 1063 and 1064, the values of IDC_EFFECT_PREVIEW and
  // IDC_EFFECT_OVERVIEW, so looking up either shared id in this dialog finds these controls.
  IDC_TWO_COLOR_SWATCH2 = 1063,
  IDC_TWO_COLOR_PREVIEW = 1064,
  IDC_TWO_COLOR_BUTTON2 = 1072,
  IDC_TWO_COLOR_BASE_GROUP = 1227,

  // ---- Single-hue dialog ------------------------------------------------------------------------------
  IDC_SINGLE_HUE_ECHO = 1055,
  IDC_SINGLE_HUE_PREVIEW = 1064,
  IDC_SINGLE_HUE_SLIDER = 1066,

  // ---- Hue gradation dialog -----------------------------------------------------------------------------
  IDC_HUE_BASE_ECHO = 1055,
  IDC_HUE_INTERVAL_ECHO = 1056,
  IDC_HUE_SIDE_ECHO = 1057,
  // Each slider id is its echo id plus 11: base 1066/1055, interval 1067/1056 and side 1068/1057.
  // In this enum only the side slider has a label, 1211.
  IDC_HUE_BASE_SLIDER = 1066,
  IDC_HUE_INTERVAL_SLIDER = 1067,
  IDC_HUE_SIDE_SLIDER = 1068,
  IDC_HUE_SIDE_LABEL = 1211,

  // ---- Liquid dialog ----------------------------------------------------------------------------------------
  IDC_LIQUID_SOFTNESS_ECHO = 1055,
  IDC_LIQUID_GLOSS_ECHO = 1056,
  IDC_LIQUID_SOFTNESS_SLIDER = 1066,
  IDC_LIQUID_GLOSS_SLIDER = 1067,
  // Here the label ids follow the slider order, softness 1202 and gloss 1203.
  IDC_LIQUID_SOFTNESS_LABEL = 1202,
  IDC_LIQUID_GLOSS_LABEL = 1203,

  // ---- Metallize dialog -------------------------------------------------------------------------------------
  IDC_METALLIZE_ECHO = 1055,
  // This dialog has a single slider with its echo, again 1066 and 1055.
  IDC_METALLIZE_SLIDER = 1066,
};

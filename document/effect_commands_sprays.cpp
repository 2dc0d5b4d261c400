// The spray family's commands: the 22 modes of the spray dialog and the two
// edges without a dialog, the piles, random tiles and brightness piles, the
// moving spray, and adding noise.
#include <functional>

#include "dialogs/effects/add_noise_dlg.h"
#include "dialogs/effects/moving_spray_dlg.h"
#include "dialogs/effects/pile_tile_dlg.h"
#include "dialogs/effects/spray_dlg.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "res/effect_resource_sprays.h"

namespace lumareth::effects {

namespace {

// What the spray dialog gives after OK.
struct SprayValues {
  // Used by every spray mode.
  int radius;
  // Read only by modes 8, 11, 12, 13 and 18.
  int parameter;
  // Read only by modes 19, 20 and 21.
  COLORREF drawColor;
};

// The routine call of each spray-dialog mode.
void ApplySprayMode(int mode, CZnImage& image, const SprayValues& v) {
  // Modes 9 and 10 pass a fixed 1 where modes 12 and 13 pass the dialog's parameter to the same
  // line routines. An unknown mode leaves the image unchanged.
  switch (mode) {
    case 0: image.SprayUniform(v.radius); break;
    case 1: image.CutGlassGrid(v.radius); break;
    case 2: image.BlockGlass(v.radius); break;
    case 3: image.SandPicture(v.radius); break;
    case 4: image.SprayHorizontal(v.radius); break;
    case 5: image.SprayVertical(v.radius); break;
    case 6: image.SprayRisingRight(v.radius); break;
    case 7: image.SprayRisingLeft(v.radius); break;
    case 8: image.SprayAngle(v.radius, v.parameter); break;
    case 9: image.LinesHorizontal(v.radius, 1); break;
    case 10: image.LinesVertical(v.radius, 1); break;
    case 11: image.OilPainting(v.radius, v.parameter); break;
    case 12: image.LinesHorizontal(v.radius, v.parameter); break;
    case 13: image.LinesVertical(v.radius, v.parameter); break;
    case 14: image.CutGlassHorizontal(v.radius); break;
    case 15: image.CutGlassVertical(v.radius); break;
    case 16: image.NoiseColor(v.radius); break;
    case 17: image.NoiseGray(v.radius); break;
    case 18: image.EdgeShade(v.radius, v.parameter); break;
    case 19: image.EdgeColor(v.radius, v.drawColor); break;
    case 20: image.SandPictureSingleColorWhiteBase(v.radius, v.drawColor); break;
    case 21: image.SandPictureSingleColorBlackBase(v.radius, v.drawColor); break;
    default: break;
  }
}

// One instantiation per spray table entry. Mode is a compile-time constant, so the Mode == 10 test
// below resolves per instantiation.
template <int Mode>
void OnSprayMode(CTessalyDoc& doc, EffectRun& run) {
  CSprayDlg dialog;
  dialog.mode = Mode;
  if (!run.Ask(dialog)) return;
  // Copied out before the dialog goes out of scope, so the lambda carries only these values.
  const SprayValues v{dialog.radius, dialog.parameter, dialog.drawColor};
  // The vertical lines step through the columns as well.
  if (Mode == 10) run.SetProgressUpper(doc.image->width + doc.image->height);
  run.Apply([v](CZnImage& image) { ApplySprayMode(Mode, image, v); });
}

// No dialog: the edge routine is applied directly, matching the Kind::None entries in the table.
void OnEdgeOnBlack(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { image.EdgeOnBlack(); });
}

void OnEdgeOnWhite(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { image.EdgeOnWhite(); });
}

// ---- Piles, random tiles, brightness piles ------------------------------------------------------
using RunRoutine = void (CZnImage::*)(int, double, int, BOOL);

// Per direction (left to right, right to left, top to bottom, bottom to
// top): the routine whose shading grows toward the far end of the named
// direction (with gloss, brightening) and the one toward its near end
// (without, darkening).
struct RoutinePair {
  // Chosen when the dialog's gloss is 0; called with brighten TRUE.
  RunRoutine glossy;
  // Chosen for any other gloss value; called with brighten FALSE.
  RunRoutine matte;
};
// Indexed by Mode % 4. Each row swaps the pair of the row for the opposite direction, so
// right-to-left with gloss runs PileTowardLeft.
constexpr RoutinePair kPiles[4] = {
    {&CZnImage::PileTowardRight, &CZnImage::PileTowardLeft},
    {&CZnImage::PileTowardLeft, &CZnImage::PileTowardRight},
    {&CZnImage::PileTowardBottom, &CZnImage::PileTowardTop},
    {&CZnImage::PileTowardTop, &CZnImage::PileTowardBottom},
};
// Same layout as kPiles, for the brightness piles, modes 8 to 11.
constexpr RoutinePair kBrightnessPiles[4] = {
    {&CZnImage::BrightnessPileTowardRight, &CZnImage::BrightnessPileTowardLeft},
    {&CZnImage::BrightnessPileTowardLeft, &CZnImage::BrightnessPileTowardRight},
    {&CZnImage::BrightnessPileTowardBottom, &CZnImage::BrightnessPileTowardTop},
    {&CZnImage::BrightnessPileTowardTop, &CZnImage::BrightnessPileTowardBottom},
};

// Modes 0 to 3 are piles, 4 to 7 random tiles, and 8 to 11 brightness piles. Piles and tiles share
// kPiles; only the slider mapping differs.
template <int Mode>
void OnPileMode(CTessalyDoc& doc, EffectRun& run) {
  CPileTileDlg dialog;
  dialog.mode = Mode;
  if (!run.Ask(dialog)) return;
  // Mode 6, for example, gives direction 2 (top to bottom), tiles true and the kPiles table.
  const int direction = Mode % 4;
  const bool tiles = Mode >= 4 && Mode <= 7;
  // A gloss of 0 means glossy; every other value counts as matte.
  const bool glossy = dialog.gloss == 0;
  const RoutinePair& pair = (Mode >= 8 ? kBrightnessPiles : kPiles)[direction];
  const RunRoutine routine = glossy ? pair.glossy : pair.matte;
  const int length = dialog.length;
  // In the tile modes the second slider is the tile size and the third the
  // shading.
  const double step = (tiles ? dialog.thickness : dialog.shade) * 0.1;
  // Outside the tile modes the thickness argument is fixed at 1.
  const int thickness = tiles ? dialog.shade : 1;
  const BOOL brighten = glossy ? TRUE : FALSE;
  // Only the vertical directions (2 and 3) get a progress bound of width plus height; horizontal
  // ones keep the default.
  if (direction >= 2) run.SetProgressUpper(doc.image->width + doc.image->height);
  // Calls the chosen member routine through the pointer on the image Apply passes in.
  run.Apply([=](CZnImage& image) { (image.*routine)(length, step, thickness, brighten); });
}

// ---- Moving spray ------------------------------------------------------------------------------------
void OnSprayMove(CTessalyDoc&, EffectRun& run) {
  CMovingSprayDlg dialog;
  if (!run.Ask(dialog)) return;
  const int direction = dialog.direction;
  const int radius = dialog.radius;
  // centerX and centerY are used only when direction is 5.
  const int x = dialog.centerX;
  const int y = dialog.centerY;
  run.Apply([=](CZnImage& image) {
    // Direction 0 runs right to left and 1 left to right, the reverse of the pile order. Values
    // above 5 apply nothing.
    switch (direction) {
      case 0: image.SprayMoveRightToLeft(radius); break;
      case 1: image.SprayMoveLeftToRight(radius); break;
      case 2: image.SprayMoveTopToBottom(radius); break;
      case 3: image.SprayMoveBottomToTop(radius); break;
      case 4: image.SprayMoveFromCenter(radius); break;
      case 5: image.SprayMoveFromPoint(radius, x, y); break;
      default: break;
    }
  });
}

// ---- Noise -------------------------------------------------------------------------------------------
void OnAddNoise(CTessalyDoc& doc, EffectRun& run) {
  CAddNoiseDlg dialog;
  if (!run.Ask(dialog)) return;
  const BYTE red = dialog.noiseColor[0];
  const BYTE green = dialog.noiseColor[1];
  const BYTE blue = dialog.noiseColor[2];
  const int size = dialog.size;
  const int roughness = dialog.roughness;
  const int type = dialog.noiseType;
  // A 480-row picture gets an upper bound of 1440.
  run.SetProgressUpper(3 * doc.image->height);
  run.Apply([=](CZnImage& image) {
    // Type 0 passes roughness twice, then size twice. Type 1 passes size twice, then roughness.
    // Any other type applies nothing.
    if (type == 0)
      image.AddNoiseUniform(red, green, blue, roughness, roughness, size, size);
    else if (type == 1)
      image.AddNoiseRandom(red, green, blue, size, size, roughness);
  });
}

// The fixed yellow noise on the composite background: outside the usual
// course (no busy state, no progress, no history step; the next repaint
// shows it), and only when the dialog ends with OK.
void OnAddNoiseFixed(CTessalyDoc& doc, EffectRun& run) {
  CAddNoiseDlg dialog;
  if (!run.Ask(dialog)) return;
  // With no image or no base pixels the command does nothing after OK. Otherwise the noise goes
  // straight onto the image, outside Apply.
  if (doc.image && doc.image->basePixels) doc.image->AddNoiseRandom(255, 255, 0, 3, 3, 100);
}

using Kind = EffectDialogKind;

// The last entry has no history name. Its flags skip progress, the history row and the wait
// cursor, and it carries two extra fields, nullptr and false.
const EffectCommand kSprays[] = {
    {ID_SPRAY_UNIFORM, "スプレー（均等）", Kind::Effect, kStandard, &OnSprayMode<0>},
    {ID_CUT_GLASS_GRID, "カットガラス（縦横）", Kind::Effect, kStandard, &OnSprayMode<1>},
    {ID_BLOCK_GLASS, "ブロックガラス", Kind::Effect, kStandard, &OnSprayMode<2>},
    {ID_SAND_PICTURE, "砂絵", Kind::Effect, kStandard, &OnSprayMode<3>},
    {ID_SPRAY_HORIZONTAL, "スプレー（水平）", Kind::Effect, kStandard, &OnSprayMode<4>},
    {ID_SPRAY_VERTICAL, "スプレー（垂直）", Kind::Effect, kStandard, &OnSprayMode<5>},
    {ID_SPRAY_RISING_RIGHT, "スプレー（右上がり）", Kind::Effect, kStandard, &OnSprayMode<6>},
    {ID_SPRAY_RISING_LEFT, "スプレー（左上がり）", Kind::Effect, kStandard, &OnSprayMode<7>},
    {ID_SPRAY_ANGLE, "スプレー（任意の角度）", Kind::Effect, kStandard, &OnSprayMode<8>},
    {ID_LINES_HORIZONTAL, "ライン（水平）", Kind::Effect, kStandard, &OnSprayMode<9>},
    {ID_LINES_VERTICAL, "ライン（垂直）", Kind::Effect, kStandard, &OnSprayMode<10>},
    {ID_OIL_PAINTING, "油絵", Kind::Effect, kStandard, &OnSprayMode<11>},
    {ID_RANDOM_HORIZONTAL, "ランダム（横）", Kind::Effect, kStandard, &OnSprayMode<12>},
    {ID_RANDOM_VERTICAL, "ランダム（縦）", Kind::Effect, kStandard, &OnSprayMode<13>},
    {ID_CUT_GLASS_HORIZONTAL, "カットガラス（水平）", Kind::Effect, kStandard, &OnSprayMode<14>},
    {ID_CUT_GLASS_VERTICAL, "カットガラス（垂直）", Kind::Effect, kStandard, &OnSprayMode<15>},
    {ID_NOISE_COLOR, "ノイズ（全面カラー）", Kind::Effect, kStandard, &OnSprayMode<16>},
    {ID_NOISE_GRAY, "ノイズ（全面グレー）", Kind::Effect, kStandard, &OnSprayMode<17>},
    {ID_EDGE_ON_BLACK, "エッジ（黒ベース）", Kind::None, kStandard, &OnEdgeOnBlack},
    {ID_EDGE_ON_WHITE, "エッジ（白ベース）", Kind::None, kStandard, &OnEdgeOnWhite},
    {ID_EDGE_SHADED, "エッジ（濃淡で描く）", Kind::Effect, kStandard, &OnSprayMode<18>},
    {ID_EDGE_COLORED, "エッジ（指定色で描く）", Kind::Effect, kStandard, &OnSprayMode<19>},
    {ID_SAND_PICTURE_WHITE_BASE, "砂絵（単一色・白ベース）", Kind::Effect, kStandard, &OnSprayMode<20>},
    {ID_SAND_PICTURE_BLACK_BASE, "砂絵（単一色・黒ベース）", Kind::Effect, kStandard, &OnSprayMode<21>},

    {ID_PILE_LEFT_TO_RIGHT, "パイル（左から右へ）", Kind::Effect, kStandard, &OnPileMode<0>},
    {ID_PILE_RIGHT_TO_LEFT, "パイル（右から左へ）", Kind::Effect, kStandard, &OnPileMode<1>},
    {ID_PILE_TOP_TO_BOTTOM, "パイル（上から下へ）", Kind::Effect, kStandard, &OnPileMode<2>},
    {ID_PILE_BOTTOM_TO_TOP, "パイル（下から上へ）", Kind::Effect, kStandard, &OnPileMode<3>},
    {ID_RANDOM_TILES_LEFT_TO_RIGHT, "ランダムタイル（左から右へ）", Kind::Effect, kStandard, &OnPileMode<4>},
    {ID_RANDOM_TILES_RIGHT_TO_LEFT, "ランダムタイル（右から左へ）", Kind::Effect, kStandard, &OnPileMode<5>},
    {ID_RANDOM_TILES_TOP_TO_BOTTOM, "ランダムタイル（上から下へ）", Kind::Effect, kStandard, &OnPileMode<6>},
    {ID_RANDOM_TILES_BOTTOM_TO_TOP, "ランダムタイル（下から上へ）", Kind::Effect, kStandard, &OnPileMode<7>},
    {ID_BRIGHTNESS_PILE_LEFT_TO_RIGHT, "明るさパイル（左から右へ）", Kind::Effect, kStandard, &OnPileMode<8>},
    {ID_BRIGHTNESS_PILE_RIGHT_TO_LEFT, "明るさパイル（右から左へ）", Kind::Effect, kStandard, &OnPileMode<9>},
    {ID_BRIGHTNESS_PILE_TOP_TO_BOTTOM, "明るさパイル（上から下へ）", Kind::Effect, kStandard, &OnPileMode<10>},
    {ID_BRIGHTNESS_PILE_BOTTOM_TO_TOP, "明るさパイル（下から上へ）", Kind::Effect, kStandard, &OnPileMode<11>},

    {ID_SPRAY_MOVE, "スプレー（移動）", Kind::Effect, kStandard, &OnSprayMove},
    {ID_ADD_NOISE, "ノイズを加える", Kind::Effect, kStandard, &OnAddNoise},
    {ID_ADD_NOISE_FIXED, nullptr, Kind::Effect, kNoProgress | kNoHistoryRow | kNoWaitCursor, &OnAddNoiseFixed,
     nullptr, false},
};

}  // namespace

// Same static-table span pattern as the other families.
std::span<const EffectCommand> SprayCommands() { return kSprays; }

}  // namespace lumareth::effects

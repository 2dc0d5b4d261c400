// The tile commands: polygon, disc and sphere tiles, random polygons, the
// cylinder rolls, the reduced images and the two resize commands. The rolls
// and the resizes change the picture's size: they refuse, before anything
// changes, a size that would be empty or could not be allocated.
#include <cstdint>
#include <string>

#include "dialogs/effects/enlarge_reduce_dlg.h"
#include "dialogs/effects/polygon_tile_dlg.h"
#include "dialogs/effects/random_polygon_dlg.h"
#include "dialogs/effects/reduced_image_dlg.h"
#include "dialogs/effects/roll_dlg.h"
#include "dialogs/effects/smooth_reduce_dlg.h"
#include "dialogs/effects/sphere_tile_dlg.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "res/effect_resource_tiles.h"

namespace lumareth::effects {

namespace {

// Used only through kTwoPi in RolledLength.
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = kPi + kPi;

// Saturates a 64-bit value to the int range, e.g. 3,000,000,000 becomes 2147483647.
int ClampToInt(std::int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
}

// ---- Polygon tiles ----------------------------------------------------------------------------
void PolygonTiles(EffectRun& run, int mode, void (CZnImage::*routine)(int)) {
  // The mode picks the dialog variant (0 triangles, 1 rhombuses, 2 hexagons), and the routine
  // receives only the side length.
  CPolygonTileDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return;
  const int side = dialog.sideLength;
  run.Apply([=](CZnImage& image) { (image.*routine)(side); });
}

void OnTileTriangles(CTessalyDoc&, EffectRun& run) { PolygonTiles(run, 0, &CZnImage::TileTriangles); }
void OnTileRhombuses(CTessalyDoc&, EffectRun& run) { PolygonTiles(run, 1, &CZnImage::TileRhombuses); }
void OnTileHexagons(CTessalyDoc&, EffectRun& run) { PolygonTiles(run, 2, &CZnImage::TileHexagons); }

// ---- Disc and sphere tiles ----------------------------------------------------------------------
struct SphereValues {
  // light takes the dialog's lightPosition. interval and radius feed Ratio.
  int interval, radius, brightness, shade, light;
  // The background colour channels from dialog.backColor.
  BYTE red, green, blue;
  // The disc radius over the spacing, in double.
  double Ratio() const { return interval != 0 ? static_cast<double>(radius) / interval : 0.0; }
};

// Modes: 0 discs, 1 spheres, 2 patterned spheres, 3 rounded bumps, 4 patterned discs, 5 honeycomb,
// 6 patterned honeycomb. On OK, Ratio is 0.0 for a zero interval rather than dividing by zero;
// radius 15 at interval 20 gives 0.75.
bool AskSphere(EffectRun& run, int mode, SphereValues& v) {
  CSphereTileDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return false;
  v = {dialog.interval, dialog.radius, dialog.brightness, dialog.shade, dialog.lightPosition,
       dialog.backColor.red, dialog.backColor.green, dialog.backColor.blue};
  return true;
}

void OnTileDiscs(CTessalyDoc&, EffectRun& run) {
  // Left uninitialised; read only after AskSphere returns true and has assigned every field.
  SphereValues v;
  if (!AskSphere(run, 0, v)) return;
  run.Apply([v](CZnImage& image) { image.TileDiscs(v.interval, v.Ratio(), v.red, v.green, v.blue); });
}

void OnTileSpheres(CTessalyDoc&, EffectRun& run) {
  SphereValues v;
  if (!AskSphere(run, 1, v)) return;
  run.Apply([v](CZnImage& image) {
    image.TileSpheres(v.interval, v.shade, v.brightness, v.Ratio(), v.red, v.green, v.blue, v.light);
  });
}

void OnTileRoundedBumps(CTessalyDoc&, EffectRun& run) {
  SphereValues v;
  if (!AskSphere(run, 3, v)) return;
  // The rounded bumps use neither the colour nor the light position.
  run.Apply([v](CZnImage& image) { image.TileRoundedBumps(v.interval, v.shade, v.brightness, v.Ratio()); });
}

void OnTilePatternedSpheres(CTessalyDoc&, EffectRun& run) {
  SphereValues v;
  if (!AskSphere(run, 2, v)) return;
  run.Apply([v](CZnImage& image) {
    image.TilePatternedSpheres(v.interval, v.shade, v.brightness, v.Ratio(), v.red, v.green, v.blue, v.light);
  });
}

void OnTilePatternedDiscs(CTessalyDoc&, EffectRun& run) {
  SphereValues v;
  if (!AskSphere(run, 4, v)) return;
  run.Apply([v](CZnImage& image) { image.TilePatternedDiscs(v.interval, v.Ratio(), v.red, v.green, v.blue); });
}

// The honeycombs: the radius slider is the spacing, every disc covers its
// cell (ratio 1.1) and the light stands at the centre.
void OnTileHoneycomb(CTessalyDoc&, EffectRun& run) {
  SphereValues v;
  if (!AskSphere(run, 5, v)) return;
  run.Apply([v](CZnImage& image) {
    image.TileSpheres(v.radius, v.shade, v.brightness, 1.1, v.red, v.green, v.blue, 0);
  });
}

void OnTilePatternedHoneycomb(CTessalyDoc&, EffectRun& run) {
  SphereValues v;
  if (!AskSphere(run, 6, v)) return;
  run.Apply([v](CZnImage& image) {
    // Like the plain honeycomb, this uses the radius slider as the spacing, with ratio 1.1 and
    // light 0.
    image.TilePatternedSpheres(v.radius, v.shade, v.brightness, 1.1, v.red, v.green, v.blue, 0);
  });
}

// ---- Random polygons -----------------------------------------------------------------------------
void RandomPolygons(CTessalyDoc& doc, EffectRun& run, int mode) {
  // The size is read before the dialog so its fineness range can be set.
  const int w = doc.image->width;
  const int h = doc.image->height;
  CRandomPolygonDlg dialog;
  dialog.mode = mode;
  const int shorter = w > h ? h : w;
  // For 800 x 600 the shorter side is 600, giving a range of 24 to 300.
  dialog.finenessMax = shorter / 2;
  dialog.finenessMin = shorter / 25;
  dialog.imageWidth = w;
  dialog.imageHeight = h;
  if (!run.Ask(dialog)) return;
  const int fineness = dialog.fineness;
  // The product is taken in 64 bits so it cannot overflow int. A zero width yields 0 rows.
  // Fineness 40 on 800 x 600 gives 40 * 600 / 800 = 30.
  const std::int64_t rows64 = w > 0 ? static_cast<std::int64_t>(fineness) * h / w : 0;
  // The progress range is height plus columns times rows: 600 + 40 * 30 = 1800 in the example,
  // clamped to int.
  const int range = ClampToInt(h + static_cast<std::int64_t>(fineness) * rows64);
  // A wide picture at a low fineness has no whole row, a small one may have
  // no column: one of each at least, as the preview does.
  const int columns = fineness < 1 ? 1 : fineness;
  const int rows = rows64 < 1 ? 1 : ClampToInt(rows64);
  run.SetProgressUpper(range);
  run.Apply([=](CZnImage& image) {
    // Mode 0 draws triangles; every other mode draws quadrilaterals.
    if (mode == 0)
      image.RandomTriangles(columns, rows);
    else
      image.RandomQuadrilaterals(columns, rows);
  });
}

void OnRandomTriangles(CTessalyDoc& doc, EffectRun& run) { RandomPolygons(doc, run, 0); }
void OnRandomQuadrilaterals(CTessalyDoc& doc, EffectRun& run) { RandomPolygons(doc, run, 1); }

// ---- Rolls ---------------------------------------------------------------------------------------
constexpr const char* kRollTooSmall = "画像が小さすぎるため、ロールできません。";

// The side a roll gives a picture side of `length`: 2 x trunc(length / 2 pi).
int RolledLength(int length) { return 2 * static_cast<int>(length / kTwoPi); }

void Roll(CTessalyDoc& doc, EffectRun& run, bool horizontal) {
  // A horizontal roll works on the width, a vertical one on the height.
  const int length = horizontal ? doc.image->width : doc.image->height;
  // Under 7 pixels the rolled side would be 0 pixels: a state no undo
  // could restore. Refused before the dialog asks for anything.
  if (RolledLength(length) <= 0) {
    // Refuses before any dialog appears, so nothing about the picture changes.
    run.Refuse(kRollTooSmall);
    return;
  }
  CRollDlg dialog;
  // Dialog mode 1 is horizontal and 2 is vertical.
  dialog.mode = horizontal ? 1 : 2;
  if (!run.Ask(dialog)) return;
  // The shade is scaled inversely to the side and negated: shade 50 on a 600-pixel side gives
  // -2.5.
  const double shade = (-static_cast<double>(dialog.shade) / length) * 30;
  // The angle becomes a pixel offset along the side, computed in 64 bits: 90 degrees on 600 pixels
  // gives 150.
  const int offset = static_cast<int>(static_cast<std::int64_t>(dialog.angle) * length / 360);
  // Only vertical rolls set a bound. A height of 600 rolls to 2 * trunc(95.49) = 190, so the bound
  // is 380.
  if (!horizontal) run.SetProgressUpper(2 * RolledLength(length));
  run.Apply([=](CZnImage& image) {
    if (horizontal)
      image.RollHorizontal(shade, offset);
    else
      image.RollVertical(shade, offset);
  });
}

void OnRollHorizontal(CTessalyDoc& doc, EffectRun& run) { Roll(doc, run, true); }
void OnRollVertical(CTessalyDoc& doc, EffectRun& run) { Roll(doc, run, false); }

// ---- Reduced images --------------------------------------------------------------------------------
void ReducedImage(EffectRun& run, int mode, void (CZnImage::*routine)(int)) {
  // Modes: 1 fill, 2 translucent, 3 kaleidoscope. The routine receives only the divisor.
  CReducedImageDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return;
  const int divisor = dialog.divisor;
  run.Apply([=](CZnImage& image) { (image.*routine)(divisor); });
}

void OnReducedImageFill(CTessalyDoc&, EffectRun& run) { ReducedImage(run, 1, &CZnImage::ReducedImageFill); }
void OnReducedImageTranslucent(CTessalyDoc&, EffectRun& run) {
  ReducedImage(run, 2, &CZnImage::ReducedImageTranslucent);
}
// Its dialog is titled with its own name.
void OnReducedImageKaleidoscope(CTessalyDoc&, EffectRun& run) {
  ReducedImage(run, 3, &CZnImage::ReducedImageKaleidoscope);
}

// ---- Resizes ---------------------------------------------------------------------------------------
constexpr const char* kSizeUnusable = "指定されたサイズの画像を作成できません。";

// A new size the picture can take: both sides 1..30000 and a plane that can
// be allocated.
bool SizeUsable(int width, int height) {
  // Short-circuit evaluation means PlaneAllocatable is called only with sides already within
  // 1..30000.
  return width >= 1 && width <= 30000 && height >= 1 && height <= 30000 && CZnImage::PlaneAllocatable(width, height);
}

void OnEnlargeReduce(CTessalyDoc& doc, EffectRun& run) {
  CEnlargeReduceDlg dialog;
  // The dialog starts from the current size.
  dialog.width = doc.image->width;
  dialog.height = doc.image->height;
  if (!run.Ask(dialog)) return;
  const int width = dialog.width;
  const int height = dialog.height;
  const int method = dialog.interpolation;
  // Checked after OK but before any progress bound or Apply, so a refused size leaves the picture
  // as it was.
  if (!SizeUsable(width, height)) {
    run.Refuse(kSizeUnusable);
    return;
  }
  // The bound uses the new height: twice the target row count.
  run.SetProgressUpper(2 * height);
  run.Apply([=](CZnImage& image) {
    // Interpolation 0 is nearest, 1 is bilinear; any other value applies nothing.
    if (method == 0) image.ScaleNearest(width, height);
    if (method == 1) image.ScaleBilinear(width, height);
  });
}

constexpr const char* kNotSmaller = "幅と高さは元の画像より小さくしてください。";

void OnSmoothReduce(CTessalyDoc& doc, EffectRun& run) {
  CSmoothReduceDlg dialog;
  dialog.width = doc.image->width;
  dialog.height = doc.image->height;
  if (!run.Ask(dialog)) return;
  const int width = dialog.width;
  const int height = dialog.height;
  // Passed through to ReduceClean unchanged.
  const COLORREF ignore = dialog.ignoreColor;
  // The dialog enables OK only for a smaller size; checked again here.
  if (width >= doc.image->width || height >= doc.image->height) {
    run.Refuse(kNotSmaller);
    return;
  }
  // A size smaller than the current one can still be 0 or not allocatable; this catches that after
  // the smaller-size test.
  if (!SizeUsable(width, height)) {
    run.Refuse(kSizeUnusable);
    return;
  }
  run.SetProgressUpper(2 * height);
  run.Apply([=](CZnImage& image) {
    image.ReduceClean(width, height, ignore);
  });
}

using Kind = EffectDialogKind;

// Only the resizes and the rolls carry kSizeChange; every other tile entry uses kStandard.
const EffectCommand kTiles[] = {
    {ID_RANDOM_TRIANGLES, "ランダムな三角形", Kind::Effect, kStandard, &OnRandomTriangles},
    {ID_RANDOM_QUADRILATERALS, "ランダムな四角形", Kind::Effect, kStandard, &OnRandomQuadrilaterals},
    {ID_TILE_TRIANGLES, "正三角形", Kind::Effect, kStandard, &OnTileTriangles},
    {ID_TILE_RHOMBUSES, "ひし形", Kind::Effect, kStandard, &OnTileRhombuses},
    {ID_TILE_HEXAGONS, "正六角形", Kind::Effect, kStandard, &OnTileHexagons},
    {ID_TILE_DISCS, "円板", Kind::Effect, kStandard, &OnTileDiscs},
    {ID_TILE_SPHERES, "球", Kind::Effect, kStandard, &OnTileSpheres},
    {ID_TILE_ROUNDED_BUMPS, "丸く盛上げる", Kind::Effect, kStandard, &OnTileRoundedBumps},
    {ID_TILE_PATTERNED_SPHERES, "柄入りの球", Kind::Effect, kStandard, &OnTilePatternedSpheres},
    {ID_TILE_PATTERNED_DISCS, "柄入りの円板", Kind::Effect, kStandard, &OnTilePatternedDiscs},
    {ID_TILE_HONEYCOMB, "蜂の巣", Kind::Effect, kStandard, &OnTileHoneycomb},
    {ID_TILE_PATTERNED_HONEYCOMB, "柄入りの蜂の巣", Kind::Effect, kStandard, &OnTilePatternedHoneycomb},
    {ID_ENLARGE_REDUCE, "拡大・縮小", Kind::Effect, kSizeChange, &OnEnlargeReduce},
    {ID_SMOOTH_REDUCE, "綺麗に縮小", Kind::Effect, kSizeChange, &OnSmoothReduce},
    {ID_ROLL_HORIZONTAL, "ロール（水平）", Kind::Effect, kSizeChange, &OnRollHorizontal},
    {ID_ROLL_VERTICAL, "ロール（垂直）", Kind::Effect, kSizeChange, &OnRollVertical},
    {ID_REDUCED_IMAGE_FILL, "縮小画像（埋め尽くす）", Kind::Effect, kStandard, &OnReducedImageFill},
    {ID_REDUCED_IMAGE_TRANSLUCENT, "縮小画像（半透明）", Kind::Effect, kStandard, &OnReducedImageTranslucent},
    {ID_REDUCED_IMAGE_KALEIDOSCOPE, "縮小画像（万華鏡）", Kind::Effect, kStandard, &OnReducedImageKaleidoscope},
};

}  // namespace

// Same static-table span pattern as the other families.
std::span<const EffectCommand> TileCommands() { return kTiles; }

}  // namespace lumareth::effects

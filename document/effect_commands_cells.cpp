// The cell, facet and rank commands: beads, circle mosaic, crystal, painting,
// glass, square pyramid and washi paper.
#include "dialogs/effects/cells_dlg.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "res/effect_resource_cells.h"

namespace lumareth::effects {

namespace {

// The sliders hold tenths of the shade per pixel of distance.
double Tenths(int slider) { return slider * 0.1; }

void OnBeads(CTessalyDoc&, EffectRun& run) {
  CBeadsDlg dialog;
  if (!run.Ask(dialog)) return;
  const int radius = dialog.radius;
  const double light = dialog.light;
  const double shade = Tenths(dialog.shade);
  const int squareness = dialog.squareness;
  const int layout = dialog.layout;
  run.Apply([=](CZnImage& image) {
    if (layout == 1) {
      image.BeadsDouble(radius, light, shade, squareness);
    } else if (layout == 0) {
      image.BeadsSingle(radius, light, shade, squareness);
    }
  });
}

void OnCircleMosaic(CTessalyDoc& doc, EffectRun& run) {
  CCircleMosaicDlg dialog;
  if (!run.Ask(dialog)) return;
  const int radius = dialog.radius;
  const int squareness = dialog.squareness;
  run.SetProgressUpper(3 * doc.image->height);
  run.Apply([=](CZnImage& image) { image.CircleMosaic(radius, squareness); });
}

void OnCrystal(CTessalyDoc&, EffectRun& run) {
  CCrystalDlg dialog;
  if (!run.Ask(dialog)) return;
  const int radius = dialog.radius;
  const double light = dialog.light;
  const double shade = Tenths(dialog.shade);
  const int direction = dialog.direction;
  run.Apply([=](CZnImage& image) {
    if (direction == 0) {
      image.CrystalUp(radius, light, shade);
    } else if (direction == 1) {
      image.CrystalDown(radius, light, shade);
    }
  });
}

void OnPainting(CTessalyDoc&, EffectRun& run) {
  CPaintingDlg dialog;
  if (!run.Ask(dialog)) return;
  const int radius = dialog.radius;
  const int rank = dialog.brightness;
  run.Apply([=](CZnImage& image) { image.PaintingRankFilter(radius, rank); });
}

void OnGlass(CTessalyDoc&, EffectRun& run) {
  CGlassDlg dialog;
  if (!run.Ask(dialog)) return;
  const int width = dialog.width;
  const int length = dialog.length;
  const int shape = dialog.shape;
  run.Apply([=](CZnImage& image) {
    if (shape == 0) image.GlassTriangles(width, length);
    if (shape == 1) image.GlassRhombuses(width, length);
    if (shape == 2) image.GlassHexagons(width, length);
  });
}

void OnSquarePyramid(CTessalyDoc&, EffectRun& run) {
  CSquarePyramidDlg dialog;
  if (!run.Ask(dialog)) return;
  const int width = dialog.width * 4;
  const int length = dialog.length * 4;
  const int apexX = dialog.apexX;
  const int apexY = dialog.apexY;
  run.Apply([=](CZnImage& image) { image.SquarePyramid(width, length, apexX, apexY); });
}

// Frees the base plane on every way out of the washi routines.
struct BaseFreed {
  CZnImage& image;
  ~BaseFreed() { image.FreeBase(); }
};

// The grain first, then the rank filter over the grained picture: the base
// is copied again between the two. The progress text is set before the
// first copy (the runner sets it before the routine, which makes the
// copies itself).
void OnJapanesePaper(CTessalyDoc& doc, EffectRun& run) {
  CJapanesePaperDlg dialog;
  if (!run.Ask(dialog)) return;
  const int radius = dialog.radius;
  const int rank = dialog.rank;
  const int roughness = dialog.roughness;
  run.SetProgressUpper((radius + 5) * doc.image->height);
  run.Apply([=](CZnImage& image) {
    BaseFreed freed{image};
    image.CopyPixelsToBase();
    image.SprayUniform(roughness);
    image.CopyPixelsToBase();
    image.PaintingRankFilter(radius, rank);
  });
}

using Kind = EffectDialogKind;

const EffectCommand kCells[] = {
    {ID_BEADS, "ビーズ", Kind::Effect, kStandard, &OnBeads},
    {ID_CIRCLE_MOSAIC, "円形", Kind::Effect, kStandard, &OnCircleMosaic},
    {ID_CRYSTAL, "結晶", Kind::Effect, kStandard, &OnCrystal},
    {ID_PAINTING, "絵画", Kind::Effect, kStandard, &OnPainting},
    {ID_GLASS, "ガラス効果", Kind::Effect, kStandard, &OnGlass},
    {ID_SQUARE_PYRAMID, "四角錘", Kind::Effect, kStandard, &OnSquarePyramid},
    {ID_JAPANESE_PAPER, "和紙", Kind::Effect, kNoBaseCopy, &OnJapanesePaper},
};

}  // namespace

std::span<const EffectCommand> CellCommands() { return kCells; }

}  // namespace lumareth::effects

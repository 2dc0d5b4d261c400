// The filter commands: convolution kernels, the noise, shake and rank
// filters, flips and rotations, the ten drawing styles and the outline.
#include <optional>

#include "dialogs/effects/blur_sharpen_dlg.h"
#include "dialogs/effects/camera_shake_dlg.h"
#include "dialogs/effects/custom_filter_dlg.h"
#include "dialogs/effects/draw_outline_dlg.h"
#include "dialogs/effects/drawing_style_dlg.h"
#include "dialogs/effects/max_min_brightness_dlg.h"
#include "dialogs/effects/motion_blur_dlg.h"
#include "dialogs/effects/unsharp_mask_dlg.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "effects/drawing_styles.h"
#include "effects/kernels.h"
#include "image/zn_image.h"
#include "res/effect_resource_filters.h"

namespace lumareth::effects {

namespace {

// Convolves the base copy into the picture with a kernel written as it
// looks on screen, so the picture changes as the dialogs preview it. An
// empty kernel leaves the picture as it was.
void ConvolveShown(CZnImage& image, const Kernel& shown) {
  if (shown.Empty()) return;
  Kernel stored = RowsReversed(shown);
  image.Convolve(stored.Data(), stored.size, stored.divisor);
}

// The in-place passes of a kernel shown on screen over the over plane.
void ConvolveOverShown(CZnImage& image, const Kernel& shown, int passes) {
  if (shown.Empty()) return;
  Kernel stored = RowsReversed(shown);
  for (int i = 0; i < passes; ++i) image.ConvolveOver(stored.Data(), stored.size, stored.divisor);
}

// A kernel of `size` x `size` zeros.
Kernel Zeros(int size, int divisor) {
  Kernel k;
  k.size = size;
  k.divisor = divisor;
  k.cells.assign(static_cast<std::size_t>(size * size), 0);
  return k;
}

void Set(Kernel& k, int row, int col, short value) { k.cells[static_cast<std::size_t>(row * k.size + col)] = value; }

// A progress range of `rows` steps per row of the picture, for the commands
// whose routines step more than twice per row.
void ProgressRows(EffectRun& run, const CTessalyDoc& doc, int rows) {
  if (doc.image) run.SetProgressUpper(rows * doc.image->height);
}

// ---- Blur, sharpen, unsharp mask, custom filter, strong blur, flow, motion blur -------------

std::optional<int> AskBlurSharpen(EffectRun& run, int mode) {
  CBlurSharpenDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return std::nullopt;
  return dialog.strength;
}

void OnBlur(CTessalyDoc&, EffectRun& run) {
  const auto s = AskBlurSharpen(run, 1);
  if (!s) return;
  run.Apply([s](CZnImage& image) { ConvolveShown(image, BlurKernel(*s)); });
}

void OnSharpen(CTessalyDoc&, EffectRun& run) {
  const auto s = AskBlurSharpen(run, 2);
  if (!s) return;
  run.Apply([s](CZnImage& image) { ConvolveShown(image, SharpenKernel(*s)); });
}

// No base copy: the over plane is the working copy, blurred in place
// strength + 1 times, and the picture becomes it.
void OnStrongBlur(CTessalyDoc& doc, EffectRun& run) {
  const auto s = AskBlurSharpen(run, 3);
  if (!s) return;
  const int passes = *s >= 1 && *s <= 5 ? *s + 1 : 0;
  ProgressRows(run, doc, passes + 1);
  run.Apply([passes](CZnImage& image) {
    image.CopyPixelsToOver();
    ConvolveOverShown(image, ConeKernel(), passes);
    image.CopyOverToPixels();
    image.FreeOver();
  });
}

void OnUnsharpMask(CTessalyDoc&, EffectRun& run) {
  CUnsharpMaskDlg dialog;
  dialog.mode = 4;
  if (!run.Ask(dialog)) return;
  const int radius = dialog.radius;
  const float amount = dialog.amount;
  run.Apply([radius, amount](CZnImage& image) {
    Kernel k = BlurKernel(radius);
    if (!k.Empty()) image.UnsharpMask(k.Data(), k.size, k.divisor, amount);
  });
}

// The base copy smeared along the direction's line strength + 1 times, in
// place on the over plane, which the picture then becomes.
void OnFlow(CTessalyDoc& doc, EffectRun& run) {
  CUnsharpMaskDlg dialog;
  dialog.mode = 5;
  if (!run.Ask(dialog)) return;
  const int position = dialog.radius;
  const int passes = dialog.strength >= 1 && dialog.strength <= 5 ? dialog.strength + 1 : 0;
  ProgressRows(run, doc, passes + 1);
  run.Apply([position, passes](CZnImage& image) {
    image.CopyBaseToOver();
    ConvolveOverShown(image, FlowKernel(position), passes);
    image.CopyOverToPixels();
    image.FreeOver();
  });
}

void OnCustomFilter(CTessalyDoc&, EffectRun& run) {
  CCustomFilterDlg dialog;
  if (!run.Ask(dialog)) return;
  Kernel shown = Zeros(11, dialog.weight);
  for (std::size_t i = 0; i < shown.cells.size(); ++i) shown.cells[i] = static_cast<short>(dialog.kernel[i]);
  if (shown.divisor == 0) shown = Kernel{};
  run.Apply([shown](CZnImage& image) { ConvolveShown(image, shown); });
}

void OnMotionBlur(CTessalyDoc& doc, EffectRun& run) {
  CMotionBlurDlg dialog;
  if (!run.Ask(dialog)) return;
  ProgressRows(run, doc, 10);
  const int direction = dialog.direction;
  run.Apply([direction](CZnImage& image) { ConvolveShown(image, MotionKernel(direction)); });
}

// ---- Fixed kernels ----------------------------------------------------------------------------

// -1 on the 24 cells of the outer ring of 7 x 7, 24 in the centre.
Kernel RingKernel() {
  Kernel k = Zeros(7, 1);
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 7; ++col)
      if (row == 0 || row == 6 || col == 0 || col == 6) Set(k, row, col, -1);
  Set(k, 3, 3, 24);
  return k;
}

// 1 on both diagonals of 11 x 11 (21 cells).
Kernel XKernel(int divisor) {
  Kernel k = Zeros(11, divisor);
  for (int i = 0; i < 11; ++i) {
    Set(k, i, i, 1);
    Set(k, i, 10 - i, 1);
  }
  return k;
}

// 1 in the four corners of 7 x 7, -4 in the centre.
Kernel CornerKernel() {
  Kernel k = Zeros(7, 1);
  for (int row : {0, 6})
    for (int col : {0, 6}) Set(k, row, col, 1);
  Set(k, 3, 3, -4);
  return k;
}

// The first 49 cells of the 11 x 11 table whose column 0 is -1 and column
// 10 is +1, read row by row into 7 x 7: pairs of +1 -1 side by side, a
// diagonal difference kernel. Given in stored order.
Kernel TwoPassKernel() {
  Kernel k = Zeros(7, 1);
  for (int i = 0; i < 49; ++i) {
    const int col11 = i % 11;
    k.cells[static_cast<std::size_t>(i)] = static_cast<short>(col11 == 0 ? -1 : col11 == 10 ? 1 : 0);
  }
  return k;
}

void ConvolveStored(CZnImage& image, Kernel k) { image.Convolve(k.Data(), k.size, k.divisor); }

void OnEdgeExtract(CTessalyDoc& doc, EffectRun& run) {
  ProgressRows(run, doc, 10);
  run.Apply([](CZnImage& image) { ConvolveStored(image, RingKernel()); });
}

void OnSparseKernelFilter(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { ConvolveStored(image, XKernel(10)); });
}

void OnMesh(CTessalyDoc& doc, EffectRun& run) {
  ProgressRows(run, doc, 10);
  run.Apply([](CZnImage& image) { ConvolveStored(image, XKernel(21)); });
}

// One convolution with the diagonal difference kernel: the pass it once
// preceded left no trace in the result.
void OnEdgeExtractTwoPass(CTessalyDoc& doc, EffectRun& run) {
  ProgressRows(run, doc, 10);
  run.Apply([](CZnImage& image) { ConvolveStored(image, TwoPassKernel()); });
}

// The corner kernel's result, then its negative.
void OnEdgeExtractVariant(CTessalyDoc& doc, EffectRun& run) {
  ProgressRows(run, doc, 12);
  run.Apply([](CZnImage& image) {
    ConvolveStored(image, CornerKernel());
    image.CopyPixelsToBase();
    image.Invert();
  });
}

// ---- Noise, shake, rank filters, geometry ----------------------------------------------------

void OnRemoveNoise(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { image.RemoveNoise(); });
}

void OnCameraShake(CTessalyDoc&, EffectRun& run) {
  CCameraShakeDlg dialog;
  if (!run.Ask(dialog)) return;
  const int dx = dialog.shiftX;
  const int dy = dialog.shiftY;
  run.Apply([dx, dy](CZnImage& image) { image.MotionBlur(dx, dy); });
}

void RunMaxMin(EffectRun& run, int mode) {
  CMaxMinBrightnessDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return;
  const int radius = dialog.radius;
  const int shape = dialog.shape;
  run.Apply([radius, shape, mode](CZnImage& image) {
    if (mode == 0)
      image.MaxBrightness(radius, shape);
    else
      image.MinBrightness(radius, shape);
  });
}

void OnMaxBrightness(CTessalyDoc&, EffectRun& run) { RunMaxMin(run, 0); }
void OnMinBrightness(CTessalyDoc&, EffectRun& run) { RunMaxMin(run, 1); }

// Outside the frame: the over plane lightened with the base (the
// background of composite mode); nothing without a base plane.
void OnLightenOver(CTessalyDoc& doc, EffectRun&) {
  if (doc.image && doc.image->basePixels) doc.image->LightenOver();
}

template <void (CZnImage::*Transform)()>
void OnTransform(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { (image.*Transform)(); });
}

// A quarter turn steps once per row of either orientation.
template <void (CZnImage::*Turn)()>
void OnQuarterTurn(CTessalyDoc& doc, EffectRun& run) {
  if (doc.image) run.SetProgressUpper(doc.image->width + doc.image->height);
  run.Apply([](CZnImage& image) { (image.*Turn)(); });
}

// ---- Drawing styles and outline ---------------------------------------------------------------

// Progress rows of each style: the edge pass and the finishing passes, and
// in the ink styles one more per blur pass.
int StyleProgressRows(int mode, int vagueness) {
  static const int kRows[10] = {4, 5, 4, 4, 6, 7, 6, 6, 7, 6};
  return kRows[mode] + (mode <= 2 ? vagueness : 0);
}

void RunDrawingStyle(CTessalyDoc& doc, EffectRun& run, int mode) {
  CDrawingStyleDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return;
  ProgressRows(run, doc, StyleProgressRows(mode, dialog.vagueness));
  const DrawingStyleSettings v{mode, dialog.direction, dialog.sensitivity, dialog.strength,
                               dialog.vagueness, dialog.brightness, dialog.sharpness};
  run.Apply([v](CZnImage& image) { ApplyDrawingStyle(image, v); });
}

template <int Mode>
void OnDrawingStyle(CTessalyDoc& doc, EffectRun& run) {
  RunDrawingStyle(doc, run, Mode);
}

void OnDrawOutline(CTessalyDoc&, EffectRun& run) {
  CDrawOutlineDlg dialog;
  if (!run.Ask(dialog)) return;
  const Kernel shown = EdgeKernel(dialog.direction, dialog.sensitivity, dialog.strength);
  run.Apply([shown](CZnImage& image) { ConvolveShown(image, shown); });
}

using Kind = EffectDialogKind;

// The mask-filled commands have no update handler: they stay enabled in
// composite mode and test the picture themselves.
constexpr unsigned kMasked = kNoWaitCursor | kMaskFilled;
constexpr unsigned kMaskedStaged = kMasked | kStagedTexts;

const EffectCommand kFilters[] = {
    {ID_BLUR, "ぼかし", Kind::Effect, kStandard, &OnBlur},
    {ID_SHARPEN, "シャープ", Kind::Effect, kStandard, &OnSharpen},
    {ID_UNSHARP_MASK, "アンシャープマスク", Kind::Effect, kStandard, &OnUnsharpMask},
    {ID_CUSTOM_FILTER, "カスタムフィルタ", Kind::Effect, kStandard, &OnCustomFilter},
    {ID_STRONG_BLUR, "ぼかし強", Kind::Effect, kNoBaseCopy, &OnStrongBlur},
    {ID_FLOW, "流れるように", Kind::Effect, kStandard, &OnFlow},
    {ID_MOTION_BLUR, "ぶれ", Kind::Effect, kMaskedStaged, &OnMotionBlur, nullptr, false},
    {ID_EDGE_EXTRACT, "輪郭抽出", Kind::None, kMaskedStaged, &OnEdgeExtract, nullptr, false},
    {ID_SPARSE_KERNEL_FILTER, nullptr, Kind::None, kMasked | kNoProgress | kNoHistoryRow, &OnSparseKernelFilter,
     nullptr, false},
    {ID_MESH, "網目", Kind::None, kMaskedStaged | kNoHistoryRow, &OnMesh, nullptr, false},
    {ID_EDGE_EXTRACT_TWO_PASS, "輪郭抽出", Kind::None, kMaskedStaged, &OnEdgeExtractTwoPass, nullptr, false},
    {ID_EDGE_EXTRACT_VARIANT, "輪郭抽出", Kind::None, kMaskedStaged, &OnEdgeExtractVariant, nullptr, false},

    {ID_REMOVE_NOISE, "ノイズを除去", Kind::None, kStandard, &OnRemoveNoise},
    {ID_CAMERA_SHAKE, "ぶれ", Kind::Effect, kStandard, &OnCameraShake},
    {ID_MAX_BRIGHTNESS, "明るさの最大値", Kind::Effect, kStandard, &OnMaxBrightness},
    {ID_MIN_BRIGHTNESS, "明るさの最小値", Kind::Effect, kStandard, &OnMinBrightness},
    {ID_LIGHTEN_OVER, nullptr, Kind::None, kStandard, &OnLightenOver, nullptr, false},
    {ID_FLIP_VERTICAL, "垂直方向に反転", Kind::None, kStandard, &OnTransform<&CZnImage::FlipVertical>},
    {ID_FLIP_HORIZONTAL, "水平方向に反転", Kind::None, kStandard, &OnTransform<&CZnImage::FlipHorizontal>},
    {ID_FLIP_BOTH, "水平・垂直に反転", Kind::None, kStandard, &OnTransform<&CZnImage::FlipBoth>},
    {ID_ROTATE_CLOCKWISE, "時計回りに90度回転", Kind::None, kSizeChange, &OnQuarterTurn<&CZnImage::RotateRight>},
    {ID_ROTATE_COUNTERCLOCKWISE, "反時計回りに90度回転", Kind::None, kSizeChange, &OnQuarterTurn<&CZnImage::RotateLeft>},
    {ID_ROTATE_180, "180度回転", Kind::None, kStandard, &OnTransform<&CZnImage::FlipBoth>},
    {ID_MIRROR_HALF_HORIZONTAL, "水平に半分を反転", Kind::None, kStandard, &OnTransform<&CZnImage::FlipHalfHorizontal>},
    {ID_MIRROR_HALF_VERTICAL, "垂直に半分を反転", Kind::None, kStandard, &OnTransform<&CZnImage::FlipHalfVertical>},
    {ID_MIRROR_HALF_BOTH, "水平・垂直に半分を反転", Kind::None, kStandard, &OnTransform<&CZnImage::FlipHalfBoth>},

    // The recipes make and release their own base copies.
    {ID_COLOR_INK, "カラーインク", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<0>},
    {ID_INK_WASH, "水墨画", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<1>},
    {ID_BLACK_INK, "黒インク", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<2>},
    {ID_TRACE, "トレース", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<3>},
    {ID_COLORED_PENCIL, "色鉛筆", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<4>},
    {ID_PENCIL, "鉛筆", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<5>},
    {ID_PEN, "ペン", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<6>},
    {ID_PASTEL, "パステル画", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<7>},
    {ID_CHARCOAL, "木炭画", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<8>},
    {ID_CONTE, "コンテ画", Kind::Effect, kNoBaseCopy, &OnDrawingStyle<9>},
    {ID_DRAW_OUTLINE, "輪郭を描く", Kind::Effect, kStandard, &OnDrawOutline},
};

}  // namespace

std::span<const EffectCommand> FilterCommands() { return kFilters; }

}  // namespace lumareth::effects

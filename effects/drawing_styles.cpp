/*
 * Runs each drawing style as a fixed chain of CZnImage plane operations: modes 0..2 go through
 * InkRecipe, every other mode through TraceRecipe and, from mode 4 on, SketchStage as well.
 * Because the routines read the base plane and write the picture, each step's result is copied
 * into the base, over or mask plane before the next step reads it, and each recipe frees the
 * planes it used.
 */
#include "effects/drawing_styles.h"

#include "effects/kernels.h"
#include "image/zn_image.h"

namespace lumareth::effects {

namespace {

// Blur, metallic tone, inverted edges, then a contrast stretch (colour ink,
// ink wash) or a threshold (black ink).
void InkRecipe(CZnImage& image, const DrawingStyleSettings& s) {
  // The blur works on a copy in the over plane, and the blurred copy then becomes the base the
  // metallic tone reads.
  image.CopyPixelsToOver();
  ApplyConeBlur(image, s);
  image.CopyOverToBase();
  image.FreeOver();
  if (s.mode == 0)
    image.MetalColor(80 - s.brightness);
  else
    image.MetalGray(80 - s.brightness);
  // Each copy to the base makes the previous step's output the next step's input; leaving one out
  // would run the step on stale data.
  image.CopyPixelsToBase();
  BuildEdgeKernel(image, s);
  image.CopyPixelsToBase();
  if (s.mode == 2)
    image.TwoTone(s.sharpness);
  else
    image.Levels(0.0f, 255.0f, static_cast<float>(s.sharpness), static_cast<float>(255 - s.sharpness), 0);
  image.FreeBase();
}

// The input's colours along the edges over white paper.
void TraceRecipe(CZnImage& image, const DrawingStyleSettings& s) {
  image.CopyPixelsToOver();
  image.CopyPixelsToBase();
  BuildEdgeKernel(image, s);
  image.CopyPixelsToBase();
  image.Grayscale();
  // The grey edge picture, inverted, becomes the mask that Compose uses to join the over plane's
  // saved colours with the white base.
  image.CopyPixelsToMask();
  image.InvertMask();
  image.FillBase(255, 255, 255);
  image.Compose();
  image.FreeBase();
  image.FreeOver();
  image.FreeMask();
}

// After the trace: the pressure's sharpening (pencils, pen) or the grain's
// scatter (pastel, charcoal, conté), then the density.
void SketchStage(CZnImage& image, const DrawingStyleSettings& s) {
  image.CopyPixelsToBase();
  // Only modes 4..9 reach this stage: 4..6 sharpen by pressure, 7..9 scatter by roughness.
  if (s.mode <= 6) {
    Kernel pressure = SharpenKernel(s.vagueness);
    if (pressure.Empty())
      image.KeepBase();
    else
      image.Convolve(pressure.Data(), pressure.size, pressure.divisor);
  } else {
    image.SprayUniform(s.vagueness);
  }
  image.CopyPixelsToBase();
  if (s.mode == 6 || s.mode == 9)
    image.TwoTone(s.brightness);
  else
    image.Levels(0.0f, 255.0f, static_cast<float>(s.brightness), 255.0f, 0);
  if (s.mode == 5 || s.mode == 8) {
    image.CopyPixelsToBase();
    image.Grayscale();
  }
  image.FreeBase();
}

}  // namespace

void BuildEdgeKernel(CZnImage& image, const DrawingStyleSettings& s) {
  const Kernel shown = EdgeKernel(s.direction, s.sensitivity, s.strength);
  if (shown.Empty()) return;
  // The kernel as shown is flipped top to bottom to match the plane's stored row order.
  Kernel stored = RowsReversed(shown);
  image.ConvolveWithProgress(stored.Data(), stored.size, stored.divisor);
}

void ApplyConeBlur(CZnImage& image, const DrawingStyleSettings& s) {
  // Any vagueness outside 1..5 gives no blur pass.
  if (s.vagueness < 1 || s.vagueness > 5) return;
  Kernel cone = RowsReversed(ConeKernel());
  for (int i = 0; i < s.vagueness; ++i) image.ConvolveOver(cone.Data(), cone.size, cone.divisor);
}

void ApplyDrawingStyle(CZnImage& image, const DrawingStyleSettings& s) {
  if (s.mode < 0 || s.mode > 9) return;
  if (s.mode <= 2) {
    InkRecipe(image, s);
    return;
  }
  TraceRecipe(image, s);
  // Mode 3 stops after the trace.
  if (s.mode >= 4) SketchStage(image, s);
}

}  // namespace lumareth::effects

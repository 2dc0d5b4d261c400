// The light, blinds, bevel and relief commands: light diffusion, light
// sources and the picture frame, the six blinds, the button bevel, the
// chocolate bar, the cylinder and the two twills.
#include "dialogs/effects/blinds_dlg.h"
#include "dialogs/effects/light_diffusion_dlg.h"
#include "dialogs/effects/light_source_dlg.h"
#include "dialogs/effects/relief_dlg.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "effects/light.h"
#include "image/zn_image.h"
#include "res/effect_resource_light.h"

namespace lumareth::effects {

namespace {

using Shape = CLightDiffusionDlg::Shape;

// The light-diffusion dialog of `shape`; false on anything but OK. The
// angles come back in radians, the threshold as its low byte.
struct Diffusion {
  // Passed unchanged to whichever diffusion routine runs.
  int radius;
  // Each angle is converted from the dialog's degrees. Line uses only the first angle, Cross the
  // first two, Snow all three, and Cloud none.
  double angles[3];
  // Only the dialog value's low 8 bits are kept, so a threshold of 300 arrives here as 44.
  BYTE threshold;
};

// d is filled only when Ask returns true. On any other result d keeps the caller's
// zero-initialised values, and the caller returns before Apply.
bool AskDiffusion(EffectRun& run, Shape shape, Diffusion& d) {
  CLightDiffusionDlg dialog(shape);
  if (!run.Ask(dialog)) return false;
  d.radius = dialog.radius;
  // A dialog angle of 90 becomes about 1.5708 here.
  for (int n = 0; n < 3; ++n) d.angles[n] = DegreesToRadians(dialog.angles[n]);
  d.threshold = static_cast<BYTE>(dialog.threshold & 0xFF);
  return true;
}

// Each diffusion handler builds a Diffusion and captures it by value in the lambda, so the
// routine's arguments no longer depend on the dialog that AskDiffusion destroys on return.
void OnLightDiffusionLine(CTessalyDoc&, EffectRun& run) {
  Diffusion d{};
  if (!AskDiffusion(run, Shape::Line, d)) return;
  // Apply receives the image routine as a callable taking the image. Only the first angle is used
  // for the line shape.
  run.Apply([d](CZnImage& image) { image.LightDiffusionLine(d.radius, d.angles[0], d.threshold); });
}

void OnLightDiffusionCross(CTessalyDoc&, EffectRun& run) {
  Diffusion d{};
  if (!AskDiffusion(run, Shape::Cross, d)) return;
  run.Apply([d](CZnImage& image) { image.LightDiffusionCross(d.radius, d.angles[0], d.angles[1], d.threshold); });
}

void OnLightDiffusionSnow(CTessalyDoc&, EffectRun& run) {
  Diffusion d{};
  if (!AskDiffusion(run, Shape::Snow, d)) return;
  run.Apply([d](CZnImage& image) {
    image.LightDiffusionSnow(d.radius, d.angles[0], d.angles[1], d.angles[2], d.threshold);
  });
}

void OnLightDiffusionCloud(CTessalyDoc&, EffectRun& run) {
  Diffusion d{};
  if (!AskDiffusion(run, Shape::Cloud, d)) return;
  run.Apply([d](CZnImage& image) { image.LightDiffusionCloud(d.radius, d.threshold); });
}

// The light-source dialog in `mode`; false on anything but OK.
struct Light {
  // Light position, spread and size, copied from lightX, lightY, spread and lightSize in that
  // order.
  int x, y, spread, size;
  // Colour channels taken from lightColor[0], [1] and [2] as red, green and blue.
  BYTE red, green, blue;
};

// mode selects the dialog variant: 0 for the sphere, 1 for the cross laser, 2 for the picture
// frame, as the handlers below pass.
bool AskLight(EffectRun& run, int mode, Light& l) {
  CLightSourceDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return false;
  // The brace list fills fields in declaration order, so reordering Light's members would silently
  // swap the values assigned here.
  l = {dialog.lightX, dialog.lightY, dialog.spread, dialog.lightSize,
       dialog.lightColor[0], dialog.lightColor[1], dialog.lightColor[2]};
  return true;
}

void OnAddLightSphere(CTessalyDoc&, EffectRun& run) {
  Light l{};
  if (!AskLight(run, 0, l)) return;
  run.Apply([l](CZnImage& image) { image.AddLightSphere(l.x, l.y, l.spread, l.size, l.red, l.green, l.blue); });
}

void OnAddLightCrossLaser(CTessalyDoc&, EffectRun& run) {
  Light l{};
  if (!AskLight(run, 1, l)) return;
  run.Apply([l](CZnImage& image) { image.AddLightCrossLaser(l.x, l.y, l.spread, l.size, l.red, l.green, l.blue); });
}

void OnPictureFrame(CTessalyDoc&, EffectRun& run) {
  Light l{};
  if (!AskLight(run, 2, l)) return;
  // The frame routine takes only the size and the colour; the light position and spread from the
  // dialog go unused.
  run.Apply([l](CZnImage& image) { image.PictureFrame(l.size, l.red, l.green, l.blue); });
}

// The blinds dialog in `mode`; the width and the two strengths (shade / 10).
struct Blinds {
  // Passed as the blind width to every blinds routine.
  int width;
  // Shade divided by ten, so a shade of 25 gives 2.5. Only the grid and the both-diagonals
  // routines receive strength2.
  double strength1, strength2;
};

// Modes run 0 horizontal, 1 vertical, 2 left diagonal, 3 right diagonal, 4 grid, 5 both diagonals,
// per the handlers below.
bool AskBlinds(EffectRun& run, int mode, Blinds& b) {
  CBlindsDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return false;
  // The 0.1 factor makes both strengths doubles, e.g. shade1 = 7 gives 0.7.
  b = {dialog.width, dialog.shade1 * 0.1, dialog.shade2 * 0.1};
  return true;
}

// The mode numbers do not follow the ids: vertical is mode 1, horizontal 0.
void OnBlindsVertical(CTessalyDoc&, EffectRun& run) {
  Blinds b{};
  if (!AskBlinds(run, 1, b)) return;
  run.Apply([b](CZnImage& image) { image.BlindsVertical(b.width, b.strength1); });
}

void OnBlindsHorizontal(CTessalyDoc&, EffectRun& run) {
  Blinds b{};
  if (!AskBlinds(run, 0, b)) return;
  run.Apply([b](CZnImage& image) { image.BlindsHorizontal(b.width, b.strength1); });
}

void OnBlindsLeftDiagonal(CTessalyDoc&, EffectRun& run) {
  Blinds b{};
  if (!AskBlinds(run, 2, b)) return;
  run.Apply([b](CZnImage& image) { image.BlindsLeftDiagonal(b.width, b.strength1); });
}

void OnBlindsRightDiagonal(CTessalyDoc&, EffectRun& run) {
  Blinds b{};
  if (!AskBlinds(run, 3, b)) return;
  run.Apply([b](CZnImage& image) { image.BlindsRightDiagonal(b.width, b.strength1); });
}

void OnBlindsGrid(CTessalyDoc&, EffectRun& run) {
  Blinds b{};
  if (!AskBlinds(run, 4, b)) return;
  run.Apply([b](CZnImage& image) { image.BlindsGrid(b.width, b.strength1, b.strength2); });
}

void OnBlindsBothDiagonals(CTessalyDoc&, EffectRun& run) {
  Blinds b{};
  if (!AskBlinds(run, 5, b)) return;
  run.Apply([b](CZnImage& image) { image.BlindsBothDiagonals(b.width, b.strength1, b.strength2); });
}

// Height and the two light values are copied into locals, so the [=] lambda captures plain ints
// rather than anything tied to the dialog.
void OnButtonBevel(CTessalyDoc&, EffectRun& run) {
  CButtonBevelDlg dialog;
  if (!run.Ask(dialog)) return;
  const int height = dialog.height;
  const int a = dialog.horizontalLight;
  const int b = dialog.verticalLight;
  // The captured a and b are passed as the horizontal and vertical light, in that order.
  run.Apply([=](CZnImage& image) { image.ButtonBevel(height, a, b); });
}

void OnChocolateBar(CTessalyDoc&, EffectRun& run) {
  CChocolateBarDlg dialog;
  if (!run.Ask(dialog)) return;
  const int w = dialog.width;
  const int l = dialog.length;
  const int d = dialog.depth;
  // lightShade is narrowed to short and passed to both shade parameters of the chocolate-bar
  // routine.
  const auto shift = static_cast<short>(dialog.lightShade);
  const int feed = dialog.feed;
  // Feed direction 0 picks the horizontal routine and 1 the vertical one. Any other value calls
  // Apply with nothing, so the command ends without changing the image.
  if (dialog.feedDirection == 0)
    run.Apply([=](CZnImage& image) { image.ChocolateBarHorizontal(w, l, d, shift, shift, feed); });
  else if (dialog.feedDirection == 1)
    run.Apply([=](CZnImage& image) { image.ChocolateBarVertical(w, l, d, shift, shift, feed); });
}

void OnCylinder(CTessalyDoc&, EffectRun& run) {
  CCylinderDlg dialog;
  if (!run.Ask(dialog)) return;
  const int w = dialog.width;
  const int l = dialog.length;
  const double light = dialog.light;
  // Scaled by tenths like the blinds strengths, e.g. 15 gives 1.5. The light value passes through
  // unscaled.
  const double shade = dialog.shade * 0.1;
  // The dialog's rounding value is passed as the routine's horizontal flag.
  const BOOL horizontal = dialog.rounding;
  const int feed = dialog.feed;
  // Chooses the routine the same way as the chocolate bar: 0 horizontal feed, 1 vertical, any
  // other value applies nothing.
  if (dialog.feedDirection == 0)
    run.Apply([=](CZnImage& image) { image.CylinderHorizontalFeed(w, l, light, shade, horizontal, feed); });
  else if (dialog.feedDirection == 1)
    run.Apply([=](CZnImage& image) { image.CylinderVerticalFeed(w, l, light, shade, horizontal, feed); });
}

// The twill dialog in `mode`, its pattern turned into the effect's profile
// and shade.
void RunTwill(EffectRun& run, int mode) {
  // Mode 0 runs the vertical-horizontal twill; any other mode runs the diagonal twill. The same
  // mode is set on the dialog first.
  CTwillDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return;
  const int radius = dialog.radius;
  const double light = dialog.light;
  // The chosen pattern decides both a multiplier for the dialog's shade and, on the next line, the
  // profile index. Both come from CTwillDlg's static helpers.
  const double shade = dialog.shade * CTwillDlg::ShadeFactorOf(dialog.pattern);
  const int profile = CTwillDlg::ProfileOf(dialog.pattern);
  if (mode == 0)
    run.Apply([=](CZnImage& image) { image.TwillVerticalHorizontal(radius, light, shade, profile); });
  else
    run.Apply([=](CZnImage& image) { image.TwillDiagonal(radius, light, shade, profile); });
}

// Mode 1 reaches the else branch in RunTwill.
void OnTwillDiagonal(CTessalyDoc&, EffectRun& run) { RunTwill(run, 1); }
void OnTwillVerticalHorizontal(CTessalyDoc&, EffectRun& run) { RunTwill(run, 0); }

using Kind = EffectDialogKind;

// The history names of the one-diagonal blinds end in a half-width ")",
// the other four in a full-width one.
const EffectCommand kLight[] = {
    {ID_LIGHT_DIFFUSION_LINE, "光の拡散（ライン）", Kind::Effect, kStandard, &OnLightDiffusionLine},
    {ID_LIGHT_DIFFUSION_CROSS, "光の拡散（クロス）", Kind::Effect, kStandard, &OnLightDiffusionCross},
    {ID_LIGHT_DIFFUSION_SNOW, "光の拡散（スノー）", Kind::Effect, kStandard, &OnLightDiffusionSnow},
    {ID_LIGHT_DIFFUSION_CLOUD, "光の拡散（クラウド）", Kind::Effect, kStandard, &OnLightDiffusionCloud},
    {ID_ADD_LIGHT_SPHERE, "光源を追加（球体）", Kind::Effect, kStandard, &OnAddLightSphere},
    {ID_ADD_LIGHT_CROSS_LASER, "光源を追加（クロスレーザー）", Kind::Effect, kStandard, &OnAddLightCrossLaser},
    {ID_PICTURE_FRAME, "額縁", Kind::Effect, kStandard, &OnPictureFrame},
    {ID_BLINDS_VERTICAL, "ブラインド（縦方向）", Kind::Effect, kStandard, &OnBlindsVertical},
    {ID_BLINDS_HORIZONTAL, "ブラインド（横方向）", Kind::Effect, kStandard, &OnBlindsHorizontal},
    {ID_BLINDS_LEFT_DIAGONAL, "ブラインド（左斜め)", Kind::Effect, kStandard, &OnBlindsLeftDiagonal},
    {ID_BLINDS_RIGHT_DIAGONAL, "ブラインド（右斜め)", Kind::Effect, kStandard, &OnBlindsRightDiagonal},
    {ID_BLINDS_GRID, "ブラインド（縦横）", Kind::Effect, kStandard, &OnBlindsGrid},
    {ID_BLINDS_BOTH_DIAGONALS, "ブラインド（両斜め）", Kind::Effect, kStandard, &OnBlindsBothDiagonals},
    {ID_BUTTON_BEVEL, "ボタン", Kind::Effect, kStandard, &OnButtonBevel},
    {ID_CHOCOLATE_BAR, "板チョコ", Kind::Effect, kStandard, &OnChocolateBar},
    {ID_CYLINDER, "円筒", Kind::Effect, kStandard, &OnCylinder},
    {ID_TWILL_DIAGONAL, "斜め組織", Kind::Effect, kStandard, &OnTwillDiagonal},
    {ID_TWILL_VERTICAL_HORIZONTAL, "縦横組織", Kind::Effect, kStandard, &OnTwillVerticalHorizontal},
};

}  // namespace

// Returns a view over the static table, valid for the whole program. Each entry pairs an id, a
// history name, a dialog kind and flags with its handler.
std::span<const EffectCommand> LightCommands() { return kLight; }

}  // namespace lumareth::effects

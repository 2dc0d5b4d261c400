// The colour and tone commands: pixel-by-pixel changes of colour and tone.
#include <optional>

#include "dialogs/editor_dialogs.h"
#include "dialogs/effects/color_adjust_dlg.h"
#include "dialogs/effects/histogram_correction_dlg.h"
#include "dialogs/effects/tone_adjust_dlg.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "res/effect_resource.h"

namespace lumareth::effects {

namespace {

struct ThreeValues {
  int v1, v2, v3;
};

// The colour adjustment dialog in `mode`; its three slider values after OK.
std::optional<ThreeValues> AskColorAdjust(EffectRun& run, int mode) {
  CColorAdjustDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return std::nullopt;
  return ThreeValues{dialog.value1, dialog.value2, dialog.value3};
}

// The tone adjustment dialog in `mode`; its slider value after OK.
std::optional<int> AskTone(EffectRun& run, int mode) {
  CToneAdjustDlg dialog;
  dialog.mode = mode;
  if (!run.Ask(dialog)) return std::nullopt;
  return dialog.value;
}

short S(int value) { return static_cast<short>(value); }

void OnHueSaturation(CTessalyDoc&, EffectRun& run) {
  const auto v = AskColorAdjust(run, 3);
  if (!v) return;
  run.Apply([v](CZnImage& image) { image.ChangeHSB(S(v->v1), S(v->v2), S(v->v3)); });
}

void OnColorBalance(CTessalyDoc&, EffectRun& run) {
  const auto v = AskColorAdjust(run, 1);
  if (!v) return;
  run.Apply([v](CZnImage& image) { image.ChangeRGB(S(v->v1), S(v->v2), S(v->v3)); });
}

// Into the over plane: the picture and its new state stay as they were.
void OnCmyAdjust(CTessalyDoc&, EffectRun& run) {
  const auto v = AskColorAdjust(run, 2);
  if (!v) return;
  run.Apply([v](CZnImage& image) { image.ChangeCMYBaseToOver(S(v->v1), S(v->v2), S(v->v3)); });
}

// The channel means of the picture moved to the three targets, into the over plane.
void OnAverageColorAdjust(CTessalyDoc&, EffectRun& run) {
  const auto v = AskColorAdjust(run, 4);
  if (!v) return;
  run.Apply([v](CZnImage& image) {
    image.ColorAverageBaseToOver(static_cast<BYTE>(v->v1), static_cast<BYTE>(v->v2), static_cast<BYTE>(v->v3));
  });
}

void OnGammaCorrection(CTessalyDoc&, EffectRun& run) {
  const auto v = AskColorAdjust(run, 5);
  if (!v) return;
  // The sliders hold tenths: 10 is a gamma of 1.0.
  run.Apply([v](CZnImage& image) { image.Gamma(v->v1 * 0.1, v->v2 * 0.1, v->v3 * 0.1); });
}

void OnHistogramCorrection(CTessalyDoc&, EffectRun& run) {
  CHistogramCorrectionDlg dialog;
  if (!run.Ask(dialog)) return;
  const float low = static_cast<float>(dialog.minimum);
  const float high = static_cast<float>(dialog.maximum);
  const int channel = dialog.channel;
  run.Apply([=](CZnImage& image) { image.Levels(0.0f, 255.0f, low, high, channel); });
}

// value..255 - value of every channel onto 0..255: positive values steepen
// the tone curve, negative ones flatten it.
void OnContrast(CTessalyDoc&, EffectRun& run) {
  const auto v = AskTone(run, 1);
  if (!v) return;
  const float low = static_cast<float>(*v);
  const float high = static_cast<float>(255 - *v);
  run.Apply([=](CZnImage& image) { image.Levels(0.0f, 255.0f, low, high, 0); });
}

void OnBrightness(CTessalyDoc&, EffectRun& run) {
  const auto v = AskTone(run, 2);
  if (!v) return;
  run.Apply([v](CZnImage& image) { image.ChangeBrightness(S(*v)); });
}

void OnPosterize(CTessalyDoc&, EffectRun& run) {
  const auto v = AskTone(run, 3);
  if (!v) return;
  run.Apply([v](CZnImage& image) { image.Posterize(*v); });
}

void OnTwoTone(CTessalyDoc&, EffectRun& run) {
  const auto v = AskTone(run, 4);
  if (!v) return;
  run.Apply([v](CZnImage& image) { image.TwoTone(*v); });
}

void OnFill(CTessalyDoc& doc, EffectRun& run) {
  if (!doc.fillDlg || !run.Ask(*doc.fillDlg)) return;
  const COLORREF color = doc.fillDlg->color;
  run.Apply([color](CZnImage& image) { image.FillColor(GetRValue(color), GetGValue(color), GetBValue(color)); });
}

void OnInvert(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { image.Invert(); });
}

void OnGrayscale(CTessalyDoc&, EffectRun& run) {
  run.Apply([](CZnImage& image) { image.Grayscale(); });
}

using Kind = EffectDialogKind;

// The two commands into the over plane have no update handler: they stay
// enabled in composite mode.
constexpr unsigned kIntoOver = kNoProgress | kNoHistoryRow | kNoWaitCursor | kMaskFilled;

const EffectCommand kColourTone[] = {
    {ID_HUE_SATURATION, "色相・彩度", Kind::Effect, kStandard, &OnHueSaturation},
    {ID_COLOR_BALANCE, "カラーバランス", Kind::Effect, kStandard, &OnColorBalance},
    {ID_CMY_ADJUST, nullptr, Kind::Effect, kIntoOver, &OnCmyAdjust, nullptr, false},
    {ID_FILL, "塗りつぶし", Kind::Fill, kStandard, &OnFill},
    {ID_AVERAGE_COLOR_ADJUST, nullptr, Kind::Effect, kIntoOver, &OnAverageColorAdjust, nullptr, false},
    {ID_HISTOGRAM_CORRECTION, "ヒストグラム補正", Kind::Effect, kStandard, &OnHistogramCorrection},
    {ID_GAMMA_CORRECTION, "ガンマ補正", Kind::Effect, kStandard, &OnGammaCorrection},
    {ID_INVERT, "反転", Kind::None, kStandard, &OnInvert},
    {ID_GRAYSCALE, "グレースケール", Kind::None, kNoHistoryRow | kCaptionRemoved, &OnGrayscale},
    {ID_CONTRAST, "コントラスト", Kind::Effect, kStandard, &OnContrast},
    {ID_BRIGHTNESS, "明るさ", Kind::Effect, kStandard, &OnBrightness},
    {ID_POSTERIZE, "ポスタリゼーション", Kind::Effect, kStandard, &OnPosterize},
    {ID_TWO_TONE, "二階調", Kind::Effect, kStandard, &OnTwoTone},
};

}  // namespace

std::span<const EffectCommand> ColourToneCommands() { return kColourTone; }

}  // namespace lumareth::effects

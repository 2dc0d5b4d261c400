// The colour and tone commands: pixel-by-pixel changes of colour and tone.
#include "dialogs/editor_dialogs.h"
#include "document/effect_families.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "res/effect_resource.h"

namespace lumareth::effects {

namespace {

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

const EffectCommand kColourTone[] = {
    {ID_FILL, "塗りつぶし", Kind::Fill, kStandard, &OnFill},
    {ID_INVERT, "反転", Kind::None, kStandard, &OnInvert},
    {ID_GRAYSCALE, "グレースケール", Kind::None, kNoHistoryRow | kCaptionRemoved, &OnGrayscale},
};

}  // namespace

std::span<const EffectCommand> ColourToneCommands() { return kColourTone; }

}  // namespace lumareth::effects

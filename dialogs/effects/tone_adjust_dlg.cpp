#include "dialogs/effects/tone_adjust_dlg.h"

#include "effects/effect_contract.h"
#include "res/effect_templates.h"

namespace {

struct ToneMode {
  const char* caption;
  const char* label;
  int minimum;
  int maximum;
  int start;
};

// Modes 1 to 4.
const ToneMode kModes[4] = {
    {"コントラスト", "", -100, 100, 0},
    {"明るさ", "", -100, 100, 0},
    {"ポスタリゼーション", "階調数", 2, 10, 4},
    {"二階調", "閾値", 0, 255, 128},
};

const ToneMode* ModeOf(int mode) { return mode >= 1 && mode <= 4 ? &kModes[mode - 1] : nullptr; }

double Clamp(double v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Levels v and 255 - v go to 0 and 255; the divisor (255 - 2v) is at least
// 55 over the slider's range.
int Contrast(int c, int v) {
  const double f = 255.0 / ((255 - v) - v);
  return static_cast<int>(Clamp(f * (c - v)));
}

}  // namespace

CToneAdjustDlg::CToneAdjustDlg(CWnd* pParent) : CEffectDialog(ToneAdjustTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_TONE_SLIDER, IDC_TONE_ECHO);  // OnCustomDrawValue
  BindReleaseRepaint({IDC_TONE_SLIDER});
}

void CToneAdjustDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_TONE_LABEL, label);
  DDX_Control(pDX, IDC_TONE_UPDOWN, upDown);
  DDX_Control(pDX, IDC_TONE_ECHO, echoEdit);
  DDX_Control(pDX, IDC_TONE_SLIDER, slider);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Slider(pDX, IDC_TONE_SLIDER, value);
}

BOOL CToneAdjustDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  if (const ToneMode* m = ModeOf(mode)) {
    slider.SetRange(m->minimum, m->maximum, TRUE);
    slider.SetPos(m->start);
    SetWindowText(m->caption);
    label.SetWindowText(m->label);
  }
  return TRUE;
}

int CToneAdjustDlg::PosterizeLevel(int c, int n) {
  if (n < 1 || n > 255) return c;
  const int step = 255 / n;
  // Band j holds j * step <= c < (j + 1) * step; the last band runs on to 255.
  const int band = c / step < n - 1 ? c / step : n - 1;
  return band == n - 1 ? 255 : (band + 1) * step;
}

void CToneAdjustDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int v = SliderPos(IDC_TONE_SLIDER);
  // A contrast or brightness of 0 leaves the region as drawn.
  if (!ModeOf(mode) || ((mode == 1 || mode == 2) && v == 0)) return;
  // The new value of each channel value, for the modes that work channel by
  // channel.
  int level[256];
  for (int c = 0; c < 256; ++c) {
    switch (mode) {
      case 1: level[c] = Contrast(c, v); break;
      case 2: level[c] = lumareth::effects::LimitChannel(c + v); break;
      case 3: level[c] = PosterizeLevel(c, v); break;
      default: level[c] = c; break;
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF pixel = source->GetPixel(x, y);
      const int r = GetRValue(pixel);
      const int g = GetGValue(pixel);
      const int b = GetBValue(pixel);
      COLORREF out = RGB(level[r], level[g], level[b]);
      if (mode == 4) out = v < 0.3 * r + 0.59 * g + 0.11 * b ? RGB(255, 255, 255) : RGB(0, 0, 0);
      target->SetPixelV(x, y, out);
    }
}

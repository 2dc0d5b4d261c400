/*
 * Sets up the blur and sharpen dialog, whose `mode` picks both the caption and the preview: 1
 * blurs, 2 sharpens and 3 is the strong blur with the cone kernel. Any other mode keeps the
 * template caption and draws no preview. A single slider of 1 to 5 drives the strength and
 * repaints when released, with progress shown on the frame's bar.
 */
#include "dialogs/effects/blur_sharpen_dlg.h"

#include "dialogs/effects/preview_routines.h"
#include "effects/kernels.h"
#include "res/effect_templates_filters.h"

namespace {

const char* CaptionOf(int mode) {
  switch (mode) {
    case 1: return "ぼかし";
    case 2: return "シャープ";
    case 3: return "ぼかし強";
    default: return nullptr;
  }
}

}  // namespace

CBlurSharpenDlg::CBlurSharpenDlg(CWnd* pParent) : CEffectDialog(BlurSharpenTemplate(), EffectFrameOptions::WithProgressBar(), pParent) {
  BindSliderEcho(IDC_FILTER_SLIDER1, IDC_FILTER_ECHO1);  // OnCustomDrawStrength
  BindReleaseRepaint({IDC_FILTER_SLIDER1});
}

void CBlurSharpenDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_PROGRESS, progress);
  DDX_Control(pDX, IDC_FILTER_ECHO1, echoEdit);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_FILTER_SLIDER1, slider);
  DDX_Slider(pDX, IDC_FILTER_SLIDER1, strength);
}

BOOL CBlurSharpenDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  slider.SetRange(1, 5, FALSE);
  if (const char* caption = CaptionOf(mode)) SetWindowText(caption);
  return TRUE;
}

void CBlurSharpenDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  using namespace lumareth::effects;
  const int s = SliderPos(IDC_FILTER_SLIDER1);
  // A position outside 1..5 draws nothing.
  if (s < 1 || s > 5) return;
  CProgressCtrl* bar = PreviewProgress();
  if (mode == 1 || mode == 2) {
    const Kernel k = mode == 1 ? BlurKernel(s) : SharpenKernel(s);
    PreviewConvolve(source, target, k.Data(), k.size, k.divisor, w, h, bar);
  } else if (mode == 3) {
    const Kernel k = ConeKernel();
    // The cone kernel has no strength of its own; the slider enters only as s + 1, so strength 1
    // passes 2.
    PreviewConvolveInPlace(source, target, k.Data(), k.size, k.divisor, s + 1, w, h, bar);
  }
}

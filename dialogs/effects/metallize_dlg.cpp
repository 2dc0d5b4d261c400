/*
 * Runs the metallize dialog. The constructor binds the gloss slider's echo and its repaint on
 * release. OnInitDialog sets the caption by `mode` and the slider's 10..70 range. Every preview
 * recomputes the tone from the live slider position.
 */
#include "dialogs/effects/metallize_dlg.h"

#include <string>

#include "dialogs/effects/preview_routines.h"
#include "res/effect_templates_colourfilters.h"

CMetallizeDlg::CMetallizeDlg(CWnd* pParent) : CEffectDialog(MetallizeTemplate(), EffectFrameOptions{}, pParent) {
  // OnCustomDrawGloss: the user sees 0..60.
  BindSliderEcho(IDC_METALLIZE_SLIDER, IDC_METALLIZE_ECHO, [](int pos) { return std::to_string(pos - 10); });
  BindReleaseRepaint({IDC_METALLIZE_SLIDER});
}

void CMetallizeDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_METALLIZE_SLIDER, glossSlider);
  DDX_Control(pDX, IDC_METALLIZE_ECHO, glossEdit);
  DDX_Slider(pDX, IDC_METALLIZE_SLIDER, gloss);
}

BOOL CMetallizeDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  if (mode == 1) SetWindowText("金属（グレー）");
  if (mode == 0) SetWindowText("金属（カラー）");
  glossSlider.SetRange(10, 70, FALSE);
  glossSlider.SetPos(10);
  return TRUE;
}

void CMetallizeDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  // Strength falls as the slider rises: position 10 gives k = 70 and position 70 gives k = 10.
  // Mode 1 turns each pixel grey before the table is applied.
  lumareth::effects::PreviewMetal(source, target, 80 - SliderPos(IDC_METALLIZE_SLIDER), w, h, mode == 1);
}

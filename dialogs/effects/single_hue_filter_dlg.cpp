/*
 * Shows the whole picture recoloured at one hue. The constructor ties the hue slider to its echo
 * edit and asks for a repaint when the slider is released. OnInitDialog sets the range to
 * -180..180 at 0 and resizes the preview static to the picture's proportions. Each repaint calls
 * RunPreview, which passes the slider's current position, not the stored `hue`, to the static
 * PreviewSingleHue.
 */
#include "dialogs/effects/single_hue_filter_dlg.h"

#include "dialogs/effects/preview_routines.h"
#include "dialogs/effects/two_color_dlg.h"
#include "effects/hue_model.h"
#include "image/zn_image.h"
#include "res/effect_templates_colourfilters.h"

namespace {

// No region: the preview is the whole picture in static 1064.
EffectFrameOptions WholeImageOptions() {
  EffectFrameOptions o;
  o.region = EffectFrameOptions::Region::WholeImage;
  o.overviewId = IDC_SINGLE_HUE_PREVIEW;
  return o;
}

}  // namespace

CSingleHueFilterDlg::CSingleHueFilterDlg(CWnd* pParent)
    : CEffectDialog(SingleHueFilterTemplate(),
                    WholeImageOptions(),
                    pParent) {
  BindSliderEcho(IDC_SINGLE_HUE_SLIDER, IDC_SINGLE_HUE_ECHO);  // OnCustomDrawHue
  BindReleaseRepaint({IDC_SINGLE_HUE_SLIDER});
}

void CSingleHueFilterDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SINGLE_HUE_SLIDER, hueSlider);
  DDX_Control(pDX, IDC_SINGLE_HUE_ECHO, hueEdit);
  DDX_Control(pDX, IDC_SINGLE_HUE_PREVIEW, previewStatic);
  DDX_Slider(pDX, IDC_SINGLE_HUE_SLIDER, hue);
}

BOOL CSingleHueFilterDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  hueSlider.SetRange(-180, 180, TRUE);
  hueSlider.SetPos(0);
  if (const CZnImage* image = Image()) {
    CRect r;
    previewStatic.GetWindowRect(&r);
    const CSize size = CTwoColorDlg::FittedSize(r.Width(), r.Height(), image->width, image->height);
    // The static moves to client point (30, 30) at the fitted size; only its old width and height
    // feed the fit, and its old position is dropped.
    previewStatic.MoveWindow(30, 30, size.cx, size.cy);
    previewStatic.Invalidate();
  }
  return TRUE;
}

void CSingleHueFilterDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  PreviewSingleHue(source, target, w, h, SliderPos(IDC_SINGLE_HUE_SLIDER));
}

void CSingleHueFilterDlg::PreviewSingleHue(CDC* source, CDC* target, int w, int h, int hue) {
  using namespace lumareth::effects;
  // A null DC, or an area that PreviewAreaValid rejects, leaves the target as it was.
  if (!source || !target || !PreviewAreaValid(w, h)) return;
  std::vector<int> d = ReadPreviewBuffer<int>(*source, w, h);
  const HueAngle angle = AngleOfHue(hue);
  // The buffer holds three ints a pixel in blue, green, red order, so the step is 3; the hue is
  // turned into an angle once, before the loop.
  for (std::size_t i = 0; i < d.size(); i += 3) {
    const HueRgb c =
        HueDialogColor(static_cast<BYTE>(d[i + 2]), static_cast<BYTE>(d[i + 1]), static_cast<BYTE>(d[i]), angle);
    d[i] = c.blue;
    d[i + 1] = c.green;
    d[i + 2] = c.red;
  }
  WritePreviewBuffer(*target, d, w, h);
}

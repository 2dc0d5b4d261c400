/*
 * Builds the light-diffusion dialog for one of four shapes and previews it. The shape picks the
 * template, the number of angle sliders (cloud none, line one, cross two, snow three) and the
 * sliders disabled during a preview. Every method uses one slider order: the radius first, then
 * one slider per angle, then the threshold. So angle n sits at kSliders[1 + n] and the threshold
 * comes right after the last angle. RunPreview reads those sliders, turns the angles into radians
 * with their sign flipped, and PreviewSpread spreads the light from a copy of the source into the
 * target.
 */
#include "dialogs/effects/light_diffusion_dlg.h"

#include <string>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/light.h"
#include "res/effect_resource.h"
#include "res/effect_templates_light.h"

using lumareth::effects::DegreesToRadians;

namespace {

// The radius is always the first of the five sliders; kSliders and kEchoes share indices, so echo
// n shows slider n.
constexpr int kRadius = IDC_LIGHT_SLIDER1;
constexpr int kSliders[5] = {IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2, IDC_LIGHT_SLIDER3, IDC_LIGHT_SLIDER4,
                             IDC_LIGHT_SLIDER5};
constexpr int kEchoes[5] = {IDC_LIGHT_ECHO1, IDC_LIGHT_ECHO2, IDC_LIGHT_ECHO3, IDC_LIGHT_ECHO4, IDC_LIGHT_ECHO5};

// Cloud, and any value outside the three named shapes, gets the cloud template.
const lumareth::ui::DialogTemplate& TemplateOf(CLightDiffusionDlg::Shape shape) {
  switch (shape) {
    case CLightDiffusionDlg::Shape::Line: return LightDiffusionLineTemplate();
    case CLightDiffusionDlg::Shape::Cross: return LightDiffusionCrossTemplate();
    case CLightDiffusionDlg::Shape::Snow: return LightDiffusionSnowTemplate();
    default: return LightDiffusionCloudTemplate();
  }
}

// A cloud has no angle slider, since it spreads over a disc.
int AnglesOf(CLightDiffusionDlg::Shape shape) {
  switch (shape) {
    case CLightDiffusionDlg::Shape::Line: return 1;
    case CLightDiffusionDlg::Shape::Cross: return 2;
    case CLightDiffusionDlg::Shape::Snow: return 3;
    default: return 0;
  }
}

// The preview's windows, disabled while it is computed: Cancel, OK, the
// check, the sliders from the radius up, the two frames, the progress bar.
EffectFrameOptions OptionsOf(CLightDiffusionDlg::Shape shape) {
  EffectFrameOptions o;
  o.previewCheckId = IDC_EFFECT_PREVIEW_CHECK;
  o.progressId = IDC_EFFECT_PROGRESS;
  o.disableDuringPreview = {IDCANCEL, IDOK, IDC_EFFECT_PREVIEW_CHECK};
  // Only the sliders this shape uses, two plus its angles: a line gets three (radius, angle,
  // threshold).
  for (int n = 0; n < AnglesOf(shape) + 2; ++n) o.disableDuringPreview.push_back(kSliders[n]);
  o.disableDuringPreview.insert(o.disableDuringPreview.end(),
                                {IDC_EFFECT_PREVIEW, IDC_EFFECT_OVERVIEW, IDC_EFFECT_PROGRESS});
  o.disableDialog = true;
  return o;
}

}  // namespace

CLightDiffusionDlg::CLightDiffusionDlg(Shape shape, CWnd* pParent)
    : CEffectDialog(TemplateOf(shape), OptionsOf(shape), pParent), shape_(shape) {
  const int rows = AngleCount() + 2;
  for (int n = 0; n < rows; ++n) {
    // Rows between the first and the last are angles and echo with a degree sign, so 45 shows as
    // "45°"; the radius and the threshold echo the bare number.
    const bool angle = n > 0 && n < rows - 1;
    if (angle)
      BindSliderEcho(kSliders[n], kEchoes[n], [](int pos) { return std::to_string(pos) + "°"; });
    else
      BindSliderEcho(kSliders[n], kEchoes[n]);
  }
  BindReleaseRepaint({IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2, IDC_LIGHT_SLIDER3, IDC_LIGHT_SLIDER4, IDC_LIGHT_SLIDER5});
}

int CLightDiffusionDlg::AngleCount() const { return AnglesOf(shape_); }

void CLightDiffusionDlg::DoDataExchange(CDataExchange* pDX) {
  const int count = AngleCount();
  DDX_Slider(pDX, kRadius, radius);
  for (int n = 0; n < count; ++n) DDX_Slider(pDX, kSliders[1 + n], angles[n]);
  DDX_Slider(pDX, kSliders[1 + count], threshold);
}

BOOL CLightDiffusionDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // Start angles: the line horizontal, the cross an X, the snow a six-armed star.
  static const int kStarts[4][3] = {{0, 0, 0}, {0, 0, 0}, {45, -45, 0}, {-30, 30, 90}};
  const int count = AngleCount();
  SetSlider(kRadius, 1, 150, 20);
  for (int n = 0; n < count; ++n) SetSlider(kSliders[1 + n], -90, 90, kStarts[static_cast<int>(shape_)][n]);
  SetSlider(kSliders[1 + count], 0, 255, 255);
  ResetPreviewCheck();
  return TRUE;
}

void CLightDiffusionDlg::PreviewSpread(CDC* source, CDC* target, int radius, std::span<const double> lineAngles,
                                       int threshold, int w, int h, CProgressCtrl* progress) {
  if (!source || !target || !lumareth::effects::PreviewAreaValid(w, h) || radius < 1) return;
  const std::vector<BYTE> unprocessed = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  // The result starts as a copy of the source, so the target keeps the source wherever SpreadLight
  // writes nothing.
  std::vector<BYTE> result = unprocessed;
  const auto offsets = lumareth::effects::LightOffsets(radius, lineAngles, w, h);
  // The threshold is clamped to a byte: 300 gives 255, −5 gives 0.
  const BYTE t = static_cast<BYTE>(threshold < 0 ? 0 : (threshold > 255 ? 255 : threshold));
  // The row stride is w × 3 bytes, worked out in ptrdiff_t.
  lumareth::effects::SpreadLight(unprocessed.data(), result.data(), w, h, static_cast<std::ptrdiff_t>(w) * 3, radius, t,
                                 offsets, [progress](int) {
                                   if (progress) progress->SetPos(progress->GetPos() + 1);
                                 });
  lumareth::effects::WritePreviewBuffer(*target, result, w, h);
}

void CLightDiffusionDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int count = AngleCount();
  // The area's rows run downward, so each angle is turned round: a positive
  // slider angle still rises to the right on screen.
  std::vector<double> lineAngles;
  // A slider at 30 becomes −30°, about −0.524 radians.
  for (int n = 0; n < count; ++n) lineAngles.push_back(DegreesToRadians(-SliderPos(kSliders[1 + n])));
  PreviewSpread(source, target, SliderPos(kRadius), lineAngles, SliderPos(kSliders[1 + count]), w, h,
                PreviewProgress());
}

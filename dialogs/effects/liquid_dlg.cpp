/*
 * Drives the molten-metal and illustration dialog and computes its previews. The mode, set before
 * DoModal, picks the caption, the slider ranges, the echo offsets and which preview runs. Molten
 * metal blurs the area with repeated cone passes into target, then maps the inner pixels through
 * MetalTable, turning them grey first when asked. Illustration blends each pixel with the
 * MetalTable tone of its grey. Both previews take the tone strength as 80 minus the gloss slider.
 */
#include "dialogs/effects/liquid_dlg.h"

#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/effect_contract.h"
#include "effects/kernels.h"
#include "res/effect_templates_colourfilters.h"

namespace {

using namespace lumareth::effects;

// 1/255, which turns the 0..255 weight e into a fraction.
constexpr double kOneIn255 = 0.00392156862745098;

// The grey of a buffer pixel (blue, green, red): (0.11 B + 0.59 G) + 0.30 R,
// limited and truncated.
int GreyOf(const int* p) {
  return StoreChannel(LumaPreviewOrder(static_cast<BYTE>(p[2]), static_cast<BYTE>(p[1]), static_cast<BYTE>(p[0])));
}

}  // namespace

CLiquidDlg::CLiquidDlg(CWnd* pParent) : CEffectDialog(LiquidTemplate(), EffectFrameOptions{}, pParent) {
  // The echo lambdas read mode when they run, so the offsets follow the mode set before the dialog
  // opens.
  BindSliderEcho(IDC_LIQUID_SOFTNESS_SLIDER, IDC_LIQUID_SOFTNESS_ECHO,
                 [this](int pos) { return SoftnessEcho(mode, pos); });
  BindSliderEcho(IDC_LIQUID_GLOSS_SLIDER, IDC_LIQUID_GLOSS_ECHO, [this](int pos) { return GlossEcho(mode, pos); });
  BindReleaseRepaint({IDC_LIQUID_SOFTNESS_SLIDER, IDC_LIQUID_GLOSS_SLIDER});
}

// Mode 2 shows 31..150 as 1..120; the other modes show the position itself.
std::string CLiquidDlg::SoftnessEcho(int mode, int pos) { return std::to_string(mode == 2 ? pos - 30 : pos); }

std::string CLiquidDlg::GlossEcho(int mode, int pos) {
  // Modes 0 and 1 show 10..70 as 0..60, mode 2 shows 30..70 as 0..40, and any other mode shows the
  // bare position.
  return std::to_string(mode == 0 || mode == 1 ? pos - 10 : (mode == 2 ? pos - 30 : pos));
}

void CLiquidDlg::DoDataExchange(CDataExchange* pDX) {
  // The control members that OnInitDialog uses are attached here.
  DDX_Control(pDX, IDC_LIQUID_GLOSS_LABEL, glossLabel);
  DDX_Control(pDX, IDC_LIQUID_SOFTNESS_LABEL, softnessLabel);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_LIQUID_GLOSS_SLIDER, glossSlider);
  DDX_Control(pDX, IDC_LIQUID_SOFTNESS_SLIDER, softnessSlider);
  DDX_Control(pDX, IDC_LIQUID_GLOSS_ECHO, glossEdit);
  DDX_Control(pDX, IDC_LIQUID_SOFTNESS_ECHO, softnessEdit);
  DDX_Slider(pDX, IDC_LIQUID_SOFTNESS_SLIDER, softness);
  DDX_Slider(pDX, IDC_LIQUID_GLOSS_SLIDER, gloss);
}

BOOL CLiquidDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // Only the ranges: the positions the framework put in (0) move up to each
  // range's minimum.
  if (mode == 0 || mode == 1) {
    SetWindowText(mode == 1 ? "溶けた金属（カラー）" : "溶けた金属（グレー）");
    softnessSlider.SetRange(1, 5, TRUE);
    glossSlider.SetRange(10, 70, TRUE);
    softnessLabel.SetWindowText("やわらかさ");
    glossLabel.SetWindowText("光沢");
  } else if (mode == 2) {
    SetWindowText("イラスト");
    softnessSlider.SetRange(31, 150, TRUE);
    glossSlider.SetRange(30, 70, TRUE);
    softnessLabel.SetWindowText("効果");
    glossLabel.SetWindowText("光沢");
  }
  return TRUE;
}

void CLiquidDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int p1 = SliderPos(IDC_LIQUID_SOFTNESS_SLIDER);
  const int p2 = SliderPos(IDC_LIQUID_GLOSS_SLIDER);
  // A pass count outside 1..5 runs no preview; gloss 10..70 gives a strength of 70..10.
  if ((mode == 0 || mode == 1) && p1 >= 1 && p1 <= 5) PreviewMoltenMetal(source, target, p1, 80 - p2, w, h, mode == 0);
  // Here the first slider gives the blend weight e and the second gives the strength.
  if (mode == 2) PreviewIllustration(source, target, 80 - p2, p1, w, h);
}

void CLiquidDlg::PreviewMoltenMetal(CDC* source, CDC* target, int passes, int k, int w, int h, bool grey) {
  if (!source || !target || !PreviewAreaValid(w, h)) return;
  const Kernel cone = ConeKernel();
  // The blurred result lands in target, which the tone pass then reads back.
  PreviewConvolveInPlace(source, target, cone.Data(), cone.size, cone.divisor, passes, w, h);
  // The inner pixels (the border of 5 stays white) through the tone.
  std::vector<int> d = ReadPreviewBuffer<int>(*target, w, h);
  const auto table = MetalTable(k);
  // The loops skip cone.size / 2 pixels on each side, the border the convolution leaves.
  const int a = cone.size / 2;
  for (int y = a; y < h - a; ++y)
    for (int x = a; x < w - a; ++x) {
      int* p = d.data() + PreviewIndex(x, y, w);
      // Grey mode sets all three channels to the pixel's grey before the tone, so equal channels
      // pass through the same table entry.
      if (grey) p[0] = p[1] = p[2] = GreyOf(p);
      for (int c = 0; c < 3; ++c) p[c] = table[static_cast<std::size_t>(p[c])];
    }
  WritePreviewBuffer(*target, d, w, h);
}

void CLiquidDlg::PreviewIllustration(CDC* source, CDC* target, int k, int e, int w, int h) {
  if (!source || !target || !PreviewAreaValid(w, h)) return;
  std::vector<int> d = ReadPreviewBuffer<int>(*source, w, h);
  const auto table = MetalTable(k);
  // Each pixel is three ints, blue, green, red, so i moves one pixel per step.
  for (std::size_t i = 0; i < d.size(); i += 3) {
    const int tone = table[static_cast<std::size_t>(GreyOf(&d[i]))];
    // A weighted mean: e 51, tone 200 and channel 100 give (51 × 200 + 204 × 100) / 255 = 120.
    for (int c = 0; c < 3; ++c) d[i + c] = StoreChannel((static_cast<double>(e) * tone + (255.0 - e) * d[i + c]) * kOneIn255);
  }
  WritePreviewBuffer(*target, d, w, h);
}

/*
 * Runs the parameter dialog of the unsharp mask (mode 4) and the flow effect (mode 5). The
 * constructor binds an echo formatter to each slider and repaints on release. OnInitDialog sets
 * the caption, labels and ranges for the mode. RunPreview builds a kernel from slider 1 and either
 * sharpens with PreviewUnsharp or convolves with PreviewConvolveInPlace. On OK the exchange stores
 * both positions and derives `amount` from the second.
 */
#include "dialogs/effects/unsharp_mask_dlg.h"

#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/kernels.h"
#include "res/effect_templates_filters.h"

namespace {

// NaN and anything up to -1 give 0, values in (-1, 255) truncate toward zero, and 255 and above
// give 255. For example, 254.7 gives 254.
int ClampByte(double v) {
  if (!(v > -1.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<int>(v);
}

}  // namespace

CUnsharpMaskDlg::CUnsharpMaskDlg(CWnd* pParent) : CEffectDialog(UnsharpMaskTemplate(), EffectFrameOptions::WithProgressBar(), pParent) {
  BindSliderEcho(IDC_FILTER_SLIDER1, IDC_FILTER_ECHO1, [this](int pos) { return FirstEcho(pos); });
  BindSliderEcho(IDC_FILTER_SLIDER2, IDC_FILTER_ECHO2, [this](int pos) { return SecondEcho(pos); });
  BindReleaseRepaint({IDC_FILTER_SLIDER1, IDC_FILTER_SLIDER2});
}

// The position in tenths: 15 gives 1.5.
float CUnsharpMaskDlg::AmountOf(int position) { return static_cast<float>(position * 0.1); }

std::string CUnsharpMaskDlg::FirstEcho(int position) const {
  if (mode == 4) return std::to_string(position);
  if (mode == 5) return lumareth::effects::FlowEchoText(position);
  return {};
}

std::string CUnsharpMaskDlg::SecondEcho(int position) const {
  // For the mask the echo shows the amount as a percent: position 15 reads "150%", matching
  // AmountOf(15) = 1.5.
  return mode == 4 ? std::to_string(position) + "0%" : std::to_string(position);
}

void CUnsharpMaskDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_PROGRESS, progress);
  DDX_Control(pDX, IDC_UNSHARP_LABEL2, secondLabel);
  DDX_Control(pDX, IDC_UNSHARP_LABEL1, firstLabel);
  DDX_Control(pDX, IDC_FILTER_ECHO2, secondEdit);
  DDX_Control(pDX, IDC_FILTER_ECHO1, firstEdit);
  DDX_Control(pDX, IDC_FILTER_SLIDER2, secondSlider);
  DDX_Control(pDX, IDC_FILTER_SLIDER1, firstSlider);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Slider(pDX, IDC_FILTER_SLIDER1, radius);
  DDX_Slider(pDX, IDC_FILTER_SLIDER2, strength);
  // The amount is derived only when saving, so it always matches the stored strength.
  if (pDX->m_bSaveAndValidate) amount = AmountOf(strength);
}

BOOL CUnsharpMaskDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  if (mode == 4) {
    SetWindowText("アンシャープマスク");
    firstSlider.SetRange(1, 5, FALSE);
    secondSlider.SetRange(1, 40, FALSE);
    // Starting at 1 gives an initial amount of 0.1. Mode 5 sets no start positions, so the sliders
    // keep the template's.
    secondSlider.SetPos(1);
    amount = AmountOf(secondSlider.GetPos());
    firstLabel.SetWindowText("半径");
    secondLabel.SetWindowText("適用");
  } else if (mode == 5) {
    SetWindowText("流れるように");
    firstSlider.SetRange(1, 9, FALSE);
    secondSlider.SetRange(1, 5, FALSE);
    firstLabel.SetWindowText("角度");
    secondLabel.SetWindowText("強度");
  }
  return TRUE;
}

void CUnsharpMaskDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  using namespace lumareth::effects;
  const int first = SliderPos(IDC_FILTER_SLIDER1);
  const int second = SliderPos(IDC_FILTER_SLIDER2);
  CProgressCtrl* bar = PreviewProgress();
  // These checks repeat the slider ranges so the kernel builders only get valid sizes; positions
  // outside them draw no preview.
  if (mode == 4 && first >= 1 && first <= 5) {
    const Kernel k = BlurKernel(first);
    PreviewUnsharp(source, target, k.Data(), k.size, k.divisor, AmountOf(second), w, h, bar);
  } else if (mode == 5 && first >= 1 && first <= 9 && second >= 1 && second <= 5) {
    const Kernel k = FlowKernel(first);
    // The second slider (1 to 5) is passed as 2 to 6.
    PreviewConvolveInPlace(source, target, k.Data(), k.size, k.divisor, second + 1, w, h, bar);
  }
}

void CUnsharpMaskDlg::PreviewUnsharp(CDC* source, CDC* target, const short* kernel, int n, int divisor, float amount,
                                     int w, int h, CProgressCtrl* progress) {
  using namespace lumareth::effects;
  // The kernel must be an odd n x n square with a non-zero divisor.
  if (!source || !target || !kernel || n < 1 || n % 2 == 0 || divisor == 0 || !PreviewAreaValid(w, h)) return;
  if (progress) {
    progress->SetRange32(0, h);
    progress->SetPos(0);
  }
  const std::vector<short> src = ReadPreviewBuffer<short>(*source, w, h);
  // A band (n - 1) / 2 pixels wide around the edge is never computed and stays white. With n = 5,
  // rows 0, 1, h - 2 and h - 1 stay white.
  std::vector<int> out(src.size(), 255);
  const int a = (n - 1) / 2;
  const double A = amount;
  for (int y = a; y < h - a; ++y) {
    // The bar moves one step per computed row and is then set to h, since the border rows are
    // skipped.
    if (progress) progress->SetPos(progress->GetPos() + 1);
    for (int x = a; x < w - a; ++x)
      for (int c = 0; c < 3; ++c) {
        long long sum = 0;
        for (int i = 0; i < n; ++i)
          for (int j = 0; j < n; ++j)
            sum += kernel[i * n + j] * src[PreviewIndex(x - a + j, y - a + i, w) + static_cast<std::size_t>(c)];
        // The blur is the kernel sum truncated by integer division.
        const long long blur = static_cast<long long>(static_cast<int>(sum)) / divisor;
        const double centre = src[PreviewIndex(x, y, w) + static_cast<std::size_t>(c)];
        // This equals centre + A * (centre - blur). For example, centre 100, blur 80 and A = 1.5
        // give 250 - 120 = 130.
        out[PreviewIndex(x, y, w) + static_cast<std::size_t>(c)] = ClampByte((A + 1) * centre - A * blur);
      }
  }
  if (progress) progress->SetPos(h);
  WritePreviewBuffer(*target, out, w, h);
}

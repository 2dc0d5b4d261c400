/*
 * Builds the blinds and button-bevel parameter dialogs on the shared effect frame. Both bind three
 * sliders to echo fields and repaint when a slider is released; each repaint reaches RunPreview,
 * which reads the sliders and hands them to a static routine that reads the preview area into a
 * BYTE buffer, changes the three channels of each pixel by a computed shift and writes the buffer
 * back. Blinds takes its caption, labels and sawtooth phase from `mode`; the bevel sizes its
 * overview to the picture and scales the strip height to it.
 */
#include "dialogs/effects/blinds_dlg.h"

#include <vector>

#include "dialogs/effects/light_source_dlg.h"
#include "dialogs/effects/preview_routines.h"
#include "effects/light.h"
#include "image/zn_image.h"
#include "res/effect_resource.h"
#include "res/effect_templates_light.h"

using lumareth::effects::BlindShift;
using lumareth::effects::PreviewIndex;
using lumareth::effects::Shifted;

namespace {

struct BlindsMode {
  const char* caption;
  const char* shade1Label;
  const char* shade2Label;  // null: the second slider row is hidden
};

// The captions of modes 2 to 5 end in a half-width ")", as the dialog has
// always shown them.
const BlindsMode kModes[6] = {
    {"ブラインド（横方向）", "明暗", nullptr},     {"ブラインド（縦方向）", "明暗", nullptr},
    {"ブラインド（左斜め)", "明暗", nullptr},      {"ブラインド（右斜め)", "明暗", nullptr},
    {"ブラインド（縦横)", "明暗１", "明暗２"},      {"ブラインド（両斜め)", "明暗１", "明暗２"},
};

// Every pixel of `from` moved by phase(x, y)'s shift into `to`.
template <typename Phase>
void ShiftArea(const std::vector<BYTE>& from, std::vector<BYTE>& to, int w, int h, int width, double strength,
               Phase phase) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The phase sets the stripe direction; BlindShift turns it, the stripe width and the
      // strength into one shift applied to all three channels.
      const int s = BlindShift(phase(x, y), width, strength);
      const std::size_t at = PreviewIndex(x, y, w);
      // Each pixel reads and writes only its own index, so from and to may be the same buffer for
      // an in-place pass.
      for (int c = 0; c < 3; ++c) to[at + c] = Shifted(from[at + c], s);
    }
}

}  // namespace

// ---- Blinds -----------------------------------------------------------------------------------
CBlindsDlg::CBlindsDlg(CWnd* pParent) : CEffectDialog(BlindsTemplate(), EffectFrameOptions::NoWaitCursor(), pParent) {
  BindSliderEcho(IDC_LIGHT_SLIDER1, IDC_LIGHT_ECHO1);
  BindSliderEcho(IDC_LIGHT_SLIDER2, IDC_LIGHT_ECHO2);
  BindSliderEcho(IDC_LIGHT_SLIDER3, IDC_LIGHT_ECHO3);
  BindReleaseRepaint({IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2, IDC_LIGHT_SLIDER3});
}

void CBlindsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_LIGHT_SLIDER1, width);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER2, shade1);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER3, shade2);
}

BOOL CBlindsDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // Slider ranges and starting positions are reset on every opening.
  SetSlider(IDC_LIGHT_SLIDER1, 10, 150, 30);
  SetSlider(IDC_LIGHT_SLIDER2, -255, 255, 30);
  SetSlider(IDC_LIGHT_SLIDER3, -255, 255, 30);
  // A mode outside 0..5 keeps the template's caption and labels and shows both slider rows.
  if (mode >= 0 && mode <= 5) {
    const BlindsMode& m = kModes[mode];
    SetWindowText(m.caption);
    SetDlgItemText(IDC_BLINDS_SHADE1_LABEL, m.shade1Label);
    if (m.shade2Label) {
      SetDlgItemText(IDC_BLINDS_SHADE2_LABEL, m.shade2Label);
    } else {
      // Hidden, the slider keeps its range and position.
      for (int id : {IDC_LIGHT_SLIDER3, IDC_LIGHT_ECHO3, IDC_BLINDS_SHADE2_LABEL})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    }
  }
  return TRUE;
}

void CBlindsDlg::PreviewBlinds(CDC* source, CDC* target, int mode, int width, double strength1, double strength2,
                               int w, int h) {
  // An unusable area, a width below 1 or an unknown mode returns before any buffer is read,
  // leaving target untouched.
  if (!source || !target || !lumareth::effects::PreviewAreaValid(w, h) || width < 1 || mode < 0 || mode > 5) return;
  std::vector<BYTE> first = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  std::vector<BYTE> second(first.size());
  const auto rows = [](int, int y) { return static_cast<long long>(y); };
  const auto columns = [](int x, int) { return static_cast<long long>(x); };
  // The diagonal phase grows by one per pixel rightward and one per pixel upward from the
  // bottom-left corner: with h = 100, pixel (0, 99) has phase 0 and (2, 97) has phase 4.
  const auto left = [h](int x, int y) { return static_cast<long long>(x) + (h - 1 - y); };
  // The right diagonal counts from the bottom-right corner instead, so its stripes run the other
  // way.
  const auto right = [w, h](int x, int y) { return static_cast<long long>(w - 1 - x) + (h - 1 - y); };
  switch (mode) {
    case 0: ShiftArea(first, second, w, h, width, strength1, rows); break;
    case 1: ShiftArea(first, second, w, h, width, strength1, columns); break;
    case 2: ShiftArea(first, second, w, h, width, strength1, left); break;
    case 3: ShiftArea(first, second, w, h, width, strength1, right); break;
    case 4:
      // Mode 4 shifts by columns in place first, then by rows into the second buffer, so both
      // stripe sets add up.
      ShiftArea(first, first, w, h, width, strength1, columns);
      ShiftArea(first, second, w, h, width, strength2, rows);
      break;
    default:
      ShiftArea(first, second, w, h, width, strength1, left);
      // Mode 5 writes the left diagonal into the second buffer, then applies the right diagonal to
      // it in place.
      ShiftArea(second, second, w, h, width, strength2, right);
      break;
  }
  lumareth::effects::WritePreviewBuffer(*target, second, w, h);
}

void CBlindsDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  // Shades are divided by ten: a slider position of 30 gives a strength of 3.0.
  PreviewBlinds(source, target, mode, SliderPos(IDC_LIGHT_SLIDER1), SliderPos(IDC_LIGHT_SLIDER2) * 0.1,
                SliderPos(IDC_LIGHT_SLIDER3) * 0.1, w, h);
}

// ---- Button bevel -------------------------------------------------------------------------------
CButtonBevelDlg::CButtonBevelDlg(CWnd* pParent) : CEffectDialog(ButtonBevelTemplate(), EffectFrameOptions::WholeImageRegion(), pParent) {
  BindSliderEcho(IDC_LIGHT_SLIDER1, IDC_LIGHT_ECHO1);
  BindSliderEcho(IDC_LIGHT_SLIDER2, IDC_LIGHT_ECHO2);
  BindSliderEcho(IDC_LIGHT_SLIDER3, IDC_LIGHT_ECHO3);
  BindReleaseRepaint({IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2, IDC_LIGHT_SLIDER3});
}

void CButtonBevelDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_LIGHT_SLIDER1, height);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER2, horizontalLight);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER3, verticalLight);
}

BOOL CButtonBevelDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  CZnImage* image = Image();
  const int W = image ? image->width : 0;
  const int H = image ? image->height : 0;
  // The picture takes the image's shape, at (15, 15).
  if (CWnd* overview = GetDlgItem(IDC_EFFECT_OVERVIEW)) {
    CRect r;
    overview->GetWindowRect(&r);
    // FittedSize from the light-source dialog gives the overview the picture's proportions within
    // the template's size.
    const CSize size = CLightSourceDlg::FittedSize(r.Width(), r.Height(), W, H);
    overview->MoveWindow(15, 15, size.cx, size.cy, TRUE);
  }
  // The height slider runs to half the shorter side and starts at a twentieth of it: a 640 x 480
  // picture gives 0..240, starting at 24; without a picture both are 0.
  const int side = W > H ? H : W;
  SetSlider(IDC_LIGHT_SLIDER1, 0, side / 2, side / 20);
  SetSlider(IDC_LIGHT_SLIDER2, -255, 255, 128);
  SetSlider(IDC_LIGHT_SLIDER3, -255, 255, 128);
  return TRUE;
}

void CButtonBevelDlg::PreviewBevel(CDC* source, CDC* target, int w, int h, int t, int a, int b) {
  if (!source || !target || !lumareth::effects::PreviewAreaValid(w, h)) return;
  std::vector<BYTE> values = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The picture's bottom-left corner pixel belongs to its left strip.
      const int s = lumareth::effects::BevelShift(x, h - 1 - y, w, h, t, a, b, true);
      BYTE* p = values.data() + PreviewIndex(x, y, w);
      for (int c = 0; c < 3; ++c) p[c] = Shifted(p[c], s);
    }
  lumareth::effects::WritePreviewBuffer(*target, values, w, h);
}

void CButtonBevelDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  CZnImage* image = Image();
  if (!image) return;
  // The height is chosen in picture pixels; multiplying it by the overview scale and truncating
  // sizes the strip for the w x h preview.
  const double s = OverviewScale(w, h, image->width, image->height);
  PreviewBevel(source, target, w, h, static_cast<int>(SliderPos(IDC_LIGHT_SLIDER1) * s), SliderPos(IDC_LIGHT_SLIDER2),
               SliderPos(IDC_LIGHT_SLIDER3));
}

/*
 * Drives the brightness maximum and minimum dialog: mode 0 takes each channel's maximum over a
 * neighbourhood, mode 1 its minimum. The radius slider and the nine radio options repaint the
 * preview when changed, and the index of the checked option picks the neighbourhood shape in
 * InShape. RunPreview finds the checked option and passes it with the radius to PreviewMaxMin.
 * That method scans each pixel's (2r + 1)² window, clipped at the area's edges.
 */
#include "dialogs/effects/max_min_brightness_dlg.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "res/effect_templates_filters.h"

CMaxMinBrightnessDlg::CMaxMinBrightnessDlg(CWnd* pParent)
    : CEffectDialog(MaxMinBrightnessTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_FILTER_SLIDER1, IDC_FILTER_ECHO1);  // OnCustomDrawRadius
  BindReleaseRepaint({IDC_FILTER_SLIDER1});
  // Clicking any of the nine shape options repaints the preview.
  BindClickRepaint({IDC_FILTER_OPTION1, IDC_FILTER_OPTION2, IDC_FILTER_OPTION3, IDC_FILTER_OPTION4, IDC_FILTER_OPTION5,
                    IDC_FILTER_OPTION6, IDC_FILTER_OPTION7, IDC_FILTER_OPTION8, IDC_FILTER_OPTION9});
}

void CMaxMinBrightnessDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_FILTER_SLIDER1, radiusSlider);
  DDX_Control(pDX, IDC_FILTER_ECHO1, echoEdit);
  DDX_Slider(pDX, IDC_FILTER_SLIDER1, radius);
  // shape becomes the index of the checked option within the group that starts at option 1.
  DDX_Radio(pDX, IDC_FILTER_OPTION1, shape);
}

BOOL CMaxMinBrightnessDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  if (mode == 0) SetWindowText("明るさの最大値");
  if (mode == 1) SetWindowText("明るさの最小値");
  // The radius runs 1..20 and starts at 10, with option 1, the disc, checked.
  radiusSlider.SetRange(1, 20, FALSE);
  radiusSlider.SetPos(10);
  if (CWnd* first = GetDlgItem(IDC_FILTER_OPTION1)) first->SendMessage(BM_SETCHECK, BST_CHECKED);
  return TRUE;
}

bool CMaxMinBrightnessDlg::InShape(int shape, int r, int dx, int dy) {
  switch (shape) {
    // Shapes by index: 0 disc, 1 full square, 2 diamond, 3 row, 4 column, 5 and 6 the two
    // diagonals, 7 a plus, 8 an X. With r 2, the offset (1, 2) is in the square but not in the
    // disc (5 > 4) or the diamond (3 > 2).
    case 0: return dx * dx + dy * dy <= r * r;
    case 1: return true;
    case 2: return std::abs(dx) + std::abs(dy) <= r;
    case 3: return dy == 0;
    case 4: return dx == 0;
    case 5: return dy == -dx;
    case 6: return dy == dx;
    case 7: return dx == 0 || dy == 0;
    case 8: return std::abs(dx) == std::abs(dy);
    default: return false;
  }
}

void CMaxMinBrightnessDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  int checked = -1;
  for (int i = 0; i < 9 && checked < 0; ++i)
    if (IsChecked(kFilterOptionIds[i])) checked = i;
  PreviewMaxMin(source, target, mode == 0, checked, w, h, SliderPos(IDC_FILTER_SLIDER1));
}

void CMaxMinBrightnessDlg::PreviewMaxMin(CDC* source, CDC* target, bool maximum, int shape, int w, int h,
                                         int radius) {
  using namespace lumareth::effects;
  if (!source || !target || !PreviewAreaValid(w, h) || radius < 0 || shape < 0 || shape > 8) return;
  const std::vector<BYTE> src = ReadPreviewBuffer<BYTE>(*source, w, h);
  std::vector<BYTE> out(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      BYTE acc[3];
      // Each channel starts at the value that any pixel replaces: 0 for a maximum, 255 for a
      // minimum. The offset (0, 0) lies in every shape, so the pixel itself always counts, and a
      // radius of 0 copies the area.
      std::fill(acc, acc + 3, maximum ? BYTE{0} : BYTE{255});
      for (int dy = -radius; dy <= radius; ++dy) {
        if (y + dy < 0 || y + dy >= h) continue;
        for (int dx = -radius; dx <= radius; ++dx) {
          if (x + dx < 0 || x + dx >= w || !InShape(shape, radius, dx, dy)) continue;
          const BYTE* p = src.data() + PreviewIndex(x + dx, y + dy, w);
          // Each channel is compared on its own, so the result can take its channels from
          // different neighbours.
          for (int c = 0; c < 3; ++c) acc[c] = maximum ? std::max(acc[c], p[c]) : std::min(acc[c], p[c]);
        }
      }
      std::copy(acc, acc + 3, out.begin() + static_cast<std::ptrdiff_t>(PreviewIndex(x, y, w)));
    }
  WritePreviewBuffer(*target, out, w, h);
}

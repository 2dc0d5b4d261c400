/*
 * Implements the drawing-style dialog and its preview pipeline. OnInitDialog sets the ranges,
 * positions, labels, caption and hidden controls from the kModes row of `mode`. RunPreview chains
 * the stages in place on the source DC: the ink styles' blur and tone, then the inverted edge
 * convolution, then per style a trace, sharpen or spray, and finally a threshold or contrast
 * stretch written to the target. The buffer helpers take pixels with blue first and red third. The
 * sensitivity handlers keep the strength's range through FollowSensitivity.
 */
#include "dialogs/effects/drawing_style_dlg.h"

#include <string>
#include <vector>

#include "dialogs/effects/draw_outline_dlg.h"
#include "dialogs/effects/preview_routines.h"
#include "effects/effect_contract.h"
#include "effects/kernels.h"
#include "res/effect_templates_filters.h"

namespace {

using namespace lumareth::effects;

// One row per mode: caption, optional labels, and the range and start position of sliders 3, 4 and
// 5.
struct StyleMode {
  const char* caption;
  const char* label3;  // null: the template's
  const char* label4;
  int min3, max3, start3;
  int min4, max4, start4;
  int min5, max5, start5;  // min5 > max5: the row is hidden
};

// Indexed by `mode` in the order the header lists. Only rows 0..2 have their slider 5 range
// applied, and row 3's zero ranges for sliders 3 and 4 are never set.
const StyleMode kModes[10] = {
    {"カラーインク", nullptr, nullptr, 0, 5, 2, 10, 70, 30, 0, 100, 50},
    {"水墨画", nullptr, nullptr, 0, 5, 2, 10, 70, 30, 0, 100, 50},
    {"黒インク", nullptr, nullptr, 0, 5, 2, 10, 70, 30, 1, 254, 128},
    {"トレース", nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 0, 0},
    {"色鉛筆", "筆圧", "濃度", 1, 5, 5, 0, 254, 200, 1, 0, 0},
    {"鉛筆", "筆圧", "濃度", 1, 5, 5, 0, 254, 200, 1, 0, 0},
    {"ペン", "筆圧", "濃度", 1, 5, 5, 0, 254, 250, 1, 0, 0},
    {"パステル画", "粗さ", "濃度", 1, 15, 5, 0, 254, 200, 1, 0, 0},
    {"木炭画", "粗さ", "濃度", 1, 15, 5, 0, 254, 200, 1, 0, 0},
    {"コンテ画", "粗さ", "濃度", 1, 15, 5, 0, 254, 250, 1, 0, 0},
};

// Modes 0, 1 and 2.
bool InkStyle(int mode) { return mode >= 0 && mode <= 2; }

// The pixels 10 or more from every edge; the styles paint the rest white.
bool Inner(int x, int y, int w, int h) { return x >= 10 && x < w - 10 && y >= 10 && y < h - 10; }

// Byte 0 is blue and byte 2 is red.
double Luma(const BYTE* p) { return LumaRgbOrder(p[2], p[1], p[0]); }

// NaN and values of 0 or less give 0, and the value is truncated: 254.9 gives 254.
int Limit(double v) {
  if (!(v > 0)) return 0;
  if (v > 255) return 255;
  return static_cast<int>(v);
}

// Keeps fractions, unlike Limit; Stretch truncates later.
double LimitReal(double v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The region's colour c lightened by the edge picture's luma Y:
// c + (255 - c) x Y / 255, the factor 255 - Y in single precision; white
// outside the inner area.
std::vector<BYTE> Trace(const std::vector<BYTE>& edges, const std::vector<BYTE>& region, int w, int h) {
  // The buffer is filled with white first, so the border pixels skipped below stay white.
  std::vector<BYTE> out(region.size(), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!Inner(x, y, w, h)) continue;
      const std::size_t at = PreviewIndex(x, y, w);
      const double Y = Luma(&edges[at]);
      // Example: with Y = 100 the factor is 155; a channel of 50 gives (155 x 50 + 25500) / 255 =
      // 130.39, which becomes 130.
      const double keep = static_cast<float>(255 - Y);
      for (int c = 0; c < 3; ++c) out[at + c] = static_cast<BYTE>(Limit((keep * region[at + c] + 255 * Y) / 255));
    }
  return out;
}

// White where the luma, rounded to single precision, exceeds the threshold,
// black elsewhere; white outside the inner area.
std::vector<BYTE> Threshold(const std::vector<BYTE>& in, int w, int h, int threshold) {
  std::vector<BYTE> out(in.size(), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = PreviewIndex(x, y, w);
      // The luma is rounded to float before the comparison, and a luma equal to the threshold
      // turns black: with threshold 128, a luma of 128.0 gives black.
      if (Inner(x, y, w, h) && !(static_cast<float>(Luma(&in[at])) > threshold)) out[at] = out[at + 1] = out[at + 2] = 0;
    }
  return out;
}

// (c - low) x 255 / (high - low), limited: `grey` makes the pixel the luma
// of the three limited values; `border` paints the outside of the inner
// area white.
std::vector<BYTE> Stretch(const std::vector<BYTE>& in, int w, int h, int low, int high, bool grey, bool border) {
  // With `border` false every pixel is processed, so the white fill matters only for the border
  // case.
  std::vector<BYTE> out(in.size(), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (border && !Inner(x, y, w, h)) continue;
      const std::size_t at = PreviewIndex(x, y, w);
      double v[3];
      // Example with low 50 and high 205: a channel of 128 gives 78 x 255 / 155 = 128.3; a channel
      // of 30 goes negative and is limited to 0.
      for (int c = 0; c < 3; ++c) v[c] = LimitReal((in[at + c] - low) * 255.0 / (high - low));
      if (grey) {
        // The grey value is weighted from the limited values, with red at 0.30, and then
        // truncated.
        const BYTE g = static_cast<BYTE>(static_cast<int>(0.30 * v[2] + 0.59 * v[1] + 0.11 * v[0]));
        out[at] = out[at + 1] = out[at + 2] = g;
      } else {
        for (int c = 0; c < 3; ++c) out[at + c] = static_cast<BYTE>(static_cast<int>(v[c]));
      }
    }
  return out;
}

}  // namespace

CDrawingStyleDlg::CDrawingStyleDlg(CWnd* pParent) : CEffectDialog(DrawingStyleTemplate(), EffectFrameOptions{}, pParent) {
  OnNotifyId(IDC_FILTER_SLIDER1, NM_CUSTOMDRAW, &CDrawingStyleDlg::OnCustomDrawSensitivity);
  OnNotifyId(IDC_FILTER_SLIDER1, NM_RELEASEDCAPTURE, &CDrawingStyleDlg::OnSensitivityReleased);
  BindSliderEcho(IDC_FILTER_SLIDER2, IDC_FILTER_ECHO2);  // OnCustomDrawStrength
  BindSliderEcho(IDC_FILTER_SLIDER3, IDC_FILTER_ECHO3);  // OnCustomDrawVagueness
  // In the ink styles the echo is offset by 10: a position of 30 shows 20.
  BindSliderEcho(IDC_FILTER_SLIDER4, IDC_FILTER_ECHO4,
                 [this](int pos) { return std::to_string(BrightnessEcho(mode, pos)); });
  BindSliderEcho(IDC_FILTER_SLIDER5, IDC_FILTER_ECHO5);  // OnCustomDrawSharpness
  BindReleaseRepaint({IDC_FILTER_SLIDER2, IDC_FILTER_SLIDER3, IDC_FILTER_SLIDER4, IDC_FILTER_SLIDER5});
  BindClickRepaint({IDC_FILTER_OPTION1, IDC_FILTER_OPTION2, IDC_FILTER_OPTION3, IDC_FILTER_OPTION4, IDC_FILTER_OPTION5,
                    IDC_FILTER_OPTION6, IDC_FILTER_OPTION7, IDC_FILTER_OPTION8, IDC_FILTER_OPTION9});
}

// The ink styles' range of 10..70 therefore echoes as 0..60.
int CDrawingStyleDlg::BrightnessEcho(int mode, int position) { return InkStyle(mode) ? position - 10 : position; }

void CDrawingStyleDlg::DoDataExchange(CDataExchange* pDX) {
  const int labelIds[5] = {IDC_STYLE_LABEL5, IDC_STYLE_LABEL4, IDC_STYLE_LABEL3, IDC_STYLE_LABEL_STRENGTH,
                           IDC_STYLE_LABEL_SENSITIVITY};
  for (int i = 0; i < 5; ++i) DDX_Control(pDX, labelIds[i], labels[i]);
  DDX_Control(pDX, IDC_FILTER_ECHO5, sharpnessEdit);
  DDX_Control(pDX, IDC_FILTER_SLIDER5, sharpnessSlider);
  DDX_Control(pDX, IDC_FILTER_SLIDER4, brightnessSlider);
  DDX_Control(pDX, IDC_FILTER_SLIDER3, vaguenessSlider);
  DDX_Control(pDX, IDC_FILTER_SLIDER2, strengthSlider);
  DDX_Control(pDX, IDC_FILTER_SLIDER1, sensitivitySlider);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_FILTER_ECHO4, brightnessEdit);
  DDX_Control(pDX, IDC_FILTER_ECHO3, vaguenessEdit);
  DDX_Control(pDX, IDC_FILTER_ECHO2, strengthEdit);
  DDX_Control(pDX, IDC_FILTER_ECHO1, sensitivityEdit);
  DDX_Radio(pDX, IDC_FILTER_OPTION1, direction);
  DDX_Slider(pDX, IDC_FILTER_SLIDER1, sensitivity);
  DDX_Slider(pDX, IDC_FILTER_SLIDER2, strength);
  DDX_Slider(pDX, IDC_FILTER_SLIDER3, vagueness);
  DDX_Slider(pDX, IDC_FILTER_SLIDER4, brightness);
  DDX_Slider(pDX, IDC_FILTER_SLIDER5, sharpness);
  // The same limit as the outline dialog applies when saving: the strength is at most the
  // sensitivity.
  if (pDX->m_bSaveAndValidate && strength > sensitivity) strength = sensitivity;
}

BOOL CDrawingStyleDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // A mode outside 0..9 keeps the template's ranges and texts; only the first direction is
  // checked.
  if (mode >= 0 && mode <= 9) {
    const StyleMode& m = kModes[mode];
    // The trace style hides sliders 3 and 4, so their ranges and positions are left alone.
    const bool shows34 = mode != 3;
    // All ranges are set before any position, so each start position falls inside its new range.
    sensitivitySlider.SetRange(1, 5, TRUE);
    strengthSlider.SetRange(1, 3, TRUE);
    if (shows34) {
      vaguenessSlider.SetRange(m.min3, m.max3, TRUE);
      brightnessSlider.SetRange(m.min4, m.max4, TRUE);
    }
    sensitivitySlider.SetPos(3);
    strengthSlider.SetPos(2);
    if (shows34) {
      vaguenessSlider.SetPos(m.start3);
      brightnessSlider.SetPos(m.start4);
    }
    // By the labelIds order, labels[2] is label 3 and labels[1] is label 4.
    if (m.label3) labels[2].SetWindowText(m.label3);
    if (m.label4) labels[1].SetWindowText(m.label4);
    SetWindowText(m.caption);
    // Only the ink styles keep slider 5; every other style hides its row.
    if (InkStyle(mode)) {
      sharpnessSlider.SetRange(m.min5, m.max5, TRUE);
      sharpnessSlider.SetPos(m.start5);
    } else {
      std::vector<int> hidden = {IDC_FILTER_SLIDER5, IDC_FILTER_ECHO5, IDC_STYLE_LABEL5};
      if (mode == 3)
        hidden.insert(hidden.end(), {IDC_FILTER_SLIDER3, IDC_FILTER_SLIDER4, IDC_FILTER_ECHO3, IDC_FILTER_ECHO4,
                                     IDC_STYLE_LABEL3, IDC_STYLE_LABEL4});
      for (int id : hidden)
        if (CWnd* wnd = GetDlgItem(id)) wnd->ShowWindow(SW_HIDE);
    }
  }
  if (CWnd* first = GetDlgItem(IDC_FILTER_OPTION1)) first->SendMessage(BM_SETCHECK, BST_CHECKED);
  return TRUE;
}

void CDrawingStyleDlg::OnCustomDrawSensitivity(NMHDR*, LRESULT* pResult) {
  if (sensitivityEdit.m_hWnd) sensitivityEdit.SetWindowText(std::to_string(sensitivitySlider.GetPos()));
  FollowSensitivity(sensitivitySlider, strengthSlider);
  *pResult = 0;
}

void CDrawingStyleDlg::OnSensitivityReleased(NMHDR*, LRESULT* pResult) {
  RequestRepaint();
  FollowSensitivity(sensitivitySlider, strengthSlider);
  *pResult = 0;
}

void CDrawingStyleDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  if (!source || !target || !PreviewAreaValid(w, h)) return;
  const int s = SliderPos(IDC_FILTER_SLIDER1);
  const int t = SliderPos(IDC_FILTER_SLIDER2);
  const int v = SliderPos(IDC_FILTER_SLIDER3);
  const int b = SliderPos(IDC_FILTER_SLIDER4);
  const int k = SliderPos(IDC_FILTER_SLIDER5);
  // M aliases the source, so each stage overwrites the source bitmap. The target still holds the
  // region as drawn until the final write.
  CDC* M = source;

  // Blur and tone (ink styles).
  if (InkStyle(mode)) {
    // v counts the blur passes; mode 0's range includes 0, which skips the blur.
    if (v >= 1 && v <= 5) {
      const Kernel cone = ConeKernel();
      PreviewConvolveInPlace(M, M, cone.Data(), cone.size, cone.divisor, v, w, h);
    }
    // The tone's level is 80 - b, so b in 10..70 gives 70..10; the last argument turns the region
    // grey for ink wash and black ink.
    PreviewMetal(M, M, 80 - b, w, h, mode == 1 || mode == 2);
  }
  // Edges (every style); no kernel leaves the region as it is.
  const Kernel edge = EdgeKernel(CDrawOutlineDlg::CheckedDirection(*this), s, t);
  if (!edge.Empty()) PreviewConvolveInverted(M, M, edge.Data(), edge.size, edge.divisor, w, h);
  // After the edge step, a mode outside 0..9 returns without writing the target.
  if (mode < 0 || mode > 9) return;

  const std::vector<BYTE> worked = ReadPreviewBuffer<BYTE>(*M, w, h);
  if (InkStyle(mode)) {
    // Black ink thresholds at k. The other ink styles stretch between k and 255 - k with a white
    // border: k = 50 stretches 50..205.
    WritePreviewBuffer(*target, mode == 2 ? Threshold(worked, w, h, k) : Stretch(worked, w, h, k, 255 - k, false, true),
                       w, h);
    return;
  }
  // The trace lightens the target's still-unprocessed region by the edge picture.
  const std::vector<BYTE> traced = Trace(worked, ReadPreviewBuffer<BYTE>(*target, w, h), w, h);
  if (mode == 3) {
    WritePreviewBuffer(*target, traced, w, h);
    return;
  }
  // The traced picture goes back into M for the next stage.
  WritePreviewBuffer(*M, traced, w, h);
  // Modes 4..6 sharpen with pressure v when it is 1..5; modes 7..9 scatter with roughness v.
  if (mode <= 6) {
    if (v >= 1 && v <= 5) {
      const Kernel pressure = SharpenKernel(v);
      PreviewConvolve(M, M, pressure.Data(), pressure.size, pressure.divisor, w, h);
    }
  } else {
    PreviewSpray(M, M, w, h, v);
  }
  const std::vector<BYTE> sketched = ReadPreviewBuffer<BYTE>(*M, w, h);
  // Pen and conté are thresholded at the density b. The others stretch b..255, in grey for pencil
  // and charcoal.
  const bool blackAndWhite = mode == 6 || mode == 9;
  const bool grey = mode == 5 || mode == 8;
  WritePreviewBuffer(*target, blackAndWhite ? Threshold(sketched, w, h, b) : Stretch(sketched, w, h, b, 255, grey, false),
                     w, h);
}

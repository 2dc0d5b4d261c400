/*
 * Sets up the levels dialog on top of the effect frame. OnInitDialog counts the three channel
 * histograms once into the member arrays and starts the sliders at 0 and 255 with RGB checked. On
 * each paint, PaintBeforeFrames draws the graph: GraphScale gives the scale, and BarValue and
 * BarTop give each bar. The base frame then calls RunPreview, which maps each preview pixel
 * through a 256-entry table built from LevelsValue. Slider releases and radio clicks request that
 * repaint.
 */
#include "dialogs/effects/histogram_correction_dlg.h"

#include "image/zn_image.h"
#include "res/effect_templates.h"

CHistogramCorrectionDlg::CHistogramCorrectionDlg(CWnd* pParent)
    : CEffectDialog(HistogramCorrectionTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_HISTOGRAM_MIN_SLIDER, IDC_HISTOGRAM_MIN_ECHO);  // OnCustomDrawMinimum
  BindSliderEcho(IDC_HISTOGRAM_MAX_SLIDER, IDC_HISTOGRAM_MAX_ECHO);  // OnCustomDrawMaximum
  BindReleaseRepaint({IDC_HISTOGRAM_MIN_SLIDER, IDC_HISTOGRAM_MAX_SLIDER});
  BindClickRepaint({IDC_HISTOGRAM_RGB, IDC_HISTOGRAM_R, IDC_HISTOGRAM_G, IDC_HISTOGRAM_B});
}

void CHistogramCorrectionDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_HISTOGRAM_MAX_ECHO, maxEdit);
  DDX_Control(pDX, IDC_HISTOGRAM_MIN_ECHO, minEdit);
  DDX_Control(pDX, IDC_HISTOGRAM_MAX_SLIDER, maxSlider);
  DDX_Control(pDX, IDC_HISTOGRAM_MIN_SLIDER, minSlider);
  DDX_Control(pDX, IDC_HISTOGRAM_GRAPH, histogramStatic);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Slider(pDX, IDC_HISTOGRAM_MIN_SLIDER, minimum);
  DDX_Slider(pDX, IDC_HISTOGRAM_MAX_SLIDER, maximum);
  DDX_Radio(pDX, IDC_HISTOGRAM_RGB, channel);
}

BOOL CHistogramCorrectionDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // With no picture the arrays stay zero, so GraphScale returns 0 and the graph shows no bars.
  if (CZnImage* image = Image()) image->GetHistograms(redHistogram.data(), greenHistogram.data(), blueHistogram.data());
  minSlider.SetRange(0, 255, FALSE);
  maxSlider.SetRange(0, 255, FALSE);
  minSlider.SetPos(0);
  maxSlider.SetPos(255);
  minEdit.SetWindowText("0");
  maxEdit.SetWindowText("255");
  CheckRadioButton(IDC_HISTOGRAM_RGB, IDC_HISTOGRAM_B, IDC_HISTOGRAM_RGB);
  return TRUE;
}

// ---- Arithmetic -----------------------------------------------------------------------------
int CHistogramCorrectionDlg::LevelsValue(int c, int lo, int hi) {
  // The factor 255 / (hi - lo) would be infinite: decide by the side of lo.
  if (hi == lo) return c > lo ? 255 : 0;
  // With lo 50 and hi 200, c = 125 gives 255 / 150 × 75 = 127.5, which becomes 127. c = 30 gives a
  // negative value, limited to 0.
  float v = static_cast<float>(255.0 / (hi - lo) * (c - lo));
  if (v < 0) {
    v = 0;
  } else if (v > 255) {
    v = 255;
  }
  return static_cast<int>(v);
}

std::int64_t CHistogramCorrectionDlg::GraphScale(const int* red, const int* green, const int* blue) {
  std::int64_t m = 0;
  for (int i = 1; i <= 254; ++i) {
    // The sum is taken in 64 bits so that three large counts cannot overflow int.
    const std::int64_t sum = static_cast<std::int64_t>(red[i]) + green[i] + blue[i];
    if (sum > m) m = sum;
  }
  return m;
}

int CHistogramCorrectionDlg::BarTop(std::int64_t value, std::int64_t m, int ch) {
  if (m <= 0) return ch - 2;
  const double scale = static_cast<float>(m);
  // With ch 102, M 1000 and value 500, the result is 100 − 0.5 × 100 = 50. Bins 0 and 255 are left
  // out of M and can exceed it. That makes the value negative, and it is then limited to row 0.
  const int t = static_cast<int>((ch - 2) - static_cast<double>(value) / scale * (ch - 2));
  return t < 0 ? 0 : t;
}

int CHistogramCorrectionDlg::FirstCheckedChannel(std::initializer_list<int> order) const {
  for (int id : order)
    if (IsChecked(id)) return id - IDC_HISTOGRAM_RGB;
  return -1;
}

std::int64_t CHistogramCorrectionDlg::BarValue(int channel, std::size_t bin) const {
  switch (channel) {
    case 0: return static_cast<std::int64_t>(redHistogram[bin]) + greenHistogram[bin] + blueHistogram[bin];
    case 1: return redHistogram[bin];
    case 2: return greenHistogram[bin];
    case 3: return blueHistogram[bin];
    default: return 0;
  }
}

// ---- Painting -------------------------------------------------------------------------------
void CHistogramCorrectionDlg::PaintBeforeFrames() {
  // Like the preview, the graph waits while a region drag holds the capture.
  if (CWnd::GetCapture() == this || !histogramStatic.m_hWnd) return;
  CRect client;
  histogramStatic.GetClientRect(&client);
  const int cw = client.Width();
  const int ch = client.Height();
  CDC* dc = histogramStatic.GetDC();
  if (!dc) return;
  // Inside the static's black frame.
  dc->FillSolidRect(1, 1, cw - 2, ch - 2, RGB(255, 255, 255));
  // The 256 bars centred (the offset is negative when the graph is narrower).
  const int off = (cw - 255) / 2;
  // A picture whose every value is 0 or 255 leaves M at 0: no bars then.
  const std::int64_t m = GraphScale(redHistogram.data(), greenHistogram.data(), blueHistogram.data());
  // This order differs from the one RunPreview uses. The difference only matters when more than
  // one radio is checked.
  const int channel = FirstCheckedChannel({IDC_HISTOGRAM_R, IDC_HISTOGRAM_G, IDC_HISTOGRAM_B, IDC_HISTOGRAM_RGB});
  if (m > 0 && channel >= 0) {
    for (int i = 0; i < 256; ++i) {
      // With cw 300, off is (300 − 255) / 2 = 22, so bin i is drawn in column 22 + i.
      dc->MoveTo(off + i, ch - 2);
      dc->LineTo(off + i, BarTop(BarValue(channel, static_cast<std::size_t>(i)), m, ch));
    }
  }
  CPen dotted(PS_DOT, 1, RGB(128, 128, 128));
  // The dotted pen is put back to the previous pen before the DC is released.
  CPen* old = dc->SelectObject(&dotted);
  for (int level : {SliderPos(IDC_HISTOGRAM_MIN_SLIDER), SliderPos(IDC_HISTOGRAM_MAX_SLIDER)}) {
    dc->MoveTo(off + level, ch - 2);
    dc->LineTo(off + level, 0);
  }
  dc->SelectObject(old);
  histogramStatic.ReleaseDC(dc);
}

void CHistogramCorrectionDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int lo = SliderPos(IDC_HISTOGRAM_MIN_SLIDER);
  const int hi = SliderPos(IDC_HISTOGRAM_MAX_SLIDER);
  // When no radio is checked, the channel is -1. All three flags are then false and every pixel is
  // copied unchanged.
  const int channel = FirstCheckedChannel({IDC_HISTOGRAM_RGB, IDC_HISTOGRAM_R, IDC_HISTOGRAM_G, IDC_HISTOGRAM_B});
  const bool red = channel == 0 || channel == 1;
  const bool green = channel == 0 || channel == 2;
  const bool blue = channel == 0 || channel == 3;
  int level[256];
  // The table is built once, so each pixel costs three lookups instead of three LevelsValue calls.
  for (int c = 0; c < 256; ++c) level[c] = LevelsValue(c, lo, hi);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF pixel = source->GetPixel(x, y);
      const int r = red ? level[GetRValue(pixel)] : GetRValue(pixel);
      const int g = green ? level[GetGValue(pixel)] : GetGValue(pixel);
      const int b = blue ? level[GetBValue(pixel)] : GetBValue(pixel);
      target->SetPixelV(x, y, RGB(r, g, b));
    }
}

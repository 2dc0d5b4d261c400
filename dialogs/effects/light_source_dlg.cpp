/*
 * Drives the dialog for a round light, a cross-laser light or a picture frame. The mode 0..2
 * indexes kModes for the caption, the labels and the profile colour entry. OnInitDialog loads the
 * colour, centres the light, fits the overview to the picture's shape and sizes the sliders from
 * the picture. Mouse capture from OnLButtonDown to OnLButtonUp moves the light. RunPreview scales
 * the light point, size and spread from picture space by the overview scale and hands them to
 * PreviewLight or PreviewPictureFrame, which both count rows up from the bottom of the area.
 */
#include "dialogs/effects/light_source_dlg.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/light.h"
#include "image/zn_image.h"
#include "res/effect_resource.h"
#include "res/effect_templates_light.h"

namespace {

// The texts and profile entry of one mode; kModes holds them in mode order.
struct LightMode {
  const char* caption;
  const char* sizeLabel;
  const char* groupText;
  const char* entry;
};

const LightMode kModes[3] = {
    {"光源を追加（球体）", "光源の大きさ", "光源の色", "Light1_kyu"},
    {"光源を追加（クロスレーザー）", "光源の大きさ", "光源の色", "Light1_cross"},
    {"額縁", "額縁の幅", "額縁の色", "Light1_gaku"},
};

// A real value truncated to an int, limited to what an int holds.
int TruncSaturated(double v) {
  // A NaN fails every comparison and lands here with −2e9, as does any value at or below −2e9;
  // inside the range the cast truncates toward zero, so −3.7 gives −3.
  if (!(v > -2e9)) return -2000000000;
  if (v > 2e9) return 2000000000;
  return static_cast<int>(v);
}

}  // namespace

CLightSourceDlg::CLightSourceDlg(CWnd* pParent) : CEffectDialog(LightSourceTemplate(), EffectFrameOptions::WholeImageRegion(), pParent) {
  BindSliderEcho(IDC_LIGHT_SLIDER1, IDC_LIGHT_ECHO1);
  BindSliderEcho(IDC_LIGHT_SLIDER2, IDC_LIGHT_ECHO2);
  BindReleaseRepaint({IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2});
  OnCommandId(IDC_LIGHT_COLOR_BUTTON, BN_CLICKED, &CLightSourceDlg::OnColorButton);
}

const char* CLightSourceDlg::ColorEntry(int mode) { return mode >= 0 && mode <= 2 ? kModes[mode].entry : nullptr; }

CSize CLightSourceDlg::FittedSize(int ww, int wh, int W, int H) {
  // A picture of no size leaves the template size unchanged.
  if (W <= 0 || H <= 0) return CSize(ww, wh);
  std::int64_t w = ww;
  std::int64_t h = wh;
  // The 64-bit products keep w × H from overflowing. A 200 × 150 template and a 400 × 100 picture
  // give h = 200 × 100 / 400 = 50, so 200 × 50. A square picture keeps the height.
  if (W > H)
    h = w * H / W;
  else
    w = h * W / H;
  return CSize(static_cast<int>(w < 1 ? 1 : w), static_cast<int>(h < 1 ? 1 : h));
}

int CLightSourceDlg::Diagonal(int W, int H) {
  // The squares are taken in double, so 50000 × 50000 cannot overflow an int; 3 and 4 give 5.
  const double d = std::sqrt(static_cast<double>(W) * W + static_cast<double>(H) * H);
  return TruncSaturated(d);
}

void CLightSourceDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_LIGHT_SLIDER1, lightSize);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER2, spread);
}

void CLightSourceDlg::SetColor(COLORREF c) {
  // Keeps the COLORREF and the red, green and blue bytes, which the preview and the command read,
  // in step.
  color = c;
  lightColor[0] = GetRValue(c);
  lightColor[1] = GetGValue(c);
  lightColor[2] = GetBValue(c);
}

BOOL CLightSourceDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  CZnImage* image = Image();
  const int W = image ? image->width : 0;
  const int H = image ? image->height : 0;
  // A mode outside 0..2 keeps the template's caption and labels and loads no colour.
  if (mode >= 0 && mode <= 2) {
    const LightMode& m = kModes[mode];
    SetWindowText(m.caption);
    SetDlgItemText(IDC_LIGHT_SIZE_LABEL, m.sizeLabel);
    SetDlgItemText(IDC_LIGHT_COLOR_GROUP, m.groupText);
    // A frame has only a width, so the spread slider, its echo and its label are hidden.
    if (mode == 2)
      for (int id : {IDC_LIGHT_SLIDER2, IDC_LIGHT_ECHO2, IDC_LIGHT_SPREAD_LABEL})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    SetColor(StoredColor(m.entry, 0xFFFFFF));
  }
  // The light starts at the picture's centre, the halves truncated; with no image both stay 0.
  lightX = W / 2;
  lightY = H / 2;
  // The overview takes the picture's shape, at (30, 30).
  if (CWnd* overview = GetDlgItem(IDC_EFFECT_OVERVIEW)) {
    CRect r;
    overview->GetWindowRect(&r);
    const CSize size = FittedSize(r.Width(), r.Height(), W, H);
    // Only the size comes from the template; the position is fixed.
    overview->MoveWindow(30, 30, size.cx, size.cy, TRUE);
  }
  if (mode == 0 || mode == 1) {
    const int d = Diagonal(W, H);
    // A 300 × 400 picture gives d = 500, so the size runs 0..50 starting at 25 and the spread
    // 0..500 starting at 250.
    SetSlider(IDC_LIGHT_SLIDER1, 0, d / 10, d / 20);
    SetSlider(IDC_LIGHT_SLIDER2, 0, d, d / 2);
  } else if (mode == 2) {
    const int side = W < H ? W : H;
    // The frame width runs up to half the shorter side: 300 × 400 gives 0..150, starting at 15.
    SetSlider(IDC_LIGHT_SLIDER1, 0, side / 2, side / 20);
  }
  return TRUE;
}

void CLightSourceDlg::OnLButtonDown(UINT, CPoint point) {
  if (CWnd* overview = GetDlgItem(IDC_EFFECT_OVERVIEW)) {
    CRect r;
    overview->GetWindowRect(&r);
    ScreenToClient(&r);
    // Capture is taken only for a press inside the overview, and only a captured release moves the
    // light.
    if (r.PtInRect(point)) SetCapture();
  }
  Default();
}

void CLightSourceDlg::OnLButtonUp(UINT, CPoint point) {
  CZnImage* image = Image();
  CWnd* overview = GetDlgItem(IDC_EFFECT_OVERVIEW);
  if (CWnd::GetCapture() == this) {
    ReleaseCapture();
    if (image && overview && image->width > 0 && image->height > 0) {
      CRect r;
      overview->GetWindowRect(&r);
      ScreenToClient(&r);
      const double sx = static_cast<double>(r.Width()) / image->width;
      const double sy = static_cast<double>(r.Height()) / image->height;
      // The smaller ratio is the picture's scale in the overview: an overview 200 wide for a
      // 400-wide picture gives 0.5, and a release 50 pixels in from the left puts lightX at 100.
      const double s = sx < sy ? sx : sy;
      // An overview of no size places nothing.
      if (s > 0) {
        lightX = TruncSaturated((point.x - r.left) / s);
        // Stored rows count up from the bottom, so the depth below the overview's top is turned
        // round: with a picture height of 400 and s of 0.5, a release 40 pixels down gives 400 −
        // 80 = 320. A release outside the overview gives a point outside the picture.
        lightY = TruncSaturated(image->height - static_cast<double>(TruncSaturated((point.y - r.top) / s)));
        RequestRepaint();
      }
    }
  }
  Default();
}

void CLightSourceDlg::OnColorButton() {
  const char* entry = ColorEntry(mode);
  // No profile entry exists outside modes 0..2, so the button then does nothing.
  if (!entry) return;
  COLORREF chosen = color;
  // The chooser starts at the current colour, and only a confirmed choice changes it.
  if (ChooseProfileColor(entry, 0xFFFFFF, chosen)) SetColor(chosen);
}

void CLightSourceDlg::PaintBeforeFrames() { PaintSwatch(IDC_LIGHT_SWATCH, color); }

void CLightSourceDlg::PreviewLight(CDC* source, CDC* target, int cw, int ch, int a, int b, int spread, int size,
                                   BYTE red, BYTE green, BYTE blue, bool crossLaser) {
  if (!source || !target || !lumareth::effects::PreviewAreaValid(cw, ch)) return;
  std::vector<BYTE> values = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, cw, ch);
  // Preview pixels are stored blue, green, red, so the light's channels are put in that order to
  // match p[0..2].
  const int light[3] = {blue, green, red};
  for (int y = 0; y < ch; ++y) {
    // The row is counted from the bottom, as lightY and b are.
    const double dj = static_cast<double>(ch - 1 - y) - b;
    for (int k = 0; k < cw; ++k) {
      const double dk = static_cast<double>(k) - a;
      // For the cross laser u is 0 wherever |dk| = |dj|, so the light runs along the two diagonals
      // through (a, b): dk 3 and dj 3 give 0, dk 5 and dj 3 give 4. The round light uses the plain
      // distance.
      const double u = crossLaser ? std::sqrt(std::fabs(dk * dk - dj * dj)) : std::sqrt(dj * dj + dk * dk);
      BYTE* p = values.data() + lumareth::effects::PreviewIndex(k, y, cw);
      for (int c = 0; c < 3; ++c) p[c] = lumareth::effects::LightOver(p[c], light[c], u, size, spread);
    }
  }
  lumareth::effects::WritePreviewBuffer(*target, values, cw, ch);
}

void CLightSourceDlg::PreviewPictureFrame(CDC* source, CDC* target, int cw, int ch, int fw, BYTE red, BYTE green,
                                          BYTE blue) {
  if (!source || !target || !lumareth::effects::PreviewAreaValid(cw, ch)) return;
  std::vector<BYTE> values = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, cw, ch);
  for (int y = 0; y < ch; ++y) {
    // i counts rows from the bottom.
    const int i = ch - 1 - y;
    for (int x = 0; x < cw; ++x) {
      // A pixel keeps the source only when every edge test passes. With cw 100 and fw 10, columns
      // 0–9 and 91–99 take the colour. An fw of 0 or less colours nothing.
      if (x >= fw && i >= fw && ch - i >= fw && cw - x >= fw) continue;
      BYTE* p = values.data() + lumareth::effects::PreviewIndex(x, y, cw);
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
  lumareth::effects::WritePreviewBuffer(*target, values, cw, ch);
}

void CLightSourceDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  CZnImage* image = Image();
  if (!image || mode < 0 || mode > 2) return;
  // OverviewScale maps picture coordinates onto the w × h area; each value from picture space is
  // multiplied by it and truncated.
  const double s = OverviewScale(w, h, image->width, image->height);
  const auto scaled = [s](int v) { return TruncSaturated(v * s); };
  if (mode == 2) {
    PreviewPictureFrame(source, target, w, h, scaled(SliderPos(IDC_LIGHT_SLIDER1)), lightColor[0], lightColor[1],
                        lightColor[2]);
    return;
  }
  PreviewLight(source, target, w, h, scaled(lightX), scaled(lightY), scaled(SliderPos(IDC_LIGHT_SLIDER2)),
               scaled(SliderPos(IDC_LIGHT_SLIDER1)), lightColor[0], lightColor[1], lightColor[2], mode == 1);
}

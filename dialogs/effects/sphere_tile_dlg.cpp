/*
 * Sets up the seven disc and sphere tile dialogs from one table row per mode and draws their
 * preview. The row gives the caption, the control groups that OnInitDialog hides, whether the
 * radius slider is a honeycomb spacing, and the DiscStyle that RunPreview paints. The radius range
 * depends on the interval, so it is set after the interval position and reset whenever the
 * interval slider is released. The background colour is held both in `color` and in `backColor`,
 * and SetBackColor keeps the two in step: the swatch is painted from the first and the preview
 * from the second.
 */
#include "dialogs/effects/sphere_tile_dlg.h"

#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/tiles.h"
#include "res/effect_templates_tiles.h"

namespace {

using lumareth::effects::DiscStyle;

// Indexed by the light slider's position 0..6; LightWord guards the index.
const char* const kLightWords[7] = {"中央", "左上", "上", "右上", "右下", "下", "左下"};

// A false show flag hides that group of controls in OnInitDialog; honeycomb changes both the
// radius range and how RunPreview reads the sliders.
struct SphereMode {
  const char* caption;
  bool showShading;     // brightness and shade rows
  bool showColour;      // background group
  bool showLight;       // light-position row
  bool showInterval;    // interval row
  bool honeycomb;       // radius 4..100 is the spacing, ratio 1.1, light at the centre
  DiscStyle preview;
};

const SphereMode kModes[7] = {
    {"円板", false, true, false, true, false, DiscStyle::Discs},
    {"球", true, true, true, true, false, DiscStyle::Spheres},
    {"柄入りの球", true, true, true, true, false, DiscStyle::PatternedSpheres},
    {"丸く盛上げる", true, false, false, true, false, DiscStyle::RoundedBumps},
    {"柄入りの円板", false, true, false, true, false, DiscStyle::PatternedDiscs},
    {"蜂の巣", true, false, false, false, true, DiscStyle::Spheres},
    {"柄入りの蜂の巣", true, false, false, false, true, DiscStyle::RoundedBumps},
};

// A mode outside 0..6 gives null. The caption and controls then stay as the template has them, and
// RunPreview draws nothing.
const SphereMode* ModeOf(int mode) { return mode >= 0 && mode <= 6 ? &kModes[mode] : nullptr; }

}  // namespace

CSphereTileDlg::CSphereTileDlg(CWnd* pParent) : CEffectDialog(SphereTileTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_SPHERE_INTERVAL, IDC_SPHERE_INTERVAL_ECHO);
  BindSliderEcho(IDC_SPHERE_RADIUS, IDC_SPHERE_RADIUS_ECHO);
  BindSliderEcho(IDC_SPHERE_BRIGHTNESS, IDC_SPHERE_BRIGHTNESS_ECHO);
  BindSliderEcho(IDC_SPHERE_SHADE, IDC_SPHERE_SHADE_ECHO);
  // A position outside 0..6 leaves the word as it was.
  OnNotifyId(IDC_SPHERE_LIGHT, NM_CUSTOMDRAW, &CSphereTileDlg::OnCustomDrawLight);
  OnNotifyId(IDC_SPHERE_INTERVAL, NM_RELEASEDCAPTURE, &CSphereTileDlg::OnIntervalReleased);
  BindReleaseRepaint({IDC_SPHERE_RADIUS, IDC_SPHERE_BRIGHTNESS, IDC_SPHERE_SHADE, IDC_SPHERE_LIGHT});
  OnCommandId(IDC_TILE_COLOR_BUTTON, BN_CLICKED, &CSphereTileDlg::OnColorButton);
}

std::string CSphereTileDlg::LightWord(int position) {
  return position >= 0 && position <= 6 ? kLightWords[position] : std::string();
}

// The product is truncated: interval 20 gives 18, interval 5 gives 4 and interval 100 gives 92.
int CSphereTileDlg::RadiusMaximum(int interval) { return static_cast<int>(interval * 0.92); }

void CSphereTileDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_SPHERE_INTERVAL, interval);
  DDX_Slider(pDX, IDC_SPHERE_RADIUS, radius);
  DDX_Slider(pDX, IDC_SPHERE_BRIGHTNESS, brightness);
  DDX_Slider(pDX, IDC_SPHERE_SHADE, shade);
  DDX_Slider(pDX, IDC_SPHERE_LIGHT, lightPosition);
}

void CSphereTileDlg::SetBackColor(COLORREF c) {
  color = c;
  // backColor holds the same colour split into bytes for the preview, so every colour change must
  // go through here to keep both fields in step.
  backColor = {GetRValue(c), GetGValue(c), GetBValue(c)};
}

BOOL CSphereTileDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetBackColor(StoredColor("CircleNew", 0));
  const auto slider = [this](int id) { return static_cast<CSliderCtrl*>(GetDlgItem(id)); };
  slider(IDC_SPHERE_INTERVAL)->SetRange(5, 100, FALSE);
  slider(IDC_SPHERE_BRIGHTNESS)->SetRange(1, 100, FALSE);
  slider(IDC_SPHERE_SHADE)->SetRange(1, 100, FALSE);
  slider(IDC_SPHERE_INTERVAL)->SetPos(20);
  // Set while the radius slider still has its default range.
  slider(IDC_SPHERE_RADIUS)->SetPos(16);
  slider(IDC_SPHERE_BRIGHTNESS)->SetPos(50);
  slider(IDC_SPHERE_SHADE)->SetPos(5);
  slider(IDC_SPHERE_RADIUS)->SetRange(4, RadiusMaximum(SliderPos(IDC_SPHERE_INTERVAL)), TRUE);
  slider(IDC_SPHERE_LIGHT)->SetRange(0, 6, TRUE);
  slider(IDC_SPHERE_LIGHT)->SetPos(0);
  if (const SphereMode* m = ModeOf(mode)) {
    SetWindowText(m->caption);
    const auto hide = [this](std::initializer_list<int> ids) {
      for (int id : ids)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    };
    if (!m->showShading)
      hide({IDC_SPHERE_BRIGHTNESS_LABEL, IDC_SPHERE_SHADE_LABEL, IDC_SPHERE_BRIGHTNESS, IDC_SPHERE_SHADE,
            IDC_SPHERE_BRIGHTNESS_ECHO, IDC_SPHERE_SHADE_ECHO});
    if (!m->showLight) hide({IDC_SPHERE_LIGHT_LABEL, IDC_SPHERE_LIGHT, IDC_SPHERE_LIGHT_ECHO});
    if (!m->showColour) hide({IDC_TILE_COLOR_BUTTON, IDC_TILE_COLOR_GROUP, IDC_TILE_SWATCH});
    if (!m->showInterval) hide({IDC_SPHERE_INTERVAL_LABEL, IDC_SPHERE_INTERVAL, IDC_SPHERE_INTERVAL_ECHO});
    // This runs after the interval-based range, so the honeycomb modes, whose interval row is
    // hidden, end with 4..100.
    if (m->honeycomb) slider(IDC_SPHERE_RADIUS)->SetRange(4, 100, TRUE);
  }
  return TRUE;
}

void CSphereTileDlg::OnCustomDrawLight(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const std::string word = LightWord(SliderPos(IDC_SPHERE_LIGHT));
  if (!word.empty()) SetDlgItemText(IDC_SPHERE_LIGHT_ECHO, word);
}

void CSphereTileDlg::OnIntervalReleased(NMHDR*, LRESULT* pResult) {
  // A radius above the new maximum comes down to it.
  if (auto* radiusSlider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SPHERE_RADIUS)))
    radiusSlider->SetRange(4, RadiusMaximum(SliderPos(IDC_SPHERE_INTERVAL)), TRUE);
  RequestRepaint();
  *pResult = 0;
}

void CSphereTileDlg::OnColorButton() {
  COLORREF chosen = 0;
  if (ChooseProfileColor("CircleNew", 0, chosen)) SetBackColor(chosen);
}

void CSphereTileDlg::OnPaint() {
  // The swatch first: its inside, less a one-pixel border, in the colour.
  if (CWnd* swatch = GetDlgItem(IDC_TILE_SWATCH)) {
    CRect r;
    swatch->GetWindowRect(&r);
    if (CDC* dc = swatch->GetDC()) {
      // The DC from GetDC draws in client coordinates, so (1, 1) is just inside the border; a
      // swatch of 2 pixels or less on either side is not filled.
      if (r.Width() > 2 && r.Height() > 2) dc->FillSolidRect(1, 1, r.Width() - 2, r.Height() - 2, color);
      swatch->ReleaseDC(dc);
    }
  }
  CEffectDialog::OnPaint();
}

void CSphereTileDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const SphereMode* m = ModeOf(mode);
  if (!m || !lumareth::effects::PreviewAreaValid(w, h)) return;
  lumareth::effects::DiscTileParams p;
  const int intervalPos = SliderPos(IDC_SPHERE_INTERVAL);
  const int radiusPos = SliderPos(IDC_SPHERE_RADIUS);
  // In honeycomb, radius position 30 gives spacing 30 and ratio 1.1. Otherwise interval 20 and
  // radius 16 give spacing 20 and ratio 0.8, and the zero check only avoids a division by zero.
  p.spacing = m->honeycomb ? radiusPos : intervalPos;
  p.ratio = m->honeycomb ? 1.1 : (intervalPos != 0 ? static_cast<double>(radiusPos) / intervalPos : 0.0);
  p.shade = SliderPos(IDC_SPHERE_SHADE);
  p.brightness = SliderPos(IDC_SPHERE_BRIGHTNESS);
  p.red = backColor.red;
  p.green = backColor.green;
  p.blue = backColor.blue;
  // Honeycomb always lights from position 0, whatever the hidden light slider holds.
  p.lightPosition = m->honeycomb ? 0 : SliderPos(IDC_SPHERE_LIGHT);

  // captured stays the unchanged source for PreviewBufferGrid while output is overwritten.
  const std::vector<BYTE> captured = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  std::vector<BYTE> output = captured;
  // The discs and spheres start from the background, the others from the picture.
  if (m->preview == DiscStyle::Discs || m->preview == DiscStyle::Spheres)
    for (std::size_t k = 0; k + 2 < output.size(); k += 3) {
      output[k] = p.blue;
      output[k + 1] = p.green;
      output[k + 2] = p.red;
    }
  const lumareth::effects::TileGrid grid = lumareth::effects::PreviewBufferGrid(captured.data(), output.data(), w, h);
  lumareth::effects::PaintDiscTiles(grid, m->preview, p, lumareth::effects::kLightOnScreen, [](int) {});
  lumareth::effects::WritePreviewBuffer(*target, output, w, h);
}

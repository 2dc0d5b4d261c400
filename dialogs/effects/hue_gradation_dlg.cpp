/*
 * Previews a hue gradation in one of seven modes, chosen by the `mode` member. Modes 0 to 5 go
 * through PreviewHueGradation, which gives each pixel a position t from its picture column and
 * stored row. Mode 6 goes through PreviewHexagonRotation, which shades each cell of a hexagon
 * lattice by the angle around the cell's centre. Both read the preview buffer turned over so that
 * row 0 is the bottom row, change it, turn it back and write it. The three sliders echo their
 * positions and repaint on release.
 */
#include "dialogs/effects/hue_gradation_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/hex_lattice.h"
#include "effects/hue_model.h"
#include "image/zn_image.h"
#include "platform/gdi/region.h"
#include "res/effect_templates_colourfilters.h"

namespace {

using namespace lumareth::effects;

const char* const kCaptions[7] = {
    "色相グラデーション（水平）",   "色相グラデーション（垂直）", "色相グラデーション（左斜め）",
    "色相グラデーション（同心円）", "色相グラデーション（回転）", "色相グラデーション（右斜め）",
    "色相グラデーション（正六角形回転）",
};

// The preview buffer with its rows turned over: row 0 is the bottom row of
// the area, as the stored rows of a picture.
std::vector<int> ReadUpward(CDC& source, int w, int h) {
  // Each row holds w × 3 ints: blue, green and red for each pixel. Row y from the top goes to row
  // h − 1 − y.
  std::vector<int> top = ReadPreviewBuffer<int>(source, w, h);
  std::vector<int> up(top.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(top.begin() + PreviewIndex(0, y, w), w * 3, up.begin() + PreviewIndex(0, h - 1 - y, w));
  return up;
}

void WriteUpward(CDC& target, const std::vector<int>& up, int w, int h) {
  std::vector<int> top(up.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(up.begin() + PreviewIndex(0, h - 1 - y, w), w * 3, top.begin() + PreviewIndex(0, y, w));
  WritePreviewBuffer(target, top, w, h);
}

}  // namespace

CHueGradationDlg::CHueGradationDlg(CWnd* pParent)
    : CEffectDialog(HueGradationTemplate(), EffectFrameOptions::NoWaitCursor(), pParent) {
  BindSliderEcho(IDC_HUE_BASE_SLIDER, IDC_HUE_BASE_ECHO);
  BindSliderEcho(IDC_HUE_INTERVAL_SLIDER, IDC_HUE_INTERVAL_ECHO);
  BindSliderEcho(IDC_HUE_SIDE_SLIDER, IDC_HUE_SIDE_ECHO);
  BindReleaseRepaint({IDC_HUE_BASE_SLIDER, IDC_HUE_INTERVAL_SLIDER, IDC_HUE_SIDE_SLIDER});
}

// Outside 0..6 this returns null. OnInitDialog then leaves the title, the side slider and the
// interval range as they are.
const char* CHueGradationDlg::Caption(int mode) { return mode >= 0 && mode <= 6 ? kCaptions[mode] : nullptr; }

void CHueGradationDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_HUE_SIDE_ECHO, sideEdit);
  DDX_Control(pDX, IDC_HUE_SIDE_LABEL, sideLabel);
  DDX_Control(pDX, IDC_HUE_SIDE_SLIDER, sideSlider);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_HUE_INTERVAL_SLIDER, intervalSlider);
  DDX_Control(pDX, IDC_HUE_BASE_SLIDER, baseHueSlider);
  DDX_Control(pDX, IDC_HUE_INTERVAL_ECHO, intervalEdit);
  DDX_Control(pDX, IDC_HUE_BASE_ECHO, baseHueEdit);
  DDX_Slider(pDX, IDC_HUE_BASE_SLIDER, baseHue);
  DDX_Slider(pDX, IDC_HUE_INTERVAL_SLIDER, interval);
  DDX_Slider(pDX, IDC_HUE_SIDE_SLIDER, sideLength);
}

BOOL CHueGradationDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  baseHueSlider.SetRange(-180, 180, TRUE);
  baseHueSlider.SetPos(0);
  intervalSlider.SetRange(1, 30, TRUE);
  intervalSlider.SetPos(10);
  sideSlider.SetRange(5, 100, TRUE);
  sideSlider.SetPos(20);
  if (const char* caption = Caption(mode)) {
    SetWindowText(caption);
    // Only mode 6 uses the side length. Every other mode hides its slider and echo and blanks the
    // label.
    if (mode != 6) {
      sideSlider.ShowWindow(SW_HIDE);
      sideEdit.ShowWindow(SW_HIDE);
      sideLabel.SetWindowText("");
    }
    if (mode == 4 || mode == 6) {
      // Modes 4 and 6 use an interval of 1..6 starting at 1. RunPreview multiplies it by 5, so a
      // position of 3 gives a step of 15.
      intervalSlider.SetRange(1, 6, TRUE);
      intervalSlider.SetPos(1);
    }
  }
  return TRUE;
}

void CHueGradationDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int step = SliderPos(IDC_HUE_INTERVAL_SLIDER);
  const int base = SliderPos(IDC_HUE_BASE_SLIDER);
  if (mode == 6) {
    // Mode 6 does not use the picture's size, because the hue comes from each cell's centre in
    // preview coordinates.
    PreviewHexagonRotation(source, target, step * 5, base, w, h, SliderPos(IDC_HUE_SIDE_SLIDER));
    return;
  }
  const CZnImage* image = Image();
  if (!image) return;
  // Modes 0 to 5 need the preview origin and the picture's size, because t depends on picture
  // coordinates rather than preview ones.
  PreviewHueGradation(source, target, mode == 4 ? step * 5 : step, base, w, h, mode, previewX, previewY, image->width,
                      image->height);
}

void CHueGradationDlg::PreviewHueGradation(CDC* source, CDC* target, int step, int base, int w, int h, int mode,
                                           int previewX, int previewY, int W, int H) {
  // Mode 6 is rejected here because it has its own routine.
  if (!source || !target || !PreviewAreaValid(w, h) || mode < 0 || mode > 5) return;
  std::vector<int> d = ReadUpward(*source, w, h);
  HueAngleCache angles;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int col = previewX + x;
      // After ReadUpward, y counts up from the bottom, so previewY + y is the stored row. `tr` is
      // that row counted from the top.
      const int sr = previewY + y;
      const int tr = H - 1 - sr;
      double t = 0.0;
      switch (mode) {
        case 0: t = sr; break;
        case 1: t = col; break;
        case 2: t = static_cast<double>(col) + sr; break;
        case 3: {
          // The differences are kept in 64 bits so that their squares cannot overflow.
          const std::int64_t dy = H / 2 - tr;
          const std::int64_t dx = W / 2 - col;
          // With W 200, H 100, column 130 and tr 10: dx = −30 and dy = 40, so t = 50.
          t = std::trunc(std::sqrt(static_cast<double>(dy * dy + dx * dx)));
          break;
        }
        case 4: t = HalfDegreeAngle(W / 2 - col, tr - H / 2); break;
        default: t = static_cast<double>(col) - sr; break;
      }
      int* p = d.data() + PreviewIndex(x, y, w);
      // The buffer is in blue, green, red order, so p[2] is red and p[0] is blue.
      const HueRgb c = HueDialogColor(static_cast<BYTE>(p[2]), static_cast<BYTE>(p[1]), static_cast<BYTE>(p[0]),
                                      angles.Of(HueOfPosition(t, step, base)));
      p[0] = c.blue;
      p[1] = c.green;
      p[2] = c.red;
    }
  WriteUpward(*target, d, w, h);
}

COLORREF CHueGradationDlg::HexagonHueColor(int step, int base, BYTE red, BYTE green, BYTE blue, int cx, int cy, int x,
                                           int y) {
  // The hue depends on the angle of (x, y) around the cell's centre (cx, cy).
  const int hue = HueOfPosition(HalfDegreeAngle(cx - x, cy - y), step, base);
  const HueRgb c = HueHexagonPreviewColor(red, green, blue, AngleOfHue(hue));
  return RGB(c.red, c.green, c.blue);
}

void CHueGradationDlg::PreviewHexagonRotation(CDC* source, CDC* target, int step, int base, int w, int h, int side) {
  // Side lengths outside 2..kMaxHexSide leave the target untouched.
  if (!source || !target || !PreviewAreaValid(w, h) || side < 2 || side > kMaxHexSide) return;
  const std::vector<int> s = ReadUpward(*source, w, h);
  // The strip no cell covers shows the source.
  std::vector<int> d = s;
  HexLattice lattice(side, w, h);
  // The first callback does nothing. Only the second, which receives each cell's six vertices and
  // centre, shades pixels.
  lattice.ForEachHexagon([](int) {}, [&](const CPoint* vertices, CPoint centre) {
    CRgn region;
    region.CreatePolygonRgn(vertices, 6, ALTERNATE);
    // The box scanned runs in rows from vertex 0's y to vertex 2's y and in columns from vertex
    // 1's x to vertex 4's x, clipped to the area. PtInRegion then keeps only the pixels inside the
    // polygon.
    for (int y = std::max(0, vertices[0].y); y <= std::min(h - 1, vertices[2].y); ++y)
      for (int x = std::max(0, vertices[1].x); x <= std::min(w - 1, vertices[4].x); ++x) {
        if (!region.PtInRegion(x, y)) continue;
        // Reading from `s` and writing to `d` keeps every cell's input unchanged by the cells
        // shaded before it.
        const int* in = s.data() + PreviewIndex(x, y, w);
        const COLORREF c = HexagonHueColor(step, base, static_cast<BYTE>(in[2]), static_cast<BYTE>(in[1]),
                                           static_cast<BYTE>(in[0]), centre.x, centre.y, x, y);
        int* out = d.data() + PreviewIndex(x, y, w);
        out[0] = GetBValue(c);
        out[1] = GetGValue(c);
        out[2] = GetRValue(c);
      }
    // Each cell's region is deleted before the next is made, so only one exists at a time.
    region.DeleteObject();
  });
  WriteUpward(*target, d, w, h);
}

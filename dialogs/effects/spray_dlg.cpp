/*
 * Drives many spray, glass, line, noise, edge and sand effects from one dialog. Each row of kModes
 * gives the caption, the first slider's label, range and start, an optional second slider and an
 * optional profile entry for a drawing colour, and OnInitDialog shows only what the row asks for.
 * RunPreview passes the mode and both slider positions to the static Preview. Preview rejects
 * values the mode cannot use, hands mode 0 to PreviewSpray, and otherwise copies the region into S
 * and O, runs one effect from S into O and writes O back.
 */
#include "dialogs/effects/spray_dlg.h"

#include <cmath>
#include <string>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/effect_contract.h"
#include "effects/sprays.h"
#include "res/effect_templates_sprays.h"

using namespace lumareth::effects;

namespace {

// Modes 0 to 21.
const CSprayDlg::Mode kModes[CSprayDlg::kModeCount] = {
    {"スプレー（均等）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"カットガラス（縦横）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"ブロックガラス", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"砂絵", "半径", 2, 300, 100, nullptr, 0, 0, 0, nullptr},
    {"スプレー（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"スプレー（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"スプレー（右上がり）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"スプレー（左上がり）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"スプレー（任意の角度）", "半径", 2, 300, 10, "角度", -90, 90, 0, nullptr},
    {"ライン（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"ライン（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"油絵", "半径", 1, 5, 1, "粗さ", 1, 50, 10, nullptr},
    {"ランダム（横）", "幅", 2, 300, 10, "高さ", 1, 50, 10, nullptr},
    {"ランダム（縦）", "高さ", 2, 300, 10, "幅", 1, 50, 10, nullptr},
    {"カットガラス（水平）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"カットガラス（垂直）", "半径", 2, 300, 10, nullptr, 0, 0, 0, nullptr},
    {"ノイズ（全面カラー）", "効果", 1, 255, 50, nullptr, 0, 0, 0, nullptr},
    {"ノイズ（全面グレー）", "効果", 1, 255, 50, nullptr, 0, 0, 0, nullptr},
    {"エッジ（濃淡で描く）", "閾値", 1, 254, 1, "濃淡", -255, 255, -50, nullptr},
    {"エッジ（指定色で描く）", "閾値", 1, 254, 1, nullptr, 0, 0, 0, "edge_color"},
    {"砂絵（単一色・白ベース）", "半径", 2, 300, 100, nullptr, 0, 0, 0, "sand2_color"},
    {"砂絵（単一色・黒ベース）", "半径", 2, 300, 100, nullptr, 0, 0, 0, "sand3_color"},
};

// Mode 8's second slider is an angle, so its echo gets a degree sign.
constexpr int kAngleMode = 8;

// The noise of modes 16 (a draw per channel) and 17 (a draw per pixel): a
// sign that turns over on every odd draw % a, carried from pixel to pixel.
void Noise(const PixelPlane& out, int a, bool perChannel) {
  ReseedGenerator();
  int sign = 1;
  for (int y = 0; y < out.rows; ++y)
    for (int x = 0; x < out.cols; ++x) {
      BYTE* p = out.At(y, x);
      // With a = 50, a draw of 73 gives 73 % 50 = 23, which is odd, so the sign flips; every
      // channel that follows then moves by -50 until the next odd draw.
      if (!perChannel && CrtRand() % a % 2 == 1) sign = -sign;
      for (int c = 0; c < 3; ++c) {
        if (perChannel && CrtRand() % a % 2 == 1) sign = -sign;
        p[c] = static_cast<BYTE>(LimitChannel(p[c] + sign * a));
      }
    }
}

// The edge strength of this preview: red weighs 0.33.
double EdgeLevel(const BYTE* p) { return 0.33 * p[2] + 0.59 * p[1] + 0.11 * p[0]; }

// Modes 18 and 19: each pixel against its neighbour one column right and
// one row lower on screen; the last row and column stay.
void Edges(const PixelPlane& in, const PixelPlane& out, int threshold, bool shade, int shift, COLORREF color) {
  // The bounds stop one short so that q = (y + 1, x + 1) stays inside. A pair whose levels differ
  // by less than threshold is skipped: with threshold 1, a difference of 0.5 leaves the pixel
  // alone.
  for (int y = 0; y + 1 < in.rows; ++y)
    for (int x = 0; x + 1 < in.cols; ++x) {
      const BYTE* p = in.At(y, x);
      const BYTE* q = in.At(y + 1, x + 1);
      const double ep = EdgeLevel(p);
      const double eq = EdgeLevel(q);
      if (std::fabs(ep - eq) < threshold) continue;
      BYTE* o = out.At(y, x);
      if (shade) {
        // The pair member with the lower level is taken and shifted by the 濃淡 slider, whose start
        // of -50 darkens edges.
        const BYTE* darker = ep > eq ? q : p;
        for (int c = 0; c < 3; ++c) o[c] = static_cast<BYTE>(LimitChannel(darker[c] + shift));
      } else {
        // A COLORREF keeps red in its low byte, so red goes to byte 2 and the third byte goes to
        // byte 0 of the blue, green, red pixel.
        o[0] = static_cast<BYTE>((color >> 16) & 0xFF);
        o[1] = static_cast<BYTE>((color >> 8) & 0xFF);
        o[2] = static_cast<BYTE>(color & 0xFF);
      }
    }
}

void NoRows(int) {}

// The plain line modes 9 and 10 pass thickness 1; the random modes 12 and 13 pass the second
// slider.
RunPlan LinePlan(bool alongRows, int maxLength, int thickness) {
  RunPlan plan;
  plan.alongRows = alongRows;
  plan.maxLength = maxLength;
  plan.thickness = thickness;
  return plan;
}

// Whether the mode can work with these values.
bool Usable(int mode, int a, int b) {
  // A false result makes Preview return before writing, so the target keeps what it had.
  switch (mode) {
    case 1:
    case 14:
    case 15:
    case 18:
    case 19: return true;
    case 9:
    case 10: return RunsUsable(a, 1);
    case 11: return a >= 0 && b >= 1;
    case 12:
    case 13: return RunsUsable(a, b);
    default: return a >= 1;
  }
}

}  // namespace

std::span<const CSprayDlg::Mode> CSprayDlg::Modes() { return kModes; }

CSprayDlg::CSprayDlg(CWnd* pParent) : CEffectDialog(SprayTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_SPRAY_SLIDER1, IDC_SPRAY_ECHO1);  // OnCustomDrawRadius
  // The lambda reads `mode` at draw time, so the degree sign follows the mode set before DoModal.
  BindSliderEcho(IDC_SPRAY_SLIDER2, IDC_SPRAY_ECHO2, [this](int pos) {
    return std::to_string(pos) + (mode == kAngleMode ? "°" : "");
  });  // OnCustomDrawParameter
  BindReleaseRepaint({IDC_SPRAY_SLIDER1, IDC_SPRAY_SLIDER2});
  OnCommandId(IDC_SPRAY_COLOR_BUTTON, BN_CLICKED, &CSprayDlg::OnColorButton);
}

const CSprayDlg::Mode* CSprayDlg::CurrentMode() const {
  return mode >= 0 && mode < kModeCount ? &kModes[mode] : nullptr;
}

void CSprayDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SPRAY_COLOR_GROUP, colorGroup);
  DDX_Control(pDX, IDC_SPRAY_SWATCH, swatch);
  DDX_Control(pDX, IDC_SPRAY_LABEL1, label1);
  DDX_Control(pDX, IDC_SPRAY_LABEL2, label2);
  DDX_Control(pDX, IDC_SPRAY_SLIDER2, slider2);
  DDX_Control(pDX, IDC_SPRAY_ECHO2, echo2);
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_SPRAY_SLIDER1, slider1);
  DDX_Control(pDX, IDC_SPRAY_ECHO1, echo1);
  DDX_Slider(pDX, IDC_SPRAY_SLIDER1, radius);
  DDX_Slider(pDX, IDC_SPRAY_SLIDER2, parameter);
  // A hidden second slider means nothing: its value is 0.
  const Mode* m = CurrentMode();
  if (pDX->m_bSaveAndValidate && (!m || !m->label2)) parameter = 0;
}

BOOL CSprayDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // A default range and start are set first; a valid row overrides both, and an invalid mode keeps
  // them.
  slider1.SetRange(2, 300, FALSE);
  slider1.SetPos(10);
  // The button is looked up as a plain CWnd pointer that may be null, hence the check in the loop
  // below.
  colorButton = GetDlgItem(IDC_SPRAY_COLOR_BUTTON);
  if (const Mode* m = CurrentMode()) {
    SetWindowText(m->caption);
    label1.SetWindowText(m->label1);
    slider1.SetRange(m->min1, m->max1, TRUE);
    slider1.SetPos(m->start1);
    if (m->label2) {
      label2.SetWindowText(m->label2);
      for (CWnd* w : {static_cast<CWnd*>(&label2), static_cast<CWnd*>(&slider2), static_cast<CWnd*>(&echo2)})
        w->ShowWindow(SW_SHOW);
      slider2.SetRange(m->min2, m->max2, TRUE);
      slider2.SetPos(m->start2);
    }
    if (m->colorEntry) {
      colorGroup.SetWindowText("描画色");
      for (CWnd* w : {static_cast<CWnd*>(&colorGroup), static_cast<CWnd*>(&swatch), colorButton})
        if (w) w->ShowWindow(SW_SHOW);
      // A missing profile value gives white; modes without a colour entry do not touch drawColor
      // here.
      drawColor = StoredColor(m->colorEntry, 0xFFFFFF);
    }
  }
  return TRUE;
}

void CSprayDlg::OnColorButton() {
  const Mode* m = CurrentMode();
  // Only modes with a colour entry pass drawColor to the chooser; the others just repaint.
  if (m && m->colorEntry)
    ChooseProfileColor(m->colorEntry, 0xFFFFFF, drawColor);
  else
    RequestRepaint();
}

void CSprayDlg::PaintBeforeFrames() {
  CDC* dc = swatch.GetDC();
  if (!dc) return;
  CRect r;
  swatch.GetWindowRect(&r);
  // The swatch is filled pixel by pixel inside a one-pixel border, sized from the window
  // rectangle; a swatch of 2 pixels or less on a side gets no fill.
  for (int y = 1; y <= r.Height() - 2; ++y)
    for (int x = 1; x <= r.Width() - 2; ++x) dc->SetPixelV(x, y, drawColor);
  swatch.ReleaseDC(dc);
}

void CSprayDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  if (!CurrentMode()) return;
  Preview(source, target, w, h, mode, SliderPos(IDC_SPRAY_SLIDER1), SliderPos(IDC_SPRAY_SLIDER2), drawColor);
}

void CSprayDlg::Preview(CDC* source, CDC* target, int w, int h, int mode, int a, int b, COLORREF c) {
  // Every check returns before the target is touched, so the preview keeps its previous picture.
  if (!source || !target || !PreviewAreaValid(w, h) || mode < 0 || mode >= kModeCount || !Usable(mode, a, b)) return;
  // Mode 0 has its own routine and skips the shared buffers.
  if (mode == 0) {
    PreviewSpray(source, target, w, h, a);
    return;
  }
  // S, the region as read, and O, the result, rows from the top.
  std::vector<BYTE> S = ReadPreviewBuffer<BYTE>(*source, w, h);
  // O starts as a copy, so every pixel an effect leaves alone, such as the last row and column in
  // the edge modes, keeps the source colour.
  std::vector<BYTE> O = S;
  // Both planes use a stride of three bytes a pixel with rows from the top; effects read the
  // unchanged S and write into O.
  const std::size_t stride = static_cast<std::size_t>(w) * 3;
  const PixelPlane in{S.data(), stride, h, w};
  const PixelPlane out{O.data(), stride, h, w};
  switch (mode) {
    case 1: CutGlassGrid(in, out, a, NoRows); break;
    case 2: BlockGlass(in, out, a, NoRows); break;
    case 3: SandPicture(in, out, a, SandKind::Plain, 0, NoRows); break;
    case 4: SprayAlongAxis(in, out, a, true, NoRows); break;
    case 5: SprayAlongAxis(in, out, a, false, NoRows); break;
    // Rows run downward here: the diagonals and the angle are turned over so
    // that the spray runs as it will in the picture.
    case 6: SprayDiagonal(in, out, a, -1, NoRows); break;
    case 7: SprayDiagonal(in, out, a, 1, NoRows); break;
    // A slider value of 30 degrees is passed as -30 here.
    case 8: SprayAtAngle(in, out, a, -b, NoRows); break;
    case 9: PaintRuns(in, out, LinePlan(true, a, 1), NoRows); break;
    case 10: PaintRuns(in, out, LinePlan(false, a, 1), NoRows); break;
    case 11: OilPaint(in, out, a, b, NoRows); break;
    case 12: PaintRuns(in, out, LinePlan(true, a, b), NoRows); break;
    case 13: PaintRuns(in, out, LinePlan(false, a, b), NoRows); break;
    case 14: CutGlassRows(in, out, a, NoRows); break;
    case 15: CutGlassColumns(in, out, a, NoRows); break;
    // Noise works in place on O, which already holds the source.
    case 16: Noise(out, a, true); break;
    case 17: Noise(out, a, false); break;
    // Mode 18 shifts the darker pixel by b, while mode 19 paints the chosen colour and ignores b.
    case 18: Edges(in, out, a, true, b, 0); break;
    case 19: Edges(in, out, a, false, 0, c); break;
    case 20: SandPicture(in, out, a, SandKind::WhiteBase, c, NoRows); break;
    case 21: SandPicture(in, out, a, SandKind::BlackBase, c, NoRows); break;
    default: break;
  }
  WritePreviewBuffer(*target, O, w, h);
}

/*
 * Runs the add-noise dialog on the shared effect frame: the constructor binds the colour button
 * and the repainting buttons, OnInitDialog loads the stored colour and sets the up-down ranges,
 * and each repaint calls RunPreview, which reads the up-downs and draws the dots through the
 * static Preview.
 */
#include "dialogs/effects/add_noise_dlg.h"

#include "effects/effect_contract.h"
#include "res/effect_templates_sprays.h"

CAddNoiseDlg::CAddNoiseDlg(CWnd* pParent) : CEffectDialog(AddNoiseTemplate(), EffectFrameOptions{}, pParent) {
  OnCommandId(IDC_NOISE_COLOR_BUTTON, BN_CLICKED, &CAddNoiseDlg::OnColorButton);
  // The refresh button repaints as the options do.
  BindClickRepaint({IDC_NOISE_UNIFORM, IDC_NOISE_RANDOM, IDC_NOISE_REFRESH});
}

void CAddNoiseDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_NOISE_SWATCH, swatch);
  DDX_Control(pDX, IDC_NOISE_ROUGHNESS_UPDOWN, roughnessUpDown);
  DDX_Control(pDX, IDC_NOISE_SIZE_UPDOWN, sizeUpDown);
  DDX_Text(pDX, IDC_NOISE_SIZE, size);
  DDV_MinMaxInt(pDX, size, 1, 10);
  DDX_Text(pDX, IDC_NOISE_ROUGHNESS, roughness);
  DDV_MinMaxInt(pDX, roughness, 10, 10000);
  DDX_Radio(pDX, IDC_NOISE_UNIFORM, noiseType);
}

void CAddNoiseDlg::SetColor(COLORREF c) {
  color = c;
  // The bytes are kept beside the COLORREF because the command reads noiseColor while the swatch
  // and the preview use color.
  noiseColor[0] = GetRValue(c);
  noiseColor[1] = GetGValue(c);
  noiseColor[2] = GetBValue(c);
}

BOOL CAddNoiseDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetColor(StoredColor("Noise", 0xFFFFFF));
  previewX = 0;
  previewY = 0;
  sizeUpDown.SetRange(1, 10);
  roughnessUpDown.SetRange(10, 10000);
  // Roughness starts at 100 on every opening, and the uniform type is checked by hand.
  roughnessUpDown.SetPos(100);
  if (CWnd* uniform = GetDlgItem(IDC_NOISE_UNIFORM)) uniform->SendMessage(BM_SETCHECK, BST_CHECKED);
  if (CWnd* random = GetDlgItem(IDC_NOISE_RANDOM)) random->SendMessage(BM_SETCHECK, BST_UNCHECKED);
  return TRUE;
}

void CAddNoiseDlg::OnColorButton() {
  COLORREF chosen = color;
  // A cancelled choice leaves the colour as it was.
  if (ChooseProfileColor("Noise", 0xFFFFFF, chosen)) SetColor(chosen);
}

void CAddNoiseDlg::PaintBeforeFrames() {
  CDC* dc = swatch.GetDC();
  if (!dc) return;
  CRect r;
  swatch.GetWindowRect(&r);
  // The one-pixel border is left unpainted: a 20 x 10 swatch gets x 1 to 18 and y 1 to 8 filled.
  for (int y = 1; y < r.Height() - 1; ++y)
    for (int x = 1; x < r.Width() - 1; ++x) dc->SetPixelV(x, y, color);
  swatch.ReleaseDC(dc);
}

void CAddNoiseDlg::RunPreview(CDC*, CDC* target, int w, int h) {
  const CSize frame = PreviewFrameSize();
  // The up-downs' last valid positions follow the edits' numbers.
  const int d = LOWORD(static_cast<DWORD>(sizeUpDown.GetPos()));
  const int r = LOWORD(static_cast<DWORD>(roughnessUpDown.GetPos()));
  Preview(target, w, h, frame.cx, frame.cy, IsChecked(IDC_NOISE_UNIFORM), d, r, color);
}

void CAddNoiseDlg::Preview(CDC* target, int w, int h, int pw, int ph, bool uniform, int d, int r, COLORREF color) {
  // The grid step and the chance are divisors.
  if (!target || r < 1) return;
  auto dot = [&](int X, int Y) {
    for (int j = 0; j < d; ++j)
      for (int i = 0; i < d; ++i)
        if (X + i < pw && Y + j < ph) target->SetPixelV(X + i, Y + j, color);
  };
  if (uniform) {
    // With w = 25 and r = 10, dots start at X = 0, 10 and 20 on each grid row.
    for (int Y = 0; Y < h; Y += r)
      for (int X = 0; X < w; X += r) dot(X, Y);
    return;
  }
  // The generator is reseeded before each random pass, and each pixel then has one chance in r of
  // starting a dot.
  lumareth::effects::ReseedGenerator();
  for (int Y = 0; Y < h; ++Y)
    for (int X = 0; X < w; ++X)
      if (CrtRand() % r == 0) dot(X, Y);
}

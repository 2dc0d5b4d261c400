// The hue-gradation dialog of the seven hue gradations. `mode` picks the
// command, its caption and its preview:
//   0 horizontal bands   1 vertical bands   2 left diagonal   3 rings
//   4 rotation around the centre (interval 1..6, the step interval × 5)
//   5 right diagonal     6 rotation inside hexagons (interval 1..6, side)
// The sliders: 基準色相 −180..180 at 0, 間隔 1..30 at 10 (1..6 at 1 in
// modes 4 and 6), 一辺の長さ 5..100 at 20 (shown in mode 6 only). The
// preview region shows the gradation as it falls on the picture; the
// hexagons are anchored to the preview frame. After OK the command reads
// `baseHue`, `interval` and `sideLength`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CHueGradationDlg : public CEffectDialog {
 public:
  explicit CHueGradationDlg(CWnd* pParent = nullptr);

  // 0 to 6, written by the opening command before DoModal.
  int mode = 0;
  // Positions of sliders 1066, 1067 and 1068, stored by OK.
  int baseHue = 0;
  int interval = 0;
  int sideLength = 0;

  BOOL OnInitDialog() override;

  // The caption of a mode; null outside 0..6.
  static const char* Caption(int mode);
  // The hue of every pixel from its place in the W x H picture (the region
  // at previewX, previewY), by mode 0..5: hue = trunc((t × step) × 0.1 +
  // base). Another mode writes nothing.
  static void PreviewHueGradation(CDC* source, CDC* target, int step, int base, int w, int h, int mode, int previewX,
                                  int previewY, int W, int H);
  // The honeycomb of side `side` anchored at the area's bottom-left pixel,
  // each cell turning the hue around its centre. Pixels no cell covers show
  // the source. A side below 2 writes nothing.
  static void PreviewHexagonRotation(CDC* source, CDC* target, int step, int base, int w, int h, int side);
  // The colour of the pixel (x, y), rows upward, of a cell centred (cx, cy).
  static COLORREF HexagonHueColor(int step, int base, BYTE red, BYTE green, BYTE blue, int cx, int cy, int x, int y);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CEdit sideEdit;
  CStatic sideLabel;
  CSliderCtrl sideSlider;
  CStatic overviewStatic;
  CStatic previewStatic;
  CSliderCtrl intervalSlider;
  CSliderCtrl baseHueSlider;
  CEdit intervalEdit;
  CEdit baseHueEdit;
};

// The add-noise dialog: the noise colour (kept in the profile), the type
// (均等: dots on a grid; ランダム: dots where a draw hits), the dot size and
// the roughness (the grid step, or one chance in it), with the noise drawn
// over the preview region when the refresh button, an option or a colour is
// chosen. After OK the command reads `noiseColor`, `size`, `roughness` and
// `noiseType`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CAddNoiseDlg : public CEffectDialog {
 public:
  explicit CAddNoiseDlg(CWnd* pParent = nullptr);

  BYTE noiseColor[3] = {255, 255, 255};  // red, green, blue
  int size = 1;         // 1 to 10
  int roughness = 10;   // 10 to 10000
  int noiseType = -1;   // 0 均等, 1 ランダム
  COLORREF color = 0xFFFFFF;

  BOOL OnInitDialog() override;
  void OnColorButton();

  // The dots over a w x h region of `target` (pw x ph the preview frame):
  // blocks of d x d pixels on the grid of step r (uniform), or where
  // rand() % r is 0, one draw per region pixel (random).
  static void Preview(CDC* target, int w, int h, int pw, int ph, bool uniform, int d, int r, COLORREF color);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PaintBeforeFrames() override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic overviewStatic;
  CStatic previewStatic;
  CStatic swatch;
  CSpinButtonCtrl roughnessUpDown;
  CSpinButtonCtrl sizeUpDown;

 private:
  void SetColor(COLORREF c);
};

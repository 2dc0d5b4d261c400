// The dialog of the two random-polygon commands: `mode` 0 triangles
// ("ランダムな三角形"), 1 quadrilaterals ("ランダムな四角形"); one slider for
// the fineness (cells across the whole picture) over the range the opening
// command gives, starting in its middle, and the effect previewed on the
// region with cells about as wide as the effect's on the picture.
// After OK the opening command reads `fineness`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CRandomPolygonDlg : public CEffectDialog {
 public:
  explicit CRandomPolygonDlg(CWnd* pParent = nullptr);

  // Written by the opening command before DoModal.
  int mode = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  int finenessMin = 0;
  int finenessMax = 0;
  // Position of slider 1066, stored by OK.
  int fineness = 0;

  BOOL OnInitDialog() override;

  // The preview's grid for the slider at f over a preview frame pw pixels
  // wide: columns pw * f / imageWidth, rows columns * imageHeight /
  // imageWidth (both 0 for an image without width), in 64 bits.
  static CSize PreviewGrid(int pw, int f, int imageWidth, int imageHeight);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic overviewStatic;
  CStatic previewStatic;
  CEdit finenessEcho;
  CSliderCtrl finenessSlider;
};

// The parameter dialog of the brightest (`mode` 0) and darkest (`mode` 1)
// value filters: a radius 1..20 and one of nine window shapes (0 circle,
// 1 square, 2 diamond, 3 horizontal, 4 vertical, 5 rising diagonal,
// 6 falling diagonal, 7 cross, 8 diagonal cross, as seen on screen). The
// preview filters the region with its window clipped to the region. After
// OK the opening command reads `radius` and `shape`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CMaxMinBrightnessDlg : public CEffectDialog {
 public:
  explicit CMaxMinBrightnessDlg(CWnd* pParent = nullptr);

  // Position of slider 1066 and index of the checked shape, stored by OK.
  int radius = 0;
  int shape = -1;
  // 0 maximum, 1 minimum, written by the opening command before DoModal.
  int mode = 0;

  BOOL OnInitDialog() override;

  // Whether the screen offset (dx right, dy down) lies in the window of
  // `shape` and radius r.
  static bool InShape(int shape, int r, int dx, int dy);
  // Every pixel of the w x h area, edges included, becomes the per-channel
  // maximum (or minimum) over the offsets of the window that land inside
  // the area.
  static void PreviewMaxMin(CDC* source, CDC* target, bool maximum, int shape, int w, int h, int radius);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic overviewStatic;
  CStatic previewStatic;
  CSliderCtrl radiusSlider;
  CEdit echoEdit;
};

// The parameter dialog of the camera shake: how far the picture's copy is
// shifted, across (negative to the left) and down (negative upward), each
// at most half the picture's side. No preview. After OK the opening command
// reads `shiftX` and `shiftY`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CCameraShakeDlg : public CEffectDialog {
 public:
  explicit CCameraShakeDlg(CWnd* pParent = nullptr);

  // Positions of sliders 1066 and 1067, stored by OK.
  int shiftX = 0;
  int shiftY = 0;

  // Ranges -W/2..W/2 and -H/2..H/2 of the current picture, starting at a
  // tenth of each side (all divisions truncated).
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  CEdit verticalEdit;
  CEdit horizontalEdit;
  CSliderCtrl verticalSlider;
  CSliderCtrl horizontalSlider;
};

// The parameter dialog of the four tone commands. `mode` picks the command
// and with it the caption, the label, the slider's range and start, and the
// preview (v: the slider's position):
//   1 contrast    levels v and 255 - v stretched to 0 and 255
//   2 brightness  v added to every channel
//   3 posterize   v levels, each channel raised to the top of its band
//   4 two-tone    white where the luma exceeds v, black elsewhere
// Any other mode keeps the template's texts and shows the region unchanged.
// After OK the opening command reads `value`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CToneAdjustDlg : public CEffectDialog {
 public:
  explicit CToneAdjustDlg(CWnd* pParent = nullptr);

  // Position of slider 1066, stored by OK.
  int value = 0;
  // 1 to 4, written by the opening command before DoModal.
  int mode = 0;

  BOOL OnInitDialog() override;

  // The posterized level of channel value c with n levels (2 to 10): the
  // bands of 255 / n values each (the last one reaching 255) give their
  // upper bound, at most 255.
  static int PosterizeLevel(int c, int n);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic label;
  CSpinButtonCtrl upDown;  // hidden by the template; no role
  CEdit echoEdit;
  CSliderCtrl slider;
  CStatic overviewStatic;
  CStatic previewStatic;
};

// The parameter dialog of the unsharp mask (`mode` 4) and of the flow
// (`mode` 5). Two sliders whose meaning follows the mode:
//   4  radius 1..5 (the blur kernel of that strength) and the amount in
//      tenths 1..40, echoed as a percentage ("10%" .. "400%")
//   5  the direction position 1..9, echoed as its angle, and the strength
//      1..5 (strength + 1 in-place passes of the direction's line kernel)
// Any other mode keeps the template's texts and shows the region unchanged.
// After OK the opening command reads `radius` and `amount` (mode 4) or
// `radius` and `strength` (mode 5).
#pragma once

#include <string>

#include "dialogs/effects/effect_dialog.h"

class CUnsharpMaskDlg : public CEffectDialog {
 public:
  explicit CUnsharpMaskDlg(CWnd* pParent = nullptr);

  // Positions of sliders 1066 and 1067, stored by OK.
  int radius = 0;
  int strength = 0;
  // 4 or 5, written by the opening command before DoModal.
  int mode = 0;
  // The amount of the unsharp mask: slider 1067's position x 0.1. It follows
  // the slider on every change, mouse or keyboard: the echo, the preview
  // and OK all show the same value.
  float amount = 0.0f;

  BOOL OnInitDialog() override;

  // The amount a position of slider 1067 stands for.
  static float AmountOf(int position);
  // The unsharp mask of the w x h area: for every pixel a or more from each
  // edge (a = (n - 1) / 2), (amount + 1) x source - amount x (the kernel's
  // weighted sum / divisor, truncated), in double from the float amount,
  // truncated and limited to 0..255; the a outermost rows and columns white.
  static void PreviewUnsharp(CDC* source, CDC* target, const short* kernel, int n, int divisor, float amount, int w,
                             int h, CProgressCtrl* progress = nullptr);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CProgressCtrl progress;
  CStatic secondLabel;
  CStatic firstLabel;
  CEdit secondEdit;
  CEdit firstEdit;
  CSliderCtrl secondSlider;
  CSliderCtrl firstSlider;
  CStatic overviewStatic;
  CStatic previewStatic;

 private:
  std::string FirstEcho(int position) const;
  std::string SecondEcho(int position) const;
};

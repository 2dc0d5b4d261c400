// The parameter dialog of blur, sharpen and strong blur. `mode` picks the
// command, its caption and its preview (s: the slider's position 1..5):
//   1 blur         one pass of the blur (cone) kernel of strength s
//   2 sharpen      one pass of the 3 x 3 sharpen kernel of strength s
//   3 strong blur  s + 1 passes of the 11 x 11 cone, each in place
// Any other mode keeps the template's caption and shows the region
// unchanged. After OK the opening command reads `strength`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CBlurSharpenDlg : public CEffectDialog {
 public:
  explicit CBlurSharpenDlg(CWnd* pParent = nullptr);

  // Position of slider 1066, stored by OK.
  int strength = 0;
  // 1 to 3, written by the opening command before DoModal.
  int mode = 0;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CProgressCtrl progress;
  CEdit echoEdit;
  CStatic previewStatic;
  CStatic overviewStatic;
  CSliderCtrl slider;
};

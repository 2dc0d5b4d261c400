// The parameter dialog of the motion blur: one of six directions, each a
// kernel of two or four taps five pixels from the centre (the kernels of
// effects/kernels.h, one table for the preview and the command). A click in
// the overview moves the region there (no drag, no capture); the preview
// runs on every paint over the whole preview frame, without a wait cursor.
// After OK the opening command reads `direction`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CMotionBlurDlg : public CEffectDialog {
 public:
  explicit CMotionBlurDlg(CWnd* pParent = nullptr);

  // Index of the checked direction button, 0..5 after OK; -1 before.
  int direction = -1;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  bool PreviewCondition() override { return true; }
  // Filters the whole preview frame, also where the picture does not
  // reach it (the black the frame cleared it to counts too).
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CProgressCtrl progress;
  CStatic overviewStatic;
  CStatic previewStatic;

 private:
  void OnDirectionClicked();
};

// The parameter dialog of the outline command: one of eight directions, a
// sensitivity 1..5 (the reach of the edge kernel) and a strength 1..the
// sensitivity (how many cells on each side count). The strength never
// exceeds the sensitivity: its range follows the sensitivity on every
// change, mouse or keyboard, and OK limits it once more. The preview shows
// the region convolved with the edge kernel (light lines on black).
// After OK the opening command reads `direction`, `sensitivity` and
// `strength`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CDrawOutlineDlg : public CEffectDialog {
 public:
  explicit CDrawOutlineDlg(CWnd* pParent = nullptr);

  // Index of the checked direction button (0..8, 4 the hidden centre),
  // -1 before OK; the slider positions, stored by OK.
  int direction = -1;
  int sensitivity = 0;
  int strength = 0;

  BOOL OnInitDialog() override;

  // The direction of the first checked button among the nine of `dialog`,
  // -1 when none is.
  static int CheckedDirection(const CWnd& dialog);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic overviewStatic;
  CStatic previewStatic;
  CSliderCtrl strengthSlider;
  CSliderCtrl sensitivitySlider;
  CEdit strengthEdit;
  CEdit sensitivityEdit;

 private:
  void OnCustomDrawSensitivity(NMHDR* pNMHDR, LRESULT* pResult);
  void OnSensitivityReleased(NMHDR* pNMHDR, LRESULT* pResult);
};

namespace lumareth::effects {
// The strength slider's range narrowed to 1..the sensitivity slider's
// position (the control moves a strength above it down); shared by the
// outline and drawing-style dialogs.
void FollowSensitivity(CSliderCtrl& sensitivity, CSliderCtrl& strength);
}  // namespace lumareth::effects

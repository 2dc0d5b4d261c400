// The metallize dialog of the metal commands: `mode` 0 colour ("金属（カラー）"),
// 1 grey ("金属（グレー）"). One slider, 光沢 10..70 at 10, echoed less 10;
// the preview region shows the metallic tone of strength 80 − gloss, grey
// first in mode 1. After OK the command reads `gloss`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CMetallizeDlg : public CEffectDialog {
 public:
  explicit CMetallizeDlg(CWnd* pParent = nullptr);

  // 0 or 1, written by the opening command before DoModal.
  int mode = 0;
  // Position of slider 1066, stored by OK.
  int gloss = 0;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic overviewStatic;
  CStatic previewStatic;
  CSliderCtrl glossSlider;
  CEdit glossEdit;
};

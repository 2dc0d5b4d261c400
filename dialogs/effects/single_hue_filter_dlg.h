// The single-hue dialog: one slider 色相 (−180..180 degrees, start 0). The
// whole picture, fitted into the preview static, shows every pixel with its
// luma and colour strength at that hue (the dialogs' hue model). After OK
// the command reads `hue`.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CSingleHueFilterDlg : public CEffectDialog {
 public:
  explicit CSingleHueFilterDlg(CWnd* pParent = nullptr);

  // Position of slider 1066, stored by OK.
  int hue = 0;

  BOOL OnInitDialog() override;

  // Every pixel of the w x h area at hue h (the dialogs' hue model).
  static void PreviewSingleHue(CDC* source, CDC* target, int w, int h, int hue);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CSliderCtrl hueSlider;
  CEdit hueEdit;
  CStatic previewStatic;
};

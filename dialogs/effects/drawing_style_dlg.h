// The one parameter dialog of the ten drawing styles. `mode` picks the
// style (0 colour ink, 1 ink wash, 2 black ink, 3 trace, 4 coloured pencil,
// 5 pencil, 6 pen, 7 pastel, 8 charcoal, 9 conté) and with it the caption,
// the labels, ranges and start positions of the sliders and the controls
// shown. Every style starts from the directional edge picture (direction,
// sensitivity 1..5, strength 1..the sensitivity); the ink styles blur and
// tone before it (slider 1068 the blur passes, 1069 the tone's brightness,
// 1070 the contrast or threshold), the pencil and pen styles sharpen after
// it (1068 the pressure), the grain styles scatter (1068 the roughness), and
// 1069 is their density. The strength never exceeds the sensitivity.
//
// The preview runs the style's stages on the region; the ink-wash and
// black-ink styles turn the region grey at the tone step, as their commands
// do. After OK the opening command reads the six values.
#pragma once

#include "dialogs/effects/effect_dialog.h"

class CDrawingStyleDlg : public CEffectDialog {
 public:
  explicit CDrawingStyleDlg(CWnd* pParent = nullptr);

  // 0 to 9, written by the opening command before DoModal.
  int mode = 0;
  // Index of the checked direction button, and the five slider positions
  // (1066, 1067, 1068, 1069, 1070), stored by OK; hidden sliders give 0.
  int direction = -1;
  int sensitivity = 0;
  int strength = 0;
  int vagueness = 0;
  int brightness = 0;
  int sharpness = 0;

  BOOL OnInitDialog() override;

  // The brightness echo: the position, less 10 in the ink styles.
  static int BrightnessEcho(int mode, int position);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic labels[5];  // 1210, 1209, 1208, 1206, 1207
  CEdit sharpnessEdit;
  CSliderCtrl sharpnessSlider;
  CSliderCtrl brightnessSlider;
  CSliderCtrl vaguenessSlider;
  CSliderCtrl strengthSlider;
  CSliderCtrl sensitivitySlider;
  CStatic overviewStatic;
  CStatic previewStatic;
  CEdit brightnessEdit;
  CEdit vaguenessEdit;
  CEdit strengthEdit;
  CEdit sensitivityEdit;

 private:
  void OnCustomDrawSensitivity(NMHDR* pNMHDR, LRESULT* pResult);
  void OnSensitivityReleased(NMHDR* pNMHDR, LRESULT* pResult);
};

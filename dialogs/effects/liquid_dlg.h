// The liquid dialog of molten metal (grey, colour) and illustration.
// `mode` picks the command:
//   0 "溶けた金属（グレー）"  やわらかさ 1..5 (blur passes), 光沢 10..70
//   1 "溶けた金属（カラー）"  the same in colour
//   2 "イラスト"              効果 31..150 (blend weight), 光沢 30..70
// The echoes show the gloss less 10 (modes 0, 1) or both positions less 30
// (mode 2). The preview region shows the dialog's own copy of the effect,
// with the metallic tone of strength 80 − gloss. After OK the command reads
// `softness` and `gloss`.
#pragma once

#include <string>

#include "dialogs/effects/effect_dialog.h"

class CLiquidDlg : public CEffectDialog {
 public:
  explicit CLiquidDlg(CWnd* pParent = nullptr);

  // 0 to 2, written by the opening command before DoModal.
  int mode = 0;
  // Positions of sliders 1066 and 1067, stored by OK.
  int softness = 0;
  int gloss = 0;

  BOOL OnInitDialog() override;

  // The echo of slider 1066 (softness) or 1067 (gloss) at `pos` in `mode`.
  static std::string SoftnessEcho(int mode, int pos);
  static std::string GlossEcho(int mode, int pos);

  // `passes` in-place passes of the cone kernel over the area (its 5-pixel
  // border white), then, grey first when asked, the inner pixels through
  // the metallic tone of strength k.
  static void PreviewMoltenMetal(CDC* source, CDC* target, int passes, int k, int w, int h, bool grey);
  // The grey of each pixel through the metallic tone of strength k, laid
  // over the source with the weight e / 255.
  static void PreviewIllustration(CDC* source, CDC* target, int k, int e, int w, int h);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CStatic glossLabel;
  CStatic softnessLabel;
  CStatic overviewStatic;
  CStatic previewStatic;
  CSliderCtrl glossSlider;
  CSliderCtrl softnessSlider;
  CEdit glossEdit;
  CEdit softnessEdit;
};

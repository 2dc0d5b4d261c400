// The parameter dialog of the five colour commands. `mode` picks the
// command and with it the caption, the labels, ranges and start positions of
// the three sliders, and the preview:
//   1 colour balance      R + s1, G + s2, B + s3
//   2 CMY adjustment      each of C, M, Y takes three steps from its own
//                         channel and gives one to each of the other two
//   3 hue, saturation, luma: rotate the hue by s1 degrees, add s2 to the
//                         chroma and s3 to the luma
//   4 average colour      move each channel's mean (of the picture as it was
//                         when the dialog opened) to s1, s2, s3
//   5 gamma               each channel with its own exponent 10 / s
// Any other mode keeps the template's texts and shows the region unchanged.
// After OK the opening command reads `value1`..`value3`.
#pragma once

#include <string>

#include "dialogs/effects/effect_dialog.h"

class CColorAdjustDlg : public CEffectDialog {
 public:
  explicit CColorAdjustDlg(CWnd* pParent = nullptr);

  // Positions of sliders 1066, 1067, 1068, stored by OK.
  int value1 = 0;
  int value2 = 0;
  int value3 = 0;
  // 1 to 5, written by the opening command before DoModal.
  int mode = 0;

  BOOL OnInitDialog() override;
  // リセット: the ranges and start positions of `mode` again (the labels
  // and caption stay), then the repaint.
  void OnReset();
  // The echo of a slider position: decimal, and in the gamma mode tenths
  // with their point ("0.5", "1.0", "2.5").
  static std::string EchoText(int mode, int pos);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  // The controls of the template, hidden ones included; arrays by row.
  CButton detailButtons[3];
  CButton extendButtons[3];
  CStatic rangeTexts[3];
  CStatic rowLabels[3];
  CEdit echoEdits[3];
  CStatic overviewStatic;
  CStatic previewStatic;
  CSliderCtrl sliders[3];

 private:
  // Ranges first (rows 1, 2, 3), then positions; false for a mode outside
  // 1 to 5, which sets nothing.
  bool ApplyRangesAndPositions();
  // The picture's channel means (sum / H / W, truncated; 0 without a
  // picture), counted once when the dialog opens: the average-colour preview
  // moves them. The current picture is what the command averages.
  void CountMeans();

  int meanRed_ = 0;
  int meanGreen_ = 0;
  int meanBlue_ = 0;
};

// The parameter dialog of the custom filter: an 11 x 11 grid of integer
// weights, as the kernel looks on screen (the top row weights the pixels
// above the pixel computed), and a weight that divides the sum. While the
// preview check is on, the preview shows the region filtered with the
// texts as they stand, recomputed on every change of a cell or the weight.
//
// OK checks the weight (1..3200) first, then reads every cell, then checks
// every cell (-255..255) in grid order; a failure keeps the dialog open with
// the framework's message and the focus on the control read last. After OK
// the opening command reads `kernel` and `weight`.
#pragma once

#include <array>
#include <string>

#include "dialogs/effects/effect_dialog.h"

class CCustomFilterDlg : public CEffectDialog {
 public:
  explicit CCustomFilterDlg(CWnd* pParent = nullptr);

  // The divisor, 1..3200 after OK.
  int weight = 1;
  // Row by row from the top (index 11 x row + column): 0 but the centre, 1.
  std::array<int, 121> kernel{};

  BOOL OnInitDialog() override;
  // リセット: every cell "0", the centre "1", the weight "1"; one repaint.
  void OnReset();

  // The number at the start of a text as the preview reads it: blanks
  // skipped, an optional sign, the digits up to the first other character;
  // 0 without digits. Numbers too long for an int saturate.
  static int LeadingNumber(const std::string& text);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The preview check is on and no region drag is under way.
  bool PreviewCondition() override;
  void RunPreview(CDC* source, CDC* target, int w, int h) override;

  CProgressCtrl progress;
  CEdit weightEdit;
  CStatic overviewStatic;
  CStatic previewStatic;
  std::array<CEdit, 121> cellEdits;

 private:
  void OnEditChange();
};

// The dialog of the three reduced-image commands: one slider for N (2 to
// 30, start 10), echoed as N followed by "分の１"; no preview. `mode` picks
// the caption: 1 "縮小画像（埋め尽くす）", 2 "縮小画像（半透明）", 3
// "縮小画像（万華鏡）", anything else the template's "縮小画像". After OK the
// opening command reads `divisor`.
#pragma once

#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class CReducedImageDlg : public CDialog {
 public:
  explicit CReducedImageDlg(CWnd* pParent = nullptr);

  int mode = 0;
  // Position of slider 1066, stored by OK.
  int divisor = 0;

  BOOL OnInitDialog() override;
  void OnCustomDrawDivisor(NMHDR* pNMHDR, LRESULT* pResult);

  static std::string EchoText(int n) { return std::to_string(n) + "分の１"; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  CEdit echo;
  CSliderCtrl slider;
};

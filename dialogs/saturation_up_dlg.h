// The small settings dialog of the saturation-up and flip commands: output
// folder (required), file-name prefix and, for saturation-up, the strength.
// `mode` (5 saturation-up, 6 horizontal flip, 7 vertical flip) is set by the
// command before DoModal. Its values live in the profile section "saido".
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CSaturationUpDlg : public CDialog {
 public:
  explicit CSaturationUpDlg(CWnd* pParent = nullptr);

  int mode = 0;
  int strength = 0;
  std::string folderName;
  std::string prefix;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCustomDrawStrength(NMHDR* pNMHDR, LRESULT* pResult);
  void OnChangeFolderName();

  CSliderCtrl strengthSlider;
  CEdit strengthEcho, folderEdit, prefixEdit;
};

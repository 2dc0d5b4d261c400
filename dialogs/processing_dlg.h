// The modeless "処理中" dialog shown while a run is active: its "中止" button
// tells the owner to stop the run.
#pragma once

#include "platform/ui/dialog.h"

class CProcessingDlg : public CDialog {
 public:
  // The frame's dialog: "中止" sends WM_USER+10 to the frame.
  explicit CProcessingDlg(CWnd* ownerFrame);
  // The image view's own dialog: "中止" sends WM_USER+9 to the view.
  struct ForView {};
  CProcessingDlg(ForView, CWnd* ownerView);

  void OnStop();
  // The hidden OK and Cancel buttons (and Enter, Esc) do not end the dialog.
  void OnOK() override {}
  void OnCancel() override {}

  CWnd* ownerFrame = nullptr;
  CWnd* ownerView = nullptr;
};

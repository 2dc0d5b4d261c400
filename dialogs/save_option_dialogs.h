// The option dialogs the savers open: JPEG quality and progressive mode (for
// the mask), TIFF compression and PNG interlace.
#pragma once

#include "image/save_options.h"
#include "platform/ui/dialog.h"

class CJpegSaveDlg : public CDialog {
 public:
  CJpegSaveDlg();
  int quality = 0;
  int progressive = 0;
  CSliderCtrl qualitySlider;
  CEdit qualityEcho;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The read-only edit follows the slider whenever the slider draws.
  void OnCustomDrawQuality(NMHDR* pNMHDR, LRESULT* pResult);
};

class CTiffSaveDlg : public CDialog {
 public:
  CTiffSaveDlg();
  // Index of the chosen radio button: 0 uncompressed, 1 PackBits. Starts at 0,
  // so OK can never hand the saver an undefined compression.
  int compression = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPngSaveDlg : public CDialog {
 public:
  CPngSaveDlg();
  int interlace = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// Asks the savers' questions with the dialogs above.
class SaveOptionDialogs : public SaveOptionsProvider {
 public:
  bool AskJpeg(int& quality, int& progressive) override;
  bool AskPng(int& interlace) override;
  bool AskTiff(int& compression) override;
};

// Makes the savers use the dialogs (done once at start-up).
void InstallSaveOptionDialogs();

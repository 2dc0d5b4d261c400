// The settings dialog of the four resize commands: long side, JPEG quality,
// output folder and prefix, the editing options (sharpness, contrast,
// rotation, square) and, for the index page and the contact sheet, its name,
// title, images per row, gap and link options. The command's kind (document
// `commandKind`, 1 resize and process, 2 index page, 3 contact sheet, 4 plain
// resize) picks the caption and the controls. Its values live in the profile.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class CResizeSettingsDlg : public CDialog {
 public:
  explicit CResizeSettingsDlg(CWnd* pParent = nullptr);

  int longSide = 0;  // tens of pixels
  int perRow = 0;
  std::string fileName;
  std::string pageTitle;
  std::string folderName;
  std::string prefix;
  int gap = 0;
  int link = 0;
  int newWindow = 0;
  int quality = 0;  // tens
  int sharpenChoice = -1;
  int contrastChoice = -1;
  int rotationChoice = -1;
  int square = 0;
  int embedSize = 0;
  int altText = 0;
  int showFolder = 0;
  int showResult = 0;

  // The caption a kind sets ("" for none).
  static std::string CaptionFor(int kind);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  void OnCustomDrawLongSide(NMHDR* pNMHDR, LRESULT* pResult);
  void OnCustomDrawPerRow(NMHDR* pNMHDR, LRESULT* pResult);
  void OnCustomDrawGap(NMHDR* pNMHDR, LRESULT* pResult);
  void OnCustomDrawQuality(NMHDR* pNMHDR, LRESULT* pResult);
  void OnChangeFileName();
  void OnChangeFolderName();
  void OnChangePrefix();
  void OnClickedLink();
  void OnClickedSquare();

  CSliderCtrl longSideSlider, perRowSlider, gapSlider, qualitySlider;
  CEdit longSideEcho, perRowEcho, gapEcho, qualityEcho, fileNameEdit, folderEdit, prefixEdit, titleEdit;
  CButton linkCheck, newWindowCheck, squareCheck, embedSizeCheck, altTextCheck, showFolderCheck,
      showResultCheck;

 private:
  // The kind read when the dialog opened.
  int kind_ = 0;
  void UpdateOkButton();
  void ShowControl(int id, bool show);
};

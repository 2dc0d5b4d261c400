// The dialogs of the image editor and the photomosaic: the fill colour
// dialog, the composite-mode picker and its modeless companion, the file
// dialog with an information panel, the mask merge choice and the two
// photomosaic dialogs.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

class CTessalyDoc;

// The colour (and, for a new picture, size) of a solid fill. The document
// keeps one for its lifetime, so the members keep their values between runs.
class CFillDlg : public CDialog {
 public:
  explicit CFillDlg(CWnd* pParent = nullptr);
  int width = 100;
  int length = 100;
  COLORREF color = 0;
  CEdit widthEdit;
  CEdit lengthEdit;
  CStatic swatch;

  BOOL OnInitDialog() override;
  void OnColorButton();
  void OnPaint() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// Picks the history state that composite mode blends with the current
// picture. Row i is state i; a state of another size cannot be chosen.
class CCompositeImageDlg : public CDialog {
 public:
  explicit CCompositeImageDlg(CTessalyDoc* doc, CWnd* pParent = nullptr);
  int currentIndex = -1;
  int selectedIndex = -1;
  CListBox list;
  CStatic preview;

  BOOL OnInitDialog() override;
  void OnSelChangeList();
  void OnPaint() override;
  // Whether snapshot `index` has the size of the current picture (a file
  // that cannot be read has none).
  bool HasImageSize(int index) const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CTessalyDoc* doc_;
};

// The small modeless window of composite mode: 確定 commits the blend as one
// history step, ｷｬﾝｾﾙ gives the picture back.
class CCompositeModeDlg : public CDialog {
 public:
  explicit CCompositeModeDlg(CWnd* pParent);
  BOOL Create();
  void OnOK() override;
  void OnCancel() override;

 private:
  CWnd* parent_;
};

// The three read-only edits of the file dialog's information panel.
class CCustomFilePanel : public CDialog {
 public:
  CCustomFilePanel();
};

// A file-open dialog that describes the selected BMP file (colour depth and
// size) beside the size of the picture being edited.
class CCustomFileDialog : public CFileDialog {
 public:
  CCustomFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                    const char* lpszFilter, CWnd* pParentWnd = nullptr);
  INT_PTR DoModal() override;
  virtual BOOL OnInitDialog();
  // The panel's texts (they stay readable after the dialog closed).
  std::string PanelText(int id) const;

 protected:
  void OnFileNameChange() override;

 private:
  CCustomFilePanel panel_;
};

// How a mask read from a file merges with the current mask.
class COpenMaskDlg : public CDialog {
 public:
  explicit COpenMaskDlg(CWnd* pParent = nullptr);
  int mergeMode = -1;  // 0 new, 1 lighter wins, 2 darker wins
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The photomosaic's sizes: the final picture in thousands of pixels (1..10)
// and the tile side in tens of pixels (2..20).
class CMosaicConditionDlg : public CDialog {
 public:
  explicit CMosaicConditionDlg(CWnd* pParent = nullptr);
  int finalSize = 0;
  int materialSize = 0;
  CSliderCtrl finalSlider;
  CSliderCtrl materialSlider;
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The photomosaic's orientation scheme (0..4).
class CMosaicMaterialDlg : public CDialog {
 public:
  explicit CMosaicMaterialDlg(CWnd* pParent = nullptr);
  int orientation = -1;
  int randomDirection = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The main window: the rebar with the folder toolbar, the side toolbars, the
// source list (right) and output list (left) bars, the bottom bar with the
// status line and the progress controls, and the client area split into the
// two preview panes. It also shows the progress of long image operations.
#pragma once

#include <memory>
#include <string>

#include "dialogs/processing_dlg.h"
#include "platform/base/progress.h"
#include "platform/ui/bars.h"
#include "platform/ui/controls.h"

class CMainFrame : public CFrameWnd, public ProgressSink {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // ---- Fields -------------------------------------------------------------------
  int listsLaidOut = 0;
  CSplitterWnd splitter;
  CDialogBar rightListBar;
  CDialogBar leftListBar;
  int fullScreen = 0;
  int toolType = 0;
  CToolBar mainToolBar;
  CToolBar rightToolBar;
  CToolBar leftToolBar;
  CReBar reBar;
  CDialogBar statusBar;
  std::unique_ptr<CProcessingDlg> processingDlg;
  // A close asked for while a run was active: done when the run ends.
  bool closePending = false;

  // ---- Creation and layout ----------------------------------------------------------
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate() override;
  BOOL OnCreateClient(CCreateContext* pContext) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void LayoutListBoxes();
  void OnClose() override;

  // ---- Lists ----------------------------------------------------------------------
  CListBox* RightList() const;
  CListBox* LeftList() const;
  int InsertRightListString(const std::string& text, int index);
  int InsertLeftListString(const std::string& text, int index);
  int SetRightListCurSel(int index);
  void DeleteRightListString(int index);
  int DeleteLeftListString(int index);
  void ResetLeftList();
  std::string GetRightListText(int index) const;
  int GetRightListCount() const;
  int GetLeftListCount() const;
  int GetRightListCurSel() const;
  int GetLeftListCurSel() const;
  bool IsRightListSelected(int index) const;
  std::string FormatRightListItem(int index) const;
  void InsertRightListItem(int index);
  void UpdateRightListItem(int index);

  void OnMarkAll();
  void OnUnmarkAll();
  void OnUpdateMarkAll(CCmdUI* pCmdUI);
  void OnDblClkRightList();
  void OnShowRightList();
  void OnHideRightList();
  void OnShowLeftList();
  void OnHideLeftList();
  void OnUpdateShowRightList(CCmdUI* pCmdUI);
  void OnUpdateHideRightList(CCmdUI* pCmdUI);
  void OnUpdateShowLeftList(CCmdUI* pCmdUI);
  void OnUpdateHideLeftList(CCmdUI* pCmdUI);

  // ---- Panes ------------------------------------------------------------------------
  void OnSelChangeRightList();
  void OnSelChangeLeftList();
  void RefreshRightPane() { OnSelChangeRightList(); }
  void RefreshLeftPane() { OnSelChangeLeftList(); }
  void OnNextPane();
  void OnPrevPane();

  // ---- Progress and status line ---------------------------------------------------------
  void ShowProgress() override;
  void HideProgress() override;
  void SetProgressRange(int lower, int upper) override;
  void SetProgressText(const std::string& text) override;
  int GetProgressPos() override;
  void SetProgressPos(int pos) override;
  void UpdateStatusLine();

  // ---- Runs -------------------------------------------------------------------------
  void ShowProcessingDlg();
  LRESULT OnProcessingEnd(WPARAM wParam, LPARAM lParam);
  // Called by the document's EndProcessing.
  void OnRunEnded();

  // ---- Help and web links -------------------------------------------------------------
  void OnShowHelp();
  void OnOpenHelpFile();
  void OnOpenVideoGuide();
  void OnOpenDownloadPage();
  void OnOpenAuthorPage();
  void OpenHtml(const std::string& path);
  // The three addresses: profile "web" / "video", "download", "author" when
  // they hold an https address, else the defaults.
  static std::string WebAddress(const std::string& entry);

  // ---- Other frame commands ---------------------------------------------------------
  void OnUpdateAppAbout(CCmdUI* pCmdUI);
  void OnFullScreen();
  void OnUpdateFullScreen(CCmdUI* pCmdUI);
  void OnToggleReBar();
  void OnToggleStatusBar();
  void OnToggleRightListBar();
  void OnUpdateToggleReBar(CCmdUI* pCmdUI);
  void OnUpdateToggleStatusBar(CCmdUI* pCmdUI);
  void OnUpdateToggleRightListBar(CCmdUI* pCmdUI);
  void OnToolHorizontalGradient() { toolType = 1; }
  void OnToolVerticalGradient() { toolType = 2; }
  void OnToolAngleGradient() { toolType = 3; }
  void OnToolRadialGradient() { toolType = 4; }
  void OnToolRectangle() { toolType = 5; }
  void OnToolEllipse() { toolType = 6; }
  void OnToolRadialGradientAdd() { toolType = 7; }
  void OnToolRectangleAdd() { toolType = 8; }
  void OnToolEllipseAdd() { toolType = 9; }
  void OnUpdateToolCommand(CCmdUI* pCmdUI);  // any tool command: its tool from the id
  void UpdateToolCommand(CCmdUI* pCmdUI, int tool);
  void OnNothing() {}
  void OnUpdateNothing(CCmdUI*) {}

 private:
  void ToggleBar(CControlBar& bar, const char* entry);
  void SetAllMarks(int value);
};

extern CMainFrame* g_pMainFrame;
// True until the first WM_SIZE of the main frame: that size (during its
// creation) leaves the list boxes alone.
extern BYTE g_bFirstFrameSize;

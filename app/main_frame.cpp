/*
 * Builds and runs the main window: toolbars, a rebar, dialog bars holding the source and output
 * lists and the status line, and a two-pane splitter. The constructor routes command ids to
 * handlers. List handlers read and change the global document's fileNames, marks and outputPaths.
 * A selection change writes a preview page for the matching pane and navigates that pane to it.
 * The frame is also the progress sink, and the document's busy flag blocks most list and pane
 * commands until OnProcessingEnd clears it. Bar visibility is read from and written to the "frame"
 * profile section.
 */
#include "app/main_frame.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/resize_panes.h"
#include "app/tessaly_app.h"
#include "document/tessaly_doc.h"
#include "platform/base/profile.h"
#include "platform/base/services.h"
#include "res/resource.h"
#include "res/string_table.h"

// Set by the constructor and cleared only by the same frame's destructor, so a later frame's
// pointer is never wiped by an older one.
CMainFrame* g_pMainFrame = nullptr;
BYTE g_bFirstFrameSize = 1;

namespace {

// Pairs a command id with the tool number its handler stores in toolType. The numbers must match
// the OnTool setters (1 to 9), or the check marks follow the wrong tool.
struct ToolCommand {
  UINT id;
  int tool;
};
constexpr ToolCommand kToolCommands[] = {
    {ID_TOOL_HORIZONTAL_GRADIENT, 1}, {ID_TOOL_VERTICAL_GRADIENT, 2}, {ID_TOOL_ANGLE_GRADIENT, 3},
    {ID_TOOL_RADIAL_GRADIENT, 4},     {ID_TOOL_RECTANGLE, 5},         {ID_TOOL_ELLIPSE, 6},
    {ID_TOOL_RADIAL_GRADIENT_ADD, 7}, {ID_TOOL_RECTANGLE_ADD, 8},     {ID_TOOL_ELLIPSE_ADD, 9},
};

// Text of the yes/no question asked before the download page is opened; only a yes answer opens
// it.
constexpr const char* kDownloadConfirm =
    "ソフトウェアのダウンロードサイトにある、同じ作者の別のソフトのページに接続します。\n"
    "最新版はそのページから入手してください。\n"
    "インターネットに接続してもよろしいですか？";
constexpr const char* kAuthorConfirm = "作者のホームページに接続します。\nインターネットに接続してもよろしいですか？";

// True only when stat succeeds and the path is a regular file; stat follows links, so a link to a
// file counts, while a directory or a missing path gives false.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

CMainFrame::CMainFrame() {
  g_pMainFrame = this;
  // Each new frame resets this, so its own first WM_SIZE is skipped by OnSize.
  g_bFirstFrameSize = 1;
  processingDlg = std::make_unique<CProcessingDlg>(this);
  // From here on, progress reports go to this frame's status bar methods.
  SetProgressSink(this);

  OnMessage(WM_PROCESSING_END, &CMainFrame::OnProcessingEnd);
  OnCommandId(IDC_RIGHT_LIST, LBN_SELCHANGE, &CMainFrame::OnSelChangeRightList);
  OnCommandId(IDC_LEFT_LIST, LBN_SELCHANGE, &CMainFrame::OnSelChangeLeftList);
  OnCommandId(IDC_RIGHT_LIST, LBN_DBLCLK, &CMainFrame::OnDblClkRightList);
  OnCommandId(ID_MARK_ALL, &CMainFrame::OnMarkAll);
  OnCommandId(ID_UNMARK_ALL, &CMainFrame::OnUnmarkAll);
  OnUpdateCommandUI(ID_MARK_ALL, &CMainFrame::OnUpdateMarkAll);
  OnUpdateCommandUI(ID_UNMARK_ALL, &CMainFrame::OnUpdateMarkAll);
  OnCommandId(ID_SHOW_RIGHT_LIST, &CMainFrame::OnShowRightList);
  OnCommandId(ID_HIDE_RIGHT_LIST, &CMainFrame::OnHideRightList);
  OnCommandId(ID_SHOW_LEFT_LIST, &CMainFrame::OnShowLeftList);
  OnCommandId(ID_HIDE_LEFT_LIST, &CMainFrame::OnHideLeftList);
  OnUpdateCommandUI(ID_SHOW_RIGHT_LIST, &CMainFrame::OnUpdateShowRightList);
  OnUpdateCommandUI(ID_HIDE_RIGHT_LIST, &CMainFrame::OnUpdateHideRightList);
  OnUpdateCommandUI(ID_SHOW_LEFT_LIST, &CMainFrame::OnUpdateShowLeftList);
  OnUpdateCommandUI(ID_HIDE_LEFT_LIST, &CMainFrame::OnUpdateHideLeftList);
  OnCommandId(ID_SHOW_HELP, &CMainFrame::OnShowHelp);
  OnCommandId(ID_OPEN_HELP_FILE, &CMainFrame::OnOpenHelpFile);
  OnCommandId(ID_OPEN_VIDEO_GUIDE, &CMainFrame::OnOpenVideoGuide);
  OnCommandId(ID_OPEN_DOWNLOAD_PAGE, &CMainFrame::OnOpenDownloadPage);
  OnCommandId(ID_OPEN_AUTHOR_PAGE, &CMainFrame::OnOpenAuthorPage);
  OnUpdateCommandUI(ID_APP_ABOUT, &CMainFrame::OnUpdateAppAbout);
  OnCommandId(ID_FULL_SCREEN, &CMainFrame::OnFullScreen);
  OnUpdateCommandUI(ID_FULL_SCREEN, &CMainFrame::OnUpdateFullScreen);
  OnCommandId(ID_TOGGLE_REBAR, &CMainFrame::OnToggleReBar);
  OnCommandId(ID_TOGGLE_STATUS_BAR, &CMainFrame::OnToggleStatusBar);
  OnCommandId(ID_TOGGLE_RIGHT_LIST_BAR, &CMainFrame::OnToggleRightListBar);
  OnUpdateCommandUI(ID_TOGGLE_REBAR, &CMainFrame::OnUpdateToggleReBar);
  OnUpdateCommandUI(ID_TOGGLE_STATUS_BAR, &CMainFrame::OnUpdateToggleStatusBar);
  OnUpdateCommandUI(ID_TOGGLE_RIGHT_LIST_BAR, &CMainFrame::OnUpdateToggleRightListBar);
  OnCommandId(ID_TOOL_HORIZONTAL_GRADIENT, &CMainFrame::OnToolHorizontalGradient);
  OnCommandId(ID_TOOL_VERTICAL_GRADIENT, &CMainFrame::OnToolVerticalGradient);
  OnCommandId(ID_TOOL_ANGLE_GRADIENT, &CMainFrame::OnToolAngleGradient);
  OnCommandId(ID_TOOL_RADIAL_GRADIENT, &CMainFrame::OnToolRadialGradient);
  OnCommandId(ID_TOOL_RECTANGLE, &CMainFrame::OnToolRectangle);
  OnCommandId(ID_TOOL_ELLIPSE, &CMainFrame::OnToolEllipse);
  OnCommandId(ID_TOOL_RADIAL_GRADIENT_ADD, &CMainFrame::OnToolRadialGradientAdd);
  OnCommandId(ID_TOOL_RECTANGLE_ADD, &CMainFrame::OnToolRectangleAdd);
  OnCommandId(ID_TOOL_ELLIPSE_ADD, &CMainFrame::OnToolEllipseAdd);
  // Every tool command shares one update handler, which looks up the tool number from the command
  // id.
  for (const ToolCommand& t : kToolCommands) OnUpdateCommandUI(t.id, &CMainFrame::OnUpdateToolCommand);
  // These five ids are bound to a handler that does nothing; only the fifth also has an update
  // handler.
  for (UINT id : {ID_FRAME_NOTHING_1, ID_FRAME_NOTHING_2, ID_FRAME_NOTHING_3, ID_FRAME_NOTHING_4, ID_FRAME_NOTHING_5})
    OnCommandId(id, &CMainFrame::OnNothing);
  OnUpdateCommandUI(ID_FRAME_NOTHING_5, &CMainFrame::OnUpdateNothing);
  OnCommandId(ID_NEXT_PANE, &CMainFrame::OnNextPane);
  OnCommandId(ID_PREV_PANE, &CMainFrame::OnPrevPane);
}

CMainFrame::~CMainFrame() {
  // The sink is cleared only if it is still this frame, so a sink set since by other code is left
  // in place.
  if (&Progress() == static_cast<ProgressSink*>(this)) SetProgressSink(nullptr);
  processingDlg.reset();
  // The panes go with the splitter before the frame's window.
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

// ---- Creation and layout -------------------------------------------------------------
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // The style is replaced, not added to, so the frame starts as a maximized overlapped window;
  // fullScreen starts at 0 to match its caption and border.
  cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE;
  fullScreen = 0;
  return TRUE;
}

int CMainFrame::OnCreate() {
  // Any failed step returns -1 and ends creation of the frame. The main toolbar is created before
  // the rebar because the rebar's band takes it.
  if (CFrameWnd::OnCreate() == -1) return -1;
  if (!mainToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0),
                            AFX_IDW_TOOLBAR) ||
      !mainToolBar.LoadToolBar(IDR_MAIN_TOOLBAR))
    return -1;
  if (!reBar.Create(this, RBS_BANDBORDERS,
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
                    AFX_IDW_REBAR) ||
      !reBar.AddBar(&mainToolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP))
    return -1;
  if (!rightToolBar.CreateEx(this, TBSTYLE_FLAT,
                             WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY,
                             CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !rightToolBar.LoadToolBar(IDR_RIGHT_TOOLBAR))
    return -1;
  if (!leftToolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT | CBRS_TOOLTIPS | CBRS_FLYBY,
                            CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !leftToolBar.LoadToolBar(IDR_LEFT_TOOLBAR))
    return -1;
  if (!statusBar.Create(this, IDD_STATUS_BAR, CBRS_ALIGN_BOTTOM, AFX_IDW_DIALOGBAR)) return -1;
  if (!rightListBar.Create(this, IDD_RIGHT_LIST_BAR, CBRS_ALIGN_RIGHT, AFX_IDW_DIALOGBAR)) return -1;
  if (!leftListBar.Create(this, IDD_LEFT_LIST_BAR, CBRS_ALIGN_LEFT, AFX_IDW_DIALOGBAR)) return -1;
  // Tooltips and fly-by are added to the main toolbar after creation, while the side toolbars get
  // them at creation.
  mainToolBar.SetBarStyle(mainToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);

  // Only the exact text "HIDE" hides a bar.
  if (GetProfileString("frame", "re_bar", "TRUE") == "HIDE") ShowControlBar(&reBar, FALSE, TRUE);
  if (GetProfileString("frame", "dlg_bar", "TRUE") == "HIDE") ShowControlBar(&statusBar, FALSE, TRUE);
  // Only these three bars are read here; the left list bar has no entry and always starts shown.
  if (GetProfileString("frame", "right_bar", "TRUE") == "HIDE") ShowControlBar(&rightListBar, FALSE, TRUE);
  return 0;
}

BOOL CMainFrame::OnCreateClient(CCreateContext* pContext) {
  // One row and two columns: column 0 is the left (output) pane at 300 by 100, and column 1 is the
  // right (source) pane, created with a zero size.
  if (!splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  if (!splitter.CreateView(0, 0, std::make_unique<CReSizeLeftView>(), CSize(300, 100), pContext)) return FALSE;
  if (!splitter.CreateView(0, 1, std::make_unique<CReSizeRightView>(), CSize(0, 0), pContext)) return FALSE;
  return TRUE;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  // The first WM_SIZE of a new frame is skipped. Every later one lays out the lists and sets
  // listsLaidOut, which the panes wait for before they refresh on resize.
  if (!g_bFirstFrameSize) {
    LayoutListBoxes();
    listsLaidOut = 1;
  }
  g_bFirstFrameSize = 0;
}

void CMainFrame::LayoutListBoxes() {
  CRect client;
  GetClientRect(&client);
  // Both lists take the client height less 42, never below 0: a 600-high client gives 558, and a
  // 30-high one gives 0. The widths are fixed at 264 and 263.
  int h = std::max(0, client.Height() - 42);
  if (CListBox* list = RightList()) {
    list->MoveWindow(0, 0, 264, h);
    list->Invalidate();
  }
  if (CListBox* list = LeftList()) {
    list->MoveWindow(0, 0, 263, h);
    list->Invalidate();
  }
  // The list bars are as wide as their lists.
  RecalcLayout();
}

void CMainFrame::OnClose() {
  // A run is on the stack below this message: stop it first, and close once
  // it has ended.
  if (g_pDoc && g_pDoc->busy) {
    // OnRunEnded sees closePending and posts WM_CLOSE. OnProcessingEnd clears busy and hides the
    // dialog now, so that later close passes the busy check.
    closePending = true;
    OnProcessingEnd(0, 0);
    return;
  }
  CFrameWnd::OnClose();
}

// ---- Lists ----------------------------------------------------------------------------
CListBox* CMainFrame::RightList() const { return static_cast<CListBox*>(rightListBar.GetDlgItem(IDC_RIGHT_LIST)); }
CListBox* CMainFrame::LeftList() const { return static_cast<CListBox*>(leftListBar.GetDlgItem(IDC_LEFT_LIST)); }

// Each list wrapper allows for a missing list box: inserts give LB_ERR, counts 0, selections -1,
// and deletes do nothing or return 0.
int CMainFrame::InsertRightListString(const std::string& text, int index) {
  CListBox* list = RightList();
  return list ? list->InsertString(index, text) : static_cast<int>(LB_ERR);
}

int CMainFrame::InsertLeftListString(const std::string& text, int index) {
  CListBox* list = LeftList();
  return list ? list->InsertString(index, text) : static_cast<int>(LB_ERR);
}

int CMainFrame::SetRightListCurSel(int index) {
  CListBox* list = RightList();
  return list ? list->SetCurSel(index) : -1;
}

void CMainFrame::DeleteRightListString(int index) {
  if (CListBox* list = RightList()) list->DeleteString(index);
}

int CMainFrame::DeleteLeftListString(int index) {
  CListBox* list = LeftList();
  return list ? list->DeleteString(index) : 0;
}

void CMainFrame::ResetLeftList() {
  // Deletes from the last row down, so the indexes still to be removed stay valid.
  for (int i = GetLeftListCount() - 1; i >= 0; --i) DeleteLeftListString(i);
}

std::string CMainFrame::GetRightListText(int index) const {
  std::string text;
  if (CListBox* list = RightList()) list->GetText(index, text);
  return text;
}

int CMainFrame::GetRightListCount() const {
  CListBox* list = RightList();
  return list ? list->GetCount() : 0;
}

int CMainFrame::GetLeftListCount() const {
  CListBox* list = LeftList();
  return list ? list->GetCount() : 0;
}

int CMainFrame::GetRightListCurSel() const {
  CListBox* list = RightList();
  return list ? list->GetCurSel() : -1;
}

int CMainFrame::GetLeftListCurSel() const {
  CListBox* list = LeftList();
  return list ? list->GetCurSel() : -1;
}

bool CMainFrame::IsRightListSelected(int index) const {
  CListBox* list = RightList();
  // Only a GetSel result above 0 counts as selected; 0 or an error value gives false.
  return list && list->GetSel(index) > 0;
}

std::string CMainFrame::FormatRightListItem(int index) const {
  // An index outside fileNames gives an empty string. A row is the mark sign, six spaces and the
  // file name: with fileNames[2] "a.png" and marks[2] 1 it is "○      a.png". A missing or zero
  // mark gives "×".
  if (!g_pDoc || index < 0 || static_cast<std::size_t>(index) >= g_pDoc->fileNames.size()) return std::string();
  std::size_t i = static_cast<std::size_t>(index);
  bool marked = i < g_pDoc->marks.size() && g_pDoc->marks[i] != 0;
  return std::string(marked ? "○" : "×") + "   " + "   " + g_pDoc->fileNames[i];
}

void CMainFrame::InsertRightListItem(int index) { InsertRightListString(FormatRightListItem(index), index); }

void CMainFrame::UpdateRightListItem(int index) {
  // A row is changed by deleting it and inserting it again at the same index, so the selection can
  // be lost and callers set it again.
  DeleteRightListString(index);
  InsertRightListItem(index);
}

void CMainFrame::SetAllMarks(int value) {
  if (!g_pDoc) return;
  int sel = GetRightListCurSel();
  int rows = GetRightListCount();
  // Only rows that also have a mark entry change: with 5 rows and 3 marks, rows 0 to 2 are set and
  // rows 3 and 4 keep their text.
  for (int i = 0; i < rows && static_cast<std::size_t>(i) < g_pDoc->marks.size(); ++i) {
    g_pDoc->marks[static_cast<std::size_t>(i)] = value;
    UpdateRightListItem(i);
  }
  // Restores the selection that the rebuilt rows may have dropped; -1 stays as no selection.
  SetRightListCurSel(sel);
}

void CMainFrame::OnMarkAll() { SetAllMarks(1); }
void CMainFrame::OnUnmarkAll() { SetAllMarks(0); }

void CMainFrame::OnUpdateMarkAll(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetRightListCount() > 0);
  // Always disabled during a run, even when the list has rows.
  if (g_pDoc && g_pDoc->busy) pCmdUI->Enable(FALSE);
}

void CMainFrame::OnDblClkRightList() {
  if (!g_pDoc || g_pDoc->busy) return;
  int sel = GetRightListCurSel();
  // Only a row that names a file has a mark.
  if (sel < 0 || static_cast<std::size_t>(sel) >= g_pDoc->marks.size() ||
      static_cast<std::size_t>(sel) >= g_pDoc->fileNames.size())
    return;
  int& mark = g_pDoc->marks[static_cast<std::size_t>(sel)];
  // Flips the mark between 0 and 1; any nonzero mark becomes 0.
  mark = mark == 0 ? 1 : 0;
  UpdateRightListItem(sel);
  SetRightListCurSel(sel);
}

void CMainFrame::OnShowRightList() {
  ShowControlBar(&rightListBar, TRUE, FALSE);
  // Showing or hiding a bar changes the client layout, so the list boxes are sized again after it.
  LayoutListBoxes();
}

void CMainFrame::OnHideRightList() {
  ShowControlBar(&rightListBar, FALSE, FALSE);
  LayoutListBoxes();
}

void CMainFrame::OnShowLeftList() {
  ShowControlBar(&leftListBar, TRUE, FALSE);
  LayoutListBoxes();
}

void CMainFrame::OnHideLeftList() {
  ShowControlBar(&leftListBar, FALSE, FALSE);
  LayoutListBoxes();
}

void CMainFrame::OnUpdateShowRightList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(rightListBar.IsVisible() ? 1 : 0); }
void CMainFrame::OnUpdateHideRightList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(rightListBar.IsVisible() ? 0 : 1); }
void CMainFrame::OnUpdateShowLeftList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(leftListBar.IsVisible() ? 1 : 0); }
void CMainFrame::OnUpdateHideLeftList(CCmdUI* pCmdUI) { pCmdUI->SetCheck(leftListBar.IsVisible() ? 0 : 1); }

// ---- Panes --------------------------------------------------------------------------------
void CMainFrame::OnSelChangeRightList() {
  // Ignored during a run or before the pane exists. The path is sourceFolder with the file name
  // appended as is. In fit mode the page shows the image at the width FitWidth derives from the
  // pane's client size and the image size; otherwise it shows actual size.
  if (!g_pDoc || g_pDoc->busy || !g_pRightPane) return;
  int sel = GetRightListCurSel();
  if (sel < 0 || static_cast<std::size_t>(sel) >= g_pDoc->fileNames.size()) return;
  std::string imagePath = g_pDoc->sourceFolder + g_pDoc->fileNames[static_cast<std::size_t>(sel)];
  if (g_pRightPane->fitToPane) {
    CRect client;
    g_pRightPane->GetClientRect(&client);
    CSize size = g_pDoc->GetSourceImageSize(sel);
    int width = CTessalyDoc::FitWidth(client.Width(), client.Height(), size.cx, size.cy);
    g_pDoc->WritePreviewPageFit(g_pRightPane->pagePath, imagePath, width);
  } else {
    g_pDoc->WritePreviewPageActual(g_pRightPane->pagePath, imagePath);
  }
  g_pRightPane->Navigate(g_pRightPane->pagePath);
}

void CMainFrame::OnSelChangeLeftList() {
  if (!g_pDoc || g_pDoc->busy || !g_pLeftPane) return;
  int sel = GetLeftListCurSel();
  // Works like the right list, but the path is a full entry of outputPaths and the size comes from
  // the output image.
  if (sel < 0 || static_cast<std::size_t>(sel) >= g_pDoc->outputPaths.size()) return;
  std::string imagePath = g_pDoc->outputPaths[static_cast<std::size_t>(sel)];
  if (g_pLeftPane->fitToPane) {
    CRect client;
    g_pLeftPane->GetClientRect(&client);
    CSize size = g_pDoc->GetOutputImageSize(sel);
    int width = CTessalyDoc::FitWidth(client.Width(), client.Height(), size.cx, size.cy);
    g_pDoc->WritePreviewPageFit(g_pLeftPane->pagePath, imagePath, width);
  } else {
    g_pDoc->WritePreviewPageActual(g_pLeftPane->pagePath, imagePath);
  }
  g_pLeftPane->Navigate(g_pLeftPane->pagePath);
}

void CMainFrame::OnNextPane() {
  CView* panes[2] = {dynamic_cast<CView*>(splitter.GetPane(0, 0)), dynamic_cast<CView*>(splitter.GetPane(0, 1))};
  // If the first pane is active, the second becomes active; any other active view, including none,
  // gives the first pane.
  SetActiveView(GetActiveView() == panes[0] ? panes[1] : panes[0]);
}

void CMainFrame::OnPrevPane() { OnNextPane(); }  // two panes: the other one either way

// ---- Progress and status line ------------------------------------------------------------
void CMainFrame::ShowProgress() {
  // The status text is emptied rather than hidden while the caption and bar show; HideProgress
  // shows it again.
  statusBar.SetDlgItemText(IDC_STATUS_TEXT, "");
  if (CWnd* caption = statusBar.GetDlgItem(IDC_PROGRESS_TEXT)) caption->ShowWindow(SW_SHOW);
  if (CWnd* bar = statusBar.GetDlgItem(IDC_PROGRESS)) bar->ShowWindow(SW_SHOW);
}

void CMainFrame::HideProgress() {
  if (CWnd* bar = statusBar.GetDlgItem(IDC_PROGRESS)) bar->ShowWindow(SW_HIDE);
  statusBar.SetDlgItemText(IDC_PROGRESS_TEXT, "");
  if (CWnd* text = statusBar.GetDlgItem(IDC_STATUS_TEXT)) text->ShowWindow(SW_SHOW);
}

// The bar never moves: the range and position are accepted and dropped.
void CMainFrame::SetProgressRange(int /*lower*/, int /*upper*/) {}
void CMainFrame::SetProgressPos(int /*pos*/) {}

void CMainFrame::SetProgressText(const std::string& text) { statusBar.SetDlgItemText(IDC_PROGRESS_TEXT, text); }

// Reads the position straight from the progress control, which this frame's SetProgressPos leaves
// unchanged.
int CMainFrame::GetProgressPos() { return static_cast<int>(statusBar.SendDlgItemMessage(IDC_PROGRESS, PBM_GETPOS)); }

void CMainFrame::UpdateStatusLine() {
  const std::string none = "設定されていません。";
  // Each folder appears as itself, or as the placeholder text when it is empty or there is no
  // document; the two parts are separated by two tabs.
  std::string out = g_pDoc && !g_pDoc->outputFolder.empty() ? g_pDoc->outputFolder : none;
  std::string src = g_pDoc && !g_pDoc->sourceFolder.empty() ? g_pDoc->sourceFolder : none;
  statusBar.SetDlgItemText(IDC_STATUS_TEXT, "保存先フォルダ：" + out + "\t\t編集元フォルダ：" + src);
}

// ---- Runs -----------------------------------------------------------------------------------
void CMainFrame::ShowProcessingDlg() {
  // The modeless dialog is created on first use and only shown on later runs, so one window serves
  // every run.
  if (!processingDlg->m_hWnd)
    processingDlg->Create(IDD_PROCESSING, nullptr);
  else
    processingDlg->ShowWindow(SW_SHOW);
}

LRESULT CMainFrame::OnProcessingEnd(WPARAM, LPARAM) {
  // Reached from the posted WM_PROCESSING_END and directly from OnClose; clearing busy lets the
  // list and pane commands run again.
  if (g_pDoc) g_pDoc->busy = 0;
  if (processingDlg->m_hWnd) processingDlg->ShowWindow(SW_HIDE);
  return 0;
}

void CMainFrame::OnRunEnded() {
  if (processingDlg->m_hWnd) processingDlg->ShowWindow(SW_HIDE);
  if (closePending) {
    closePending = false;
    // The close is posted rather than done here, so it runs after the current call returns.
    PostMessage(WM_CLOSE);
  }
}

// ---- Help and web links ------------------------------------------------------------------
std::string CMainFrame::WebAddress(const std::string& entry) {
  std::string fallback;
  // The default depends on entry: "video" takes the string resource, "download" its own address,
  // and any other entry the author address.
  if (entry == "video")
    fallback = LoadStringResource(IDS_VIDEO_ADDRESS);
  else if (entry == "download")
    fallback = "https://lumareth.example/download";
  else
    fallback = "https://lumareth.example/author";
  std::string value = GetProfileString("web", entry, fallback);
  // Only a web address of the secure kind is opened; anything else in the
  // profile falls back to the program's own.
  bool plain = value.find_first_of(" \t\r\n\"'<>") == std::string::npos;
  return value.rfind("https://", 0) == 0 && value.size() > 8 && plain ? value : fallback;
}

void CMainFrame::OnShowHelp() {
  auto* app = dynamic_cast<CTessalyApp*>(AfxGetApp());
  // startFolder is prefixed as is; when it is empty, the resource path is used as given. A missing
  // page and a failed open both give the same error box.
  std::string page = (app ? app->startFolder : std::string()) + LoadStringResource(IDS_HELP_PAGE);
  if (!IsRegularFile(page) || !Shell().Open(page)) AfxMessageBox("起動できません。", MB_OK);
}

void CMainFrame::OnOpenHelpFile() {
  // Uses the resource path as given, and does nothing when no file is there.
  std::string page = LoadStringResource(IDS_HELP_PAGE);
  if (IsRegularFile(page)) Shell().Open(page);
}

void CMainFrame::OnOpenVideoGuide() {
  // Ignored during a run; a failed open shows an error box.
  if (g_pDoc && g_pDoc->busy) return;
  if (!Shell().Open(WebAddress("video"))) AfxMessageBox("開くことができませんでした。", MB_OK);
}

void CMainFrame::OnOpenDownloadPage() {
  if (AfxMessageBox(kDownloadConfirm, MB_YESNO) != IDYES) return;
  // A failed open is not reported here.
  Shell().Open(WebAddress("download"));
}

void CMainFrame::OnOpenAuthorPage() {
  if (AfxMessageBox(kAuthorConfirm, MB_YESNO) != IDYES) return;
  Shell().Open(WebAddress("author"));
}

void CMainFrame::OpenHtml(const std::string& path) {
  if (!Shell().Open(path)) AfxMessageBox("HTMLを表示できません。", MB_OK);
}

// ---- Other frame commands ----------------------------------------------------------------
void CMainFrame::OnUpdateAppAbout(CCmdUI* pCmdUI) {
  // Only disables during a run; otherwise the enable state is left as it was.
  if (g_pDoc && g_pDoc->busy) pCmdUI->Enable(FALSE);
}

void CMainFrame::OnFullScreen() {
  // Entering full screen removes the caption and sizing border, and leaving puts them back. The
  // hide, maximize and show steps show the frame again, maximized, under its new style.
  if (fullScreen == 0)
    ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0);
  else
    ModifyStyle(0, WS_CAPTION | WS_THICKFRAME);
  fullScreen = !fullScreen;
  ShowWindow(SW_HIDE);
  ShowWindow(SW_SHOWMAXIMIZED);
  ShowWindow(SW_SHOW);
}

void CMainFrame::OnUpdateFullScreen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(fullScreen ? 1 : 0); }

void CMainFrame::ToggleBar(CControlBar& bar, const char* entry) {
  // Flips the bar and saves the opposite of its old state: a visible bar is hidden and stored as
  // "HIDE", which OnCreate reads at the next start.
  bool visible = bar.IsVisible() != FALSE;
  ShowControlBar(&bar, visible ? FALSE : TRUE, FALSE);
  WriteProfileString("frame", entry, visible ? "HIDE" : "SHOW");
}

void CMainFrame::OnToggleReBar() { ToggleBar(reBar, "re_bar"); }
void CMainFrame::OnToggleStatusBar() { ToggleBar(statusBar, "dlg_bar"); }
void CMainFrame::OnToggleRightListBar() { ToggleBar(rightListBar, "right_bar"); }
void CMainFrame::OnUpdateToggleReBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(reBar.IsVisible() ? 1 : 0); }
void CMainFrame::OnUpdateToggleStatusBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(statusBar.IsVisible() ? 1 : 0); }
void CMainFrame::OnUpdateToggleRightListBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(rightListBar.IsVisible() ? 1 : 0); }

void CMainFrame::OnUpdateToolCommand(CCmdUI* pCmdUI) {
  // An id not found in kToolCommands gets no update.
  for (const ToolCommand& t : kToolCommands)
    if (t.id == pCmdUI->m_nID) UpdateToolCommand(pCmdUI, t.tool);
}

void CMainFrame::UpdateToolCommand(CCmdUI* pCmdUI, int tool) {
  // Tools are enabled only in the document's composite mode, and only the tool matching toolType
  // is checked.
  pCmdUI->Enable(g_pDoc && g_pDoc->compositeMode);
  pCmdUI->SetCheck(toolType == tool ? 1 : 0);
}

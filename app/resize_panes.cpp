/*
 * Provides the two preview panes, each showing a page file at pagePath. On first update a pane
 * takes its side's path from the document, writes a blank page there and navigates to it; the main
 * frame rewrites and reloads the page later. Constructors and destructors keep g_pLeftPane and
 * g_pRightPane pointing at the live panes.
 */
#include "app/resize_panes.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/main_frame.h"
#include "document/tessaly_doc.h"

CReSizeLeftView* g_pLeftPane = nullptr;
CReSizeRightView* g_pRightPane = nullptr;

CReSizePane::~CReSizePane() {
  struct stat st {};
  // lstat means a link at the path is removed itself, not followed, and a directory is never
  // unlinked.
  if (!pagePath.empty() && lstat(pagePath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) unlink(pagePath.c_str());
}

void CReSizePane::OnInitialUpdate() {
  CHtmlView::OnInitialUpdate();
  if (!g_pDoc) return;
  pagePath = left_ ? g_pDoc->GetLeftPagePath() : g_pDoc->GetRightPagePath();
  g_pDoc->WriteBlankPreviewPage(pagePath);
  Navigate(pagePath);
}

BOOL CReSizePane::PreTranslateMessage(MSG* pMsg) {
  if (pMsg && (pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_RBUTTONDBLCLK)) return TRUE;
  return CHtmlView::PreTranslateMessage(pMsg);
}

void CReSizePane::OnSize(UINT nType, int cx, int cy) {
  CHtmlView::OnSize(nType, cx, cy);
  // Resizes are ignored until the frame has laid out its lists, and in actual-size mode. A pane
  // with a selected row rebuilds its page for the new size.
  if (!g_pMainFrame || !g_pMainFrame->listsLaidOut || !fitToPane) return;
  if (left_) {
    if (g_pMainFrame->GetLeftListCount() > 0 && g_pMainFrame->GetLeftListCurSel() >= 0) g_pMainFrame->RefreshLeftPane();
  } else {
    if (g_pMainFrame->GetRightListCount() > 0 && g_pMainFrame->GetRightListCurSel() >= 0)
      g_pMainFrame->RefreshRightPane();
  }
}

CReSizeLeftView::CReSizeLeftView() : CReSizePane(true) { g_pLeftPane = this; }
CReSizeLeftView::~CReSizeLeftView() {
  if (g_pLeftPane == this) g_pLeftPane = nullptr;
}

CReSizeRightView::CReSizeRightView() : CReSizePane(false) { g_pRightPane = this; }
CReSizeRightView::~CReSizeRightView() {
  if (g_pRightPane == this) g_pRightPane = nullptr;
}

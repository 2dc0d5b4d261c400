#include "platform/ui/frame.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }
CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}
CWinApp* AfxGetApp() { return g_app; }

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (activeView_ && activeView_->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pCmdUI);
}

namespace lumareth::ui {

MenuItem MENUITEM(const std::string& text, UINT id) { return MenuItem{id, text, {}}; }
MenuItem SEPARATOR() { return MenuItem{}; }
MenuItem POPUP(const std::string& text, std::vector<MenuItem> items) { return MenuItem{0, text, std::move(items)}; }

std::vector<CommandState> UpdatePopup(CCmdTarget& target, const MenuItem& popup) {
  std::vector<CommandState> states;
  for (const MenuItem& item : popup.popup) {
    if (item.IsSeparator() || item.IsPopup()) {
      CommandState s;
      s.enabled = true;
      states.push_back(s);
    } else {
      states.push_back(QueryCommandState(target, item.id));
    }
  }
  return states;
}

UINT TranslateAccelerator(const std::vector<Accelerator>& table, UINT vk, bool ctrl, bool shift, bool alt) {
  for (const Accelerator& a : table) {
    if (a.key != vk) continue;
    if (((a.flags & FCONTROL) != 0) != ctrl || ((a.flags & FSHIFT) != 0) != shift || ((a.flags & FALT) != 0) != alt)
      continue;
    return a.id;
  }
  return 0;
}

}  // namespace lumareth::ui

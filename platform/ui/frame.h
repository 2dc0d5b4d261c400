// Command routing between the application, its frame, the active view and
// its document, and the menus, toolbars and accelerators that send commands
// (as data).
//
// A command (WM_COMMAND from a menu, toolbar button, accelerator or the
// program, lParam 0) sent to a frame is offered to the active view, then the
// view's document, then the frame itself, then the application; the first
// entry for the id handles it. Before it runs, the same route is asked for
// the id's update handler: a command it disables, or one nobody handles, is
// dropped. Control notifications are not commands and are not filtered.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

class CDocument : public CCmdTarget {};

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;
  CWnd* m_pMainWnd = nullptr;
};
// The application object (null before one exists).
CWinApp* AfxGetApp();

class CView : public CWnd {
 public:
  CDocument* GetDocument() const { return m_pDocument; }
  CDocument* m_pDocument = nullptr;
  // The view's own entries, then its document's.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
};

class CFrameWnd : public CWnd {
 public:
  void SetActiveView(CView* pView) { activeView_ = pView; }
  CView* GetActiveView() const { return activeView_; }
  CDocument* GetActiveDocument() const { return activeView_ ? activeView_->GetDocument() : nullptr; }
  // Active view (and its document), the frame, the application.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  // Sends the command as a menu would.
  bool ExecuteCommand(UINT nID) { return DispatchCommand(*this, nID); }

 private:
  CView* activeView_ = nullptr;
};

namespace lumareth::ui {

// A menu: items with an id and text, separators, pop-ups.
struct MenuItem {
  UINT id = 0;
  std::string text;
  std::vector<MenuItem> popup;
  bool IsSeparator() const { return id == 0 && text.empty() && popup.empty(); }
  bool IsPopup() const { return !popup.empty(); }
};
MenuItem MENUITEM(const std::string& text, UINT id);
MenuItem SEPARATOR();
MenuItem POPUP(const std::string& text, std::vector<MenuItem> items);
struct Menu {
  UINT id = 0;
  std::vector<MenuItem> items;
};

// The states of a pop-up's items as their update handlers set them when the
// pop-up opens (one entry per item; separators and pop-ups stay default).
std::vector<CommandState> UpdatePopup(CCmdTarget& target, const MenuItem& popup);

// A toolbar: button command ids in order, 0 for a separator.
struct ToolBar {
  UINT id = 0;
  std::vector<UINT> buttons;
};

// Accelerator flags.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
struct Accelerator {
  BYTE flags = FVIRTKEY;
  UINT key = 0;
  UINT id = 0;
};
// The command of a key with its modifiers, 0 for none.
UINT TranslateAccelerator(const std::vector<Accelerator>& table, UINT vk, bool ctrl, bool shift, bool alt);

}  // namespace lumareth::ui

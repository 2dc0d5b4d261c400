// The layer's record of one window. Only the layer's own sources and
// backends include this; program code goes through CWnd.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace lumareth::ui {

struct WindowState {
  HWND handle = nullptr;
  std::string className;
  std::unique_ptr<WindowClass> windowClass;
  DWORD style = 0;
  UINT id = 0;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  std::vector<HWND> children;  // template (z-) order
  CRect rect;                  // parent client coordinates, or screen for top-level
  std::string text;
  CRect update;                // update region (its bounding rectangle)
  bool erase = false;
  CRect paintRect;             // what the WM_PAINT being delivered covers
  bool paintErase = false;
  std::shared_ptr<RasterSurface> surface;
  std::vector<std::unique_ptr<CDC>> dcs;  // handed out by GetDC
  bool destroying = false;
  bool acceptsFiles = false;             // DragAcceptFiles

  CWnd* wnd = nullptr;                   // the object messages go to
  CWnd* creator = nullptr;               // the object that created the window
  std::unique_ptr<CWnd> wrapper;         // made on demand by FromHandle
  std::vector<CWnd*> attached;           // every object whose m_hWnd is this window

  bool visibleSelf() const { return (style & WS_VISIBLE) != 0; }
  bool enabledSelf() const { return (style & WS_DISABLED) == 0; }
};

// Makes a window. `parentOrOwner` is the parent of a WS_CHILD window and the
// owner of a top-level one; `object` (may be null) receives its messages.
// Sends WM_CREATE; null when the window could not be made.
HWND CreateWindowState(const std::string& className, const std::string& text, DWORD style,
                       const CRect& rect, HWND parentOrOwner, UINT id, CWnd* object);
// Destroys a window, its children and the windows it owns.
void DestroyWindowState(HWND hwnd);
// The window whose WM_COMMAND and WM_NOTIFY from controls are ignored while
// its data exchange runs.
HWND& NotifyLockout();

// The record of a live window; null for none.
WindowState* FindState(HWND hwnd);
// Sends to the window class's behaviour (what DefWindowProc does).
LRESULT CallClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The generic behaviour every class falls back on.
LRESULT GenericProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
// Fills a rectangle of a surface with one colour (clipped).
void FillSurface(RasterSurface& surface, const CRect& rect, COLORREF colour);
// Sends WM_COMMAND with a control notification to the control's parent.
void NotifyParent(CWnd& control, UINT code);
// Sends WM_NOTIFY with a bare header to the control's parent.
LRESULT NotifyParentNm(CWnd& control, UINT code);

}  // namespace lumareth::ui

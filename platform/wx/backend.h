// The desktop backend: every window of the layer is mirrored by a wxWidgets
// (GTK 3) widget. The layer keeps all state and all rules; this backend only
// shows that state and turns the toolkit's input into the layer's messages:
// - mouse input over our own drawn widgets (sliders, frames showing a
//   retained surface, dialog and frame backgrounds) is posted as WM_* mouse
//   messages to the window the layer's hit testing (and capture) picks; keys
//   as WM_KEYDOWN/WM_KEYUP/WM_CHAR; Enter and Esc of a top-level window go to
//   the layer's focus window so that the dialog keys work as headless;
// - a frame's accelerator table is also the toolkit's table of its window,
//   so that its keys become the frame's WM_COMMAND whichever widget has the
//   keyboard (our drawn widgets leave those keys to it);
// - native buttons, check boxes and radio buttons post BM_CLICK, list and
//   combo boxes post the pick message WM_USERPICK;
// - edits are the toolkit's own text entries: the entry edits (keys, mouse,
//   clipboard, input method) and hands each edit and selection to the layer
//   at once as WM_USEREDIT; text and selection set by the layer go back to
//   the entry without a toolkit event;
// - whenever the layer posts a message or asks for a paint, the queue is
//   pumped (PumpUntilIdle) from the toolkit's main loop, after which the
//   widgets of the windows that changed are brought up to date;
// - the drain long runs call lets pending toolkit input and paint events
//   through first, then delivers the layer's queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/window.h"

class wxWindow;
class wxEventLoopBase;
class wxBitmap;
class wxMenu;
class wxString;

namespace lumareth::wx {

struct MirrorRecord;

class WxBackend : public ui::Backend {
 public:
  // Needs an initialised toolkit (a wxApp). Installs itself as the layer's
  // backend and its queue drain; the destructor takes both back and destroys
  // the widgets still mirrored.
  WxBackend();
  ~WxBackend() override;
  WxBackend(const WxBackend&) = delete;
  WxBackend& operator=(const WxBackend&) = delete;

  void WindowCreated(CWnd* wnd) override;
  void WindowDestroyed(HWND hwnd) override;
  void WindowShown(CWnd* wnd, bool visible) override;
  void WindowEnabled(CWnd* wnd, bool enabled) override;
  void WindowTextChanged(CWnd* wnd) override;
  void WindowMoved(CWnd* wnd) override;
  void ControlChanged(CWnd* wnd) override;
  void PaintRequested(CWnd* wnd) override;
  void SurfaceChanged(CWnd* wnd) override;
  void CaptureChanged(CWnd* wnd) override;
  void WaitCursorChanged(bool shown) override;
  void RunModalLoop(CWnd* dialog, const std::function<bool()>& ended) override;
  void WindowRaised(CWnd* wnd) override;
  void HtmlNavigated(CWnd* view) override;
  UINT TrackPopupMenu(const std::vector<std::string>& itemTexts, const std::vector<UINT>& itemIds,
                      CPoint screenPoint, CWnd* owner) override;
  // The application's own message loop waits here: the toolkit runs until
  // the layer has something to do (a posted message, a paint, a quit).
  // False once no window of ours is on screen.
  bool WaitForInput() override;

  // Runs the layer's queue now, as the scheduled pump does, and brings the
  // widgets up to date.
  void Pump();
  // The widget that shows a window (null for none).
  wxWindow* Widget(const CWnd* wnd) const;
  wxWindow* Widget(HWND hwnd) const;
  // The widget a message box or system dialog should belong to: the
  // innermost running modal dialog, else the main window.
  wxWindow* DialogParent() const;
  // Called after every pass of the layer's work while no modal loop runs
  // (the desktop entry uses it to end the main loop on a quit request).
  void SetIdleCheck(std::function<void()> check) { idleCheck_ = std::move(check); }
  int ModalDepth() const { return static_cast<int>(modal_.size()); }

  // The backend in use (null when none is installed). Widget callbacks go
  // through this, so a widget outliving its backend does nothing.
  static WxBackend* Active();

  // Toolkit input, fed back into the layer (used by the widgets).
  void ForwardMouse(HWND from, int message, int x, int y, unsigned keys);
  void ForwardKey(HWND to, unsigned message, unsigned long code);
  void ForwardDialogKey(HWND topLevel, unsigned vk);
  void ToolkitFocus(HWND hwnd);
  // The user edited an edit's entry or moved its selection: the layer's
  // edit takes the entry's text and selection (one EN_CHANGE when the text
  // changed).
  void ToolkitEdited(HWND hwnd);
  void ToolkitClose(HWND hwnd);
  void ToolkitResized(HWND hwnd);
  void ToolkitCaptureLost(HWND hwnd);
  // A menu of a frame's menu bar opens: its items take the states the
  // layer's update handlers give them (enabled, checked, text).
  void MenuOpened(HWND frame, wxMenu* menu);
  // An item of a frame's menu bar was chosen, or a key of its accelerator
  // table pressed: the layer's WM_COMMAND goes to the frame (whose routing
  // asks the update handler again). False when the id is neither.
  bool MenuChosen(HWND frame, int itemId);
  void Post(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
  // Brings one widget up to date with its window's state.
  void Sync(HWND hwnd);
  // The retained surface of a window as a bitmap (rebuilt when it changed);
  // null when the window has none.
  const wxBitmap* SurfaceBitmap(HWND hwnd);

  // The long-run drain (installed as the base layer's hook).
  void Drain();
  void OnIdle();
  // Files dropped on a top-level window: WM_DROPFILES to the window under
  // the drop (or its nearest ancestor) that accepts files.
  bool ToolkitDrop(HWND topLevel, int x, int y, const std::vector<std::string>& paths);
  // The page widget of an HTML view (null before its first navigation or
  // without the web view library).
  wxWindow* PageWidget(const CWnd* view) const;
  void Forget(HWND hwnd, wxWindow* widget);

 private:
  void SchedulePump();
  void RunPump();
  void AfterLayerWork();
  void FlushDirty();
  void SyncFocus();
  void CheckLoops();
  MirrorRecord* Find(HWND hwnd) const;
  void MarkDirty(HWND hwnd);
  void Place(MirrorRecord& record, CWnd* wnd);
  // Raises a top-level widget, then the shown top-level widgets it owns.
  void RaiseWithOwned(wxWindow* top);
  void Maximise(MirrorRecord& record);
  void SyncEdit(MirrorRecord& record, CWnd& wnd, const wxString& text);

  struct ModalLoop {
    wxEventLoopBase* loop;
    std::function<bool()> done;
    HWND dialog;
    bool exiting;
  };
  std::unordered_map<HWND, std::unique_ptr<MirrorRecord>> mirrors_;
  std::vector<HWND> dirty_;
  std::vector<ModalLoop> modal_;
  wxEventLoopBase* waitLoop_ = nullptr;
  std::function<void()> idleCheck_;
  HWND focus_ = nullptr;
  wxWindow* captured_ = nullptr;
  bool pumpScheduled_ = false;
  bool pumpDeferred_ = false;
  bool draining_ = false;
  int applying_ = 0;  // > 0 while toolkit changes are written into the layer
};

}  // namespace lumareth::wx

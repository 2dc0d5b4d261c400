// Window objects, message delivery, the thread's message queue, deferred
// painting, mouse capture and keyboard focus.
//
// How messages reach code
// -----------------------
// Every window lives in the layer as state (text, style, rectangles, update
// region, retained surface, class behaviour) named by an HWND. A C++ object
// derived from CWnd can be attached to a window; messages for the window go to
// that object's virtual WindowProc. CWnd::WindowProc dispatches a message:
//   1. handlers registered on the object with OnMessage(msg, &T::Fn);
//   2. WM_COMMAND -> OnCommand (-> OnCmdMsg: handlers registered with
//      OnCommandId(id[, code], &T::Fn), then the command route of frames),
//      WM_NOTIFY -> OnNotify (handlers registered with OnNotifyId(id, code, &T::Fn));
//   3. the virtual handler named as in the framework (OnPaint, OnLButtonDown,
//      OnHScroll, OnInitDialog, ...), whose base version calls Default();
//   4. otherwise DefWindowProc: the window class's own behaviour (a button
//      checks itself, a slider moves, an edit takes text...).
// Registrations are made in the constructor of the class that owns the
// handlers, so a class reads like its message map:
//     CJpegSaveDlg::CJpegSaveDlg() : CDialog(167) {
//       OnNotifyId(1066, NM_CUSTOMDRAW, &CJpegSaveDlg::OnCustomDrawQuality);
//     }
//
// Delivery rules (both backends keep them)
// ----------------------------------------
// - SendMessage calls the window's procedure and returns its result.
// - PostMessage appends to the thread's queue; PostQuitMessage sets a quit
//   request that no drain loses.
// - InvalidateRect merges into the window's update region. WM_PAINT is made
//   only when no posted message is waiting, once for all invalidations since
//   the last paint; UpdateWindow paints at once. The region is validated when
//   WM_PAINT is delivered, so a handler that draws nothing never loops.
// - PumpPendingMessages (the drain long runs call) delivers every message
//   waiting when it starts, each synchronously as by SendMessage, without
//   translation, dialog keys or idle work, then refreshes the command states
//   (see SetCommandStateHandler) and paints each window that needs it once;
//   it always terminates.
// - Mouse messages go to the window under the pointer (statics without
//   SS_NOTIFY and group boxes are transparent, disabled children pass the
//   click to their parent), or to the capture window while one holds it.
//
// Geometry: windows have no non-client area, so a window's rectangle and its
// client rectangle have the same size. A child's rectangle is kept in its
// parent's client coordinates; a top-level window's in screen coordinates.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/services.h"  // IDOK, IDCANCEL, message boxes
#include "platform/base/types.h"
#include "platform/ui/messages.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/surface.h"

class CWnd;
class CCmdUI;

// ---------------------------------------------------------------------------
// Command targets: objects that handle commands by id (windows, documents, the
// application).
class CCmdTarget {
 public:
  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // Handles the command or update request with this target's own entries;
  // TRUE when an entry took it. Frames and views extend the route.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);

  // The application's wait cursor, counted (nested calls need as many ends).
  void BeginWaitCursor();
  void EndWaitCursor();

 protected:
  // ON_COMMAND / ON_CONTROL: `code` is the notification code of a control
  // (BN_CLICKED = 0, EN_CHANGE, LBN_SELCHANGE, ...); menu commands use 0.
  template <class T>
  void OnCommandId(UINT id, void (T::*fn)()) { OnCommandId(id, 0, fn); }
  template <class T>
  void OnCommandId(UINT id, UINT code, void (T::*fn)()) {
    T* self = static_cast<T*>(this);
    commands_.push_back({id, id, code, [self, fn](UINT) { (self->*fn)(); }});
  }
  // ON_COMMAND_RANGE: the handler receives the command id.
  template <class T>
  void OnCommandRange(UINT first, UINT last, void (T::*fn)(UINT)) {
    T* self = static_cast<T*>(this);
    commands_.push_back({first, last, 0, [self, fn](UINT id) { (self->*fn)(id); }});
  }
  // ON_UPDATE_COMMAND_UI and its range form.
  template <class T>
  void OnUpdateCommandUI(UINT id, void (T::*fn)(CCmdUI*)) { OnUpdateCommandUIRange(id, id, fn); }
  template <class T>
  void OnUpdateCommandUIRange(UINT first, UINT last, void (T::*fn)(CCmdUI*)) {
    T* self = static_cast<T*>(this);
    updates_.push_back({first, last, [self, fn](CCmdUI* ui) { (self->*fn)(ui); }});
  }

 private:
  struct CommandEntry {
    UINT first;
    UINT last;
    UINT code;
    std::function<void(UINT)> fn;
  };
  struct UpdateEntry {
    UINT first;
    UINT last;
    std::function<void(CCmdUI*)> fn;
  };
  std::vector<CommandEntry> commands_;
  std::vector<UpdateEntry> updates_;
};

// The state a command's update handler sets. Enable/SetCheck/SetText record
// what the handler asked; an item whose handler never calls Enable stays
// enabled.
class CCmdUI {
 public:
  explicit CCmdUI(UINT id = 0) : m_nID(id) {}
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE) { enabled = bOn != FALSE; enableChanged = true; }
  virtual void SetCheck(int nCheck = 1) { check = nCheck; checkChanged = true; }
  virtual void SetText(const std::string& newText) { text = newText; textChanged = true; }

  UINT m_nID;
  bool enabled = true;
  bool enableChanged = false;
  int check = 0;
  bool checkChanged = false;
  std::string text;
  bool textChanged = false;
};

// Asks the target's route for the command's update handler; the answer says
// whether a handler ran (`handled`) and what it set. A command nobody
// handles at all counts as disabled.
struct CommandState {
  bool hasHandler = false;   // some target has a command handler
  bool hasUpdate = false;    // some target has an update handler
  bool enabled = false;
  int check = 0;
  std::string text;
  bool textChanged = false;
};
CommandState QueryCommandState(CCmdTarget& target, UINT id);
// The dispatch rule: ask the update handler first and drop the command when it
// disables it (or when nobody handles it); otherwise run it. An exception from
// the handler ends it and is reported in a message box. True when it ran.
bool DispatchCommand(CCmdTarget& target, UINT id);

struct PAINTSTRUCT {
  CRect rcPaint;
  BOOL fErase = FALSE;
};

namespace lumareth::ui {

struct WindowState;

// What a desktop backend is told and what it provides. The layer keeps every
// piece of state; a backend only shows it and feeds input back as messages
// (mouse and key messages posted to the queue, or the selection message of
// list and combo boxes).
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void WindowCreated(CWnd* /*wnd*/) {}
  virtual void WindowDestroyed(HWND /*hwnd*/) {}
  virtual void WindowShown(CWnd* /*wnd*/, bool /*visible*/) {}
  virtual void WindowEnabled(CWnd* /*wnd*/, bool /*enabled*/) {}
  virtual void WindowTextChanged(CWnd* /*wnd*/) {}
  virtual void WindowMoved(CWnd* /*wnd*/) {}
  // The window's state changed in a way it shows (check, slider position...).
  virtual void ControlChanged(CWnd* /*wnd*/) {}
  // The window has an update region; the backend should arrange for the
  // queue to be pumped (at idle) so that WM_PAINT is delivered.
  virtual void PaintRequested(CWnd* /*wnd*/) {}
  // The retained surface got new pixels.
  virtual void SurfaceChanged(CWnd* /*wnd*/) {}
  virtual void CaptureChanged(CWnd* /*wnd*/) {}
  // 0 -> 1 and 1 -> 0 of the wait-cursor count.
  virtual void WaitCursorChanged(bool /*shown*/) {}
  // The window was asked to come to the front (a second start of the
  // program asks the first one's main window).
  virtual void WindowRaised(CWnd* /*wnd*/) {}
  // An HTML view went to a new page (or reloads the same one): show it.
  virtual void HtmlNavigated(CWnd* /*view*/) {}
  // Shows a pop-up menu at a screen point and returns the command chosen
  // (0: none). The default has no display: nothing is chosen.
  virtual UINT TrackPopupMenu(const std::vector<std::string>& /*itemTexts*/, const std::vector<UINT>& /*itemIds*/,
                              CPoint /*screenPoint*/, CWnd* /*owner*/) {
    return 0;
  }
  // Waits until input may have arrived (it is then in the queue). False when
  // no input can ever come: the application's message loop then ends. The
  // default has no display and answers false.
  virtual bool WaitForInput() { return false; }
  // Runs a modal loop for `dialog` until `ended()` turns true. The default
  // pumps once and leaves the rest to the caller (a dialog nobody drives is
  // cancelled).
  virtual void RunModalLoop(CWnd* dialog, const std::function<bool()>& ended);
};

// The installed backend; never null. Passing null restores the default,
// which keeps state and shows nothing.
Backend& CurrentBackend();
void SetBackend(Backend* backend);

// The drain long runs call: see the header comment. Returns the number of
// posted messages delivered.
int PumpPendingMessages();
// A full message loop pass as the main and modal loops run it: delivers
// posted messages (with pre-translation and the dialog keys Enter and Esc)
// and paints until nothing is left to do. Bounded, so a window that
// re-invalidates itself from its paint cannot hang it.
void PumpUntilIdle();
// Called once at the end of each PumpUntilIdle, when the queue is empty: the
// application's idle work (toolbar states, requests from a second start).
// Messages it posts wait for the next pass. Null removes it.
void SetIdleHandler(std::function<void()> handler);
// Called by both pumps after they deliver messages, before they paint: brings
// what shows a command's state (toolbar buttons) up to the update handlers'
// answers, so a state that changes during a long run shows during it, not
// only at the next idle. Null removes it.
void SetCommandStateHandler(std::function<void()> handler);
// Messages waiting in the queue (WM_PAINT is not queued).
std::size_t PendingMessageCount();
// True when a quit request is pending; its exit code.
bool QuitRequested();
int QuitExitCode();
void ClearQuitRequest();

// The desktop: the screen rectangle that maximised windows fill and that
// GetDesktopWindow reports.
void SetDesktopSize(int width, int height);
CSize GetDesktopSize();

// The application's wait-cursor count (BeginWaitCursor/EndWaitCursor).
int WaitCursorCount();

// Destroys every window, empties the queue and clears capture, focus, quit
// request and wait cursor: a clean slate between tests.
void ResetWindowSystem();

// Every live window, in creation order (for a backend or a test).
std::vector<HWND> AllWindows();

// Lets a backend deliver toolkit input: the window that a mouse message at
// `screenPoint` goes to (capture first, then hit testing inside `topLevel`),
// with the point in that window's client coordinates. Null when the input is
// refused (no window there, or a disabled top-level window).
CWnd* MouseTarget(CWnd* topLevel, CPoint screenPoint, CPoint* clientPoint);

// A window class's own behaviour: what DefWindowProc does for its windows.
class WindowClass {
 public:
  virtual ~WindowClass() = default;
  virtual LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The C++ wrapper type FromHandle returns for a window of this class.
  virtual std::unique_ptr<CWnd> MakeWrapper();
  virtual COLORREF Background() const { return RGB(240, 240, 240); }
  // Mouse messages pass through the window to what lies beneath.
  virtual bool Transparent(const CWnd& /*wnd*/) const { return false; }
  // Called once the window exists (style, rectangle and text set).
  virtual void Created(CWnd& /*wnd*/) {}
  // Called when the window's surface is made or changes size, after it has
  // been filled with Background().
  virtual void PrepareSurface(CWnd& /*wnd*/, RasterSurface& /*surface*/) {}
};
// Behaviour of the control classes by name ("Button", "Edit", "Static",
// "ListBox", "ComboBox", "msctls_trackbar32", "msctls_progress32",
// "msctls_updown32"); a generic window for any other name.
std::unique_ptr<WindowClass> CreateWindowClass(const std::string& className);

// Delivers WM_PAINT to a window whose update region is not empty (the pump
// and UpdateWindow use it).
void DeliverPaint(HWND hwnd);

}  // namespace lumareth::ui

// ---------------------------------------------------------------------------
class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  // The object messages for `hWnd` go to: the attached object, or a wrapper of
  // the window's class kept for the window's lifetime. Null for a window
  // that does not exist.
  static CWnd* FromHandle(HWND hWnd);
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Creates a window of `className` (nullptr: a plain window) and attaches
  // this object. A child's rectangle is in its parent's client coordinates.
  virtual BOOL Create(const char* className, const std::string& windowName, DWORD style,
                      const CRect& rect, CWnd* pParentWnd, UINT nID);
  // A top-level window with an owner (popup) or none.
  BOOL CreateEx(const char* className, const std::string& windowName, DWORD style,
                const CRect& rect, CWnd* pOwner);
  virtual BOOL DestroyWindow();
  // Attaches this object to an existing window so that its messages come
  // here (the dialog data exchange does this for control members).
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Identity and family.
  int GetDlgCtrlID() const;
  void SetDlgCtrlID(int nID);
  CWnd* GetDlgItem(int nID) const;
  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;
  // Moves a child window under another parent (its rectangle keeps its
  // numbers, now in the new parent's coordinates). The old parent, or null.
  CWnd* SetParent(CWnd* pWndNewParent);
  std::vector<CWnd*> GetChildren() const;  // in template (z-) order
  BOOL IsChild(const CWnd* pWnd) const;
  BOOL IsWindow() const;

  // Text (UTF-8).
  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  void GetWindowText(std::string& text) const { text = GetWindowText(); }
  int GetWindowTextLength() const;
  void SetDlgItemText(int nID, const std::string& text);
  std::string GetDlgItemText(int nID) const;
  void SetDlgItemInt(int nID, int value);

  // Styles.
  DWORD GetStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);

  // Show and enable.
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;  // this window and all its parents are visible
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;

  // Geometry.
  void GetWindowRect(CRect* rect) const;  // screen coordinates
  void GetClientRect(CRect* rect) const;  // (0, 0, width, height)
  void MoveWindow(int x, int y, int width, int height, BOOL bRepaint = TRUE);
  void MoveWindow(const CRect& rect, BOOL bRepaint = TRUE);
  void ClientToScreen(CPoint* point) const;
  void ClientToScreen(CRect* rect) const;
  void ScreenToClient(CPoint* point) const;
  void ScreenToClient(CRect* rect) const;

  // Painting.
  void InvalidateRect(const CRect* rect, BOOL bErase = TRUE);
  void Invalidate(BOOL bErase = TRUE) { InvalidateRect(nullptr, bErase); }
  void ValidateRect(const CRect* rect);
  BOOL GetUpdateRect(CRect* rect, BOOL bErase = FALSE) const;
  void UpdateWindow();
  // Validates the update region and tells what to paint; works outside
  // WM_PAINT too (with nothing to paint). Sends WM_ERASEBKGND first when an
  // invalidation asked for erasing.
  void BeginPaint(PAINTSTRUCT* ps);
  void EndPaint(PAINTSTRUCT* ps);
  // The window's retained picture at client size: what drawing through the
  // window's device context writes and what a desktop backend shows.
  RasterSurface* GetSurface();
  // Tells the backend that the surface got new pixels (drawing through a DC
  // of the window does this by itself).
  void SurfaceChanged();
  // A device context drawing into the window's surface (client
  // coordinates, clipped to the client area); give it back with ReleaseDC.
  // What is drawn through it reaches the backend as one change when it is
  // given back (when several are out at once, when the last is); a context
  // never given back holds the window's change reports until the window
  // goes away.
  CDC* GetDC();
  int ReleaseDC(CDC* pDC);

  // Brings a top-level window to the front (the backend shows it there).
  BOOL SetForegroundWindow();
  static CWnd* GetForegroundWindow();
  // Files dropped from the desktop arrive as WM_DROPFILES (lParam: a
  // const std::vector<std::string>* of full paths) when this is on.
  void DragAcceptFiles(BOOL bAccept = TRUE);
  BOOL AcceptsDroppedFiles() const;

  // Mouse and keyboard.
  CWnd* SetCapture();
  static CWnd* GetCapture();
  CWnd* SetFocus();
  static CWnd* GetFocus();

  // Buttons of a dialog by id.
  void CheckDlgButton(int nID, UINT nCheck);
  UINT IsDlgButtonChecked(int nID) const;
  void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck);

  // Message handling (see the header comment).
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* /*pMsg*/) { return FALSE; }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The class behaviour for the message being handled.
  LRESULT Default();
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // Handler names of the framework; each base version does the default
  // processing.
  virtual int OnCreate();  // -1 makes the creation fail
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd();
  virtual void OnDestroy();
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual void OnMove(int x, int y);
  virtual void OnShowWindow(BOOL bShow, UINT nStatus);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
  virtual void OnRButtonDown(UINT nFlags, CPoint point);
  virtual void OnRButtonUp(UINT nFlags, CPoint point);
  virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
  virtual void OnMouseMove(UINT nFlags, CPoint point);
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
  virtual void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
  virtual void OnCaptureChanged(CWnd* pWnd);
  virtual void OnSetFocus(CWnd* pOldWnd);
  virtual void OnKillFocus(CWnd* pNewWnd);
  virtual void OnClose();
  virtual void OnDropFiles(const std::vector<std::string>& /*paths*/) { Default(); }
  // Called after the window is gone (its handle no longer valid).
  virtual void PostNcDestroy() {}

  // The window's state in the layer (for the layer and backends).
  lumareth::ui::WindowState* State() const;

 protected:
  // ON_NOTIFY: handler(NMHDR*, LRESULT* result).
  template <class T>
  void OnNotifyId(UINT id, UINT code, void (T::*fn)(NMHDR*, LRESULT*)) {
    T* self = static_cast<T*>(this);
    notifies_.push_back({id, code, [self, fn](NMHDR* h, LRESULT* r) { (self->*fn)(h, r); }});
  }
  // ON_MESSAGE: a message of the program's own (WM_USER + n).
  template <class T>
  void OnMessage(UINT message, LRESULT (T::*fn)(WPARAM, LPARAM)) {
    T* self = static_cast<T*>(this);
    messages_.push_back({message, [self, fn](WPARAM w, LPARAM l) { return (self->*fn)(w, l); }});
  }
  // Dispatches to the registered and virtual handlers; false when none took
  // the message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

 private:
  friend struct lumareth::ui::WindowState;
  friend LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM);
  struct NotifyEntry {
    UINT id;
    UINT code;
    std::function<void(NMHDR*, LRESULT*)> fn;
  };
  struct MessageEntry {
    UINT message;
    std::function<LRESULT(WPARAM, LPARAM)> fn;
  };
  std::vector<NotifyEntry> notifies_;
  std::vector<MessageEntry> messages_;
  MSG current_;  // the message being handled, for Default()
};

// Free functions under the platform's names.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Null hWnd posts a thread message (which the drain drops, except WM_QUIT,
// which becomes the quit request). False when hWnd names no window.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
BOOL IsWindow(HWND hWnd);
BOOL ReleaseCapture();
CWnd* GetDesktopWindow();
// The main window: the owner of dialogs and message boxes created without a
// parent.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* wnd);
void BeginWaitCursor();
void EndWaitCursor();

// A device context for painting: BeginPaint when made, EndPaint when gone.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 private:
  CWnd* wnd_;
};

// A device context on a window's client area for the life of the object.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
};

// The wait cursor for the life of the object.
class CWaitCursor {
 public:
  CWaitCursor() { BeginWaitCursor(); }
  ~CWaitCursor() { EndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore() {}
};

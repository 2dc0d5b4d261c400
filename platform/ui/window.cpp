/*
 * Keeps every window as a record in one process-wide table keyed by handle, and builds the window
 * functions on it: creation and destruction, a posted-message queue with two pumps, painting
 * driven by each window's single update rectangle, capture and focus, and routing through CWnd.
 * SendMessage calls the attached object's WindowProc, which tries the object's message table, then
 * its virtual handlers, then the class procedure. A depth counter holds destroyed records in a
 * graveyard until the outermost send or destroy returns, so frames still running for a window keep
 * a readable record. The current backend is told of each visible change.
 */
#include "platform/ui/window.h"

#include "platform/base/message_pump.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <new>
#include <unordered_map>

#include "platform/base/services.h"
#include "platform/ui/window_state.h"

namespace lumareth::ui {
namespace {

// All window-system state in one object behind Sys(); ResetWindowSystem sets each field back to
// its start value. Handles start at 0x10000 and grow by 0x10, so no handle is handed out twice in
// one run.
struct System {
  std::unordered_map<HWND, std::unique_ptr<WindowState>> windows;
  std::vector<HWND> order;  // live windows in creation order
  // Records of destroyed windows, held while depth is above zero so that callers further up the
  // stack can still read them.
  std::vector<std::unique_ptr<WindowState>> graveyard;
  std::uintptr_t nextHandle = 0x10000;
  std::deque<MSG> queue;
  bool quit = false;
  int quitCode = 0;
  HWND capture = nullptr;
  HWND focus = nullptr;
  // A window whose control notifications OnCommand and OnNotify swallow; set and cleared through
  // NotifyLockout.
  HWND lockout = nullptr;
  // Count of SendMessage, CallClassProc and DestroyWindowState calls now running; the graveyard is
  // emptied only when it is zero.
  int depth = 0;
  CSize desktop{1920, 1080};
  CWnd* mainWnd = nullptr;
  // Nesting count of BeginWaitCursor; the backend hears only of the change from 0 to 1 and back.
  int waitCount = 0;
  Backend* backend = nullptr;
  std::unique_ptr<CWnd> desktopWnd;
  HWND foreground = nullptr;
  // Run once at the end of PumpUntilIdle.
  std::function<void()> idle;
  // Run by the pumps before painting, so command states are current when windows paint.
  std::function<void()> commandStates;
};

// A function-local static, so the state is built on first use whatever the order of static
// initialisation.
System& Sys() {
  static System system;
  return system;
}

Backend& DefaultBackend() {
  static Backend backend;
  return backend;
}

void PurgeGraveyard() {
  // Freeing records only at depth 0 keeps WindowState pointers held by outer frames valid.
  if (Sys().depth == 0) Sys().graveyard.clear();
}

HWND ToHwnd(LPARAM l) { return reinterpret_cast<HWND>(l); }
LPARAM FromHwnd(HWND h) { return reinterpret_cast<LPARAM>(h); }

// Screen position of the window's client origin.
CPoint ClientOrigin(const WindowState* st) {
  // Adds up each rect's top-left from the window to its top-level ancestor, since a child's rect
  // is relative to its parent. A child at (10,20) in a top-level at (100,50) has origin (110,70);
  // a null state gives (0,0).
  CPoint p;
  while (st) {
    p.x += st->rect.left;
    p.y += st->rect.top;
    st = st->parent ? FindState(st->parent) : nullptr;
  }
  return p;
}

bool VisibleChain(const WindowState* st) {
  // Visible only when the window and every ancestor carry their own visible flag; a null state
  // counts as visible because the loop never runs.
  while (st) {
    if (!st->visibleSelf()) return false;
    st = st->parent ? FindState(st->parent) : nullptr;
  }
  return true;
}

bool NeedsPaint(const WindowState* st) {
  return st && !st->destroying && !st->update.IsRectEmpty() && VisibleChain(st);
}

// True when root is h itself or one of its ancestors; owners are not followed.
bool InSubtree(HWND h, HWND root) {
  for (WindowState* st = FindState(h); st; st = st->parent ? FindState(st->parent) : nullptr)
    if (st->handle == root) return true;
  return false;
}

void InvalidateTree(WindowState* st) {
  // Marks the whole client area of the window and of every descendant for painting with erase.
  st->update = CRect(0, 0, st->rect.Width(), st->rect.Height());
  st->erase = true;
  for (HWND c : st->children)
    if (WindowState* cs = FindState(c)) InvalidateTree(cs);
}

// Invalidates the part of the parent that a child covers (when the child
// disappears or moves away).
void InvalidateParentArea(WindowState* st, const CRect& rectInParent) {
  if (!st->parent) return;
  if (CWnd* parent = CWnd::FromHandle(st->parent)) {
    CRect r = rectInParent;
    parent->InvalidateRect(&r, TRUE);
  }
}

HWND NextWindowNeedingPaint() {
  // Takes the first dirty window in creation order, so a parent created before its children paints
  // before them.
  for (HWND h : Sys().order)
    if (NeedsPaint(FindState(h))) return h;
  return nullptr;
}

}  // namespace

// Writes the part of r inside the surface pixel by pixel, then reports only that clipped part as
// changed; a rect wholly outside reports nothing.
void FillSurface(RasterSurface& s, const CRect& r, COLORREF c) {
  CRect clip;
  if (!clip.IntersectRect(r, s.Bounds())) return;
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x) s.PutPixel(x, y, c);
  s.MarkChanged(clip);
}

namespace {

// A surface of the window's client size in the class's background; a
// resized window keeps the pixels that still fit.
std::shared_ptr<RasterSurface> MakeSurface(CWnd& wnd, WindowState* st, const RasterSurface* old) {
  auto s = RasterSurface::Create(st->rect.Width(), st->rect.Height());
  // When Create returns null a 0 by 0 surface is made instead, so s is non-null below.
  if (!s) s = RasterSurface::Create(0, 0);
  FillSurface(*s, s->Bounds(), st->windowClass->Background());
  // Copies the overlap of old and new sizes: growing 40x30 to 60x30 keeps columns 0 to 39 and
  // leaves 40 to 59 in the background.
  if (old)
    for (int y = 0; y < std::min(s->Height(), old->Height()); ++y)
      for (int x = 0; x < std::min(s->Width(), old->Width()); ++x) s->PutPixel(x, y, old->GetPixel(x, y));
  st->windowClass->PrepareSurface(wnd, *s);
  HWND h = st->handle;
  // The handler holds the handle, not the object, and looks the window up on each change, so a
  // change after the window is gone reaches no backend.
  s->SetChangeHandler([h](const CRect&) {
    if (CWnd* w = CWnd::FromHandle(h)) CurrentBackend().SurfaceChanged(w);
  });
  return s;
}

void PaintEachOnce() {
  // Collects first and checks again before each paint, because painting one window can destroy or
  // validate another; a window invalidated during the pass waits for the next pump.
  std::vector<HWND> pending;
  for (HWND h : Sys().order)
    if (NeedsPaint(FindState(h))) pending.push_back(h);
  for (HWND h : pending)
    if (NeedsPaint(FindState(h))) DeliverPaint(h);
}

bool IsDialogWindow(const WindowState* st) { return st && st->className == "#32770"; }

// Enter and Esc of the dialog that holds the focus window: what the modal
// and main loops do before delivering a key. True when the key was used.
bool HandleDialogKey(const MSG& msg) {
  // Only key-downs of Enter and Esc are handled here.
  if (msg.message != WM_KEYDOWN || (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)) return false;
  WindowState* st = FindState(msg.hwnd);
  while (st && !IsDialogWindow(st)) st = st->parent ? FindState(st->parent) : nullptr;
  if (!st) return false;
  HWND dialog = st->handle;
  if (msg.wParam == VK_ESCAPE) {
    CWnd* cancel = CWnd::FromHandle(dialog)->GetDlgItem(IDCANCEL);
    // A disabled Cancel button swallows Esc: true is returned but no command goes out. With no
    // Cancel control the command is still sent, with lParam 0.
    if (cancel && !cancel->IsWindowEnabled()) return true;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                cancel ? FromHwnd(cancel->m_hWnd) : 0);
    return true;
  }
  // The default push button, else the OK button; a disabled one takes no Enter.
  HWND button = nullptr;
  int id = IDOK;
  // The first child in list order with the default-push type wins, and its own id is sent rather
  // than IDOK.
  for (HWND c : st->children) {
    WindowState* cs = FindState(c);
    if (cs && cs->className == "Button" && (cs->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      button = c;
      id = static_cast<int>(cs->id);
      break;
    }
  }
  if (!button)
    if (CWnd* ok = CWnd::FromHandle(dialog)->GetDlgItem(IDOK)) button = ok->m_hWnd;
  if (button && !CWnd::FromHandle(button)->IsWindowEnabled()) return true;
  // With neither a default button nor an OK control, IDOK still goes out with lParam 0.
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), FromHwnd(button));
  return true;
}

bool PreTranslate(MSG& msg) {
  // Offers the message to the target window first and then to each ancestor's PreTranslateMessage;
  // the first that takes it stops delivery.
  for (WindowState* st = FindState(msg.hwnd); st; st = st->parent ? FindState(st->parent) : nullptr) {
    HWND h = st->handle;
    if (st->wnd && st->wnd->PreTranslateMessage(&msg)) return true;
    if (!FindState(h)) return true;  // destroyed by its own hook
  }
  return false;
}

}  // namespace

WindowState* FindState(HWND hwnd) {
  // A null handle gives null at once, and a destroyed handle is absent from the table, which is
  // how callers detect a dead window.
  if (!hwnd) return nullptr;
  auto& windows = Sys().windows;
  auto it = windows.find(hwnd);
  return it == windows.end() ? nullptr : it->second.get();
}

// Returned by reference so the caller can both set and clear the lockout.
HWND& NotifyLockout() { return Sys().lockout; }

// The base backend runs no loop of its own: it drains the queue and paints, ignoring the ended
// test.
void Backend::RunModalLoop(CWnd* /*dialog*/, const std::function<bool()>& /*ended*/) {
  PumpUntilIdle();
}

Backend& CurrentBackend() { return Sys().backend ? *Sys().backend : DefaultBackend(); }
void SetBackend(Backend* backend) { Sys().backend = backend; }

HWND CreateWindowState(const std::string& className, const std::string& text, DWORD style,
                       const CRect& rect, HWND parentOrOwner, UINT id, CWnd* object) {
  System& sys = Sys();
  WindowState* parent = FindState(parentOrOwner);
  // A child style needs a live parent, else nothing is made.
  if ((style & WS_CHILD) && !parent) return nullptr;
  auto st = std::make_unique<WindowState>();
  HWND h = reinterpret_cast<HWND>(sys.nextHandle);
  sys.nextHandle += 0x10;
  st->handle = h;
  st->className = className;
  st->windowClass = CreateWindowClass(className);
  st->style = style;
  st->id = id;
  st->rect = rect;
  st->rect.NormalizeRect();
  st->text = text;
  if (style & WS_CHILD) {
    st->parent = parentOrOwner;
    parent->children.push_back(h);
  } else if (parent) {
    // The owner of a pop-up is always a top-level window.
    WindowState* top = parent;
    while (top->parent) top = FindState(top->parent);
    st->owner = top->handle;
  }
  // A new window starts with its whole client area invalid and to be erased, so the first pump
  // paints it.
  st->update = CRect(0, 0, st->rect.Width(), st->rect.Height());
  st->erase = true;
  WindowState* raw = st.get();
  // The record joins the table and the creation order before WM_CREATE, so handlers already see a
  // working window.
  sys.windows.emplace(h, std::move(st));
  sys.order.push_back(h);
  // The creating object becomes both the message target and the creator, whose destructor later
  // destroys the window.
  if (object) {
    object->m_hWnd = h;
    raw->wnd = object;
    raw->creator = object;
    raw->attached.push_back(object);
  }
  // For a window made without an object, FromHandle builds the class wrapper here.
  CWnd* wnd = CWnd::FromHandle(h);
  raw->windowClass->Created(*wnd);
  CurrentBackend().WindowCreated(wnd);
  // A WM_CREATE result of -1 destroys the window again and gives null.
  if (SendMessage(h, WM_CREATE, 0, 0) == -1) {
    DestroyWindowState(h);
    return nullptr;
  }
  // WM_CREATE handlers may destroy the window, so each use looks it up again.
  if (FindState(h) && NeedsPaint(FindState(h))) CurrentBackend().PaintRequested(wnd);
  return FindState(h) ? h : nullptr;
}

void DestroyWindowState(HWND h) {
  System& sys = Sys();
  WindowState* st = FindState(h);
  // The destroying flag makes a second call during the same destruction return at once.
  if (!st || st->destroying) return;
  st->destroying = true;
  // Windows it owns go first.
  std::vector<HWND> owned;
  // Owned windows are collected first, since destroying them changes the order list.
  for (HWND o : sys.order)
    if (WindowState* os = FindState(o); os && os->owner == h) owned.push_back(o);
  for (HWND o : owned) DestroyWindowState(o);
  // The area it covered in a visible parent is invalidated while the record still has its rect.
  if (st->parent && VisibleChain(st)) InvalidateParentArea(st, st->rect);
  if (sys.capture && InSubtree(sys.capture, h)) ReleaseCapture();
  if (sys.focus && InSubtree(sys.focus, h)) sys.focus = nullptr;
  ++sys.depth;  // keep records alive until the outermost call returns
  // WM_DESTROY reaches the window while its children and record still exist.
  SendMessage(h, WM_DESTROY, 0, 0);
  // Copied because each child's destruction removes it from this list.
  std::vector<HWND> children = st->children;
  for (HWND c : children) DestroyWindowState(c);
  // A top-level window has a null parent, so FindState gives null and nothing is unlinked.
  if (WindowState* parent = FindState(st->parent)) {
    auto& pc = parent->children;
    pc.erase(std::remove(pc.begin(), pc.end(), h), pc.end());
  }
  sys.order.erase(std::remove(sys.order.begin(), sys.order.end(), h), sys.order.end());
  auto it = sys.windows.find(h);
  // The record is moved out before the table entry is erased, so it survives in the graveyard.
  std::unique_ptr<WindowState> record = std::move(it->second);
  sys.windows.erase(it);
  CurrentBackend().WindowDestroyed(h);
  // Every attached object, the wrapper included, forgets the handle before PostNcDestroy runs.
  for (CWnd* a : record->attached) a->m_hWnd = nullptr;
  CWnd* object = record->wnd;
  if (sys.mainWnd && sys.mainWnd == object) sys.mainWnd = nullptr;
  sys.graveyard.push_back(std::move(record));
  if (object) object->PostNcDestroy();
  --sys.depth;
  PurgeGraveyard();
}

LRESULT CallClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs the class procedure directly, bypassing the object's handlers; the depth count keeps the
  // record alive if the procedure destroys the window.
  WindowState* st = FindState(hwnd);
  if (!st) return 0;
  CWnd* wnd = CWnd::FromHandle(hwnd);
  ++Sys().depth;
  LRESULT r = st->windowClass->Proc(*wnd, message, wParam, lParam);
  --Sys().depth;
  PurgeGraveyard();
  return r;
}

LRESULT GenericProc(CWnd& wnd, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  WindowState* st = wnd.State();
  if (!st) return 0;
  switch (message) {
    case WM_SETTEXT:
      // A null lParam clears the text.
      st->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      CurrentBackend().WindowTextChanged(&wnd);
      return TRUE;
    case WM_GETTEXT:
      // A null lParam still returns the length.
      if (lParam) *reinterpret_cast<std::string*>(lParam) = st->text;
      return static_cast<LRESULT>(st->text.size());
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(st->text.size());
    case WM_PAINT: {
      // BeginPaint empties the update rect, so a window with no paint handler of its own stops
      // needing paint.
      PAINTSTRUCT ps;
      wnd.BeginPaint(&ps);
      wnd.EndPaint(&ps);
      return 0;
    }
    case WM_ERASEBKGND:
      if (st->surface) {
        // Erases only the rect being painted, to the class background, and only when a surface
        // exists; returning 1 tells BeginPaint the erase is done.
        FillSurface(*st->surface, st->paintRect, st->windowClass->Background());
      }
      return 1;
    case WM_CLOSE:
      wnd.DestroyWindow();
      return 0;
    default:
      return 0;
  }
}

void NotifyParent(CWnd& control, UINT code) {
  WindowState* st = control.State();
  if (!st || !st->parent) return;
  // Control id in the low word, code in the high: id 1001 with EN_CHANGE gives 0x030003E9.
  SendMessage(st->parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(st->id), static_cast<int>(code)),
              FromHwnd(st->handle));
}

LRESULT NotifyParentNm(CWnd& control, UINT code) {
  WindowState* st = control.State();
  if (!st || !st->parent) return 0;
  // The header lives in this frame, so the parent may read it only during the send.
  NMHDR header;
  header.hwndFrom = st->handle;
  header.idFrom = st->id;
  header.code = code;
  return SendMessage(st->parent, WM_NOTIFY, st->id, reinterpret_cast<LPARAM>(&header));
}

void DeliverPaint(HWND hwnd) {
  WindowState* st = FindState(hwnd);
  if (!st) return;
  // The update rect moves to paintRect before WM_PAINT, so anything invalidated while painting
  // stays for the next round.
  st->paintRect = st->update;
  st->paintErase = st->erase;
  st->update.SetRectEmpty();
  st->erase = false;
  SendMessage(hwnd, WM_PAINT, 0, 0);
  if (WindowState* after = FindState(hwnd)) {
    // Cleared afterwards so a later BeginPaint outside WM_PAINT starts from an empty paint rect.
    after->paintRect.SetRectEmpty();
    after->paintErase = false;
  }
}

namespace {
// Image routines drain the queue through a hook of the base layer, which
// knows nothing of windows; the window layer plugs its drain in at start-up.
const bool g_drainInstalled = [] {
  // The drain delivers only what is queued now and paints each dirty window once.
  SetMessageQueueDrainer([] { PumpPendingMessages(); });
  return true;
}();
}  // namespace

namespace {
void RefreshCommandStates() {
  if (!Sys().commandStates) return;
  std::function<void()> refresh = Sys().commandStates;  // the handler may replace itself
  refresh();
}
}  // namespace

int PumpPendingMessages() {
  System& sys = Sys();
  int delivered = 0;
  // The budget is the queue length at entry, so messages posted by handlers during this call wait
  // for the next pump and a handler that keeps posting cannot keep it running.
  std::size_t budget = sys.queue.size();
  for (std::size_t i = 0; i < budget && !sys.queue.empty(); ++i) {
    MSG msg = sys.queue.front();
    sys.queue.pop_front();
    if (!msg.hwnd) {
      // A message without a window goes nowhere; a quit request stays pending.
      if (msg.message == WM_QUIT) {
        sys.quit = true;
        sys.quitCode = static_cast<int>(msg.wParam);
      }
      continue;
    }
    // Messages for destroyed windows are dropped and not counted; unlike PumpUntilIdle, no
    // PreTranslate or dialog-key step runs here.
    if (!FindState(msg.hwnd)) continue;
    SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    ++delivered;
  }
  // Command states are refreshed once after the messages, then each dirty window is painted once.
  RefreshCommandStates();
  PaintEachOnce();
  PurgeGraveyard();
  return delivered;
}

void PumpUntilIdle() {
  System& sys = Sys();
  // The step cap bounds the loop when handlers keep posting or invalidating.
  constexpr int kMaxSteps = 100000;
  bool statesFresh = false;
  for (int step = 0; step < kMaxSteps; ++step) {
    if (!sys.queue.empty()) {
      statesFresh = false;
      MSG msg = sys.queue.front();
      sys.queue.pop_front();
      if (!msg.hwnd) {
        if (msg.message == WM_QUIT) {
          sys.quit = true;
          sys.quitCode = static_cast<int>(msg.wParam);
        }
        continue;
      }
      // Each queued message passes PreTranslate and the dialog Enter and Esc handling before it is
      // sent.
      if (!FindState(msg.hwnd) || PreTranslate(msg) || HandleDialogKey(msg)) continue;
      SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      continue;
    }
    // Command states are refreshed once each time the queue runs dry, before any painting.
    if (!statesFresh) {
      RefreshCommandStates();
      statesFresh = true;
    }
    HWND h = NextWindowNeedingPaint();
    if (!h) break;
    // One window per step; the loop then checks the queue again, since painting may post.
    DeliverPaint(h);
  }
  // The idle handler runs even when the step cap ended the loop.
  if (sys.idle) {
    std::function<void()> idle = sys.idle;  // the handler may replace itself
    idle();
    // Idle work may change what windows show: paint it now.
    for (int step = 0; step < kMaxSteps; ++step) {
      HWND h = NextWindowNeedingPaint();
      if (!h) break;
      DeliverPaint(h);
    }
  }
  PurgeGraveyard();
}

void SetIdleHandler(std::function<void()> handler) { Sys().idle = std::move(handler); }
void SetCommandStateHandler(std::function<void()> handler) { Sys().commandStates = std::move(handler); }

std::size_t PendingMessageCount() { return Sys().queue.size(); }
bool QuitRequested() { return Sys().quit; }
int QuitExitCode() { return Sys().quitCode; }
void ClearQuitRequest() {
  Sys().quit = false;
  Sys().quitCode = 0;
}

void SetDesktopSize(int width, int height) {
  Sys().desktop = CSize(width, height);
  // The desktop window follows the new size, without repaint.
  if (Sys().desktopWnd && Sys().desktopWnd->m_hWnd)
    Sys().desktopWnd->MoveWindow(0, 0, width, height, FALSE);
}
CSize GetDesktopSize() { return Sys().desktop; }
int WaitCursorCount() { return Sys().waitCount; }

void ResetWindowSystem() {
  System& sys = Sys();
  // Each round climbs from the first window to the root of its parent and owner chain and destroys
  // that, taking descendants and owned windows with it.
  while (!sys.order.empty()) {
    // Top-level windows take their children and owned windows with them.
    HWND h = sys.order.front();
    WindowState* st = FindState(h);
    while (st && (st->parent || st->owner)) st = FindState(st->parent ? st->parent : st->owner);
    DestroyWindowState(st ? st->handle : h);
    if (FindState(h)) sys.windows.erase(h);  // should not happen; never loop forever
    // h is removed each round, so the order list always shrinks.
    sys.order.erase(std::remove(sys.order.begin(), sys.order.end(), h), sys.order.end());
  }
  sys.queue.clear();
  sys.quit = false;
  sys.quitCode = 0;
  sys.capture = nullptr;
  sys.focus = nullptr;
  sys.lockout = nullptr;
  sys.mainWnd = nullptr;
  sys.waitCount = 0;
  sys.desktop = CSize(1920, 1080);
  // The desktop window's record is already gone, so resetting the object only frees it.
  sys.desktopWnd.reset();
  sys.foreground = nullptr;
  sys.idle = nullptr;
  sys.commandStates = nullptr;
  PurgeGraveyard();
}

std::vector<HWND> AllWindows() { return Sys().order; }

CWnd* MouseTarget(CWnd* topLevel, CPoint screenPoint, CPoint* clientPoint) {
  System& sys = Sys();
  HWND target = nullptr;
  // With capture, every mouse point goes to the capture window, even outside it.
  if (sys.capture) {
    target = sys.capture;
  } else {
    if (!topLevel || !topLevel->m_hWnd) return nullptr;
    WindowState* st = FindState(topLevel->m_hWnd);
    // Otherwise the point must lie in a visible, enabled top-level window.
    if (!st || !VisibleChain(st) || !st->enabledSelf()) return nullptr;
    CRect wr;
    topLevel->GetWindowRect(&wr);
    if (!wr.PtInRect(screenPoint)) return nullptr;
    target = st->handle;
    bool descend = true;
    while (descend) {
      descend = false;
      WindowState* cur = FindState(target);
      // Descends into the first child in list order whose screen rect holds the point, skipping
      // hidden and transparent children; the earlier child wins where siblings overlap.
      for (HWND c : cur->children) {
        WindowState* cs = FindState(c);
        if (!cs || !cs->visibleSelf()) continue;
        CRect r;
        CWnd::FromHandle(c)->GetWindowRect(&r);
        if (!r.PtInRect(screenPoint)) continue;
        CWnd* child = CWnd::FromHandle(c);
        if (cs->windowClass->Transparent(*child)) continue;
        if (!cs->enabledSelf()) break;  // the click goes to the parent
        target = c;
        descend = true;
        break;
      }
    }
  }
  CWnd* wnd = CWnd::FromHandle(target);
  // clientPoint receives the point in the target's client coordinates.
  if (clientPoint) {
    *clientPoint = screenPoint;
    wnd->ScreenToClient(clientPoint);
  }
  return wnd;
}

// ---- Window classes ---------------------------------------------------------
LRESULT WindowClass::Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The base class procedure is GenericProc.
  return GenericProc(wnd, message, wParam, lParam);
}

std::unique_ptr<CWnd> WindowClass::MakeWrapper() { return std::make_unique<CWnd>(); }

}  // namespace lumareth::ui

using lumareth::ui::CurrentBackend;
using lumareth::ui::FindState;
using lumareth::ui::Sys;
using lumareth::ui::WindowState;

// ---- Commands -------------------------------------------------------------
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // Update queries match an id range alone and call the update function only with a CCmdUI;
  // commands need both range and code, so an entry for 100 to 110 with code 0 takes a menu command
  // 105 but not a control notification with code 1.
  if (nCode == CN_UPDATE_COMMAND_UI) {
    for (const UpdateEntry& e : updates_) {
      if (nID >= e.first && nID <= e.last) {
        if (pCmdUI) e.fn(pCmdUI);
        return TRUE;
      }
    }
    return FALSE;
  }
  for (const CommandEntry& e : commands_) {
    if (nID >= e.first && nID <= e.last && e.code == static_cast<UINT>(nCode)) {
      // With a command UI the caller only asks whether a handler exists.
      if (!pCmdUI) e.fn(nID);
      return TRUE;
    }
  }
  return FALSE;
}

void CCmdTarget::BeginWaitCursor() { ::BeginWaitCursor(); }
void CCmdTarget::EndWaitCursor() { ::EndWaitCursor(); }

CommandState QueryCommandState(CCmdTarget& target, UINT id) {
  // Two probes: a command query whose CCmdUI keeps the handler from running, and an update query.
  CommandState state;
  CCmdUI probe(id);
  state.hasHandler = target.OnCmdMsg(id, CN_COMMAND, &probe) != FALSE;
  CCmdUI ui(id);
  state.hasUpdate = target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui) != FALSE;
  // Without an update handler, enabled means a command handler exists; check and text keep the
  // CCmdUI defaults when no update handler ran.
  state.enabled = state.hasUpdate ? ui.enabled : state.hasHandler;
  state.check = ui.check;
  state.text = ui.text;
  state.textChanged = ui.textChanged;
  return state;
}

bool DispatchCommand(CCmdTarget& target, UINT id) {
  CommandState state = QueryCommandState(target, id);
  // Runs the handler only when it exists and is enabled.
  if (!state.enabled || !state.hasHandler) return false;
  // Returns true even when the handler throws: bad_alloc shows a fixed out-of-memory message,
  // other std exceptions show what(), and anything else passes through.
  try {
    target.OnCmdMsg(id, CN_COMMAND, nullptr);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("メモリが不足しています。", MB_ICONEXCLAMATION);
  } catch (const std::exception& e) {
    AfxMessageBox(e.what(), MB_ICONEXCLAMATION);
  }
  return true;
}

// ---- CWnd -------------------------------------------------------------------
CWnd::CWnd() = default;

CWnd::~CWnd() {
  WindowState* st = State();
  if (!st) return;
  // From here on messages must not reach this object's handlers.
  notifies_.clear();
  messages_.clear();
  st->attached.erase(std::remove(st->attached.begin(), st->attached.end(), this), st->attached.end());
  // The object is detached before destruction, so WM_DESTROY goes to the class procedure rather
  // than to this object.
  if (st->wnd == this) st->wnd = nullptr;
  // Only the object that created the window destroys it; a subclassing object or wrapper just
  // detaches.
  if (st->creator == this) {
    st->creator = nullptr;
    lumareth::ui::DestroyWindowState(m_hWnd);
  }
  m_hWnd = nullptr;
}

WindowState* CWnd::State() const { return FindState(m_hWnd); }

CWnd* CWnd::FromHandle(HWND hWnd) {
  WindowState* st = FindState(hWnd);
  if (!st) return nullptr;
  // The attached object comes first; otherwise one wrapper per window, made by the class on first
  // ask and owned by the record, so repeated calls give the same pointer.
  if (st->wnd) return st->wnd;
  if (!st->wrapper) {
    st->wrapper = st->windowClass->MakeWrapper();
    st->wrapper->m_hWnd = hWnd;
    st->attached.push_back(st->wrapper.get());
  }
  return st->wrapper.get();
}

BOOL CWnd::Create(const char* className, const std::string& windowName, DWORD style,
                  const CRect& rect, CWnd* pParentWnd, UINT nID) {
  // An object holds at most one window at a time.
  if (m_hWnd) return FALSE;
  HWND h = lumareth::ui::CreateWindowState(className ? className : "", windowName, style, rect,
                                           pParentWnd ? pParentWnd->m_hWnd : nullptr, nID, this);
  return h ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(const char* className, const std::string& windowName, DWORD style,
                    const CRect& rect, CWnd* pOwner) {
  // WS_CHILD is stripped so the window is always top-level with id 0, owned by pOwner's top-level
  // ancestor.
  return Create(className, windowName, style & ~WS_CHILD, rect, pOwner, 0);
}

BOOL CWnd::DestroyWindow() {
  if (!State()) return FALSE;
  lumareth::ui::DestroyWindowState(m_hWnd);
  return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  WindowState* st = FindState(hWnd);
  if (!st || m_hWnd) return FALSE;
  // Takes over delivery while creator stays, so the window still dies with its creator.
  m_hWnd = hWnd;
  st->wnd = this;
  st->attached.push_back(this);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  CWnd* item = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
  return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  WindowState* st = State();
  HWND h = m_hWnd;
  if (!st) return nullptr;
  st->attached.erase(std::remove(st->attached.begin(), st->attached.end(), this), st->attached.end());
  // Delivery goes back to the creator, or to the class procedure when there is none.
  if (st->wnd == this) st->wnd = st->creator;
  m_hWnd = nullptr;
  return h;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  CWnd* item = GetDlgItem(nID);
  // A missing item gives 0.
  return item ? item->SendMessage(message, wParam, lParam) : 0;
}

int CWnd::GetDlgCtrlID() const {
  WindowState* st = State();
  return st ? static_cast<int>(st->id) : 0;
}
void CWnd::SetDlgCtrlID(int nID) {
  if (WindowState* st = State()) st->id = static_cast<UINT>(nID);
}

CWnd* CWnd::GetDlgItem(int nID) const {
  WindowState* st = State();
  if (!st) return nullptr;
  // Searches direct children only; the first with the id wins.
  for (HWND c : st->children) {
    WindowState* cs = FindState(c);
    if (cs && static_cast<int>(cs->id) == nID) return FromHandle(c);
  }
  return nullptr;
}

CWnd* CWnd::GetParent() const {
  WindowState* st = State();
  if (!st) return nullptr;
  // A top-level window answers with its owner; GetOwner falls back the other way.
  return FromHandle(st->parent ? st->parent : st->owner);
}

CWnd* CWnd::GetOwner() const {
  WindowState* st = State();
  if (!st) return nullptr;
  return FromHandle(st->owner ? st->owner : st->parent);
}

CWnd* CWnd::GetTopLevelParent() const {
  WindowState* st = State();
  if (!st) return nullptr;
  while (st->parent) st = FindState(st->parent);
  return FromHandle(st->handle);
}

std::vector<CWnd*> CWnd::GetChildren() const {
  std::vector<CWnd*> result;
  if (WindowState* st = State())
    for (HWND c : st->children) result.push_back(FromHandle(c));
  return result;
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
  // A window is not its own child; any descendant counts, not only direct children.
  if (!pWnd || !pWnd->m_hWnd || pWnd->m_hWnd == m_hWnd) return FALSE;
  return lumareth::ui::InSubtree(pWnd->m_hWnd, m_hWnd) ? TRUE : FALSE;
}

BOOL CWnd::IsWindow() const { return State() ? TRUE : FALSE; }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  WindowState* st = State();
  WindowState* np = pWndNewParent ? pWndNewParent->State() : nullptr;
  // Only a child can move, and never under itself or one of its descendants, which would make a
  // cycle.
  if (!st || !st->parent || !np || np == st || lumareth::ui::InSubtree(np->handle, st->handle)) return nullptr;
  HWND old = st->parent;
  if (WindowState* op = FindState(old)) {
    if (lumareth::ui::VisibleChain(st)) lumareth::ui::InvalidateParentArea(st, st->rect);
    auto& oc = op->children;
    oc.erase(std::remove(oc.begin(), oc.end(), m_hWnd), oc.end());
  }
  // The rect is kept, so the window sits at the same offset inside its new parent; the old parent
  // is returned.
  st->parent = np->handle;
  np->children.push_back(m_hWnd);
  lumareth::ui::InvalidateTree(st);
  CurrentBackend().WindowMoved(this);
  return FromHandle(old);
}

BOOL CWnd::SetForegroundWindow() {
  WindowState* st = State();
  // Only top-level windows can be foreground.
  if (!st || st->parent) return FALSE;
  Sys().foreground = m_hWnd;
  CurrentBackend().WindowRaised(this);
  return TRUE;
}

CWnd* CWnd::GetForegroundWindow() { return FromHandle(Sys().foreground); }

void CWnd::DragAcceptFiles(BOOL bAccept) {
  if (WindowState* st = State()) st->acceptsFiles = bAccept != FALSE;
}

BOOL CWnd::AcceptsDroppedFiles() const {
  WindowState* st = State();
  return st && st->acceptsFiles ? TRUE : FALSE;
}

void CWnd::SetWindowText(const std::string& text) {
  // The text goes as a UTF-8 pointer that is valid only during the send.
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
std::string CWnd::GetWindowText() const {
  std::string text;
  SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
  return text;
}
int CWnd::GetWindowTextLength() const { return static_cast<int>(SendMessage(WM_GETTEXTLENGTH)); }
void CWnd::SetDlgItemText(int nID, const std::string& text) {
  if (CWnd* item = GetDlgItem(nID)) item->SetWindowText(text);
}
std::string CWnd::GetDlgItemText(int nID) const {
  CWnd* item = GetDlgItem(nID);
  return item ? item->GetWindowText() : std::string();
}
void CWnd::SetDlgItemInt(int nID, int value) { SetDlgItemText(nID, std::to_string(value)); }

DWORD CWnd::GetStyle() const {
  WindowState* st = State();
  return st ? st->style : 0;
}
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT /*flags*/) {
  WindowState* st = State();
  if (!st) return FALSE;
  DWORD old = st->style;
  // Returns TRUE only when the style changed, with no repaint or message: style 0x10010000 with
  // WS_VISIBLE removed gives 0x00010000 and TRUE.
  st->style = (st->style & ~remove) | add;
  return old != st->style ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  WindowState* st = State();
  if (!st) return FALSE;
  // Any command other than SW_HIDE shows; the result says whether it was visible before.
  bool was = st->visibleSelf();
  if (nCmdShow == SW_HIDE) {
    if (!was) return FALSE;
    // The covered parent area is invalidated while the window still counts as visible.
    if (lumareth::ui::VisibleChain(st)) lumareth::ui::InvalidateParentArea(st, st->rect);
    st->style &= ~WS_VISIBLE;
    SendMessage(WM_SHOWWINDOW, FALSE, 0);
    CurrentBackend().WindowShown(this, false);
    return TRUE;
  }
  if (nCmdShow == SW_SHOWMAXIMIZED && !st->parent) {
    CSize d = Sys().desktop;
    MoveWindow(0, 0, d.cx, d.cy, FALSE);
    // The WM_MOVE and WM_SIZE handlers may destroy the window, so the state is looked up again.
    st = State();
    if (!st) return FALSE;
  }
  if (!was) {
    st->style |= WS_VISIBLE;
    // Showing invalidates the whole subtree, since nothing was painted while hidden.
    lumareth::ui::InvalidateTree(st);
    SendMessage(WM_SHOWWINDOW, TRUE, 0);
    CurrentBackend().WindowShown(this, true);
    CurrentBackend().PaintRequested(this);
  }
  return was ? TRUE : FALSE;
}

// The ancestry test holds for a null state, so State() is checked as well.
BOOL CWnd::IsWindowVisible() const { return lumareth::ui::VisibleChain(State()) && State() ? TRUE : FALSE; }

BOOL CWnd::EnableWindow(BOOL bEnable) {
  WindowState* st = State();
  if (!st) return FALSE;
  // Returns TRUE when the window was disabled before.
  bool wasDisabled = !st->enabledSelf();
  if (bEnable)
    st->style &= ~WS_DISABLED;
  else
    st->style |= WS_DISABLED;
  // WM_ENABLE and the backend report only a real change: disabled before and now enabled, or the
  // reverse.
  if (wasDisabled == (bEnable != FALSE)) {
    SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    CurrentBackend().WindowEnabled(this, bEnable != FALSE);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
  WindowState* st = State();
  return st && st->enabledSelf() ? TRUE : FALSE;
}

void CWnd::GetWindowRect(CRect* rect) const {
  WindowState* st = State();
  if (!rect) return;
  if (!st) {
    rect->SetRectEmpty();
    return;
  }
  // There is no frame, so window and client rect share one size.
  CPoint o = lumareth::ui::ClientOrigin(st);
  *rect = CRect(o, st->rect.Size());
}

void CWnd::GetClientRect(CRect* rect) const {
  WindowState* st = State();
  if (!rect) return;
  *rect = st ? CRect(0, 0, st->rect.Width(), st->rect.Height()) : CRect();
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL bRepaint) {
  WindowState* st = State();
  if (!st) return;
  CRect old = st->rect;
  // Negative sizes become zero; an unchanged rect does nothing.
  CRect now(x, y, x + (width < 0 ? 0 : width), y + (height < 0 ? 0 : height));
  if (old == now) return;
  st->rect = now;
  // The surface is rebuilt only on a size change, keeping the overlapping pixels.
  if (st->surface && (old.Size() != now.Size())) {
    st->surface = lumareth::ui::MakeSurface(*this, st, st->surface.get());
    SurfaceChanged();
  }
  // The update region never reaches beyond the window.
  CRect client(0, 0, now.Width(), now.Height());
  if (!st->update.IsRectEmpty() && !st->update.IntersectRect(st->update, client)) st->update.SetRectEmpty();
  CurrentBackend().WindowMoved(this);
  // Positions pack into 16 bits each and come back sign-extended, so MAKELPARAM(-5, 20) reaches
  // OnMove as -5 and 20.
  if (old.TopLeft() != now.TopLeft()) SendMessage(WM_MOVE, 0, MAKELPARAM(now.left, now.top));
  if (old.Size() != now.Size()) SendMessage(WM_SIZE, 0, MAKELPARAM(now.Width(), now.Height()));
  // WM_MOVE and WM_SIZE handlers may destroy the window, so the state is read again.
  st = State();
  if (!st || !bRepaint) return;
  // With repaint, the window itself and its old and new areas in the parent are invalidated.
  InvalidateRect(nullptr, TRUE);
  if (lumareth::ui::VisibleChain(st)) {
    lumareth::ui::InvalidateParentArea(st, old);
    lumareth::ui::InvalidateParentArea(st, now);
  }
}

void CWnd::MoveWindow(const CRect& rect, BOOL bRepaint) {
  MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), bRepaint);
}

void CWnd::ClientToScreen(CPoint* point) const {
  CPoint o = lumareth::ui::ClientOrigin(State());
  point->x += o.x;
  point->y += o.y;
}
void CWnd::ClientToScreen(CRect* rect) const {
  CPoint o = lumareth::ui::ClientOrigin(State());
  rect->OffsetRect(o.x, o.y);
}
void CWnd::ScreenToClient(CPoint* point) const {
  CPoint o = lumareth::ui::ClientOrigin(State());
  point->x -= o.x;
  point->y -= o.y;
}
void CWnd::ScreenToClient(CRect* rect) const {
  CPoint o = lumareth::ui::ClientOrigin(State());
  rect->OffsetRect(-o.x, -o.y);
}

void CWnd::InvalidateRect(const CRect* rect, BOOL bErase) {
  WindowState* st = State();
  if (!st) return;
  // A null rect means the whole client area; parts outside are clipped away and an empty result
  // changes nothing.
  CRect client(0, 0, st->rect.Width(), st->rect.Height());
  CRect r = client;
  if (rect && !r.IntersectRect(*rect, client)) return;
  if (r.IsRectEmpty()) return;
  // The region is one rectangle, the union of old and new: (0,0,10,10) then (90,90,100,100) marks
  // (0,0,100,100). Erase stays set until painted.
  st->update.UnionRect(st->update, r);
  st->erase = st->erase || bErase != FALSE;
  CurrentBackend().PaintRequested(this);
}

void CWnd::ValidateRect(const CRect* rect) {
  WindowState* st = State();
  if (!st) return;
  // The region is kept as one rectangle: validating part of it leaves it.
  CRect covered;
  // Null validates all; otherwise only a rect covering the whole update rect clears it, so
  // validating (0,0,50,50) of an update (0,0,100,100) leaves it.
  if (!rect || (covered.IntersectRect(*rect, st->update) && covered == st->update)) {
    st->update.SetRectEmpty();
    st->erase = false;
  }
}

BOOL CWnd::GetUpdateRect(CRect* rect, BOOL /*bErase*/) const {
  WindowState* st = State();
  if (!st) return FALSE;
  if (rect) *rect = st->update;
  return st->update.IsRectEmpty() ? FALSE : TRUE;
}

void CWnd::UpdateWindow() {
  WindowState* st = State();
  // Paints at once, but only a visible, not-destroying window with a non-empty update rect.
  if (lumareth::ui::NeedsPaint(st)) lumareth::ui::DeliverPaint(m_hWnd);
}

void CWnd::BeginPaint(PAINTSTRUCT* ps) {
  WindowState* st = State();
  if (!st) return;
  // Merges any pending update into the paint rect, so BeginPaint outside DeliverPaint also paints
  // and validates.
  if (!st->update.IsRectEmpty()) {
    st->paintRect.UnionRect(st->paintRect, st->update);
    st->paintErase = st->paintErase || st->erase;
    st->update.SetRectEmpty();
    st->erase = false;
  }
  // The erase flag is used up here: WM_ERASEBKGND is sent at most once per paint.
  bool erase = st->paintErase;
  st->paintErase = false;
  if (ps) {
    ps->rcPaint = st->paintRect;
    ps->fErase = erase ? TRUE : FALSE;
  }
  if (erase) {
    LRESULT erased = SendMessage(WM_ERASEBKGND, 0, 0);
    // fErase ends TRUE only when the erase handler returned 0, telling the painter to erase
    // itself.
    if (ps) ps->fErase = erased ? FALSE : TRUE;
  }
}

void CWnd::EndPaint(PAINTSTRUCT* /*ps*/) {}

RasterSurface* CWnd::GetSurface() {
  WindowState* st = State();
  if (!st) return nullptr;
  // Made lazily on first ask, in the class background.
  if (!st->surface) st->surface = lumareth::ui::MakeSurface(*this, st, nullptr);
  return st->surface.get();
}

namespace {

// A context handed out by GetDC. It holds a change batch open on the
// surface it draws into, so that a preview written pixel by pixel reaches
// the backend as one change when the context is given back. A context never
// given back lives as long as its window and, going away with it, closes its
// batch without a report.
class WindowDC : public CDC {
 public:
  explicit WindowDC(std::shared_ptr<RasterSurface> surface) : surface_(std::move(surface)) {
    // Attached at the origin over the whole surface; the batch opens as the context is made.
    AttachSurface(surface_, CPoint(0, 0), surface_->Bounds());
    surface_->BeginChangeBatch();
  }
  ~WindowDC() override {
    if (open_) surface_->EndChangeBatch(false);
  }
  // Ends the batch: the changes made since it began are reported together
  // once no other context of the surface is still out.
  void Release() {
    // Runs at most once, so the destructor does not end the batch a second time.
    if (!open_) return;
    open_ = false;
    surface_->EndChangeBatch();
  }

 private:
  std::shared_ptr<RasterSurface> surface_;
  bool open_ = true;
};

}  // namespace

CDC* CWnd::GetDC() {
  WindowState* st = State();
  if (!st) return nullptr;
  GetSurface();
  // Each call makes a new context owned by the window's record; unreleased, it lives until that
  // record is freed.
  st->dcs.push_back(std::make_unique<WindowDC>(st->surface));
  return st->dcs.back().get();
}

int CWnd::ReleaseDC(CDC* pDC) {
  WindowState* st = State();
  // Returns 1 only for a context this window handed out; any other pointer gives 0 and is left
  // alone.
  if (!st || !pDC) return 0;
  for (auto it = st->dcs.begin(); it != st->dcs.end(); ++it) {
    if (it->get() == pDC) {
      // Out of the list before the report, which reaches the backend.
      std::unique_ptr<CDC> dc = std::move(*it);
      st->dcs.erase(it);
      // Every entry in dcs comes from GetDC, so the cast to WindowDC holds.
      static_cast<WindowDC&>(*dc).Release();
      return 1;
    }
  }
  return 0;
}

CPaintDC::CPaintDC(CWnd* pWnd) : wnd_(pWnd) {
  wnd_->BeginPaint(&m_ps);
  if (WindowState* st = wnd_->State()) {
    wnd_->GetSurface();
    // The context spans the whole surface, not just the paint rect.
    AttachSurface(st->surface, CPoint(0, 0), st->surface->Bounds());
  }
}

CPaintDC::~CPaintDC() { wnd_->EndPaint(&m_ps); }

CClientDC::CClientDC(CWnd* pWnd) {
  // No BeginPaint here, so the update rect stays as it is.
  if (WindowState* st = pWnd ? pWnd->State() : nullptr) {
    pWnd->GetSurface();
    AttachSurface(st->surface, CPoint(0, 0), st->surface->Bounds());
  }
}

void CWnd::SurfaceChanged() { CurrentBackend().SurfaceChanged(this); }

CWnd* CWnd::SetCapture() {
  auto& sys = Sys();
  HWND old = sys.capture;
  if (!State()) return FromHandle(old);
  sys.capture = m_hWnd;
  // The old holder hears WM_CAPTURECHANGED with the new handle; setting capture again on the same
  // window sends nothing but still tells the backend.
  if (old && old != m_hWnd) ::SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
  CurrentBackend().CaptureChanged(this);
  return FromHandle(old);
}

CWnd* CWnd::GetCapture() { return FromHandle(Sys().capture); }

CWnd* CWnd::SetFocus() {
  auto& sys = Sys();
  HWND old = sys.focus;
  // Setting focus to the focused window, or from a dead object, does nothing.
  if (!State() || old == m_hWnd) return FromHandle(old);
  sys.focus = m_hWnd;
  if (old) ::SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(m_hWnd), 0);
  // WM_SETFOCUS is sent only if the WM_KILLFOCUS handler left the focus here.
  if (sys.focus == m_hWnd) SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return FromHandle(old);
}

CWnd* CWnd::GetFocus() { return FromHandle(Sys().focus); }

void CWnd::CheckDlgButton(int nID, UINT nCheck) { SendDlgItemMessage(nID, BM_SETCHECK, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nID) const {
  return static_cast<UINT>(SendDlgItemMessage(nID, BM_GETCHECK));
}
void CWnd::CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) {
  for (CWnd* c : GetChildren()) {
    int id = c->GetDlgCtrlID();
    // Every child in the id range is set, only nIDCheck checked; an nIDCheck outside the range
    // unchecks all of them.
    if (id >= nIDFirst && id <= nIDLast) c->SendMessage(BM_SETCHECK, id == nIDCheck ? BST_CHECKED : BST_UNCHECKED);
  }
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return lumareth::ui::CallClassProc(m_hWnd, message, wParam, lParam);
}

// Replays the message SendMessage saved, so a handler that calls its base keeps class behaviour.
LRESULT CWnd::Default() { return DefWindowProc(current_.message, current_.wParam, current_.lParam); }

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) { return CCmdTarget::OnCmdMsg(nID, nCode, pCmdUI); }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  // lParam 0 means a command not from a control; FALSE without a handler lets it fall to
  // DefWindowProc.
  if (lParam == 0) {
    // A menu item, accelerator or the program: the update handler decides.
    if (!QueryCommandState(*this, id).hasHandler) return FALSE;
    DispatchCommand(*this, id);
    return TRUE;
  }
  // A control's notification; ignored while this window's data exchange runs.
  if (Sys().lockout && Sys().lockout == m_hWnd) return TRUE;
  // A control's notification goes to the command table with the control's own code.
  return OnCmdMsg(id, code, nullptr);
}

BOOL CWnd::OnNotify(WPARAM /*wParam*/, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  if (Sys().lockout && Sys().lockout == m_hWnd) return TRUE;
  // Matches control id and code, first entry winning; pResult becomes the send's result, so a
  // nonzero value refuses a UDN_DELTAPOS move.
  for (const NotifyEntry& e : notifies_) {
    if (e.id == header->idFrom && e.code == header->code) {
      e.fn(header, pResult);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  for (const MessageEntry& e : messages_) {
    // A table entry replaces the virtual handler for its message entirely.
    if (e.message == message) {
      *pResult = e.fn(wParam, lParam);
      return TRUE;
    }
  }
  CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  UINT flags = static_cast<UINT>(wParam);
  switch (message) {
    case WM_COMMAND:
      if (!OnCommand(wParam, lParam)) return FALSE;
      *pResult = 0;
      return TRUE;
    case WM_NOTIFY: {
      LRESULT r = 0;
      if (!OnNotify(wParam, lParam, &r)) return FALSE;
      *pResult = r;
      return TRUE;
    }
    case WM_CREATE: *pResult = OnCreate(); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_ERASEBKGND: *pResult = OnEraseBkgnd(); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    // Width and height come as unsigned words, while WM_MOVE positions are sign-extended.
    case WM_SIZE: OnSize(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); return TRUE;
    case WM_MOVE: OnMove(point.x, point.y); return TRUE;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, point); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp(flags, point); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, point); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp(flags, point); return TRUE;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, point); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(flags, point); return TRUE;
    case WM_KEYDOWN: OnKeyDown(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); return TRUE;
    case WM_KEYUP: OnKeyUp(flags, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))); return TRUE;
    case WM_HSCROLL: OnHScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(lumareth::ui::ToHwnd(lParam))); return TRUE;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(lumareth::ui::ToHwnd(lParam))); return TRUE;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(lumareth::ui::ToHwnd(lParam))); return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_DROPFILES:
      // A null file list is ignored but still counts as handled.
      if (lParam) OnDropFiles(*reinterpret_cast<const std::vector<std::string>*>(lParam));
      return TRUE;
    default: return FALSE;
  }
}

// Each default handler passes the saved current message to the class procedure.
int CWnd::OnCreate() { return static_cast<int>(Default()); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd() { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnClose() { Default(); }

// ---- Free functions ---------------------------------------------------------
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* st = FindState(hWnd);
  // A dead handle gives 0 without any call.
  if (!st) return 0;
  auto& sys = Sys();
  ++sys.depth;
  LRESULT result = 0;
  if (CWnd* wnd = st->wnd) {
    // current_ is saved and restored so a nested send to the same window leaves Default replaying
    // the outer message.
    MSG saved = wnd->current_;
    wnd->current_ = MSG{hWnd, message, wParam, lParam};
    result = wnd->WindowProc(message, wParam, lParam);
    // The object may be gone with its window; only then is nothing restored.
    if (WindowState* after = FindState(hWnd); after && after->wnd == wnd) wnd->current_ = saved;
  } else {
    // Without an attached object, the class procedure runs through the wrapper.
    result = st->windowClass->Proc(*CWnd::FromHandle(hWnd), message, wParam, lParam);
  }
  --sys.depth;
  lumareth::ui::PurgeGraveyard();
  return result;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null handle is allowed and queued, and a WM_QUIT posted there sets the quit flag when
  // pumped; a dead handle fails.
  if (hWnd && !FindState(hWnd)) return FALSE;
  Sys().queue.push_back(MSG{hWnd, message, wParam, lParam});
  // PaintRequested goes to the backend only for a live target window.
  if (CWnd* wnd = CWnd::FromHandle(hWnd)) CurrentBackend().PaintRequested(wnd);
  return TRUE;
}

void PostQuitMessage(int nExitCode) {
  // Sets the flag directly rather than queueing, so quit is seen without a pump.
  Sys().quit = true;
  Sys().quitCode = nExitCode;
}

BOOL IsWindow(HWND hWnd) { return FindState(hWnd) ? TRUE : FALSE; }

BOOL ReleaseCapture() {
  auto& sys = Sys();
  HWND old = sys.capture;
  sys.capture = nullptr;
  // Always TRUE; the message and backend report happen only when some window held capture.
  if (old) {
    ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    CurrentBackend().CaptureChanged(nullptr);
  }
  return TRUE;
}

CWnd* GetDesktopWindow() {
  auto& sys = Sys();
  // Made on first use and again after its window is destroyed, spanning the desktop size.
  if (!sys.desktopWnd || !sys.desktopWnd->m_hWnd) {
    sys.desktopWnd = std::make_unique<CWnd>();
    sys.desktopWnd->Create("#32769", "", WS_POPUP, CRect(0, 0, sys.desktop.cx, sys.desktop.cy), nullptr, 0);
  }
  return sys.desktopWnd.get();
}

CWnd* AfxGetMainWnd() { return Sys().mainWnd; }
void AfxSetMainWnd(CWnd* wnd) { Sys().mainWnd = wnd; }

void BeginWaitCursor() {
  // The backend hears only on the first Begin and on the End that brings the count back to 0.
  if (Sys().waitCount++ == 0) CurrentBackend().WaitCursorChanged(true);
}

void EndWaitCursor() {
  // An End at count zero is ignored, so the count never goes negative.
  if (Sys().waitCount == 0) return;
  if (--Sys().waitCount == 0) CurrentBackend().WaitCursorChanged(false);
}

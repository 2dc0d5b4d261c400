/*
 * Keeps the toolbar resource registry and the string lookup, and implements the control bars and
 * the static splitter on the window layer. CreateBar passes only the window bits of the style to
 * Create and registers the bar with a frame parent; the destructor unregisters it. Toolbars build
 * their buttons from a registered resource, lay them out along the docking side, take enabled and
 * checked states from update handlers, and send a click to the docking frame on release. Rebars
 * place bands side by side behind grippers, dialog bars forward control notifications to the
 * frame, and the splitter sizes one row of columns from the left.
 */
#include "platform/ui/bars.h"

#include <algorithm>
#include <map>

#include "platform/ui/dialog.h"
#include "platform/ui/window_state.h"

namespace lumareth::ui {
namespace {

// A function-local static, so the registry exists on first use whatever the order of static
// initialisation.
std::map<UINT, ToolBarResource>& ToolBars() {
  static std::map<UINT, ToolBarResource> toolbars;
  return toolbars;
}
StringLookup g_lookup = nullptr;

// The window styles of a bar's style word; the rest are bar styles.
constexpr DWORD kWindowBits = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DISABLED;

}  // namespace

// Registering an id again overwrites the earlier resource.
void RegisterToolBarResource(const ToolBarResource& resource) { ToolBars()[resource.id] = resource; }
const ToolBarResource* FindToolBarResource(UINT id) {
  auto it = ToolBars().find(id);
  return it == ToolBars().end() ? nullptr : &it->second;
}
void SetStringLookup(StringLookup lookup) { g_lookup = lookup; }
// Until a lookup is installed every id yields an empty string, so prompts and tips are empty.
std::string LookupString(UINT id) { return g_lookup ? g_lookup(id) : std::string(); }

}  // namespace lumareth::ui

using namespace lumareth::ui;

// ---- Control bar ------------------------------------------------------------------
CControlBar::~CControlBar() {
  // Unregisters from the frame found by walking up the parents, so the frame's bar list no longer
  // holds this bar once it is gone.
  if (CFrameWnd* frame = GetDockingFrame()) frame->RemoveControlBar(this);
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  // Walks up only while the current window is a child, so a bar inside a rebar still finds the
  // frame above it, and a non-frame top-level window ends the search with null.
  for (CWnd* w = GetParent(); w; w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr)
    if (auto* frame = dynamic_cast<CFrameWnd*>(w)) return frame;
  return nullptr;
}

BOOL CControlBar::CreateBar(const char* className, CWnd* parent, DWORD style, UINT nID) {
  barStyle_ = style;
  // Only the window bits of `style` reach Create, with WS_CHILD forced, while the CBRS_* bits stay
  // in barStyle_. The window starts with an empty rect until something moves it.
  if (!Create(className, "", (style & kWindowBits) | WS_CHILD, CRect(0, 0, 0, 0), parent, nID)) return FALSE;
  // Only a frame parent registers the bar, so a bar created inside a rebar is not registered
  // directly.
  if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) frame->AddControlBar(this);
  return TRUE;
}

// The base bar asks for no space.
CSize CControlBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/) { return CSize(0, 0); }

// ---- Toolbar ------------------------------------------------------------------------
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  ctrlStyle_ = dwCtrlStyle;
  borders_ = rcBorders;
  return CreateBar("ToolbarWindow32", pParentWnd, dwStyle, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  const ToolBarResource* res = FindToolBarResource(nIDResource);
  if (!res) return FALSE;
  // Separators (id 0) take no image, so the image count must equal the number of non-zero ids:
  // buttons {1, 0, 2} need exactly two images.
  std::size_t imagesNeeded = static_cast<std::size_t>(std::count_if(res->buttons.begin(), res->buttons.end(),
                                                                    [](UINT id) { return id != 0; }));
  if (res->images.size() != imagesNeeded) return FALSE;
  buttons_.clear();
  std::size_t image = 0;
  for (UINT id : res->buttons) {
    Button b;
    b.id = id;
    if (id != 0) {
      b.image = res->images[image++];
      // Each image must hold 16 x 15 = 240 pixels.
      if (b.image.size() != static_cast<std::size_t>(kToolImageWidth * kToolImageHeight)) return FALSE;
    }
    buttons_.push_back(std::move(b));
  }
  LayoutButtons();
  Invalidate();
  return TRUE;
}

bool CToolBar::Vertical() const { return (barStyle_ & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0; }

// Buttons are placed from the top-left border outward, each 23 pixels along a row or 22 down a
// column, and each separator takes 8. For example, horizontal with no rcBorders: a button at x
// 2..25, a separator at 25..33, the next button at 33..56.
void CToolBar::LayoutButtons() {
  int x = kToolBarBorder + borders_.left;
  int y = kToolBarBorder + borders_.top;
  for (Button& b : buttons_) {
    int size = b.id == 0 ? kToolSeparatorSize : (Vertical() ? kToolButtonHeight : kToolButtonWidth);
    if (Vertical()) {
      b.rect = CRect(x, y, x + kToolButtonWidth, y + size);
      y += size;
    } else {
      b.rect = CRect(x, y, x + size, y + kToolButtonHeight);
      x += size;
    }
  }
}

// Sums the same lengths as LayoutButtons and adds the border at both ends plus rcBorders, and the
// cross size is one button plus both borders. For example, horizontal {1, 0, 2} gives 23 + 8 + 23
// + 4 = 58 wide and 22 + 4 = 26 high.
CSize CToolBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/) {
  int length = 0;
  for (const Button& b : buttons_)
    length += b.id == 0 ? kToolSeparatorSize : (Vertical() ? kToolButtonHeight : kToolButtonWidth);
  int across = (Vertical() ? kToolButtonWidth : kToolButtonHeight) + 2 * kToolBarBorder;
  if (Vertical())
    return CSize(across + borders_.left + borders_.right, length + 2 * kToolBarBorder + borders_.top + borders_.bottom);
  return CSize(length + 2 * kToolBarBorder + borders_.left + borders_.right, across + borders_.top + borders_.bottom);
}

int CToolBar::CommandToIndex(UINT nID) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].id == nID && nID != 0) return static_cast<int>(i);
  return -1;
}

std::string CToolBar::GetButtonPrompt(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size()) || buttons_[index].id == 0) return std::string();
  std::string text = LookupString(buttons_[index].id);
  // The string is "prompt\ntip": the prompt is the text before the first newline, or the whole
  // text when there is none.
  return text.substr(0, text.find('\n'));
}

std::string CToolBar::GetButtonTip(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size()) || buttons_[index].id == 0) return std::string();
  std::string text = LookupString(buttons_[index].id);
  std::size_t nl = text.find('\n');
  // With no newline there is no tip.
  return nl == std::string::npos ? std::string() : text.substr(nl + 1);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget) {
  if (!pTarget) return;
  bool changed = false;
  for (Button& b : buttons_) {
    if (b.id == 0) continue;
    CommandState s = QueryCommandState(*pTarget, b.id);
    // Any non-zero check value counts as checked.
    bool checked = s.check != 0;
    // Only a real change repaints and notifies the backend, so repeated idle calls with unchanged
    // states do neither.
    if (s.enabled != b.enabled || checked != b.checked) {
      b.enabled = s.enabled;
      b.checked = checked;
      changed = true;
    }
  }
  if (changed) {
    Invalidate(FALSE);
    CurrentBackend().ControlChanged(this);
  }
}

int CToolBar::HitTest(CPoint point) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].id != 0 && buttons_[i].rect.PtInRect(point)) return static_cast<int>(i);
  return -1;
}

void CToolBar::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  int hit = HitTest(point);
  // A press on a disabled button or on empty space records nothing and takes no capture. Capture
  // keeps the release coming here even when the pointer has left the bar.
  pressed_ = (hit >= 0 && buttons_[hit].enabled) ? hit : -1;
  if (pressed_ >= 0) SetCapture();
}

void CToolBar::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
  // The press is cleared and capture released before any early return, so any release ends the
  // press.
  int pressed = pressed_;
  pressed_ = -1;
  if (GetCapture() == this) ReleaseCapture();
  // The command is sent only when the release lands on the button that was pressed; dragging off
  // cancels it.
  if (pressed < 0 || HitTest(point) != pressed) return;
  // The command goes to the frame as a menu's would: the update handler
  // decides at this moment whether it runs.
  if (CFrameWnd* frame = GetDockingFrame()) frame->SendMessage(WM_COMMAND, buttons_[pressed].id, 0);
}

void CToolBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  // Layout depends only on the bar style and borders, so laying out again here picks up a side
  // changed through SetBarStyle.
  LayoutButtons();
}

void CToolBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(240, 240, 240));
  for (const Button& b : buttons_) {
    if (b.id == 0) continue;
    // A checked button gets a light blue background behind its image.
    if (b.checked) dc.FillSolidRect(&b.rect, RGB(200, 220, 240));
    // The image is centred in its button: in a 23 x 22 button it starts 3 pixels in from the left
    // ((23 - 16) / 2) and 3 pixels down ((22 - 15) / 2).
    int ox = b.rect.left + (b.rect.Width() - kToolImageWidth) / 2;
    int oy = b.rect.top + (b.rect.Height() - kToolImageHeight) / 2;
    for (int y = 0; y < kToolImageHeight; ++y)
      for (int x = 0; x < kToolImageWidth; ++x) {
        COLORREF c = b.image[static_cast<std::size_t>(y * kToolImageWidth + x)];
        if (!b.enabled) {
          // Disabled buttons show their image in light grey.
          int grey = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
          grey = 160 + grey * 80 / 255;
          c = RGB(grey, grey, grey);
        }
        dc.SetPixel(ox + x, oy + y, c);
      }
  }
}

// ---- Rebar --------------------------------------------------------------------------
BOOL CReBar::Create(CWnd* pParentWnd, DWORD /*dwCtrlStyle*/, DWORD dwStyle, UINT nID) {
  return CreateBar("ReBarWindow32", pParentWnd, dwStyle, nID);
}

BOOL CReBar::AddBar(CWnd* pBar, const char* /*pszText*/, void* /*pbmp*/, DWORD /*dwStyle*/) {
  // Both windows must exist, and the band is reparented into the rebar unless it is already its
  // child.
  if (!pBar || !pBar->m_hWnd || !m_hWnd) return FALSE;
  if (pBar->GetParent() != this && !pBar->SetParent(this)) return FALSE;
  bands_.push_back(pBar);
  LayoutBands();
  return TRUE;
}

CSize CReBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/) {
  int height = 0;
  for (CWnd* band : bands_) {
    auto* bar = dynamic_cast<CControlBar*>(band);
    // Bands that are not bars report their current window size instead.
    CSize s = bar ? bar->CalcFixedLayout(FALSE, TRUE) : CSize(0, 0);
    if (!bar) {
      CRect r;
      band->GetWindowRect(&r);
      s = r.Size();
    }
    height = std::max(height, static_cast<int>(s.cy));
  }
  // The height is the tallest band plus 4.
  return CSize(32767, height + 4);
}

void CReBar::LayoutBands() {
  CRect client;
  GetClientRect(&client);
  int x = 0;
  for (CWnd* band : bands_) {
    auto* bar = dynamic_cast<CControlBar*>(band);
    CSize s = bar ? bar->CalcFixedLayout(FALSE, TRUE) : CSize(0, 0);
    // Each band sits 10 pixels after the end of the previous one, leaving room for its gripper,
    // and 2 pixels down. For example, two 58-wide toolbars land at x 10 and x 78.
    band->MoveWindow(x + kReBarGripper, 2, s.cx, s.cy);
    x += kReBarGripper + s.cx;
  }
}

void CReBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  LayoutBands();
}

// ---- Dialog bar ---------------------------------------------------------------------
BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
  const DialogTemplate* t = FindDialogTemplate(nIDTemplate);
  if (!t) return FALSE;
  // The template's size in dialog units is converted to pixels once and kept as the bar's minimum
  // size.
  templateSize_ = CSize(DialogUnitsToPixelsX(t->cx), DialogUnitsToPixelsY(t->cy));
  // The bar is forced visible, and the template's controls are created only after the window has
  // its size.
  if (!CreateBar("DialogBar", pParentWnd, nStyle | WS_CHILD | WS_VISIBLE, nID)) return FALSE;
  MoveWindow(0, 0, templateSize_.cx, templateSize_.cy, FALSE);
  return CreateTemplateControls(*this, *t) ? TRUE : FALSE;
}

CSize CDialogBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL /*bHorz*/) {
  CSize size = templateSize_;
  // Hidden controls don't count, while visible ones moved past the template's edge grow the size
  // to their right and bottom edges.
  for (CWnd* c : GetChildren()) {
    if (!(c->GetStyle() & WS_VISIBLE)) continue;
    WindowState* st = c->State();
    size.cx = std::max(size.cx, st->rect.right);
    size.cy = std::max(size.cy, st->rect.bottom);
  }
  return size;
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only notifications of the bar's own controls go on; the frame routes
  // them to its handlers.
  if (lParam == 0) return TRUE;
  UINT id = LOWORD(wParam);
  // IDOK and IDCANCEL are dropped, so the bar never acts like a dialog being ended.
  if (id == static_cast<UINT>(IDOK) || id == static_cast<UINT>(IDCANCEL)) return TRUE;
  // The original wParam and lParam go on, so the frame's handlers see the control id and the
  // notification code.
  if (CFrameWnd* frame = GetDockingFrame()) frame->SendMessage(WM_COMMAND, wParam, lParam);
  return TRUE;
}

BOOL CDialogBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Every notification goes to the frame and its reply becomes the result; with no frame the
  // result is left as it was.
  if (CFrameWnd* frame = GetDockingFrame()) *pResult = frame->SendMessage(WM_NOTIFY, wParam, lParam);
  return TRUE;
}

// ---- Splitter -----------------------------------------------------------------------
CSplitterWnd::~CSplitterWnd() {
  // The views go before the splitter's own window.
  for (Column& c : columns_) c.view.reset();
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
  // Only a single row is accepted, and column counts below 1 fail. The window starts at the
  // parent's client size, or empty when there is no parent.
  if (nRows != 1 || nCols < 1) return FALSE;
  rows_ = nRows;
  columns_.clear();
  columns_.resize(static_cast<std::size_t>(nCols));
  CRect rect;
  if (pParentWnd) pParentWnd->GetClientRect(&rect);
  return Create("Splitter", "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, std::unique_ptr<CView> view, CSize sizeInit,
                              CCreateContext* pContext) {
  // A pane can be filled only once: an occupied column, a row other than 0, a column out of range
  // or a null view all fail.
  if (row != 0 || col < 0 || col >= GetColumnCount() || !view || columns_[col].view) return FALSE;
  Column& c = columns_[static_cast<std::size_t>(col)];
  c.ideal = std::max(0, static_cast<int>(sizeInit.cx));
  // If the view's window fails, the view is not kept and the column stays empty.
  if (!view->CreateView(this, IdFromRowCol(row, col), CRect(0, 0, sizeInit.cx, sizeInit.cy), pContext))
    return FALSE;
  c.view = std::move(view);
  RecalcLayout();
  return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (row != 0 || col < 0 || col >= GetColumnCount()) return nullptr;
  return columns_[static_cast<std::size_t>(col)].view.get();
}

// Each column takes its ideal width capped by the space left, the last column takes the rest, and
// 6 pixels separate columns. For example, a client 300 wide with ideals 100 and 50 gives x 0..100,
// 106..156 and 162..300.
void CSplitterWnd::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  int x = 0;
  int n = GetColumnCount();
  for (int i = 0; i < n; ++i) {
    Column& c = columns_[static_cast<std::size_t>(i)];
    int remaining = std::max(0, client.Width() - x);
    int width = i == n - 1 ? remaining : std::min(c.ideal, remaining);
    // A column without a created view still takes its space.
    if (c.view && c.view->m_hWnd) c.view->MoveWindow(x, 0, width, client.Height());
    x += width + kSplitterGap;
  }
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

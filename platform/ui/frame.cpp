/*
 * Runs the document/view framework. A CWinApp registers itself as the current application, keeps
 * one document template and pumps input until a quit request. The template makes its single
 * document and frame through factories and reuses them on every later open. A frame offers
 * commands to its active view (which falls back to its document), then to itself, then to the
 * application. Frames also lay out control bars around the pane window, turn keys into commands
 * using modifier state shared by all frames, and refresh toolbar states at idle. Menus,
 * accelerator tables and doc strings live in maps keyed by resource id, which Register* fills and
 * Find* reads.
 */
#include "platform/ui/frame.h"

#include <algorithm>
#include <map>

#include "platform/base/file.h"
#include "platform/ui/bars.h"
#include "platform/ui/common_dialogs.h"

namespace {
// Points to the newest live CWinApp; each constructor saves the old value in previous_, and the
// destructor puts it back only while it is still current.
CWinApp* g_app = nullptr;
// These are shared by every frame: SetModifierState writes them and PreTranslateMessage reads
// them.
bool g_ctrl = false;
bool g_shift = false;
bool g_alt = false;

// Function-local statics are built on first call, so Register* works even when called from another
// file's static initialiser.
std::map<UINT, lumareth::ui::Menu>& Menus() {
  static std::map<UINT, lumareth::ui::Menu> menus;
  return menus;
}
std::map<UINT, std::vector<lumareth::ui::Accelerator>>& AcceleratorTables() {
  static std::map<UINT, std::vector<lumareth::ui::Accelerator>> tables;
  return tables;
}
std::map<UINT, std::string>& DocStrings() {
  static std::map<UINT, std::string> strings;
  return strings;
}

// Every window below `wnd`, depth first in z-order.
void CollectDescendants(CWnd* wnd, std::vector<CWnd*>& out) {
  for (CWnd* c : wnd->GetChildren()) {
    out.push_back(c);
    CollectDescendants(c, out);
  }
}
}  // namespace

// ---- Document -----------------------------------------------------------------
CDocument::~CDocument() {
  // Clears each view's back pointer, so ~CView, which calls RemoveView only when m_pDocument is
  // set, never reaches the destroyed document.
  for (CView* v : views_) v->m_pDocument = nullptr;
}

void CDocument::SetPathName(const std::string& path) {
  m_strPathName = path;
  // Only '/' splits the path: "docs/report.txt" gives the title "report.txt", and a path with no
  // slash becomes the whole title.
  std::size_t slash = path.find_last_of('/');
  SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

BOOL CDocument::OnNewDocument() {
  m_strPathName.clear();
  SetTitle("無題");
  modified_ = false;
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path) {
  try {
    // The file is opened only to show that it exists and is readable; a CFileException returns
    // FALSE and leaves the modified flag as it was.
    CFile file(path, CFile::modeRead);
    Serialize();
    file.Close();
  } catch (const CFileException&) {
    return FALSE;
  }
  modified_ = false;
  return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& /*path*/) {
  // Nothing to store: the attached file is never opened for writing, so
  // it can neither be emptied nor overwritten.
  if (!HasContentToStore()) {
    modified_ = false;
    return TRUE;
  }
  return FALSE;
}

void CDocument::AddView(CView* view) {
  // Null pointers and views already in the list are ignored, so each view appears once.
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CDocument::RemoveView(CView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

void CDocument::SendInitialUpdate() {
  // Loops over a copy because OnInitialUpdate may add or remove views; the find skips views
  // removed earlier in the loop, and views added during it get no call.
  std::vector<CView*> views = views_;
  for (CView* v : views)
    if (std::find(views_.begin(), views_.end(), v) != views_.end()) v->OnInitialUpdate();
}

// ---- Application --------------------------------------------------------------
CWinApp::CWinApp() : previous_(g_app) {
  // The handlers below look up the app through AfxGetApp each time they run, so they follow
  // whichever app is current.
  g_app = this;
  // 57665 is ID_APP_EXIT.
  OnCommandId(57665, &CWinApp::OnAppExit);
  lumareth::ui::SetIdleHandler([] {
    if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
  });
  lumareth::ui::SetCommandStateHandler([] {
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    // Toolbars are updated only when the main window is a CFrameWnd that still has a window.
    if (frame && frame->m_hWnd) frame->OnIdleUpdateCmdUI();
  });
}

CWinApp::~CWinApp() {
  CloseAllDocuments();
  if (g_app == this) g_app = previous_;
}

CWinApp* AfxGetApp() { return g_app; }

int CWinApp::Run() {
  // Each pass runs all pending work, then stops on a quit request or when the backend's
  // WaitForInput returns false.
  for (;;) {
    lumareth::ui::PumpUntilIdle();
    if (lumareth::ui::QuitRequested()) break;
    if (!lumareth::ui::CurrentBackend().WaitForInput()) break;
  }
  // The documents are closed before ExitInstance, so ExitInstance runs with no frame or document
  // left.
  CloseAllDocuments();
  return ExitInstance();
}

BOOL CWinApp::OnIdle(long /*lCount*/) {
  if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->m_hWnd) frame->OnIdleUpdateCmdUI();
  // FALSE means no further idle work is asked for.
  return FALSE;
}

// Only one template is kept, and a second call destroys the first.
void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) { docTemplate_ = std::move(docTemplate); }

CDocument* CWinApp::OpenDocumentFile(const std::string* path) {
  if (!docTemplate_) return nullptr;
  CDocument* doc = docTemplate_->OpenDocumentFile(path);
  // The first successful open makes the template's frame the main window; later opens reuse that
  // frame.
  if (doc && !m_pMainWnd) {
    m_pMainWnd = docTemplate_->GetFrame();
    AfxSetMainWnd(m_pMainWnd);
  }
  return doc;
}

void CWinApp::CloseAllDocuments() {
  if (!docTemplate_) return;
  // m_pMainWnd is cleared before the frame it points to is destroyed.
  if (m_pMainWnd == docTemplate_->GetFrame()) m_pMainWnd = nullptr;
  docTemplate_->CloseAllDocuments();
}

void CWinApp::OnFileNew() { OpenDocumentFile(nullptr); }

void CWinApp::OnAppExit() {
  // Exiting goes through WM_CLOSE, so the frame's OnClose decides what happens.
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnFileOpen() {
  std::string filter;
  if (docTemplate_) {
    std::string name = docTemplate_->GetDocString(3);
    std::string ext = docTemplate_->GetDocString(4);
    // With fields "Text files (*.txt)" and ".txt" the filter begins "Text files (*.txt)|*.txt|";
    // the all-files entry is always appended.
    if (!name.empty() && !ext.empty()) filter = name + "|*" + ext + "|";
  }
  filter += "すべてのファイル (*.*)|*.*||";
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str());
  // A cancelled dialog opens nothing.
  if (dialog.DoModal() != IDOK) return;
  std::string path = dialog.GetPathName();
  OpenDocumentFile(&path);
}

// ---- Document template ----------------------------------------------------------
CDocTemplate::CDocTemplate(UINT nIDResource, DocumentFactory makeDocument, FrameFactory makeFrame)
    : resourceId_(nIDResource), makeDocument_(std::move(makeDocument)), makeFrame_(std::move(makeFrame)) {}

CDocTemplate::~CDocTemplate() { CloseAllDocuments(); }

std::string CDocTemplate::GetDocString(int index) const {
  std::string text = lumareth::ui::FindDocString(resourceId_);
  // Each pass drops one line. For "A\nB\nC", index 1 gives "B" and index 2 gives "C"; index 5 runs
  // out of newlines and gives an empty string.
  for (int i = 0; i < index; ++i) {
    std::size_t nl = text.find('\n');
    if (nl == std::string::npos) return std::string();
    text.erase(0, nl + 1);
  }
  return text.substr(0, text.find('\n'));
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string* path, BOOL bMakeVisible) {
  bool created = false;
  // The document is made once and reused; created records whether this call made it.
  if (!document_) {
    document_ = makeDocument_ ? makeDocument_() : nullptr;
    if (!document_) return nullptr;
    created = true;
  }
  if (!frame_) {
    frame_ = makeFrame_ ? makeFrame_() : nullptr;
    // The context carries the document, so views made during frame creation attach to it.
    CCreateContext context{document_.get()};
    if (!frame_ || !frame_->LoadFrame(resourceId_, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
      // A null factory result or a failed LoadFrame destroys both the frame and the document, even
      // a document made before this call.
      CloseAllDocuments();
      return nullptr;
    }
  }
  // Runs after the frame exists, so opening again re-initialises the same document in the same
  // frame.
  BOOL ok = path ? document_->OnOpenDocument(*path) : document_->OnNewDocument();
  if (!ok) {
    AfxMessageBox(CWinApp::kOpenFailedText, MB_OK);
    // A document that existed before this call is kept; one just made is destroyed with its frame.
    if (created) CloseAllDocuments();
    return nullptr;
  }
  // Set only on success; OnNewDocument has already cleared the path of a new document.
  if (path) document_->SetPathName(*path);
  frame_->InitialUpdateFrame(document_.get(), bMakeVisible);
  return document_.get();
}

void CDocTemplate::CloseAllDocuments() {
  // The frame and its views go first (they may still use the document).
  frame_.reset();
  document_.reset();
}

// ---- Views ------------------------------------------------------------------------
CView::~CView() {
  // Prevents the document's list from keeping a pointer to a destroyed view.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  // A view with no document ends the route with FALSE.
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CView::CreateView(CWnd* parent, UINT nID, const CRect& rect, CCreateContext* context, const char* className) {
  if (context && context->m_pCurrentDoc) {
    m_pDocument = context->m_pCurrentDoc;
    // The view is attached before Create so it is in the document's list while its window is made;
    // a failed Create undoes this.
    m_pDocument->AddView(this);
  }
  if (Create(className, "", WS_CHILD | WS_VISIBLE, rect, parent, nID)) return TRUE;
  if (m_pDocument) m_pDocument->RemoveView(this);
  m_pDocument = nullptr;
  return FALSE;
}

void CScrollView::SetScrollSizes(int nMapMode, CSize sizeTotal, CSize /*sizePage*/, CSize /*sizeLine*/) {
  mapMode_ = nMapMode;
  // Negative sizes become 0. The page and line sizes are not stored.
  total_ = CSize(std::max(0, sizeTotal.cx), std::max(0, sizeTotal.cy));
  ClampPosition();
}

void CScrollView::ScrollToPosition(CPoint pt) {
  CPoint old = position_;
  position_ = pt;
  ClampPosition();
  // Repaints only when clamping leaves a position different from the old one.
  if (position_ != old) Invalidate();
}

void CScrollView::ClampPosition() {
  CRect client;
  GetClientRect(&client);
  // Example: total 1000x500 with a 400x600 client gives maxX 600 and maxY 0, so y is pinned at 0.
  int maxX = std::max(0, static_cast<int>(total_.cx) - client.Width());
  int maxY = std::max(0, static_cast<int>(total_.cy) - client.Height());
  position_.x = std::clamp(static_cast<int>(position_.x), 0, maxX);
  position_.y = std::clamp(static_cast<int>(position_.y), 0, maxY);
}

void CScrollView::OnPaint() {
  CPaintDC dc(this);
  // The negative origin maps drawing coordinates to the client area: with position.x 600, drawing
  // x 600 lands at client x 0.
  dc.SetViewportOrg(-position_.x, -position_.y);
  OnDraw(&dc);
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // A larger client shrinks the range, so the position is clamped again.
  ClampPosition();
}

// ---- Frame ----------------------------------------------------------------------
CFrameWnd::CFrameWnd() = default;

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (activeView_ && activeView_->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& /*cs*/) { return TRUE; }

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  resourceId_ = nIDResource;
  CREATESTRUCT cs;
  cs.style = dwDefaultStyle;
  // The window starts at 800x600 at the origin. Its title is field 0 of the doc string, read
  // through a temporary template that has no factories and owns nothing.
  cs.rect = CRect(0, 0, 800, 600);
  cs.name = CDocTemplate(nIDResource, nullptr, nullptr).GetDocString(0);
  if (!PreCreateWindow(cs)) return FALSE;
  // The context is visible only during Create, so OnCreate can pass it to OnCreateClient; the
  // caller still owns it.
  createContext_ = pContext;
  // Removing WS_CHILD and WS_VISIBLE keeps the frame top-level and hidden until InitialUpdateFrame
  // shows it.
  BOOL made = Create(nullptr, cs.name, (cs.style & ~WS_CHILD) & ~WS_VISIBLE, cs.rect, pParentWnd, 0);
  createContext_ = nullptr;
  if (!made) return FALSE;
  // The first size message comes while the frame is being made.
  CRect client;
  GetClientRect(&client);
  SendMessage(WM_SIZE, 0, MAKELPARAM(client.Width(), client.Height()));
  // Returns FALSE if handling the size message destroyed the window.
  return IsWindow();
}

int CFrameWnd::OnCreate() {
  if (CWnd::OnCreate() == -1) return -1;
  // A FALSE from OnCreateClient returns -1, which aborts creation.
  return OnCreateClient(createContext_) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* /*pContext*/) { return TRUE; }

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  // The active view is chosen only when none is set: the first of the document's views that has a
  // window and is a child of this frame.
  if (!activeView_ && pDoc) {
    for (CView* v : pDoc->GetViews())
      if (v->m_hWnd && IsChild(v)) {
        SetActiveView(v);
        break;
      }
  }
  // Layout runs before OnInitialUpdate, so views already have their final size.
  RecalcLayout();
  if (pDoc) pDoc->SendInitialUpdate();
  if (bMakeVisible && IsWindow()) ShowWindow(SW_SHOW);
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
  if (std::find(bars_.begin(), bars_.end(), bar) == bars_.end()) bars_.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) { bars_.erase(std::remove(bars_.begin(), bars_.end(), bar), bars_.end()); }

void CFrameWnd::RecalcLayout(BOOL /*bNotify*/) {
  if (!IsWindow()) return;
  CRect r;
  GetClientRect(&r);
  for (CControlBar* bar : bars_) {
    // Bars are skipped when they have no window, another parent, or are hidden.
    if (!bar->m_hWnd || bar->GetParent() != this || !(bar->GetStyle() & WS_VISIBLE)) continue;
    DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    bool horizontal = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    CSize size = bar->CalcFixedLayout(FALSE, horizontal ? TRUE : FALSE);
    int cx = std::min(static_cast<int>(size.cx), std::max(0, r.Width()));
    int cy = std::min(static_cast<int>(size.cy), std::max(0, r.Height()));
    // Bars take strips off the remaining rectangle in bars_ order, top having priority over
    // bottom, left and right. For an 800x600 client with a 28-high top bar and a 20-high bottom
    // bar, the pane gets (0,28)-(800,580).
    if (align & CBRS_ALIGN_TOP) {
      bar->MoveWindow(r.left, r.top, r.Width(), cy);
      r.top += cy;
    } else if (align & CBRS_ALIGN_BOTTOM) {
      bar->MoveWindow(r.left, r.bottom - cy, r.Width(), cy);
      r.bottom -= cy;
    } else if (align & CBRS_ALIGN_LEFT) {
      bar->MoveWindow(r.left, r.top, cx, r.Height());
      r.left += cx;
    } else if (align & CBRS_ALIGN_RIGHT) {
      bar->MoveWindow(r.right - cx, r.top, cx, r.Height());
      r.right -= cx;
    }
  }
  // Keeps the pane rectangle from inverting when the bars use more than the client area.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  paneRect_ = r;
  if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) pane->MoveWindow(r);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (!pBar || !pBar->m_hWnd) return;
  pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  // With bDelay the layout waits for a later RecalcLayout.
  if (!bDelay) RecalcLayout();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  std::vector<CWnd*> all;
  // Collects the whole tree first, so toolbars are found at any depth.
  CollectDescendants(this, all);
  for (CWnd* w : all)
    if (auto* toolbar = dynamic_cast<CToolBar*>(w)) toolbar->OnUpdateCmdUI(this);
}

const lumareth::ui::Menu* CFrameWnd::GetMenu() const { return lumareth::ui::FindMenu(resourceId_); }

void CFrameWnd::SetModifierState(bool ctrl, bool shift, bool alt) {
  g_ctrl = ctrl;
  g_shift = shift;
  g_alt = alt;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg || pMsg->message != WM_KEYDOWN) return FALSE;
  const auto* table = lumareth::ui::FindAccelerators(resourceId_);
  if (!table) return FALSE;
  // wParam is the virtual key. A match sends its command to this frame and consumes the key.
  UINT id = lumareth::ui::TranslateAccelerator(*table, static_cast<UINT>(pMsg->wParam), g_ctrl, g_shift, g_alt);
  if (id == 0) return FALSE;
  SendMessage(WM_COMMAND, id, 0);
  return TRUE;
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  // Whether this is the main window is read before DestroyWindow; only the main window ends the
  // loop.
  bool main = app && app->m_pMainWnd == this;
  DestroyWindow();
  if (main) PostQuitMessage(0);
}

void CFrameWnd::OnDropFiles(const std::vector<std::string>& paths) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // Each path re-initialises the same single document, so the last one opened successfully is what
  // remains.
  for (const std::string& path : paths) app->OpenDocumentFile(&path);
}

namespace lumareth::ui {

MenuItem MENUITEM(const std::string& text, UINT id) { return MenuItem{id, text, {}}; }
MenuItem SEPARATOR() { return MenuItem{}; }
MenuItem POPUP(const std::string& text, std::vector<MenuItem> items) { return MenuItem{0, text, std::move(items)}; }

std::vector<CommandState> UpdatePopup(CCmdTarget& target, const MenuItem& popup) {
  std::vector<CommandState> states;
  for (const MenuItem& item : popup.popup) {
    // Separators and sub-pop-ups get a default state with enabled set; only command items are
    // queried.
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
    // All three modifiers must match exactly, so Ctrl+Shift+S does not fire a Ctrl+S entry; the
    // first match wins.
    if (((a.flags & FCONTROL) != 0) != ctrl || ((a.flags & FSHIFT) != 0) != shift || ((a.flags & FALT) != 0) != alt)
      continue;
    return a.id;
  }
  return 0;
}

UINT TrackPopupMenu(const MenuItem& popup, CPoint screenPoint, CWnd* owner) {
  std::vector<std::string> texts;
  std::vector<UINT> ids;
  for (const MenuItem& item : popup.popup) {
    texts.push_back(item.text);
    // Sub-pop-ups get id 0, so they can never be chosen as commands.
    ids.push_back(item.IsPopup() ? 0 : item.id);
  }
  UINT chosen = CurrentBackend().TrackPopupMenu(texts, ids, screenPoint, owner);
  // The chosen command is sent only while the owner still has a window.
  if (chosen != 0 && owner && owner->m_hWnd) owner->SendMessage(WM_COMMAND, chosen, 0);
  return chosen;
}

// Registering the same id again replaces the earlier entry in place.
void RegisterMenu(const Menu& menu) { Menus()[menu.id] = menu; }
const Menu* FindMenu(UINT id) {
  auto it = Menus().find(id);
  return it == Menus().end() ? nullptr : &it->second;
}
void RegisterAccelerators(UINT id, std::vector<Accelerator> table) { AcceleratorTables()[id] = std::move(table); }
const std::vector<Accelerator>* FindAccelerators(UINT id) {
  auto it = AcceleratorTables().find(id);
  return it == AcceleratorTables().end() ? nullptr : &it->second;
}
void RegisterDocString(UINT id, const std::string& text) { DocStrings()[id] = text; }
std::string FindDocString(UINT id) {
  auto it = DocStrings().find(id);
  // An unknown id gives an empty string, so every GetDocString field comes back empty.
  return it == DocStrings().end() ? std::string() : it->second;
}

}  // namespace lumareth::ui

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

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace lumareth::ui {
struct Menu;
}

class CView;
class CFrameWnd;
class CControlBar;
class CDocTemplate;

// A document: the data behind the views, with a title and the path of the
// file it was opened from. The framework's document stores nothing by itself:
// a document that has something to keep says so (HasContentToStore) and
// writes it in Serialize.
class CDocument : public CCmdTarget {
 public:
  ~CDocument() override;

  const std::string& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const std::string& title) { m_strTitle = title; }
  const std::string& GetPathName() const { return m_strPathName; }
  // Attaches the path; the title becomes its file name.
  virtual void SetPathName(const std::string& path);
  void SetModifiedFlag(BOOL bModified = TRUE) { modified_ = bModified != FALSE; }
  BOOL IsModified() const { return modified_ ? TRUE : FALSE; }

  // A new, empty document: the path is forgotten and the title becomes "無題".
  virtual BOOL OnNewDocument();
  // Opening a file: the file must exist and be readable; what it holds is
  // read by Serialize (nothing for the framework's document). FALSE when the
  // file cannot be opened.
  virtual BOOL OnOpenDocument(const std::string& path);
  // Saving: a document with nothing to store never opens the attached file
  // for writing, so the file is left exactly as it is.
  virtual BOOL OnSaveDocument(const std::string& path);
  virtual bool HasContentToStore() const { return false; }
  virtual void Serialize() {}

  // The views of this document, in the order they were attached.
  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& GetViews() const { return views_; }
  // Sends OnInitialUpdate to every view.
  void SendInitialUpdate();

 protected:
  std::string m_strTitle;
  std::string m_strPathName;

 private:
  bool modified_ = false;
  std::vector<CView*> views_;
};

// What the frame passes to the views it creates.
struct CCreateContext {
  CDocument* m_pCurrentDoc = nullptr;
};

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;
  CWnd* m_pMainWnd = nullptr;

  // The framework's virtuals.
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  // The main loop: delivers messages and idle work until a quit request,
  // then closes the documents and calls ExitInstance, whose result it
  // returns.
  virtual int Run();
  // Idle work; TRUE asks for more. The base updates the main frame's
  // toolbars.
  virtual BOOL OnIdle(long lCount);

  // The profile key and the recent-file list size (kept only as settings:
  // the profile file itself is fixed, see profile.h).
  void SetRegistryKey(const std::string& key) { m_registryKey = key; }
  void LoadStdProfileSettings(UINT nMaxMRU = 4) { m_nMaxMRU = nMaxMRU; }
  std::string m_registryKey;
  UINT m_nMaxMRU = 0;

  // The command-line arguments, the program path left out.
  std::vector<std::string> m_arguments;

  void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
  CDocTemplate* GetDocTemplate() const { return docTemplate_.get(); }
  // Opens a file as the document (null: a new document). The document, or
  // null when it failed (the failure has been shown).
  CDocument* OpenDocumentFile(const std::string* path);
  // Destroys the frame with its views, then the document.
  void CloseAllDocuments();

  // The framework's standard commands.
  void OnFileNew();
  void OnFileOpen();
  // Closes the main window (the framework's exit command, 57665).
  void OnAppExit();
  // What the framework shows when a file cannot be opened as the document.
  static constexpr const char* kOpenFailedText = "ファイルを開くことができません。";

 private:
  CWinApp* previous_ = nullptr;
  std::unique_ptr<CDocTemplate> docTemplate_;
};
// The application object (null before one exists).
CWinApp* AfxGetApp();

class CView : public CWnd {
 public:
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  CDocument* m_pDocument = nullptr;
  // The view's own entries, then its document's.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  // Once the document is ready (and again when it is re-initialised).
  virtual void OnInitialUpdate() {}
  // Creates the view's window as a child of `parent` and attaches it to the
  // context's document.
  BOOL CreateView(CWnd* parent, UINT nID, const CRect& rect, CCreateContext* context,
                  const char* className = nullptr);
};

// A view that scrolls a drawing larger than itself.
constexpr int MM_TEXT = 1;
class CScrollView : public CView {
 public:
  // The drawing's size and the steps (a zero size: the defaults, a tenth of
  // the total for lines and the client size for pages). The position is
  // brought inside the new range.
  void SetScrollSizes(int nMapMode, CSize sizeTotal, CSize sizePage = CSize(0, 0), CSize sizeLine = CSize(0, 0));
  CSize GetTotalSize() const { return total_; }
  int GetMapMode() const { return mapMode_; }
  CPoint GetScrollPosition() const { return position_; }
  // Scrolls to the point (clamped to the range).
  void ScrollToPosition(CPoint pt);
  // Paints through OnDraw with the origin moved by the scroll position.
  void OnPaint() override;
  virtual void OnDraw(CDC* /*pDC*/) {}
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  void ClampPosition();
  int mapMode_ = 0;
  CSize total_;
  CPoint position_;
};

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  void SetActiveView(CView* pView) { activeView_ = pView; }
  CView* GetActiveView() const { return activeView_; }
  CDocument* GetActiveDocument() const { return activeView_ ? activeView_->GetDocument() : nullptr; }
  // Active view (and its document), the frame, the application.
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  // Sends the command as a menu would.
  bool ExecuteCommand(UINT nID) { return DispatchCommand(*this, nID); }

  // Creation as the document template does it: PreCreateWindow may change the
  // style, then the window is made (WM_CREATE: OnCreate, whose base calls
  // OnCreateClient), and it gets its first WM_SIZE at the size it has.
  struct CREATESTRUCT {
    DWORD style = 0;
    CRect rect;
    std::string name;
  };
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext);
  virtual BOOL OnCreateClient(CCreateContext* pContext);
  int OnCreate() override;
  UINT GetResourceId() const { return resourceId_; }
  // The first view of the frame becomes active and every view of the
  // document gets OnInitialUpdate; then the frame is shown when asked.
  virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

  // Docking: the bars whose parent is this frame take their side of the
  // client area in the order they were made; the window with id
  // AFX_IDW_PANE_FIRST gets what is left.
  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  // The rectangle RecalcLayout gave the pane window.
  CRect GetPaneRect() const { return paneRect_; }
  void OnSize(UINT nType, int cx, int cy) override;
  // Asks every toolbar of the frame for its buttons' states (idle work).
  void OnIdleUpdateCmdUI();

  // The menu and accelerators of the frame (loaded by LoadFrame from the
  // resources registered under its id).
  const lumareth::ui::Menu* GetMenu() const;
  // Keys of the accelerator table become commands before they are delivered.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The keyboard state the accelerators read (a backend sets it with each
  // key message).
  static void SetModifierState(bool ctrl, bool shift, bool alt);

  // The main window closes: the default destroys the window and asks the
  // message loop to end; the application then closes the document.
  void OnClose() override;
  // Dropped files open as the document, one after the other.
  void OnDropFiles(const std::vector<std::string>& paths) override;

 private:
  CView* activeView_ = nullptr;
  std::vector<CControlBar*> bars_;
  CRect paneRect_;
  UINT resourceId_ = 0;
  CCreateContext* createContext_ = nullptr;
};

// The framework's window ids.
constexpr UINT AFX_IDW_TOOLBAR = 59392;
constexpr UINT AFX_IDW_REBAR = 59396;
constexpr UINT AFX_IDW_DIALOGBAR = 59397;
constexpr UINT AFX_IDW_PANE_FIRST = 59648;
// Framework commands.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
// Frame styles.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

// The single-document template: one document and one frame, made by the
// factories it is given. Opening again re-initialises the same document.
class CDocTemplate {
 public:
  using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
  using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
  CDocTemplate(UINT nIDResource, DocumentFactory makeDocument, FrameFactory makeFrame);
  virtual ~CDocTemplate();
  UINT GetResourceId() const { return resourceId_; }
  // The template string's field (0 window title, 1 document name, 2 new-file
  // name, 3 filter name, 4 filter extension, 5 file-type id, 6 file-type name).
  std::string GetDocString(int index) const;
  CDocument* GetDocument() const { return document_.get(); }
  CFrameWnd* GetFrame() const { return frame_.get(); }
  // Null path: a new document. Null result: the open failed (and was shown).
  CDocument* OpenDocumentFile(const std::string* path, BOOL bMakeVisible = TRUE);
  void CloseAllDocuments();

 private:
  UINT resourceId_;
  DocumentFactory makeDocument_;
  FrameFactory makeFrame_;
  std::unique_ptr<CDocument> document_;
  std::unique_ptr<CFrameWnd> frame_;
};
using CSingleDocTemplate = CDocTemplate;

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

// Shows a pop-up menu at a screen point; the command chosen (0: none) is
// sent to `owner` as a menu command.
UINT TrackPopupMenu(const MenuItem& popup, CPoint screenPoint, CWnd* owner);

// Resources by id: menus, accelerator tables and document-template strings
// registered by the program's resource data.
void RegisterMenu(const Menu& menu);
const Menu* FindMenu(UINT id);
void RegisterAccelerators(UINT id, std::vector<Accelerator> table);
const std::vector<Accelerator>* FindAccelerators(UINT id);
void RegisterDocString(UINT id, const std::string& text);
std::string FindDocString(UINT id);

}  // namespace lumareth::ui

// Control bars docked at the sides of a frame, and the static splitter.
//
// - CControlBar: a child of a frame that takes one side of its client area
//   (CBRS_ALIGN_*) when the frame lays itself out (CFrameWnd::RecalcLayout),
//   in the order the bars were made.
// - CToolBar: a row (docked top or bottom) or column (docked left or right)
//   of 16 x 15 image buttons and separators, loaded from a toolbar resource.
//   A button's enabled and checked states come from the command's update
//   handler (at idle, OnUpdateCmdUI); a click on an enabled button sends the
//   command to the frame as a menu would. Each button's tooltip and status
//   prompt come from the string-table entry of its command ("prompt\ntip").
// - CReBar: a top bar holding bands (here: a toolbar) with a gripper.
// - CDialogBar: a bar made from a dialog template; notifications of its
//   controls (LBN_SELCHANGE, LBN_DBLCLK, BN_CLICKED...) go on to the frame.
//   It never turns Enter or Esc into IDOK or IDCANCEL commands.
// - CSplitterWnd: a static splitter of one row and several columns; each
//   column holds one view. Columns keep their ideal widths from the left;
//   the last column takes what is left.
//
// All of these keep their state here; a desktop backend only shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/frame.h"

// Bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
// Toolbar and rebar styles.
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD RBS_BANDBORDERS = 0x0400;
constexpr DWORD RBBS_GRIPPERALWAYS = 0x0080;
constexpr DWORD RBBS_FIXEDBMP = 0x0020;

namespace lumareth::ui {

// A toolbar button image: 16 x 15 pixels, row by row from the top.
constexpr int kToolImageWidth = 16;
constexpr int kToolImageHeight = 15;
using ToolImage = std::vector<COLORREF>;

// A toolbar resource: the buttons (0 for a separator) and one image per
// button that is not a separator, in order.
struct ToolBarResource {
  UINT id = 0;
  std::vector<UINT> buttons;
  std::vector<ToolImage> images;
};
void RegisterToolBarResource(const ToolBarResource& resource);
const ToolBarResource* FindToolBarResource(UINT id);

// Where bars read the texts of their commands (the program's string table);
// "" for every id until the program installs its lookup.
using StringLookup = std::string (*)(UINT id);
void SetStringLookup(StringLookup lookup);
std::string LookupString(UINT id);

// Button geometry: a button is 23 x 22 pixels, a separator 8 pixels across;
// a bar keeps 2 pixels free around its buttons.
constexpr int kToolButtonWidth = 23;
constexpr int kToolButtonHeight = 22;
constexpr int kToolSeparatorSize = 8;
constexpr int kToolBarBorder = 2;
// Splitter: the gap between two columns.
constexpr int kSplitterGap = 6;
// Rebar: the gripper in front of a band.
constexpr int kReBarGripper = 10;

}  // namespace lumareth::ui

class CControlBar : public CWnd {
 public:
  ~CControlBar() override;
  DWORD GetBarStyle() const { return barStyle_; }
  void SetBarStyle(DWORD style) { barStyle_ = style; }
  // The size the bar wants: its thickness across the side it docks on.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) ? TRUE : FALSE; }
  CFrameWnd* GetDockingFrame() const;

 protected:
  // Makes the window as a child of `parent` and registers with the frame.
  BOOL CreateBar(const char* className, CWnd* parent, DWORD style, UINT nID);
  DWORD barStyle_ = 0;
};

class CToolBar : public CControlBar {
 public:
  struct Button {
    UINT id = 0;  // 0: separator
    lumareth::ui::ToolImage image;
    bool enabled = true;
    bool checked = false;
    CRect rect;  // in the bar's client coordinates
  };

  // dwCtrlStyle: TBSTYLE_*; dwStyle: window and CBRS_* styles; rcBorders
  // adds free space around the buttons.
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                UINT nID = AFX_IDW_TOOLBAR);
  BOOL LoadToolBar(UINT nIDResource);
  const std::vector<Button>& GetButtons() const { return buttons_; }
  int CommandToIndex(UINT nID) const;
  // The button's tooltip and its status prompt.
  std::string GetButtonTip(int index) const;
  std::string GetButtonPrompt(int index) const;
  // Asks the target's update handlers for every button's state.
  void OnUpdateCmdUI(CFrameWnd* pTarget);
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

  void OnPaint() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  bool Vertical() const;
  void LayoutButtons();
  int HitTest(CPoint point) const;
  std::vector<Button> buttons_;
  CRect borders_;
  DWORD ctrlStyle_ = 0;
  int pressed_ = -1;
};

class CReBar : public CControlBar {
 public:
  BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
              UINT nID = AFX_IDW_REBAR);
  // Moves the bar into the rebar as a band.
  BOOL AddBar(CWnd* pBar, const char* pszText = nullptr, void* pbmp = nullptr,
              DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  const std::vector<CWnd*>& GetBands() const { return bands_; }
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  void LayoutBands();
  std::vector<CWnd*> bands_;
};

class CDialogBar : public CControlBar {
 public:
  // nStyle: the CBRS_ALIGN_* side.
  BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
  // The template's size, grown to hold its controls where they were moved.
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CSize templateSize_;
};

class CSplitterWnd : public CWnd {
 public:
  ~CSplitterWnd() override;
  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                    UINT nID = AFX_IDW_PANE_FIRST);
  // Makes the view of a pane (row 0 only) and keeps it for the splitter's
  // lifetime; sizeInit.cx is the column's ideal width.
  BOOL CreateView(int row, int col, std::unique_ptr<CView> view, CSize sizeInit, CCreateContext* pContext);
  CWnd* GetPane(int row, int col) const;
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  int GetRowCount() const { return rows_; }
  // The pane id of row, column.
  static UINT IdFromRowCol(int row, int col) { return AFX_IDW_PANE_FIRST + static_cast<UINT>(row * 16 + col); }
  void RecalcLayout();
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  struct Column {
    int ideal = 0;
    std::unique_ptr<CView> view;
  };
  int rows_ = 0;
  std::vector<Column> columns_;
};

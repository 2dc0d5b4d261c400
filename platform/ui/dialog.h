// Dialog templates as data, dialog units, CDialog with its modal loop, and
// dialog data exchange (DDX/DDV).
//
// Dialog units become pixels with ONE fixed pair of base units for every
// template, headless and on screen: kDialogBaseUnitX = 6 and kDialogBaseUnitY
// = 12 pixels (the average width and the height of the dialog font), so
//   x pixels = MulDiv(x du, 6, 4)  and  y pixels = MulDiv(y du, 12, 8),
// rounded half away from zero; the x, y, width and height of every control
// and of the dialog are converted separately.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace lumareth::ui {

constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 12;
// a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);
int DialogUnitsToPixelsX(int du);
int DialogUnitsToPixelsY(int du);
// Converts left/top as positions and the width/height as sizes.
CRect MapDialogRect(const CRect& duRect);

// One control of a template, in template (z-) order.
struct DialogItemTemplate {
  std::string className;  // "Button", "Edit", "Static", "ListBox", "ComboBox", "msctls_trackbar32", ...
  int id = -1;            // -1 for labels without an id
  DWORD style = 0;        // WS_CHILD is implied
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::vector<std::string> items;     // initial rows of a combo box

  DialogItemTemplate& WithStyle(DWORD add) { style |= add; return *this; }
  DialogItemTemplate& WithoutStyle(DWORD remove) { style &= ~remove; return *this; }
  DialogItemTemplate& Hidden() { return WithoutStyle(WS_VISIBLE); }
  DialogItemTemplate& Disabled() { return WithStyle(WS_DISABLED); }
  DialogItemTemplate& WithItems(std::vector<std::string> rows) { items = std::move(rows); return *this; }
};

struct DialogTemplate {
  UINT id = 0;
  std::string caption;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string fontName = "ＭＳ Ｐゴシック";
  int fontSize = 9;
  std::vector<DialogItemTemplate> items;
};

// Builders named after the resource-script statements; each gives the
// statement's default styles (visible child, plus what the statement adds).
DialogItemTemplate LTEXT(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate CTEXT(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate RTEXT(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate PUSHBUTTON(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate DEFPUSHBUTTON(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate GROUPBOX(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate AUTOCHECKBOX(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate AUTORADIOBUTTON(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate EDITTEXT(int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate LISTBOX(int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItemTemplate COMBOBOX(int id, int x, int y, int cx, int cy, DWORD style = 0);
// Any class (slider, progress bar, up-down, black-frame static...).
DialogItemTemplate CONTROL(const std::string& text, int id, const std::string& className, DWORD style,
                           int x, int y, int cx, int cy);

// Makes the controls of a template inside `parent` (dialogs and dialog bars);
// false when the parent does not exist.
bool CreateTemplateControls(CWnd& parent, const DialogTemplate& dialogTemplate);

// Templates by id, for dialogs constructed with a template id.
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace lumareth::ui

class CDataExchange;

// A dialog: its window is made from a template; the object (and with it the
// values a caller reads after DoModal) outlives the window.
class CDialog : public CWnd {
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(const lumareth::ui::DialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);

  // Runs the dialog modally: the owner (the parent's top-level window, or
  // the main window for a null parent) is disabled for the loop and gets its
  // previous enabled state back afterwards. IDOK, IDCANCEL or the EndDialog
  // value; -1 when the window could not be made. A dialog that nothing
  // ends is cancelled.
  virtual INT_PTR DoModal();
  // Modeless: makes the window (shown when the template says WS_VISIBLE).
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL Create(CWnd* pParentWnd = nullptr);
  void EndDialog(int nResult);

  // The framework's steps: OnInitDialog exchanges data into the controls
  // and returns TRUE (focus to the first tab stop); OnOK exchanges and
  // validates, then ends with IDOK; OnCancel ends with IDCANCEL.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
  // FALSE when validation failed (its message has been shown, the focus is on
  // the failing control and the dialog stays open).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  void GotoDlgCtrl(CWnd* pWndCtrl);

  const lumareth::ui::DialogTemplate* GetTemplate() const;
  bool IsModalLoopRunning() const { return inModal_; }
  int GetModalResult() const { return modalResult_; }

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  CWnd* m_pParentWnd;

 private:
  bool CreateFromTemplate(CWnd* owner, bool modal);
  UINT templateId_ = 0;
  const lumareth::ui::DialogTemplate* template_ = nullptr;
  bool inModal_ = false;
  bool ended_ = false;
  int modalResult_ = -1;
};

// Thrown by a failed exchange; UpdateData catches it.
class CUserException {};

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;

  // The control with this id; it becomes the control a failure returns to.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Moves the focus to the last prepared control (selecting an edit's text)
  // and abandons the exchange.
  [[noreturn]] void Fail();
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first button of the group (the one with WS_GROUP); the value is
// the index among the group's radio buttons in template order (hidden ones
// count), -1 when none is checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// "%1 から %2 までの整数を入力してください。" when the value is outside.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

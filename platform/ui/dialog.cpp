/*
 * Turns dialog templates into windows and moves values between controls and a dialog's members.
 * DoModal and Create both go through CreateFromTemplate, which makes the window and its template
 * controls, then sends WM_INITDIALOG; OnWndMsg routes that to OnInitDialog, which runs
 * UpdateData(FALSE) and so DoDataExchange. EndDialog only records the result, sets ended_ and
 * hides the window; the backend's modal loop polls ended_, and DoModal destroys the window
 * afterwards. Templates are shared through a process-wide registry keyed by id, and UpdateData
 * sets the notification lock-out for the length of one exchange.
 */
#include "platform/ui/dialog.h"

#include <cstdint>
#include <stdexcept>
#include <unordered_map>

#include "platform/base/services.h"
#include "platform/base/text.h"
#include "platform/ui/window_state.h"

namespace lumareth::ui {
namespace {

// A function-local static, so the map exists on first use. Pointers into an unordered_map stay
// valid across later insertions, and registering an id again overwrites the template that earlier
// pointers see.
std::unordered_map<UINT, DialogTemplate>& Templates() {
  static std::unordered_map<UINT, DialogTemplate> templates;
  return templates;
}

// Every builder adds WS_CHILD | WS_VISIBLE here, so Hidden() has to be applied to the returned
// item to clear visibility.
DialogItemTemplate Item(const std::string& className, const std::string& text, int id, DWORD style,
                        int x, int y, int cx, int cy) {
  DialogItemTemplate item;
  item.className = className;
  item.id = id;
  item.style = style | WS_CHILD | WS_VISIBLE;
  item.text = text;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

// Only BS_RADIOBUTTON and BS_AUTORADIOBUTTON count, so check boxes or group boxes inside a radio
// group take no index in DDX_Radio.
bool IsRadioButton(CWnd* wnd) {
  WindowState* st = wnd ? wnd->State() : nullptr;
  if (!st || st->className != "Button") return false;
  DWORD type = st->style & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Restores the notification lock-out however the exchange ends.
class LockoutScope {
 public:
  // Saves the previous lock-out instead of clearing it, so an UpdateData nested inside another
  // dialog's exchange hands the outer lock-out back when it ends.
  explicit LockoutScope(HWND hwnd) : saved_(NotifyLockout()) { NotifyLockout() = hwnd; }
  ~LockoutScope() { NotifyLockout() = saved_; }
  LockoutScope(const LockoutScope&) = delete;
  LockoutScope& operator=(const LockoutScope&) = delete;

 private:
  HWND saved_;
};

}  // namespace

// The sign of c moves into p, so q is positive and rounding works on magnitudes. Example:
// MulDiv(5, 6, 4) gives (30 + 2) / 4 = 8 for 7.5, and MulDiv(-5, 6, 4) gives -8. A zero divisor
// answers -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = static_cast<long long>(a) * b;
  long long q = c < 0 ? -c : c;
  if (c < 0) p = -p;
  long long r = p >= 0 ? (p + q / 2) / q : -((-p + q / 2) / q);
  return static_cast<int>(r);
}

int DialogUnitsToPixelsX(int du) { return MulDiv(du, kDialogBaseUnitX, 4); }
int DialogUnitsToPixelsY(int du) { return MulDiv(du, kDialogBaseUnitY, 8); }

// Width and height are converted as sizes, not through the right edge. Example: left 3, width 5 du
// gives x = 5 (4.5 rounded) and width 8, so right is 13; converting right 8 directly would give
// 12.
CRect MapDialogRect(const CRect& du) {
  int x = DialogUnitsToPixelsX(du.left);
  int y = DialogUnitsToPixelsY(du.top);
  return CRect(x, y, x + DialogUnitsToPixelsX(du.Width()), y + DialogUnitsToPixelsY(du.Height()));
}

// Statics carry WS_GROUP, so a label placed after radio buttons ends their group for DDX_Radio.
// AUTORADIOBUTTON adds no WS_GROUP, so the first button of a group needs it passed in style.
DialogItemTemplate LTEXT(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Static", text, id, SS_LEFT | WS_GROUP | style, x, y, cx, cy);
}
DialogItemTemplate CTEXT(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Static", text, id, SS_CENTER | WS_GROUP | style, x, y, cx, cy);
}
DialogItemTemplate RTEXT(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Static", text, id, SS_RIGHT | WS_GROUP | style, x, y, cx, cy);
}
DialogItemTemplate PUSHBUTTON(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Button", text, id, BS_PUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}
DialogItemTemplate DEFPUSHBUTTON(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Button", text, id, BS_DEFPUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}
DialogItemTemplate GROUPBOX(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Button", text, id, BS_GROUPBOX | style, x, y, cx, cy);
}
DialogItemTemplate AUTOCHECKBOX(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Button", text, id, BS_AUTOCHECKBOX | WS_TABSTOP | style, x, y, cx, cy);
}
DialogItemTemplate AUTORADIOBUTTON(const std::string& text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Button", text, id, BS_AUTORADIOBUTTON | style, x, y, cx, cy);
}
DialogItemTemplate EDITTEXT(int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("Edit", "", id, ES_LEFT | WS_BORDER | WS_TABSTOP | style, x, y, cx, cy);
}
DialogItemTemplate LISTBOX(int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("ListBox", "", id, LBS_NOTIFY | WS_BORDER | style, x, y, cx, cy);
}
DialogItemTemplate COMBOBOX(int id, int x, int y, int cx, int cy, DWORD style) {
  return Item("ComboBox", "", id, CBS_DROPDOWNLIST | WS_TABSTOP | style, x, y, cx, cy);
}
DialogItemTemplate CONTROL(const std::string& text, int id, const std::string& className, DWORD style,
                           int x, int y, int cx, int cy) {
  return Item(className, text, id, style, x, y, cx, cy);
}

// Controls that fail to be made are skipped. The result only says whether the parent still exists
// afterwards, not whether every control was made.
bool CreateTemplateControls(CWnd& parent, const DialogTemplate& t) {
  if (!parent.m_hWnd) return false;
  for (const auto& item : t.items) {
    CRect r = MapDialogRect(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
    HWND h = CreateWindowState(item.className, item.text, item.style | WS_CHILD, r, parent.m_hWnd,
                               static_cast<UINT>(item.id), nullptr);
    if (!h) continue;
    for (const std::string& row : item.items)
      ::SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }
  return parent.IsWindow() != FALSE;
}

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  Templates()[dialogTemplate.id] = dialogTemplate;
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : &it->second;
}

}  // namespace lumareth::ui

using lumareth::ui::DialogTemplate;
using lumareth::ui::WindowState;

// ---- CDialog -------------------------------------------------------------------
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), templateId_(nIDTemplate) {}

// Only the pointer is kept, so the template passed here must outlive the dialog object.
CDialog::CDialog(const DialogTemplate& dialogTemplate, CWnd* pParentWnd)
    : m_pParentWnd(pParentWnd), templateId_(dialogTemplate.id), template_(&dialogTemplate) {}

// A template given to the constructor wins; otherwise the id is looked up in the registry on each
// call.
const DialogTemplate* CDialog::GetTemplate() const {
  return template_ ? template_ : lumareth::ui::FindDialogTemplate(templateId_);
}

// WS_VISIBLE is removed so the window first appears after WM_INITDIALOG and the default focus. A
// WS_CHILD template goes inside m_pParentWnd with the template id as its control id; a popup is
// owned by owner with id 0.
bool CDialog::CreateFromTemplate(CWnd* owner, bool modal) {
  const DialogTemplate* t = GetTemplate();
  if (!t || m_hWnd) return false;
  using lumareth::ui::MapDialogRect;
  bool child = (t->style & WS_CHILD) != 0;
  DWORD style = t->style & ~WS_VISIBLE;
  CRect rect = MapDialogRect(CRect(t->x, t->y, t->x + t->cx, t->y + t->cy));
  HWND parent = child ? (m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr) : (owner ? owner->m_hWnd : nullptr);
  if (!lumareth::ui::CreateWindowState("#32770", t->caption, style, rect, parent, child ? t->id : 0, this))
    return false;
  lumareth::ui::CreateTemplateControls(*this, *t);
  HWND self = m_hWnd;
  // The handle is kept because a handler of WM_INITDIALOG may destroy the window. A nonzero answer
  // moves the focus to the first enabled, visible tab stop in GetChildren order.
  LRESULT focusDefault = SendMessage(WM_INITDIALOG, 0, 0);
  if (!::IsWindow(self)) return false;
  if (focusDefault) {
    for (CWnd* c : GetChildren()) {
      if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowEnabled() && (c->GetStyle() & WS_VISIBLE)) {
        GotoDlgCtrl(c);
        break;
      }
    }
  }
  if (modal || (t->style & WS_VISIBLE)) ShowWindow(SW_SHOW);
  return ::IsWindow(self) != FALSE;
}

// ended_ is reset before creation, so an EndDialog called inside OnInitDialog skips the modal loop
// entirely.
INT_PTR CDialog::DoModal() {
  if (!GetTemplate() || m_hWnd) return -1;
  CWnd* owner = m_pParentWnd && m_pParentWnd->m_hWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
  HWND ownerHandle = owner ? owner->m_hWnd : nullptr;
  // The owner gets back the state it had: a frame a command has already
  // disabled stays disabled after the dialog.
  bool disableOwner = ownerHandle && owner->IsWindowEnabled();
  if (disableOwner) owner->EnableWindow(FALSE);
  ended_ = false;
  modalResult_ = -1;
  inModal_ = true;
  if (CreateFromTemplate(owner, true) && !ended_)
    lumareth::ui::CurrentBackend().RunModalLoop(this, [this] { return ended_; });
  // The window exists but nothing ended it, so the result becomes IDCANCEL. -1 is left only when
  // no window was made.
  if (m_hWnd && !ended_) EndDialog(IDCANCEL);  // nothing ended it: as if cancelled
  inModal_ = false;
  // Re-enabled through the handle, because the owner may have been destroyed during the loop.
  if (disableOwner && ::IsWindow(ownerHandle)) CWnd::FromHandle(ownerHandle)->EnableWindow(TRUE);
  bool made = ended_;
  DestroyWindow();
  return made ? modalResult_ : -1;
}

// Clears template_ so GetTemplate looks the new id up in the registry.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  templateId_ = nIDTemplate;
  template_ = nullptr;
  return Create(pParentWnd);
}

// Unlike DoModal, the owner stays enabled and modalResult_ is not reset.
BOOL CDialog::Create(CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  CWnd* owner = pParentWnd && pParentWnd->m_hWnd ? pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
  ended_ = false;
  return CreateFromTemplate(owner, false) ? TRUE : FALSE;
}

// Only hides the window. A modeless dialog stays hidden but alive until someone destroys it.
void CDialog::EndDialog(int nResult) {
  modalResult_ = nResult;
  ended_ = true;
  if (m_hWnd) ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Only CUserException becomes FALSE; the logic_error from PrepareCtrl still propagates, and the
// scope restores the lock-out either way.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  // Notifications the exchange causes (EN_CHANGE of a filled edit) are not
  // delivered to this dialog's handlers.
  lumareth::ui::LockoutScope lockout(m_hWnd);
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

// An edit gets all of its text selected, so typing replaces it.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (!pWndCtrl) return;
  pWndCtrl->SetFocus();
  WindowState* st = pWndCtrl->State();
  if (st && st->className == "Edit") pWndCtrl->SendMessage(EM_SETSEL, 0, -1);
}

// IDOK and IDCANCEL fall back to OnOK and OnCancel only when no handler took them. An update query
// (pCmdUI set) is claimed without running anything.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  if (nCode != CN_COMMAND || (nID != IDOK && nID != IDCANCEL)) return FALSE;
  if (!pCmdUI) {
    if (nID == IDOK)
      OnOK();
    else
      OnCancel();
  }
  return TRUE;
}

// OnInitDialog's answer becomes the message result, which CreateFromTemplate reads as the
// focus-default flag.
BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_INITDIALOG) {
    *pResult = OnInitDialog();
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- Data exchange ---------------------------------------------------------------
HWND CDataExchange::PrepareCtrl(int nIDC) {
  // An unknown id throws logic_error, which UpdateData does not catch.
  CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
  if (!control) throw std::logic_error("data exchange with a control the dialog does not have: " + std::to_string(nIDC));
  m_idLastControl = nIDC;
  m_bEditLastControl = FALSE;
  return control->m_hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  m_bEditLastControl = TRUE;
  return h;
}

// Uses the last prepared control, so a DDV call must follow the DDX call of the control it checks.
void CDataExchange::Fail() {
  if (CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr) {
    control->SetFocus();
    if (m_bEditLastControl) control->SendMessage(EM_SETSEL, 0, -1);
  }
  throw CUserException();
}

// Binds once; every later exchange, in either direction, leaves an already bound control alone.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd) return;
  rControl.SubclassWindow(pDX->PrepareCtrl(nIDC));
}

// In save mode blanks are trimmed first: "  42\t" gives first 2, last 3 and parses "42". Empty or
// all-blank text leaves parsed empty and fails. Fail never returns, so value is written only for a
// parsed number.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  CWnd* edit = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
  if (!pDX->m_bSaveAndValidate) {
    edit->SetWindowText(IntToText(value));
    return;
  }
  // An integer with blanks (spaces, tabs) allowed around it, and nothing else.
  std::string text = edit->GetWindowText();
  std::size_t first = text.find_first_not_of(" \t");
  std::size_t last = text.find_last_not_of(" \t");
  std::optional<int> parsed;
  if (first != std::string::npos) parsed = ParseInt(std::string_view(text).substr(first, last - first + 1));
  if (!parsed) {
    AfxMessageBox("整数を入力してください。", MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  value = *parsed;
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
  CWnd* edit = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
  if (pDX->m_bSaveAndValidate)
    value = edit->GetWindowText();
  else
    edit->SetWindowText(value);
}

// On load, values outside 0 to 2 are sent as 0, the unchecked state.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
  else
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// The group runs from nIDC's control to the next WS_GROUP sibling. Example: radio A (WS_GROUP),
// check box, radio B, label gives A index 0 and B index 1, and the label stops the walk. When
// saving, the last checked button wins; when loading, -1 unchecks them all. An id whose control is
// not a child leaves start past the end, so nothing is walked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  std::vector<CWnd*> siblings = pDX->m_pDlgWnd->GetChildren();
  std::size_t start = 0;
  while (start < siblings.size() && siblings[start]->m_hWnd != h) ++start;
  if (pDX->m_bSaveAndValidate) value = -1;
  int button = 0;
  for (std::size_t i = start; i < siblings.size(); ++i) {
    CWnd* c = siblings[i];
    if (i != start && (c->GetStyle() & WS_GROUP)) break;
    if (!lumareth::ui::IsRadioButton(c)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (c->SendMessage(BM_GETCHECK) != 0) value = button;
    } else {
      c->SendMessage(BM_SETCHECK, button == value ? BST_CHECKED : BST_UNCHECKED);
    }
    ++button;
  }
}

// Loading sets the position with redraw, and the slider clamps it into its range.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(h, TBM_GETPOS, 0, 0));
  else
    ::SendMessage(h, TBM_SETPOS, TRUE, value);
}

// The CB_GETCURSEL answer is stored unchanged when saving.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
  else
    ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Checks only when saving, with both bounds inclusive. The %1 and %2 placeholders are replaced by
// the bounds before the message is shown.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  std::string text = "%1 から %2 までの整数を入力してください。";
  text.replace(text.find("%1"), 2, IntToText(minVal));
  text.replace(text.find("%2"), 2, IntToText(maxVal));
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  pDX->Fail();
}

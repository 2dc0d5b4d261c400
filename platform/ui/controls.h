// Controls. Each class here is a thin handle on a control window: its calls
// send the control's messages, and the control's state and behaviour live in
// the layer (so a control made from a dialog template and a member bound to
// it with DDX_Control are the same window).
//
// What the controls send to their parent, synchronously:
// - button: BN_CLICKED after a user click (the check state already changed:
//   an auto check box toggles, an auto radio button checks itself and
//   unchecks the other radio buttons of its group); BM_SETCHECK sends nothing.
//   A radio group runs from a control with WS_GROUP to the next control with
//   WS_GROUP, in template order.
// - edit: EN_CHANGE on every change of its text, typed or set by code
//   (WM_SETTEXT / SetWindowText).
//   Typing (WM_CHAR) leaves a read-only edit alone, puts only digits into
//   an ES_NUMBER edit and stops at the text limit (EM_LIMITTEXT, 30000 by
//   default; text set by code is not limited).
// - slider: NM_CUSTOMDRAW (WM_NOTIFY) each time it paints, which is after
//   every change made with redraw (the change invalidates it) and at its
//   normal paints; a hidden slider never paints. WM_HSCROLL (WM_VSCROLL for
//   TBS_VERT) with TB_* codes for keyboard and mouse changes; NM_RELEASEDCAPTURE
//   when a mouse interaction ends, never for the keyboard. Ranges and
//   positions are clamped (a range change moves the position into it).
// - list box (with LBS_NOTIFY): LBN_SELCHANGE when the user changes the
//   selection, LBN_DBLCLK on a double click; LB_SETCURSEL sends nothing.
//   LB_INSERTSTRING never sorts; an index beyond the row count inserts
//   nothing and answers LB_ERR; -1 appends.
// - combo box (drop-down list): CBN_SELCHANGE when the user picks another
//   item; CB_SETCURSEL sends nothing.
// - up-down: UDM_SETPOS writes its buddy's text; UDM_GETPOS reads the buddy's
//   number, reporting an error in the high word (and the last valid
//   position) while the text is no number within the range.
//   A mouse press on the upper (lower) half steps the position one toward
//   the upper (lower) bound of the range, from the buddy's number when it
//   holds a valid one: UDN_DELTAPOS (WM_NOTIFY; a nonzero answer refuses the
//   step), then the buddy's text, then WM_VSCROLL with SB_THUMBPOSITION and
//   the position (sent also when the step was refused or the position is at
//   its bound); the release sends WM_VSCROLL with SB_ENDSCROLL. UDS_WRAP
//   wraps past a bound.
#pragma once

#include <string>

#include "platform/ui/window.h"

// A backend's input to list and combo boxes: the user picked row wParam
// (as by clicking it in the list); a nonzero lParam says a list-box row was
// double-clicked (LBN_DBLCLK follows the selection change).
constexpr UINT WM_USERPICK = 0x7FF0;

// A backend's input to edits that are the toolkit's own text entries: the
// user made the entry's text *reinterpret_cast<const std::string*>(lParam)
// (UTF-8) with the selection MAKELONG(start, end) in wParam (typed, pasted,
// cut, a committed composition: one edit of the entry). The edit takes the
// text and selection and sends one EN_CHANGE when the text changed; the
// same text only moves the selection. A read-only edit takes nothing.
constexpr UINT WM_USEREDIT = 0x7FF1;

constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;

class CStatic : public CWnd {};

class CButton : public CWnd {
 public:
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
};

class CEdit : public CWnd {
 public:
  // Selection in characters (code points); nEnd -1 means to the end.
  void SetSel(int nStart, int nEnd) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStart), static_cast<LPARAM>(nEnd));
  }
  void GetSel(int& nStart, int& nEnd) const {
    auto r = static_cast<std::uintptr_t>(SendMessage(EM_GETSEL));
    nStart = LOWORD(r);
    nEnd = HIWORD(r);
  }
  void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
  int GetLimitText() const { return static_cast<int>(SendMessage(EM_GETLIMITTEXT)); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
  }
};

class CSliderCtrl : public CWnd {
 public:
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
  void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
  int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
  void GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
  }
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(bRedraw), nMin); }
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE) { SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax); }
  // 32-bit bounds: the minimum first, then the maximum with the redraw.
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE) {
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
  }
  int SetPageSize(int nSize) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, nSize)); }
  int GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
  int SetLineSize(int nSize) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, nSize)); }
  int GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
};

class CProgressCtrl : public CWnd {
 public:
  void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
  void SetRange32(int nLower, int nUpper) {
    SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
  }
  void GetRange(int& nLower, int& nUpper) const {
    nLower = static_cast<int>(SendMessage(PBM_GETRANGE, TRUE));
    nUpper = static_cast<int>(SendMessage(PBM_GETRANGE, FALSE));
  }
  int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos))); }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  int OffsetPos(int nPos) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos))); }
};

class CSpinButtonCtrl : public CWnd {
 public:
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELONG(nUpper, nLower)); }
  void GetRange(int& nLower, int& nUpper) const {
    auto r = static_cast<std::uintptr_t>(SendMessage(UDM_GETRANGE));
    nUpper = static_cast<short>(LOWORD(r));
    nLower = static_cast<short>(HIWORD(r));
  }
  int SetPos(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELONG(nPos, 0))); }
  // Low word: the position; high word nonzero when the buddy holds no valid number.
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
  CWnd* SetBuddy(CWnd* pWndBuddy) {
    return FromHandle(reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr))));
  }
  CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

class CListBox : public CWnd {
 public:
  int AddString(const std::string& s) { return Send(LB_ADDSTRING, 0, s); }
  int InsertString(int nIndex, const std::string& s) { return Send(LB_INSERTSTRING, nIndex, s); }
  int DeleteString(int nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(nIndex))); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  int GetSel(int nIndex) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex))); }
  int GetText(int nIndex, std::string& text) const {
    return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&text)));
  }
  int GetTextLen(int nIndex) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex))); }
  int SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }

 private:
  int Send(UINT msg, int index, const std::string& s) {
    return static_cast<int>(SendMessage(msg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.c_str())));
  }
};

class CComboBox : public CWnd {
 public:
  int AddString(const std::string& s) { return Send(CB_ADDSTRING, 0, s); }
  int InsertString(int nIndex, const std::string& s) { return Send(CB_INSERTSTRING, nIndex, s); }
  int DeleteString(int nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(nIndex))); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int GetLBText(int nIndex, std::string& text) const {
    return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&text)));
  }

 private:
  int Send(UINT msg, int index, const std::string& s) {
    return static_cast<int>(SendMessage(msg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.c_str())));
  }
};

namespace lumareth::ui {

// Slider geometry, shared by the control and by input drivers: the channel
// keeps kSliderMargin pixels free at each end; a position maps linearly
// (rounded) onto the channel; the thumb is 2 * kSliderThumbHalf + 1 pixels
// wide around it.
constexpr int kSliderMargin = 8;
constexpr int kSliderThumbHalf = 5;
// The pixel (x of a horizontal slider, y of a vertical one) of a position.
int SliderPosToPixel(const CWnd& slider, int pos);
// The position under a pixel, clamped to the range.
int SliderPixelToPos(const CWnd& slider, int pixel);

// Height in pixels of one list-box row.
constexpr int kListRowHeight = 16;

}  // namespace lumareth::ui

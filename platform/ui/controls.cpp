/*
 * Implements the backend's built-in control classes: dialog, static, button, edit, slider,
 * progress bar, up-down, list box and combo box. Each is a WindowClass subclass whose Proc handles
 * its own control messages and passes everything else to GenericProc. Per-control values such as
 * check state, selection, range, position and rows live in the class object's members, while text,
 * style, id and parent live in the shared WindowState. Changes are reported to the backend through
 * ControlChanged or WindowTextChanged and to the parent through NotifyParent, WM_NOTIFY or scroll
 * messages; after such a send, code rechecks FindState(self), because the parent's handler may
 * have destroyed the control. CreateWindowClass picks the class by name, and SliderPosToPixel and
 * SliderPixelToPos map slider values to channel pixels for painting and dragging.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/text.h"
#include "platform/ui/window_state.h"

namespace lumareth::ui {
namespace {

// Background of edits and of list and combo boxes.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A null LPARAM reads as an empty string, so adding a null row inserts an empty row rather than
// failing.
const char* Str(LPARAM l) { return l ? reinterpret_cast<const char*>(l) : ""; }
// Client coordinates packed into a mouse message's lParam; GET_X_LPARAM and GET_Y_LPARAM
// sign-extend, so a point left of or above the control comes out negative.
CPoint PointOf(LPARAM l) { return CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)); }

// True only when some window holds capture and it is this control, compared by handle; false when
// nothing holds capture.
bool HasCapture(const CWnd& wnd) {
  CWnd* capture = CWnd::GetCapture();
  return capture && capture->m_hWnd == wnd.m_hWnd;
}

// UTF-8 text of one code point.
std::string EncodeUtf8(std::uint32_t cp) {
  // Standard UTF-8 encoding by range. Example: 0xE9 (233) is below 0x800, giving 0xC0|3 = 0xC3,
  // then 0x80|0x29 = 0xA9. The WM_CHAR caller rejects anything above 0x10FFFF before calling.
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Where a new row goes in a sorted list: after every row that does not sort
// after it (so equal rows keep their order of arrival).
int SortedIndex(const std::vector<std::string>& rows, const std::string& row) {
  // Precondition: `rows` is already sorted by LessNoCaseThenBytes. upper_bound returns the first
  // row that sorts after `row`. Example: rows {a, b, b, c} with a new "b" gives index 3, after
  // both existing b rows.
  auto it = std::upper_bound(rows.begin(), rows.end(), row,
                             [](const std::string& a, const std::string& b) { return LessNoCaseThenBytes(a, b); });
  return static_cast<int>(it - rows.begin());
}

// ---- Dialog ----------------------------------------------------------------
class DialogClass : public WindowClass {
 public:
  // WM_CLOSE is turned into the same WM_COMMAND a Cancel click produces, carrying the Cancel
  // button's handle, or 0 if there is none. Returning 0 keeps WM_CLOSE from reaching GenericProc.
  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      // The close box is the Cancel button.
      CWnd* cancel = wnd.GetDlgItem(IDCANCEL);
      wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      cancel ? reinterpret_cast<LPARAM>(cancel->m_hWnd) : 0);
      return 0;
    }
    return GenericProc(wnd, message, wParam, lParam);
  }
};

// ---- Static ------------------------------------------------------------------
class StaticClass : public WindowClass {
 public:
  std::unique_ptr<CWnd> MakeWrapper() override { return std::make_unique<CStatic>(); }
  // A static counts as transparent unless it has SS_NOTIFY.
  bool Transparent(const CWnd& wnd) const override { return (wnd.GetStyle() & SS_NOTIFY) == 0; }
  // Example: on a 10x4 surface the ring is row 0, row 3, column 0 and column 9. The zero-size
  // check keeps Height()-1 and Width()-1 from producing negative rectangles.
  void PrepareSurface(CWnd& wnd, RasterSurface& s) override {
    // A black frame is a one-pixel black ring; the rest keeps what is drawn.
    if ((wnd.GetStyle() & SS_TYPEMASK) != SS_BLACKFRAME || s.Width() == 0 || s.Height() == 0) return;
    const COLORREF black = RGB(0, 0, 0);
    FillSurface(s, CRect(0, 0, s.Width(), 1), black);
    FillSurface(s, CRect(0, s.Height() - 1, s.Width(), s.Height()), black);
    FillSurface(s, CRect(0, 0, 1, s.Height()), black);
    FillSurface(s, CRect(s.Width() - 1, 0, s.Width(), s.Height()), black);
  }
  // Only a black frame asks for its surface as soon as it is created.
  void Created(CWnd& wnd) override {
    if ((wnd.GetStyle() & SS_TYPEMASK) == SS_BLACKFRAME) wnd.GetSurface();
  }
  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND && (wnd.GetStyle() & SS_TYPEMASK) == SS_BLACKFRAME) {
      return 1;  // a frame never wipes what was drawn into it
    }
    LRESULT r = GenericProc(wnd, message, wParam, lParam);
    // GenericProc stores the new text first; the invalidate makes it redraw.
    if (message == WM_SETTEXT) wnd.Invalidate();
    return r;
  }
};

// ---- Button ------------------------------------------------------------------
class ButtonClass : public WindowClass {
 public:
  std::unique_ptr<CWnd> MakeWrapper() override { return std::make_unique<CButton>(); }
  bool Transparent(const CWnd& wnd) const override { return Type(wnd) == BS_GROUPBOX; }

  // Group boxes ignore presses. Other buttons take capture on press and click on release only if
  // the pointer is still inside the client rect.
  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case BM_GETCHECK:
        return check_;
      case BM_SETCHECK:
        // Setting the same value again is a no-op: no redraw and no backend notice.
        if (check_ != static_cast<int>(wParam)) {
          check_ = static_cast<int>(wParam);
          wnd.Invalidate();
          CurrentBackend().ControlChanged(&wnd);
        }
        return 0;
      case BM_CLICK:
        Click(wnd);
        return 0;
      case WM_LBUTTONDOWN:
        if (Type(wnd) == BS_GROUPBOX) return 0;
        pressed_ = true;
        wnd.SetFocus();
        // Capture makes the button-up arrive even when the pointer is released outside the button.
        wnd.SetCapture();
        return 0;
      case WM_LBUTTONUP: {
        if (!pressed_) return 0;
        pressed_ = false;
        if (HasCapture(wnd)) ReleaseCapture();
        CRect client;
        wnd.GetClientRect(&client);
        // A release outside the client rect cancels the press without a click.
        if (client.PtInRect(PointOf(lParam))) Click(wnd);
        return 0;
      }
      case WM_CAPTURECHANGED:
        // After capture is lost, a later button-up finds pressed_ false and does nothing.
        pressed_ = false;
        return 0;
      case WM_SETTEXT: {
        LRESULT r = GenericProc(wnd, message, wParam, lParam);
        wnd.Invalidate();
        return r;
      }
      default:
        return GenericProc(wnd, message, wParam, lParam);
    }
  }

 private:
  static DWORD Type(const CWnd& wnd) { return wnd.GetStyle() & BS_TYPEMASK; }
  // Reads the sibling's WindowState directly. A window without state, or one of another class with
  // the same style bits, never counts as a radio button.
  static bool IsRadio(const CWnd& wnd) {
    WindowState* st = wnd.State();
    if (!st || st->className != "Button") return false;
    DWORD t = st->style & BS_TYPEMASK;
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
  }

  // An auto checkbox toggles through BM_SETCHECK, so the redraw and backend notice happen there;
  // an indeterminate state becomes checked. An auto radio button's group runs from the nearest
  // sibling at or before it that has WS_GROUP up to, but not including, the next sibling after it
  // with WS_GROUP. Example: children [A(group), B, C, D(group)] with C clicked: first walks from 2
  // to 0 and stops at A, last stops at 3, so A and B are unchecked.
  void Click(CWnd& wnd) {
    HWND self = wnd.m_hWnd;
    DWORD type = Type(wnd);
    if (type == BS_GROUPBOX) return;
    if (type == BS_AUTOCHECKBOX) {
      wnd.SendMessage(BM_SETCHECK, check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    } else if (type == BS_AUTORADIOBUTTON) {
      // Check this one, uncheck the other radio buttons of its group.
      CWnd* parent = wnd.GetParent();
      // With no parent, the button is its own whole group.
      std::vector<CWnd*> siblings = parent ? parent->GetChildren() : std::vector<CWnd*>{&wnd};
      auto at = std::find_if(siblings.begin(), siblings.end(), [&](CWnd* c) { return c->m_hWnd == self; });
      std::size_t index = static_cast<std::size_t>(at - siblings.begin());
      std::size_t first = index;
      while (first > 0 && !(siblings[first]->GetStyle() & WS_GROUP)) --first;
      std::size_t last = index + 1;
      while (last < siblings.size() && !(siblings[last]->GetStyle() & WS_GROUP)) ++last;
      for (std::size_t i = first; i < last; ++i)
        if (siblings[i]->m_hWnd != self && IsRadio(*siblings[i])) siblings[i]->SendMessage(BM_SETCHECK, BST_UNCHECKED);
      wnd.SendMessage(BM_SETCHECK, BST_CHECKED);
    }
    // The BM_SETCHECK sends can run other code, so BN_CLICKED goes out only if this button still
    // exists.
    if (FindState(self)) NotifyParent(*CWnd::FromHandle(self), BN_CLICKED);
  }

  // BST_UNCHECKED, BST_CHECKED or whatever value BM_SETCHECK last stored.
  int check_ = BST_UNCHECKED;
  // True from a press until its release or until capture is lost.
  bool pressed_ = false;
};

// ---- Edit --------------------------------------------------------------------
class EditClass : public WindowClass {
 public:
  std::unique_ptr<CWnd> MakeWrapper() override { return std::make_unique<CEdit>(); }
  COLORREF Background() const override { return kWhite; }

  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    WindowState* st = wnd.State();
    switch (message) {
      // Replacing the text moves the caret to the start and sends EN_CHANGE; the message returns
      // TRUE.
      case WM_SETTEXT: {
        GenericProc(wnd, message, wParam, lParam);
        start_ = end_ = 0;
        Changed(wnd);
        return TRUE;
      }
      // The selection [start_, end_) counts code points. Example: "abcd" with selection 1..3 and
      // 'x' typed gives "a" + "x" + "d" = "axd" with the caret at 2. Backspace with no selection
      // first widens the range one to the left, so "abc" with the caret at 1 becomes "bc" with the
      // caret at 0.
      case WM_CHAR: {
        if (st->style & ES_READONLY) return 0;
        auto ch = static_cast<std::uint32_t>(wParam);
        // Takes lets control characters through, so they are dropped at the check below rather
        // than by the limit check.
        if (!Takes(*st, ch)) return 0;
        const std::string& text = st->text;
        std::string inserted;
        std::size_t from = static_cast<std::size_t>(start_);
        std::size_t to = static_cast<std::size_t>(end_);
        if (ch == VK_BACK) {
          if (from == to) {
            if (from == 0) return 0;
            --from;
          }
        } else if (ch < 0x20 || ch == 0x7F || ch > 0x10FFFF) {
          return 0;  // control characters do not enter an edit
        } else {
          inserted = EncodeUtf8(ch);
        }
        st->text = Utf8Left(text, from) + inserted + Utf8Mid(text, to);
        // After an insertion the caret sits just after the new character; after a deletion it sits
        // at the deletion point.
        start_ = end_ = static_cast<int>(from + (inserted.empty() ? 0 : 1));
        CurrentBackend().WindowTextChanged(&wnd);
        Changed(wnd);
        return 0;
      }
      // Example with a 5-code-point text: (2, -1) selects 2..5; (4, 1) is put in order as 1..4. An
      // end past the text means the end of the text.
      case EM_SETSEL: {
        int length = static_cast<int>(Utf8Length(st->text));
        int a = static_cast<int>(static_cast<std::intptr_t>(wParam));
        int b = static_cast<int>(lParam);
        if (a == -1) {  // no selection: the caret stays where it is
          start_ = end_;
          CurrentBackend().ControlChanged(&wnd);
          return 0;
        }
        if (b < 0 || b > length) b = length;
        a = std::clamp(a, 0, length);
        start_ = std::min(a, b);
        end_ = std::max(a, b);
        CurrentBackend().ControlChanged(&wnd);
        return 0;
      }
      case EM_GETSEL:
        // Start in the low word and end in the high word.
        return MAKELONG(start_, end_);
      case EM_LIMITTEXT:
        // Zero means the largest limit. Lowering the limit does not cut existing text; it only
        // refuses further typing.
        limit_ = wParam == 0 ? kLargestLimit : static_cast<std::size_t>(wParam);
        CurrentBackend().ControlChanged(&wnd);
        return 0;
      case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(limit_);
      case EM_SETREADONLY:
        if (wParam)
          st->style |= ES_READONLY;
        else
          st->style &= ~ES_READONLY;
        CurrentBackend().ControlChanged(&wnd);
        return TRUE;
      // Replaces the whole text with the std::string passed by pointer in lParam; wParam carries
      // the new selection, start in the low word and end in the high word. The end is clamped to
      // at least the start. The selection is applied even when the text is unchanged, but only a
      // real change notifies. Read-only edits and a null pointer are ignored, and no limit or
      // digit check is made here.
      case WM_USEREDIT: {
        const auto* text = reinterpret_cast<const std::string*>(lParam);
        if ((st->style & ES_READONLY) || !text) return 0;
        auto sel = static_cast<std::uintptr_t>(wParam);
        bool changed = *text != st->text;
        st->text = *text;
        int length = static_cast<int>(Utf8Length(st->text));
        start_ = std::clamp(static_cast<int>(LOWORD(sel)), 0, length);
        end_ = std::clamp(static_cast<int>(HIWORD(sel)), start_, length);
        if (!changed) return 0;
        CurrentBackend().WindowTextChanged(&wnd);
        Changed(wnd);
        return 0;
      }
      case WM_LBUTTONDOWN:
        wnd.SetFocus();
        return 0;
      default:
        return GenericProc(wnd, message, wParam, lParam);
    }
  }

 private:
  // Limit used until EM_LIMITTEXT sets one.
  static constexpr std::size_t kDefaultLimit = 30000;
  static constexpr std::size_t kLargestLimit = 0x7FFFFFFE;

  // Whether typing the character is allowed: a digit-only edit refuses
  // other characters, and a full edit takes no more (backspace, and a
  // character replacing a selection, always pass).
  bool Takes(const WindowState& st, std::uint32_t ch) const {
    // Example: with limit 3 and text "abc", 'd' is refused while the caret is collapsed but
    // accepted with a selection, because it replaces the selected text.
    if (ch == VK_BACK || ch < 0x20) return true;
    if ((st.style & ES_NUMBER) && (ch < '0' || ch > '9')) return false;
    return start_ != end_ || Utf8Length(st.text) < limit_;
  }
  // Redraws, then sends EN_CHANGE only if the window still exists.
  void Changed(CWnd& wnd) {
    HWND self = wnd.m_hWnd;
    wnd.Invalidate();
    if (FindState(self)) NotifyParent(wnd, EN_CHANGE);
  }
  // Selection bounds in code points, kept with start_ <= end_ <= text length.
  int start_ = 0;
  int end_ = 0;
  // Maximum number of code points typing may reach.
  std::size_t limit_ = kDefaultLimit;
};

// ---- Slider ------------------------------------------------------------------
class TrackbarClass : public WindowClass {
 public:
  std::unique_ptr<CWnd> MakeWrapper() override { return std::make_unique<CSliderCtrl>(); }

  // Read by SliderPosToPixel and SliderPixelToPos.
  int min() const { return min_; }
  int max() const { return max_; }
  int pos() const { return pos_; }

  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case TBM_GETPOS: return pos_;
      case TBM_GETRANGEMIN: return min_;
      case TBM_GETRANGEMAX: return max_;
      // wParam is the redraw flag; the position is clamped to the range.
      case TBM_SETPOS:
        Set(wnd, static_cast<int>(lParam), wParam != 0);
        return 0;
      // Low and high words are read as signed 16-bit values, so a low word of 0xFFF6 gives -10.
      // The current position is then re-clamped to the new range.
      case TBM_SETRANGE:
        min_ = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        max_ = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        RangeChanged(wnd, wParam != 0);
        return 0;
      case TBM_SETRANGEMIN:
        min_ = static_cast<int>(lParam);
        RangeChanged(wnd, wParam != 0);
        return 0;
      case TBM_SETRANGEMAX:
        max_ = static_cast<int>(lParam);
        RangeChanged(wnd, wParam != 0);
        return 0;
      // Returns the previous effective page size, including a derived one; setting 0 goes back to
      // the derived size.
      case TBM_SETPAGESIZE: {
        int old = Page();
        page_ = static_cast<int>(lParam);
        return old;
      }
      case TBM_GETPAGESIZE: return Page();
      case TBM_SETLINESIZE: {
        int old = line_;
        line_ = static_cast<int>(lParam);
        return old;
      }
      case TBM_GETLINESIZE: return line_;
      // Nothing is drawn here. The parent gets an NM_CUSTOMDRAW prepaint notification with the
      // client rect, and EndPaint runs only if the slider survived that send.
      case WM_PAINT: {
        PAINTSTRUCT ps;
        wnd.BeginPaint(&ps);
        NMCUSTOMDRAW cd;
        WindowState* st = wnd.State();
        cd.hdr.hwndFrom = wnd.m_hWnd;
        cd.hdr.idFrom = st->id;
        cd.hdr.code = NM_CUSTOMDRAW;
        cd.dwDrawStage = CDDS_PREPAINT;
        wnd.GetClientRect(&cd.rc);
        if (st->parent) SendMessage(st->parent, WM_NOTIFY, st->id, reinterpret_cast<LPARAM>(&cd));
        if (FindState(cd.hdr.hwndFrom)) wnd.EndPaint(&ps);
        return 0;
      }
      // Example: range 0..100 with no page size set gives page 20, so PageDown from 10 aims at 30.
      // Home and End jump to the limits.
      case WM_KEYDOWN: {
        std::optional<UINT> code;
        int target = pos_;
        switch (wParam) {
          case VK_LEFT: case VK_UP: code = TB_LINEUP; target = pos_ - line_; break;
          case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN; target = pos_ + line_; break;
          case VK_PRIOR: code = TB_PAGEUP; target = pos_ - Page(); break;
          case VK_NEXT: code = TB_PAGEDOWN; target = pos_ + Page(); break;
          case VK_HOME: code = TB_TOP; target = min_; break;
          case VK_END: code = TB_BOTTOM; target = max_; break;
          default: return GenericProc(wnd, message, wParam, lParam);
        }
        // A key that cannot move the thumb further does nothing.
        if (Clamp(target) != pos_) {
          Set(wnd, target, true);
          Scroll(wnd, *code, 0);
        }
        return 0;
      }
      // The end of a keyboard move is reported on key-up, even when the key moved nothing.
      case WM_KEYUP:
        switch (wParam) {
          case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
          case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
            Scroll(wnd, TB_ENDTRACK, 0);
            return 0;
          default:
            return GenericProc(wnd, message, wParam, lParam);
        }
      case WM_LBUTTONDOWN: {
        HWND self = wnd.m_hWnd;
        wnd.SetFocus();
        wnd.SetCapture();
        mouse_ = true;
        int pixel = Along(wnd, PointOf(lParam));
        int thumb = SliderPosToPixel(wnd, pos_);
        // A press within kSliderThumbHalf pixels of the thumb's centre starts a drag. grab_ keeps
        // the pointer's offset from the centre, so the thumb does not jump under the pointer.
        if (std::abs(pixel - thumb) <= kSliderThumbHalf) {
          dragging_ = true;
          grab_ = pixel - thumb;
        } else {
          // A click in the channel moves one page toward the pointer.
          int under = SliderPixelToPos(wnd, pixel);
          UINT code = pixel < thumb ? TB_PAGEUP : TB_PAGEDOWN;
          // The page step never passes the value under the pointer. Example: pos 10, page 20 and
          // the pointer over 15 gives min(30, 15) = 15.
          int target = pixel < thumb ? std::max(pos_ - Page(), under) : std::min(pos_ + Page(), under);
          if (Clamp(target) != pos_) {
            Set(wnd, target, true);
            if (FindState(self)) Scroll(wnd, code, 0);
          }
        }
        return 0;
      }
      case WM_MOUSEMOVE:
        // Moves count only during a thumb drag that still holds capture.
        if (dragging_ && HasCapture(wnd)) Track(wnd, PointOf(lParam));
        return 0;
      case WM_LBUTTONUP: {
        // The flags are cleared before any send, so handlers run during these sends see the
        // interaction as finished. Order: final track, TB_THUMBPOSITION (drags only), TB_ENDTRACK,
        // release capture, NM_RELEASEDCAPTURE, each only while the slider still exists.
        if (!mouse_ || !HasCapture(wnd)) return 0;
        HWND self = wnd.m_hWnd;
        bool dragged = dragging_;
        if (dragged) Track(wnd, PointOf(lParam));
        mouse_ = false;
        dragging_ = false;
        if (dragged && FindState(self)) Scroll(wnd, TB_THUMBPOSITION, pos_);
        if (FindState(self)) Scroll(wnd, TB_ENDTRACK, 0);
        if (FindState(self)) ReleaseCapture();
        if (FindState(self)) NotifyParentNm(wnd, NM_RELEASEDCAPTURE);
        return 0;
      }
      case WM_CAPTURECHANGED:
        // Capture taken away mid-drag: the interaction ends without a release.
        mouse_ = false;
        dragging_ = false;
        return 0;
      default:
        return GenericProc(wnd, message, wParam, lParam);
    }
  }

 private:
  // Clamps to [min_, max_].
  int Clamp(int p) const {
    if (p < min_) p = min_;
    if (p > max_) p = max_;
    return p;
  }
  // Example: range 0..100 gives 20; range 0..3 gives 0, so 1 is used and a page always moves.
  int Page() const {
    if (page_ > 0) return page_;
    int derived = (max_ - min_) / 5;
    return derived > 0 ? derived : 1;
  }
  // Redraws when asked even if the position is unchanged; the backend hears only of real changes.
  void Set(CWnd& wnd, int p, bool redraw) {
    int clamped = Clamp(p);
    if (clamped != pos_) {
      pos_ = clamped;
      CurrentBackend().ControlChanged(&wnd);
    }
    if (redraw) wnd.Invalidate(FALSE);
  }
  // Re-clamps the position to the new range and always tells the backend, since the range itself
  // changed.
  void RangeChanged(CWnd& wnd, bool redraw) {
    Set(wnd, pos_, redraw);
    CurrentBackend().ControlChanged(&wnd);
  }
  static int Along(const CWnd& wnd, CPoint p) { return (wnd.GetStyle() & TBS_VERT) ? p.y : p.x; }
  // Pointer pixel minus the grab offset becomes a position; TB_THUMBTRACK is sent only when it
  // changes.
  void Track(CWnd& wnd, CPoint p) {
    int target = SliderPixelToPos(wnd, Along(wnd, p) - grab_);
    if (target != pos_) {
      Set(wnd, target, true);
      Scroll(wnd, TB_THUMBTRACK, pos_);
    }
  }
  // WM_VSCROLL for vertical sliders and WM_HSCROLL otherwise, with the code in the low word, the
  // position in the high word and the slider's handle in lParam.
  void Scroll(CWnd& wnd, UINT code, int position) {
    WindowState* st = wnd.State();
    if (!st || !st->parent) return;
    UINT message = (st->style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(st->parent, message, MAKEWPARAM(static_cast<int>(code), position),
                reinterpret_cast<LPARAM>(st->handle));
  }

  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int line_ = 1;
  int page_ = 0;  // 0: a fifth of the range
  // mouse_ is set from a press until its release; dragging_ only while the thumb itself is being
  // dragged.
  bool mouse_ = false;
  bool dragging_ = false;
  // Pixel offset of the pointer from the thumb centre at the start of a drag.
  int grab_ = 0;
};

// ---- Progress bar ----------------------------------------------------------------
class ProgressClass : public WindowClass {
 public:
  std::unique_ptr<CWnd> MakeWrapper() override { return std::make_unique<CProgressCtrl>(); }
  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // The 16-bit words are taken unsigned, so this form covers 0..65535; the old range comes
      // back packed low/high.
      case PBM_SETRANGE: {
        LRESULT old = MAKELONG(low_, high_);
        SetRange(wnd, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        return old;
      }
      // The 32-bit form takes low from wParam and high from lParam.
      case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(low_, high_);
        SetRange(wnd, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<int>(lParam));
        return old;
      }
      // Nonzero wParam asks for the low bound, zero for the high one.
      case PBM_GETRANGE: return wParam ? low_ : high_;
      case PBM_SETPOS: {
        int old = pos_;
        SetPos(wnd, static_cast<int>(static_cast<std::intptr_t>(wParam)));
        return old;
      }
      // Moves relative to the current position, clamped. Example: range 0..100, pos 95 and delta
      // 10 give 100; 95 is returned.
      case PBM_DELTAPOS: {
        int old = pos_;
        SetPos(wnd, pos_ + static_cast<int>(static_cast<std::intptr_t>(wParam)));
        return old;
      }
      case PBM_GETPOS: return pos_;
      default: return GenericProc(wnd, message, wParam, lParam);
    }
  }

 private:
  // Re-clamps the current position into the new range.
  void SetRange(CWnd& wnd, int low, int high) {
    low_ = low;
    high_ = high;
    SetPos(wnd, pos_);
  }
  // Redraws and notifies only when the clamped position actually differs.
  void SetPos(CWnd& wnd, int p) {
    p = std::max(low_, std::min(p, high_));
    if (p != pos_) {
      pos_ = p;
      wnd.Invalidate(FALSE);
      CurrentBackend().ControlChanged(&wnd);
    }
  }
  int low_ = 0;
  int high_ = 100;
  int pos_ = 0;
};

// ---- Up-down ------------------------------------------------------------------
class UpDownClass : public WindowClass {
 public:
  std::unique_ptr<CWnd> MakeWrapper() override { return std::make_unique<CSpinButtonCtrl>(); }
  // Only with UDS_AUTOBUDDY. The buddy is the child just before this one in the parent's list, so
  // a first child gets none.
  void Created(CWnd& wnd) override {
    WindowState* st = wnd.State();
    if (!(st->style & UDS_AUTOBUDDY) || !st->parent) return;
    // The automatic buddy is the control before it in template order.
    WindowState* parent = FindState(st->parent);
    auto& c = parent->children;
    auto it = std::find(c.begin(), c.end(), st->handle);
    if (it != c.begin()) buddy_ = *(it - 1);
  }
  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // The low word is the upper bound and the high word the lower bound, both signed 16-bit;
      // they are packed back the same way.
      case UDM_SETRANGE:
        upper_ = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        lower_ = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
      case UDM_GETRANGE: return MAKELONG(upper_, lower_);
      // Clamped to the range, written into the buddy when UDS_SETBUDDYINT is set, and the old
      // position is returned.
      case UDM_SETPOS: {
        int old = pos_;
        pos_ = Clamp(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        if ((wnd.GetStyle() & UDS_SETBUDDYINT) && FindState(buddy_))
          CWnd::FromHandle(buddy_)->SetWindowText(std::to_string(pos_));
        CurrentBackend().ControlChanged(&wnd);
        return old;
      }
      // With a numeric buddy, its text is the position. Text that does not parse or is out of
      // range returns the stored position with 1 in the high word. Example: default range, buddy
      // "150": pos_ stays and the high word is 1.
      case UDM_GETPOS: {
        if ((wnd.GetStyle() & UDS_SETBUDDYINT) && FindState(buddy_)) {
          std::optional<int> value = ParseInt(CWnd::FromHandle(buddy_)->GetWindowText());
          if (!value || *value != Clamp(*value)) return MAKELONG(pos_, 1);
          pos_ = *value;
        }
        return MAKELONG(pos_, 0);
      }
      case UDM_SETBUDDY: {
        HWND old = buddy_;
        buddy_ = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
      }
      // A destroyed buddy reads as null.
      case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(FindState(buddy_) ? buddy_ : nullptr);
      case WM_LBUTTONDOWN: {
        HWND self = wnd.m_hWnd;
        CRect r;
        wnd.GetClientRect(&r);
        // Upper half steps toward upper_. Example: a client height of 20 makes y 9 the upper half
        // and y 10 the lower half.
        bool upper = PointOf(lParam).y < r.Height() / 2;
        wnd.SetCapture();
        mouse_ = true;
        if (FindState(self)) Step(wnd, upper);
        return 0;
      }
      case WM_LBUTTONDBLCLK:
        // A double click counts as one more press, so fast clicking keeps stepping.
        return Proc(wnd, WM_LBUTTONDOWN, wParam, lParam);
      case WM_LBUTTONUP: {
        if (!mouse_ || !HasCapture(wnd)) return 0;
        HWND self = wnd.m_hWnd;
        mouse_ = false;
        ReleaseCapture();
        // SB_ENDSCROLL goes out after capture is released.
        if (FindState(self)) Scroll(wnd, SB_ENDSCROLL);
        return 0;
      }
      case WM_CAPTURECHANGED:
        mouse_ = false;
        return 0;
      default: return GenericProc(wnd, message, wParam, lParam);
    }
  }

 private:
  // One step toward the upper bound (`upper`) or the lower one: in a
  // reversed range (the default, 100 down to 0) toward the upper bound is
  // toward smaller numbers.
  void Step(CWnd& wnd, bool upper) {
    HWND self = wnd.m_hWnd;
    WindowState* st = wnd.State();
    // The step starts from the buddy's number when it holds a valid one.
    if ((st->style & UDS_SETBUDDYINT) && FindState(buddy_)) {
      std::optional<int> value = ParseInt(CWnd::FromHandle(buddy_)->GetWindowText());
      if (value && *value == Clamp(*value)) pos_ = *value;
    }
    int toward = upper ? upper_ : lower_;
    int other = upper ? lower_ : upper_;
    NMUPDOWN nm;
    nm.hdr.hwndFrom = self;
    nm.hdr.idFrom = st->id;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = pos_;
    // Direction in numbers: by default upper_ is 0 and lower_ is 100, so the upper half gives
    // toward 0, other 100 and delta -1.
    nm.iDelta = toward >= other ? 1 : -1;
    // The parent may change iDelta or refuse the step by returning nonzero; SB_THUMBPOSITION is
    // sent either way.
    LRESULT refused = st->parent ? SendMessage(st->parent, WM_NOTIFY, st->id, reinterpret_cast<LPARAM>(&nm)) : 0;
    if (!FindState(self)) return;
    if (refused == 0 && nm.iDelta != 0) {
      int lo = std::min(lower_, upper_);
      int hi = std::max(lower_, upper_);
      int target = pos_ + nm.iDelta;
      // Example: range 0..100, pos 100, delta +1: with UDS_WRAP the target is 0; otherwise it is
      // clamped back to 100 and nothing changes.
      if (target < lo || target > hi) {
        if (wnd.GetStyle() & UDS_WRAP)
          target = target < lo ? hi : lo;
        else
          target = std::clamp(target, lo, hi);
      }
      if (target != pos_) {
        pos_ = target;
        if ((wnd.GetStyle() & UDS_SETBUDDYINT) && FindState(buddy_))
          CWnd::FromHandle(buddy_)->SetWindowText(std::to_string(pos_));
        if (!FindState(self)) return;
        CurrentBackend().ControlChanged(&wnd);
      }
    }
    Scroll(wnd, SB_THUMBPOSITION);
  }
  // Always WM_VSCROLL, carrying the current position in the high word.
  void Scroll(CWnd& wnd, UINT code) {
    WindowState* st = wnd.State();
    if (!st || !st->parent) return;
    SendMessage(st->parent, WM_VSCROLL, MAKEWPARAM(static_cast<int>(code), pos_), reinterpret_cast<LPARAM>(st->handle));
  }

  // Works whichever bound is larger.
  int Clamp(int p) const {
    int lo = std::min(lower_, upper_);
    int hi = std::max(lower_, upper_);
    return std::max(lo, std::min(p, hi));
  }
  int lower_ = 100;  // the control's own default range runs from 100 down to 0
  int upper_ = 0;
  int pos_ = 0;
  // May outlive the buddy window, so each use checks FindState first.
  HWND buddy_ = nullptr;
  bool mouse_ = false;
};

// ---- List box and combo box -----------------------------------------------------
class RowsClass : public WindowClass {
 public:
  COLORREF Background() const override { return kWhite; }

 protected:
  int Count() const { return static_cast<int>(rows_.size()); }
  // Precondition: 0 <= index <= Count(); callers check it. Example: selection 2 with an insert at
  // 1 or 2 becomes 3, so the same row stays selected. Returns the new row's index.
  LRESULT Insert(CWnd& wnd, int index, const std::string& row) {
    rows_.insert(rows_.begin() + index, row);
    if (sel_ >= index) ++sel_;  // the same row stays selected
    wnd.Invalidate();
    return index;
  }
  // Returns the remaining count, or `err` for a bad index. Deleting the selected row clears the
  // selection; deleting an earlier row shifts it up.
  LRESULT Delete(CWnd& wnd, int index, LRESULT err) {
    if (index < 0 || index >= Count()) return err;
    rows_.erase(rows_.begin() + index);
    if (sel_ == index)
      sel_ = -1;
    else if (sel_ > index)
      --sel_;
    wnd.Invalidate();
    return Count();
  }
  // `out` points to a std::string, not a character buffer. The return value is the row's byte
  // length, so a zero `out` just measures it.
  LRESULT GetRow(int index, LPARAM out, LRESULT err) const {
    if (index < 0 || index >= Count()) return err;
    if (out) *reinterpret_cast<std::string*>(out) = rows_[static_cast<std::size_t>(index)];
    return static_cast<LRESULT>(rows_[static_cast<std::size_t>(index)].size());
  }
  std::vector<std::string> rows_;
  // Selected row, or -1 for none.
  int sel_ = -1;
};

class ListBoxClass : public RowsClass {
 public:
  std::unique_ptr<CWnd> MakeWrapper() override { return std::make_unique<CListBox>(); }
  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
      // With LBS_SORT the row goes to its sorted place, otherwise to the end; the new index is
      // returned.
      case LB_ADDSTRING: {
        std::string row = Str(lParam);
        return Insert(wnd, (wnd.GetStyle() & LBS_SORT) ? SortedIndex(rows_, row) : Count(), row);
      }
      // -1 appends. Inserting by index ignores LBS_SORT.
      case LB_INSERTSTRING:
        if (index == -1) index = Count();
        if (index < 0 || index > Count()) return LB_ERR;
        return Insert(wnd, index, Str(lParam));
      case LB_DELETESTRING: return Delete(wnd, index, LB_ERR);
      case LB_RESETCONTENT:
        rows_.clear();
        sel_ = -1;
        top_ = 0;
        wnd.Invalidate();
        return 0;
      case LB_GETCOUNT: return Count();
      case LB_SETCURSEL:
        // By code: no notification. -1 or a row that does not exist clears.
        sel_ = (index >= 0 && index < Count()) ? index : -1;
        wnd.Invalidate();
        CurrentBackend().ControlChanged(&wnd);
        // Returns the new selection, or LB_ERR when it was cleared.
        return sel_ == -1 ? LB_ERR : sel_;
      case LB_GETCURSEL: return sel_;
      case LB_GETSEL:
        if (index < 0 || index >= Count()) return LB_ERR;
        return index == sel_ ? 1 : 0;
      case LB_GETTEXT: return GetRow(index, lParam, LB_ERR);
      case LB_GETTEXTLEN: return GetRow(index, 0, LB_ERR);
      case LB_GETTOPINDEX: return top_;
      case LB_SETTOPINDEX:
        // Index 0 is allowed on an empty list.
        if (index < 0 || (index >= Count() && Count() > 0)) return LB_ERR;
        top_ = index;
        wnd.Invalidate();
        return 0;
      case LB_GETITEMHEIGHT: return kListRowHeight;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        HWND self = wnd.m_hWnd;
        wnd.SetFocus();
        // The row comes from the vertical position in whole row heights, offset by the top row.
        // Clicks above the list or below the last row do nothing.
        int row = top_ + PointOf(lParam).y / kListRowHeight;
        if (PointOf(lParam).y < 0 || row >= Count()) return 0;
        UserSelect(wnd, row);
        // A double click first selects, then sends LBN_DBLCLK if the list box still exists and has
        // LBS_NOTIFY.
        if (message == WM_LBUTTONDBLCLK && FindState(self) && (wnd.GetStyle() & LBS_NOTIFY))
          NotifyParent(wnd, LBN_DBLCLK);
        return 0;
      }
      // A backend pick by index; a nonzero lParam also counts it as a double click.
      case WM_USERPICK: {
        if (index < 0 || index >= Count()) return 0;
        HWND self = wnd.m_hWnd;
        UserSelect(wnd, index);
        if (lParam != 0 && FindState(self) && (wnd.GetStyle() & LBS_NOTIFY)) NotifyParent(wnd, LBN_DBLCLK);
        return 0;
      }
      default:
        return GenericProc(wnd, message, wParam, lParam);
    }
  }

 private:
  // Choosing the row already selected sends nothing. LBN_SELCHANGE needs LBS_NOTIFY.
  void UserSelect(CWnd& wnd, int row) {
    if (row == sel_) return;
    sel_ = row;
    wnd.Invalidate();
    CurrentBackend().ControlChanged(&wnd);
    if (wnd.GetStyle() & LBS_NOTIFY) NotifyParent(wnd, LBN_SELCHANGE);
  }
  // First visible row, used to map clicks to rows.
  int top_ = 0;
};

class ComboBoxClass : public RowsClass {
 public:
  std::unique_ptr<CWnd> MakeWrapper() override { return std::make_unique<CComboBox>(); }
  LRESULT Proc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
      case CB_ADDSTRING: {
        std::string row = Str(lParam);
        return Insert(wnd, (wnd.GetStyle() & CBS_SORT) ? SortedIndex(rows_, row) : Count(), row);
      }
      case CB_INSERTSTRING:
        if (index == -1) index = Count();
        if (index < 0 || index > Count()) return CB_ERR;
        return Insert(wnd, index, Str(lParam));
      // The selected row may be gone, so the shown text is refreshed.
      case CB_DELETESTRING: {
        LRESULT r = Delete(wnd, index, CB_ERR);
        ShowSelection(wnd);
        return r;
      }
      case CB_RESETCONTENT:
        rows_.clear();
        sel_ = -1;
        ShowSelection(wnd);
        return 0;
      case CB_GETCOUNT: return Count();
      case CB_SETCURSEL:
        // Selecting by code updates the shown text but sends no CBN_SELCHANGE.
        sel_ = (index >= 0 && index < Count()) ? index : -1;
        ShowSelection(wnd);
        return sel_ == -1 ? CB_ERR : sel_;
      case CB_GETCURSEL: return sel_;
      case CB_GETLBTEXT: return GetRow(index, lParam, CB_ERR);
      case WM_USERPICK:
        if (index >= 0 && index < Count()) UserSelect(wnd, index);
        return 0;
      // With no selection, Down picks row 0; Up at row 0 and Down at the last row do nothing.
      // Every other key is absorbed without reaching GenericProc.
      case WM_KEYDOWN:
        if (wParam == VK_DOWN && sel_ + 1 < Count()) UserSelect(wnd, sel_ + 1);
        if (wParam == VK_UP && sel_ > 0) UserSelect(wnd, sel_ - 1);
        return 0;
      default:
        return GenericProc(wnd, message, wParam, lParam);
    }
  }

 private:
  // The combo box's window text is always the selected row's text, or empty. It is written
  // straight into the state, so no WindowTextChanged or EN_CHANGE follows.
  void ShowSelection(CWnd& wnd) {
    WindowState* st = wnd.State();
    st->text = sel_ >= 0 ? rows_[static_cast<std::size_t>(sel_)] : std::string();
    wnd.Invalidate();
    CurrentBackend().ControlChanged(&wnd);
  }
  // Unlike the list box, CBN_SELCHANGE is sent regardless of style.
  void UserSelect(CWnd& wnd, int row) {
    if (row == sel_) return;
    sel_ = row;
    ShowSelection(wnd);
    NotifyParent(wnd, CBN_SELCHANGE);
  }
};

// Null for a window without state or one whose class is not a slider.
TrackbarClass* SliderOf(const CWnd& slider) {
  WindowState* st = slider.State();
  return st ? dynamic_cast<TrackbarClass*>(st->windowClass.get()) : nullptr;
}

// Client length along the slider's axis minus a margin at each end, never below 1, so the
// divisions below cannot divide by zero.
int ChannelLength(const CWnd& slider) {
  CRect r;
  slider.GetClientRect(&r);
  int length = (slider.GetStyle() & TBS_VERT) ? r.Height() : r.Width();
  return std::max(1, length - 2 * kSliderMargin);
}

}  // namespace

// Linear map from value to pixel, not clamped. Example: range 0..100 with a 200-pixel channel puts
// 25 at kSliderMargin + 50. An empty or inverted range puts every value at the margin.
int SliderPosToPixel(const CWnd& slider, int pos) {
  TrackbarClass* t = SliderOf(slider);
  if (!t || t->max() <= t->min()) return kSliderMargin;
  double span = static_cast<double>(t->max()) - t->min();
  double offset = (static_cast<double>(pos) - t->min()) * ChannelLength(slider) / span;
  return kSliderMargin + static_cast<int>(std::lround(offset));
}

// Inverse of SliderPosToPixel, clamped to the range and rounded. Example: range 0..100, 200-pixel
// channel: kSliderMargin + 50 gives 25, and pixels before the margin give the minimum. A window
// that is not a slider gives 0, and an empty range gives its maximum.
int SliderPixelToPos(const CWnd& slider, int pixel) {
  TrackbarClass* t = SliderOf(slider);
  if (!t) return 0;
  if (t->max() <= t->min()) return t->max();
  double span = static_cast<double>(t->max()) - t->min();
  double value = t->min() + (static_cast<double>(pixel) - kSliderMargin) * span / ChannelLength(slider);
  value = std::clamp(value, static_cast<double>(t->min()), static_cast<double>(t->max()));
  return static_cast<int>(std::lround(value));
}

// Exact, case-sensitive name match. Each call returns a new object, so every window keeps its own
// control state, and an unknown name gets a plain WindowClass.
std::unique_ptr<WindowClass> CreateWindowClass(const std::string& className) {
  if (className == "#32770") return std::make_unique<DialogClass>();
  if (className == "Static") return std::make_unique<StaticClass>();
  if (className == "Button") return std::make_unique<ButtonClass>();
  if (className == "Edit") return std::make_unique<EditClass>();
  if (className == "msctls_trackbar32") return std::make_unique<TrackbarClass>();
  if (className == "msctls_progress32") return std::make_unique<ProgressClass>();
  if (className == "msctls_updown32") return std::make_unique<UpDownClass>();
  if (className == "ListBox") return std::make_unique<ListBoxClass>();
  if (className == "ComboBox") return std::make_unique<ComboBoxClass>();
  return std::make_unique<WindowClass>();
}

}  // namespace lumareth::ui

#include "platform/wx/backend.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/clipbrd.h>
#include <wx/stattext.h>
#include <wx/button.h>
#include <wx/utils.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/menu.h>
#include <wx/accel.h>
#if LUMARETH_HAVE_WEBVIEW
#include <wx/webview.h>
#endif

#include <algorithm>

#include "platform/base/message_pump.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/html_view.h"
#include "platform/ui/window_state.h"
#include "platform/wx/text.h"

namespace lumareth::wx {

enum class Kind {
  TopDialog,  // a top-level dialog: wxDialog
  TopFrame,   // any other top-level window: wxFrame
  Panel,      // a child window of no control class (or a child dialog): shows its surface
  Frame,      // a black-frame static: shows its surface
  Label,
  GroupBox,
  PushButton,
  CheckBox,
  Radio,
  Edit,
  Slider,
  Progress,
  UpDown,
  List,
  Combo,
};

// A frame's menu shown as the toolkit's menu bar: each toolkit menu knows the
// layer's pop-up it shows, each toolkit item the layer's command it sends.
struct MenuBinding {
  struct Popup {
    wxMenu* menu = nullptr;
    ui::MenuItem source;               // the layer's pop-up
    std::vector<wxMenuItem*> items;    // one per item of `source`
  };
  std::vector<Popup> popups;
  std::unordered_map<int, UINT> commands;  // toolkit item id -> command id
};

struct MirrorRecord {
  HWND hwnd = nullptr;
  Kind kind = Kind::Panel;
  wxWindow* widget = nullptr;
  std::vector<std::string> rows;  // rows last shown by a list or combo box
  int top = 0;                    // the list's top row last shown
  bool dirty = false;
  bool surfaceDirty = true;
  std::unique_ptr<wxBitmap> bitmap;
  bool placed = false;  // a top-level window shown once
  wxWindow* page = nullptr;  // the web view of an HTML view
  wxString pageUrl;
  std::unique_ptr<MenuBinding> menus;  // a frame with a menu
  std::unordered_map<int, UINT> accelerators;  // toolkit id -> command id of a frame's keys
  std::pair<long, long> selection{0, 0};  // an edit's selection last in step with the layer's
  unsigned long limit = 0;                 // an edit's text limit last given to its entry
  wxRadioButton* partner = nullptr;        // a radio button's hidden partner (see WindowCreated)
};

namespace {

using ui::FindState;
using ui::WindowState;

WxBackend* g_active = nullptr;

// The layer shows a frame maximised by giving it the whole desktop.
bool CoversDesktop(const CRect& r) {
  CSize desktop = ui::GetDesktopSize();
  return r.left == 0 && r.top == 0 && r.Width() == desktop.cx && r.Height() == desktop.cy;
}

bool IsTopLevelKind(Kind k) { return k == Kind::TopDialog || k == Kind::TopFrame; }

Kind ChooseKind(const WindowState& st) {
  const std::string& c = st.className;
  if (!st.parent) return c == "#32770" ? Kind::TopDialog : Kind::TopFrame;
  if (c == "Static") return (st.style & SS_TYPEMASK) == SS_BLACKFRAME ? Kind::Frame : Kind::Label;
  if (c == "Button") {
    switch (st.style & BS_TYPEMASK) {
      case BS_GROUPBOX: return Kind::GroupBox;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX: return Kind::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return Kind::Radio;
      default: return Kind::PushButton;
    }
  }
  if (c == "Edit") return Kind::Edit;
  if (c == "msctls_trackbar32") return Kind::Slider;
  if (c == "msctls_progress32") return Kind::Progress;
  if (c == "msctls_updown32") return Kind::UpDown;
  if (c == "ListBox") return Kind::List;
  if (c == "ComboBox") return Kind::Combo;
  return Kind::Panel;
}

// Control classes take a second press as a press; plain windows and
// dialogs get the double click.
bool WantsDoubleClicks(const WindowState& st) {
  const std::string& c = st.className;
  return c == "#32770" || c == "ListBox" ||
         (c != "Static" && c != "Button" && c != "Edit" && c != "msctls_trackbar32" && c != "msctls_progress32" &&
          c != "msctls_updown32" && c != "ComboBox");
}

wxColour ToColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The dialog font: a Japanese proportional gothic (kana and punctuation
// narrower than a full square, as in the font the templates were laid out
// for) at the size dialog units are measured for (12 pixels at 96 dots per
// inch). Where it is missing, the toolkit's stand-in is measured the same way.
const wxFont& DialogFont() {
  static const wxFont font = [] {
    wxFont f(wxFontInfo(9).FaceName("IPAPGothic"));
    return f.IsOk() ? f : *wxNORMAL_FONT;
  }();
  return font;
}

// Text controls whose line is taller than the rectangle the dialog units
// give them: the dialog font of our toolkit has a taller line than the one
// the templates were measured for, so such a control gets the height its
// text needs, centred on its own rectangle, rather than a clipped line.
bool HoldsOneTextLine(Kind kind) { return kind == Kind::Label || kind == Kind::CheckBox || kind == Kind::Radio; }

bool ShowsText(Kind kind) { return HoldsOneTextLine(kind) || kind == Kind::PushButton || kind == Kind::GroupBox; }

// The room a control takes around its text, across and down: the push
// button's padding and border, the check or radio mark with its gaps (what
// our style sheet below gives them, with the theme's borders and label
// margins; two pixels spare across for themes with wider borders).
wxSize TextChrome(Kind kind) {
  switch (kind) {
    case Kind::PushButton: return wxSize(12, 2);
    case Kind::CheckBox:
    case Kind::Radio: return wxSize(23, 1);
    default: return wxSize(0, 0);
  }
}

// The size of a control's text, line by line, in `font`.
wxSize TextExtent(wxWindow* w, const wxString& text, const wxFont& font) {
  wxSize all(0, 0);
  for (const wxString& line : wxSplit(text, '\n', '\0')) {
    int x = 0, y = 0;
    w->GetTextExtent(line.empty() ? wxString(" ") : line, &x, &y, nullptr, nullptr, &font);
    all.x = std::max(all.x, x);
    all.y += y;
  }
  return all;
}

// The templates were laid out for a narrower font than ours: a text the
// dialog font would cut short is shown in the largest smaller size that
// shows it whole, in half points, down to a size still read with ease.
// Measured with the font itself: the toolkit takes a new font into its own
// sizes only when it next lays the window out.
constexpr double kSmallestTextPoints = 6.5;

// Sets the font that shows the control's text whole in `r`; the size the
// control then needs.
wxSize FitTextFont(Kind kind, wxWindow* w, const CRect& r) {
  const wxString text = static_cast<wxControl*>(w)->GetLabelText();
  const wxSize chrome = TextChrome(kind);
  const bool oneLine = !text.Contains('\n');
  wxFont font = DialogFont();
  wxSize need = TextExtent(w, text, font) + chrome;
  while ((need.x > r.Width() || (!oneLine && need.y > r.Height())) &&
         font.GetFractionalPointSize() - 0.5 >= kSmallestTextPoints) {
    font.SetFractionalPointSize(font.GetFractionalPointSize() - 0.5);
    need = TextExtent(w, text, font) + chrome;
  }
  w->SetFont(font);
  return need;
}

// Gives a text control the font that shows its text whole and its place on
// the layer's rectangle: a line taller than the rectangle is centred on it.
void PlaceTextControl(Kind kind, wxWindow* w, const CRect& r) {
  const wxSize need = FitTextFont(kind, w, r);
  if (HoldsOneTextLine(kind) && need.y > r.Height())
    w->SetSize(r.left, r.top - (need.y - r.Height()) / 2, r.Width(), need.y);
  else
    w->SetSize(r.left, r.top, r.Width(), r.Height());
}

// The toolkit's buttons in a template's proportions: a push button's theme
// minimum height and padding (34 pixels down) and the theme's check and
// radio marks would take the 21 pixels a template gives a button and the
// room its text needs.
template <typename Base>
class TemplateControl : public Base {
 public:
  template <typename... Args>
  explicit TemplateControl(Args&&... args) : Base(std::forward<Args>(args)...) {
    this->GTKApplyCssStyle(
        "button { min-height: 0; min-width: 0; padding: 0 4px; }"
        "checkbutton, radiobutton { min-height: 0; padding: 0; }"
        "check, radio { min-width: 12px; min-height: 12px; margin: 0 3px 0 0; padding: 0; }");
  }
};

// A check box or radio button shows the layer's text and check state.
// A radio button is cleared by checking its partner.
template <typename Button>
void SyncCheck(Button* button, Kind kind, const CRect& r, CWnd* wnd, const wxString& text,
               wxRadioButton* partner = nullptr) {
  if (button->GetLabel() != text) {
    button->SetLabel(text);
    PlaceTextControl(kind, button, r);
  }
  const bool on = wnd->SendMessage(BM_GETCHECK) == BST_CHECKED;
  if (button->GetValue() == on) return;
  if (on || !partner)
    button->SetValue(on);
  else
    partner->SetValue(true);
}

unsigned VirtualKey(int k) {
  switch (k) {
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return VK_LEFT;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return VK_RIGHT;
    case WXK_UP: case WXK_NUMPAD_UP: return VK_UP;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return VK_DOWN;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return VK_PRIOR;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return VK_NEXT;
    case WXK_HOME: case WXK_NUMPAD_HOME: return VK_HOME;
    case WXK_END: case WXK_NUMPAD_END: return VK_END;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_ESCAPE: return VK_ESCAPE;
    case WXK_BACK: return VK_BACK;
    case WXK_TAB: return VK_TAB;
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return VK_DELETE;
    case WXK_INSERT: case WXK_NUMPAD_INSERT: return VK_INSERT;
    case WXK_SHIFT: return VK_SHIFT;
    case WXK_CONTROL: return VK_CONTROL;
    case WXK_ALT: return VK_MENU;
    case WXK_SPACE: return 0x20;
    default: break;
  }
  if (k >= WXK_F1 && k <= WXK_F24) return 0x70u + static_cast<unsigned>(k - WXK_F1);
  if (k >= 'a' && k <= 'z') return static_cast<unsigned>(k - 'a' + 'A');
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return static_cast<unsigned>(k);
  return 0;
}

// The toolkit's key code of a virtual key (0 for none we know).
int ToolkitKey(unsigned vk) {
  switch (vk) {
    case VK_LEFT: return WXK_LEFT;
    case VK_RIGHT: return WXK_RIGHT;
    case VK_UP: return WXK_UP;
    case VK_DOWN: return WXK_DOWN;
    case VK_PRIOR: return WXK_PAGEUP;
    case VK_NEXT: return WXK_PAGEDOWN;
    case VK_HOME: return WXK_HOME;
    case VK_END: return WXK_END;
    case VK_RETURN: return WXK_RETURN;
    case VK_ESCAPE: return WXK_ESCAPE;
    case VK_BACK: return WXK_BACK;
    case VK_TAB: return WXK_TAB;
    case VK_DELETE: return WXK_DELETE;
    case VK_INSERT: return WXK_INSERT;
    case 0x20: return WXK_SPACE;
    default: break;
  }
  if (vk >= 0x70 && vk <= 0x87) return WXK_F1 + static_cast<int>(vk - 0x70);
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<int>(vk);
  return 0;
}

// Toolkit ids of a frame's accelerator entries, above those of its menu items.
constexpr int kAcceleratorIdBase = wxID_HIGHEST + 20001;

// The accelerator table of a frame's top-level widget: every key of the
// layer's table for the frame's resource, each under an id of its own.
void InstallAccelerators(CWnd* wnd, wxWindow* widget, std::unordered_map<int, UINT>& commands) {
  auto* frame = dynamic_cast<CFrameWnd*>(wnd);
  const auto* table = frame ? ui::FindAccelerators(frame->GetResourceId()) : nullptr;
  if (!table || table->empty()) return;
  std::vector<wxAcceleratorEntry> entries;
  for (const ui::Accelerator& a : *table) {
    int key = (a.flags & ui::FVIRTKEY) ? ToolkitKey(a.key) : 0;
    if (key == 0) continue;
    int flags = wxACCEL_NORMAL;
    if (a.flags & ui::FCONTROL) flags |= wxACCEL_CTRL;
    if (a.flags & ui::FSHIFT) flags |= wxACCEL_SHIFT;
    if (a.flags & ui::FALT) flags |= wxACCEL_ALT;
    int id = kAcceleratorIdBase + static_cast<int>(entries.size());
    entries.emplace_back(flags, key, id);
    commands[id] = a.id;
  }
  if (!entries.empty()) widget->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

// True when the key is one of the accelerators of the widget's top-level
// window: the toolkit then turns it into that window's command.
bool IsAcceleratorKey(wxWindow* w, const wxKeyEvent& e) {
  wxWindow* top = wxGetTopLevelParent(w);
  const wxAcceleratorTable* table = top ? top->GetAcceleratorTable() : nullptr;
  return table && table->IsOk() && table->GetCommand(e) != -1;
}

unsigned MouseKeys(const wxMouseEvent& e) {
  unsigned keys = 0;
  if (e.LeftIsDown()) keys |= MK_LBUTTON;
  if (e.RightIsDown()) keys |= MK_RBUTTON;
  if (e.ShiftDown()) keys |= MK_SHIFT;
  if (e.ControlDown()) keys |= MK_CONTROL;
  return keys;
}

// Mouse input of a widget we draw ourselves (or of a top-level window's
// background) goes to the layer as the matching message.
void BindMouse(wxWindow* w, HWND h) {
  auto forward = [h](UINT message) {
    return [h, message](wxMouseEvent& e) {
      if (WxBackend* b = WxBackend::Active()) b->ForwardMouse(h, static_cast<int>(message), e.GetX(), e.GetY(), MouseKeys(e));
      e.Skip();
    };
  };
  w->Bind(wxEVT_LEFT_DOWN, forward(WM_LBUTTONDOWN));
  w->Bind(wxEVT_LEFT_UP, forward(WM_LBUTTONUP));
  w->Bind(wxEVT_LEFT_DCLICK, forward(WM_LBUTTONDBLCLK));
  w->Bind(wxEVT_RIGHT_DOWN, forward(WM_RBUTTONDOWN));
  w->Bind(wxEVT_RIGHT_UP, forward(WM_RBUTTONUP));
  w->Bind(wxEVT_RIGHT_DCLICK, forward(WM_RBUTTONDBLCLK));
  w->Bind(wxEVT_MOTION, forward(WM_MOUSEMOVE));
  w->Bind(wxEVT_MOUSE_CAPTURE_LOST, [h](wxMouseCaptureLostEvent&) {
    if (WxBackend* b = WxBackend::Active()) b->ToolkitCaptureLost(h);
  });
}

void BindFocus(wxWindow* w, HWND h) {
  w->Bind(wxEVT_SET_FOCUS, [h](wxFocusEvent& e) {
    if (WxBackend* b = WxBackend::Active()) b->ToolkitFocus(h);
    e.Skip();
  });
}

// ---- Widgets we draw ourselves ------------------------------------------------
class View : public wxWindow {
 public:
  View(wxWindow* parent, HWND h, Kind kind, const wxRect& r)
      : wxWindow(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE),
        hwnd_(h),
        kind_(kind) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCanFocus(Focusable());
    Bind(wxEVT_PAINT, &View::OnPaint, this);
    BindMouse(this, h);
    BindFocus(this, h);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { Key(e, WM_KEYDOWN); });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { Key(e, WM_KEYUP); });
  }
  bool AcceptsFocus() const override { return Focusable(); }

 private:
  bool Focusable() const { return kind_ == Kind::Slider; }

  void Key(wxKeyEvent& e, UINT message) {
    WxBackend* b = WxBackend::Active();
    unsigned vk = VirtualKey(e.GetKeyCode());
    if (!b || vk == 0 || vk == VK_TAB) return e.Skip();
    // A key of the frame's accelerator table is the frame's command, not
    // this window's key: left to the toolkit, it reaches the frame's table
    // (and the layer only once).
    if (message == WM_KEYDOWN && IsAcceleratorKey(this, e)) return e.Skip();
    b->ForwardKey(hwnd_, message, vk);
  }

  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    WxBackend* b = WxBackend::Active();
    CWnd* wnd = CWnd::FromHandle(hwnd_);
    if (!b || !wnd) return;
    switch (kind_) {
      case Kind::Slider: DrawSlider(dc, *wnd); break;
      case Kind::UpDown: DrawUpDown(dc, *wnd); break;
      default: DrawSurface(dc, *b, *wnd); break;
    }
  }

  void DrawSurface(wxDC& dc, WxBackend& b, CWnd& wnd) {
    if (const wxBitmap* bmp = b.SurfaceBitmap(hwnd_)) {
      dc.DrawBitmap(*bmp, 0, 0, false);
      return;
    }
    WindowState* st = wnd.State();
    wxColour bg = ToColour(st ? st->windowClass->Background() : RGB(240, 240, 240));
    dc.SetBackground(wxBrush(bg));
    dc.Clear();
  }

  void FillParentBackground(wxDC& dc) {
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour()));
    dc.Clear();
  }

  void DrawSlider(wxDC& dc, CWnd& wnd) {
    FillParentBackground(dc);
    CRect r;
    wnd.GetClientRect(&r);
    bool vertical = (wnd.GetStyle() & TBS_VERT) != 0;
    int pos = static_cast<int>(wnd.SendMessage(TBM_GETPOS));
    int pixel = ui::SliderPosToPixel(wnd, pos);
    int length = (vertical ? r.Height() : r.Width()) - 2 * ui::kSliderMargin;
    int across = vertical ? r.Width() : r.Height();
    wxRect channel = vertical ? wxRect(across / 2 - 2, ui::kSliderMargin, 4, std::max(1, length))
                              : wxRect(ui::kSliderMargin, across / 2 - 2, std::max(1, length), 4);
    dc.SetPen(wxPen(wxColour(160, 160, 160)));
    dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
    dc.DrawRectangle(channel);
    const int half = ui::kSliderThumbHalf;
    wxRect thumb = vertical ? wxRect(2, pixel - half, std::max(1, across - 4), 2 * half + 1)
                            : wxRect(pixel - half, 2, 2 * half + 1, std::max(1, across - 4));
    int flags = IsEnabled() ? 0 : static_cast<int>(wxCONTROL_DISABLED);
    wxRendererNative::Get().DrawPushButton(this, dc, thumb, flags);
    if (HasFocus()) wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(0, 0, r.Width(), r.Height()));
  }

  void DrawUpDown(wxDC& dc, CWnd& wnd) {
    FillParentBackground(dc);
    CRect r;
    wnd.GetClientRect(&r);
    int flags = IsEnabled() ? 0 : static_cast<int>(wxCONTROL_DISABLED);
    int half = r.Height() / 2;
    wxRendererNative::Get().DrawPushButton(this, dc, wxRect(0, 0, r.Width(), half), flags);
    wxRendererNative::Get().DrawPushButton(this, dc, wxRect(0, half, r.Width(), r.Height() - half), flags);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(IsEnabled() ? *wxBLACK_BRUSH : *wxGREY_BRUSH);
    int cx = r.Width() / 2;
    int a = std::max(2, std::min(r.Width(), half) / 4);
    wxPoint up[3] = {wxPoint(cx - a, half / 2 + a / 2), wxPoint(cx + a, half / 2 + a / 2), wxPoint(cx, half / 2 - a / 2)};
    wxPoint down[3] = {wxPoint(cx - a, half + half / 2 - a / 2), wxPoint(cx + a, half + half / 2 - a / 2),
                       wxPoint(cx, half + half / 2 + a / 2)};
    dc.DrawPolygon(3, up);
    dc.DrawPolygon(3, down);
  }

  HWND hwnd_;
  Kind kind_;
};

// ---- Edits: the toolkit's own text entry ----------------------------------------
// The entry edits its text itself (caret keys, selection, clipboard, the
// input method's composition); every edit of it, and every move of its
// selection, is handed to the layer's edit as one user edit.
class Entry : public wxTextCtrl {
 public:
  Entry(wxWindow* parent, HWND h, DWORD style, const wxRect& r)
      : wxTextCtrl(parent, wxID_ANY, wxEmptyString, r.GetPosition(), r.GetSize(), EntryStyle(style)), hwnd_(h) {
    // Typing over a selection is a deletion and an insertion to the
    // toolkit: both reach the layer together, as the one edit they are.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
      if (editPending_) return;
      editPending_ = true;
      CallAfter([this] {
        editPending_ = false;
        Edited();
      });
    });
    Bind(wxEVT_CHAR, &Entry::OnChar, this);
    Bind(wxEVT_TEXT_PASTE, &Entry::OnPaste, this);
    // The selection moves without an edit under keys and the mouse: the
    // layer learns it once the key or button is up, and when the focus goes.
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) {
      Edited();
      e.Skip();
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
      e.Skip();
      CallAfter([this] { Edited(); });
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
      Edited();
      e.Skip();
    });
  }

  // Tab into a field selects its whole text, so that typing replaces it.
  void SetFocusFromKbd() override {
    wxTextCtrl::SetFocusFromKbd();
    SelectAll();
    Edited();
  }

 private:
  static long EntryStyle(DWORD style) {
    long flags = wxBORDER_DEFAULT;
    if (style & ES_RIGHT) flags |= wxTE_RIGHT;
    if (style & ES_READONLY) flags |= wxTE_READONLY;
    return flags;
  }

  void Edited() {
    if (WxBackend* b = WxBackend::Active()) b->ToolkitEdited(hwnd_);
  }

  // A digit-only edit refuses other characters (keys with Ctrl or Alt are
  // commands of the entry, not characters).
  void OnChar(wxKeyEvent& e) {
    CWnd* wnd = CWnd::FromHandle(hwnd_);
    wxChar ch = e.GetUnicodeKey();
    bool number = wnd && (wnd->GetStyle() & ES_NUMBER) != 0;
    if (number && ch >= 0x20 && ch != 0x7F && (ch < '0' || ch > '9') && !e.ControlDown() && !e.AltDown()) return;
    e.Skip();
  }

  // A single-line field keeps one line: of pasted text with line breaks,
  // the first line replaces the selection, as one edit.
  void OnPaste(wxClipboardTextEvent& e) {
    wxString pasted;
    if (wxTheClipboard->Open()) {
      wxTextDataObject data;
      if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) pasted = data.GetText();
      wxTheClipboard->Close();
    }
    std::size_t cut = pasted.find_first_of(wxS("\r\n"));
    if (cut == wxString::npos || !IsEditable()) return e.Skip();
    pasted.Truncate(cut);
    long from = 0, to = 0;
    GetSelection(&from, &to);
    wxString value = GetValue();
    ChangeValue(value.Left(static_cast<std::size_t>(from)) + pasted + value.Mid(static_cast<std::size_t>(to)));
    SetInsertionPoint(from + static_cast<long>(pasted.length()));
    Edited();
  }

  HWND hwnd_;
  bool editPending_ = false;
};

// The background of top-level windows: their surface when they have one,
// their mouse input, their close box, Enter and Esc, and size changes.
void BindTopLevel(wxTopLevelWindow* w, HWND h) {
  w->SetBackgroundStyle(wxBG_STYLE_PAINT);
  w->Bind(wxEVT_PAINT, [w, h](wxPaintEvent&) {
    wxPaintDC dc(w);
    WxBackend* b = WxBackend::Active();
    if (const wxBitmap* bmp = b ? b->SurfaceBitmap(h) : nullptr) {
      dc.DrawBitmap(*bmp, 0, 0, false);
    } else {
      dc.SetBackground(wxBrush(w->GetBackgroundColour()));
      dc.Clear();
    }
  });
  BindMouse(w, h);
  BindFocus(w, h);
  w->Bind(wxEVT_CLOSE_WINDOW, [h](wxCloseEvent& e) {
    // The layer decides: the close request becomes WM_CLOSE.
    if (e.CanVeto()) e.Veto();
    if (WxBackend* b = WxBackend::Active()) b->ToolkitClose(h);
  });
  w->Bind(wxEVT_CHAR_HOOK, [h](wxKeyEvent& e) {
    int k = e.GetKeyCode();
    WxBackend* b = WxBackend::Active();
    if (b && (k == WXK_RETURN || k == WXK_NUMPAD_ENTER || k == WXK_ESCAPE)) {
      b->ForwardDialogKey(h, k == WXK_ESCAPE ? VK_ESCAPE : VK_RETURN);
      return;
    }
    e.Skip();
  });
  w->Bind(wxEVT_SIZE, [h](wxSizeEvent& e) {
    if (WxBackend* b = WxBackend::Active()) b->ToolkitResized(h);
    e.Skip();
  });
}

class DropTarget : public wxFileDropTarget {
 public:
  explicit DropTarget(HWND h) : hwnd_(h) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override {
    WxBackend* b = WxBackend::Active();
    if (!b) return false;
    std::vector<std::string> paths;
    for (const wxString& n : names) paths.push_back(Narrow(n));
    return b->ToolkitDrop(hwnd_, x, y, paths);
  }

 private:
  HWND hwnd_;
};

// A local path becomes a file address; anything else is an address already.
wxString PageAddress(const std::string& target) {
  if (!target.empty() && target[0] == '/') return wxFileSystem::FileNameToURL(wxFileName(Wide(target)));
  return Wide(target);
}

template <class T>
bool SetIfDifferent(T& target, const T& value) {
  if (target == value) return false;
  target = value;
  return true;
}

std::vector<std::string> Rows(CWnd& wnd, UINT countMsg, UINT textMsg) {
  int n = static_cast<int>(wnd.SendMessage(countMsg));
  std::vector<std::string> rows(static_cast<std::size_t>(std::max(0, n)));
  for (int i = 0; i < n; ++i)
    wnd.SendMessage(textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rows[static_cast<std::size_t>(i)]));
  return rows;
}

// Shows `rows` in a list or choice control, appending when only rows were
// added at the end.
template <class Control>
void ShowRows(Control* control, std::vector<std::string>& shown, std::vector<std::string> rows) {
  if (rows == shown) return;
  bool appended = rows.size() > shown.size() && std::equal(shown.begin(), shown.end(), rows.begin());
  wxArrayString add;
  for (std::size_t i = appended ? shown.size() : 0; i < rows.size(); ++i) add.Add(Wide(rows[i]));
  if (appended)
    control->Append(add);
  else
    control->Set(add);
  shown = std::move(rows);
}

// The toolkit's menu for one of the layer's pop-ups (sub-menus included).
// The texts keep their "&" mnemonics, which the toolkit reads the same way.
// Items get ids of their own above the toolkit's reserved range, so that
// an item can be replaced under the same id.
wxMenu* BuildPopup(const ui::MenuItem& popup, MenuBinding& binding) {
  auto* menu = new wxMenu;
  MenuBinding::Popup link;
  link.menu = menu;
  link.source = popup;
  for (const ui::MenuItem& item : popup.popup) {
    wxMenuItem* added = nullptr;
    if (item.IsSeparator()) {
      added = menu->AppendSeparator();
    } else if (item.IsPopup()) {
      added = menu->AppendSubMenu(BuildPopup(item, binding), Wide(item.text));
    } else {
      int id = wxID_HIGHEST + 1 + static_cast<int>(binding.commands.size());
      added = menu->Append(id, Wide(item.text));
      binding.commands[added->GetId()] = item.id;
    }
    link.items.push_back(added);
  }
  binding.popups.push_back(std::move(link));
  return menu;
}

// The menu bar of a frame that has a menu; null for other windows. The
// bar's titles are the menu's pop-ups (a menu bar holds menus only).
wxMenuBar* BuildMenuBar(CWnd* wnd, std::unique_ptr<MenuBinding>& binding) {
  auto* frame = dynamic_cast<CFrameWnd*>(wnd);
  const ui::Menu* menu = frame ? frame->GetMenu() : nullptr;
  if (!menu || menu->items.empty()) return nullptr;
  binding = std::make_unique<MenuBinding>();
  auto* bar = new wxMenuBar;
  for (const ui::MenuItem& item : menu->items)
    if (item.IsPopup()) bar->Append(BuildPopup(item, *binding), Wide(item.text));
  return bar;
}

void RestoreLayerDrain() {
  SetMessageQueueDrainer([] { ui::PumpPendingMessages(); });
}

}  // namespace

// ---- The backend -----------------------------------------------------------------
WxBackend* WxBackend::Active() { return g_active; }

WxBackend::WxBackend() {
  g_active = this;
  ui::SetBackend(this);
  SetMessageQueueDrainer([] {
    if (WxBackend* b = WxBackend::Active())
      b->Drain();
    else
      ui::PumpPendingMessages();
  });
  wxRect work = wxGetClientDisplayRect();
  if (work.width > 0 && work.height > 0) ui::SetDesktopSize(work.width, work.height);
  static bool idleBound = false;
  if (wxTheApp && !idleBound) {
    idleBound = true;
    wxTheApp->Bind(wxEVT_IDLE, [](wxIdleEvent& e) {
      if (WxBackend* b = WxBackend::Active()) b->OnIdle();
      e.Skip();
    });
  }
}

WxBackend::~WxBackend() {
  if (ui::WaitCursorCount() > 0) wxEndBusyCursor();
  if (captured_ && wxWindow::GetCapture() == captured_) captured_->ReleaseMouse();
  captured_ = nullptr;
  for (auto& [h, record] : mirrors_) {
    wxWindow* w = record->widget;
    if (w->IsTopLevel()) {
      w->Hide();
      w->Destroy();
    }
  }
  mirrors_.clear();
  if (&ui::CurrentBackend() == this) ui::SetBackend(nullptr);
  RestoreLayerDrain();
  g_active = nullptr;
}

MirrorRecord* WxBackend::Find(HWND hwnd) const {
  auto it = mirrors_.find(hwnd);
  return it == mirrors_.end() ? nullptr : it->second.get();
}

wxWindow* WxBackend::Widget(HWND hwnd) const {
  MirrorRecord* m = Find(hwnd);
  return m ? m->widget : nullptr;
}

wxWindow* WxBackend::Widget(const CWnd* wnd) const { return wnd ? Widget(wnd->m_hWnd) : nullptr; }

wxWindow* WxBackend::DialogParent() const {
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
    if (wxWindow* w = Widget(it->dialog); w && w->IsShown()) return w;
  wxWindow* main = Widget(AfxGetMainWnd());
  return main && main->IsShown() ? main : nullptr;
}

void WxBackend::WindowCreated(CWnd* wnd) {
  WindowState* st = wnd ? wnd->State() : nullptr;
  if (!st || st->className == "#32769") return;  // the desktop has no widget of its own
  HWND h = st->handle;
  wxWindow* parent = nullptr;
  if (st->parent) {
    parent = Widget(st->parent);
    if (!parent) return;
  } else if (st->owner) {
    parent = Widget(st->owner);
  }
  auto record = std::make_unique<MirrorRecord>();
  record->hwnd = h;
  record->kind = ChooseKind(*st);
  if (st->className == "#32770" && st->parent) record->kind = Kind::Panel;  // a dialog bar
  const CRect& rc = st->rect;
  wxRect r(rc.left, rc.top, rc.Width(), rc.Height());
  wxString text = Wide(st->text);
  DWORD style = st->style;
  wxWindow* w = nullptr;
  switch (record->kind) {
    case Kind::TopDialog: {
      long flags = wxCAPTION;
      if (style & WS_SYSMENU) flags |= wxSYSTEM_MENU | wxCLOSE_BOX;
      if (style & WS_THICKFRAME) flags |= wxRESIZE_BORDER;
      auto* d = new wxDialog(parent, wxID_ANY, text, r.GetPosition(), wxDefaultSize, flags);
      d->SetClientSize(r.GetSize());
      BindTopLevel(d, h);
      w = d;
      break;
    }
    case Kind::TopFrame: {
      long flags = (style & WS_CAPTION) ? wxDEFAULT_FRAME_STYLE : (wxBORDER_NONE | wxFRAME_NO_TASKBAR);
      if ((style & WS_CAPTION) && !(style & WS_THICKFRAME)) flags &= ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX);
      auto* f = new wxFrame(parent, wxID_ANY, text, r.GetPosition(), wxDefaultSize, flags);
      if (wxMenuBar* bar = BuildMenuBar(wnd, record->menus)) {
        f->SetMenuBar(bar);
        f->Bind(wxEVT_MENU_OPEN, [h](wxMenuEvent& e) {
          if (WxBackend* b = WxBackend::Active()) b->MenuOpened(h, e.GetMenu());
          e.Skip();
        });
      }
      // The frame's keys work whichever widget has the keyboard: the
      // toolkit looks them up from the focused widget to its top-level
      // window, also when a native control has the focus.
      InstallAccelerators(wnd, f, record->accelerators);
      if (record->menus || !record->accelerators.empty())
        f->Bind(wxEVT_MENU, [h](wxCommandEvent& e) {
          WxBackend* b = WxBackend::Active();
          if (!b || !b->MenuChosen(h, e.GetId())) e.Skip();
        });
      f->SetClientSize(r.GetSize());
      BindTopLevel(f, h);
      f->SetDropTarget(new DropTarget(h));
      w = f;
      break;
    }
    case Kind::Panel:
    case Kind::Frame:
    case Kind::Slider:
    case Kind::UpDown:
      w = new View(parent, h, record->kind, r);
      break;
    case Kind::Edit:
      w = new Entry(parent, h, style, r);
      break;
    case Kind::Label: {
      long align = wxALIGN_LEFT;
      if ((style & SS_TYPEMASK) == SS_CENTER) align = wxALIGN_CENTRE_HORIZONTAL;
      if ((style & SS_TYPEMASK) == SS_RIGHT) align = wxALIGN_RIGHT;
      w = new wxStaticText(parent, wxID_ANY, text, r.GetPosition(), r.GetSize(), align | wxST_NO_AUTORESIZE);
      break;
    }
    case Kind::GroupBox:
      w = new wxStaticBox(parent, wxID_ANY, text, r.GetPosition(), r.GetSize());
      break;
    case Kind::PushButton: {
      auto* b = new TemplateControl<wxButton>(parent, wxID_ANY, text, r.GetPosition(), r.GetSize());
      b->Bind(wxEVT_BUTTON, [h](wxCommandEvent&) {
        if (WxBackend* be = WxBackend::Active()) be->Post(h, BM_CLICK, 0, 0);
      });
      w = b;
      break;
    }
    case Kind::CheckBox: {
      auto* c = new TemplateControl<wxCheckBox>(parent, wxID_ANY, text, r.GetPosition(), r.GetSize());
      c->Bind(wxEVT_CHECKBOX, [h](wxCommandEvent&) {
        if (WxBackend* be = WxBackend::Active()) be->Post(h, BM_CLICK, 0, 0);
      });
      w = c;
      break;
    }
    case Kind::Radio: {
      // The layer keeps the groups. A toolkit radio button cannot be cleared
      // by itself, only by checking another of its group: each native button
      // stands in a group of its own with a hidden partner, which takes the
      // check when the layer clears the button.
      auto* partner = new wxRadioButton(parent, wxID_ANY, wxEmptyString, r.GetPosition(), wxSize(0, 0), wxRB_GROUP);
      partner->Hide();
      partner->Bind(wxEVT_DESTROY, [h, partner](wxWindowDestroyEvent& e) {
        if (WxBackend* b = WxBackend::Active(); b && e.GetEventObject() == partner)
          if (MirrorRecord* m = b->Find(h); m && m->partner == partner) m->partner = nullptr;
        e.Skip();
      });
      record->partner = partner;
      auto* c = new TemplateControl<wxRadioButton>(parent, wxID_ANY, text, r.GetPosition(), r.GetSize());
      c->Bind(wxEVT_RADIOBUTTON, [h](wxCommandEvent&) {
        if (WxBackend* be = WxBackend::Active()) be->Post(h, BM_CLICK, 0, 0);
      });
      w = c;
      break;
    }
    case Kind::Progress:
      w = new wxGauge(parent, wxID_ANY, 100, r.GetPosition(), r.GetSize(),
                      (style & TBS_VERT) ? wxGA_VERTICAL : wxGA_HORIZONTAL);
      break;
    case Kind::List: {
      auto* l = new wxListBox(parent, wxID_ANY, r.GetPosition(), r.GetSize(), 0, nullptr, wxLB_SINGLE);
      l->Bind(wxEVT_LISTBOX, [h](wxCommandEvent& e) {
        if (WxBackend* be = WxBackend::Active(); be && e.GetInt() >= 0)
          be->Post(h, WM_USERPICK, static_cast<std::uintptr_t>(e.GetInt()), 0);
      });
      l->Bind(wxEVT_LISTBOX_DCLICK, [h](wxCommandEvent& e) {
        if (WxBackend* be = WxBackend::Active(); be && e.GetInt() >= 0)
          be->Post(h, WM_USERPICK, static_cast<std::uintptr_t>(e.GetInt()), 1);
      });
      w = l;
      break;
    }
    case Kind::Combo: {
      // A drop-down list takes its natural height; the template's height
      // is that of the open list.
      auto* c = new wxChoice(parent, wxID_ANY, r.GetPosition(), wxSize(r.width, -1));
      c->Bind(wxEVT_CHOICE, [h](wxCommandEvent& e) {
        if (WxBackend* be = WxBackend::Active(); be && e.GetInt() >= 0)
          be->Post(h, WM_USERPICK, static_cast<std::uintptr_t>(e.GetInt()), 0);
      });
      w = c;
      break;
    }
  }
  record->widget = w;
  w->SetFont(DialogFont());
  if (ShowsText(record->kind)) PlaceTextControl(record->kind, w, rc);
  if (record->kind != Kind::Panel && record->kind != Kind::Frame && !IsTopLevelKind(record->kind) &&
      record->kind != Kind::Slider && record->kind != Kind::UpDown)
    BindFocus(w, h);
  w->Bind(wxEVT_DESTROY, [h, w](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == w)
      if (WxBackend* b = WxBackend::Active()) b->Forget(h, w);
    e.Skip();
  });
  if (!st->enabledSelf()) w->Enable(false);
  mirrors_[h] = std::move(record);
  if (!IsTopLevelKind(mirrors_[h]->kind)) w->Show(st->visibleSelf());
  Sync(h);
  if (IsTopLevelKind(mirrors_[h]->kind) && st->visibleSelf()) WindowShown(wnd, true);
}

void WxBackend::Forget(HWND hwnd, wxWindow* widget) {
  auto it = mirrors_.find(hwnd);
  if (it != mirrors_.end() && it->second->widget == widget) mirrors_.erase(it);
  if (captured_ == widget) captured_ = nullptr;
}

void WxBackend::WindowDestroyed(HWND hwnd) {
  auto it = mirrors_.find(hwnd);
  if (it == mirrors_.end()) return;
  std::unique_ptr<MirrorRecord> record = std::move(it->second);
  mirrors_.erase(it);
  wxWindow* w = record->widget;
  if (captured_ == w) {
    if (wxWindow::GetCapture() == w) w->ReleaseMouse();
    captured_ = nullptr;
  }
  if (w->IsTopLevel()) w->Hide();
  w->Destroy();
  if (record->partner) record->partner->Destroy();
}

void WxBackend::Place(MirrorRecord& record, CWnd* wnd) {
  record.placed = true;
  auto* top = static_cast<wxTopLevelWindow*>(record.widget);
  CRect r;
  wnd->GetWindowRect(&r);
  if (record.kind == Kind::TopFrame && CoversDesktop(r))
    Maximise(record);
  else if (record.kind == Kind::TopDialog)
    top->CentreOnParent();
}

void WxBackend::Maximise(MirrorRecord& record) {
  auto* top = static_cast<wxTopLevelWindow*>(record.widget);
  if (top->IsMaximized()) return;
  // The request is part of the window's state when it is mapped (a window
  // already on screen is mapped again for it), so that a window manager
  // that comes later still finds it. The whole window, menu bar included,
  // goes on the work area first: a display without a window manager leaves
  // the request alone.
  bool remap = top->IsShown();
  if (remap) top->Hide();
  top->SetSize(wxGetClientDisplayRect());
  top->Maximize();
  if (!remap) return;
  top->Show();
  RaiseWithOwned(top);
  HWND h = record.hwnd;
  wxTheApp->CallAfter([h] {
    if (WxBackend* b = WxBackend::Active()) b->ToolkitResized(h);
  });
}

void WxBackend::RaiseWithOwned(wxWindow* top) {
  // Without a window manager nothing keeps an owned window above its owner:
  // whenever a top-level window comes up, the shown windows it owns (the
  // processing dialog over the main window) come up after it.
  top->Raise();
  for (const auto& [h, m] : mirrors_)
    if (IsTopLevelKind(m->kind) && m->widget != top && m->widget->GetParent() == top && m->widget->IsShown())
      RaiseWithOwned(m->widget);
}

void WxBackend::WindowShown(CWnd* wnd, bool visible) {
  MirrorRecord* m = wnd ? Find(wnd->m_hWnd) : nullptr;
  if (!m) return;
  if (IsTopLevelKind(m->kind)) {
    if (visible && !m->placed) Place(*m, wnd);
    m->widget->Show(visible);
    if (visible) RaiseWithOwned(m->widget);
    if (visible && m->kind == Kind::TopFrame) {
      // The size the frame got on screen (a maximised one, or one whose
      // menu bar took room) becomes the layer's once it is shown.
      HWND h = m->hwnd;
      wxTheApp->CallAfter([h] {
        if (WxBackend* b = WxBackend::Active()) b->ToolkitResized(h);
      });
    }
    focus_ = nullptr;  // give the layer's focus window the keyboard again
    MarkDirty(m->hwnd);
    return;
  }
  m->widget->Show(visible);
}

void WxBackend::WindowEnabled(CWnd* wnd, bool enabled) {
  if (wxWindow* w = Widget(wnd)) w->Enable(enabled);
}

void WxBackend::WindowTextChanged(CWnd* wnd) {
  if (wnd) Sync(wnd->m_hWnd);
}

void WxBackend::WindowMoved(CWnd* wnd) {
  MirrorRecord* m = wnd ? Find(wnd->m_hWnd) : nullptr;
  WindowState* st = wnd ? wnd->State() : nullptr;
  if (!m || !st) return;
  // A size that came from the toolkit is not given back to it; the
  // children the layer lays out anew still follow.
  if (applying_ && IsTopLevelKind(m->kind)) return;
  const CRect& r = st->rect;
  if (st->parent) {
    // SetParent moved the window under another parent.
    wxWindow* parent = Widget(st->parent);
    if (parent && m->widget->GetParent() != parent) m->widget->Reparent(parent);
  }
  if (m->page) m->page->SetSize(0, 0, r.Width(), r.Height());
  if (IsTopLevelKind(m->kind)) {
    auto* top = static_cast<wxTopLevelWindow*>(m->widget);
    if (top->IsMaximized()) return;
    if (m->kind == Kind::TopFrame && m->placed && CoversDesktop(r)) {
      // Shown maximised (the layer's frame takes the whole desktop).
      Maximise(*m);
      return;
    }
    top->SetClientSize(r.Width(), r.Height());
    if (m->kind == Kind::TopFrame) top->Move(r.left, r.top);
  } else if (m->kind == Kind::Combo) {
    m->widget->SetSize(r.left, r.top, r.Width(), -1);
  } else if (ShowsText(m->kind)) {
    PlaceTextControl(m->kind, m->widget, r);
  } else {
    m->widget->SetSize(r.left, r.top, r.Width(), r.Height());
  }
  m->surfaceDirty = true;
  m->widget->Refresh();
}

void WxBackend::ControlChanged(CWnd* wnd) {
  if (wnd) Sync(wnd->m_hWnd);
}

void WxBackend::PaintRequested(CWnd* wnd) {
  if (wnd) MarkDirty(wnd->m_hWnd);
  SchedulePump();
}

void WxBackend::SurfaceChanged(CWnd* wnd) {
  MirrorRecord* m = wnd ? Find(wnd->m_hWnd) : nullptr;
  if (!m) return;
  m->surfaceDirty = true;
  m->widget->Refresh(false);
}

void WxBackend::CaptureChanged(CWnd* wnd) {
  wxWindow* want = wnd ? Widget(wnd) : nullptr;
  if (captured_ == want) return;
  if (captured_ && wxWindow::GetCapture() == captured_) captured_->ReleaseMouse();
  captured_ = nullptr;
  if (want && want->IsShownOnScreen() && !want->HasCapture()) {
    want->CaptureMouse();
    captured_ = want;
  }
}

void WxBackend::WaitCursorChanged(bool shown) {
  if (shown)
    wxBeginBusyCursor();
  else
    wxEndBusyCursor();
}

void WxBackend::RunModalLoop(CWnd* dialog, const std::function<bool()>& ended) {
  HWND h = dialog ? dialog->m_hWnd : nullptr;
  auto done = [h, &ended] { return ended() || !::IsWindow(h) || ui::QuitRequested(); };
  Pump();
  if (done()) return;
  wxGUIEventLoop loop;
  modal_.push_back(ModalLoop{&loop, done, h, false});
  loop.Run();
  modal_.pop_back();
  // The loop that ran this one may be waiting for its own end.
  SchedulePump();
}

void WxBackend::WindowRaised(CWnd* wnd) {
  MirrorRecord* m = wnd ? Find(wnd->m_hWnd) : nullptr;
  if (!m || !IsTopLevelKind(m->kind)) return;
  auto* top = static_cast<wxTopLevelWindow*>(m->widget);
  if (top->IsIconized()) top->Iconize(false);
  RaiseWithOwned(top);
  // The error kind keeps the hint until the window is activated and sets no
  // timer: the toolkit's timed hint outlives a window destroyed within its
  // five seconds and then touches freed memory.
  top->RequestUserAttention(wxUSER_ATTENTION_ERROR);
}

wxWindow* WxBackend::PageWidget(const CWnd* view) const {
  MirrorRecord* m = view ? Find(view->m_hWnd) : nullptr;
  return m ? m->page : nullptr;
}

void WxBackend::HtmlNavigated(CWnd* view) {
#if LUMARETH_HAVE_WEBVIEW
  MirrorRecord* m = view ? Find(view->m_hWnd) : nullptr;
  auto* html = dynamic_cast<CHtmlView*>(view);
  if (!m || !html) return;
  wxString url = PageAddress(html->GetLocationURL());
  if (!m->page) {
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return;
    wxSize size = m->widget->GetClientSize();
    wxWebView* page = wxWebView::New(m->widget, wxID_ANY, url, wxPoint(0, 0), size);
    if (!page) return;
    page->EnableContextMenu(false);
    m->page = page;
    m->pageUrl = url;
    return;
  }
  auto* page = static_cast<wxWebView*>(m->page);
  // The panes rewrite their page under the same name: the same address
  // again is loaded again, never taken from the cache.
  if (url == m->pageUrl)
    page->Reload(wxWEBVIEW_RELOAD_NO_CACHE);
  else
    page->LoadURL(url);
  m->pageUrl = url;
#else
  (void)view;
#endif
}

UINT WxBackend::TrackPopupMenu(const std::vector<std::string>& itemTexts, const std::vector<UINT>& itemIds,
                               CPoint screenPoint, CWnd* owner) {
  wxWindow* w = Widget(owner);
  if (!w || !w->IsShownOnScreen()) return 0;
  wxMenu menu;
  for (std::size_t i = 0; i < itemTexts.size() && i < itemIds.size(); ++i) {
    if (itemIds[i] == 0 && itemTexts[i].empty()) {
      menu.AppendSeparator();
    } else if (itemIds[i] == 0) {
      menu.Append(wxID_ANY, Wide(itemTexts[i]))->Enable(false);  // a sub-menu: not offered here
    } else {
      menu.Append(static_cast<int>(itemIds[i]), Wide(itemTexts[i]));
    }
  }
  CPoint client = screenPoint;
  owner->ScreenToClient(&client);
  int chosen = w->GetPopupMenuSelectionFromUser(menu, wxPoint(client.x, client.y));
  return chosen > 0 ? static_cast<UINT>(chosen) : 0;
}

bool WxBackend::WaitForInput() {
  FlushDirty();
  SyncFocus();
  bool anyShown = false;
  for (const auto& [h, m] : mirrors_)
    if (IsTopLevelKind(m->kind) && m->widget->IsShown()) anyShown = true;
  if (!anyShown) return false;
  if (ui::PendingMessageCount() > 0 || ui::QuitRequested()) return true;
  wxGUIEventLoop loop;
  wxEventLoopBase* outer = waitLoop_;
  waitLoop_ = &loop;
  loop.Run();
  waitLoop_ = outer;
  return true;
}

bool WxBackend::ToolkitDrop(HWND topLevel, int x, int y, const std::vector<std::string>& paths) {
  CWnd* top = CWnd::FromHandle(topLevel);
  if (!top) return false;
  CPoint screen(x, y);
  top->ClientToScreen(&screen);
  CWnd* target = ui::MouseTarget(top, screen, nullptr);
  while (target && !target->AcceptsDroppedFiles())
    target = (target->GetStyle() & WS_CHILD) ? target->GetParent() : nullptr;
  if (!target) return false;
  target->SendMessage(WM_DROPFILES, 0, reinterpret_cast<LPARAM>(&paths));
  AfterLayerWork();
  return true;
}

void WxBackend::Pump() { RunPump(); }

void WxBackend::SchedulePump() {
  if (pumpScheduled_ || !wxTheApp) return;
  pumpScheduled_ = true;
  wxTheApp->CallAfter([] {
    if (WxBackend* b = WxBackend::Active()) b->RunPump();
  });
}

void WxBackend::RunPump() {
  pumpScheduled_ = false;
  if (waitLoop_ && wxEventLoopBase::GetActive() == waitLoop_) {
    // The application's loop waits for work: it pumps the queue itself.
    if (waitLoop_->IsRunning()) waitLoop_->Exit();
    return;
  }
  if (draining_) {
    // The drain of a long run delivers the queue itself once the toolkit's
    // events are through.
    pumpDeferred_ = true;
    return;
  }
  ui::PumpUntilIdle();
  AfterLayerWork();
}

void WxBackend::Drain() {
  if (!draining_) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && !loop->IsYielding()) {
      draining_ = true;
      loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
      draining_ = false;
    }
  }
  ui::PumpPendingMessages();
  AfterLayerWork();
  if (pumpDeferred_ && !draining_) {
    pumpDeferred_ = false;
    SchedulePump();
  }
}

void WxBackend::OnIdle() { CheckLoops(); }

void WxBackend::AfterLayerWork() {
  FlushDirty();
  SyncFocus();
  CheckLoops();
}

void WxBackend::MarkDirty(HWND hwnd) {
  MirrorRecord* m = Find(hwnd);
  if (!m || m->dirty) return;
  m->dirty = true;
  dirty_.push_back(hwnd);
}

void WxBackend::FlushDirty() {
  std::vector<HWND> pending;
  pending.swap(dirty_);
  for (HWND h : pending) {
    if (MirrorRecord* m = Find(h)) {
      m->dirty = false;
      Sync(h);
    }
  }
}

void WxBackend::SyncFocus() {
  CWnd* f = CWnd::GetFocus();
  HWND fh = f ? f->m_hWnd : nullptr;
  if (fh == focus_) return;
  focus_ = fh;
  wxWindow* w = Widget(fh);
  if (w && w->IsShownOnScreen() && w->IsEnabled() && w->AcceptsFocus() && wxWindow::FindFocus() != w) {
    ++applying_;
    w->SetFocus();
    --applying_;
    // Giving a window the keyboard brings its top-level window forward; the
    // windows it owns (the processing dialog and its 中止) must stay above
    // it, or a click meant for them lands on the owner.
    if (wxWindow* top = wxGetTopLevelParent(w)) RaiseWithOwned(top);
    // The toolkit's entry may select its text as it takes the keyboard: the
    // layer's selection stands (the program placed the caret or selected).
    if (MirrorRecord* m = Find(fh); m && m->kind == Kind::Edit) {
      m->selection = {-1, -1};
      Sync(fh);
    }
  }
}

void WxBackend::CheckLoops() {
  if (!modal_.empty()) {
    ModalLoop& top = modal_.back();
    if (!top.exiting && top.loop->IsRunning() && top.done()) {
      top.exiting = true;
      top.loop->Exit();
    }
    return;
  }
  if (waitLoop_ && wxEventLoopBase::GetActive() == waitLoop_ && waitLoop_->IsRunning() &&
      (ui::PendingMessageCount() > 0 || ui::QuitRequested()))
    waitLoop_->Exit();
  if (idleCheck_) idleCheck_();
}

void WxBackend::Sync(HWND hwnd) {
  MirrorRecord* m = Find(hwnd);
  CWnd* wnd = CWnd::FromHandle(hwnd);
  WindowState* st = wnd ? wnd->State() : nullptr;
  if (!m || !st) return;
  wxWindow* w = m->widget;
  wxString text = Wide(st->text);
  switch (m->kind) {
    case Kind::TopDialog:
    case Kind::TopFrame: {
      auto* top = static_cast<wxTopLevelWindow*>(w);
      if (top->GetTitle() != text) top->SetTitle(text);
      if (st->surface) w->Refresh(false);
      break;
    }
    case Kind::Label:
    case Kind::GroupBox:
    case Kind::PushButton:
      if (w->GetLabel() != text) {
        w->SetLabel(text);
        PlaceTextControl(m->kind, w, st->rect);
      }
      break;
    case Kind::CheckBox:
      SyncCheck(static_cast<wxCheckBox*>(w), m->kind, st->rect, wnd, text);
      break;
    case Kind::Radio:
      SyncCheck(static_cast<wxRadioButton*>(w), m->kind, st->rect, wnd, text, m->partner);
      break;
    case Kind::Progress: {
      auto* g = static_cast<wxGauge*>(w);
      int low = static_cast<int>(wnd->SendMessage(PBM_GETRANGE, TRUE));
      int high = static_cast<int>(wnd->SendMessage(PBM_GETRANGE, FALSE));
      int pos = static_cast<int>(wnd->SendMessage(PBM_GETPOS));
      int range = std::max(1, high - low);
      if (g->GetRange() != range) g->SetRange(range);
      int value = std::clamp(pos - low, 0, range);
      if (g->GetValue() != value) g->SetValue(value);
      break;
    }
    case Kind::List: {
      auto* l = static_cast<wxListBox*>(w);
      ShowRows(l, m->rows, Rows(*wnd, LB_GETCOUNT, LB_GETTEXT));
      int sel = static_cast<int>(wnd->SendMessage(LB_GETCURSEL));
      if (sel < 0 || sel >= static_cast<int>(l->GetCount())) {
        if (l->GetSelection() != wxNOT_FOUND) l->SetSelection(wxNOT_FOUND);
      } else if (l->GetSelection() != sel) {
        l->SetSelection(sel);
      }
      int top = static_cast<int>(wnd->SendMessage(LB_GETTOPINDEX));
      if (SetIfDifferent(m->top, top) && top >= 0 && top < static_cast<int>(l->GetCount())) l->SetFirstItem(top);
      break;
    }
    case Kind::Combo: {
      auto* c = static_cast<wxChoice*>(w);
      ShowRows(c, m->rows, Rows(*wnd, CB_GETCOUNT, CB_GETLBTEXT));
      int sel = static_cast<int>(wnd->SendMessage(CB_GETCURSEL));
      if (sel >= static_cast<int>(c->GetCount())) sel = -1;
      if (c->GetSelection() != (sel < 0 ? wxNOT_FOUND : sel)) c->SetSelection(sel < 0 ? wxNOT_FOUND : sel);
      break;
    }
    case Kind::Edit:
      SyncEdit(*m, *wnd, text);
      break;
    case Kind::Panel:
    case Kind::Frame:
    case Kind::Slider:
    case Kind::UpDown:
      w->Refresh(false);
      break;
  }
}

void WxBackend::SyncEdit(MirrorRecord& record, CWnd& wnd, const wxString& text) {
  auto* entry = static_cast<wxTextCtrl*>(record.widget);
  bool editable = (wnd.GetStyle() & ES_READONLY) == 0;
  if (entry->IsEditable() != editable) entry->SetEditable(editable);
  // The toolkit's entry holds at most 65535 characters; a larger limit is none.
  auto limit = static_cast<unsigned long>(wnd.SendMessage(EM_GETLIMITTEXT));
  if (SetIfDifferent(record.limit, limit)) entry->SetMaxLength(limit > 65535 ? 0 : limit);
  auto sel = static_cast<std::uintptr_t>(wnd.SendMessage(EM_GETSEL));
  std::pair<long, long> layerSel(LOWORD(sel), HIWORD(sel));
  bool textChanged = entry->GetValue() != text;
  if (textChanged) entry->ChangeValue(text);
  // The selection goes to the entry only when the layer's own changed (set
  // by code, or with new text): the entry's caret and the side it extends
  // a selection from stay the user's otherwise.
  if (!SetIfDifferent(record.selection, layerSel) && !textChanged) return;
  long from = 0, to = 0;
  entry->GetSelection(&from, &to);
  if (from != layerSel.first || to != layerSel.second) entry->SetSelection(layerSel.first, layerSel.second);
}

const wxBitmap* WxBackend::SurfaceBitmap(HWND hwnd) {
  MirrorRecord* m = Find(hwnd);
  WindowState* st = FindState(hwnd);
  if (!m || !st || !st->surface) return nullptr;
  const RasterSurface& s = *st->surface;
  if (s.Width() == 0 || s.Height() == 0) return nullptr;
  if (m->surfaceDirty || !m->bitmap || m->bitmap->GetWidth() != s.Width() || m->bitmap->GetHeight() != s.Height()) {
    // Rows of blue, green, red become the image's red, green, blue: exactly
    // the bytes drawn.
    wxImage image(s.Width(), s.Height(), false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < s.Height(); ++y) {
      const BYTE* row = s.Row(y);
      for (int x = 0; x < s.Width(); ++x) {
        *out++ = row[3 * x + 2];
        *out++ = row[3 * x + 1];
        *out++ = row[3 * x];
      }
    }
    m->bitmap = std::make_unique<wxBitmap>(image, 24);
    m->surfaceDirty = false;
  }
  return m->bitmap.get();
}

// ---- Input -------------------------------------------------------------------------
void WxBackend::Post(HWND hwnd, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (!::IsWindow(hwnd)) return;
  ::PostMessage(hwnd, message, wParam, lParam);
}

void WxBackend::ForwardMouse(HWND from, int message, int x, int y, unsigned keys) {
  CWnd* wnd = CWnd::FromHandle(from);
  if (!wnd) return;
  CPoint screen(x, y);
  wnd->ClientToScreen(&screen);
  CPoint client;
  CWnd* target = ui::MouseTarget(wnd->GetTopLevelParent(), screen, &client);
  WindowState* st = target ? target->State() : nullptr;
  if (!st) return;
  auto m = static_cast<UINT>(message);
  if (!WantsDoubleClicks(*st)) {
    if (m == WM_LBUTTONDBLCLK) m = WM_LBUTTONDOWN;
    if (m == WM_RBUTTONDBLCLK) m = WM_RBUTTONDOWN;
  }
  ::PostMessage(target->m_hWnd, m, keys, MAKELPARAM(client.x, client.y));
}

void WxBackend::ForwardKey(HWND to, unsigned message, unsigned long code) {
  Post(to, message, code, 1);
}

void WxBackend::ForwardDialogKey(HWND topLevel, unsigned vk) {
  // To the layer's focus window when it lies in this window, so that the
  // dialog keys find their dialog.
  HWND target = topLevel;
  if (CWnd* f = CWnd::GetFocus()) {
    CWnd* top = f->GetTopLevelParent();
    if (top && top->m_hWnd == topLevel) target = f->m_hWnd;
  }
  Post(target, WM_KEYDOWN, vk, 1);
  Post(target, WM_KEYUP, vk, 1);
}

void WxBackend::ToolkitFocus(HWND hwnd) {
  if (applying_) return;
  focus_ = hwnd;
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!wnd || CWnd::GetFocus() == wnd) return;
  ++applying_;
  wnd->SetFocus();
  --applying_;
  AfterLayerWork();
}

void WxBackend::ToolkitEdited(HWND hwnd) {
  MirrorRecord* m = Find(hwnd);
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!m || m->kind != Kind::Edit || !wnd) return;
  auto* entry = static_cast<wxTextCtrl*>(m->widget);
  long from = 0, to = 0;
  entry->GetSelection(&from, &to);
  std::string text = Narrow(entry->GetValue());
  m->selection = {from, to};
  if (text == wnd->GetWindowText() && wnd->SendMessage(EM_GETSEL) == MAKELONG(from, to)) return;
  wnd->SendMessage(WM_USEREDIT, MAKELONG(from, to), reinterpret_cast<LPARAM>(&text));
  AfterLayerWork();
}

void WxBackend::ToolkitClose(HWND hwnd) { Post(hwnd, WM_CLOSE, 0, 0); }

void WxBackend::ToolkitResized(HWND hwnd) {
  MirrorRecord* m = Find(hwnd);
  CWnd* wnd = CWnd::FromHandle(hwnd);
  // Dialogs keep their template size; frames follow the user (and the
  // window manager's maximising) once they are on screen.
  if (!m || !wnd || m->kind != Kind::TopFrame || !m->placed || applying_ || !m->widget->IsShown()) return;
  wxSize size = m->widget->GetClientSize();
  CRect r;
  wnd->GetWindowRect(&r);
  if (size.x == r.Width() && size.y == r.Height()) return;
  ++applying_;
  wnd->MoveWindow(r.left, r.top, size.x, size.y, TRUE);
  --applying_;
  AfterLayerWork();
}

void WxBackend::MenuOpened(HWND frame, wxMenu* menu) {
  MirrorRecord* m = Find(frame);
  CWnd* wnd = CWnd::FromHandle(frame);
  if (!m || !m->menus || !wnd || !menu) return;
  for (MenuBinding::Popup& popup : m->menus->popups) {
    if (popup.menu != menu) continue;
    std::vector<CommandState> states = ui::UpdatePopup(*wnd, popup.source);
    for (std::size_t i = 0; i < states.size() && i < popup.items.size(); ++i) {
      const ui::MenuItem& item = popup.source.popup[i];
      wxMenuItem* shown = popup.items[i];
      if (item.IsSeparator() || item.IsPopup()) continue;
      bool checked = states[i].check != 0;
      if (shown->IsCheckable() != checked) {
        // Any item may carry a check mark, and an unchecked one shows no
        // box: a checked item is the toolkit's check item, any other a
        // plain one.
        int id = shown->GetId();
        wxString label = shown->GetItemLabel();
        menu->Destroy(shown);
        shown = menu->Insert(i, id, label, wxEmptyString, checked ? wxITEM_CHECK : wxITEM_NORMAL);
        popup.items[i] = shown;
      }
      if (checked && !shown->IsChecked()) shown->Check(true);
      if (shown->IsEnabled() != states[i].enabled) shown->Enable(states[i].enabled);
      if (states[i].textChanged && shown->GetItemLabel() != Wide(states[i].text))
        shown->SetItemLabel(Wide(states[i].text));
    }
  }
}

bool WxBackend::MenuChosen(HWND frame, int itemId) {
  MirrorRecord* m = Find(frame);
  if (!m) return false;
  UINT command = 0;
  if (auto a = m->accelerators.find(itemId); a != m->accelerators.end()) {
    command = a->second;
  } else if (m->menus) {
    auto it = m->menus->commands.find(itemId);
    if (it == m->menus->commands.end()) return false;
    command = it->second;
  } else {
    return false;
  }
  // As a menu does: the command arrives through the queue (once the
  // toolkit's menu has closed), and the frame's routing asks the update
  // handler when it does.
  Post(frame, WM_COMMAND, command, 0);
  return true;
}

void WxBackend::ToolkitCaptureLost(HWND hwnd) {
  captured_ = nullptr;
  CWnd* capture = CWnd::GetCapture();
  if (!capture || capture->m_hWnd != hwnd) return;
  // Capture taken away mid-drag: the interaction ends without a release.
  ++applying_;
  ::ReleaseCapture();
  --applying_;
  AfterLayerWork();
}

}  // namespace lumareth::wx

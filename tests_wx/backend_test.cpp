// The wx backend on a virtual display: a dialog built from a template in the
// style of the JPEG save options, driven with simulated mouse and keys.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/listbox.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/message_pump.h"
#include "platform/ui/dialog.h"
#include "platform/wx/backend.h"
#include "platform/wx/services.h"
#include "tests_wx/wx_test_util.h"

// Last: the X headers define short macro names.
#include <X11/Xlib.h>

namespace {

using namespace lumareth::ui;
using namespace lumareth::wx::testing;
using lumareth::wx::WxBackend;

// These are the control identifiers of the template below; the tests find each child through
// GetDlgItem with these numbers.
constexpr int kSlider = 1066;
constexpr int kEcho = 1055;
constexpr int kCheck = 1071;
constexpr int kFrame = 1064;
constexpr int kList = 1199;
constexpr int kAbort = 1100;
constexpr int kRadioA = 1301;
constexpr int kRadioB = 1302;

// Builds the template once into a function-local static. Later calls find the items filled and
// return the same object, so every QualityDlg shares it.
const DialogTemplate& QualityTemplate() {
  static DialogTemplate d;
  if (!d.items.empty()) return d;
  d.id = 990;
  d.caption = "Jpeg形式で保存";
  d.cx = 186;
  d.cy = 150;
  // Item rectangles are given in template units that the backend scales. The first test checks
  // that the slider's widget gets 90 by 15 scaled by the factors it passes to MulDiv.
  d.items = {
      GROUPBOX("圧縮率の設定", -1, 7, 7, 172, 38),
      LTEXT("高圧縮", -1, 13, 22, 24, 8),
      CONTROL("", kSlider, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 38, 19, 90, 15),
      LTEXT("高画質", -1, 129, 22, 24, 8),
      EDITTEXT(kEcho, 153, 20, 20, 12, ES_READONLY | ES_RIGHT),
      AUTOCHECKBOX("プログレッシブ", kCheck, 13, 50, 80, 10, WS_TABSTOP),
      CONTROL("", kFrame, "Static", SS_BLACKFRAME, 100, 50, 40, 30),
      AUTORADIOBUTTON("上", kRadioA, 145, 50, 36, 10, WS_GROUP | WS_TABSTOP),
      AUTORADIOBUTTON("下", kRadioB, 145, 64, 36, 10),
      LISTBOX(kList, 13, 85, 80, 40),
      PUSHBUTTON("中止", kAbort, 100, 85, 50, 14, WS_TABSTOP),
      DEFPUSHBUTTON("OK", IDOK, 75, 130, 50, 14, WS_TABSTOP),
      PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 129, 130, 50, 14, WS_TABSTOP),
  };
  return d;
}

// Records what the dialog's handlers receive; the echo follows the slider
// whenever the slider draws, as the save-options dialog does.
class QualityDlg : public CDialog {
 public:
  // Handlers are bound by identifier and notification code. The two kList entries separate
  // LBN_SELCHANGE from LBN_DBLCLK, so each appends its own event name.
  QualityDlg() : CDialog(QualityTemplate(), nullptr) {
    OnNotifyId(kSlider, NM_CUSTOMDRAW, &QualityDlg::OnCustomDraw);
    OnNotifyId(kSlider, NM_RELEASEDCAPTURE, &QualityDlg::OnReleased);
    OnCommandId(kAbort, &QualityDlg::OnAbort);
    OnCommandId(kList, LBN_SELCHANGE, &QualityDlg::OnListChange);
    OnCommandId(kList, LBN_DBLCLK, &QualityDlg::OnListDouble);
  }
  // quality starts at 50, and the tests expect the first echo after opening to read 50.
  int quality = 50;
  int progressive = 0;
  int customDraws = 0;
  int released = 0;
  int aborts = 0;
  std::vector<std::string> events;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Slider(pDX, kSlider, quality);
    DDX_Check(pDX, kCheck, progressive);
  }
  // Range and page size are set before the base OnInitDialog runs. A page step moves 10, which the
  // keyboard test relies on (50 to 60).
  BOOL OnInitDialog() override {
    CSliderCtrl* s = static_cast<CSliderCtrl*>(GetDlgItem(kSlider));
    s->SetRange(0, 100);
    s->SetPageSize(10);
    return CDialog::OnInitDialog();
  }
  void OnCustomDraw(NMHDR*, LRESULT* result) {
    ++customDraws;
    // The echo reads the position back from the slider on each draw, so it shows what was painted
    // rather than what a scroll code reported.
    SetDlgItemInt(kEcho, static_cast<int>(GetDlgItem(kSlider)->SendMessage(TBM_GETPOS)));
    *result = CDRF_DODEFAULT;
  }
  void OnReleased(NMHDR*, LRESULT*) {
    ++released;
    events.push_back("released");
  }
  void OnHScroll(UINT code, UINT, CWnd*) override {
    static const char* names[] = {"LINEUP", "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOSITION",
                                  "THUMBTRACK", "TOP", "BOTTOM", "ENDTRACK"};
    // Codes 0 through TB_ENDTRACK index the names in order, and any higher code is recorded as its
    // number. For example, TB_PAGEDOWN (3) gives "PAGEDOWN".
    std::string name = code <= TB_ENDTRACK ? names[code] : std::to_string(code);
    // Only a THUMBTRACK that repeats the previous entry is dropped. A drag over several positions
    // therefore logs one THUMBTRACK, while repeated key steps each stay.
    if (events.empty() || events.back() != name || name != "THUMBTRACK") events.push_back(name);
  }
  // This is virtual so the nested-dialog test can open a modal dialog from this handler.
  virtual void OnAbort() { ++aborts; }
  void OnListChange() { events.push_back("selchange"); }
  void OnListDouble() { events.push_back("dblclk"); }
};

class WxBackendTest : public lumareth::wx::testing::DesktopTest {
 protected:
  // Makes the dialog modeless, shows it and waits until it is on screen.
  void Open(QualityDlg& dlg) {
    // Create with no owner makes the dialog modeless. The wait needs both the dialog and its
    // slider on screen, because the slider tests measure and click the slider's widget.
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ShowWindow(SW_SHOW);
    wxWindow* top = Widget(&dlg);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(WaitFor([&] { return top->IsShownOnScreen() && Widget(dlg.GetDlgItem(kSlider))->IsShownOnScreen(); }));
    Settle(150);  // mapped and drawn
  }

  wxWindow* Widget(const CWnd* wnd) { return backend_->Widget(wnd); }
  wxWindow* Item(CDialog& dlg, int id) { return Widget(dlg.GetDlgItem(id)); }
  // Takes the widget's client centre and converts it to screen coordinates for the simulated
  // mouse.
  wxPoint Centre(CDialog& dlg, int id) {
    wxWindow* w = Item(dlg, id);
    wxSize s = w->GetClientSize();
    return OnScreen(w, wxPoint(s.x / 2, s.y / 2));
  }
  // The x pixel comes from SliderPosToPixel for the position and the y from the middle of the
  // client rectangle; both are then mapped to the screen.
  wxPoint SliderPoint(CDialog& dlg, int pos) {
    CWnd* s = dlg.GetDlgItem(kSlider);
    CRect r;
    s->GetClientRect(&r);
    return OnScreen(Item(dlg, kSlider), wxPoint(SliderPosToPixel(*s, pos), r.Height() / 2));
  }
};

TEST_F(WxBackendTest, EveryWindowHasAWidgetAtItsPixelRectangle) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  wxWindow* top = Widget(&dlg);
  CRect r;
  dlg.GetClientRect(&r);
  EXPECT_EQ(top->GetClientSize(), wxSize(r.Width(), r.Height()));
  EXPECT_EQ(static_cast<wxTopLevelWindow*>(top)->GetTitle(), wxString::FromUTF8("Jpeg形式で保存"));
  // Each layer child's window rectangle is turned into dialog client coordinates and compared with
  // its widget's rectangle.
  for (CWnd* c : dlg.GetChildren()) {
    wxWindow* w = Widget(c);
    ASSERT_NE(w, nullptr);
    CRect cr;
    c->GetWindowRect(&cr);
    dlg.ScreenToClient(&cr);
    if (c->GetDlgCtrlID() == kList) continue;  // a list may be taller than asked (GTK's minimum)
    const wxRect wr = w->GetRect();
    EXPECT_EQ(wr.x, cr.left) << c->GetDlgCtrlID();
    // For example, a 12-high edit rectangle at top 20 with a 16-high widget passes if the widget
    // starts at 18, since both centres are then at 26.
    if (wr.height > cr.Height()) {
      // A text line taller than its rectangle (the toolkit's font) is centred on it.
      EXPECT_NEAR(wr.y + wr.height / 2.0, cr.top + cr.Height() / 2.0, 1.0) << c->GetDlgCtrlID();
    } else {
      EXPECT_EQ(wr.y, cr.top) << c->GetDlgCtrlID();
    }
  }
  EXPECT_EQ(Item(dlg, kSlider)->GetSize(), wxSize(MulDiv(90, 6, 4), MulDiv(15, 12, 8)));
}

TEST_F(WxBackendTest, SliderDraggedWithTheMouseNotifiesAsTheLayerPromises) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  // The echo is set only by OnCustomDraw, so waiting for a draw makes the check for 50 meaningful.
  ASSERT_TRUE(WaitFor([&] { return dlg.customDraws > 0; })) << "the first paint draws the slider";
  EXPECT_EQ(dlg.GetDlgItemText(kEcho), "50");
  int drawsBefore = dlg.customDraws;
  // Clearing events drops anything logged while the dialog opened, so the expected list begins
  // with the drag.
  dlg.events.clear();

  // Holding the button across the moves makes this a drag, and released must stay zero until
  // MouseUpAt.
  MouseDownAt(SliderPoint(dlg, 50));
  for (int pos : {55, 62, 70, 80}) MouseMoveTo(SliderPoint(dlg, pos));
  ASSERT_TRUE(WaitFor([&] { return dlg.GetDlgItem(kSlider)->SendMessage(TBM_GETPOS) == 80; }));
  Settle(50);
  EXPECT_EQ(dlg.released, 0) << "no release while the button is held";
  EXPECT_GT(dlg.customDraws, drawsBefore) << "the slider draws while it is dragged";
  MouseUpAt(SliderPoint(dlg, 80));
  ASSERT_TRUE(WaitFor([&] { return dlg.released == 1; }));
  Settle(50);
  EXPECT_EQ(dlg.released, 1);
  EXPECT_EQ(dlg.GetDlgItemText(kEcho), "80") << "the echo follows the last paint";
  // The whole drag gives one THUMBTRACK because OnHScroll collapses repeats. The release then
  // brings THUMBPOSITION, ENDTRACK and the NM_RELEASEDCAPTURE notification, in that order.
  std::vector<std::string> expected{"THUMBTRACK", "THUMBPOSITION", "ENDTRACK", "released"};
  EXPECT_EQ(dlg.events, expected);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(WxBackendTest, SliderMovedWithKeysDrawsButNeverReleasesCapture) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  CWnd* slider = dlg.GetDlgItem(kSlider);
  // The slider takes the layer's focus and the pump passes it on, so keys pressed at the dialog's
  // widget move the slider.
  slider->SetFocus();
  backend_->Pump();
  ASSERT_TRUE(WaitFor([&] { return Item(dlg, kSlider)->HasFocus(); })) << "the layer's focus is the toolkit's";
  ASSERT_TRUE(WaitFor([&] { return dlg.customDraws > 0; }));
  int draws = dlg.customDraws;
  dlg.events.clear();

  // Each step's position follows from the previous one: right from 50 gives 51, left goes back to
  // 50, page down adds the page size of 10, and End and Home go to the range's 100 and 0.
  struct Step { int key; int pos; const char* code; } steps[] = {
      {WXK_RIGHT, 51, "LINEDOWN"}, {WXK_LEFT, 50, "LINEUP"}, {WXK_PAGEDOWN, 60, "PAGEDOWN"},
      {WXK_END, 100, "BOTTOM"}, {WXK_HOME, 0, "TOP"},
  };
  for (const Step& s : steps) {
    PressKeyIn(Widget(&dlg), s.key);
    ASSERT_TRUE(WaitFor([&] { return slider->SendMessage(TBM_GETPOS) == s.pos; })) << s.code;
    ASSERT_TRUE(WaitFor([&] { return dlg.GetDlgItemText(kEcho) == std::to_string(s.pos); }))
        << "a keyboard move paints the slider, and the paint updates the echo";
  }
  EXPECT_GE(dlg.customDraws, draws + 5);
  // Each key move logs its own code followed by ENDTRACK. None of them sends NM_RELEASEDCAPTURE,
  // because no mouse capture is taken.
  std::vector<std::string> expected{"LINEDOWN", "ENDTRACK", "LINEUP", "ENDTRACK", "PAGEDOWN", "ENDTRACK",
                                    "BOTTOM", "ENDTRACK", "TOP", "ENDTRACK"};
  EXPECT_EQ(dlg.events, expected);
  EXPECT_EQ(dlg.released, 0);
}

TEST_F(WxBackendTest, ButtonsAndCheckBoxesReachTheirHandlersThroughTheLayer) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ClickAt(Centre(dlg, kCheck));
  ASSERT_TRUE(WaitFor([&] { return dlg.IsDlgButtonChecked(kCheck) == BST_CHECKED; }));
  EXPECT_TRUE(static_cast<wxCheckBox*>(Item(dlg, kCheck))->GetValue());
  // Setting the check through the layer must update the widget at once, with no pump in between.
  dlg.CheckDlgButton(kCheck, BST_UNCHECKED);
  EXPECT_FALSE(static_cast<wxCheckBox*>(Item(dlg, kCheck))->GetValue()) << "the widget shows the layer's state";

  ClickAt(Centre(dlg, kAbort));
  ASSERT_TRUE(WaitFor([&] { return dlg.aborts == 1; }));
  // Settling after the wait makes sure one click did not produce a second abort.
  Settle(30);
  EXPECT_EQ(dlg.aborts, 1);
}

TEST_F(WxBackendTest, RadioButtonsShowTheLayersChecksAndAClickMovesTheCheck) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  auto shown = [&](int id) { return static_cast<wxRadioButton*>(Item(dlg, id))->GetValue(); };
  // Both radio buttons start unchecked in the layer, and the widgets must match that.
  EXPECT_FALSE(shown(kRadioA)) << "a toolkit radio button alone in its group would show checked";
  EXPECT_FALSE(shown(kRadioB));
  dlg.CheckRadioButton(kRadioA, kRadioB, kRadioB);
  EXPECT_FALSE(shown(kRadioA));
  EXPECT_TRUE(shown(kRadioB));
  ClickAt(Centre(dlg, kRadioA));
  ASSERT_TRUE(WaitFor([&] { return dlg.IsDlgButtonChecked(kRadioA) == BST_CHECKED; }));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioB), BST_UNCHECKED);
  Settle(30);
  EXPECT_TRUE(shown(kRadioA));
  EXPECT_FALSE(shown(kRadioB)) << "the check the layer cleared is cleared on screen";
}

// The user's side of a modal dialog: waits until it is on screen.
std::function<bool()> WhenShown(WxBackend& backend, CDialog& dlg) {
  // The counter is shared through a shared_ptr, so every copy of the returned lambda counts the
  // same polls. The lambda becomes true on the ninth poll that finds the dialog shown, which
  // leaves time for it to draw.
  auto since = std::make_shared<int>(0);
  return [&backend, &dlg, since] {
    // m_hWnd is null until DoModal creates the window, so the widget is looked up only once the
    // window exists.
    wxWindow* w = dlg.m_hWnd ? backend.Widget(&dlg) : nullptr;
    if (!w || !w->IsShownOnScreen()) return false;
    return ++*since > 8;  // mapped and drawn
  };
}

TEST_F(WxBackendTest, ModalDialogEndsWithOkAndExchangesItsData) {
  QualityDlg dlg;
  dlg.quality = 30;
  // The action given to Script closes the dialog's widget. The case checks that Rescued() stays
  // false, so the click on OK is what ends DoModal.
  Script user([&] { Widget(&dlg)->Close(); });
  // The steps are polled in order while DoModal's loop runs: wait until shown, click the check
  // box, see it checked, then click OK.
  user.Then(WhenShown(*backend_, dlg))
      .Then([&] { ClickAt(Centre(dlg, kCheck)); return true; })
      .Then([&] { return dlg.IsDlgButtonChecked(kCheck) == BST_CHECKED; })
      .Then([&] { ClickAt(Centre(dlg, IDOK)); return true; });
  user.Start();
  INT_PTR result = dlg.DoModal();
  EXPECT_FALSE(user.Rescued());
  EXPECT_EQ(result, IDOK);
  // quality stays 30 because the value placed in the slider comes back unchanged through the
  // exchange on OK, while progressive picks up the click.
  EXPECT_EQ(dlg.quality, 30);
  EXPECT_EQ(dlg.progressive, 1);
  // m_hWnd is null again once the modal dialog has ended.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(WxBackendTest, EscapeCancelsTheModalDialogThroughTheLayersDialogKeys) {
  QualityDlg dlg;
  Script user([&] { Widget(&dlg)->Close(); });
  // Escape is pressed at the dialog's widget. DoModal returning IDCANCEL shows that the layer's
  // dialog keys handled it.
  user.Then(WhenShown(*backend_, dlg)).Then([&] { PressKeyIn(Widget(&dlg), WXK_ESCAPE); return true; });
  user.Start();
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(user.Finished());
  EXPECT_FALSE(user.Rescued()) << "Esc ended the dialog";
}

// A command handler run by the queue opens a modal dialog: the inner loop
// keeps pumping the queue, so the dialog paints and takes clicks.
TEST_F(WxBackendTest, ModalDialogOpenedFromAHandlerStaysResponsive) {
  class Outer : public QualityDlg {
   public:
    std::unique_ptr<QualityDlg> inner = std::make_unique<QualityDlg>();
    INT_PTR innerResult = 0;
    // The inner DoModal runs inside the outer dialog's command handler, so its loop nests inside
    // whichever loop delivered the abort click.
    void OnAbort() override { innerResult = inner->DoModal(); }
  } outer;
  ASSERT_NO_FATAL_FAILURE(Open(outer));
  QualityDlg& inner = *outer.inner;
  // The Script's action closes the inner dialog only if its window exists.
  Script user([&] { if (inner.m_hWnd) Widget(&inner)->Close(); });
  user.Then([&] { ClickAt(Centre(outer, kAbort)); return true; })
      .Then(WhenShown(*backend_, inner))
      .Then([&] { return inner.customDraws > 0; })
      .Then([&] { ClickAt(Centre(inner, IDOK)); return true; });
  user.Start();
  // WaitFor pumps the outer loop. innerResult becomes nonzero only when the inner DoModal returns,
  // so the 8-second bound covers the whole nested session.
  ASSERT_TRUE(WaitFor([&] { return outer.innerResult != 0; }, 8000));
  EXPECT_FALSE(user.Rescued());
  EXPECT_EQ(outer.innerResult, IDOK);
  EXPECT_GT(inner.customDraws, 0);
  EXPECT_TRUE(outer.IsWindowEnabled()) << "the owner is enabled again";
}

TEST_F(WxBackendTest, CloseBoxBecomesTheLayersCloseMessage) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  Widget(&dlg)->Close();  // as the window manager's close box does
  ASSERT_TRUE(WaitFor([&] { return dlg.GetModalResult() == IDCANCEL; })) << "a dialog's WM_CLOSE is Cancel";
  EXPECT_FALSE(dlg.IsWindowVisible());
  ASSERT_TRUE(WaitFor([&] { return !Widget(&dlg)->IsShown(); }));
}

TEST_F(WxBackendTest, BlackFrameShowsExactlyThePixelsDrawnIntoItsSurface) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  CWnd* frame = dlg.GetDlgItem(kFrame);
  CRect r;
  frame->GetClientRect(&r);
  // Each channel wraps modulo 256 in the BYTE cast. For pixel (5, 5), red is 5*37+5 = 190, green
  // is 5*11+3 = 58, and blue is (5^5)*5 = 0.
  auto colour = [](int x, int y) {
    return RGB(static_cast<BYTE>(x * 37 + y), static_cast<BYTE>(y * 11 + 3), static_cast<BYTE>((x ^ y) * 5));
  };
  CDC* dc = frame->GetDC();
  // Only the inside is drawn, which leaves the one-pixel ring to the frame's own black border.
  for (int y = 1; y < r.Height() - 1; ++y)
    for (int x = 1; x < r.Width() - 1; ++x) dc->SetPixelV(x, y, colour(x, y));
  frame->ReleaseDC(dc);
  wxWindow* w = Item(dlg, kFrame);
  ASSERT_EQ(w->GetClientSize(), wxSize(r.Width(), r.Height()));
  wxImage shown;
  auto matches = [&] {
    shown = ScreenPixels(w);
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x) {
        // The expected image keeps the ring black and every inner pixel exactly as drawn, with no
        // tolerance.
        bool ring = x == 0 || y == 0 || x == r.Width() - 1 || y == r.Height() - 1;
        COLORREF want = ring ? RGB(0, 0, 0) : colour(x, y);
        if (shown.GetRed(x, y) != GetRValue(want) || shown.GetGreen(x, y) != GetGValue(want) ||
            shown.GetBlue(x, y) != GetBValue(want))
          return false;
      }
    return true;
  };
  // On failure the message prints pixel (5, 5) of the last capture, to compare with 190,58,0.
  EXPECT_TRUE(WaitFor(matches)) << "pixel (5, 5) on screen: " << int(shown.GetRed(5, 5)) << ","
                                << int(shown.GetGreen(5, 5)) << "," << int(shown.GetBlue(5, 5));
}

// Counts the surface changes of one window on their way to the toolkit.
class CountingWxBackend : public WxBackend {
 public:
  void SurfaceChanged(CWnd* wnd) override {
    // Only changes of the watched window are counted, but every change still goes on to the real
    // backend.
    if (wnd && wnd->m_hWnd == watched) ++changes;
    WxBackend::SurfaceChanged(wnd);
  }
  HWND watched = nullptr;
  int changes = 0;
};

TEST_F(WxBackendTest, ABlockDrawnThroughGetDCIsOneChangeAndShowsExactly) {
  // The fixture's backend is swapped for the counting one before the dialog is opened.
  backend_.reset();
  auto counting = std::make_unique<CountingWxBackend>();
  CountingWxBackend& backend = *counting;
  backend_ = std::move(counting);
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  CWnd* frame = dlg.GetDlgItem(kFrame);
  CRect r;
  frame->GetClientRect(&r);
  ASSERT_GT(r.Width(), 4);
  ASSERT_GT(r.Height(), 4);
  auto colour = [](int x, int y) {
    return RGB(static_cast<BYTE>(x * 13 + 7), static_cast<BYTE>(y * 29), static_cast<BYTE>(x * y + 90));
  };
  // Watching starts only after Open, so the paints made while opening are not counted.
  backend.watched = frame->m_hWnd;
  // The block inside the frame's black ring, which its own painting keeps.
  const CRect block(1, 1, r.Width() - 1, r.Height() - 1);
  CDC* dc = frame->GetDC();
  for (int y = block.top; y < block.bottom; ++y)
    for (int x = block.left; x < block.right; ++x) dc->SetPixelV(x, y, colour(x, y));
  // Setting pixels through the DC reports no change by itself; ReleaseDC then reports the whole
  // block as one change.
  EXPECT_EQ(backend.changes, 0);
  frame->ReleaseDC(dc);
  EXPECT_EQ(backend.changes, 1) << block.Width() * block.Height() << " pixels, one refresh";
  // The layer's surface must hold every pixel exactly before the screen is checked.
  const RasterSurface* layer = frame->GetSurface();
  for (int y = block.top; y < block.bottom; ++y)
    for (int x = block.left; x < block.right; ++x) ASSERT_EQ(layer->GetPixel(x, y), colour(x, y)) << x << "," << y;
  // The one refresh brings the whole block to the screen.
  wxWindow* w = Item(dlg, kFrame);
  auto shown = [&] {
    wxImage screen = ScreenPixels(w);
    for (int y = block.top; y < block.bottom; ++y)
      for (int x = block.left; x < block.right; ++x) {
        const COLORREF want = colour(x, y);
        if (screen.GetRed(x, y) != GetRValue(want) || screen.GetGreen(x, y) != GetGValue(want) ||
            screen.GetBlue(x, y) != GetBValue(want))
          return false;
      }
    return true;
  };
  EXPECT_TRUE(WaitFor(shown));
}

TEST_F(WxBackendTest, ClicksOverABlackFrameReachTheDialog) {
  class ClickDlg : public QualityDlg {
   public:
    std::vector<CPoint> downs;
    // Overriding OnLButtonDown records where the dialog itself receives the click.
    void OnLButtonDown(UINT, CPoint p) override { downs.push_back(p); }
  } dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ClickAt(OnScreen(Item(dlg, kFrame), wxPoint(7, 9)));
  ASSERT_TRUE(WaitFor([&] { return !dlg.downs.empty(); }));
  CRect fr;
  dlg.GetDlgItem(kFrame)->GetWindowRect(&fr);
  dlg.ScreenToClient(&fr);
  // The expected point is the frame's origin in dialog client coordinates plus the clicked offset
  // (7, 9). So the click over the frame arrives at the dialog with its position kept.
  EXPECT_EQ(dlg.downs.front(), CPoint(fr.left + 7, fr.top + 9)) << "in the dialog's client coordinates";
}

TEST_F(WxBackendTest, ListBoxShowsTheLayersRowsAndReportsPicks) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  CListBox* list = static_cast<CListBox*>(dlg.GetDlgItem(kList));
  for (const char* row : {"○ IMG_0001.JPG", "× IMG_0002.JPG", "IMG_0003.JPG"}) list->AddString(row);
  // A selection set by code updates the widget after a pump, but it sends no LBN_SELCHANGE.
  list->SetCurSel(1);
  backend_->Pump();
  auto* l = static_cast<wxListBox*>(Item(dlg, kList));
  ASSERT_EQ(l->GetCount(), 3u);
  EXPECT_EQ(l->GetString(0), wxString::FromUTF8("○ IMG_0001.JPG"));
  EXPECT_EQ(l->GetSelection(), 1);
  EXPECT_TRUE(dlg.events.empty()) << "selecting by code notifies nobody";

  // The widget's own pick and double click, as GTK reports them.
  wxCommandEvent pick(wxEVT_LISTBOX, l->GetId());
  pick.SetInt(2);
  pick.SetEventObject(l);
  l->GetEventHandler()->ProcessEvent(pick);
  wxCommandEvent dbl(wxEVT_LISTBOX_DCLICK, l->GetId());
  dbl.SetInt(0);
  dbl.SetEventObject(l);
  l->GetEventHandler()->ProcessEvent(dbl);
  ASSERT_TRUE(WaitFor([&] { return dlg.events.size() == 3; }));
  // The double click on row 0 brings its own selchange before dblclk. That is why two selchanges
  // appear and the selection ends at row 0.
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"selchange", "selchange", "dblclk"}));
  EXPECT_EQ(list->GetCurSel(), 0);
}

// ---- Message boxes and the long-run drain -------------------------------------
// The shown top-level dialog with this title, or null.
wxDialog* FindShownDialog(const std::string& caption) {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* d = dynamic_cast<wxDialog*>(w);
    // Only a shown dialog whose title matches exactly counts, and the first match in the top-level
    // list is returned.
    if (d && d->IsShown() && d->GetTitle() == wxString::FromUTF8(caption)) return d;
  }
  return nullptr;
}

// True when the dialog shows a picture (a message box's icon).
bool ShowsAnIcon(wxWindow* dialog) {
  for (wxWindow* c : dialog->GetChildren()) {
    auto* b = dynamic_cast<wxStaticBitmap*>(c);
    // The search goes through children recursively, so an icon inside a nested panel is found too.
    if ((b && b->IsShown() && b->GetBitmap().IsOk()) || ShowsAnIcon(c)) return true;
  }
  return false;
}

TEST_F(WxBackendTest, MessageBoxKeepsTheWindowsPaintingUntilAnswered) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ASSERT_TRUE(WaitFor([&] { return dlg.customDraws > 0; }));
  int drawsBefore = 0;
  bool boxSeen = false, paintedUnderBox = false, iconShown = false;
  // Phase 0 waits for the box, phase 1 waits for a slider paint under it, and phase 2 is done.
  // After 6 seconds the late flag ends the box either way, so AfxMessageBox returns.
  int phase = 0;
  wxTimer timer;
  auto start = std::chrono::steady_clock::now();
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxDialog* box = FindShownDialog("Lumareth");
    bool late = std::chrono::steady_clock::now() - start > std::chrono::seconds(6);
    if (box && phase == 0) {
      boxSeen = true;
      iconShown = ShowsAnIcon(box);
      phase = 1;
      drawsBefore = dlg.customDraws;
      // SetPos changes the slider under the box; a new NM_CUSTOMDRAW shows the dialog still paints
      // while the box runs its loop.
      static_cast<CSliderCtrl*>(dlg.GetDlgItem(kSlider))->SetPos(77);  // asks for a paint
    } else if (box && phase == 1 && (dlg.customDraws > drawsBefore || late)) {
      paintedUnderBox = dlg.customDraws > drawsBefore;
      phase = 2;
      box->EndModal(wxID_OK);
    } else if (late && box) {
      box->EndModal(wxID_OK);
    }
  });
  timer.Start(20);
  // AfxMessageBox blocks in its own loop, and the timer keeps firing inside it and answers the
  // box.
  int answer = AfxMessageBox("保存できませんでした。");
  timer.Stop();
  EXPECT_TRUE(boxSeen) << "a box captioned Lumareth was shown";
  EXPECT_TRUE(iconShown) << "the box named no icon: it shows the exclamation icon";
  EXPECT_TRUE(paintedUnderBox) << "the slider painted (NM_CUSTOMDRAW) while the box was up";
  EXPECT_EQ(answer, IDOK);
  // The echo reads 77 because the paint asked for at SetPos ran while the box was up.
  EXPECT_EQ(dlg.GetDlgItemText(kEcho), "77");
}

TEST_F(WxBackendTest, DrainDuringALongRunLetsInputAndPaintsThrough) {
  QualityDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  CWnd* frame = dlg.GetDlgItem(kFrame);
  wxWindow* frameWidget = Item(dlg, kFrame);
  const wxPoint abort = Centre(dlg, kAbort);
  int paintedDuringRun = 0;
  int iterations = 0;
  // The run: draws a new colour into the frame every step and drains the
  // queue, until 中止 is pressed (or a bound is reached).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  for (; dlg.aborts == 0 && std::chrono::steady_clock::now() < deadline; ++iterations) {
    // The level cycles through 20 to 219 and is never 0. So a red channel above zero with green at
    // zero on screen shows that a drawn step arrived.
    BYTE level = static_cast<BYTE>(iterations % 200 + 20);
    CDC* dc = frame->GetDC();
    dc->FillSolidRect(1, 1, 19, 19, RGB(level, 0, 0));
    frame->ReleaseDC(dc);
    // This drain is the only place the queue is serviced during the loop, so both the repaint and
    // the button's click must come through it.
    DrainMessageQueue();
    // The screen is sampled once, at the 40th step, while the run still goes on.
    if (iterations == 40) {
      wxImage shown = ScreenPixels(frameWidget);
      if (shown.GetRed(5, 5) != 0 && shown.GetGreen(5, 5) == 0) ++paintedDuringRun;
    }
    if (iterations == 50) {
      // The user presses 中止 while the run goes on.
      wxUIActionSimulator sim;
      sim.MouseMove(abort);
      sim.MouseClick();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The loop stops at the first abort, so exactly one is expected.
  EXPECT_EQ(dlg.aborts, 1) << "the button's click arrived through the drain";
  EXPECT_GT(iterations, 50);
  EXPECT_EQ(paintedDuringRun, 1) << "the frame was repainted on screen during the run";
}

// The X window of a top-level widget, through the toolkit's own calls.
unsigned long XWindowOf(wxWindow* top) {
  // Both functions are looked up at run time among the already loaded libraries. If either is
  // absent, or the widget has no handle, the result is 0.
  auto gdkWindow = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  auto xid = reinterpret_cast<unsigned long (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  if (!gdkWindow || !xid || !top || !top->GetHandle()) return 0;
  void* g = gdkWindow(top->GetHandle());
  return g ? xid(g) : 0;
}

// Where a window stands among the root's children, bottom first (-1: not
// there). Without a window manager the top-level windows are the root's.
int StackingIndex(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return -1;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int index = -1;
  // XQueryTree lists the root's children from bottom to top, so a higher index means higher in the
  // stack.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    for (unsigned int i = 0; i < count; ++i)
      if (children[i] == window) index = static_cast<int>(i);
  if (children) XFree(children);
  XCloseDisplay(display);
  return index;
}

// The _MOTIF_WM_HINTS a window manager reads for a window's frame: flags,
// functions, decorations (empty when the window sets none).
std::vector<unsigned long> FrameHints(unsigned long window) {
  std::vector<unsigned long> hints;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return hints;
  Atom name = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads at most five long values of the property; any format other than 32 bits gives no hints.
  if (XGetWindowProperty(display, window, name, 0, 5, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32)
    hints.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
  if (data) XFree(data);
  XCloseDisplay(display);
  return hints;
}

// A modeless dialog framed as the "処理中" dialog is: caption, no system menu.
class CaptionOnlyDlg : public CDialog {
 public:
  // The owner is stored and used only when CreateOwned creates the window.
  explicit CaptionOnlyDlg(CWnd* owner) : CDialog(Template(), nullptr), owner_(owner) {
    OnCommandId(kAbort, &CaptionOnlyDlg::OnAbort);
  }
  BOOL CreateOwned() { return Create(owner_); }
  void OnAbort() { ++aborts; }
  int aborts = 0;
  // Empty OnOK and OnCancel keep the default OK and Cancel handling from closing this dialog, so
  // the tests end it with DestroyWindow.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  static const DialogTemplate& Template() {
    static DialogTemplate d;
    // This is the same build-once static as QualityTemplate, with its own id, caption and frame
    // style.
    if (!d.items.empty()) return d;
    d.id = 991;
    d.caption = "処理中";
    d.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    d.cx = 187;
    d.cy = 92;
    d.items = {PUSHBUTTON("中止", kAbort, 69, 41, 50, 14)};
    return d;
  }
  CWnd* owner_;
};

TEST_F(WxBackendTest, AnOwnedWindowStaysAboveItsOwnerWithoutAWindowManager) {
  QualityDlg owner;
  ASSERT_NO_FATAL_FAILURE(Open(owner));
  CaptionOnlyDlg owned(&owner);
  ASSERT_TRUE(owned.CreateOwned());
  owned.ShowWindow(SW_SHOW);
  wxWindow* ownerTop = Widget(&owner);
  wxWindow* ownedTop = Widget(&owned);
  ASSERT_TRUE(WaitFor([&] { return ownedTop->IsShownOnScreen(); }));
  Settle(100);
  const unsigned long ownerX = XWindowOf(ownerTop), ownedX = XWindowOf(ownedTop);
  ASSERT_NE(ownerX, 0u);
  ASSERT_NE(ownedX, 0u);
  // With no window manager the stacking is the X server's own, so the owned window must sit at a
  // higher index than its owner.
  EXPECT_GT(StackingIndex(ownedX), StackingIndex(ownerX)) << "shown after its owner";
  // The frame its template asks for: a title, moved but never minimised,
  // maximised, resized or closed by the window manager (no system menu).
  std::vector<unsigned long> hints = FrameHints(ownedX);
  ASSERT_GE(hints.size(), 3u) << "the window tells the window manager its frame";
  EXPECT_EQ(hints[0] & 3u, 3u) << "functions and decorations both given";
  EXPECT_EQ(hints[1], 4u) << "functions: move only";
  EXPECT_EQ(hints[2] & ~2ul, 8u) << "decorations: the title (and a border) only";
  // The owner comes forward (a second start asks for it): the owned window
  // comes with it and stays above.
  for (int round = 0; round < 3; ++round) {
    owner.SetForegroundWindow();
    Settle(60);
    EXPECT_GT(StackingIndex(ownedX), StackingIndex(ownerX)) << "after the owner was raised, round " << round;
  }
  owned.DestroyWindow();
}

// A user's click from outside the program: through the X server on a
// connection of its own, at its own moment, as a real click arrives while a
// run computes, pauses or drains. XTest is reached through its library.
class OutsideClick {
 public:
  OutsideClick(wxPoint at, int delayMs, int holdMs) {
    // The thread starts in the constructor body. By then sent and finished are already
    // initialised, since members are built in declaration order before the body runs.
    thread_ = std::thread([this, at, delayMs, holdMs] {
      void* lib = dlopen("libXtst.so.6", RTLD_NOW);
      auto motion = lib ? reinterpret_cast<int (*)(Display*, int, int, int, unsigned long)>(
                              dlsym(lib, "XTestFakeMotionEvent"))
                        : nullptr;
      auto button = lib ? reinterpret_cast<int (*)(Display*, unsigned, int, unsigned long)>(
                              dlsym(lib, "XTestFakeButtonEvent"))
                        : nullptr;
      Display* display = XOpenDisplay(nullptr);
      if (display && motion && button) {
        // Screen -1 means the current screen. The press comes delayMs after the motion, and the
        // release comes holdMs after the press.
        motion(display, -1, at.x, at.y, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        button(display, 1, True, 0);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        button(display, 1, False, 0);
        // XSync waits until the server has processed the events before sent is set. So a drain
        // that begins after sent is seen can already find the release.
        XSync(display, False);
        sent = true;
      }
      if (display) XCloseDisplay(display);
      if (lib) dlclose(lib);
      // finished is set even when nothing could be sent, which lets the run loop tell an absent X
      // server from a click still pending.
      finished = true;
    });
  }
  // Joining here means leaving the block that holds an OutsideClick waits for its thread to end.
  ~OutsideClick() { thread_.join(); }
  std::atomic<bool> sent{false};
  std::atomic<bool> finished{false};

 private:
  std::thread thread_;
};

TEST_F(WxBackendTest, AClickOnStopAtAnyMomentOfARunStopsItAtTheNextPause) {
  // Moments (after the run starts) and how long the button is held: inside a
  // pause, inside the work between pauses, and a press and release that fall
  // on different sides of a drain.
  struct Moment {
    int delayMs;
    int holdMs;
  };
  // Each pair is a delay and a hold in milliseconds, and each step of the run takes about 160 ms.
  // For example, {90, 180} presses inside the first step's pause and releases after the second
  // step's drain has begun.
  const Moment moments[] = {{5, 10}, {40, 10}, {130, 10}, {170, 20}, {90, 180}, {250, 260}};
  // The keyboard stays in the main window (the layer's focus), as in a run.
  QualityDlg main;
  ASSERT_NO_FATAL_FAILURE(Open(main));
  for (const Moment& m : moments) {
    CaptionOnlyDlg dlg(&main);  // the "処理中" dialog over its main window
    ASSERT_TRUE(dlg.CreateOwned());
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([&] { return Widget(&dlg)->IsShownOnScreen(); }));
    Settle(100);
    // Focus goes back to the main window's slider, so the click must reach the owned dialog
    // without that dialog holding the keyboard.
    main.GetDlgItem(kSlider)->SetFocus();
    Settle(20);
    const wxPoint abort = Centre(dlg, kAbort);
    int drainsAfterRelease = 0;
    int steps = 0;
    {
      OutsideClick click(abort, m.delayMs, m.holdMs);
      // The run: a drain and a pause for each file, then the file's work.
      for (; dlg.aborts == 0 && steps < 60; ++steps) {
        // sent is read before the drain, so only drains that begin after the release count.
        // Allowing at most two means the abort lands at the first or second drain after the
        // release.
        const bool releasedBefore = click.sent;
        DrainMessageQueue();
        if (releasedBefore) ++drainsAfterRelease;
        if (dlg.aborts) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the pause
        // If the click thread ended without sending, the display or XTest could not be reached,
        // and the loop gives up instead of running all 60 steps.
        if (click.finished && !click.sent) break;                      // no X server to click on
        std::this_thread::sleep_for(std::chrono::milliseconds(60));   // the file's work
      }
      ASSERT_TRUE(click.sent || dlg.aborts) << "the click could be sent";
    }
    // The message includes main.aborts, which counts clicks that reached the window under the
    // dialog instead.
    EXPECT_EQ(dlg.aborts, 1) << "click " << m.delayMs << "+" << m.holdMs << " ms after the start, " << steps
                             << " steps; clicks on the window under it: " << main.aborts;
    EXPECT_LE(drainsAfterRelease, 2) << "stopped at the next pause after the release, click " << m.delayMs;
    dlg.DestroyWindow();
    Settle(20);
  }
}

TEST(WxFileDialogTitle, ARequestWithoutTitleGetsThePlatformsOwn) {
  lumareth::ui::FileDialogRequest request;
  request.open = true;
  // With no title, the request's open flag picks the platform's open or save caption; a given
  // title is used as it is.
  EXPECT_EQ(lumareth::wx::FileDialogTitle(request), "開く");
  request.open = false;
  EXPECT_EQ(lumareth::wx::FileDialogTitle(request), "名前を付けて保存");
  request.title = "画像を選ぶ";
  EXPECT_EQ(lumareth::wx::FileDialogTitle(request), "画像を選ぶ");
}

}  // namespace

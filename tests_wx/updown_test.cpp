// An up-down control on the desktop: clicks on its arrows step its buddy's
// number, as the layer's control does for the mouse messages it gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/wx/backend.h"
#include "platform/wx/services.h"
#include "tests_wx/wx_test_util.h"

namespace {

using namespace lumareth::ui;
using namespace lumareth::wx::testing;
using lumareth::wx::WxBackend;

constexpr int kEdit = 1056;
constexpr int kSpin = 1191;

// Builds the template only on the first call; the static keeps it, and the non-empty item list
// makes every later call return it unchanged. The edit comes just before the up-down, whose
// UDS_AUTOBUDDY style takes the preceding control as its buddy, and UDS_SETBUDDYINT writes the
// position into it as text.
const DialogTemplate& SizeTemplate() {
  static DialogTemplate d;
  if (!d.items.empty()) return d;
  d.id = 991;
  d.caption = "ノイズ";
  d.cx = 120;
  d.cy = 60;
  d.items = {
      EDITTEXT(kEdit, 10, 10, 40, 14),
      CONTROL("", kSpin, "msctls_updown32", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 50, 10,
              10, 14),
      DEFPUSHBUTTON("OK", IDOK, 60, 40, 50, 14, WS_TABSTOP),
  };
  return d;
}

class SpinDlg : public CDialog {
 public:
  SpinDlg() : CDialog(SizeTemplate(), nullptr) {}
  int endScrolls = 0;

 protected:
  // Range and position are set before the base class runs, so the edit already shows 5 when the
  // test first reads it.
  BOOL OnInitDialog() override {
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin));
    spin->SetRange(1, 10);
    spin->SetPos(5);
    return CDialog::OnInitDialog();
  }
  // Counts only SB_ENDSCROLL. Each click should send one, so three clicks should bring the count
  // to 3.
  void OnVScroll(UINT code, UINT, CWnd*) override {
    if (code == SB_ENDSCROLL) ++endScrolls;
  }
};

TEST(WxUpDown, ClicksOnTheArrowsStepTheBuddysNumber) {
  // The window system is made anew before the backend and services are created, and torn down in
  // the same order as DesktopTest.
  ResetWindowSystem();
  auto backend = std::make_unique<WxBackend>();
  auto services = std::make_unique<lumareth::wx::DesktopServices>();
  {
    // The block scope ends the dialog before the window system is reset.
    SpinDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ShowWindow(SW_SHOW);
    wxWindow* spin = backend->Widget(dlg.GetDlgItem(kSpin));
    ASSERT_NE(spin, nullptr);
    ASSERT_TRUE(WaitFor([&] { return spin->IsShownOnScreen(); }));
    // The extra settling lets the layout finish before the client size is read.
    Settle(150);
    wxSize s = spin->GetClientSize();
    // The points sit a quarter of the way from the top and from the bottom. For example, a 20×28
    // client area gives (10,7) for the up arrow and (10,21) for the down arrow.
    wxPoint upper = OnScreen(spin, wxPoint(s.x / 2, s.y / 4));
    wxPoint lower = OnScreen(spin, wxPoint(s.x / 2, s.y * 3 / 4));
    EXPECT_EQ(dlg.GetDlgItemText(kEdit), "5");
    ClickAt(upper);
    // Each click steps the value by one from 5: up to 6, up to 7, then down to 6. On failure the
    // streamed text shows the value actually reached.
    ASSERT_TRUE(WaitFor([&] { return dlg.GetDlgItemText(kEdit) == "6"; })) << dlg.GetDlgItemText(kEdit);
    ClickAt(upper);
    ASSERT_TRUE(WaitFor([&] { return dlg.GetDlgItemText(kEdit) == "7"; })) << dlg.GetDlgItemText(kEdit);
    ClickAt(lower);
    ASSERT_TRUE(WaitFor([&] { return dlg.GetDlgItemText(kEdit) == "6"; })) << dlg.GetDlgItemText(kEdit);
    ASSERT_TRUE(WaitFor([&] { return dlg.endScrolls == 3; }));
    // Waits again, then checks that the value still reads 6 and that no mouse capture is left
    // after the last release.
    Settle(50);
    EXPECT_EQ(dlg.GetDlgItemText(kEdit), "6");
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    dlg.DestroyWindow();
  }
  ResetWindowSystem();
  services.reset();
  backend.reset();
  Settle(10);
}

}  // namespace

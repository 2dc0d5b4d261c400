/*
 * Tests the dialog layer of the UI toolkit against a headless driver: dialog-unit conversion,
 * modal runs scripted through the driver, and data exchange with validation. A modal test
 * registers a callback with driver.OnNextModal before calling DoModal; the driver runs it once the
 * dialog is up, and the callback ends the run by clicking or pressing keys. Each test makes its
 * own Driver, and the modal tests set a main window first so there is an owner to disable.
 * CJpegSaveDlg and SizeDlg pair a template with DoDataExchange, whose order of calls decides which
 * control gets the focus when validation fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/headless/driver.h"
#include "platform/ui/dialog.h"

namespace {

using lumareth::headless::Driver;
using namespace lumareth::ui;

TEST(DialogUnits, FixedBaseUnitsWithRounding) {
  // Rounding cases: 107 * 6 / 4 is 160.5 and becomes 161, 115 * 12 / 8 is 172.5 and becomes 173,
  // and -3 gives -4.5 and becomes -5, so halves move away from zero on both signs.
  struct Case { int du; int x; int y; } cases[] = {
      {0, 0, 0}, {4, 6, 6}, {8, 12, 12}, {1, 2, 2}, {107, 161, 161}, {115, 173, 173}, {-3, -5, -5}, {263, 395, 395}};
  for (const Case& c : cases) {
    EXPECT_EQ(DialogUnitsToPixelsX(c.du), c.x) << c.du;   // du * 6 / 4, half away from zero
    EXPECT_EQ(DialogUnitsToPixelsY(c.du), c.y) << c.du;   // du * 12 / 8
  }
  // The expected rectangle maps origin and size separately: left and top 7 become 11, width 107
  // becomes 161 and height 115 becomes 173, so right is 172 where mapping the edge 114 alone would
  // give 171.
  EXPECT_EQ(MapDialogRect(CRect(7, 7, 114, 122)), CRect(11, 11, 11 + 161, 11 + 173));
}

// The JPEG options dialog as the savers use it: slider echo into a read-only
// edit, a check box, OK reads the members.
DialogTemplate JpegTemplate() {
  DialogTemplate t;
  // The id 167 is the one CJpegSaveDlg passes to CDialog, so the template registered in the test
  // is looked up by this number.
  t.id = 167;
  t.caption = "Jpeg形式で保存";
  t.cx = 200;
  t.cy = 100;
  t.items = {GROUPBOX("圧縮率の設定", -1, 5, 5, 190, 40),
             LTEXT("高圧縮", -1, 10, 20, 25, 8),
             CONTROL("", 1066, "msctls_trackbar32", TBS_BOTH | WS_TABSTOP, 40, 18, 100, 15),
             LTEXT("高画質", -1, 145, 20, 25, 8),
             EDITTEXT(1055, 170, 18, 20, 14, ES_READONLY | ES_RIGHT),
             AUTOCHECKBOX("プログレッシブ", 1192, 10, 50, 80, 10),
             DEFPUSHBUTTON("OK", IDOK, 90, 80, 50, 14),
             PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 145, 80, 50, 14)};
  return t;
}

class CJpegSaveDlg : public CDialog {
 public:
  // The custom-draw notification from slider 1066 is routed to OnCustomDrawQuality, so the echo
  // edit is refreshed every time the slider paints, including its first paint.
  CJpegSaveDlg() : CDialog(167, nullptr) { OnNotifyId(1066, NM_CUSTOMDRAW, &CJpegSaveDlg::OnCustomDrawQuality); }
  // quality and progressive receive the values read back by DDX_Slider and DDX_Check when OK
  // closes the dialog; a cancelled run leaves them as they were.
  int quality = 0;
  int progressive = 0;
  CSliderCtrl slider;
  CEdit echo;

  // Binds slider and echo to controls 1066 and 1055, then moves quality and progressive between
  // the members and the slider and check box.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 1066, slider);
    DDX_Control(pDX, 1055, echo);
    DDX_Slider(pDX, 1066, quality);
    DDX_Check(pDX, 1192, progressive);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // SetPos(75) runs after the base call, so the untouched dialog reads back 75 as quality on OK
    // even though the member started at 0.
    slider.SetRange(0, 100, TRUE);
    slider.SetPos(75);
    return TRUE;
  }
  void OnCustomDrawQuality(NMHDR*, LRESULT* pResult) {
    // Echoes the slider position as text into the read-only edit.
    echo.SetWindowText(std::to_string(slider.GetPos()));
    *pResult = 0;
  }
};

TEST(ModalDialog, JpegOptionsRunEndToEnd) {
  Driver driver;
  RegisterDialogTemplate(JpegTemplate());
  CWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
  AfxSetMainWnd(&main);

  // Untouched: quality 75, not progressive; the echo showed 75 from the first paint.
  std::string echoed;
  bool mainEnabledDuring = true;
  // The callback runs while DoModal is still inside its loop, so the owner's enabled state and the
  // echo text are captured there and checked only after DoModal returns.
  driver.OnNextModal([&](CDialog& d) {
    echoed = d.GetDlgItemText(1055);
    mainEnabledDuring = main.IsWindowEnabled() != FALSE;
    EXPECT_FALSE(driver.MouseDown(&main, CPoint(5, 5))) << "the disabled owner takes no input";
    driver.Click(&d, IDOK);
  });
  CJpegSaveDlg first;
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(echoed, "75");
  EXPECT_FALSE(mainEnabledDuring);
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(first.quality, 75);
  EXPECT_EQ(first.progressive, 0);
  EXPECT_EQ(first.slider.m_hWnd, nullptr) << "the window is gone, the object and its values stay";

  // Ends of the slider by keyboard and mouse, the check box, OK by Enter.
  std::vector<std::string> echoes;
  driver.OnNextModal([&](CDialog& d) {
    CWnd* s = d.GetDlgItem(1066);
    // End moves the slider to its maximum of 100 set in OnInitDialog; the test expects the drag to
    // bring it to 0, and the echo follows each change through the custom-draw handler.
    driver.PressKey(s, VK_END);
    echoes.push_back(d.GetDlgItemText(1055));
    driver.DragSlider(s, {50, 0});
    echoes.push_back(d.GetDlgItemText(1055));
    // Clicking the automatic check box turns it on, and Enter on the check box activates the
    // default OK button, which reads quality 0 and progressive 1.
    driver.Click(&d, 1192);
    driver.PressKey(d.GetDlgItem(1192), VK_RETURN);
  });
  CJpegSaveDlg second;
  EXPECT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(echoes, (std::vector<std::string>{"100", "0"}));
  EXPECT_EQ(second.quality, 0);
  EXPECT_EQ(second.progressive, 1);

  // Cancel reads nothing; a dialog nobody drives is cancelled.
  driver.OnNextModal([&](CDialog& d) {
    driver.PressKey(d.GetDlgItem(1066), VK_END);
    // Escape cancels, so the slider moved to 100 is never read and quality keeps the member's
    // initial 0.
    driver.PressKey(&d, VK_ESCAPE);
  });
  CJpegSaveDlg third;
  EXPECT_EQ(third.DoModal(), IDCANCEL);
  EXPECT_EQ(third.quality, 0);
  // No callback is set for the fourth run, so the driver cancels it and records its caption; only
  // this run appears in Unscripted.
  CJpegSaveDlg fourth;
  EXPECT_EQ(fourth.DoModal(), IDCANCEL);
  EXPECT_EQ(driver.backend().Unscripted(), std::vector<std::string>{"Jpeg形式で保存"});
}

TEST(ModalDialog, OwnerKeepsTheStateItHadAndEnterRespectsADisabledOk) {
  Driver driver;
  CWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
  AfxSetMainWnd(&main);
  main.EnableWindow(FALSE);  // a command disabled the frame before opening the dialog
  DialogTemplate t = JpegTemplate();
  // Enter on a non-button control goes to the default button only while that button is enabled, so
  // the first press leaves the dialog open.
  driver.OnNextModal([&](CDialog& d) {
    d.GetDlgItem(IDOK)->EnableWindow(FALSE);
    driver.PressKey(d.GetDlgItem(1192), VK_RETURN);
    EXPECT_FALSE(d.GetModalResult() == IDOK) << "Enter does nothing while OK is disabled";
    d.GetDlgItem(IDOK)->EnableWindow(TRUE);
    driver.PressKey(d.GetDlgItem(1192), VK_RETURN);
  });
  // Built straight from the template, with no RegisterDialogTemplate call and no DoDataExchange of
  // its own.
  CDialog dlg(t);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // DoModal puts back the owner's earlier enabled state instead of simply enabling it.
  EXPECT_FALSE(main.IsWindowEnabled()) << "still disabled for the command";
}

// Integer edits with validation, in exchange order.
class SizeDlg : public CDialog {
 public:
  explicit SizeDlg(const DialogTemplate& t) : CDialog(t) {
    // Counts EN_CHANGE from edit 1055, which the last test uses to show the initial exchange
    // delivers none.
    OnCommandId(1055, EN_CHANGE, &SizeDlg::OnChange);
  }
  int width = 300;
  int height = 200;
  int changes = 0;
  bool validateLate = false;
  void OnChange() { ++changes; }
  // Each DDV check follows a DDX call, and a failing check puts the focus on the control exchanged
  // last, so validateLate moves the width failure onto the height edit 1056.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1055, width);
    if (!validateLate) DDV_MinMaxInt(pDX, width, 1, 10000);
    DDX_Text(pDX, 1056, height);
    if (validateLate) DDV_MinMaxInt(pDX, width, 1, 10000);
    DDV_MinMaxInt(pDX, height, 10, 1000);
  }
};

DialogTemplate SizeTemplate() {
  DialogTemplate t;
  t.caption = "サイズ";
  t.cx = 150;
  t.cy = 80;
  t.items = {EDITTEXT(1055, 10, 10, 40, 14), EDITTEXT(1056, 10, 30, 40, 14),
             DEFPUSHBUTTON("OK", IDOK, 90, 60, 50, 14), PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 90, 40, 50, 14)};
  return t;
}

TEST(DataExchange, IntegerTextsAndRangeMessages) {
  Driver driver;
  // Text too big for int, 99999999999, fails like a non-integer, while surrounding whitespace and
  // a plus sign are accepted; value is checked only for the passing cases.
  struct Case { std::string text; std::string message; int value; } cases[] = {
      {"abc", "整数を入力してください。", 0},
      {"", "整数を入力してください。", 0},
      {"12a", "整数を入力してください。", 0},
      {"99999999999", "整数を入力してください。", 0},
      {"0", "1 から 10000 までの整数を入力してください。", 0},
      {"10001", "1 から 10000 までの整数を入力してください。", 0},
      {" 42\t", "", 42},
      {"+7", "", 7},
  };
  DialogTemplate t = SizeTemplate();
  for (const Case& c : cases) {
    driver.messageBoxes().Clear();
    CWnd* focus = nullptr;
    int selStart = -1, selEnd = -1;
    bool stillOpen = false;
    driver.OnNextModal([&](CDialog& d) {
      driver.TypeText(d.GetDlgItem(1055), c.text.empty() ? "\b" : c.text);  // backspace empties it
      driver.Click(&d, IDOK);
      // After a failing OK the dialog is still visible, so visibility, focus and selection are
      // read here before Cancel closes it.
      stillOpen = d.IsWindowVisible() != FALSE;
      focus = CWnd::GetFocus();
      static_cast<CEdit*>(d.GetDlgItem(1055))->GetSel(selStart, selEnd);
      if (stillOpen) driver.Click(&d, IDCANCEL);
      // focus is kept only when it is the width edit, so the non-null check below also verifies
      // which control got it.
      focus = focus == d.GetDlgItem(1055) ? focus : nullptr;
    });
    SizeDlg dlg(t);
    INT_PTR result = dlg.DoModal();
    if (c.message.empty()) {
      EXPECT_EQ(result, IDOK) << c.text;
      EXPECT_EQ(dlg.width, c.value);
      EXPECT_TRUE(driver.messageBoxes().Shown().empty());
    } else {
      EXPECT_EQ(result, IDCANCEL) << c.text;
      EXPECT_TRUE(stillOpen) << c.text;
      ASSERT_EQ(driver.messageBoxes().Shown().size(), 1u) << c.text;
      EXPECT_EQ(driver.messageBoxes().Shown()[0].text, c.message);
      EXPECT_EQ(driver.messageBoxes().Shown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
      EXPECT_NE(focus, nullptr) << "the failing edit has the focus: " << c.text;
      EXPECT_EQ(selStart, 0);
      // The whole typed text must be selected, its length counted in characters by Utf8Length; the
      // empty case expects 0 to 0.
      EXPECT_EQ(selEnd, static_cast<int>(Utf8Length(c.text)));
    }
  }
}

TEST(DataExchange, FailureReturnsToTheLastExchangedEditAndInitDoesNotNotify) {
  Driver driver;
  DialogTemplate t = SizeTemplate();
  SizeDlg dlg(t);
  dlg.validateLate = true;
  dlg.width = 0;  // invalid, but only checked after 1056 was exchanged
  ASSERT_TRUE(dlg.Create(nullptr));
  // Create writes width into the edit as "0" and succeeds although 0 is outside the range.
  EXPECT_EQ(dlg.GetDlgItemText(1055), "0");
  EXPECT_EQ(dlg.changes, 0) << "notifications of the initial exchange are not delivered";
  dlg.SetDlgItemText(1055, "5");
  EXPECT_EQ(dlg.changes, 1);
  dlg.SetDlgItemText(1055, "0");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  // With validateLate the width check runs after 1056 was exchanged, so the focus goes to the
  // height edit, not to the edit holding the bad value.
  EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(1056));
  EXPECT_EQ(driver.messageBoxes().Texts(), std::vector<std::string>{"1 から 10000 までの整数を入力してください。"});
  EXPECT_EQ(dlg.width, 0);
  dlg.SetDlgItemText(1055, "8");
  // Once the text is fixed the same exchange passes and 8 is stored.
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.width, 8);
}

}  // namespace

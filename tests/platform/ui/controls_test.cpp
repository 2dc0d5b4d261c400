/*
 * Tests the headless common controls inside dialogs built from templates: sliders, radio and check
 * buttons, edits, list and combo boxes, progress bars, up-down controls and statics. Each test
 * opens a RecordingDialog, drives its controls through the Driver's simulated input or by sending
 * messages, and compares the lines it takes from the dialog's log. The lines read "command id
 * code", "notify id code" or "hscroll id code", so a test pins both which notifications arrive and
 * their order. As the tests use it, Take returns the lines gathered since the last call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/driver.h"
#include "platform/ui/dialog.h"
#include "tests/platform/ui/recording_dialog.h"

namespace {

using lumareth::headless::Driver;
using lumareth::ui::DialogTemplate;
using lumareth::ui::testing::RecordingDialog;
using namespace lumareth::ui;
using Log = std::vector<std::string>;

// Every dialog gets id 900 and a 300 by 200 size, with OK and Cancel appended, so the controls
// under test come first in template order.
DialogTemplate Template(std::vector<DialogItemTemplate> items) {
  DialogTemplate t;
  t.id = 900;
  t.caption = "test";
  t.cx = 300;
  t.cy = 200;
  t.items = std::move(items);
  t.items.push_back(DEFPUSHBUTTON("OK", IDOK, 200, 170, 40, 14));
  t.items.push_back(PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 250, 170, 40, 14));
  return t;
}

// A modeless dialog made from the template and pumped once.
struct Open {
  // Creates the dialog modeless with no parent, shows it and pumps once so the first paint's
  // notifications are done. It then clears the log, so each test sees only what its own actions
  // cause.
  Open(Driver& driver, const DialogTemplate& t) : dlg(t) {
    EXPECT_TRUE(dlg.Create(nullptr));
    dlg.ShowWindow(SW_SHOW);
    driver.Pump();
    dlg.log.clear();
  }
  RecordingDialog dlg;
};

constexpr int kSlider = 1066;
// A trackbar with optional extra style bits, next to a read-only edit.
DialogTemplate SliderTemplate(DWORD extra = 0) {
  return Template({CONTROL("", kSlider, "msctls_trackbar32", TBS_BOTH | WS_TABSTOP | extra, 10, 10, 120, 20),
                   EDITTEXT(1055, 140, 10, 30, 14, ES_READONLY)});
}

TEST(Slider, RangesClampThePosition) {
  Driver driver;
  Open o(driver, SliderTemplate());
  CSliderCtrl& s = *static_cast<CSliderCtrl*>(o.dlg.GetDlgItem(kSlider));
  EXPECT_EQ(s.GetRangeMin(), 0);
  EXPECT_EQ(s.GetRangeMax(), 100);
  EXPECT_EQ(s.GetPos(), 0);
  struct Step { int min, max, setPos, expected; } steps[] = {
      {0, 100, 150, 100}, {0, 50, -1, 50}, {60, 80, -1, 60}, {60, 80, -5, 60},
      {-255, 255, -300, -255}, {-180, 180, 17, 17}, {1, 5, -1, 5}, {0, 40000, 39999, 39999},
  };
  // A setPos of -1 means the position is left alone, so the range change by itself re-clamps the
  // position kept from the previous step. For example, 100 becomes 50 under 0..50, 50 becomes 60
  // under 60..80, and 17 becomes 5 under 1..5.
  for (const Step& st : steps) {
    s.SetRange(st.min, st.max, FALSE);
    if (st.setPos != -1) s.SetPos(st.setPos);
    EXPECT_EQ(s.GetPos(), st.expected) << st.min << ".." << st.max;
  }
  // MAKELONG puts min in the low word and max in the high word. The low word is read as a signed
  // short, giving -10, and the position 39999 left by the last step is clamped to 10.
  s.SendMessage(TBM_SETRANGE, FALSE, MAKELONG(-10, 10));
  EXPECT_EQ(s.GetRangeMin(), -10) << "the packed form is signed";
  EXPECT_EQ(s.GetPos(), 10);
}

TEST(Slider, CustomDrawFollowsEveryRedrawButNotAHiddenSlider) {
  Driver driver;
  Open o(driver, SliderTemplate());
  CWnd* s = o.dlg.GetDlgItem(kSlider);
  // wParam TRUE asks for a redraw. Both changes wait and are painted together at the next pump.
  s->SendMessage(TBM_SETPOS, TRUE, 30);
  s->SendMessage(TBM_SETPOS, TRUE, 40);
  EXPECT_TRUE(o.dlg.log.empty()) << "drawing is deferred";
  driver.Pump();
  EXPECT_EQ(o.dlg.Take(), Log{"notify 1066 customdraw"}) << "one paint for both changes";
  // FALSE moves the thumb without asking for a redraw.
  s->SendMessage(TBM_SETPOS, FALSE, 50);
  driver.Pump();
  EXPECT_TRUE(o.dlg.Take().empty()) << "no redraw asked";
  s->ShowWindow(SW_HIDE);
  s->SendMessage(TBM_SETPOS, TRUE, 60);
  driver.Pump();
  EXPECT_TRUE(o.dlg.Take().empty()) << "a hidden slider never paints";
  // Showing the slider again paints once, bringing the change made while hidden on screen.
  s->ShowWindow(SW_SHOW);
  driver.Pump();
  EXPECT_EQ(o.dlg.Take(), Log{"notify 1066 customdraw"});
}

TEST(Slider, KeyboardScrollsAndDrawsButNeverReleasesCapture) {
  Driver driver;
  Open o(driver, SliderTemplate());
  CSliderCtrl& s = *static_cast<CSliderCtrl*>(o.dlg.GetDlgItem(kSlider));
  // SetPos and the pump's paint happen before the log is cleared, so each key's lines start clean.
  s.SetPos(50);
  driver.Pump();
  o.dlg.log.clear();
  // Line keys step by 1 and page keys by 20 (50 to 70 and back). End and Home jump to the bounds
  // 100 and 0.
  struct Key { UINT vk; int pos; std::string code; } keys[] = {
      {VK_RIGHT, 51, "LINEDOWN"}, {VK_LEFT, 50, "LINEUP"},  {VK_UP, 49, "LINEUP"},
      {VK_DOWN, 50, "LINEDOWN"},  {VK_NEXT, 70, "PAGEDOWN"}, {VK_PRIOR, 50, "PAGEUP"},
      {VK_END, 100, "BOTTOM"},    {VK_HOME, 0, "TOP"},
  };
  for (const Key& k : keys) {
    ASSERT_TRUE(driver.PressKey(&s, k.vk));
    EXPECT_EQ(s.GetPos(), k.pos);
    // Each key that moves the thumb sends its scroll code, one paint and ENDTRACK, but no
    // "released" notification, unlike the mouse below.
    EXPECT_EQ(o.dlg.Take(), (Log{"hscroll 1066 " + k.code, "notify 1066 customdraw", "hscroll 1066 ENDTRACK"}));
  }
  ASSERT_TRUE(driver.PressKey(&s, VK_LEFT));
  // At 0 the thumb cannot move further left, so no paint is sent, yet ENDTRACK still is.
  EXPECT_EQ(o.dlg.Take(), Log{"hscroll 1066 ENDTRACK"}) << "at the end a key moves nothing";
}

TEST(Slider, MouseDragTracksThenReleasesCaptureOnce) {
  Driver driver;
  Open o(driver, SliderTemplate());
  CSliderCtrl& s = *static_cast<CSliderCtrl*>(o.dlg.GetDlgItem(kSlider));
  // Drags the thumb through position 30, then 60, and releases it.
  ASSERT_TRUE(driver.DragSlider(&s, {30, 60}));
  EXPECT_EQ(s.GetPos(), 60);
  // Each tracked point sends THUMBTRACK with its position and a paint. The release then sends
  // THUMBPOSITION, ENDTRACK and a single released notification.
  EXPECT_EQ(o.dlg.Take(), (Log{"hscroll 1066 THUMBTRACK 30", "notify 1066 customdraw", "hscroll 1066 THUMBTRACK 60",
                               "notify 1066 customdraw", "hscroll 1066 THUMBPOSITION 60", "hscroll 1066 ENDTRACK",
                               "notify 1066 released"}));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // A click in the channel pages toward the pointer and also ends with a release.
  ASSERT_TRUE(driver.ClickSliderChannel(&s, 100));
  EXPECT_EQ(s.GetPos(), 80);
  EXPECT_EQ(o.dlg.Take(), (Log{"hscroll 1066 PAGEDOWN", "notify 1066 customdraw", "hscroll 1066 ENDTRACK",
                               "notify 1066 released"}));
}

TEST(Buttons, RadioGroupsRunInTemplateOrderFromGroupToGroup) {
  Driver driver;
  // a's WS_GROUP opens a group. The group box lacks WS_GROUP, so b and the hidden c stay in that
  // group. The label ends it, so d belongs to the next group.
  Open o(driver, Template({
      AUTORADIOBUTTON("a", 1059, 10, 10, 50, 10, WS_GROUP),
      GROUPBOX("box", -1, 5, 5, 100, 60),  // no group style: does not end the group
      AUTORADIOBUTTON("b", 1062, 10, 25, 50, 10),
      AUTORADIOBUTTON("c", 1060, 10, 40, 50, 10).Hidden(),
      LTEXT("label", -1, 10, 70, 50, 10),  // a label starts the next group
      AUTORADIOBUTTON("d", 1061, 10, 85, 50, 10),
  }));
  CWnd& d = o.dlg;
  // Checks d silently. Since d is in the other group, later clicks in the first group leave it
  // checked.
  d.CheckDlgButton(1061, BST_CHECKED);
  EXPECT_TRUE(o.dlg.log.empty()) << "checking by code sends nothing";
  ASSERT_TRUE(driver.Click(&d, 1059));
  // Clicking b unchecks a because both belong to the group that a opens.
  ASSERT_TRUE(driver.Click(&d, 1062));
  EXPECT_EQ(d.IsDlgButtonChecked(1059), 0u);
  EXPECT_EQ(d.IsDlgButtonChecked(1062), 1u);
  EXPECT_EQ(d.IsDlgButtonChecked(1061), 1u) << "another group";
  // Code 0 is BN_CLICKED, and the silent CheckDlgButton left no line.
  EXPECT_EQ(o.dlg.Take(), (Log{"command 1059 0", "command 1062 0"}));
  EXPECT_FALSE(driver.Click(&d, 1060)) << "a hidden button takes no click";

  CDataExchange save(&d, TRUE);
  int value = 99;
  // Saving gives the index of the checked button among the group's radio buttons counted from
  // 1059: a is 0 and b is 1. The group box is not counted.
  DDX_Radio(&save, 1059, value);
  EXPECT_EQ(value, 1);
  CDataExchange load(&d, FALSE);
  value = 2;
  // Loading 2 checks the third radio button, c, even though it is hidden, and unchecks b.
  DDX_Radio(&load, 1059, value);
  EXPECT_EQ(d.IsDlgButtonChecked(1060), 1u) << "the hidden button counts";
  EXPECT_EQ(d.IsDlgButtonChecked(1062), 0u);
  value = -1;
  // Loading -1 unchecks every button in the group, so saving afterwards gives -1.
  DDX_Radio(&load, 1059, value);
  DDX_Radio(&save, 1059, value);
  EXPECT_EQ(value, -1);
}

TEST(Buttons, ClickedArrivesAfterTheCheckChanged) {
  Driver driver;
  DialogTemplate t = Template({AUTOCHECKBOX("プレビュー", 1192, 10, 10, 60, 10)});
  struct Dlg : RecordingDialog {
    using RecordingDialog::RecordingDialog;
    // Adds a BN_CLICKED handler for the check box that records the check state it finds.
    Dlg(const DialogTemplate& t) : RecordingDialog(t) { OnCommandId(1192, BN_CLICKED, &Dlg::OnCheck); }
    void OnCheck() { seen.push_back(static_cast<int>(IsDlgButtonChecked(1192))); }
    std::vector<int> seen;
  } dlg(t);
  ASSERT_TRUE(dlg.Create(nullptr));
  dlg.ShowWindow(SW_SHOW);
  ASSERT_TRUE(driver.Click(&dlg, 1192));
  ASSERT_TRUE(driver.Click(&dlg, 1192));
  // The handler sees the state already toggled: checked after the first click, unchecked after the
  // second.
  EXPECT_EQ(dlg.seen, (std::vector<int>{1, 0}));
  dlg.GetDlgItem(1192)->EnableWindow(FALSE);
  EXPECT_FALSE(driver.Click(&dlg, 1192));
  EXPECT_EQ(dlg.seen.size(), 2u) << "a disabled button takes no click";
}

TEST(Edit, EveryTextChangeNotifiesSynchronously) {
  Driver driver;
  Open o(driver, Template({EDITTEXT(1055, 10, 10, 50, 14), EDITTEXT(1056, 10, 30, 50, 14, ES_READONLY)}));
  CWnd* e = o.dlg.GetDlgItem(1055);
  e->SetWindowText("abc");
  // 768 is EN_CHANGE, sent from inside SetWindowText.
  EXPECT_EQ(o.dlg.Take(), Log{"command 1055 768"}) << "EN_CHANGE before SetWindowText returns";
  e->SetWindowText("abc");
  EXPECT_EQ(o.dlg.Take().size(), 1u) << "also when the text stays the same";
  ASSERT_TRUE(driver.TypeText(e, "12"));
  EXPECT_EQ(e->GetWindowText(), "12") << "typing replaces the selected text";
  // Each typed character sends its own EN_CHANGE, so "12" gives two lines.
  EXPECT_EQ(o.dlg.Take(), (Log{"command 1055 768", "command 1055 768"}));
  ASSERT_TRUE(driver.TypeText(o.dlg.GetDlgItem(1056), "x"));
  EXPECT_EQ(o.dlg.GetDlgItem(1056)->GetWindowText(), "");
  EXPECT_TRUE(o.dlg.Take().empty()) << "a read-only edit takes no typing";
}

// A desktop text entry reports the user's edits as whole texts with their
// selection: one EN_CHANGE for each that changes the text, none for a
// selection alone, nothing at all for a read-only edit.
TEST(Edit, UserEditMessageTakesTextAndSelectionAsOneChange) {
  Driver driver;
  Open o(driver, Template({EDITTEXT(1055, 10, 10, 50, 14), EDITTEXT(1056, 10, 30, 50, 14, ES_READONLY)}));
  CEdit& e = *static_cast<CEdit*>(o.dlg.GetDlgItem(1055));
  // Starting text; the following Take drops its EN_CHANGE.
  e.SetWindowText("明_");
  o.dlg.Take();
  // Each case gives the text and selection sent, then the lines, text and selection expected back.
  // "x" with a selection of 9..9 is clamped to 1..1, the length of the text.
  struct Case { const char* text; int start, end; Log expected; const char* shown; int selStart, selEnd; } cases[] = {
      {"両端-明_", 3, 3, {"command 1055 768"}, "両端-明_", 3, 3},  // a committed composition: one change
      {"両端-明_", 0, 5, {}, "両端-明_", 0, 5},                    // the selection alone
      {"x", 9, 9, {"command 1055 768"}, "x", 1, 1},               // a selection beyond the text is clamped
      {"", 0, 0, {"command 1055 768"}, "", 0, 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // WM_USEREDIT packs the selection start and end into wParam and passes a pointer to the whole
    // new text in lParam.
    e.SendMessage(WM_USEREDIT, MAKELONG(c.start, c.end), reinterpret_cast<LPARAM>(&text));
    EXPECT_EQ(o.dlg.Take(), c.expected) << c.text;
    EXPECT_EQ(e.GetWindowText(), c.shown);
    int start = -1, end = -1;
    e.GetSel(start, end);
    EXPECT_EQ(start, c.selStart) << c.text;
    EXPECT_EQ(end, c.selEnd) << c.text;
  }
  std::string typed = "x";
  CWnd* readOnly = o.dlg.GetDlgItem(1056);
  // The read-only edit keeps its empty text and sends nothing.
  readOnly->SendMessage(WM_USEREDIT, MAKELONG(1, 1), reinterpret_cast<LPARAM>(&typed));
  EXPECT_EQ(readOnly->GetWindowText(), "");
  EXPECT_TRUE(o.dlg.Take().empty()) << "a read-only edit takes no user edit";
}

TEST(Edit, DigitOnlyEditAndTextLimitRestrictTypingOnly) {
  Driver driver;
  Open o(driver, Template({EDITTEXT(1055, 10, 10, 50, 14, ES_NUMBER), EDITTEXT(1056, 10, 30, 50, 14)}));
  CEdit& number = *static_cast<CEdit*>(o.dlg.GetDlgItem(1055));
  // The digits pass, while 'a' and '-' are dropped.
  ASSERT_TRUE(driver.TypeText(&number, "1a2-3"));
  EXPECT_EQ(number.GetWindowText(), "123") << "only digits enter a digit-only edit";
  number.SetWindowText("abc");
  EXPECT_EQ(number.GetWindowText(), "abc") << "code sets any text";

  CEdit& limited = *static_cast<CEdit*>(o.dlg.GetDlgItem(1056));
  EXPECT_EQ(limited.GetLimitText(), 30000);
  limited.LimitText(3);
  EXPECT_EQ(limited.GetLimitText(), 3);
  // The limit counts characters, not bytes, so three of the four characters enter.
  ASSERT_TRUE(driver.TypeText(&limited, "両端-明"));
  EXPECT_EQ(limited.GetWindowText(), "両端-") << "typing stops at the limit";
  o.dlg.Take();
  // The backspace removes "-", leaving two characters, so one more fits.
  limited.SendMessage(WM_CHAR, VK_BACK);
  limited.SendMessage(WM_CHAR, 'x');
  EXPECT_EQ(limited.GetWindowText(), "両端x") << "room made by a backspace takes a character";
  limited.SetWindowText("12345");
  EXPECT_EQ(limited.GetWindowText(), "12345") << "the limit does not cut text set by code";
  limited.LimitText(0);
  EXPECT_GT(limited.GetLimitText(), 30000) << "0 lifts the limit as far as it goes";
}

TEST(ListBox, InsertsWithoutSortingAndSelectsQuietlyByCode) {
  Driver driver;
  Open o(driver, Template({LISTBOX(1199, 10, 10, 100, 100, LBS_SORT)}));
  CListBox& l = *static_cast<CListBox*>(o.dlg.GetDlgItem(1199));
  // InsertString returns the index where the row landed, and -1 appends.
  EXPECT_EQ(l.InsertString(-1, "c"), 0);
  EXPECT_EQ(l.InsertString(0, "b"), 0);
  // Trace: [c], then "b" at 0 gives [b,c], then "a" at 2 gives [b,c,a]. Index 4 lies beyond the 3
  // rows.
  EXPECT_EQ(l.InsertString(2, "a"), 2);
  EXPECT_EQ(l.InsertString(4, "z"), LB_ERR) << "beyond the row count inserts nothing";
  // Under LBS_SORT, AddString places "B2" after "b" and before "c", at index 1, while InsertString
  // ignored the sort.
  EXPECT_EQ(l.AddString("B2"), 1) << "adding sorts (letters without case)";
  std::vector<std::string> rows;
  for (int i = 0; i < l.GetCount(); ++i) {
    std::string s;
    l.GetText(i, s);
    rows.push_back(s);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"b", "B2", "c", "a"}));
  EXPECT_EQ(l.GetCurSel(), LB_ERR);
  EXPECT_EQ(l.SetCurSel(2), 2);
  EXPECT_TRUE(o.dlg.log.empty());
  l.InsertString(0, "new");
  // Inserting "new" at row 0 pushes "c" from 2 to 3, and the selection follows it.
  EXPECT_EQ(l.GetCurSel(), 3) << "the same row stays selected";
  // DeleteString returns the number of rows left: 5 - 1 = 4.
  EXPECT_EQ(l.DeleteString(3), 4);
  EXPECT_EQ(l.GetCurSel(), LB_ERR) << "deleting the selected row loses the selection";
  // -1 clears the selection and returns LB_ERR.
  EXPECT_EQ(l.SetCurSel(-1), LB_ERR);

  ASSERT_TRUE(driver.ClickListRow(&l, 1));
  // Code 1 is LBN_SELCHANGE.
  EXPECT_EQ(o.dlg.Take(), Log{"command 1199 1"});
  ASSERT_TRUE(driver.DoubleClickListRow(&l, 2));
  // The double click's first press selects row 2, and code 2 is LBN_DBLCLK.
  EXPECT_EQ(o.dlg.Take(), (Log{"command 1199 1", "command 1199 2"})) << "selection change, then one double click";
  ASSERT_TRUE(driver.DoubleClickListRow(&l, 2));
  // Row 2 is already selected, so only the double click is reported.
  EXPECT_EQ(o.dlg.Take(), Log{"command 1199 2"});
  EXPECT_EQ(l.GetCurSel(), 2);
}

// A desktop list widget reports picks as rows, not points: the pick message
// gives the same notifications as the clicks do, whatever row is at the top.
TEST(ListBox, PickMessageSelectsAndDoubleClicksLikeTheMouse) {
  Driver driver;
  Open o(driver, Template({LISTBOX(1199, 10, 10, 100, 40)}));
  CListBox& l = *static_cast<CListBox*>(o.dlg.GetDlgItem(1199));
  for (int i = 0; i < 20; ++i) l.AddString("row " + std::to_string(i));
  // Each case gives the row, a nonzero LPARAM for a double click, the expected lines and the
  // selection afterwards. Rows 20 and -1 lie outside 0..19 and leave the selection at 3.
  struct Case { int row; LPARAM doubled; Log expected; int sel; } cases[] = {
      {15, 0, {"command 1199 1"}, 15},
      {15, 0, {}, 15},  // the same row again changes nothing
      {3, 1, {"command 1199 1", "command 1199 2"}, 3},
      {3, 1, {"command 1199 2"}, 3},
      {20, 1, {}, 3},   // no such row
      {-1, 0, {}, 3},
  };
  for (const Case& c : cases) {
    ::PostMessage(l.m_hWnd, WM_USERPICK, static_cast<WPARAM>(c.row), c.doubled);
    driver.Pump();
    EXPECT_EQ(o.dlg.Take(), c.expected) << "row " << c.row;
    EXPECT_EQ(l.GetCurSel(), c.sel);
  }
  EXPECT_EQ(l.GetTopIndex(), 0) << "picks do not scroll the layer's list";
}

TEST(ComboBox, SortedItemsAndUserPicks) {
  Driver driver;
  // CBS_SORT orders the initial items, so the item listed second ends up at index 0.
  Open o(driver, Template({COMBOBOX(1214, 10, 10, 100, 60, CBS_SORT).WithItems({"バイリニア法", "ニアレストネイバー法"})}));
  CComboBox& c = *static_cast<CComboBox*>(o.dlg.GetDlgItem(1214));
  std::string first;
  c.GetLBText(0, first);
  EXPECT_EQ(first, "ニアレストネイバー法");
  EXPECT_EQ(c.GetCurSel(), CB_ERR);
  // Selecting by code is silent, yet the edit part shows the selected item's text.
  c.SetCurSel(1);
  EXPECT_TRUE(o.dlg.log.empty());
  EXPECT_EQ(c.GetWindowText(), "バイリニア法");
  ASSERT_TRUE(driver.PickComboItem(&c, 0));
  // Picking index 0 while index 1 is selected sends CBN_SELCHANGE, code 1.
  EXPECT_EQ(o.dlg.Take(), Log{"command 1214 1"});
  int index = -5;
  CDataExchange save(&o.dlg, TRUE);
  // Saving writes the current selection's index over the -5.
  DDX_CBIndex(&save, 1214, index);
  EXPECT_EQ(index, 0);
}

TEST(ProgressAndUpDown, RangesPositionsAndBuddyText) {
  Driver driver;
  Open o(driver, Template({CONTROL("", 1186, "msctls_progress32", PBS_SMOOTH, 10, 10, 100, 10),
                           EDITTEXT(1056, 10, 30, 40, 14),
                           CONTROL("", 1191, "msctls_updown32", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT, 50, 30, 10, 14)}));
  CProgressCtrl& p = *static_cast<CProgressCtrl*>(o.dlg.GetDlgItem(1186));
  EXPECT_EQ(p.GetPos(), 0);
  p.SetPos(500);
  EXPECT_EQ(p.GetPos(), 100) << "default range 0..100";
  p.SetRange(0, 40);
  // Narrowing the range to 0..40 clamps the kept 100 down to 40.
  EXPECT_EQ(p.GetPos(), 40);
  EXPECT_EQ(p.SetPos(0), 40) << "returns the old position";
  // Starting from 0, the loop adds one three times.
  for (int row = 0; row < 3; ++row) p.SetPos(p.GetPos() + 1);
  EXPECT_EQ(p.GetPos(), 3);

  CSpinButtonCtrl& u = *static_cast<CSpinButtonCtrl*>(o.dlg.GetDlgItem(1191));
  u.SetRange(10, 10000);
  // UDS_SETBUDDYINT writes the position into the buddy. UDS_AUTOBUDDY picked edit 1056, the window
  // just before the up-down control in template order.
  u.SetPos(100);
  EXPECT_EQ(o.dlg.GetDlgItemText(1056), "100");
  // Writing the buddy's text sends its EN_CHANGE.
  EXPECT_EQ(o.dlg.Take(), Log{"command 1056 768"});
  // "abc" is not a number, 20000 lies above 10000 and 9 lies below 10, so each keeps 250 and sets
  // the error flag. "10000" is the upper bound itself, so it is valid.
  struct Case { std::string text; int pos; bool error; } cases[] = {
      {"250", 250, false}, {"abc", 250, true}, {"20000", 250, true}, {"9", 250, true}, {"10000", 10000, false}};
  for (const Case& c : cases) {
    o.dlg.SetDlgItemText(1056, c.text);
    // GetPos reads the buddy's text. The low word is the position, and a nonzero high word marks
    // text that gave no valid position.
    auto r = static_cast<std::uintptr_t>(u.GetPos());
    EXPECT_EQ(LOWORD(r), c.pos) << c.text;
    EXPECT_EQ(HIWORD(r) != 0, c.error) << c.text;
  }
}

// Records what an up-down control sends on clicks: the step it proposes,
// the buddy's changes and the scroll messages. It can refuse the step or
// change its size, as a parent answering UDN_DELTAPOS may.
class UpDownDialog : public RecordingDialog {
 public:
  using RecordingDialog::RecordingDialog;
  // A nonzero result refuses the step.
  LRESULT refuse = 0;
  int replaceDelta = 0;  // nonzero: the parent's own step

 protected:
  // Logs each UDN_DELTAPOS with the sender's id, the current position and the proposed step. It
  // then may put replaceDelta in place of the step and answers refuse through pResult. Other codes
  // get FALSE.
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    if (h->code != UDN_DELTAPOS) return FALSE;
    auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
    log.push_back("deltapos " + std::to_string(h->idFrom) + " " + std::to_string(nm->iPos) + " " +
                  std::to_string(nm->iDelta));
    // The new step takes effect, as the step of 100 below shows.
    if (replaceDelta != 0) nm->iDelta = replaceDelta;
    *pResult = refuse;
    return TRUE;
  }
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override {
    // Only the two codes the up-down tests expect get names; any other code prints as its number.
    std::string name = code == SB_THUMBPOSITION ? "THUMBPOSITION" : code == SB_ENDSCROLL ? "ENDSCROLL" : std::to_string(code);
    // The position is cast to short so that negative positions print with their sign.
    log.push_back("vscroll " + std::to_string(bar ? bar->GetDlgCtrlID() : 0) + " " + name + " " +
                  std::to_string(static_cast<short>(pos)));
  }
};

// The buddy edit comes directly before the up-down control, so UDS_AUTOBUDDY binds to it.
DialogTemplate UpDownTemplate(DWORD extra = 0) {
  return Template({EDITTEXT(1056, 10, 30, 40, 14),
                   CONTROL("", 1191, "msctls_updown32", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | extra, 50,
                           30, 10, 14)});
}

TEST(UpDown, ClicksStepWithinTheRangeTellTheParentAndWriteTheBuddy) {
  // Each click: which arrow, then the buddy's text and the messages it sent.
  struct Click { bool upper; std::string text; Log log; };
  struct Case {
    const char* name;
    int lower, upper, start;  // start < lower..upper: leave the default
    std::vector<Click> clicks;
  };
  const Case cases[] = {
      {"rising range", 1, 10, 5,
       {{true, "6", {"deltapos 1191 5 1", "command 1056 768", "vscroll 1191 THUMBPOSITION 6", "vscroll 1191 ENDSCROLL 6"}},
        {false, "5", {"deltapos 1191 6 -1", "command 1056 768", "vscroll 1191 THUMBPOSITION 5", "vscroll 1191 ENDSCROLL 5"}}}},
      {"at the upper bound nothing moves, but the parent still hears", 1, 10, 10,
       {{true, "10", {"deltapos 1191 10 1", "vscroll 1191 THUMBPOSITION 10", "vscroll 1191 ENDSCROLL 10"}},
        {false, "9", {"deltapos 1191 10 -1", "command 1056 768", "vscroll 1191 THUMBPOSITION 9", "vscroll 1191 ENDSCROLL 9"}}}},
      {"reversed range: the upper arrow goes toward the smaller upper bound", 10, 0, 4,
       {{true, "3", {"deltapos 1191 4 -1", "command 1056 768", "vscroll 1191 THUMBPOSITION 3", "vscroll 1191 ENDSCROLL 3"}},
        {false, "4", {"deltapos 1191 3 1", "command 1056 768", "vscroll 1191 THUMBPOSITION 4", "vscroll 1191 ENDSCROLL 4"}}}},
      {"negative positions", -5, 5, -5,
       {{false, "-5", {"deltapos 1191 -5 -1", "vscroll 1191 THUMBPOSITION -5", "vscroll 1191 ENDSCROLL -5"}},
        {true, "-4", {"deltapos 1191 -5 1", "command 1056 768", "vscroll 1191 THUMBPOSITION -4", "vscroll 1191 ENDSCROLL -4"}}}},
  };
  // Each case builds a fresh driver and dialog, so its range and position start from scratch.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver driver;
    const DialogTemplate t = UpDownTemplate();
    UpDownDialog dlg(t);
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ShowWindow(SW_SHOW);
    driver.Pump();
    CSpinButtonCtrl& u = *static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1191));
    // The range is given as lower, then upper. In the reversed case the lower value 10 is above
    // the upper value 0.
    u.SetRange(static_cast<short>(c.lower), static_cast<short>(c.upper));
    u.SetPos(c.start);
    dlg.log.clear();
    for (const Click& k : c.clicks) {
      // true clicks the arrow that steps toward the upper bound. At that bound the parent still
      // hears the step, but no EN_CHANGE follows.
      EXPECT_TRUE(driver.ClickUpDown(&u, k.upper));
      EXPECT_EQ(dlg.GetDlgItemText(1056), k.text);
      EXPECT_EQ(dlg.Take(), k.log);
      // After every click the position matches the buddy's text, negative values included through
      // the short cast.
      EXPECT_EQ(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(u.GetPos()))), std::stoi(k.text));
    }
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "the release gave the mouse back";
  }
}

TEST(UpDown, DefaultRangeRunsFromAHundredDownToZero) {
  Driver driver;
  const DialogTemplate t = UpDownTemplate();
  UpDownDialog dlg(t);
  ASSERT_TRUE(dlg.Create(nullptr));
  dlg.ShowWindow(SW_SHOW);
  driver.Pump();
  CWnd* u = dlg.GetDlgItem(1191);
  // Without SetRange the range runs from 100 to 0, so the upper arrow steps toward 0.
  dlg.SetDlgItemText(1056, "0");
  EXPECT_TRUE(driver.ClickUpDown(u, true));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "0") << "the upper arrow goes toward 0, where it already is";
  EXPECT_TRUE(driver.ClickUpDown(u, false));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "1");
  EXPECT_TRUE(driver.ClickUpDown(u, false));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "2");
  dlg.SetDlgItemText(1056, "100");
  // At 100 the lower arrow cannot pass the lower bound, which is 100.
  EXPECT_TRUE(driver.ClickUpDown(u, false));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "100");
}

TEST(UpDown, TheStepStartsFromTheBuddysNumberAndTheParentMayRefuseOrResizeIt) {
  Driver driver;
  const DialogTemplate t = UpDownTemplate();
  UpDownDialog dlg(t);
  ASSERT_TRUE(dlg.Create(nullptr));
  dlg.ShowWindow(SW_SHOW);
  driver.Pump();
  CSpinButtonCtrl& u = *static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1191));
  u.SetRange(10, 10000);
  u.SetPos(100);
  // Typed text is where the next step starts; text that is no number in
  // range leaves the last valid position.
  dlg.SetDlgItemText(1056, "250");
  EXPECT_TRUE(driver.ClickUpDown(&u, true));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "251");
  dlg.SetDlgItemText(1056, "abc");
  EXPECT_TRUE(driver.ClickUpDown(&u, false));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "250");
  dlg.SetDlgItemText(1056, "20000");
  EXPECT_TRUE(driver.ClickUpDown(&u, true));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "251");

  dlg.log.clear();
  dlg.refuse = 1;
  EXPECT_TRUE(driver.ClickUpDown(&u, true));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "251") << "a refused step changes nothing";
  // The refused step still reaches the parent's scroll handler, but the buddy keeps its text and
  // sends no EN_CHANGE.
  EXPECT_EQ(dlg.Take(), (Log{"deltapos 1191 251 1", "vscroll 1191 THUMBPOSITION 251", "vscroll 1191 ENDSCROLL 251"}));
  dlg.refuse = 0;
  dlg.replaceDelta = 100;
  EXPECT_TRUE(driver.ClickUpDown(&u, true));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "351") << "the parent's own step";
  dlg.replaceDelta = -1000;
  EXPECT_TRUE(driver.ClickUpDown(&u, true));
  // 351 - 1000 = -649 lies below 10, so the position stops at 10.
  EXPECT_EQ(dlg.GetDlgItemText(1056), "10") << "a step beyond the range stops at its bound";
}

TEST(UpDown, WrapGoesRoundAndADisabledControlTakesNoClick) {
  Driver driver;
  const DialogTemplate t = UpDownTemplate(UDS_WRAP);
  UpDownDialog dlg(t);
  ASSERT_TRUE(dlg.Create(nullptr));
  dlg.ShowWindow(SW_SHOW);
  driver.Pump();
  CSpinButtonCtrl& u = *static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1191));
  u.SetRange(1, 3);
  u.SetPos(3);
  // With UDS_WRAP, stepping up past 3 wraps to 1, and stepping down from 1 wraps to 3.
  EXPECT_TRUE(driver.ClickUpDown(&u, true));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "1");
  EXPECT_TRUE(driver.ClickUpDown(&u, false));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "3");
  u.EnableWindow(FALSE);
  dlg.log.clear();
  // The disabled control refuses the click and leaves both the text and the log unchanged.
  EXPECT_FALSE(driver.ClickUpDown(&u, true));
  EXPECT_EQ(dlg.GetDlgItemText(1056), "3");
  EXPECT_TRUE(dlg.log.empty());
}

TEST(Statics, BlackFrameKeepsWhatIsDrawnAndPassesClicksToTheDialog) {
  Driver driver;
  struct Dlg : RecordingDialog {
    using RecordingDialog::RecordingDialog;
    // Records the left-button presses that reach the dialog, in its client coordinates.
    void OnLButtonDown(UINT, CPoint p) override { log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y)); }
  };
  DialogTemplate t = Template({CONTROL("", 1064, "Static", SS_BLACKFRAME, 100, 10, 20, 16)});
  Dlg dlg(t);
  ASSERT_TRUE(dlg.Create(nullptr));
  dlg.ShowWindow(SW_SHOW);
  driver.Pump();
  CWnd* frame = dlg.GetDlgItem(1064);
  CRect r;
  frame->GetWindowRect(&r);
  // The 20 by 16 template size becomes 30 by 24 pixels at the 3/2 scale.
  EXPECT_EQ(r.Size(), CSize(30, 24));
  RasterSurface* s = frame->GetSurface();
  ASSERT_EQ(s->Width(), 30);
  EXPECT_EQ(s->GetPixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(s->GetPixel(29, 23), RGB(0, 0, 0));
  // The corners are black, while the pixel just inside them has the dialog's background grey.
  EXPECT_EQ(s->GetPixel(1, 1), RGB(240, 240, 240));
  {
    // Drawn through the frame's own device context from outside its paint.
    CDC* dc = frame->GetDC();
    dc->SetPixelV(5, 6, RGB(1, 2, 3));
    // Overwrites a border pixel, so the next paint must not draw the border over it.
    dc->SetPixelV(0, 0, RGB(200, 100, 50));
    frame->ReleaseDC(dc);
  }
  // Both the frame and the dialog are invalidated, so the pump repaints them before the pixels are
  // read.
  frame->Invalidate();
  dlg.Invalidate();
  driver.Pump();
  EXPECT_EQ(driver.Pixel(frame, 5, 6), RGB(1, 2, 3)) << "the frame's own paint keeps the drawing";
  EXPECT_EQ(driver.Pixel(frame, 0, 0), RGB(200, 100, 50));
  dlg.log.clear();
  // The click aims at the frame's centre. The static refuses it, and the press reaches the dialog
  // instead.
  ASSERT_FALSE(driver.Click(frame)) << "the static does not take the mouse";
  // Frame at (150, 15) in dialog pixels, its centre (15, 12) from there.
  EXPECT_EQ(dlg.log, Log{"down 165,27"});
}

}  // namespace

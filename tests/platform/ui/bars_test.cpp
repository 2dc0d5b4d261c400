/*
 * Tests the control bars of a frame: a toolbar built from a registered resource of command ids and
 * images, a rebar band, dialog bars made from registered templates, a static splitter owning its
 * views, and an HTML view's navigation history. Before each test the Bars fixture registers these
 * resources and creates an 800 by 600 frame. The frame's handlers write into g_log, so a test
 * learns what a click or key reached by reading the log. Toolbar enable and check states come from
 * the frame's update handlers, which run when OnIdleUpdateCmdUI is called.
 */
#include "platform/ui/bars.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/driver.h"
#include "platform/ui/dialog.h"
#include "platform/ui/html_view.h"

namespace {

using lumareth::headless::Driver;
using namespace lumareth::ui;

std::vector<std::string> g_log;
// String lookup for toolbar texts. Id 40001 gets a prompt and a tip separated by a newline; every
// other id gets an empty string.
std::string Texts(UINT id) { return id == 40001 ? "Prompt one\nTip one" : std::string(); }

class Doc : public CDocument {};

class Frame : public CFrameWnd {
 public:
  Frame() {
    OnCommandId(40001, &Frame::OnOne);
    OnCommandId(40002, &Frame::OnTwo);
    OnUpdateCommandUI(40002, &Frame::OnUpdateTwo);
    // Handler for command id 1 (IDOK); the dialog-bar test checks that it never runs.
    OnCommandId(1, &Frame::OnIdOk);
    // Registered only for the list box's LBN_SELCHANGE, so a selection in the dialog bar's list
    // reaches the frame as "list".
    OnCommandId(700, LBN_SELCHANGE, &Frame::OnListChange);
  }
  bool twoEnabled = true;
  void OnOne() { g_log.push_back("one"); }
  void OnTwo() { g_log.push_back("two"); }
  void OnIdOk() { g_log.push_back("command 1"); }
  void OnListChange() { g_log.push_back("list"); }
  void OnUpdateTwo(CCmdUI* ui) {
    ui->Enable(twoEnabled);
    ui->SetCheck(1);
  }
};

// Fills all kToolImageWidth * kToolImageHeight pixels with one colour, so a single pixel read back
// tells which button image was drawn.
ToolImage Solid(COLORREF c) { return ToolImage(kToolImageWidth * kToolImageHeight, c); }

CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

class Bars : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    SetStringLookup(&Texts);
    // Toolbar resource 900 holds button 40001, a separator (id 0) and button 40002, with one image
    // for each of the two buttons.
    RegisterToolBarResource({900, {40001, 0, 40002}, {Solid(RGB(255, 0, 0)), Solid(RGB(0, 0, 255))}});
    DialogTemplate t;
    t.id = 901;
    t.style = WS_CHILD;
    t.cx = 100;
    t.cy = 200;
    t.items = {LISTBOX(700, 7, 7, 40, 100, LBS_NOTIFY)};
    RegisterDialogTemplate(t);
    ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
  }
  // Clears the global string lookup so the pointer to Texts does not outlive the fixture.
  void TearDown() override { SetStringLookup(nullptr); }
  Driver driver;
  Frame frame;
};

TEST_F(Bars, ToolbarLaysOutButtonsAndSendsEnabledCommands) {
  CToolBar top;
  ASSERT_TRUE(top.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP));
  ASSERT_TRUE(top.LoadToolBar(900));
  EXPECT_FALSE(top.LoadToolBar(999));
  ASSERT_EQ(top.GetButtons().size(), 3u);
  // Each button is 23 by 22 and starts 2 pixels in. The separator adds 8, so the third button
  // starts at 25 + 8 = 33.
  EXPECT_EQ(top.GetButtons()[0].rect, CRect(2, 2, 25, 24));
  EXPECT_EQ(top.GetButtons()[2].rect, CRect(33, 2, 56, 24)) << "after a separator of 8";
  // The width is 23 + 8 + 23 plus a 2-pixel margin on each side, 58 in all. The height is 22 plus
  // the same margins, 26.
  EXPECT_EQ(top.CalcFixedLayout(FALSE, TRUE), CSize(23 + 8 + 23 + 4, 26));
  EXPECT_EQ(top.GetButtonTip(0), "Tip one");
  EXPECT_EQ(top.GetButtonPrompt(0), "Prompt one");
  frame.RecalcLayout();
  // Runs the update handlers. OnUpdateTwo checks button 40002 and enables it while twoEnabled is
  // true.
  frame.OnIdleUpdateCmdUI();  // the application's idle work
  driver.Pump();
  EXPECT_TRUE(top.GetButtons()[2].checked);
  // The point (10,10) lies inside the first button, which shows its red image.
  EXPECT_EQ(driver.Pixel(&top, 10, 10), RGB(255, 0, 0));

  ASSERT_TRUE(driver.MouseDown(&top, Centre(top.GetButtons()[0].rect)));
  ASSERT_TRUE(driver.MouseUp(&top, Centre(top.GetButtons()[0].rect)));
  EXPECT_EQ(g_log, std::vector<std::string>{"one"});
  // Released elsewhere: nothing.
  ASSERT_TRUE(driver.MouseDown(&top, Centre(top.GetButtons()[0].rect)));
  // The press began on button 0 and ended on button 2, so neither command is sent.
  ASSERT_TRUE(driver.MouseUp(&top, Centre(top.GetButtons()[2].rect)));
  EXPECT_EQ(g_log.size(), 1u);
  frame.twoEnabled = false;
  frame.OnIdleUpdateCmdUI();
  // The enabled state changes only when the update handlers run again.
  EXPECT_FALSE(top.GetButtons()[2].enabled);
  ASSERT_TRUE(driver.MouseDown(&top, Centre(top.GetButtons()[2].rect)));
  ASSERT_TRUE(driver.MouseUp(&top, Centre(top.GetButtons()[2].rect)));
  EXPECT_EQ(g_log.size(), 1u) << "a disabled button sends nothing";

  // Docked on a side the buttons stand in a column.
  CToolBar side;
  ASSERT_TRUE(side.CreateEx(&frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT));
  ASSERT_TRUE(side.LoadToolBar(900));
  // In a column the same offsets run vertically: the third button starts at 24 + 8 = 32 and is 22
  // high.
  EXPECT_EQ(side.GetButtons()[2].rect, CRect(2, 32, 25, 54));
}

TEST_F(Bars, FrameDocksBarsInOrderAndGivesThePaneTheRest) {
  CReBar rebar;
  CToolBar inBand;
  ASSERT_TRUE(inBand.CreateEx(&frame));
  // Created with default styles. AddBar then makes the rebar the toolbar's parent, as the next
  // check shows.
  ASSERT_TRUE(inBand.LoadToolBar(900));
  ASSERT_TRUE(rebar.Create(&frame));
  ASSERT_TRUE(rebar.AddBar(&inBand));
  EXPECT_EQ(inBand.GetParent(), &rebar);
  CDialogBar bottom, right;
  DialogTemplate b;
  b.id = 902;
  b.style = WS_CHILD;
  b.cx = 100;
  b.cy = 12;
  RegisterDialogTemplate(b);
  // The 100 by 12 template becomes an 800 by 18 strip. A bottom bar spans the frame's width, and
  // its height follows the 3/2 scale from template units to pixels seen throughout these tests.
  ASSERT_TRUE(bottom.Create(&frame, 902, CBRS_ALIGN_BOTTOM, AFX_IDW_DIALOGBAR));
  ASSERT_TRUE(right.Create(&frame, 901, CBRS_ALIGN_RIGHT, AFX_IDW_DIALOGBAR));
  CWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(), &frame, AFX_IDW_PANE_FIRST));
  // Layout order: the rebar takes the top 30 rows and the bottom bar the last 18. The right bar
  // gets 150 pixels (template width 100) between them. The pane with id AFX_IDW_PANE_FIRST gets
  // the rest.
  frame.RecalcLayout();
  CRect r;
  rebar.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(0, 0, 800, 30));
  bottom.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(0, 582, 800, 600));
  right.GetWindowRect(&r);
  EXPECT_EQ(r, CRect(650, 30, 800, 582));
  EXPECT_EQ(frame.GetPaneRect(), CRect(0, 30, 650, 582));
  pane.GetWindowRect(&r);
  EXPECT_EQ(r, frame.GetPaneRect());
  // A hidden bar gives its side back; a child moved out widens its bar.
  frame.ShowControlBar(&right, FALSE, FALSE);
  EXPECT_EQ(frame.GetPaneRect(), CRect(0, 30, 800, 582));
  frame.ShowControlBar(&right, TRUE, FALSE);
  right.GetDlgItem(700)->MoveWindow(0, 0, 264, 100);
  frame.RecalcLayout();
  // With the list moved to 264 pixels wide, the right bar grows to 264, so the pane ends at 536.
  EXPECT_EQ(frame.GetPaneRect().right, 800 - 264);
}

TEST_F(Bars, DialogBarPassesNotificationsButNeverOkOrCancel) {
  CDialogBar bar;
  ASSERT_TRUE(bar.Create(&frame, 901, CBRS_ALIGN_LEFT, AFX_IDW_DIALOGBAR));
  frame.RecalcLayout();
  auto* list = static_cast<CListBox*>(bar.GetDlgItem(700));
  list->AddString("row");
  // LBS_NOTIFY in template 901 makes the click send LBN_SELCHANGE, and the dialog bar passes it on
  // to the frame.
  ASSERT_TRUE(driver.ClickListRow(list, 0));
  EXPECT_EQ(g_log, std::vector<std::string>{"list"});
  ASSERT_TRUE(driver.PressKey(list, VK_RETURN));
  // Neither Enter in the list nor an explicit IDOK command reaches the frame's handler for id 1.
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(g_log, std::vector<std::string>{"list"}) << "command 1 of the frame never runs";
}

TEST_F(Bars, SplitterKeepsTheFirstColumnAndOwnsItsViews) {
  Doc doc;
  CSplitterWnd splitter;
  ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 2));
  CCreateContext context{&doc};
  auto left = std::make_unique<CHtmlView>();
  CHtmlView* leftRaw = left.get();
  // The left pane asks for 300 pixels of width; the right pane asks for none and takes what
  // remains.
  ASSERT_TRUE(splitter.CreateView(0, 0, std::move(left), CSize(300, 100), &context));
  ASSERT_TRUE(splitter.CreateView(0, 1, std::make_unique<CHtmlView>(), CSize(0, 0), &context));
  // A 1 by 2 splitter has no row 1, so the view is refused and not attached to the document.
  EXPECT_FALSE(splitter.CreateView(1, 0, std::make_unique<CHtmlView>(), CSize(0, 0), &context));
  EXPECT_EQ(doc.GetViews().size(), 2u);
  EXPECT_EQ(leftRaw->GetDocument(), &doc);
  // Panes get ids counting up from AFX_IDW_PANE_FIRST, so column 1 gets AFX_IDW_PANE_FIRST + 1.
  EXPECT_EQ(leftRaw->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
  EXPECT_EQ(splitter.GetPane(0, 1)->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST + 1));
  splitter.MoveWindow(0, 0, 1000, 500);
  CRect r;
  leftRaw->GetClientRect(&r);
  EXPECT_EQ(r.Size(), CSize(300, 500));
  splitter.GetPane(0, 1)->GetClientRect(&r);
  EXPECT_EQ(r.Size(), CSize(1000 - 300 - kSplitterGap, 500));
  // At 200 wide the first column keeps its place and takes all of the width, and the second
  // shrinks to zero.
  splitter.MoveWindow(0, 0, 200, 500);
  leftRaw->GetClientRect(&r);
  EXPECT_EQ(r.Width(), 200);
  splitter.GetPane(0, 1)->GetClientRect(&r);
  EXPECT_EQ(r.Width(), 0);
}

TEST(HtmlView, RecordsEveryNavigationAndKeepsAHistory) {
  Driver driver;
  CHtmlView view;
  view.Navigate("/p.htm");
  view.Navigate("/p.htm");
  EXPECT_EQ(view.GetNavigations().size(), 2u) << "the same page loads again";
  view.Navigate("/q.htm");
  // Going back from /q.htm lands on /p.htm. The navigation to /r.htm then drops the forward entry.
  view.GoBack();
  EXPECT_EQ(view.GetLocationURL(), "/p.htm");
  view.Navigate("/r.htm");
  EXPECT_FALSE(view.CanGoForward());
  view.GoBack();
  // GoBack calls beyond the first entry leave the view where it is.
  view.GoBack();
  view.GoBack();
  EXPECT_EQ(view.GetLocationURL(), "/p.htm");
  EXPECT_FALSE(view.CanGoBack());
}

}  // namespace

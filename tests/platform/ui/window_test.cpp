/*
 * Tests message delivery, painting, queue draining, mouse capture, window geometry and the
 * wait-cursor count of the headless window layer. Probe is a top-level window whose handlers
 * append short text lines to log, and whose flags make OnPaint update or invalidate itself, so
 * tests can see the order in which messages arrive. Most tests create the window, run driver.Pump
 * once so the first paint of a visible window is out of the way, clear the log, and then act.
 * Draining through PumpPendingMessages or DrainMessageQueue delivers only what was already
 * waiting, which lets the reposting handler end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/message_pump.h"
#include "platform/headless/driver.h"
#include "platform/ui/window.h"

namespace {

using lumareth::headless::Driver;

// Private message numbers above WM_USER: kPing logs its wParam, kRepost posts itself again each
// time it is handled.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kRepost = WM_USER + 2;

// A top-level window that records what reaches it.
class Probe : public CWnd {
 public:
  Probe() {
    OnMessage(kPing, &Probe::OnPing);
    OnMessage(kRepost, &Probe::OnRepost);
  }
  bool Make(CRect rect = CRect(100, 50, 300, 150), DWORD style = WS_POPUP | WS_VISIBLE) {
    return Create(nullptr, "probe", style, rect, nullptr, 0) != FALSE;
  }
  std::vector<std::string> log;
  CRect lastPaint;
  bool invalidateInPaint = false;
  bool updateInPaint = false;
  int paints = 0;

  LRESULT OnPing(WPARAM w, LPARAM) {
    log.push_back("ping " + std::to_string(w));
    // Doubling wParam lets the send test tell the handler's result from its argument: 21 returns
    // 42.
    return static_cast<LRESULT>(w) * 2;
  }
  LRESULT OnRepost(WPARAM w, LPARAM) {
    log.push_back("repost");
    // Each delivery posts one new kRepost, so the queue never empties by itself; the drain test
    // relies on draining only what waited at the start.
    PostMessage(kRepost, w, 0);
    return 0;
  }
  void OnPaint() override {
    PAINTSTRUCT ps;
    BeginPaint(&ps);
    // rcPaint covers every invalidation since the last paint: (0,0,1,1) and (10,10,20,30) give
    // (0,0,20,30) in the post test.
    lastPaint = ps.rcPaint;
    ++paints;
    log.push_back("paint");
    // With updateInPaint set, UpdateWindow is called from inside the paint; the test expects no
    // second paint from it.
    if (updateInPaint) UpdateWindow();
    // Invalidating here leaves the window invalid after EndPaint, yet one drain still paints it
    // only once.
    if (invalidateInPaint) Invalidate();
    EndPaint(&ps);
  }
  void OnLButtonDown(UINT, CPoint p) override {
    log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
    // Capture makes later moves and the button-up reach this window even outside it; releasing it
    // on button-up logs capturechanged after "up".
    SetCapture();
  }
  void OnMouseMove(UINT, CPoint p) override {
    log.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void OnLButtonUp(UINT, CPoint p) override {
    log.push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y));
    ReleaseCapture();
  }
  void OnCaptureChanged(CWnd*) override { log.push_back("capturechanged"); }
};

TEST(Messages, SendIsSynchronousAndReturnsTheHandlersResult) {
  Driver driver;
  Probe w;
  ASSERT_TRUE(w.Make());
  EXPECT_EQ(w.SendMessage(kPing, 21), 42);
  EXPECT_EQ(w.log, std::vector<std::string>{"ping 21"});
}

TEST(Messages, PostWaitsForTheQueueAndComesBeforeThePaint) {
  Driver driver;
  Probe w;
  ASSERT_TRUE(w.Make());
  driver.Pump();
  w.log.clear();
  CRect a(0, 0, 1, 1), b(10, 10, 20, 30);
  w.InvalidateRect(&a);
  EXPECT_TRUE(w.PostMessage(kPing, 1));
  w.InvalidateRect(&b);
  // The posted message and the paint both wait for the queue, and the paint comes only after the
  // ping.
  EXPECT_TRUE(w.log.empty()) << "nothing is delivered before the queue runs";
  driver.Pump();
  EXPECT_EQ(w.log, (std::vector<std::string>{"ping 1", "paint"})) << "one paint for all invalidations, after the message";
  EXPECT_EQ(w.lastPaint, CRect(0, 0, 20, 30));
}

TEST(Painting, InvalidationsOutsideTheClientAreaAreIgnoredAndHiddenWindowsWait) {
  Driver driver;
  Probe w;
  // Made without WS_VISIBLE, so nothing is painted until ShowWindow.
  ASSERT_TRUE(w.Make(CRect(0, 0, 50, 40), WS_POPUP));
  driver.Pump();
  EXPECT_EQ(w.paints, 0) << "a hidden window is not painted";
  w.ShowWindow(SW_SHOW);
  driver.Pump();
  EXPECT_EQ(w.paints, 1);
  EXPECT_EQ(w.lastPaint, CRect(0, 0, 50, 40)) << "a window is wholly invalid when shown";
  CRect outside(60, 60, 70, 70);
  // The rectangle lies beyond the 50 x 40 client area, so it adds nothing and no paint follows.
  w.InvalidateRect(&outside);
  driver.Pump();
  EXPECT_EQ(w.paints, 1);
}

TEST(Painting, UpdateWindowPaintsAtOnceAndDoesNotRecurse) {
  Driver driver;
  Probe w;
  ASSERT_TRUE(w.Make());
  driver.Pump();
  w.updateInPaint = true;
  CRect r(0, 0, 1, 1);
  w.InvalidateRect(&r);
  w.UpdateWindow();
  // One paint from the Pump after creation plus one from UpdateWindow; the nested UpdateWindow in
  // OnPaint adds none.
  EXPECT_EQ(w.paints, 2);
  w.UpdateWindow();
  EXPECT_EQ(w.paints, 2) << "nothing left to paint";
  // Painting outside WM_PAINT works with an empty region.
  PAINTSTRUCT ps;
  w.BeginPaint(&ps);
  EXPECT_TRUE(ps.rcPaint.IsRectEmpty());
  w.EndPaint(&ps);
}

TEST(Drain, DeliversEveryWaitingMessageSynchronously) {
  Driver driver;
  Probe w;
  ASSERT_TRUE(w.Make());
  driver.Pump();
  w.log.clear();
  for (int i = 0; i < 5; ++i) w.PostMessage(kPing, static_cast<WPARAM>(i));
  // Returns the number delivered: five pings, in posting order.
  EXPECT_EQ(lumareth::ui::PumpPendingMessages(), 5);
  EXPECT_EQ(w.log, (std::vector<std::string>{"ping 0", "ping 1", "ping 2", "ping 3", "ping 4"}));
  EXPECT_EQ(lumareth::ui::PendingMessageCount(), 0u);
}

TEST(Drain, ImageCodeReachesItThroughTheBaseHook) {
  Driver driver;
  Probe w;
  ASSERT_TRUE(w.Make());
  driver.Pump();
  w.log.clear();
  w.PostMessage(kPing, 7);
  DrainMessageQueue();  // what a resize calls before each row
  EXPECT_EQ(w.log, (std::vector<std::string>{"ping 7"}));
}

TEST(Drain, TerminatesWhenHandlersPostMore) {
  Driver driver;
  Probe w;
  ASSERT_TRUE(w.Make());
  driver.Pump();
  w.log.clear();
  w.PostMessage(kRepost);
  w.PostMessage(kRepost);
  // Both kRepost messages are handled and each posts one more, so two are left waiting.
  EXPECT_EQ(lumareth::ui::PumpPendingMessages(), 2) << "only what waited at the start";
  EXPECT_EQ(lumareth::ui::PendingMessageCount(), 2u);
  w.invalidateInPaint = true;
  w.Invalidate();
  lumareth::ui::PumpPendingMessages();
  // One paint came from the first Pump and one from this drain, although OnPaint invalidated the
  // window again.
  EXPECT_EQ(w.paints, 2) << "a window that invalidates itself while painting is painted once per drain";
}

TEST(Drain, KeepsTheQuitRequestAndDropsOtherThreadMessages) {
  Driver driver;
  Probe w;
  ASSERT_TRUE(w.Make());
  driver.Pump();
  w.log.clear();
  // A message with a null handle belongs to the thread, not a window; the drain drops it but keeps
  // WM_QUIT and its exit code.
  EXPECT_TRUE(::PostMessage(nullptr, WM_USER + 7, 0, 0));
  EXPECT_TRUE(::PostMessage(nullptr, WM_QUIT, 3, 0));
  w.PostMessage(kPing, 9);
  lumareth::ui::PumpPendingMessages();
  EXPECT_EQ(w.log, std::vector<std::string>{"ping 9"});
  EXPECT_TRUE(lumareth::ui::QuitRequested());
  EXPECT_EQ(lumareth::ui::QuitExitCode(), 3);
  lumareth::ui::PumpPendingMessages();
  EXPECT_TRUE(lumareth::ui::QuitRequested()) << "a later drain does not lose it";
  ::PostQuitMessage(5);
  lumareth::ui::PumpPendingMessages();
  // A later quit request replaces the stored exit code, 3 becoming 5.
  EXPECT_EQ(lumareth::ui::QuitExitCode(), 5);
}

TEST(Drain, DropsMessagesForDestroyedWindows) {
  Driver driver;
  auto w = std::make_unique<Probe>();
  ASSERT_TRUE(w->Make());
  HWND h = w->m_hWnd;
  w->PostMessage(kPing, 1);
  // Destroying the Probe destroys its window, and the waiting ping is dropped without being
  // counted.
  w.reset();
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(lumareth::ui::PumpPendingMessages(), 0);
  EXPECT_FALSE(::PostMessage(h, kPing, 0, 0)) << "a dead handle takes nothing";
}

TEST(Mouse, CaptureSendsTheMouseToTheCapturingWindowEvenOutsideIt) {
  Driver driver;
  Probe w;
  ASSERT_TRUE(w.Make(CRect(100, 50, 300, 150)));
  driver.Pump();
  w.log.clear();
  EXPECT_TRUE(driver.MouseDown(&w, CPoint(10, 20)));
  EXPECT_EQ(CWnd::GetCapture(), &w);
  // Points are in client coordinates; with capture, (-30, 250) and (-40, -5), outside the 200 x
  // 100 client area, still arrive.
  EXPECT_TRUE(driver.MouseMove(&w, CPoint(-30, 250)));
  EXPECT_TRUE(driver.MouseUp(&w, CPoint(-40, -5)));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(w.log, (std::vector<std::string>{"down 10,20", "move -30,250", "up -40,-5", "capturechanged"}));
  EXPECT_FALSE(driver.MouseDown(&w, CPoint(-30, 250))) << "without capture, a point outside goes nowhere";
}

TEST(Windows, RectanglesHaveNoFrameAndChildrenSitInTheParentsClientArea) {
  Driver driver;
  Probe top;
  ASSERT_TRUE(top.Make(CRect(100, 50, 300, 150)));
  CWnd child;
  ASSERT_TRUE(child.Create("Static", "x", WS_CHILD | WS_VISIBLE, CRect(10, 20, 40, 60), &top, 7));
  CRect wr, cr;
  child.GetWindowRect(&wr);
  child.GetClientRect(&cr);
  // The child's screen rectangle is its own moved by the parent's origin, (10,20) + (100,50) =
  // (110,70), and its client rectangle keeps the 30 x 40 size at 0,0, so windows have no frame.
  EXPECT_EQ(wr, CRect(110, 70, 140, 110));
  EXPECT_EQ(cr, CRect(0, 0, 30, 40));
  EXPECT_EQ(top.GetDlgItem(7), &child);
  EXPECT_EQ(child.GetParent(), &top);
  // The frame's screen-to-client formula with e = (window width - client width) / 2.
  CRect B, C;
  top.GetWindowRect(&B);
  top.GetClientRect(&C);
  int e = (B.Width() - C.Width()) / 2;
  CRect A = wr;
  // B and C are both 200 x 100 here, so e is 0 and the offset is (-100, 100 + 0 - 150) = (-100,
  // -50), taking (110,70,140,110) back to (10,20,40,60).
  A.OffsetRect(-(B.left + e), (C.bottom - C.top) + e - B.bottom);
  CRect direct = wr;
  top.ScreenToClient(&direct);
  EXPECT_EQ(A, direct);
  EXPECT_EQ(A, CRect(10, 20, 40, 60));
}

TEST(Windows, ShowEnableTextAndDestroy) {
  Driver driver;
  Probe top;
  ASSERT_TRUE(top.Make());
  CWnd child;
  ASSERT_TRUE(child.Create("Static", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
  child.SetWindowText("日本語テキスト");
  EXPECT_EQ(child.GetWindowText(), "日本語テキスト");
  EXPECT_TRUE(child.IsWindowVisible());
  top.ShowWindow(SW_HIDE);
  EXPECT_FALSE(child.IsWindowVisible()) << "visible only when its parents are";
  // EnableWindow returns the previous disabled state: FALSE the first time, TRUE once the window
  // had been disabled.
  EXPECT_FALSE(top.EnableWindow(FALSE)) << "returns whether it was disabled before";
  EXPECT_TRUE(top.EnableWindow(TRUE));
  HWND ch = child.m_hWnd;
  // Destroying the parent destroys the child too and clears the handles held by both objects.
  top.DestroyWindow();
  EXPECT_FALSE(::IsWindow(ch));
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(top.m_hWnd, nullptr);
}

TEST(WaitCursor, IsCountedAndNeverNegative) {
  Driver driver;
  {
    // CWaitCursor adds one to the count for its lifetime and BeginWaitCursor another, giving 2;
    // each end takes one off.
    CWaitCursor outer;
    BeginWaitCursor();
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 2);
    EndWaitCursor();
  }
  EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  // An extra EndWaitCursor at a count of 0 leaves it at 0.
  EndWaitCursor();
  EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
}

}  // namespace

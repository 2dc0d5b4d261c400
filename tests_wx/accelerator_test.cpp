// A frame's accelerators on the desktop: a key of the frame's table runs
// its command once whichever widget has the keyboard (a native list box, a
// text entry or one of our drawn sliders), and a command its update handler
// disables does not run.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/wx/backend.h"
#include "platform/wx/services.h"
#include "tests_wx/wx_test_util.h"

namespace {

using namespace lumareth::ui;
using namespace lumareth::wx::testing;
using lumareth::wx::WxBackend;

// These are the command and control identifiers of this file. The frame's accelerator table is
// registered under kFrameId, and LoadFrame loads it by the same number.
constexpr UINT kFrameId = 9200;
constexpr UINT kRun = 9201;
constexpr UINT kLocked = 9202;
constexpr UINT kNext = 9203;
constexpr UINT kList = 9210;
constexpr UINT kEdit = 9211;
constexpr UINT kSlider = 9212;

class KeyFrame : public CFrameWnd {
 public:
  KeyFrame() {
    OnCommandId(kRun, &KeyFrame::OnRun);
    OnCommandId(kLocked, &KeyFrame::OnLocked);
    // kLocked's handler is reached only when this update handler enables it, which it does while
    // unlocked is true. The first test presses Ctrl+L both ways.
    OnUpdateCommandUI(kLocked, &KeyFrame::OnUpdateLocked);
    OnCommandId(kNext, &KeyFrame::OnNext);
  }
  int runs = 0;
  int lockedRuns = 0;
  int nexts = 0;
  bool unlocked = false;

 private:
  void OnRun() { ++runs; }
  void OnLocked() { ++lockedRuns; }
  void OnUpdateLocked(CCmdUI* ui) { ui->Enable(unlocked ? TRUE : FALSE); }
  void OnNext() { ++nexts; }
};

class AcceleratorTest : public lumareth::wx::testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // Shift+F6 maps to kRun just as Ctrl+R does, so runs counts both keys, while plain F6 goes to
    // kNext. The F6 entries differ only in their modifier flags.
    RegisterAccelerators(kFrameId, {{FVIRTKEY | FCONTROL, 'R', kRun},
                                    {FVIRTKEY | FCONTROL, 'L', kLocked},
                                    {FVIRTKEY, VK_F6, kNext},
                                    {FVIRTKEY | FSHIFT, VK_F6, kRun}});
  }

  // The frame with a list box and an edit, on screen.
  void Open(KeyFrame& frame) {
    ASSERT_TRUE(frame.LoadFrame(kFrameId, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
    frame.MoveWindow(20, 20, 400, 260);
    // Each child is a different kind of widget: the list box becomes the toolkit's own list, the
    // edit a text entry, and the trackbar class one of the program's drawn sliders. Each test
    // gives one of them the focus.
    ASSERT_TRUE(list_.Create("ListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(10, 10, 150, 200),
                             &frame, kList));
    list_.AddString("一");
    list_.AddString("二");
    ASSERT_TRUE(edit_.Create("Edit", "abc", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(170, 10, 330, 34), &frame, kEdit));
    ASSERT_TRUE(slider_.Create("msctls_trackbar32", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(170, 50, 330, 80),
                               &frame, kSlider));
    frame.ShowWindow(SW_SHOW);
    wxWindow* w = backend_->Widget(&frame);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitFor([&] { return w->IsShownOnScreen(); }));
    Settle(150);  // mapped and drawn
  }
  // Gives a child the layer's focus and waits until the toolkit's follows.
  void Focus(CWnd& child) {
    child.SetFocus();
    // The pump lets the layer's focus change reach the toolkit before the wait polls
    // wxWindow::FindFocus.
    backend_->Pump();
    wxWindow* w = backend_->Widget(&child);
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == w; }));
  }
  void Press(KeyFrame& frame, int key, int modifiers) {
    // The key is aimed at the frame's widget while the focused child keeps the keyboard. The short
    // settle lets the command be handled before the next press.
    PressKeyIn(backend_->Widget(&frame), key, modifiers);
    Settle(60);
  }

  CListBox list_;
  CWnd edit_;
  CSliderCtrl slider_;
};

TEST_F(AcceleratorTest, KeysRunTheFramesCommandsOnceWhileANativeListHasTheFocus) {
  KeyFrame frame;
  ASSERT_NO_FATAL_FAILURE(Open(frame));
  ASSERT_NE(dynamic_cast<wxListBox*>(backend_->Widget(&list_)), nullptr) << "the list is the toolkit's own";
  ASSERT_NO_FATAL_FAILURE(Focus(list_));

  Press(frame, 'R', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return frame.runs >= 1; })) << "Ctrl+R reached the frame";
  Press(frame, WXK_F6, 0);
  ASSERT_TRUE(WaitFor([&] { return frame.nexts >= 1; })) << "a key without modifiers";
  Press(frame, WXK_F6, wxMOD_SHIFT);
  ASSERT_TRUE(WaitFor([&] { return frame.runs >= 2; })) << "the same key with Shift is another entry";
  Press(frame, 'L', wxMOD_CONTROL);
  Settle(100);
  EXPECT_EQ(frame.lockedRuns, 0) << "the update handler disables the command";
  frame.unlocked = true;
  Press(frame, 'L', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return frame.lockedRuns >= 1; }));
  Settle(100);
  // There are two runs, one from Ctrl+R and one from Shift+F6, and one next from plain F6. A key
  // handled by both the toolkit's table and the layer's would show up here as an extra count.
  EXPECT_EQ(frame.runs, 2);
  EXPECT_EQ(frame.nexts, 1);
  EXPECT_EQ(frame.lockedRuns, 1);
  EXPECT_EQ(CWnd::GetFocus(), &list_) << "the list keeps the keyboard";
}

TEST_F(AcceleratorTest, KeysRunOnceWhileATextEntryHasTheFocus) {
  KeyFrame frame;
  ASSERT_NO_FATAL_FAILURE(Open(frame));
  ASSERT_NO_FATAL_FAILURE(Focus(edit_));

  Press(frame, 'R', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return frame.runs >= 1; }));
  Press(frame, WXK_F6, 0);
  ASSERT_TRUE(WaitFor([&] { return frame.nexts >= 1; }));
  // Ctrl+L is pressed while unlocked is false, so it must neither run kLocked nor put an l into
  // the edit.
  Press(frame, 'L', wxMOD_CONTROL);
  Settle(100);
  EXPECT_EQ(frame.runs, 1) << "neither the toolkit's table nor the layer's ran it twice";
  EXPECT_EQ(frame.nexts, 1);
  EXPECT_EQ(frame.lockedRuns, 0);
  EXPECT_EQ(edit_.GetWindowText(), "abc") << "the keys made no characters in the edit";

  // Other keys still reach the edit.
  Press(frame, 'x', 0);
  ASSERT_TRUE(WaitFor([&] { return edit_.GetWindowText().find('x') != std::string::npos; }));
  EXPECT_EQ(frame.runs, 1);
}

TEST_F(AcceleratorTest, KeysRunOnceWhileOneOfOurDrawnWidgetsHasTheFocus) {
  KeyFrame frame;
  ASSERT_NO_FATAL_FAILURE(Open(frame));
  ASSERT_NO_FATAL_FAILURE(Focus(slider_));
  Press(frame, 'R', wxMOD_CONTROL);
  ASSERT_TRUE(WaitFor([&] { return frame.runs >= 1; }));
  Press(frame, WXK_F6, 0);
  ASSERT_TRUE(WaitFor([&] { return frame.nexts >= 1; }));
  Settle(100);
  // With the drawn slider focused, the same keys must still reach the frame's table exactly once
  // each.
  EXPECT_EQ(frame.runs, 1) << "neither the toolkit's table nor the layer's ran it twice";
  EXPECT_EQ(frame.nexts, 1);
  EXPECT_EQ(CWnd::GetFocus(), &slider_) << "the slider keeps the keyboard";
}

}  // namespace

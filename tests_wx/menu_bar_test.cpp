// A frame's menu on the desktop: the menu bar shows the layer's menu, a
// pop-up opened with the mouse shows the states the update handlers give,
// and a chosen item arrives as the layer's command, which the update handler
// may still refuse.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <dlfcn.h>

#include <memory>
#include <string>

#include "platform/ui/frame.h"
#include "platform/wx/backend.h"
#include "platform/wx/services.h"
#include "tests_wx/wx_test_util.h"

namespace {

using namespace lumareth::ui;
using namespace lumareth::wx::testing;
using lumareth::wx::WxBackend;

constexpr UINT kMenuId = 9100;
constexpr UINT kRun = 9101;
constexpr UINT kLocked = 9102;
constexpr UINT kMark = 9103;
constexpr UINT kInner = 9104;
constexpr UINT kOther = 9105;

void RegisterTestMenu() {
  RegisterMenu(Menu{kMenuId,
                    {POPUP("ﾌｧｲﾙ(&F)", {MENUITEM("実行(&R)", kRun), SEPARATOR(), MENUITEM("鍵付き", kLocked),
                                         MENUITEM("印付き", kMark), POPUP("その他", {MENUITEM("内側", kInner)})}),
                     POPUP("表示", {MENUITEM("別の項目", kOther)})}});
}

class MenuFrame : public CFrameWnd {
 public:
  MenuFrame() {
    OnCommandId(kRun, &MenuFrame::OnRun);
    OnCommandId(kLocked, &MenuFrame::OnLocked);
    OnUpdateCommandUI(kLocked, &MenuFrame::OnUpdateLocked);
    OnCommandId(kMark, &MenuFrame::OnMark);
    OnUpdateCommandUI(kMark, &MenuFrame::OnUpdateMark);
    OnCommandId(kInner, &MenuFrame::OnRun);
  }
  int runs = 0;
  int lockedRuns = 0;
  bool unlocked = false;
  bool marked = true;

 private:
  void OnRun() { ++runs; }
  void OnLocked() { ++lockedRuns; }
  void OnUpdateLocked(CCmdUI* ui) { ui->Enable(unlocked ? TRUE : FALSE); }
  void OnMark() { marked = !marked; }
  void OnUpdateMark(CCmdUI* ui) { ui->SetCheck(marked ? 1 : 0); }
};

// GTK's own geometry of the menu widgets (the toolkit is loaded already).
struct GtkGeometry {
  struct Allocation { int x, y, width, height; };
  void (*allocation)(void*, Allocation*) = nullptr;
  void* (*window)(void*) = nullptr;
  int (*origin)(void*, int*, int*) = nullptr;
  int (*mapped)(void*) = nullptr;
  GtkGeometry() {
    allocation = reinterpret_cast<void (*)(void*, Allocation*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    window = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    origin = reinterpret_cast<int (*)(void*, int*, int*)>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    mapped = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  }
  bool ok() const { return allocation && window && origin && mapped; }
  // The screen point at the middle of a widget.
  wxPoint Centre(void* widget) const {
    Allocation a{};
    allocation(widget, &a);
    int x = 0, y = 0;
    if (void* w = window(widget)) origin(w, &x, &y);
    return wxPoint(x + a.x + a.width / 2, y + a.y + a.height / 2);
  }
};

class MenuBarTest : public lumareth::wx::testing::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    RegisterTestMenu();
  }

  // Makes the frame, shows it and waits until it is on screen.
  void Open(MenuFrame& frame) {
    ASSERT_TRUE(frame.LoadFrame(kMenuId, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
    frame.MoveWindow(20, 20, 500, 300);
    frame.ShowWindow(SW_SHOW);
    wxWindow* w = backend_->Widget(&frame);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitFor([&] { return w->IsShownOnScreen(); }));
    Settle(150);  // mapped and drawn
  }
  wxMenuBar* Bar(MenuFrame& frame) {
    auto* f = dynamic_cast<wxFrame*>(backend_->Widget(&frame));
    return f ? f->GetMenuBar() : nullptr;
  }
};

TEST_F(MenuBarTest, MenuBarShowsTheFramesMenuAsGiven) {
  MenuFrame frame;
  ASSERT_NO_FATAL_FAILURE(Open(frame));
  wxMenuBar* bar = Bar(frame);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsShownOnScreen());
  ASSERT_EQ(bar->GetMenuCount(), 2u);
  EXPECT_EQ(bar->GetMenuLabel(0), wxString::FromUTF8("ﾌｧｲﾙ(&F)"));
  EXPECT_EQ(bar->GetMenuLabel(1), wxString::FromUTF8("表示"));
  wxMenu* file = bar->GetMenu(0);
  ASSERT_EQ(file->GetMenuItemCount(), 5u);
  const wxMenuItemList& items = file->GetMenuItems();
  EXPECT_EQ(items[0]->GetItemLabel(), wxString::FromUTF8("実行(&R)"));
  EXPECT_TRUE(items[1]->IsSeparator());
  EXPECT_EQ(items[2]->GetItemLabel(), wxString::FromUTF8("鍵付き"));
  EXPECT_EQ(items[3]->GetItemLabel(), wxString::FromUTF8("印付き"));
  ASSERT_TRUE(items[4]->IsSubMenu());
  EXPECT_EQ(items[4]->GetItemLabel(), wxString::FromUTF8("その他"));
  ASSERT_EQ(items[4]->GetSubMenu()->GetMenuItemCount(), 1u);
  EXPECT_EQ(items[4]->GetSubMenu()->GetMenuItems()[0]->GetItemLabel(), wxString::FromUTF8("内側"));

  // The frame's client area is the layer's client rectangle, below the bar.
  CRect client;
  frame.GetClientRect(&client);
  EXPECT_EQ(backend_->Widget(&frame)->GetClientSize(), wxSize(client.Width(), client.Height()));
  EXPECT_GE(backend_->Widget(&frame)->ClientToScreen(wxPoint(0, 0)).y, bar->GetScreenPosition().y + bar->GetSize().y);
}

TEST_F(MenuBarTest, PopupOpenedWithTheMouseShowsTheStatesAndSendsTheChosenCommand) {
  GtkGeometry gtk;
  ASSERT_TRUE(gtk.ok());
  MenuFrame frame;
  ASSERT_NO_FATAL_FAILURE(Open(frame));
  wxMenu* file = Bar(frame)->GetMenu(0);
  auto item = [&](std::size_t i) { return file->GetMenuItems()[i]; };

  // Open ﾌｧｲﾙ with a click on its title.
  ClickAt(gtk.Centre(file->m_owner));
  ASSERT_TRUE(WaitFor([&] { return gtk.mapped(file->m_menu) != 0; })) << "the pop-up opened";
  Settle(100);
  EXPECT_TRUE(item(0)->IsEnabled()) << "実行 has a handler and no update handler";
  EXPECT_FALSE(item(0)->IsCheckable()) << "an item without a check mark shows no box";
  EXPECT_FALSE(item(2)->IsEnabled()) << "the update handler disables 鍵付き";
  EXPECT_TRUE(item(3)->IsEnabled());
  EXPECT_TRUE(item(3)->IsCheckable() && item(3)->IsChecked()) << "the update handler checks 印付き";
  EXPECT_EQ(item(3)->GetItemLabel(), wxString::FromUTF8("印付き"));

  // A click on the disabled item does nothing; one on 実行 runs it once.
  ClickAt(gtk.Centre(item(2)->GetMenuItem()));
  Settle(100);
  EXPECT_TRUE(gtk.mapped(file->m_menu) != 0) << "a disabled item keeps the pop-up open";
  ClickAt(gtk.Centre(item(0)->GetMenuItem()));
  ASSERT_TRUE(WaitFor([&] { return frame.runs == 1; })) << "the chosen item reached the layer's handler";
  Settle(50);
  EXPECT_EQ(frame.runs, 1);
  EXPECT_EQ(frame.lockedRuns, 0);
  EXPECT_FALSE(gtk.mapped(file->m_menu)) << "the pop-up closed";

  // 印付き chosen: the check mark goes, and the next opening shows that.
  ClickAt(gtk.Centre(file->m_owner));
  ASSERT_TRUE(WaitFor([&] { return gtk.mapped(file->m_menu) != 0; }));
  Settle(100);
  ClickAt(gtk.Centre(item(3)->GetMenuItem()));
  ASSERT_TRUE(WaitFor([&] { return !frame.marked; }));
  ClickAt(gtk.Centre(file->m_owner));
  ASSERT_TRUE(WaitFor([&] { return gtk.mapped(file->m_menu) != 0; }));
  Settle(100);
  EXPECT_FALSE(item(3)->IsCheckable() && item(3)->IsChecked()) << "an unchecked item shows no mark";
  EXPECT_EQ(item(3)->GetItemLabel(), wxString::FromUTF8("印付き"));
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return !gtk.mapped(file->m_menu); }));
  EXPECT_EQ(frame.runs, 1);
}

TEST_F(MenuBarTest, ChosenItemGoesThroughTheLayersUpdateHandlerWhenItArrives) {
  MenuFrame frame;
  ASSERT_NO_FATAL_FAILURE(Open(frame));
  wxWindow* w = backend_->Widget(&frame);
  wxMenu* file = Bar(frame)->GetMenu(0);
  wxMenuItem* locked = file->GetMenuItems()[2];
  wxMenuItem* inner = file->GetMenuItems()[4]->GetSubMenu()->GetMenuItems()[0];
  auto choose = [&](wxMenuItem* item) {
    // What the toolkit sends when an item is activated.
    wxCommandEvent chosen(wxEVT_MENU, item->GetId());
    chosen.SetEventObject(file);
    w->GetEventHandler()->ProcessEvent(chosen);
  };
  // The widget may show an item enabled that the layer has disabled since.
  choose(locked);
  Settle(50);
  EXPECT_EQ(frame.lockedRuns, 0) << "the update handler refuses it at dispatch time";
  frame.unlocked = true;
  choose(locked);
  ASSERT_TRUE(WaitFor([&] { return frame.lockedRuns == 1; }));
  choose(inner);
  ASSERT_TRUE(WaitFor([&] { return frame.runs == 1; })) << "an item of a sub-menu";
  Settle(30);
  EXPECT_EQ(frame.lockedRuns, 1);
  EXPECT_EQ(frame.runs, 1);
}

}  // namespace

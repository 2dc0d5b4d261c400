/*
 * Tests command routing. A WM_COMMAND sent to the frame is offered to the active view, then its
 * document, then the frame, then the application, and the first matching handler runs. It does not
 * run if an update handler for that id disables it at dispatch time. Handlers record in g_log what
 * ran. The file also covers the states reported for single queries and popup menus, exact
 * accelerator matching, and file and colour dialogs that answer from the driver's scripted queues
 * and record each request.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/driver.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/frame.h"

namespace {

using lumareth::headless::Driver;
using namespace lumareth::ui;

std::vector<std::string> g_log;

class Doc : public CDocument {
 public:
  Doc() {
    // One handler covers 32803..32810 and receives the id. The update handler enables the whole
    // range only once hasImage is set.
    OnCommandRange(32803, 32810, &Doc::OnEffect);
    OnUpdateCommandUIRange(32803, 32810, &Doc::OnUpdateEffect);
    OnCommandId(32776, &Doc::OnEmptyCommand);
    OnCommandId(40001, &Doc::OnShared);
    OnCommandId(40002, &Doc::OnFails);
  }
  bool hasImage = false;
  void OnEffect(UINT id) { g_log.push_back("doc effect " + std::to_string(id)); }
  void OnUpdateEffect(CCmdUI* ui) { ui->Enable(hasImage); }
  void OnEmptyCommand() { g_log.push_back("doc empty"); }
  void OnShared() { g_log.push_back("doc shared"); }
  // Throws, so the test can check that the error ends the command and its message reaches a
  // message box.
  void OnFails() { throw std::runtime_error("ファイルを開けませんでした。"); }
};

class View : public CView {
 public:
  View() { OnCommandId(40003, &View::OnOwn); }
  void OnOwn() { g_log.push_back("view own"); }
};

class Frame : public CFrameWnd {
 public:
  Frame() {
    OnCommandId(40001, &Frame::OnShared);
    OnCommandId(40004, &Frame::OnOwn);
    OnUpdateCommandUI(40004, &Frame::OnUpdateOwn);
    // An update handler with no command handler for the same id.
    OnUpdateCommandUI(40005, &Frame::OnUpdateNoHandler);
  }
  bool busy = false;
  void OnShared() { g_log.push_back("frame shared"); }
  void OnOwn() { g_log.push_back("frame own"); }
  void OnUpdateOwn(CCmdUI* ui) {
    ui->Enable(!busy);
    ui->SetCheck(1);
  }
  void OnUpdateNoHandler(CCmdUI*) {}
};

class App : public CWinApp {
 public:
  App() { OnCommandId(57664, &App::OnAbout); }
  void OnAbout() { g_log.push_back("app about"); }
};

TEST(Commands, RouteViewDocumentFrameApplicationAndDropDisabled) {
  Driver driver;
  App app;
  Doc doc;
  View view;
  Frame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 480), &frame, 59648));
  view.m_pDocument = &doc;
  // Routing starts at the active view, and m_pDocument links it to the document that is asked
  // next.
  frame.SetActiveView(&view);
  g_log.clear();

  struct Case { UINT id; std::vector<std::string> expected; } cases[] = {
      {32803, {}},                          // disabled by its update handler: dropped
      {40003, {"view own"}},
      {40001, {"doc shared"}},              // the document comes before the frame
      {40004, {"frame own"}},
      {57664, {"app about"}},
      {32776, {"doc empty"}},               // no update handler: enabled
      {40005, {}},                          // an update handler but no command: nothing
      {49999, {}},                          // nobody knows it
  };
  for (const Case& c : cases) {
    g_log.clear();
    // wParam carries only the id, so the notification code is 0.
    frame.SendMessage(WM_COMMAND, c.id, 0);
    EXPECT_EQ(g_log, c.expected) << c.id;
  }
  doc.hasImage = true;
  g_log.clear();
  // ExecuteCommand returns true when a handler ran: 32810 is inside the range, which is now
  // enabled.
  EXPECT_TRUE(frame.ExecuteCommand(32810));
  EXPECT_EQ(g_log, std::vector<std::string>{"doc effect 32810"});
  frame.busy = true;
  // With busy set, OnUpdateOwn disables 40004, so nothing runs and the result is false.
  EXPECT_FALSE(frame.ExecuteCommand(40004)) << "asked at dispatch time, not when the menu was drawn";

  CommandState s = QueryCommandState(frame, 40004);
  EXPECT_FALSE(s.enabled);
  // The check state comes from the same update handler and does not depend on the enable state.
  EXPECT_EQ(s.check, 1);
  EXPECT_FALSE(QueryCommandState(frame, 49999).enabled) << "no handler at all counts as disabled";

  // An error inside a handler ends it and is reported.
  frame.ExecuteCommand(40002);
  EXPECT_EQ(driver.messageBoxes().Texts(), std::vector<std::string>{"ファイルを開けませんでした。"});

  // Menus as data and their update states.
  MenuItem popup = POPUP("設定", {MENUITEM("全画像を○にする", 40004), SEPARATOR(), MENUITEM("About", 57664)});
  // One state per item, the separator included. Item 0 is disabled because busy is still true, and
  // the About item is enabled by the application's handler.
  std::vector<CommandState> states = UpdatePopup(frame, popup);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_FALSE(states[0].enabled);
  EXPECT_TRUE(states[2].enabled);
}

TEST(Commands, AcceleratorsMatchKeyAndModifiersExactly) {
  std::vector<Accelerator> table = {{FVIRTKEY | FCONTROL, 'O', 57601}, {FVIRTKEY, VK_F6, 57680},
                                    {FVIRTKEY | FSHIFT, VK_F6, 57681}};
  // As the table entries show, the first flag stands for Control and the second for Shift. A key
  // matches only an entry whose modifiers are exactly the same, so 'O' without Control gives 0.
  EXPECT_EQ(TranslateAccelerator(table, 'O', true, false, false), 57601u);
  EXPECT_EQ(TranslateAccelerator(table, 'O', false, false, false), 0u);
  EXPECT_EQ(TranslateAccelerator(table, VK_F6, false, false, false), 57680u);
  EXPECT_EQ(TranslateAccelerator(table, VK_F6, false, true, false), 57681u);
}

TEST(CommonDialogs, ScriptedAnswersRecordWhatWasAsked) {
  Driver driver;
  CWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  AfxSetMainWnd(&main);
  // The next DoModal uses the queued answer, whatever default name and filter it offers.
  driver.fileDialogs().QueueOk("/photos/名称未設定.jpg");
  CFileDialog save(FALSE, ".bmp", "名称未設定", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   "bmpファイル|*.bmp|Jpegファイル(*.jpg)|*.jpg||");
  EXPECT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), "/photos/名称未設定.jpg");
  // The extension and the title come from the returned path, not the default ".bmp". The extension
  // is given without its dot, and the title without the extension.
  EXPECT_EQ(save.GetFileExt(), "jpg");
  EXPECT_EQ(save.GetFileTitle(), "名称未設定");
  ASSERT_EQ(driver.fileDialogs().Requests().size(), 1u);
  const FileDialogRequest& r = driver.fileDialogs().Requests()[0];
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.defaultExt, ".bmp");
  EXPECT_EQ(r.fileName, "名称未設定");
  EXPECT_EQ(r.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  EXPECT_EQ(r.filter, "bmpファイル|*.bmp|Jpegファイル(*.jpg)|*.jpg||");
  CFileDialog open(TRUE);
  // With nothing queued, DoModal cancels and leaves the path empty.
  EXPECT_EQ(open.DoModal(), IDCANCEL) << "nothing queued: cancelled";
  EXPECT_EQ(open.GetPathName(), "");

  driver.colorDialogs().QueueOk(RGB(10, 20, 30));
  CColorDialog white(0xFFFFFF, CC_FULLOPEN);
  EXPECT_EQ(white.DoModal(), IDOK);
  EXPECT_EQ(white.GetColor(), RGB(10, 20, 30));
  driver.colorDialogs().QueueCancel();
  CColorDialog black(0, CC_FULLOPEN);
  EXPECT_EQ(black.DoModal(), IDCANCEL);
  // Cancelled, the dialog keeps its initial colour of 0.
  EXPECT_EQ(black.GetColor(), 0u);
  ASSERT_EQ(driver.colorDialogs().Requests().size(), 2u);
  // A nonzero initial colour adds CC_RGBINIT to the flags; the black dialog's zero initial colour
  // does not.
  EXPECT_EQ(driver.colorDialogs().Requests()[0].flags, CC_FULLOPEN | CC_RGBINIT);
  EXPECT_EQ(driver.colorDialogs().Requests()[0].initial, 0xFFFFFFu);
  EXPECT_EQ(driver.colorDialogs().Requests()[1].flags, CC_FULLOPEN) << "black is not marked as chosen";
  // The modal dialogs leave the main window enabled once they return.
  EXPECT_TRUE(main.IsWindowEnabled());
}

}  // namespace

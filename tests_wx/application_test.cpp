// The application itself on the desktop backend, started as the program
// starts it (InstallDesktopBackend, then the application object): its main
// window with menu bar, lists and panes on screen, a folder of photographs
// opened through the menu with the file dialog answered by the test, the
// right pane's page shown by the web view, and the close box ending the
// application's loop.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#if LUMARETH_HAVE_WEBVIEW
#include <wx/webview.h>
#endif

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "app/resize_panes.h"
#include "app/tessaly_app.h"
#include "codec/ik5.h"
#include "document/tessaly_doc.h"
#include "platform/ui/common_dialogs.h"
#include "platform/wx/backend.h"
#include "platform/wx/desktop.h"
#include "res/resource.h"
#include "tests_wx/wx_test_util.h"

namespace {

using namespace lumareth::wx::testing;
using lumareth::wx::WxBackend;

class TestApp : public CTessalyApp {
 public:
  bool exited = false;
  int ExitInstance() override {
    exited = true;
    return CTessalyApp::ExitInstance();
  }
};

// The file dialog, answered with one path.
class AnsweredFileDialog : public lumareth::ui::FileDialogService {
 public:
  std::string answer;
  int shown = 0;
  lumareth::ui::FileDialogAnswer Show(const lumareth::ui::FileDialogRequest&,
                                      const std::function<void(const std::string&)>&) override {
    ++shown;
    lumareth::ui::FileDialogAnswer a;
    a.result = IDOK;
    a.path = answer;
    return a;
  }
};

// A JPEG file of one colour.
void WriteJpeg(const std::string& path, int width, int height, BYTE r, BYTE g, BYTE b) {
  const Ik5Table& lib = Ik5Builtin();
  HGLOBAL dib = lib.IK5CreateImage(width, height, 24, r, g, b);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(lib.IK5JpegFileSave(path.c_str(), dib, 0, 95), 0) << path;
  lib.IK5FreeMemory(dib);
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InstallDesktopBackend());
    lumareth::ui::ClearQuitRequest();
    backend_ = WxBackend::Active();
    ASSERT_NE(backend_, nullptr);
    app_ = std::make_unique<TestApp>();
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(g_pMainFrame, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Shown(g_pMainFrame); }));
    Settle(200);  // mapped, maximised and laid out
  }
  void TearDown() override {
    if (app_ && g_pMainFrame) {
      // A case that failed half-way still ends the application.
      if (wxWindow* w = backend_->Widget(g_pMainFrame)) w->Close();
      RunUntilEnd();
    }
    app_.reset();
    Settle(20);
  }

  bool Shown(const CWnd* wnd) {
    wxWindow* w = wnd ? backend_->Widget(wnd) : nullptr;
    return w && w->IsShownOnScreen();
  }

  // The application's own loop, until it ends (or a rescue after a bound,
  // which the case then reports).
  int RunUntilEnd() {
    wxTimer rescue;
    rescue.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      rescued_ = true;
      PostQuitMessage(99);
      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->WakeUp();
    });
    rescue.StartOnce(20000);
    int rc = app_->Run();
    rescue.Stop();
    return rc;
  }

  // Chooses an item of the main window's menu bar as the toolkit does.
  void ChooseMenuItem(std::size_t menu, std::size_t item) {
    auto* frame = dynamic_cast<wxFrame*>(backend_->Widget(g_pMainFrame));
    ASSERT_NE(frame, nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenuItem* chosen = bar->GetMenu(menu)->GetMenuItems()[item];
    wxCommandEvent event(wxEVT_MENU, chosen->GetId());
    event.SetEventObject(bar->GetMenu(menu));
    frame->GetEventHandler()->ProcessEvent(event);
  }

  WxBackend* backend_ = nullptr;
  std::unique_ptr<TestApp> app_;
  bool rescued_ = false;
};

TEST_F(ApplicationTest, MainWindowShowsMenuListsAndPanesAndEndsWithItsCloseBox) {
  CMainFrame* frame = g_pMainFrame;
  auto* top = dynamic_cast<wxFrame*>(backend_->Widget(frame));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(frame->GetWindowText(), "Lumareth");
  EXPECT_EQ(top->GetTitle(), "Lumareth");
  EXPECT_TRUE(top->IsMaximized());
  CRect client;
  frame->GetClientRect(&client);
  EXPECT_EQ(top->GetClientSize(), wxSize(client.Width(), client.Height())) << "the layer has the size on screen";

  // The menu bar: the main window's menu as the resources give it.
  const lumareth::ui::Menu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  wxMenuBar* bar = top->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsShownOnScreen());
  ASSERT_EQ(bar->GetMenuCount(), menu->items.size());
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    EXPECT_EQ(bar->GetMenuLabel(i), wxString::FromUTF8(menu->items[i].text));
    EXPECT_EQ(bar->GetMenu(i)->GetMenuItemCount(), menu->items[i].popup.size());
  }

  // Both lists and both panes, each with its widget on screen.
  for (CListBox* list : {frame->LeftList(), frame->RightList()}) {
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Shown(list));
    EXPECT_NE(dynamic_cast<wxListBox*>(backend_->Widget(list)), nullptr);
  }
  for (CReSizePane* pane : std::initializer_list<CReSizePane*>{g_pLeftPane, g_pRightPane}) {
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(Shown(pane));
    CRect r;
    pane->GetClientRect(&r);
    EXPECT_GT(r.Width(), 100);
    EXPECT_GT(r.Height(), 100);
    EXPECT_EQ(backend_->Widget(pane)->GetClientSize(), wxSize(r.Width(), r.Height()));
#if LUMARETH_HAVE_WEBVIEW
    wxWindow* page = backend_->PageWidget(pane);
    ASSERT_NE(page, nullptr) << "the pane shows its page in a web view";
    EXPECT_TRUE(page->IsShownOnScreen());
#endif
  }

  // The window manager's close box ends the loop; the application cleans up.
  wxTheApp->CallAfter([this] {
    if (wxWindow* w = backend_->Widget(g_pMainFrame)) w->Close();
  });
  int rc = RunUntilEnd();
  EXPECT_FALSE(rescued_) << "the close ended the loop";
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(app_->exited) << "ExitInstance ran";
  EXPECT_EQ(g_pMainFrame, nullptr);
  Settle(50);
  for (wxWindow* w : wxTopLevelWindows) EXPECT_FALSE(w->IsShown()) << w->GetLabel();
}

TEST_F(ApplicationTest, RightPaneShowsThePictureOfTheSourceOpenedThroughTheMenu) {
  char pattern[] = "/tmp/lumareth-photos-XXXXXX";
  const char* made = mkdtemp(pattern);
  ASSERT_NE(made, nullptr);
  std::string folder = made;
  ASSERT_NO_FATAL_FAILURE(WriteJpeg(folder + "/a.jpg", 64, 48, 30, 160, 60));
  ASSERT_NO_FATAL_FAILURE(WriteJpeg(folder + "/b.jpg", 320, 240, 200, 40, 40));
  ASSERT_NO_FATAL_FAILURE(WriteJpeg(folder + "/c.jpg", 64, 48, 40, 40, 200));

  AnsweredFileDialog files;
  files.answer = folder + "/b.jpg";
  lumareth::ui::FileDialogService* desktopFiles = &lumareth::ui::FileDialogs();
  lumareth::ui::SetFileDialogService(&files);

#if LUMARETH_HAVE_WEBVIEW
  auto* page = dynamic_cast<wxWebView*>(backend_->PageWidget(g_pRightPane));
  ASSERT_NE(page, nullptr);
  int loads = 0;
  page->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& e) {
    ++loads;
    e.Skip();
  });
  // The blank page of the start is shown first.
  ASSERT_TRUE(WaitFor([&] { return !page->IsBusy(); }, 15000));
  Settle(100);
  loads = 0;
#endif

  // ﾌｧｲﾙ → 編集元フォルダを開く.
  const lumareth::ui::Menu* menu = g_pMainFrame->GetMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items[0].popup[0].id, static_cast<UINT>(ID_OPEN_SOURCE_FOLDER));
  ASSERT_NO_FATAL_FAILURE(ChooseMenuItem(0, 0));
  ASSERT_TRUE(WaitFor([&] { return g_pMainFrame->GetRightListCount() == 3; }));
  lumareth::ui::SetFileDialogService(desktopFiles);
  EXPECT_EQ(files.shown, 1);
  EXPECT_EQ(g_pMainFrame->GetRightListCurSel(), 1) << "the file chosen is selected";
  auto* rows = dynamic_cast<wxListBox*>(backend_->Widget(g_pMainFrame->RightList()));
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(WaitFor([&] { return rows->GetCount() == 3 && rows->GetSelection() == 1; }));
  EXPECT_NE(rows->GetString(1).utf8_string().find("b.jpg"), std::string::npos);

#if LUMARETH_HAVE_WEBVIEW
  // The web view has loaded the pane's page (again: the same file rewritten).
  const wxString address = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(g_pRightPane->pagePath)));
  ASSERT_TRUE(WaitFor([&] { return loads > 0 && !page->IsBusy(); }, 15000)) << "no load of the new page";
  EXPECT_EQ(page->GetCurrentURL(), address);
  // The page holds the picture, and the picture has loaded. The blank page
  // has the same address, and on a busy machine its own load can be the one
  // counted above: wait for the content, not for the first load.
  wxString images;
  auto pictureLoaded = [&] {
    images.clear();
    return page->RunScript("document.images.length + ' ' + (document.images.length ? "
                           "document.images[0].naturalWidth + 'x' + document.images[0].naturalHeight : '')",
                           &images) &&
           images == "1 320x240";
  };
  EXPECT_TRUE(WaitFor(pictureLoaded, 15000)) << "the page shows: " << images.utf8_string();

  // On screen the pane shows the picture, fitted to the pane's width less
  // room for a scroll bar (17 pixels) in its own proportions, where a blank
  // page was.
  CRect pane;
  g_pRightPane->GetClientRect(&pane);
  ASSERT_GT(pane.Height() * 320, pane.Width() * 240) << "the pane is taller than the picture: its width limits";
  const long width = pane.Width() - 17;
  const long expected = width * (width * 240 / 320);
  auto redPixels = [&] {
    wxImage shown = ScreenPixels(page);
    long red = 0;
    for (int y = 0; y < shown.GetHeight(); ++y)
      for (int x = 0; x < shown.GetWidth(); ++x)
        if (std::abs(shown.GetRed(x, y) - 200) <= 12 && std::abs(shown.GetGreen(x, y) - 40) <= 12 &&
            std::abs(shown.GetBlue(x, y) - 40) <= 12)
          ++red;
    return red;
  };
  long red = 0;
  EXPECT_TRUE(WaitFor([&] { return (red = redPixels()) >= expected * 95 / 100; }, 10000))
      << "pixels of the picture's colour: " << red << " of " << expected;
  EXPECT_LE(red, expected * 105 / 100);
#endif

  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

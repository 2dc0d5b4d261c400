// The program entry on a virtual display: the start-up makes and shows a
// main window, the window manager's close box closes it (through WM_CLOSE),
// the loop ends because the main window is gone, and the shut-down's result
// is the exit code.
#include <wx/app.h>
#include <wx/toplevel.h>

#include <cstdio>
#include <memory>

#include "platform/ui/window.h"
#include "platform/wx/backend.h"
#include "platform/wx/desktop.h"

namespace {

class MainWindow : public CWnd {
 public:
  bool destroyed = false;
  void OnDestroy() override {
    destroyed = true;
    CWnd::OnDestroy();
  }
};

}  // namespace

int DesktopEntryCheck(int argc, char** argv) {
  auto main = std::make_unique<MainWindow>();
  bool shown = false;
  bool closeAsked = false;
  int rc = lumareth::wx::RunDesktop(
      argc, argv,
      [&] {
        if (!main->CreateEx(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480), nullptr)) return false;
        AfxSetMainWnd(main.get());
        main->ShowWindow(SW_SHOW);
        auto* backend = lumareth::wx::WxBackend::Active();
        wxWindow* w = backend ? backend->Widget(main.get()) : nullptr;
        shown = w && w->IsShown() && static_cast<wxTopLevelWindow*>(w)->GetTitle() == "Lumareth";
        wxTheApp->CallAfter([&] {
          closeAsked = true;
          if (auto* b = lumareth::wx::WxBackend::Active())
            if (wxWindow* widget = b->Widget(main.get())) widget->Close();
        });
        return true;
      },
      [&] { return main->destroyed ? 7 : 3; });
  std::printf("entry: shown %d, close asked %d, exit code %d\n", shown, closeAsked, rc);
  bool ok = shown && closeAsked && rc == 7;
  std::puts(ok ? "desktop entry: PASS" : "desktop entry: FAIL");
  return ok ? 0 : 1;
}

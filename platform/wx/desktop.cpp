/*
 * Starts the toolkit in one of two ways and ties the wx backend and the desktop services to its
 * lifetime. RunDesktop hands control to a wxApp subclass. Its OnInit builds the backend and
 * services, runs the application's start-up and pumps the layer's queue once. It then either
 * finishes at once or installs an idle check that ends the main loop on a quit request or a
 * missing main window. InstallDesktopBackend instead keeps an activated outermost event loop, the
 * backend and the services in a global, torn down at process exit.
 */
#include "platform/wx/desktop.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/wx/backend.h"
#include "platform/wx/services.h"
#include "platform/ui/window.h"

namespace lumareth::wx {
namespace {

// The exit code lives outside the app object so RunDesktop can still read it after wxEntryCleanup
// has deleted the app; it stays 1 unless Finish ran.
struct Outcome {
  int exitCode = 1;
};

class DesktopApp : public wxApp {
 public:
  DesktopApp(std::function<bool()> startUp, std::function<int()> shutDown, Outcome& outcome)
      : startUp_(std::move(startUp)), shutDown_(std::move(shutDown)), outcome_(outcome) {}

  bool OnInit() override {
    // The program reads its own arguments; the toolkit's parser is not used.
    SetExitOnFrameDelete(false);
    SetAppName("Lumareth");
    backend_ = std::make_unique<WxBackend>();
    services_ = std::make_unique<DesktopServices>();
    // A missing start-up function counts as a failed start.
    bool ok = startUp_ ? startUp_() : false;
    // Delivers whatever start-up posted, so a quit it requested or a main window it destroyed is
    // seen by the check below.
    backend_->Pump();
    // Returning false makes RunDesktop skip OnRun and OnExit, so Finish must run here.
    if (!ok || ui::QuitRequested() || !AfxGetMainWnd()) {
      Finish();
      return false;
    }
    backend_->SetIdleCheck([this] {
      // exiting_ keeps later idle passes from calling ExitMainLoop again while the loop winds
      // down.
      if (!exiting_ && (ui::QuitRequested() || !AfxGetMainWnd())) {
        exiting_ = true;
        ExitMainLoop();
      }
    });
    return true;
  }

  int OnExit() override {
    Finish();
    return wxApp::OnExit();
  }

 private:
  // Reachable from both OnInit and OnExit; finished_ makes shutDown run once. The idle check is
  // cleared first, and the window system is reset while the services and backend are still
  // installed.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    if (backend_) backend_->SetIdleCheck(nullptr);
    outcome_.exitCode = shutDown_ ? shutDown_() : 0;
    ui::ResetWindowSystem();
    services_.reset();
    backend_.reset();
  }

  std::function<bool()> startUp_;
  std::function<int()> shutDown_;
  Outcome& outcome_;
  std::unique_ptr<WxBackend> backend_;
  std::unique_ptr<DesktopServices> services_;
  bool exiting_ = false;
  bool finished_ = false;
};

}  // namespace

int RunDesktop(int argc, char** argv, std::function<bool()> startUp, std::function<int()> shutDown) {
  // WebKit's accelerated compositing shows blank pages on displays without
  // GL (virtual displays, remote sessions).
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  Outcome outcome;
  // The toolkit's own complaints go to the terminal, never into a window.
  wxLog::SetActiveTarget(new wxLogStderr);
  wxApp::SetInstance(new DesktopApp(std::move(startUp), std::move(shutDown), outcome));
  int toolkitArgc = argc > 0 ? 1 : 0;  // the toolkit sees only the program name
  if (!wxEntryStart(toolkitArgc, argv)) {
    std::fprintf(stderr, "Lumareth: the display could not be opened (is DISPLAY or WAYLAND_DISPLAY set?).\n");
    return 1;
  }
  if (wxTheApp->CallOnInit()) {
    wxTheApp->OnRun();
    // OnExit runs Finish, so shutDown's result is in outcome before wxEntryCleanup.
    wxTheApp->OnExit();
  }
  wxEntryCleanup();
  return outcome.exitCode;
}

}  // namespace lumareth::wx

namespace {

struct Installed {
  std::unique_ptr<lumareth::wx::WxBackend> backend;
  std::unique_ptr<lumareth::wx::DesktopServices> services;
  std::unique_ptr<wxGUIEventLoop> loop;
  std::unique_ptr<wxEventLoopActivator> active;
};
Installed* g_installed = nullptr;

// Registered with atexit: resets the window system, drops the services and backend, deactivates
// and deletes the loop, then cleans up the toolkit.
void Uninstall() {
  if (!g_installed) return;
  lumareth::ui::ResetWindowSystem();
  g_installed->services.reset();
  g_installed->backend.reset();
  g_installed->active.reset();
  g_installed->loop.reset();
  delete g_installed;
  g_installed = nullptr;
  wxEntryCleanup();
}

}  // namespace

bool InstallDesktopBackend() {
  // A second call changes nothing and reports success.
  if (g_installed) return true;
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
  wxLog::SetActiveTarget(new wxLogStderr);
  wxApp::SetInstance(new wxApp);
  // Static storage gives the toolkit a writable argv that lasts for the whole process.
  static char name[] = "lumareth";
  static char* args[] = {name, nullptr};
  int argc = 1;
  if (!wxEntryStart(argc, args)) {
    std::fprintf(stderr, "Lumareth: the display could not be opened (is DISPLAY or WAYLAND_DISPLAY set?).\n");
    return false;
  }
  wxTheApp->SetAppName("Lumareth");
  wxTheApp->SetExitOnFrameDelete(false);
  g_installed = new Installed;
  // An outermost loop, so that the toolkit's yields and idle work run
  // before the application's own loop waits for the first time.
  g_installed->loop = std::make_unique<wxGUIEventLoop>();
  g_installed->active = std::make_unique<wxEventLoopActivator>(g_installed->loop.get());
  g_installed->backend = std::make_unique<lumareth::wx::WxBackend>();
  g_installed->services = std::make_unique<lumareth::wx::DesktopServices>();
  std::atexit(Uninstall);
  return true;
}

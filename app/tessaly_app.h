// The application object: starts the program as the one instance, builds
// the document and main window, binds the imaging library, and carries the
// about box.
#pragma once

#include <string>

#include "platform/base/single_instance.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
};

class CTessalyApp : public CWinApp {
 public:
  CTessalyApp();
  ~CTessalyApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(long lCount) override;
  void OnAppAbout();

  // The current folder when the program started ("" when it could not be
  // read); the help page is looked up below it.
  std::string startFolder;
  // The display name: the main window's caption.
  static constexpr const char* kDisplayName = "Lumareth";
  // The name of the single-instance lock.
  static constexpr const char* kInstanceName = "lumareth";

  SingleInstance& Instance() { return instance_; }

 private:
  SingleInstance instance_{kInstanceName};
};

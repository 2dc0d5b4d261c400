// The desktop program's entry: starts the toolkit, installs the wx backend
// and the desktop services, runs `startUp` (the application's start: it makes
// and shows the main window; false ends the program), then the main loop
// until a quit request or until the main window is gone, then `shutDown`,
// whose result is the program's exit code. A display that cannot be opened
// ends the program at once with a message and exit code 1.
#pragma once

#include <functional>

namespace lumareth::wx {

int RunDesktop(int argc, char** argv, std::function<bool()> startUp, std::function<int()> shutDown);

}  // namespace lumareth::wx

// For a program whose application object runs its own message loop
// (CWinApp::Run waits through Backend::WaitForInput): starts the toolkit and
// installs the wx backend and the desktop services for the rest of the
// process. False, with a message, when no display can be opened.
bool InstallDesktopBackend();

#include <cstdio>
#include <string>
#include <vector>

#include "app/tessaly_app.h"
#include "platform/ui/window.h"

// Set by a desktop backend linked into the program: installs itself and
// returns true when a display can be used.
bool InstallDesktopBackend() __attribute__((weak));

int main(int argc, char** argv) {
  if (!InstallDesktopBackend || !InstallDesktopBackend()) {
    std::puts("Lumareth: no desktop display backend is built into this program yet,");
    std::puts("so its window cannot be shown. Run scripts/test.sh to build and run the tests,");
    std::puts("which drive the whole application without a display.");
    return 0;
  }
  CTessalyApp theApp;
  for (int i = 1; i < argc; ++i) theApp.m_arguments.push_back(argv[i]);
  if (!theApp.InitInstance()) return theApp.ExitInstance();
  return theApp.Run();
}

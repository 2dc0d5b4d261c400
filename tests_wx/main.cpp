// Entry of the desktop backend's tests. They need a display (the test
// registration runs them under xvfb-run); without one they fail at once.
//   lumareth_wx_tests                  the GoogleTest cases of the backend
//   lumareth_wx_tests --application    the application's cases, in a process
//                                      that starts the toolkit as the program does
//   lumareth_wx_tests --desktop-entry  the program entry's own check
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int DesktopEntryCheck(int argc, char** argv);

namespace {

// Every run gets its own configuration, cache and runtime folders.
void PrivateFolders() {
  char pattern[] = "/tmp/lumareth-wx-test-XXXXXX";
  if (const char* dir = mkdtemp(pattern)) {
    std::string d = dir;
    setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (d + "/cache").c_str(), 1);
    std::string runtime = d + "/runtime";
    if (mkdir(runtime.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
}

// A failed toolkit assertion is a test failure, never a dialog that waits.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  std::fprintf(stderr, "toolkit assertion %s:%d %s: %s %s\n", file.utf8_str().data(), line, func.utf8_str().data(),
               cond.utf8_str().data(), msg.utf8_str().data());
  ADD_FAILURE() << "toolkit assertion: " << cond.utf8_string() << " " << msg.utf8_string();
}

// The application's cases start the toolkit themselves: they run only in
// their own process.
constexpr const char* kApplicationCases = "ApplicationTest.*";

void LeaveOut(const char* cases) {
  std::string filter = ::testing::GTEST_FLAG(filter);
  if (filter.find('-') == std::string::npos)
    filter += std::string("-") + cases;
  else
    filter += std::string(":") + cases;
  ::testing::GTEST_FLAG(filter) = filter;
}

}  // namespace

int main(int argc, char** argv) {
  PrivateFolders();
  setenv("NO_AT_BRIDGE", "1", 1);
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--desktop-entry") return DesktopEntryCheck(argc, argv);
  if (mode == "--application") {
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(filter) = kApplicationCases;
    wxSetAssertHandler(FailOnAssert);
    return RUN_ALL_TESTS();
  }
  ::testing::InitGoogleTest(&argc, argv);
  LeaveOut(kApplicationCases);
  wxSetAssertHandler(FailOnAssert);
  wxApp::SetInstance(new wxApp);
  int toolkitArgc = 1;
  if (!wxEntryStart(toolkitArgc, argv)) {
    std::fprintf(stderr, "lumareth_wx_tests: no display could be opened; run under xvfb-run\n");
    return 1;
  }
  int rc = 0;
  {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    rc = RUN_ALL_TESTS();
  }
  wxEntryCleanup();
  return rc;
}

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/base/shell_open.h"
#include "support/temp_dir.h"

namespace {

// Puts a fake `xdg-open` first on PATH for the test's lifetime. The fake
// writes its argument count and each argument between brackets to a file,
// then renames the file into place, so a reader never sees half of it.
class FakeXdgOpen {
 public:
  FakeXdgOpen() {
    const std::string script = dir_.file("xdg-open");
    std::ofstream(script) << "#!/bin/sh\n"
                          << "out='" << dir_.file("args") << "'\n"
                          << "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; }"
                          << " > \"$out.part\"\n"
                          << "/bin/mv \"$out.part\" \"$out\"\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
    setenv("PATH", (dir_.path().string() + ":/usr/bin:/bin").c_str(), 1);
  }
  ~FakeXdgOpen() { setenv("PATH", saved_path_.c_str(), 1); }

  // What the fake recorded; empty if it has not run within a generous wait.
  std::string WaitForArguments() const {
    const std::string file = dir_.file("args");
    for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_{"lumareth-xdg"};
  std::string saved_path_;
};

TEST(XdgShellService, TargetArrivesAsOneLiteralArgument) {
  const std::string targets[] = {
      "/home/u/My Photos/out folder/",
      "/tmp/it's \"quoted\"; rm -rf ~ && echo $(touch PWNED) `touch PWNED2` > x | y",
      "https://example.org/a?b=1&c=2#frag",
      "/写真/ファイル 1.jpg",
  };
  for (const std::string& target : targets) {
    FakeXdgOpen fake;
    ASSERT_TRUE(XdgShellService().Open(target)) << target;
    EXPECT_EQ(fake.WaitForArguments(), "1\n[" + target + "]\n");
    EXPECT_FALSE(std::filesystem::exists(fake.dir().file("PWNED")));
    EXPECT_FALSE(std::filesystem::exists("PWNED"));
    EXPECT_FALSE(std::filesystem::exists("PWNED2"));
  }
}

TEST(XdgShellService, FailsWhenNothingCanBeStarted) {
  TempDir empty("lumareth-nopath");
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  setenv("PATH", empty.path().c_str(), 1);
  EXPECT_FALSE(XdgShellService().Open("/tmp"));
  setenv("PATH", saved.c_str(), 1);
}

TEST(XdgShellService, RefusesTargetsXdgOpenWouldMisread) {
  FakeXdgOpen fake;
  EXPECT_FALSE(XdgShellService().Open(""));
  EXPECT_FALSE(XdgShellService().Open("--help"));
  EXPECT_FALSE(XdgShellService().Open("-x"));
}

TEST(XdgShellService, ChildDoesNotInheritOurDescriptors) {
  FakeXdgOpen fake;
  // A descriptor without close-on-exec, as a lock file might be, on a number
  // the shell running the fake would not pick for itself.
  const int opened = open(fake.dir().file("lock").c_str(), O_CREAT | O_RDWR, 0600);
  ASSERT_GE(opened, 0);
  constexpr int kHeld = 200;
  ASSERT_EQ(dup2(opened, kHeld), kHeld);
  close(opened);
  // This fake reports whether it holds that descriptor.
  std::ofstream(fake.dir().file("xdg-open"), std::ios::trunc)
      << "#!/bin/sh\n"
      << "out='" << fake.dir().file("args") << "'\n"
      << "if [ -e /proc/$$/fd/" << kHeld << " ]; then echo held; else echo closed; fi > \"$out.part\"\n"
      << "/bin/mv \"$out.part\" \"$out\"\n";
  const bool started = XdgShellService().Open("/tmp");
  const std::string report = fake.WaitForArguments();
  close(kHeld);
  ASSERT_TRUE(started);
  EXPECT_EQ(report, "closed\n");
}

}  // namespace

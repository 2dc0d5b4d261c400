// The built program itself on the virtual display: it starts with private
// configuration, cache and runtime folders, puts up one window captioned
// "Lumareth" that asks to be maximised, and ends with exit code 0 and no X
// error when the window manager's close (WM_DELETE_WINDOW) reaches it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

// Start copies this process's environment from here, so the program sees everything the test
// runner has, apart from the three folder variables it replaces.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Room for a sanitizer build, which starts several times slower.
constexpr auto kStartTimeout = std::chrono::seconds(30);
// WaitEnd polls every 20 ms, so this allows about 500 checks between the close being sent and the
// program ending.
constexpr auto kExitTimeout = std::chrono::seconds(10);

// An unreadable or missing file gives an empty string, because the stream then yields no
// characters; this is how Errors() and Output() read what the program wrote.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A property of a window as bytes (8-bit) or 32-bit items; empty when absent.
std::vector<unsigned long> Property32(Display* d, Window w, Atom property, Atom type) {
  // Xlib hands format-32 items back as an array of longs, whatever the item size on the wire, so
  // they are read as unsigned long; other formats leave the result empty.
  std::vector<unsigned long> values;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads from offset 0 up to 1024 items and passes False for delete, so reading leaves the
  // property on the window for later checks.
  if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    auto* items = reinterpret_cast<unsigned long*>(data);
    values.assign(items, items + count);
  }
  // The buffer is freed whenever Xlib returned one, including when the format did not match and
  // nothing was copied.
  if (data) XFree(data);
  return values;
}

// The bytes are copied with their count, since the property value is not guaranteed to end in a
// null; only 8-bit properties produce text.
std::string PropertyText(Display* d, Window w, Atom property, Atom type) {
  std::string text;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &format, &count, &after, &data) ==
          Success &&
      data && format == 8)
    text.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return text;
}

// The program under test, started with its own folders; killed if still
// running when the test ends.
class Program {
 public:
  // The folder must already exist; Start makes its subfolders and output files inside it.
  explicit Program(const std::string& folder) : folder_(folder) {}
  // A failed assertion can leave the program running; SIGKILL followed by waitpid ends it and
  // reaps it so no process or window outlives the test.
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Each mkdir fails if the subfolder already exists, so Start works only once on a fresh folder.
  bool Start(const std::string& path) {
    for (const char* sub : {"config", "cache", "runtime"}) {
      std::string dir = folder_ + "/" + sub;
      if (mkdir(dir.c_str(), 0700) != 0) return false;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_CACHE_HOME=", 0) == 0 ||
          entry.rfind("XDG_RUNTIME_DIR=", 0) == 0)
        continue;
      env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + folder_ + "/config");
    env.push_back("XDG_CACHE_HOME=" + folder_ + "/cache");
    // The test runner's main set these variables for itself; dropping them above and appending
    // them here gives the program this test's folders instead.
    env.push_back("XDG_RUNTIME_DIR=" + folder_ + "/runtime");
    std::vector<char*> envp;
    // envp points into the strings in env, so env must stay alive and unchanged until posix_spawn
    // has returned.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout and stderr go to truncated files in the folder, which later assertions quote when
    // they fail.
    posix_spawn_file_actions_addopen(&actions, 1, (folder_ + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (folder_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child starts in the private folder; this call is a glibc extension.
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    // posix_spawn returns an error number instead of setting errno; pid_ is set only when it
    // succeeds.
    int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
  }

  // True once the program has ended (its status in `status`).
  bool Ended() {
    // Once reaped the pid is gone, so the cached flag keeps waitpid from being called on it again.
    if (exited_) return true;
    // With WNOHANG, waitpid returns 0 while the child still runs, and status_ is written only when
    // it returns the pid.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_;
  }
  // On timeout this returns false and leaves the process running, so the destructor kills it.
  bool WaitEnd(Clock::duration timeout) {
    auto end = Clock::now() + timeout;
    while (!Ended()) {
      if (Clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  pid_t Pid() const { return pid_; }
  int WaitStatus() const { return status_; }
  std::string Errors() const { return ReadAll(folder_ + "/stderr"); }
  std::string Output() const { return ReadAll(folder_ + "/stdout"); }

 private:
  std::string folder_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lumareth-program-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    folder_ = dir;
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "run under xvfb-run";
  }
  // The error_code overload keeps a failed removal from throwing during teardown.
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Passing False makes the server create the atom if it does not exist yet.
  Atom A(const char* name) { return XInternAtom(display_, name, False); }

  // The top-level windows of a process with this caption (a window manager,
  // when there is one, puts them into frames of its own).
  std::vector<Window> WindowsOf(pid_t pid, const std::string& caption) {
    std::vector<Window> found;
    Collect(DefaultRootWindow(display_), pid, caption, 0, found);
    return found;
  }
  // A window owned by pid is checked for its caption and not descended into; other windows are
  // searched until depth 2, so windows up to three levels below the root are examined, enough to
  // reach one inside a window manager's frame.
  void Collect(Window under, pid_t pid, const std::string& caption, int depth, std::vector<Window>& found) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, under, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
      Window w = children[i];
      std::vector<unsigned long> owner = Property32(display_, w, A("_NET_WM_PID"), XA_CARDINAL);
      if (owner.size() == 1 && static_cast<pid_t>(owner[0]) == pid) {
        std::string name = PropertyText(display_, w, A("_NET_WM_NAME"), A("UTF8_STRING"));
        // When _NET_WM_NAME is absent, the older WM_NAME in STRING encoding is tried.
        if (name.empty()) name = PropertyText(display_, w, XA_WM_NAME, XA_STRING);
        if (name == caption) found.push_back(w);
      } else if (depth < 2) {
        Collect(w, pid, caption, depth + 1, found);
      }
    }
    if (children) XFree(children);
  }
  // A parent equal to the root means no window manager has put the window into a frame.
  bool OnRoot(Window w) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent == root;
  }

  bool Viewable(Window w) {
    XWindowAttributes a{};
    // IsViewable needs the window and all its ancestors to be mapped, not the window alone.
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
  }

  // Only a request for both directions counts: a state holding just MAXIMIZED_VERT returns false.
  bool AsksMaximised(Window w) {
    std::vector<unsigned long> state = Property32(display_, w, A("_NET_WM_STATE"), XA_ATOM);
    bool vert = false, horz = false;
    for (unsigned long s : state) {
      if (s == A("_NET_WM_STATE_MAXIMIZED_VERT")) vert = true;
      if (s == A("_NET_WM_STATE_MAXIMIZED_HORZ")) horz = true;
    }
    return vert && horz;
  }

  std::string folder_;
  Display* display_ = nullptr;
};

TEST_F(ProgramTest, StartsMaximisedAsOneWindowAndEndsCleanlyOnTheWindowManagersClose) {
  Program program(folder_);
  ASSERT_TRUE(program.Start(LUMARETH_PROGRAM_PATH)) << LUMARETH_PROGRAM_PATH;

  // The main window comes up (and stays the only one so captioned).
  Window main = 0;
  auto deadline = Clock::now() + kStartTimeout;
  // At 50 ms per poll the 30 s timeout allows about 600 polls; an ended program stops the wait at
  // once rather than waiting out the deadline.
  while (Clock::now() < deadline && !program.Ended()) {
    std::vector<Window> windows = WindowsOf(program.Pid(), "Lumareth");
    if (windows.size() == 1 && Viewable(windows[0]) && AsksMaximised(windows[0])) {
      main = windows[0];
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(main, 0u) << "no maximised window captioned Lumareth; stderr:\n" << program.Errors();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // let it settle and paint
  // Checked again after the pause so a crash while painting shows here, together with its stderr.
  ASSERT_FALSE(program.Ended()) << "stderr:\n" << program.Errors();
  EXPECT_EQ(WindowsOf(program.Pid(), "Lumareth").size(), 1u);
  EXPECT_TRUE(AsksMaximised(main));

  if (OnRoot(main)) {
    // Without a window manager nobody maximises it: the program itself puts
    // the whole window, menu bar included, on the screen.
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(display_, main, &a));
    // Its parent is the root, so these coordinates are screen coordinates.
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, DisplayWidth(display_, DefaultScreen(display_)));
    EXPECT_EQ(a.height, DisplayHeight(display_, DefaultScreen(display_)));
  }

  // The window manager's close.
  Atom* protocols = nullptr;
  int count = 0;
  bool takesDelete = false;
  if (XGetWMProtocols(display_, main, &protocols, &count)) {
    for (int i = 0; i < count; ++i) takesDelete = takesDelete || protocols[i] == A("WM_DELETE_WINDOW");
    XFree(protocols);
  }
  ASSERT_TRUE(takesDelete) << "the window takes WM_DELETE_WINDOW";
  // Built the way a window manager builds it: message_type WM_PROTOCOLS, the protocol atom in l[0]
  // and a timestamp in l[1].
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = main;
  close.xclient.message_type = A("WM_PROTOCOLS");
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(A("WM_DELETE_WINDOW"));
  close.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, which is the
  // program.
  XSendEvent(display_, main, False, NoEventMask, &close);
  // Without the flush the request could still sit in Xlib's buffer while WaitEnd runs out its
  // time.
  XFlush(display_);

  ASSERT_TRUE(program.WaitEnd(kExitTimeout)) << "still running after the close; stderr:\n" << program.Errors();
  ASSERT_TRUE(WIFEXITED(program.WaitStatus())) << "ended by signal " << WTERMSIG(program.WaitStatus());
  EXPECT_EQ(WEXITSTATUS(program.WaitStatus()), 0) << "stderr:\n" << program.Errors();
  std::string errors = program.Errors();
  // Any of these texts in the program's stderr counts as an X error, even when the exit code is 0.
  for (const char* x : {"X Window System error", "BadDrawable", "BadWindow", "BadMatch", "BadPixmap", "BadGC",
                        "BadValue", "BadAccess", "BadAlloc"})
    EXPECT_EQ(errors.find(x), std::string::npos) << x << " in stderr:\n" << errors;
}

}  // namespace

// Helpers of the desktop backend's tests: waiting for the toolkit while the
// virtual display works, simulated input, and reading pixels off the screen.
#pragma once

#include <gtest/gtest.h>
#include <wx/window.h>
#include <wx/image.h>

#include <wx/timer.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/wx/backend.h"
#include "platform/wx/services.h"

namespace lumareth::wx::testing {

// Lets the toolkit run (events, idle work, our pump) for about `ms`.
void Settle(int ms = 30);
// Lets the toolkit run until `done` holds or `timeoutMs` passes; the result
// of `done` at the end.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 4000);
// Screen position of a point in a widget's client area.
wxPoint OnScreen(wxWindow* widget, wxPoint client);
// The pixels the screen shows of a widget's client area.
wxImage ScreenPixels(wxWindow* widget);
// Simulated mouse and keys (through the X server, as a user's).
void MouseDownAt(wxPoint screen);
void MouseMoveTo(wxPoint screen);
void MouseUpAt(wxPoint screen);
void ClickAt(wxPoint screen);
// `modifiers`: wxMOD_CONTROL, wxMOD_SHIFT, wxMOD_ALT held with the key.
void PressKey(int wxKeyCode, int modifiers = 0);
// Keys reach the window under the pointer when no window manager gives out
// the keyboard: the pointer goes to the top-level window first.
void PressKeyIn(wxWindow* topLevel, int wxKeyCode, int modifiers = 0);

// A test on the desktop backend and services, over a window system made
// anew for it and emptied after it.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<WxBackend> backend_;
  std::unique_ptr<DesktopServices> services_;
};

// A user's script that runs while the program waits in a loop of its own
// (a modal dialog, a message box): each step runs on a timer tick, again on
// later ticks until it returns true; then the next step. A script that has
// not finished after `timeoutMs` runs `rescue` once (to end what would
// otherwise wait for ever).
class Script {
 public:
  explicit Script(std::function<void()> rescue, int timeoutMs = 6000);
  ~Script();
  Script& Then(std::function<bool()> step);
  void Start();
  bool Finished() const { return next_ >= steps_.size(); }
  bool Rescued() const { return rescued_; }

 private:
  void Tick();
  std::vector<std::function<bool()>> steps_;
  std::size_t next_ = 0;
  std::function<void()> rescue_;
  int timeoutMs_;
  int elapsedMs_ = 0;
  bool rescued_ = false;
  bool busy_ = false;
  wxTimer timer_;
};

}  // namespace lumareth::wx::testing

/*
 * Drives the toolkit's event loop from test code. Settle and WaitFor hand control to the active
 * loop in 2 ms slices. The mouse and key helpers send input through wxUIActionSimulator and then
 * settle, so the input is handled before they return. ScreenPixels reads the X server's screen
 * directly. Script advances its steps on a 20 ms timer while a nested loop runs, and DesktopTest
 * creates and destroys the backend and services around each test.
 */
#include "tests_wx/wx_test_util.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace lumareth::wx::testing {
namespace {

// An 8-bit channel of a true-colour pixel.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
  // With a zero mask the shift loop below would never find a set bit.
  if (mask == 0) return 0;
  unsigned long v = pixel & mask;
  // Shifts the mask and the value together until the mask's lowest set bit reaches bit 0. For
  // example, mask 0xff00 and pixel 0x12345 give v=0x2300, which becomes 0x23.
  while ((mask & 1) == 0) {
    mask >>= 1;
    v >>= 1;
  }
  return static_cast<unsigned char>(v);
}

void YieldOnce() {
  // Skips when no loop is active or one is already yielding, because yielding then would nest.
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive(); loop && !loop->IsYielding())
    loop->YieldFor(wxEVT_CATEGORY_ALL);
}

}  // namespace

void Settle(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The do-while yields at least once even for 0 ms, and the call after the loop yields once more
  // past the deadline.
  do {
    YieldOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < end);
  YieldOnce();
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // Evaluates `done` once more at the deadline, so a condition that became true during the last
    // sleep still counts.
    if (std::chrono::steady_clock::now() >= end) return done();
    YieldOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

wxPoint OnScreen(wxWindow* widget, wxPoint client) { return widget->ClientToScreen(client); }

wxImage ScreenPixels(wxWindow* widget) {
  // Straight from the X server's screen, over a connection of our own.
  wxSize size = widget->GetClientSize();
  wxPoint origin = widget->ClientToScreen(wxPoint(0, 0));
  wxImage image(size.x, size.y, true);
  // Opens a separate connection. If it fails, the image is returned cleared to black at the
  // widget's size.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return image;
  XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, static_cast<unsigned>(size.x),
                           static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
  if (shot) {
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) {
        unsigned long p = XGetPixel(shot, x, y);
        image.SetRGB(x, y, Channel(p, shot->red_mask), Channel(p, shot->green_mask), Channel(p, shot->blue_mask));
      }
    XDestroyImage(shot);
  }
  XCloseDisplay(display);
  return image;
}

void MouseMoveTo(wxPoint screen) {
  wxUIActionSimulator sim;
  sim.MouseMove(screen);
  Settle(20);
}

void MouseDownAt(wxPoint screen) {
  // The pointer moves first because MouseDown presses at wherever the pointer currently is.
  MouseMoveTo(screen);
  wxUIActionSimulator sim;
  sim.MouseDown();
  Settle(20);
}

void MouseUpAt(wxPoint screen) {
  MouseMoveTo(screen);
  wxUIActionSimulator sim;
  sim.MouseUp();
  Settle(20);
}

void ClickAt(wxPoint screen) {
  MouseDownAt(screen);
  MouseUpAt(screen);
}

void PressKey(int wxKeyCode, int modifiers) {
  wxUIActionSimulator sim;
  sim.Char(wxKeyCode, modifiers);
  Settle(20);
}

void PressKeyIn(wxWindow* topLevel, int wxKeyCode, int modifiers) {
  wxSize size = topLevel->GetClientSize();
  // Places the pointer 3 px inside the bottom-right corner of the client area; a 200×100 client
  // gives (197,97).
  MouseMoveTo(topLevel->ClientToScreen(wxPoint(size.x - 3, size.y - 3)));
  PressKey(wxKeyCode, modifiers);
}

Script::Script(std::function<void()> rescue, int timeoutMs) : rescue_(std::move(rescue)), timeoutMs_(timeoutMs) {
  // The timer is a member that the destructor stops, so Tick cannot run on a destroyed Script.
  timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
}

Script::~Script() { timer_.Stop(); }

Script& Script::Then(std::function<bool()> step) {
  steps_.push_back(std::move(step));
  return *this;
}

void Script::Start() { timer_.Start(20); }

void Script::Tick() {
  // The guard blocks re-entry.
  if (busy_) return;  // a step that lets the toolkit run is still going
  busy_ = true;
  // Elapsed time counts ticks, not wall time. With a 6000 ms timeout, the rescue fires on tick
  // 301, when the count reaches 6020.
  elapsedMs_ += 20;
  // A step that returns false is retried on the next tick.
  if (!Finished() && steps_[next_]()) ++next_;
  if (!Finished() && elapsedMs_ > timeoutMs_ && !rescued_) {
    rescued_ = true;
    if (rescue_) rescue_();
  }
  // The timer stops only once every step has finished, so a rescued script that never finishes
  // keeps ticking.
  if (Finished()) timer_.Stop();
  busy_ = false;
}

void DesktopTest::SetUp() {
  ui::ResetWindowSystem();
  backend_ = std::make_unique<WxBackend>();
  services_ = std::make_unique<DesktopServices>();
}

void DesktopTest::TearDown() {
  ui::ResetWindowSystem();
  services_.reset();
  backend_.reset();
  Settle(10);
}

}  // namespace lumareth::wx::testing

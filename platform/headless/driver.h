// The headless test driver: installs the headless backend and scripted
// services for its lifetime, plays the user (clicks, typing, keys, slider
// drags, list double clicks), runs scripted modal dialogs and reads back the
// retained pixels of windows.
//
// Input goes the way a desktop backend feeds it: mouse and key messages are
// posted to the queue at the window under the pointer (or the capture
// window), then the queue is pumped as the main or modal loop would
// (PumpUntilIdle). The Queue* forms post without pumping, for tests of what
// a long run's drain delivers.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/scripted_services.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"

namespace lumareth::headless {

// File dialogs that answer from a script and record each request.
class ScriptedFileDialogs : public ui::FileDialogService {
 public:
  struct Answer {
    int result = IDCANCEL;
    std::string path;
    std::vector<std::string> selections;  // selected before answering
  };
  void QueueAnswer(Answer answer) { answers_.push_back(std::move(answer)); }
  void QueueOk(const std::string& path) { QueueAnswer({IDOK, path, {}}); }
  void QueueCancel() { QueueAnswer({IDCANCEL, "", {}}); }
  ui::FileDialogAnswer Show(const ui::FileDialogRequest& request,
                            const std::function<void(const std::string&)>& selectionChanged) override;
  const std::vector<ui::FileDialogRequest>& Requests() const { return requests_; }

 private:
  std::deque<Answer> answers_;
  std::vector<ui::FileDialogRequest> requests_;
};

class ScriptedColorDialogs : public ui::ColorDialogService {
 public:
  void QueueOk(COLORREF color) { answers_.push_back({IDOK, color}); }
  void QueueCancel() { answers_.push_back({IDCANCEL, 0}); }
  // With no answer queued the dialog is cancelled.
  ui::ColorDialogAnswer Show(const ui::ColorDialogRequest& request) override;
  const std::vector<ui::ColorDialogRequest>& Requests() const { return requests_; }

 private:
  std::deque<ui::ColorDialogAnswer> answers_;
  std::vector<ui::ColorDialogRequest> requests_;
};

// The headless backend: keeps nothing but what the layer keeps; a modal loop
// runs the next queued script.
class HeadlessBackend : public ui::Backend {
 public:
  void QueueModalScript(std::function<void(CDialog&)> script) { scripts_.push_back(std::move(script)); }
  void RunModalLoop(CWnd* dialog, const std::function<bool()>& ended) override;
  // Captions of modal dialogs that ran with no script (they were cancelled).
  const std::vector<std::string>& Unscripted() const { return unscripted_; }
  // Captions of modal dialogs in the order they ran.
  const std::vector<std::string>& ModalDialogs() const { return modal_; }

 private:
  std::deque<std::function<void(CDialog&)>> scripts_;
  std::vector<std::string> unscripted_;
  std::vector<std::string> modal_;
};

class Driver {
 public:
  Driver();
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  ScriptedMessageBoxes& messageBoxes() { return services_.boxes; }
  RecordingShell& shell() { return services_.shell; }
  ScriptedFileDialogs& fileDialogs() { return fileDialogs_; }
  ScriptedColorDialogs& colorDialogs() { return colorDialogs_; }
  HeadlessBackend& backend() { return backend_; }

  // The next modal dialog runs `script`, which drives it (clicks, typing) and
  // ends it (usually by clicking OK or Cancel). A dialog the script leaves
  // open is cancelled.
  void OnNextModal(std::function<void(CDialog&)> script) { backend_.QueueModalScript(std::move(script)); }

  // Runs the queue as the main loop would until nothing is left.
  void Pump();

  // Mouse, at a point in `wnd`'s client coordinates. False when the input was
  // refused (nothing there, or a disabled or hidden top-level window).
  bool MouseDown(CWnd* wnd, CPoint point);
  bool MouseMove(CWnd* wnd, CPoint point);
  bool MouseUp(CWnd* wnd, CPoint point);
  bool DoubleClick(CWnd* wnd, CPoint point);
  // Press and release at the centre of a control (button, check box, radio
  // button). False when the control itself did not get the click (hidden,
  // disabled or covered).
  bool Click(CWnd* control);
  bool Click(CWnd* dialog, int controlId);
  // Posts the click without pumping.
  bool QueueClick(CWnd* control);

  // Focuses the edit, selects all its text and types `text` character by
  // character (each change raises EN_CHANGE). False for a hidden or disabled
  // edit.
  bool TypeText(CWnd* edit, const std::string& text);
  // Focuses the window and presses and releases a key.
  bool PressKey(CWnd* wnd, UINT vk);
  // Presses the mouse on the slider's thumb, moves it to each position in
  // turn and releases it over the last.
  bool DragSlider(CWnd* slider, const std::vector<int>& positions);
  // Clicks the slider's channel at the pixel of `pos` (one page toward it).
  bool ClickSliderChannel(CWnd* slider, int pos);
  // Presses and releases the mouse on an up-down control's upper arrow
  // (`upper`) or lower one.
  bool ClickUpDown(CWnd* updown, bool upper);
  // Clicks or double-clicks a list-box row (scrolling it into view first).
  bool ClickListRow(CWnd* list, int row);
  bool DoubleClickListRow(CWnd* list, int row);
  // The user picks a combo-box item.
  bool PickComboItem(CWnd* combo, int index);

  // The retained pixels of a window.
  const RasterSurface& Pixels(CWnd* wnd);
  COLORREF Pixel(CWnd* wnd, int x, int y);

 private:
  bool PostMouse(CWnd* wnd, CPoint point, UINT message, WPARAM keys, CWnd** target = nullptr);
  bool AcceptsInput(CWnd* wnd) const;

  ScopedHeadlessServices services_;
  ScriptedFileDialogs fileDialogs_;
  ScriptedColorDialogs colorDialogs_;
  HeadlessBackend backend_;
};

}  // namespace lumareth::headless

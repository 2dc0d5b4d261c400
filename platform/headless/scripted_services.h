// Headless stand-ins for the desktop services: message boxes that answer from
// a script and remember every box shown, and a shell that records what it was
// asked to open. Tests install them with ScopedHeadlessServices.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/base/services.h"

namespace lumareth::headless {

// One box as the program showed it, with the answer it got.
struct ShownMessageBox {
  std::string text;
  std::string caption;
  UINT type = 0;
  int answer = 0;
};

class ScriptedMessageBoxes : public MessageBoxService {
 public:
  // Queues the answer of the next box not yet answered (IDOK, IDYES, IDNO, ...).
  void QueueAnswer(int answer) { answers_.push_back(answer); }
  // Takes the first queued answer; with none left, DefaultMessageBoxAnswer(type).
  int Show(const std::string& text, const std::string& caption, UINT type) override;

  const std::vector<ShownMessageBox>& Shown() const { return shown_; }
  // The texts of the boxes shown, in order: the usual thing a test compares.
  std::vector<std::string> Texts() const;
  std::size_t PendingAnswers() const { return answers_.size(); }
  void Clear() {
    shown_.clear();
    answers_.clear();
  }

 private:
  std::deque<int> answers_;
  std::vector<ShownMessageBox> shown_;
};

class RecordingShell : public ShellService {
 public:
  // The result of every later Open (true: "started").
  void SetResult(bool result) { result_ = result; }
  bool Open(const std::string& target) override;

  const std::vector<std::string>& Targets() const { return targets_; }
  void Clear() { targets_.clear(); }

 private:
  bool result_ = true;
  std::vector<std::string> targets_;
};

// Installs a fresh ScriptedMessageBoxes and RecordingShell for the lifetime of
// the object and puts back whatever was installed before.
class ScopedHeadlessServices {
 public:
  ScopedHeadlessServices();
  ~ScopedHeadlessServices();
  ScopedHeadlessServices(const ScopedHeadlessServices&) = delete;
  ScopedHeadlessServices& operator=(const ScopedHeadlessServices&) = delete;

  ScriptedMessageBoxes boxes;
  RecordingShell shell;

 private:
  MessageBoxService* previous_boxes_;
  ShellService* previous_shell_;
};

}  // namespace lumareth::headless

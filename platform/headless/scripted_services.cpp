/*
 * Scripted message boxes answer from a queue and log each box, and the recording shell logs each
 * target. The scope saves the installed services, installs its own and restores the saved ones
 * when destroyed.
 */
#include "platform/headless/scripted_services.h"

namespace lumareth::headless {

int ScriptedMessageBoxes::Show(const std::string& text, const std::string& caption, UINT type) {
  int answer = DefaultMessageBoxAnswer(type);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // The box is recorded even when no answer was queued, so Shown keeps one entry per call.
  shown_.push_back({text, caption, type, answer});
  return answer;
}

std::vector<std::string> ScriptedMessageBoxes::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(shown_.size());
  for (const ShownMessageBox& box : shown_) texts.push_back(box.text);
  return texts;
}

bool RecordingShell::Open(const std::string& target) {
  targets_.push_back(target);
  return result_;
}

ScopedHeadlessServices::ScopedHeadlessServices()
    : previous_boxes_(&MessageBoxes()), previous_shell_(&Shell()) {
  SetMessageBoxService(&boxes);
  SetShellService(&shell);
}

ScopedHeadlessServices::~ScopedHeadlessServices() {
  SetMessageBoxService(previous_boxes_);
  SetShellService(previous_shell_);
}

}  // namespace lumareth::headless

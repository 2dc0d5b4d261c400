// The progress calls that long image operations make. The main frame shows
// them on its bottom bar; until a frame installs itself, the calls do nothing,
// so image code runs the same without a window.
#pragma once

#include <string>

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void ShowProgress() {}
  virtual void HideProgress() {}
  virtual void SetProgressRange(int /*lower*/, int /*upper*/) {}
  virtual void SetProgressText(const std::string& /*text*/) {}
  virtual int GetProgressPos() { return 0; }
  virtual void SetProgressPos(int /*pos*/) {}
};

// The sink in use; never null.
ProgressSink& Progress();
// Installs a sink (null restores the silent default). The caller keeps ownership.
void SetProgressSink(ProgressSink* sink);

// One step of a loop: position read, then written back plus the step.
inline void ProgressStep(int step = 1) {
  ProgressSink& p = Progress();
  p.SetProgressPos(p.GetProgressPos() + step);
}

// What the editor and photomosaic commands share: the busy state of the main
// window and the messages of the string table.
#pragma once

#include <string>

#include "platform/base/types.h"

class CMainFrame;

namespace lumareth::editor {

// The main window busy for the lifetime of the object: the wait cursor, the
// frame disabled and, when asked, its caption style removed. Everything is
// given back on every way out (also when a step throws), the caption only
// where the frame had it.
class FrameBusy {
 public:
  explicit FrameBusy(bool removeCaption, bool waitCursor = true);
  ~FrameBusy();
  FrameBusy(const FrameBusy&) = delete;
  FrameBusy& operator=(const FrameBusy&) = delete;
  // Gives everything back now (idempotent).
  void Release();

 private:
  CMainFrame* frame_ = nullptr;
  DWORD captionRemoved_ = 0;
  bool disabled_ = false;
  bool waitCursor_ = false;
  bool released_ = false;
};

// A message box with the text of a string-table entry.
void ShowStringMessage(UINT id);

}  // namespace lumareth::editor

/*
 * Makes the main frame busy for the lifetime of a FrameBusy and gives it back in Release, which
 * the destructor also calls. It also shows string-table messages.
 */
#include "document/editor_support.h"

#include "app/main_frame.h"
#include "platform/base/services.h"
#include "res/string_table.h"

namespace lumareth::editor {

FrameBusy::FrameBusy(bool removeCaption, bool waitCursor) {
  // The wait cursor starts even when there is no frame, and Release still ends it.
  if (waitCursor) {
    ::BeginWaitCursor();
    waitCursor_ = true;
  }
  frame_ = g_pMainFrame;
  if (!frame_ || !frame_->m_hWnd) {
    frame_ = nullptr;
    return;
  }
  if (removeCaption) {
    // Only the caption bits the frame had are stored, so Release never adds a caption the frame
    // lacked.
    captionRemoved_ = frame_->GetStyle() & WS_CAPTION;
    if (captionRemoved_) frame_->ModifyStyle(WS_CAPTION, 0);
  }
  // A frame that is already disabled is left alone and is not enabled on release.
  disabled_ = frame_->IsWindowEnabled() != FALSE;
  if (disabled_) frame_->EnableWindow(FALSE);
}

FrameBusy::~FrameBusy() { Release(); }

void FrameBusy::Release() {
  if (released_) return;
  released_ = true;
  // The frame may have gone meanwhile; then there is nothing to give back.
  if (frame_ && g_pMainFrame == frame_ && frame_->m_hWnd) {
    if (disabled_) frame_->EnableWindow(TRUE);
    if (captionRemoved_) frame_->ModifyStyle(0, captionRemoved_);
  }
  if (waitCursor_) ::EndWaitCursor();
}

void ShowStringMessage(UINT id) { AfxMessageBox(LoadStringResource(id)); }

}  // namespace lumareth::editor

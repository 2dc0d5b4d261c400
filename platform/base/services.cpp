#include "platform/base/services.h"

namespace {

class SilentMessageBoxes : public MessageBoxService {
 public:
  int Show(const std::string&, const std::string&, UINT type) override {
    return DefaultMessageBoxAnswer(type);
  }
};

class SilentShell : public ShellService {
 public:
  bool Open(const std::string&) override { return false; }
};

SilentMessageBoxes g_silent_boxes;
SilentShell g_silent_shell;
MessageBoxService* g_boxes = &g_silent_boxes;
ShellService* g_shell = &g_silent_shell;

}  // namespace

int DefaultMessageBoxAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

MessageBoxService& MessageBoxes() { return *g_boxes; }
void SetMessageBoxService(MessageBoxService* service) {
  g_boxes = service ? service : &g_silent_boxes;
}

ShellService& Shell() { return *g_shell; }
void SetShellService(ShellService* service) { g_shell = service ? service : &g_silent_shell; }

int AfxMessageBox(const std::string& text, UINT type) {
  // Only the two plainest boxes get an icon of the framework's choosing; a box
  // with Cancel, or one that names its own icon, is shown as asked.
  const UINT buttons = type & MB_TYPEMASK;
  if ((type & MB_ICONMASK) == 0 && (buttons == MB_OK || buttons == MB_YESNO)) {
    type |= MB_ICONEXCLAMATION;
  }
  return MessageBoxes().Show(text, kAppTitle, type);
}

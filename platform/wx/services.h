// The desktop's services behind the layer's service interfaces: message boxes
// (wxMessageDialog), the GTK file chooser and colour chooser, and opening
// files, folders and web addresses with xdg-open.
#pragma once

#include "platform/base/services.h"
#include "platform/base/shell_open.h"
#include "platform/ui/common_dialogs.h"

namespace lumareth::wx {

class WxMessageBoxes : public MessageBoxService {
 public:
  int Show(const std::string& text, const std::string& caption, UINT type) override;
};

class WxFileDialogs : public ui::FileDialogService {
 public:
  ui::FileDialogAnswer Show(const ui::FileDialogRequest& request,
                            const std::function<void(const std::string&)>& selectionChanged) override;
};

class WxColorDialogs : public ui::ColorDialogService {
 public:
  ui::ColorDialogAnswer Show(const ui::ColorDialogRequest& request) override;
};

// The chooser's title: the request's, or the platform's own for an open or
// save chooser that names none ("開く", "名前を付けて保存").
std::string FileDialogTitle(const ui::FileDialogRequest& request);
// The toolkit's wildcard string for a filter "description|patterns|...||".
std::string WildcardFromFilter(const std::string& filter);
// The chosen path with the default extension appended when its name has
// no extension of its own.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt);

// Installs the services above for its lifetime and puts back what was there.
class DesktopServices {
 public:
  DesktopServices();
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

 private:
  WxMessageBoxes boxes_;
  WxFileDialogs files_;
  WxColorDialogs colours_;
  XdgShellService shell_;
  MessageBoxService* previousBoxes_;
  ShellService* previousShell_;
};

}  // namespace lumareth::wx

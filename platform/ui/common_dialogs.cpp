/*
 * Holds the installable file and colour dialog services, with fallbacks that cancel every request
 * when none is installed, and implements CFileDialog and CColorDialog on top of them. DoModal
 * disables the main window while the dialog is up, hands the request to the current service and
 * copies the answer back. The file dialog also reports live selections through OnFileNameChange.
 */
#include "platform/ui/common_dialogs.h"

namespace lumareth::ui {
namespace {

class CancellingFileDialogs : public FileDialogService {
 public:
  FileDialogAnswer Show(const FileDialogRequest&, const std::function<void(const std::string&)>&) override {
    return {};
  }
};

class CancellingColorDialogs : public ColorDialogService {
 public:
  ColorDialogAnswer Show(const ColorDialogRequest&) override { return {}; }
};

FileDialogService* g_fileDialogs = nullptr;
ColorDialogService* g_colorDialogs = nullptr;

// The main window is disabled while a system dialog it owns is up, and gets
// its previous state back.
class OwnerDisabled {
 public:
  OwnerDisabled() {
    CWnd* main = AfxGetMainWnd();
    // Only a window that was enabled is remembered, so one that was already disabled stays
    // disabled afterwards.
    if (main && main->IsWindowEnabled()) {
      owner_ = main->m_hWnd;
      main->EnableWindow(FALSE);
    }
  }
  ~OwnerDisabled() {
    // IsWindow guards against the main window having been destroyed while the dialog was up.
    if (owner_ && ::IsWindow(owner_)) CWnd::FromHandle(owner_)->EnableWindow(TRUE);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  HWND owner_ = nullptr;
};

}  // namespace

FileDialogService& FileDialogs() {
  static CancellingFileDialogs fallback;
  return g_fileDialogs ? *g_fileDialogs : fallback;
}
// Passing null returns to the cancelling fallback; the service is only pointed to, never deleted
// here.
void SetFileDialogService(FileDialogService* service) { g_fileDialogs = service; }
ColorDialogService& ColorDialogs() {
  static CancellingColorDialogs fallback;
  return g_colorDialogs ? *g_colorDialogs : fallback;
}
void SetColorDialogService(ColorDialogService* service) { g_colorDialogs = service; }

}  // namespace lumareth::ui

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* /*pParentWnd*/) {
  m_ofn.open = bOpenFileDialog != FALSE;
  m_ofn.defaultExt = lpszDefExt ? lpszDefExt : "";
  m_ofn.fileName = lpszFileName ? lpszFileName : "";
  m_ofn.flags = dwFlags;
  m_ofn.filter = lpszFilter ? lpszFilter : "";
}

INT_PTR CFileDialog::DoModal() {
  lumareth::ui::OwnerDisabled disabled;
  lumareth::ui::FileDialogAnswer answer =
      lumareth::ui::FileDialogs().Show(m_ofn, [this](const std::string& selected) {
        path_ = selected;
        OnFileNameChange();
      });
  // Any result other than IDOK clears the path, including one set by the selection callbacks.
  path_ = answer.result == IDOK ? answer.path : std::string();
  return answer.result;
}

std::string CFileDialog::GetFileName() const {
  // Only '/' separates directories: "a/b.tar.gz" gives the name "b.tar.gz", the extension "gz" and
  // the title "b.tar".
  std::size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::string CFileDialog::GetFileExt() const {
  std::string name = GetFileName();
  std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const {
  std::string name = GetFileName();
  std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* /*pParentWnd*/) {
  m_cc.rgbResult = clrInit;
  // CC_RGBINIT is set only for a non-zero start colour, so a black start colour does not set it.
  m_cc.Flags = dwFlags | (clrInit != 0 ? CC_RGBINIT : 0);
}

INT_PTR CColorDialog::DoModal() {
  lumareth::ui::OwnerDisabled disabled;
  lumareth::ui::ColorDialogRequest request;
  request.initial = m_cc.rgbResult;
  request.flags = m_cc.Flags;
  lumareth::ui::ColorDialogAnswer answer = lumareth::ui::ColorDialogs().Show(request);
  if (answer.result == IDOK) m_cc.rgbResult = answer.color;
  return answer.result;
}

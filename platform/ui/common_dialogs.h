// The system's file-open/save and colour dialogs, as services. The desktop
// backend installs real ones; the headless backend answers from a script and
// records what each dialog was asked (filter, folder, default extension,
// flags, initial colour).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

// File-dialog flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// Colour-dialog flags.
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;

namespace lumareth::ui {

struct FileDialogRequest {
  bool open = true;            // open (true) or save (false)
  std::string defaultExt;      // as the caller gave it
  std::string fileName;        // initial name
  DWORD flags = 0;
  std::string filter;          // "description|patterns|...||"
  std::string initialFolder;
  std::string title;
};

struct FileDialogAnswer {
  int result = IDCANCEL;       // IDOK or IDCANCEL
  std::string path;            // the full path chosen (with OK)
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // Shows the dialog. `selectionChanged` is called with each path the user
  // selects before answering (for dialogs that describe the selected file).
  virtual FileDialogAnswer Show(const FileDialogRequest& request,
                                const std::function<void(const std::string&)>& selectionChanged) = 0;
};

struct ColorDialogRequest {
  COLORREF initial = 0;
  DWORD flags = 0;
};

struct ColorDialogAnswer {
  int result = IDCANCEL;
  COLORREF color = 0;
};

class ColorDialogService {
 public:
  virtual ~ColorDialogService() = default;
  virtual ColorDialogAnswer Show(const ColorDialogRequest& request) = 0;
};

// The installed services; never null (the defaults answer Cancel).
FileDialogService& FileDialogs();
void SetFileDialogService(FileDialogService* service);
ColorDialogService& ColorDialogs();
void SetColorDialogService(ColorDialogService* service);

}  // namespace lumareth::ui

// The framework's file dialog. Owned by the main window, which is disabled
// while it is shown.
class CFileDialog {
 public:
  explicit CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);
  virtual ~CFileDialog() = default;
  virtual INT_PTR DoModal();

  // The chosen file (during OnFileNameChange: the selected one).
  std::string GetPathName() const { return path_; }
  std::string GetFileName() const;   // name with extension
  std::string GetFileExt() const;    // extension without the dot
  std::string GetFileTitle() const;  // name without extension

  lumareth::ui::FileDialogRequest m_ofn;

 protected:
  // The user selected another file (before answering).
  virtual void OnFileNameChange() {}

 private:
  std::string path_;
};

class CColorDialog {
 public:
  // A colour other than 0 (black) is marked as the initial choice (CC_RGBINIT).
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  virtual ~CColorDialog() = default;
  virtual INT_PTR DoModal();
  COLORREF GetColor() const { return m_cc.rgbResult; }

  struct {
    COLORREF rgbResult = 0;
    DWORD Flags = 0;
  } m_cc;
};

/*
 * Implements the message box, file chooser and colour chooser services on wx dialogs and swaps
 * them into the layer for a DesktopServices object's lifetime. Each dialog is parented to the
 * backend's DialogParent, shown modally, and its answer mapped back to the layer's IDs. While
 * open, the file chooser reports selection changes through a customize hook. Helpers turn the
 * layer's filter into a wildcard, pick a title and add a default extension.
 */
#include "platform/wx/services.h"

#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "platform/wx/backend.h"
#include "platform/wx/text.h"

namespace lumareth::wx {
namespace {

// With no active backend the dialogs get no parent.
wxWindow* Parent() {
  WxBackend* b = WxBackend::Active();
  return b ? b->DialogParent() : nullptr;
}

// Calls back with each file the user selects before answering.
class SelectionHook : public wxFileDialogCustomizeHook {
 public:
  SelectionHook(wxFileDialog& dialog, const std::function<void(const std::string&)>& changed)
      : dialog_(dialog), changed_(changed) {}
  void AddCustomControls(wxFileDialogCustomize&) override {}
  // Skips an empty path and one equal to the last reported, so repeated calls for the same
  // selection call back once.
  void UpdateCustomControls() override {
    wxString path = dialog_.GetCurrentlySelectedFilename();
    if (path.empty() || path == last_) return;
    last_ = path;
    if (changed_) changed_(Narrow(path));
  }

 private:
  wxFileDialog& dialog_;
  // A reference: the caller's function must outlive the hook, as it does in Show where both live
  // in one call.
  const std::function<void(const std::string&)>& changed_;
  wxString last_;
};

}  // namespace

int WxMessageBoxes::Show(const std::string& text, const std::string& caption, UINT type) {
  long style = 0;
  // Button sets outside the three listed, including MB_OK, give a lone OK button; unlisted icon
  // bits give no icon.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: style = wxOK | wxCANCEL; break;
    case MB_YESNO: style = wxYES_NO; break;
    case MB_YESNOCANCEL: style = wxYES_NO | wxCANCEL; break;
    default: style = wxOK; break;
  }
  switch (type & MB_ICONMASK) {
    case MB_ICONEXCLAMATION: style |= wxICON_EXCLAMATION; break;
    case MB_ICONHAND: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONASTERISK: style |= wxICON_INFORMATION; break;
    default: style |= wxICON_NONE; break;
  }
  // The toolkit's own message dialog draws no icon under GTK 3; wx's generic
  // one shows the icon the box asks for.
  wxGenericMessageDialog dialog(Parent(), Wide(text), Wide(caption), style);
  // Any result other than Yes, No or Cancel, including OK, maps to IDOK.
  switch (dialog.ShowModal()) {
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    case wxID_CANCEL: return IDCANCEL;
    default: return IDOK;
  }
}

// Only trailing bars go: "Text (*.txt)|*.txt||" becomes "Text (*.txt)|*.txt".
std::string WildcardFromFilter(const std::string& filter) {
  std::string w = filter;
  while (!w.empty() && w.back() == '|') w.pop_back();
  return w;
}

// Only the last path component is checked, so a dot in a folder name does not count. "/tmp/notes"
// with "txt" or ".txt" gives "/tmp/notes.txt"; "notes.md" and a path ending in "/" come back
// unchanged.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt) {
  if (path.empty() || defaultExt.empty()) return path;
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.find('.') != std::string::npos) return path;
  std::string ext = defaultExt[0] == '.' ? defaultExt.substr(1) : defaultExt;
  return path + "." + ext;
}

std::string FileDialogTitle(const ui::FileDialogRequest& request) {
  if (!request.title.empty()) return request.title;
  return request.open ? "開く" : "名前を付けて保存";
}

ui::FileDialogAnswer WxFileDialogs::Show(const ui::FileDialogRequest& request,
                                         const std::function<void(const std::string&)>& selectionChanged) {
  long style = request.open ? wxFD_OPEN : wxFD_SAVE;
  // The overwrite prompt applies only to save and must-exist only to open; other flags are
  // ignored.
  if (request.flags & OFN_OVERWRITEPROMPT && !request.open) style |= wxFD_OVERWRITE_PROMPT;
  if (request.flags & OFN_FILEMUSTEXIST && request.open) style |= wxFD_FILE_MUST_EXIST;
  std::string wildcard = WildcardFromFilter(request.filter);
  wxFileDialog dialog(Parent(), Wide(FileDialogTitle(request)), Wide(request.initialFolder), Wide(request.fileName),
                      wildcard.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : Wide(wildcard), style);
  SelectionHook hook(dialog, selectionChanged);
  dialog.SetCustomizeHook(hook);
  ui::FileDialogAnswer answer;
  // Cancel returns a default-constructed answer.
  if (dialog.ShowModal() != wxID_OK) return answer;
  answer.result = IDOK;
  answer.path = WithDefaultExtension(Narrow(dialog.GetPath()), request.defaultExt);
  return answer;
}

ui::ColorDialogAnswer WxColorDialogs::Show(const ui::ColorDialogRequest& request) {
  // The custom colours stay for the session.
  static wxColourData data;
  data.SetChooseFull(true);
  COLORREF c = request.initial;
  data.SetColour(wxColour(GetRValue(c), GetGValue(c), GetBValue(c)));
  wxColourDialog dialog(Parent(), &data);
  ui::ColorDialogAnswer answer;
  if (dialog.ShowModal() != wxID_OK) return answer;
  // Copying the dialog's data back keeps the custom colours the user edited.
  data = dialog.GetColourData();
  wxColour chosen = data.GetColour();
  answer.result = IDOK;
  answer.color = RGB(chosen.Red(), chosen.Green(), chosen.Blue());
  return answer;
}

// The previous message box and shell services are saved to restore later; the file and colour
// dialog services are set to null on destruction instead.
DesktopServices::DesktopServices() : previousBoxes_(&MessageBoxes()), previousShell_(&Shell()) {
  SetMessageBoxService(&boxes_);
  SetShellService(&shell_);
  ui::SetFileDialogService(&files_);
  ui::SetColorDialogService(&colours_);
}

DesktopServices::~DesktopServices() {
  SetMessageBoxService(previousBoxes_);
  SetShellService(previousShell_);
  ui::SetFileDialogService(nullptr);
  ui::SetColorDialogService(nullptr);
}

}  // namespace lumareth::wx

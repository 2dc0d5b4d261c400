// A dialog for tests: built from a template given by the test, it records
// the notifications and scroll messages it receives as short text lines.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace lumareth::ui::testing {

// Returns a short name for the two notification codes the tests look for, and the decimal code for
// any other.
inline std::string CodeName(UINT code) {
  switch (code) {
    case NM_CUSTOMDRAW: return "customdraw";
    case NM_RELEASEDCAPTURE: return "released";
    default: return std::to_string(static_cast<int>(code));
  }
}

inline std::string ScrollName(UINT code) {
  static const char* names[] = {"LINEUP", "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOSITION",
                                "THUMBTRACK", "TOP", "BOTTOM", "ENDTRACK"};
  // names is indexed by the code itself, so its order follows the code values 0 through
  // TB_ENDTRACK; larger codes print as numbers.
  return code <= TB_ENDTRACK ? names[code] : std::to_string(code);
}

class RecordingDialog : public CDialog {
 public:
  explicit RecordingDialog(const DialogTemplate& t, CWnd* parent = nullptr) : CDialog(t, parent) {}

  std::vector<std::string> log;
  bool logPaints = false;

  std::vector<std::string> Take() {
    std::vector<std::string> out = std::move(log);
    // Clearing after the move leaves log empty for new entries, since a moved-from vector is only
    // in a valid but unspecified state.
    log.clear();
    return out;
  }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    log.push_back("notify " + std::to_string(h->idFrom) + " " + CodeName(h->code));
    return CDialog::OnNotify(wParam, lParam, pResult);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Logs the control id, then the notification code; commands with a zero lParam are not logged.
    if (lParam != 0) log.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override {
    // The position is added only for thumb-track and thumb-position codes; without a bar the id is
    // logged as 0.
    log.push_back("hscroll " + std::to_string(bar ? bar->GetDlgCtrlID() : 0) + " " + ScrollName(code) +
                  (code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? " " + std::to_string(pos) : ""));
  }
  void OnPaint() override {
    if (logPaints) log.push_back("paint");
    CDialog::OnPaint();
  }
};

}  // namespace lumareth::ui::testing

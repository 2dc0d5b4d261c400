// Every dialog template of the program, opened on the desktop: the text of
// each label, check box, radio button, push button and group box shows whole
// inside its control, in the font it is shown in, and opening the dialogs
// logs no toolkit warning. Templates are laid out for a narrower font than
// ours; a text that is cut short loses words the user needs (必須, 任意).
// And no two visible widgets lie over each other in the sizes the toolkit
// gives them, apart from a group box and the widgets inside it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/wx/backend.h"
#include "platform/wx/services.h"
#include "res/resources.h"
#include "tests/support/dialog_layout.h"
#include "tests_wx/wx_test_util.h"

namespace {

using lumareth::ui::DialogTemplate;
using lumareth::ui::ResetWindowSystem;
using lumareth::wx::WxBackend;
using lumareth::wx::testing::Settle;
using lumareth::wx::testing::WaitFor;

// The toolkit underneath, looked up in the libraries already loaded (the
// program does not link against it directly).
template <typename Fn>
Fn Toolkit(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// Counts the toolkit's critical messages and warnings while it lives.
class ToolkitWarnings {
 public:
  ToolkitWarnings() {
    using SetHandler = unsigned (*)(const char*, int, void (*)(const char*, int, const char*, void*), void*);
    auto set = Toolkit<SetHandler>("g_log_set_handler");
    if (!set) return;
    for (const char* domain : kDomains) ids_.push_back(set(domain, kCritical | kWarning, &Count, this));
  }
  ~ToolkitWarnings() {
    auto remove = Toolkit<void (*)(const char*, unsigned)>("g_log_remove_handler");
    for (std::size_t i = 0; remove && i < ids_.size(); ++i) remove(kDomains[i], ids_[i]);
  }
  bool Installed() const { return !ids_.empty(); }
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  static constexpr int kCritical = 1 << 3, kWarning = 1 << 4;  // GLib's log levels
  static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib-GObject", "Pango"};
  static void Count(const char* domain, int, const char* message, void* self) {
    static_cast<ToolkitWarnings*>(self)->messages_.push_back(std::string(domain) + ": " + message);
  }
  std::vector<unsigned> ids_;
  std::vector<std::string> messages_;
};

// The size a widget asks for to show all of its content at `width`.
wxSize NaturalSize(wxWindow* w, int width) {
  auto preferredWidth = Toolkit<void (*)(void*, int*, int*)>("gtk_widget_get_preferred_width");
  auto preferredHeight = Toolkit<void (*)(void*, int, int*, int*)>("gtk_widget_get_preferred_height_for_width");
  int minimum = 0, natural = 0, minimumHeight = 0, naturalHeight = 0;
  if (preferredWidth && preferredHeight) {
    preferredWidth(w->GetHandle(), &minimum, &natural);
    preferredHeight(w->GetHandle(), width, &minimumHeight, &naturalHeight);
  }
  return wxSize(natural, naturalHeight);
}

bool ShowsText(wxWindow* w) {
  return dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxButton*>(w) || dynamic_cast<wxCheckBox*>(w) ||
         dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxStaticBox*>(w);
}

// Where the toolkit has put a widget, in its parent's pixels: its real
// allocation, which a widget's minimum size can make larger than the one
// asked for.
struct Allocation {
  int x, y, width, height;
};
using GetAllocation = void (*)(void*, Allocation*);

class DialogTextFitTest : public lumareth::wx::testing::DesktopTest {
 protected:
  // Opens each dialog template of the program (not the dialog bars, which
  // live inside the main window) and hands it to `check` once on screen.
  void ForEveryDialog(const std::function<void(const DialogTemplate&, CDialog&)>& check) {
    for (const DialogTemplate* t : lumareth::res::AllDialogTemplates()) {
      if (t->style & WS_CHILD) continue;
      SCOPED_TRACE("template " + std::to_string(t->id) + " 「" + t->caption + "」");
      CDialog dlg(*t);
      ASSERT_TRUE(dlg.Create(nullptr));
      dlg.ShowWindow(SW_SHOW);
      wxWindow* top = backend_->Widget(&dlg);
      ASSERT_NE(top, nullptr);
      ASSERT_TRUE(WaitFor([&] { return top->IsShownOnScreen(); }));
      Settle(20);
      check(*t, dlg);
      dlg.DestroyWindow();
      Settle(10);
    }
  }
};

TEST_F(DialogTextFitTest, EveryTextOfEveryDialogShowsWholeWithoutToolkitWarnings) {
  ToolkitWarnings warnings;
  ASSERT_TRUE(warnings.Installed());
  int checked = 0;
  // Dialog bars are left out: their texts are the program's messages, set
  // while it runs.
  ForEveryDialog([&](const DialogTemplate&, CDialog& dlg) {
    for (CWnd* c : dlg.GetChildren()) {
      wxWindow* w = backend_->Widget(c);
      if (!w || !ShowsText(w) || w->GetLabel().empty()) continue;
      const wxSize have = w->GetSize();
      const wxSize need = NaturalSize(w, have.x);
      EXPECT_LE(need.x, have.x) << "「" << w->GetLabel().utf8_string() << "」 (" << c->GetDlgCtrlID()
                                << ") needs " << need.x << " px across, has " << have.x;
      EXPECT_LE(need.y, have.y) << "「" << w->GetLabel().utf8_string() << "」 (" << c->GetDlgCtrlID()
                                << ") needs " << need.y << " px down, has " << have.y;
      ++checked;
    }
  });
  EXPECT_GT(checked, 200);
  EXPECT_TRUE(warnings.Messages().empty()) << warnings.Messages().size() << " warnings, the first: "
                                           << (warnings.Messages().empty() ? "" : warnings.Messages().front());
}

TEST_F(DialogTextFitTest, NoTwoVisibleWidgetsOfAnyDialogLieOverEachOther) {
  const auto allocation = Toolkit<GetAllocation>("gtk_widget_get_allocation");
  ASSERT_NE(allocation, nullptr);
  int dialogs = 0;
  ForEveryDialog([&](const DialogTemplate& t, CDialog& dlg) {
    std::vector<dialog_layout::PlacedControl> shown;
    for (CWnd* c : dlg.GetChildren()) {
      wxWindow* w = backend_->Widget(c);
      if (!w || !w->IsShown()) continue;
      ASSERT_EQ(w->GetParent(), backend_->Widget(&dlg));
      Allocation a{};
      allocation(w->GetHandle(), &a);
      shown.push_back({c->GetDlgCtrlID(), w->GetLabel().utf8_string(), dynamic_cast<wxStaticBox*>(w) != nullptr,
                       a.x, a.y, a.x + a.width, a.y + a.height});
    }
    for (const std::string& pair : dialog_layout::OverlappingPairs(shown, t.id)) ADD_FAILURE() << pair;
    ++dialogs;
  });
  EXPECT_GT(dialogs, 50);
}

}  // namespace

// Edits on the desktop are the toolkit's own text entries: driven with
// simulated keys and mouse on the virtual display, they edit as a person
// expects of a text field, and the layer's edit keeps its rules (EN_CHANGE
// once per change, none for text set by the program).
//
// A real input method cannot run on the virtual display: a composition's
// commit is stood in for by the entry's own insertion of text at the caret
// (what the entry does with a committed string), and the entries are shown
// to be the toolkit's own entry widgets, which the input methods serve.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/textctrl.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/output_settings_dlg.h"
#include "platform/base/profile.h"
#include "platform/ui/dialog.h"
#include "platform/wx/backend.h"
#include "platform/wx/services.h"
#include "res/output_settings_template.h"
#include "tests_wx/wx_test_util.h"

namespace {

using namespace lumareth::ui;
using namespace lumareth::wx::testing;
using lumareth::wx::WxBackend;

// Control ids of the four edits in FieldsTemplate; the handlers in FieldsDlg and every lookup
// through GetDlgItem match on them.
constexpr int kFolder = 1201;
constexpr int kPrefix = 1202;
constexpr int kNumber = 1203;
constexpr int kReadOnly = 1204;

// The template is filled on the first call only, because later calls find items non-empty and
// return the same static object. kNumber carries ES_NUMBER and kReadOnly carries ES_READONLY |
// ES_RIGHT, and the tests check that these styles reach the toolkit's entry.
const DialogTemplate& FieldsTemplate() {
  static DialogTemplate d;
  if (!d.items.empty()) return d;
  d.id = 991;
  d.caption = "出力の設定";
  d.cx = 200;
  d.cy = 120;
  d.items = {
      EDITTEXT(kFolder, 10, 10, 120, 14, ES_AUTOHSCROLL | WS_TABSTOP),
      EDITTEXT(kPrefix, 10, 30, 120, 14, ES_AUTOHSCROLL | WS_TABSTOP),
      EDITTEXT(kNumber, 10, 50, 60, 14, ES_NUMBER | WS_TABSTOP),
      EDITTEXT(kReadOnly, 80, 50, 50, 14, ES_READONLY | ES_RIGHT | WS_TABSTOP),
      DEFPUSHBUTTON("OK", IDOK, 40, 100, 50, 14, WS_TABSTOP),
      PUSHBUTTON("ｷｬﾝｾﾙ", IDCANCEL, 100, 100, 50, 14, WS_TABSTOP),
  };
  return d;
}

// Counts each edit's EN_CHANGE and keeps the texts the handlers saw; OK is
// counted, not obeyed, so that the dialog stays open.
class FieldsDlg : public CDialog {
 public:
  // Each edit's EN_CHANGE goes to its own handler, and all four end in Seen, so one ordered log
  // covers every field.
  FieldsDlg() : CDialog(FieldsTemplate(), nullptr) {
    OnCommandId(kFolder, EN_CHANGE, &FieldsDlg::OnFolder);
    OnCommandId(kPrefix, EN_CHANGE, &FieldsDlg::OnPrefix);
    OnCommandId(kNumber, EN_CHANGE, &FieldsDlg::OnNumber);
    OnCommandId(kReadOnly, EN_CHANGE, &FieldsDlg::OnReadOnly);
  }
  // DoDataExchange writes this value into kFolder when the dialog is created and again on
  // UpdateData(FALSE).
  std::string folder = "明_";
  // This is an ordered log of (id, text at notification time). Several tests compare the whole
  // vector, so both the order and the recorded texts matter.
  std::vector<std::pair<int, std::string>> changes;
  int oks = 0;

  // Counts the log entries for one id. For example, {kPrefix,"a"},{kPrefix,"ab"} gives 2 for
  // kPrefix and 0 for every other id.
  int Changes(int id) const {
    int n = 0;
    for (const auto& c : changes) n += c.first == id ? 1 : 0;
    return n;
  }

 protected:
  // Only kFolder is exchanged; the other edits are read and written directly by the tests.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kFolder, folder); }
  // The base OnOK is not called, so Return only increments oks and the dialog stays open for the
  // checks that follow.
  void OnOK() override { ++oks; }

 private:
  // The text is read while EN_CHANGE is being handled, so the log shows what the layer held at
  // each notification. An intermediate emptied field would appear here as an extra entry.
  void Seen(int id) { changes.emplace_back(id, GetDlgItemText(id)); }
  void OnFolder() { Seen(kFolder); }
  void OnPrefix() { Seen(kPrefix); }
  void OnNumber() { Seen(kNumber); }
  void OnReadOnly() { Seen(kReadOnly); }
};

// The toolkit's entry type, looked up in the toolkit already loaded.
bool IsToolkitEntry(wxWindow* w) {
  using TypeFn = void* (*)();
  // With RTLD_DEFAULT, dlsym searches the libraries already loaded. If either symbol is missing,
  // the function answers false instead of calling through a null pointer.
  auto entryType = reinterpret_cast<TypeFn>(dlsym(RTLD_DEFAULT, "gtk_entry_get_type"));
  auto isA = reinterpret_cast<int (*)(void*, void*)>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
  return entryType && isA && w && w->GetHandle() && isA(w->GetHandle(), entryType()) != 0;
}

class EditTest : public lumareth::wx::testing::DesktopTest {
 protected:
  // Creates the dialog modelessly, shows it and waits until both the dialog and the folder entry
  // are on screen. It then settles and clears the log, so a test counts only the notifications
  // caused by its own steps.
  void Open(FieldsDlg& dlg) {
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.ShowWindow(SW_SHOW);
    wxWindow* top = backend_->Widget(&dlg);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(WaitFor([&] { return top->IsShownOnScreen() && Entry(dlg, kFolder)->IsShownOnScreen(); }));
    Settle(150);  // mapped and drawn
    dlg.changes.clear();
  }
  // Maps a layer control to its toolkit widget. The dynamic_cast yields null when the widget is
  // not a wxTextCtrl.
  wxTextCtrl* Entry(CDialog& dlg, int id) { return dynamic_cast<wxTextCtrl*>(backend_->Widget(dlg.GetDlgItem(id))); }
  // Gives an edit the layer's focus (as the dialog does: all selected) and
  // waits until the toolkit's follows.
  void Focus(CDialog& dlg, int id) {
    // GotoDlgCtrl selects the whole text, as a dialog does. Pump then passes the focus request to
    // the toolkit before the wait for the toolkit's focus.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(id));
    backend_->Pump();
    wxWindow* w = Entry(dlg, id);
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == w; }));
  }
  void Press(CDialog& dlg, int key, int modifiers = 0) { PressKeyIn(backend_->Widget(&dlg), key, modifiers); }
  // The selection comes from the layer's CEdit, not the widget, so tests check what the program
  // would see.
  static std::pair<int, int> Sel(CDialog& dlg, int id) {
    int a = -1, b = -1;
    static_cast<CEdit*>(dlg.GetDlgItem(id))->GetSel(a, b);
    return {a, b};
  }
  // Waits until the layer's edit holds `text` with the selection `sel`.
  static bool Holds(CDialog& dlg, int id, const std::string& text, std::pair<int, int> sel) {
    // Polls until text and selection match in the same check, since simulated keys arrive
    // asynchronously.
    return WaitFor([&] { return dlg.GetDlgItemText(id) == text && Sel(dlg, id) == sel; });
  }
};

TEST_F(EditTest, EditsAreTheToolkitsEntriesShowingTheLayersState) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  for (int id : {kFolder, kPrefix, kNumber, kReadOnly}) {
    EXPECT_NE(Entry(dlg, id), nullptr) << id;
    EXPECT_TRUE(IsToolkitEntry(Entry(dlg, id))) << "input methods serve the toolkit's entries: " << id;
  }
  EXPECT_EQ(Entry(dlg, kFolder)->GetValue(), wxString::FromUTF8("明_")) << "the exchange wrote it";
  EXPECT_TRUE(dlg.changes.empty());
  wxTextCtrl* readOnly = Entry(dlg, kReadOnly);
  EXPECT_FALSE(readOnly->IsEditable());
  EXPECT_TRUE(readOnly->HasFlag(wxTE_RIGHT));
  // The change is expected on the entry immediately, with no pumping in between.
  static_cast<CEdit*>(dlg.GetDlgItem(kReadOnly))->SetReadOnly(FALSE);
  EXPECT_TRUE(readOnly->IsEditable());
  dlg.GetDlgItem(kPrefix)->EnableWindow(FALSE);
  EXPECT_FALSE(Entry(dlg, kPrefix)->IsEnabled());
  dlg.GetDlgItem(kPrefix)->EnableWindow(TRUE);
  EXPECT_TRUE(Entry(dlg, kPrefix)->IsEnabled());

  // A selection set by the program shows in the entry.
  dlg.SetDlgItemText(kPrefix, "abcdef");
  // Selecting 1..4 of "abcdef" covers "bcd", and the entry must report the same 1..4.
  static_cast<CEdit*>(dlg.GetDlgItem(kPrefix))->SetSel(1, 4);
  long from = -1, to = -1;
  Entry(dlg, kPrefix)->GetSelection(&from, &to);
  EXPECT_EQ(std::make_pair(from, to), std::make_pair(1L, 4L));
}

TEST_F(EditTest, TextSetByTheProgramGivesOnlyTheLayersNotifications) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kFolder));
  // SetWindowText gives exactly one EN_CHANGE from the layer. The UpdateData(FALSE) that follows
  // must give none, and Settle(100) lets any echo from the entry arrive before the count is
  // checked again.
  dlg.SetDlgItemText(kFolder, "両端");
  EXPECT_EQ(dlg.Changes(kFolder), 1) << "the layer's own EN_CHANGE for SetWindowText";
  EXPECT_EQ(Entry(dlg, kFolder)->GetValue(), wxString::FromUTF8("両端"));
  dlg.folder = "明_";
  dlg.UpdateData(FALSE);
  EXPECT_EQ(Entry(dlg, kFolder)->GetValue(), wxString::FromUTF8("明_"));
  Settle(100);
  EXPECT_EQ(dlg.Changes(kFolder), 1) << "none while UpdateData writes, and none echoed by the entry";
  EXPECT_EQ(dlg.GetDlgItemText(kFolder), "明_");
}

TEST_F(EditTest, CaretPlacedByTheProgramSurvivesTheEntryTakingTheKeyboard) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  dlg.SetDlgItemText(kPrefix, "明_");
  CEdit& prefix = *static_cast<CEdit*>(dlg.GetDlgItem(kPrefix));
  prefix.SetFocus();
  // The caret is set after SetFocus but before pumping, so the entry's focus-in handling must not
  // replace it with a whole-text selection. Positions count characters: "明_" is 2 long, so after
  // typing 'x' the caret is at 3.
  prefix.SetSel(2, 2);
  backend_->Pump();
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Entry(dlg, kPrefix); }));
  Press(dlg, 'x');
  ASSERT_TRUE(Holds(dlg, kPrefix, "明_x", {3, 3})) << "typed at the caret the program placed";
}

TEST_F(EditTest, TabIntoAFilledFieldSelectsItAndTypingReplacesIt) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  dlg.SetDlgItemText(kPrefix, "明_");
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kFolder));
  // A collapsed caret in the folder field makes the later Shift+Tab check show that returning to
  // the field selects it whole again.
  static_cast<CEdit*>(dlg.GetDlgItem(kFolder))->SetSel(0, 0);  // the caret where a value read in leaves it
  dlg.changes.clear();
  Press(dlg, WXK_TAB);
  ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == dlg.GetDlgItem(kPrefix); }));
  // Tab selects {0,2} of "明_". The typed 'a' replaces that selection in a single change logged as
  // "a", with no "" entry before it.
  ASSERT_TRUE(Holds(dlg, kPrefix, "明_", {0, 2})) << "the whole text is selected";
  Press(dlg, 'a');
  Press(dlg, 'b');
  ASSERT_TRUE(Holds(dlg, kPrefix, "ab", {2, 2}));
  EXPECT_EQ(dlg.changes, (std::vector<std::pair<int, std::string>>{{kPrefix, "a"}, {kPrefix, "ab"}}))
      << "one EN_CHANGE per change: the typed key replaced the selection at once";

  Press(dlg, WXK_TAB, wxMOD_SHIFT);
  ASSERT_TRUE(WaitFor([&] { return CWnd::GetFocus() == dlg.GetDlgItem(kFolder); }));
  ASSERT_TRUE(Holds(dlg, kFolder, "明_", {0, 2})) << "Shift+Tab selects as Tab does";
}

TEST_F(EditTest, CaretKeysMoveAndShiftSelects) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  dlg.SetDlgItemText(kPrefix, "abcdef");
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kPrefix));
  dlg.changes.clear();
  // Trace from "abcdef": Home gives 0 and two Rights give 2. Shift+End gives {2,6}, and Shift+Left
  // shrinks it to {2,5}, which covers "cde". 'x' then gives "ab"+"x"+"f" = "abxf" with the caret
  // at 3. Shift+Home selects "abx", Delete leaves "f", Ctrl+A selects it, 'z' replaces it, and
  // Backspace empties the field.
  struct Step {
    int key;
    int modifiers;
    const char* text;
    std::pair<int, int> sel;
  } steps[] = {
      {WXK_HOME, 0, "abcdef", {0, 0}},
      {WXK_RIGHT, 0, "abcdef", {1, 1}},
      {WXK_RIGHT, 0, "abcdef", {2, 2}},
      {WXK_END, wxMOD_SHIFT, "abcdef", {2, 6}},
      {WXK_LEFT, wxMOD_SHIFT, "abcdef", {2, 5}},  // the selection shrinks from the caret's side
      {'x', 0, "abxf", {3, 3}},
      {WXK_END, 0, "abxf", {4, 4}},
      {WXK_LEFT, 0, "abxf", {3, 3}},
      {WXK_HOME, wxMOD_SHIFT, "abxf", {0, 3}},
      {WXK_DELETE, 0, "f", {0, 0}},
      {'a', wxMOD_CONTROL, "f", {0, 1}},
      {'z', 0, "z", {1, 1}},
      {WXK_BACK, 0, "", {0, 0}},
  };
  // EXPECT rather than ASSERT, so a failed step still lets the later steps report.
  for (const Step& s : steps) {
    Press(dlg, s.key, s.modifiers);
    EXPECT_TRUE(Holds(dlg, kPrefix, s.text, s.sel))
        << "after key " << s.key << ": \"" << dlg.GetDlgItemText(kPrefix) << "\" " << Sel(dlg, kPrefix).first << ","
        << Sel(dlg, kPrefix).second;
  }
  EXPECT_EQ(dlg.changes, (std::vector<std::pair<int, std::string>>{
                             {kPrefix, "abxf"}, {kPrefix, "f"}, {kPrefix, "z"}, {kPrefix, ""}}))
      << "x, Delete, z, Backspace: one change each";
}

TEST_F(EditTest, ClipboardCopiesCutsAndPastesOneLine) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  dlg.SetDlgItemText(kPrefix, "ab");
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kPrefix));
  dlg.changes.clear();
  // Focus left "ab" wholly selected, so Ctrl+C copies "ab". End puts the caret at 2, and the paste
  // gives "abab" with the caret at 4 in one change.
  Press(dlg, 'c', wxMOD_CONTROL);
  Press(dlg, WXK_END);
  Press(dlg, 'v', wxMOD_CONTROL);
  ASSERT_TRUE(Holds(dlg, kPrefix, "abab", {4, 4}));
  EXPECT_EQ(dlg.Changes(kPrefix), 1);

  // A two-line text is put on the clipboard directly. Shift+Left selects the last "b" {3,4}, and
  // only the first line comes in: "aba"+"one" = "abaone", caret 6.
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject("one\ntwo"));
  wxTheClipboard->Close();
  Press(dlg, WXK_LEFT, wxMOD_SHIFT);
  Press(dlg, 'v', wxMOD_CONTROL);
  ASSERT_TRUE(Holds(dlg, kPrefix, "abaone", {6, 6})) << "the first line replaced the selection";
  EXPECT_EQ(Entry(dlg, kPrefix)->GetValue(), "abaone");
  EXPECT_EQ(dlg.Changes(kPrefix), 2) << "a paste is one change";

  // Shift+Home selects all six characters and Ctrl+X empties the field, which is the third change.
  // Pasting the cut text back is the fourth.
  Press(dlg, WXK_HOME, wxMOD_SHIFT);
  Press(dlg, 'x', wxMOD_CONTROL);
  ASSERT_TRUE(Holds(dlg, kPrefix, "", {0, 0}));
  Press(dlg, 'v', wxMOD_CONTROL);
  ASSERT_TRUE(Holds(dlg, kPrefix, "abaone", {6, 6})) << "the cut text went to the clipboard";
  EXPECT_EQ(dlg.Changes(kPrefix), 4);
}

// The commit of a composition inserts its whole text at once; over a
// selection, the selection goes and the text comes in one change.
TEST_F(EditTest, CommittedCompositionIsOneChange) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kFolder));
  // Focus selected all of "明_". WriteText then replaces the selection with "両端-" (caret 3) in one
  // change, and the second write inserts at the caret (caret 4).
  ASSERT_TRUE(Holds(dlg, kFolder, "明_", {0, 2}));
  Entry(dlg, kFolder)->WriteText(wxString::FromUTF8("両端-"));
  ASSERT_TRUE(Holds(dlg, kFolder, "両端-", {3, 3}));
  Entry(dlg, kFolder)->WriteText(wxString::FromUTF8("明"));
  ASSERT_TRUE(Holds(dlg, kFolder, "両端-明", {4, 4}));
  EXPECT_EQ(dlg.changes, (std::vector<std::pair<int, std::string>>{{kFolder, "両端-"}, {kFolder, "両端-明"}}))
      << "no change ever showed the field emptied";
}

TEST_F(EditTest, ReadOnlyTakesNoTypingNumberFieldRefusesLettersAndTheLimitHolds) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  dlg.SetDlgItemText(kReadOnly, "42");
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kNumber));
  dlg.changes.clear();
  // ES_NUMBER keeps '1' and '2' and refuses 'a' and '-', which gives "12" with two changes.
  for (int key : {'1', 'a', '2', '-'}) Press(dlg, key);
  ASSERT_TRUE(Holds(dlg, kNumber, "12", {2, 2}));
  EXPECT_EQ(dlg.Changes(kNumber), 2);

  // With a limit of 3, the fourth key 'd' is refused and the field stays "abc".
  static_cast<CEdit*>(dlg.GetDlgItem(kPrefix))->LimitText(3);
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kPrefix));
  for (int key : {'a', 'b', 'c', 'd'}) Press(dlg, key);
  ASSERT_TRUE(Holds(dlg, kPrefix, "abc", {3, 3}));

  // The read-only field takes focus, but 'x' and Backspace must change nothing. Settle gives late
  // events time to show before the checks.
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kReadOnly));
  Press(dlg, 'x');
  Press(dlg, WXK_BACK);
  Settle(100);
  EXPECT_EQ(dlg.GetDlgItemText(kReadOnly), "42");
  EXPECT_EQ(Entry(dlg, kReadOnly)->GetValue(), "42");
  EXPECT_EQ(dlg.Changes(kReadOnly), 0);
}

TEST_F(EditTest, ReturnInAFieldIsTheDefaultButton) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kPrefix));
  // Focus is on the empty prefix field, so after Return the test can check that no line break was
  // inserted while OnOK counted the press.
  Press(dlg, WXK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return dlg.oks == 1; }));
  EXPECT_EQ(dlg.GetDlgItemText(kPrefix), "") << "no line break entered the field";
}

TEST_F(EditTest, MouseSelectsAndTheSelectionShows) {
  FieldsDlg dlg;
  ASSERT_NO_FATAL_FAILURE(Open(dlg));
  dlg.SetDlgItemText(kPrefix, "abc");
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kPrefix));
  wxTextCtrl* entry = Entry(dlg, kPrefix);
  // The caret goes to the end first, so the "before" image has no selection drawn.
  static_cast<CEdit*>(dlg.GetDlgItem(kPrefix))->SetSel(3, 3);
  Settle(100);
  const wxImage before = ScreenPixels(entry);
  wxSize size = entry->GetClientSize();
  // From the middle of the field, past the end of its text, to the left
  // of the field: the whole text, however wide the entry's margins are.
  MouseDownAt(OnScreen(entry, wxPoint(size.x / 2, size.y / 2)));
  MouseMoveTo(OnScreen(entry, wxPoint(size.x / 4, size.y / 2)));
  MouseUpAt(OnScreen(entry, wxPoint(-20, size.y / 2)));
  ASSERT_TRUE(Holds(dlg, kPrefix, "abc", {0, 3})) << "dragged over the whole text";
  Settle(100);
  const wxImage after = ScreenPixels(entry);
  // Counts the pixels whose red or blue value changed between the two captures. More than 20 means
  // the highlight was drawn.
  int differing = 0;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x)
      if (before.GetRed(x, y) != after.GetRed(x, y) || before.GetBlue(x, y) != after.GetBlue(x, y)) ++differing;
  EXPECT_GT(differing, 20) << "the selection is drawn";
}

constexpr int kSlider = 1205;
constexpr int kEcho = 1206;

// A slider with an echo the user may type into: a number typed moves the
// slider; the slider's paint writes its position into the echo when the
// echo shows another.
class EchoDlg : public CDialog {
 public:
  // Typing in the echo reaches OnEcho, and each custom-draw notification of the slider reaches
  // OnDraw.
  EchoDlg() : CDialog(Template(), nullptr) {
    OnCommandId(kEcho, EN_CHANGE, &EchoDlg::OnEcho);
    OnNotifyId(kSlider, NM_CUSTOMDRAW, &EchoDlg::OnDraw);
  }
  int echoChanges = 0;
  // The position is read by sending TBM_GETPOS to the slider.
  int Pos() { return static_cast<int>(GetDlgItem(kSlider)->SendMessage(TBM_GETPOS)); }

 protected:
  BOOL OnInitDialog() override {
    // The range is set before the base OnInitDialog runs.
    static_cast<CSliderCtrl*>(GetDlgItem(kSlider))->SetRange(0, 100);
    return CDialog::OnInitDialog();
  }

 private:
  // Built once, the same way as FieldsTemplate. The slider is created by its trackbar class name.
  static const DialogTemplate& Template() {
    static DialogTemplate d;
    if (!d.items.empty()) return d;
    d.id = 992;
    d.caption = "強さ";
    d.cx = 200;
    d.cy = 60;
    d.items = {
        CONTROL("", kSlider, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 10, 10, 120, 15),
        EDITTEXT(kEcho, 140, 10, 40, 14, ES_NUMBER | ES_RIGHT | WS_TABSTOP),
        DEFPUSHBUTTON("OK", IDOK, 40, 40, 50, 14, WS_TABSTOP),
    };
    return d;
  }
  // Only a non-empty text under four characters is parsed. The slider moves only when the number
  // differs from its position, so the paint echoing the same number back moves nothing. For
  // example, typing '7' then '5' gives SetPos(7) and then SetPos(75).
  void OnEcho() {
    ++echoChanges;
    std::string text = GetDlgItemText(kEcho);
    if (!text.empty() && text.size() < 4 && std::stoi(text) != Pos())
      static_cast<CSliderCtrl*>(GetDlgItem(kSlider))->SetPos(std::stoi(text));
  }
  // The echo is rewritten only when its text differs from the position, so a typed "75" is left
  // alone along with its caret. After Right, the position is 76 and "75" differs, so SetDlgItemInt
  // rewrites the echo. OnEcho then sees 76 equal to Pos and does not move the slider.
  void OnDraw(NMHDR*, LRESULT* result) {
    if (GetDlgItemText(kEcho) != std::to_string(Pos())) SetDlgItemInt(kEcho, Pos());
    *result = CDRF_DODEFAULT;
  }
};

TEST_F(EditTest, SliderEchoWorksBothWaysWithoutALoop) {
  EchoDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr));
  dlg.ShowWindow(SW_SHOW);
  wxWindow* top = backend_->Widget(&dlg);
  // The echo reads "0" once the slider's first paint has written its initial position.
  ASSERT_TRUE(WaitFor([&] { return top->IsShownOnScreen() && dlg.GetDlgItemText(kEcho) == "0"; }));
  Settle(150);
  ASSERT_NO_FATAL_FAILURE(Focus(dlg, kEcho));
  dlg.echoChanges = 0;
  Press(dlg, '7');
  Press(dlg, '5');
  ASSERT_TRUE(WaitFor([&] { return dlg.Pos() == 75; })) << "typing moved the slider";
  Settle(100);
  EXPECT_TRUE(Holds(dlg, kEcho, "75", {2, 2})) << "the echo keeps what was typed, and its caret";
  // Two keys give two changes; the paints after each SetPos left the echo untouched.
  EXPECT_EQ(dlg.echoChanges, 2) << "one change per key, none bounced back";

  dlg.GetDlgItem(kSlider)->SetFocus();
  backend_->Pump();
  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == backend_->Widget(dlg.GetDlgItem(kSlider)); }));
  Press(dlg, WXK_RIGHT);
  ASSERT_TRUE(WaitFor([&] { return Entry(dlg, kEcho)->GetValue() == "76"; })) << "the slider rewrote the echo";
  Settle(100);
  EXPECT_EQ(dlg.Pos(), 76);
  // Only the rewrite adds a change, which brings the count from 2 to 3.
  EXPECT_EQ(dlg.echoChanges, 3) << "the rewrite is one change";
}

// The composite settings dialog, by keys alone: the fields hold values from
// the profile; Tab, Shift+Tab and committed Japanese text replace them, and
// Return is OK.
TEST_F(EditTest, OutputSettingsTakeAJapaneseFolderAndPrefixFromTheKeyboard) {
  // These profile values seed the folder and prefix fields that the dialog shows.
  ASSERT_TRUE(WriteProfileString("edit", "edit1", "明_作業"));
  ASSERT_TRUE(WriteProfileString("edit", "edit2", "明_"));
  COutputSettingsDlg dlg(1);
  // Stands in for an input method's commit by writing into whichever entry has the focus. It
  // returns false when the focus is not on a text entry.
  auto commit = [](const char* text) {
    auto* entry = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    if (entry) entry->WriteText(wxString::FromUTF8(text));
    return entry != nullptr;
  };
  auto focusOn = [&](int id) { return [&dlg, id] { return CWnd::GetFocus() == dlg.GetDlgItem(id); }; };
  // Script runs its steps while DoModal below blocks. It is given an action that closes the
  // dialog, and the test expects the script to finish without being rescued.
  Script user([&] { backend_->Widget(&dlg)->Close(); }, 10000);
  user.Then([&] {
        wxWindow* w = dlg.m_hWnd ? backend_->Widget(&dlg) : nullptr;
        return w && w->IsShownOnScreen() && wxWindow::FindFocus() == backend_->Widget(dlg.GetDlgItem(IDC_OUT_FOLDER));
      })
      .Then([&] { Press(dlg, WXK_TAB); return true; })
      .Then(focusOn(IDC_OUT_PREFIX))
      .Then([&] { Press(dlg, WXK_TAB, wxMOD_SHIFT); return true; })
      .Then(focusOn(IDC_OUT_FOLDER))
      .Then([&] { return commit("両端フォルダ"); })
      .Then([&] { Press(dlg, WXK_TAB); return true; })
      .Then(focusOn(IDC_OUT_PREFIX))
      .Then([&] { return commit("両端-"); })
      .Then([&] { return dlg.GetDlgItemText(IDC_OUT_PREFIX) == "両端-"; })
      .Then([&] { Press(dlg, WXK_RETURN); return true; });
  user.Start();
  // Return on the default button must end the modal loop with IDOK.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(user.Finished());
  EXPECT_FALSE(user.Rescued());
  // The committed texts must reach both the dialog's members and the profile keys they were read
  // from.
  EXPECT_EQ(dlg.folderName, "両端フォルダ");
  EXPECT_EQ(dlg.prefix, "両端-");
  EXPECT_EQ(GetProfileString("edit", "edit1"), "両端フォルダ");
  EXPECT_EQ(GetProfileString("edit", "edit2"), "両端-");
}

}  // namespace

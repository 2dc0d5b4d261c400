/*
 * Drives the output-settings dialog without a screen. Each test builds a COutputSettingsDlg for a
 * numeric command kind and queues a script with the driver that runs once the modal loop starts.
 * After DoModal returns, the test reads back the caption, which controls are visible, the edit
 * texts, the member fields and the profile entries. The fixture points XDG_CONFIG_HOME at a fresh
 * temporary directory for each test, so profile keys start unset and writes never carry over from
 * one test to the next. A main window is created and registered before each test and unregistered
 * after it. The last test puts the folder and prefix name check through the saturation dialog as
 * well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/output_settings_dlg.h"
#include "dialogs/saturation_up_dlg.h"
#include "platform/base/profile.h"
#include "platform/headless/driver.h"
#include "res/output_settings_template.h"
#include "res/saturation_up_template.h"
#include "support/dialog_layout.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using lumareth::headless::Driver;

// The controls whose visibility depends on the kind, in ascending order. The first test collects
// the shown ones by walking this list, so its result comes out sorted and can be compared with the
// sorted expectation.
const std::vector<int> kKindControls = {1048, 1057, 1061, 1063, 1064, 1065, 1192, 1218,
                                        1219, 1220, 1221, 1222, 1260, 1261, 1262};

// Tests only the control's own WS_VISIBLE style bit, so a control counts as shown even when one of
// its parents is hidden.
bool Shown(CDialog& dlg, int id) { return (dlg.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

struct OutputSettings : ::testing::Test {
  Driver driver;
  CWnd main;
  TempDir config;  // a profile of the test's own
  // Declared after config, so the directory exists before the variable points at it. Members are
  // destroyed in reverse order, so the variable is restored before the directory goes away.
  ScopedEnv env{"XDG_CONFIG_HOME", config.path().c_str()};
  void SetUp() override {
    // Registered as the application's main window before any dialog of the test is opened.
    ASSERT_TRUE(main.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    AfxSetMainWnd(&main);
  }
  // Cleared here because TearDown runs before the fixture's members, main among them, are
  // destroyed.
  void TearDown() override { AfxSetMainWnd(nullptr); }
  // Opens the dialog of `kind`, runs `script` in it, returns DoModal's result.
  INT_PTR Run(COutputSettingsDlg& dlg, std::function<void(CDialog&)> script) {
    // Queued before DoModal, because DoModal only returns once the script has closed the dialog.
    driver.OnNextModal(std::move(script));
    return dlg.DoModal();
  }
};

}  // namespace

TEST_F(OutputSettings, EachKindHasItsCaptionAndControls) {
  // For each kind: its caption and which of kKindControls it shows. The lists need not be in
  // order; kinds 7 and 8 show none of them.
  const struct { int kind; const char* caption; std::vector<int> shown; } cases[] = {
      {1, "トリミング設定", {1061, 1057, 1048, 1065}},
      {2, "サイズ変更設定", {1218, 1219, 1063, 1064}},
      {3, "分割設定", {1220, 1221, 1063, 1064, 1192}},
      {4, "比較明合成設定", {1222}},
      {5, "比較暗合成設定", {1222}},
      {6, "加算平均設定", {1222}},
      {7, "移動体検出", {}},
      {8, "移動体消去", {}},
      {9, "比較明合成（流星モード）設定", {1222, 1260, 1262, 1261}},
      {10, "比較明合成（流星モード、逆回転）設定", {1222, 1260, 1262, 1261}},
      {11, "比較明合成（流星モード、両端）設定", {1222, 1260, 1262, 1261}},
      {12, "加算設定", {1222}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    COutputSettingsDlg dlg(c.kind);
    std::string caption;
    std::vector<int> shown;
    bool alwaysShown = false;
    Run(dlg, [&](CDialog& d) {
      d.GetWindowText(caption);
      for (int id : kKindControls)
        if (Shown(d, id)) shown.push_back(id);
      // Controls 1055 and 1056 and the OK and Cancel buttons must be visible for every kind.
      alwaysShown = Shown(d, 1055) && Shown(d, 1056) && Shown(d, IDOK) && Shown(d, IDCANCEL);
      // The sets of the commands lie over each other: no command shows
      // both controls of such a pair.
      for (const dialog_layout::LaidOverPair& p : dialog_layout::LaidOverOnPurpose()) {
        // Only the pairs of this dialog's template apply here.
        if (p.templateId == IDD_OUTPUT_SETTINGS) {
          EXPECT_FALSE(Shown(d, p.first) && Shown(d, p.second)) << p.first << ", " << p.second;
        }
      }
      // Closing with Cancel returns from DoModal without storing anything.
      driver.Click(&d, IDCANCEL);
    });
    EXPECT_EQ(caption, c.caption);
    std::vector<int> expected = c.shown;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(alwaysShown);
  }
}

TEST_F(OutputSettings, FirstUseShowsTheDefaultsAndOkGivesThem) {
  COutputSettingsDlg dlg(3);
  std::vector<std::string> texts;
  bool okEnabled = false;
  ASSERT_EQ(Run(dlg, [&](CDialog& d) {
              for (int id : {1055, 1056, 1061, 1057, 1218, 1219, 1220, 1221}) texts.push_back(d.GetDlgItemText(id));
              okEnabled = d.GetDlgItem(IDOK)->IsWindowEnabled();
              driver.Click(&d, IDOK);
            }),
            IDOK);
  // The first-use defaults, listed in the same order as the ids read at the line above.
  EXPECT_EQ(texts, (std::vector<std::string>{"編集後", "", "210", "297", "300", "200", "100", "100"}));
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(dlg.folderName, "編集後");
  EXPECT_EQ(dlg.prefix, "");
  EXPECT_EQ(dlg.ratioWidth, 210);
  EXPECT_EQ(dlg.ratioHeight, 297);
  EXPECT_EQ(dlg.sizeWidth, 300);
  EXPECT_EQ(dlg.sizeHeight, 200);
  EXPECT_EQ(dlg.splitWidth, 100);
  EXPECT_EQ(dlg.splitHeight, 100);
  EXPECT_EQ(dlg.addMargin, 0);
  EXPECT_EQ(dlg.saveAll, 0);
  EXPECT_EQ(dlg.lightDecay, 0);
  // OK with untouched fields still writes them, so the keys exist after the first use.
  EXPECT_EQ(GetProfileString("edit", "edit1", "?"), "編集後") << "OK stores what was shown";
  EXPECT_EQ(GetProfileString("edit", "editLength2", "?"), "100");
}

TEST_F(OutputSettings, AnEmptyFolderNameDisablesOk) {
  COutputSettingsDlg dlg(4);
  std::vector<bool> enabled;
  Run(dlg, [&](CDialog& d) {
    // SetDlgItemText empties the edit directly; the check below shows that the OK state follows
    // the edit's content.
    d.SetDlgItemText(1055, "");
    enabled.push_back(d.GetDlgItem(IDOK)->IsWindowEnabled());
    driver.TypeText(d.GetDlgItem(1055), "x");
    enabled.push_back(d.GetDlgItem(IDOK)->IsWindowEnabled());
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
}

TEST_F(OutputSettings, CancelWritesNothing) {
  COutputSettingsDlg dlg(4);
  Run(dlg, [&](CDialog& d) {
    driver.TypeText(d.GetDlgItem(1055), "other");
    driver.Click(&d, 1222);
    driver.Click(&d, IDCANCEL);
  });
  // The fallbacks "unset" and -1 come back only if Cancel wrote neither key.
  EXPECT_EQ(GetProfileString("edit", "edit1", "unset"), "unset");
  EXPECT_EQ(GetProfileInt("check", "check2", -1), -1);
}

TEST_F(OutputSettings, MeteorDecayIsStoredAndShown) {
  COutputSettingsDlg dlg(9);
  std::string echo;
  ASSERT_EQ(Run(dlg, [&](CDialog& d) {
              // End moves the slider to its maximum, which 1261 echoes as 128.
              driver.PressKey(d.GetDlgItem(1262), VK_END);
              echo = d.GetDlgItemText(1261);
              // On a fresh profile saveAll starts at 0, so one click makes it 1.
              driver.Click(&d, 1222);
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(echo, "128");
  EXPECT_EQ(dlg.lightDecay, 128);
  EXPECT_EQ(dlg.saveAll, 1);
  EXPECT_EQ(GetProfileInt("slider", "sliderHikari", -1), 128);

  // Kind 10 shows the same slider, so it must read the decay that kind 9 stored under
  // slider/sliderHikari.
  COutputSettingsDlg again(10);
  Run(again, [&](CDialog& d) {
    echo = d.GetDlgItemText(1261);
    driver.Click(&d, IDCANCEL);
  });
  EXPECT_EQ(echo, "128") << "the stored decay comes back";
}

TEST_F(OutputSettings, HiddenKindsKeepTheirStoredCheck) {
  // Kind 7 does not show 1222, so OK must keep the stored 1 rather than writing the hidden
  // control's state.
  WriteProfileInt("check", "check2", 1);
  COutputSettingsDlg dlg(7);
  ASSERT_EQ(Run(dlg, [&](CDialog& d) { driver.Click(&d, IDOK); }), IDOK);
  EXPECT_EQ(GetProfileInt("check", "check2", -1), 1);
}

TEST_F(OutputSettings, ABadStoredValueBlocksOnlyTheKindThatShowsIt) {
  WriteProfileString("edit", "editWidth", "0");  // left by a rejected size change
  COutputSettingsDlg lighten(4);
  // Kind 4 does not show the width edit, so the stored 0 is not checked.
  EXPECT_EQ(Run(lighten, [&](CDialog& d) { driver.Click(&d, IDOK); }), IDOK) << "hidden: never blocks";
  EXPECT_TRUE(driver.messageBoxes().Shown().empty());

  COutputSettingsDlg resize(2);
  bool stayedOpen = false;
  Run(resize, [&](CDialog& d) {
    driver.Click(&d, IDOK);
    // The first OK is refused: the window still exists and no modal result is set.
    stayedOpen = d.IsWindow() && !d.GetModalResult();
    driver.TypeText(d.GetDlgItem(1218), "640");
    driver.Click(&d, IDOK);
  });
  // Exactly one message box over both dialogs, from the refused first OK.
  EXPECT_EQ(driver.messageBoxes().Texts(), std::vector<std::string>{"1 から 10000 までの整数を入力してください。"});
  EXPECT_EQ(resize.sizeWidth, 640);
  EXPECT_EQ(GetProfileString("edit", "editWidth", "?"), "640");
}

TEST_F(OutputSettings, FolderAndPrefixMustBePlainNames) {
  // "..", "." and names containing "/" are refused in either edit; spaces and non-ASCII names
  // pass.
  const struct { const char* folder; const char* prefix; bool ok; } cases[] = {
      {"out", "p_", true}, {"../elsewhere", "", false}, {"..", "", false}, {".", "", false},
      {"a/b", "", false},  {"out", "x/", false},        {"出力 2", "星_", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + std::string(" | ") + c.prefix);
    // The driver's message box record builds up across cases, so it is cleared before each case
    // and the count below belongs to this case alone.
    driver.messageBoxes().Clear();
    COutputSettingsDlg dlg(4);
    const INT_PTR result = Run(dlg, [&](CDialog& d) {
      driver.TypeText(d.GetDlgItem(1055), c.folder);
      driver.TypeText(d.GetDlgItem(1056), c.prefix);
      driver.Click(&d, IDOK);
      // A refused OK leaves the dialog open; Cancel closes it, so DoModal returns something other
      // than IDOK.
      if (d.IsWindow()) driver.Click(&d, IDCANCEL);
    });
    EXPECT_EQ(result == IDOK, c.ok);
    EXPECT_EQ(driver.messageBoxes().Shown().size(), c.ok ? 0u : 1u);
  }
}

// The shared check at OK, through two of the dialogs that make it: the
// message names the fault, and the focus goes to the edit at fault.
TEST_F(OutputSettings, TheNameCheckSaysWhatIsWrongAndFocusesThatEdit) {
  // How to open one dialog with a script, plus that dialog's own ids for the two name edits.
  struct Opener {
    const char* name;
    std::function<INT_PTR(std::function<void(CDialog&)>)> run;
    int folderId, prefixId;
  };
  const Opener openers[] = {
      {"output settings", [&](std::function<void(CDialog&)> s) {
         COutputSettingsDlg dlg(4);
         return Run(dlg, std::move(s));
       }, IDC_OUT_FOLDER, IDC_OUT_PREFIX},
      {"saturation up", [&](std::function<void(CDialog&)> s) {
         // Run only accepts a COutputSettingsDlg, so this dialog queues its script with the driver
         // itself.
         CSaturationUpDlg dlg;
         driver.OnNextModal(std::move(s));
         return dlg.DoModal();
       }, IDC_SU_FOLDER, IDC_SU_PREFIX},
  };
  // faultyId uses the output dialog's ids as markers and 0 for accepted. In "a/b" | "x/" both
  // names are bad and the folder is the one reported.
  const struct { const char* folder; const char* prefix; int faultyId; } cases[] = {
      {"out", "p_", 0}, {"..", "", IDC_OUT_FOLDER}, {"a/b", "x/", IDC_OUT_FOLDER}, {"out", "x/", IDC_OUT_PREFIX},
  };
  for (const Opener& o : openers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(o.name) + ": " + c.folder + " | " + c.prefix);
      // Turns the marker into the opener's own edit id.
      const int faulty = c.faultyId == IDC_OUT_FOLDER ? o.folderId : c.faultyId == IDC_OUT_PREFIX ? o.prefixId : 0;
      driver.messageBoxes().Clear();
      int focusedAfterOk = -1;
      const INT_PTR result = o.run([&](CDialog& d) {
        driver.TypeText(d.GetDlgItem(o.folderId), c.folder);
        driver.TypeText(d.GetDlgItem(o.prefixId), c.prefix);
        driver.Click(&d, IDOK);
        if (d.IsWindow()) {
          CWnd* f = CWnd::GetFocus();
          // 0 when no window has the focus.
          focusedAfterOk = f ? f->GetDlgCtrlID() : 0;
          driver.Click(&d, IDCANCEL);
        }
      });
      EXPECT_EQ(result == IDOK, faulty == 0);
      if (faulty == 0) continue;
      ASSERT_EQ(driver.messageBoxes().Texts().size(), 1u);
      EXPECT_EQ(driver.messageBoxes().Texts()[0],
                faulty == o.folderId ? kPlainFolderNameMessage : kSafePrefixMessage);
      EXPECT_EQ(focusedAfterOk, faulty);
    }
  }
}

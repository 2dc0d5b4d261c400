/*
 * Drives the resize settings dialog and the saturation-up dialog headlessly. Each test stores
 * profile entries and opens a dialog through the fixture's Run or RunKind. A script queued on the
 * headless driver then inspects and clicks controls inside the modal loop, and the test checks the
 * dialog's members and the profile afterwards. The resize dialog takes its kind from the
 * document's commandKind. That kind decides the caption, which control groups are shown and which
 * check entries OK may write.
 */
#include "dialogs/resize_settings_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/saturation_up_dlg.h"
#include "document/tessaly_doc.h"
#include "platform/base/profile.h"
#include "platform/headless/driver.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using lumareth::headless::Driver;

// Reads the control's own WS_VISIBLE style bit rather than calling IsWindowVisible, which would
// also require every parent to be visible, so the result is the control's flag whatever the state
// of the dialog around it.
bool Shown(CDialog& dlg, int id) { return (dlg.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
bool Enabled(CDialog& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

struct SettingsDialogs : ::testing::Test {
  TempDir config{"lumareth-rs-config"};
  TempDir cache{"lumareth-rs-cache"};
  ScopedEnv env;
  std::unique_ptr<Driver> driver;
  std::unique_ptr<CTessalyDoc> doc;
  CWnd main;
  void SetUp() override {
    // The XDG config and cache locations are pointed at this test's temporary directories before
    // the driver and document are made.
    env.Set("XDG_CONFIG_HOME", config.path().string());
    env.Set("XDG_CACHE_HOME", cache.path().string());
    driver = std::make_unique<Driver>();
    doc = std::make_unique<CTessalyDoc>();
    ASSERT_TRUE(main.Create(nullptr, "Lumareth", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    // Registers the window as the application's main window so the dialogs have an owner; TearDown
    // unregisters it before destroying it.
    AfxSetMainWnd(&main);
  }
  // Undoes SetUp in reverse order: the main window is unregistered and destroyed, then the
  // document, then the driver.
  void TearDown() override {
    AfxSetMainWnd(nullptr);
    main.DestroyWindow();
    doc.reset();
    driver.reset();
  }
  template <typename Dlg>
  INT_PTR Run(Dlg& dlg, std::function<void(CDialog&)> script) {
    // The script has to be queued before DoModal, which returns only after the dialog closes; the
    // script runs inside the modal loop and must end the dialog itself, by a click on OK or Cancel
    // or by EndDialog.
    driver->OnNextModal(std::move(script));
    return dlg.DoModal();
  }
  INT_PTR RunKind(int kind, CResizeSettingsDlg& dlg, std::function<void(CDialog&)> script) {
    // The dialog reads its kind from the document, so the kind must be set before the dialog
    // opens; the tests use kinds 1 to 4.
    doc->commandKind = kind;
    return Run(dlg, std::move(script));
  }
  void StoreAllChecks(int value) {
    // Writes check1 through check7 in the check section, the seven entries the round-trip test
    // reads back.
    for (int i = 1; i <= 7; ++i) WriteProfileInt("check", "check" + std::to_string(i), value);
  }
};

}  // namespace

TEST_F(SettingsDialogs, ResizeKindsSetCaptionLabelsAndControls) {
  const std::vector<int> links = {1192, 1222, 1248, 1249};
  const std::vector<int> editing = {1232, 1252, 1253, 1254, 1187, 1188, 1193, 1075, 1241, 1076,
                                    1244, 1245, 1246, 1247};
  // Each row gives a kind, its caption, whether each control group is shown (page fields, title,
  // links, gap, editing, result) and the result check's text. Kinds 1 and 4 hide the result
  // control, yet it still holds the template text Check7. Kind 4 also hides the editing group.
  const struct {
    int kind;
    const char* caption;
    bool page, title, links, gap, editing, result;
    const char* resultText;
  } cases[] = {
      {1, "リサイズして画像処理する", false, false, false, false, true, false, "Check7"},
      {2, "リサイズしてHTMLファイルを作る", true, true, true, true, true, true, "リサイズ画像を並べたHTMLを表示"},
      {3, "リサイズして一枚の画像にまとめる", true, false, false, true, true, true,
       "リサイズ画像を並べたJpeg画像を表示"},
      {4, "リサイズする", false, false, false, false, false, false, "Check7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CResizeSettingsDlg dlg;
    RunKind(c.kind, dlg, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      for (int id : {1056, 1067, 1058, 1048, 1063, 1064, 1228}) EXPECT_EQ(Shown(d, id), c.page) << id;
      for (int id : {1061, 1065}) EXPECT_EQ(Shown(d, id), c.title) << id;
      for (int id : links) EXPECT_EQ(Shown(d, id), c.links) << id;
      for (int id : {1070, 1062, 1229, 1230, 1231}) EXPECT_EQ(Shown(d, id), c.gap) << id;
      for (int id : editing) EXPECT_EQ(Shown(d, id), c.editing) << id;
      // 1242 and 1243 stay hidden in every kind, while 1066 and 1068 are shown in every kind.
      EXPECT_FALSE(Shown(d, 1242));
      EXPECT_FALSE(Shown(d, 1243));
      EXPECT_EQ(Shown(d, 1251), c.result);
      EXPECT_EQ(d.GetDlgItemText(1251), c.resultText);
      EXPECT_EQ(d.GetDlgItemText(1250), "リサイズ画像を保存したフォルダを表示");
      EXPECT_TRUE(Shown(d, 1066));
      EXPECT_TRUE(Shown(d, 1068));
      // Only kind 3 relabels these three controls, and only there are their texts checked.
      if (c.kind == 3) {
        EXPECT_EQ(d.GetDlgItemText(1231), "まとめ画像設定");
        EXPECT_EQ(d.GetDlgItemText(1063), "Jpegファイル名");
        EXPECT_EQ(d.GetDlgItemText(1064), ".jpg");
      }
      // Cancel closes the dialog so that DoModal returns and the next kind can run.
      driver->Click(&d, IDCANCEL);
    });
  }
}

TEST_F(SettingsDialogs, ResizeRoundTripWritesOnlyWhatTheKindShowed) {
  // Every stored value distinct from its default; "check1" and "check2" are
  // also the output settings dialog's margin and save-all choices.
  const struct { int kind; bool ownsPageChecks; } cases[] = {{1, false}, {2, true}, {3, false}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    StoreAllChecks(1);
    WriteProfileInt("slider", "slider1value", 64);
    WriteProfileInt("slider", "slider2value", 3);
    WriteProfileInt("slider", "slider3value", 7);
    WriteProfileInt("slider", "slider5value", 9);
    WriteProfileString("edit", "edit123", "page");
    WriteProfileString("edit", "edit124", "small");
    WriteProfileString("edit", "edit125", "s_");
    WriteProfileString("edit", "edit126", "題");
    // Radio entries hold codes, not indexes: the test expects sharpness 13 as choice 1, contrast
    // 18 as choice 2 and kaiten 7 as rotation choice 2.
    WriteProfileInt("radio", "sharpness", 13);
    WriteProfileInt("radio", "contrast", 18);
    WriteProfileInt("radio", "kaiten", 7);
    CResizeSettingsDlg dlg;
    bool rotationEnabled = true;
    ASSERT_EQ(RunKind(c.kind, dlg, [&](CDialog& d) {
                // Read before OK: with every check stored at 1, none of the three rotation radios
                // may be enabled.
                rotationEnabled = Enabled(d, 1187) || Enabled(d, 1188) || Enabled(d, 1193);
                driver->Click(&d, IDOK);
              }),
              IDOK);
    EXPECT_FALSE(rotationEnabled) << "square checked: the rotation radios are off";
    EXPECT_EQ(dlg.longSide, 64);
    EXPECT_EQ(dlg.perRow, 3);
    EXPECT_EQ(dlg.quality, 7);
    EXPECT_EQ(dlg.gap, 9);
    EXPECT_EQ(dlg.fileName, "page");
    EXPECT_EQ(dlg.folderName, "small");
    EXPECT_EQ(dlg.prefix, "s_");
    EXPECT_EQ(dlg.pageTitle, "題");
    EXPECT_EQ(dlg.sharpenChoice, 1);
    EXPECT_EQ(dlg.contrastChoice, 2);
    EXPECT_EQ(dlg.rotationChoice, 2);
    EXPECT_EQ(dlg.square, 1);
    EXPECT_EQ(dlg.showFolder, 1);
    EXPECT_EQ(dlg.showResult, 1);
    EXPECT_EQ(dlg.link, c.ownsPageChecks ? 1 : 0);
    // What comes back from the profile is what went in, in every kind.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(GetProfileInt("check", "check" + std::to_string(i), -1), 1) << i;
    EXPECT_EQ(GetProfileInt("slider", "slider1value", -1), 64);
    EXPECT_EQ(GetProfileInt("slider", "slider5value", -1), 9);
    EXPECT_EQ(GetProfileString("edit", "edit126", ""), "題");
    EXPECT_EQ(GetProfileInt("radio", "sharpness", -1), 13);
    EXPECT_EQ(GetProfileInt("radio", "contrast", -1), 18);
    EXPECT_EQ(GetProfileInt("radio", "kaiten", -1), 7);
  }

  // The index page stores what the user changed; the others leave those
  // entries alone even when they hold 0.
  StoreAllChecks(0);
  // From all checks at 0 except check1, kind 2 turns the link off and alt on; the expectations
  // show those clicks landing in check1 and check5.
  WriteProfileInt("check", "check1", 1);
  CResizeSettingsDlg page;
  bool newWindowEnabled = true;
  RunKind(2, page, [&](CDialog& d) {
    driver->Click(&d, 1192);  // link off
    // Turning the link off disables 1222 at once, so it is read before OK.
    newWindowEnabled = Enabled(d, 1222);
    driver->Click(&d, 1249);  // alt on
    driver->Click(&d, IDOK);
  });
  EXPECT_FALSE(newWindowEnabled);
  EXPECT_EQ(GetProfileInt("check", "check1", -1), 0);
  EXPECT_EQ(GetProfileInt("check", "check5", -1), 1);
  WriteProfileInt("check", "check2", 1);
  CResizeSettingsDlg plain;
  // Kind 4 hides the page checks, so its OK must leave the 1 stored in check2 in place rather than
  // write 0 for a control it never showed.
  RunKind(4, plain, [&](CDialog& d) { driver->Click(&d, IDOK); });
  EXPECT_EQ(GetProfileInt("check", "check2", -1), 1) << "never cleared behind the user's back";
}

TEST_F(SettingsDialogs, ResizeRadioCodes) {
  const struct { int code; int choice; } cases[] = {{12, 0}, {13, 1}, {14, 2}, {15, 3}, {99, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Codes 12 to 15 map to choices 0 to 3. Code 99 matches no button, so the group stays
    // unchecked, the choice reads -1 and the stored 99 survives OK.
    WriteProfileInt("radio", "sharpness", c.code);
    WriteProfileInt("radio", "kaiten", 6);
    // check3 is stored as 0 here, whereas the round-trip test stores every check at 1 and finds
    // the rotation radios disabled; kaiten 6 comes back as rotation choice 1.
    WriteProfileInt("check", "check3", 0);
    CResizeSettingsDlg dlg;
    RunKind(1, dlg, [&](CDialog& d) { driver->Click(&d, IDOK); });
    EXPECT_EQ(dlg.sharpenChoice, c.choice);
    EXPECT_EQ(dlg.rotationChoice, 1);
    EXPECT_EQ(GetProfileInt("radio", "sharpness", -1), c.code) << "a group with no button checked writes nothing";
    EXPECT_EQ(GetProfileInt("radio", "kaiten", -1), 6);
  }
  // Picking a button stores its code.
  CResizeSettingsDlg dlg;
  // Clicking 1246 picks contrast choice 3, stored as code 19. Clicking 1193 stores rotation code
  // 7, the code the round-trip test reads as rotation choice 2.
  RunKind(1, dlg, [&](CDialog& d) {
    driver->Click(&d, 1246);
    driver->Click(&d, 1193);
    driver->Click(&d, IDOK);
  });
  EXPECT_EQ(dlg.contrastChoice, 3);
  EXPECT_EQ(GetProfileInt("radio", "contrast", -1), 19);
  EXPECT_EQ(GetProfileInt("radio", "kaiten", -1), 7);
}

TEST_F(SettingsDialogs, ResizeOkNeedsTheThreeNamesAndPlainOnes) {
  // An empty prefix in edit125 keeps OK disabled in all four kinds. Typing into 1060 enables it,
  // and Cancel then leaves the entry empty.
  WriteProfileString("edit", "edit125", "");
  for (int kind : {1, 2, 3, 4}) {
    SCOPED_TRACE(kind);
    CResizeSettingsDlg dlg;
    RunKind(kind, dlg, [&](CDialog& d) {
      EXPECT_FALSE(Enabled(d, IDOK)) << "the prefix is empty, also where the file name is hidden";
      driver->TypeText(d.GetDlgItem(1060), "p");
      EXPECT_TRUE(Enabled(d, IDOK));
      driver->Click(&d, IDCANCEL);
    });
  }
  EXPECT_EQ(GetProfileString("edit", "edit125", "x"), "") << "Cancel writes nothing";

  WriteProfileString("edit", "edit125", "p_");
  // Each row gives a kind, folder, prefix, file name and whether OK is accepted. A folder of .. or
  // a/b and a prefix containing / are refused in kind 1. The file name is judged only in kinds 2
  // and 3, where it is shown, so a/b in kind 1 and .. in kind 4 pass.
  const struct { int kind; const char* folder; const char* prefix; const char* file; bool accepted; } cases[] = {
      {1, "..", "p_", "x", false}, {1, "a/b", "p_", "x", false},  {1, "ok", "p/", "x", false},
      {2, "ok", "p_", "a/b", false}, {3, "ok", "p_", ".", false}, {1, "ok", "p_", "a/b", true},
      {4, "ok", "p_", "..", true},   {2, "ok", "p_", "index", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.prefix + " " + c.file);
    WriteProfileString("edit", "edit124", c.folder);
    WriteProfileString("edit", "edit125", c.prefix);
    WriteProfileString("edit", "edit123", c.file);
    WriteProfileInt("slider", "slider2value", 5);
    // Message boxes from the previous case are cleared so that the emptiness check below belongs
    // to this run alone.
    driver->messageBoxes().Clear();
    CResizeSettingsDlg dlg;
    const INT_PTR result = RunKind(c.kind, dlg, [&](CDialog& d) {
      driver->Click(&d, IDOK);
      // A refused OK leaves the dialog open and Cancel then ends the modal loop, so a refused case
      // returns IDCANCEL and has shown at least one message box.
      if (d.IsWindowVisible()) driver->Click(&d, IDCANCEL);
    });
    EXPECT_EQ(result == IDOK, c.accepted);
    EXPECT_EQ(driver->messageBoxes().Texts().empty(), c.accepted);
  }
}

TEST_F(SettingsDialogs, ResizeLongSideFollowsTheScreenAndEchoes) {
  WriteProfileInt("slider", "slider1value", 300);  // above 1920 / 10
  WriteProfileInt("slider", "slider3value", 7);
  CResizeSettingsDlg dlg;
  std::string longEcho, qualityEcho;
  int max = 0;
  RunKind(1, dlg, [&](CDialog& d) {
    // Pump lets the slider paint first, so the echo edits hold the slider's values rather than the
    // text they opened with.
    driver->Pump();
    max = static_cast<int>(d.GetDlgItem(1066)->SendMessage(TBM_GETRANGEMAX));
    longEcho = d.GetDlgItemText(1055);
    qualityEcho = d.GetDlgItemText(1069);
    driver->Click(&d, IDOK);
  });
  // Worked: the stored 300 is above the maximum of 192, so position 192 is kept, echoed as 192 ×
  // 10 = 1920 and written back over the stored 300.
  EXPECT_EQ(max, 192);
  EXPECT_EQ(longEcho, "1920");
  EXPECT_EQ(qualityEcho, "7");
  EXPECT_EQ(dlg.longSide, 192);
  EXPECT_EQ(GetProfileInt("slider", "slider1value", -1), 192);
}

TEST_F(SettingsDialogs, SaturationUpModes) {
  WriteProfileInt("saido", "slider1", 40);
  WriteProfileString("saido", "edit1", "stored");
  WriteProfileString("saido", "edit2", "out");
  WriteProfileString("saido", "edit3", "s_");
  // Mode 5 shows the strength slider and its echo; modes 6 and 7 hide them. There the slider never
  // paints and the echo keeps the text read from edit1, which OK writes back unchanged. Strength,
  // folder and prefix come back from the profile in every mode.
  const struct { int mode; const char* caption; bool strength; const char* echo; } cases[] = {
      {5, "彩度アップ", true, "40"}, {6, "水平方向に反転", false, "stored"}, {7, "垂直方向に反転", false, "stored"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // edit1 is reset on each pass because mode 5's OK overwrites it with 40.
    WriteProfileString("saido", "edit1", "stored");
    CSaturationUpDlg dlg;
    dlg.mode = c.mode;
    std::string echo;
    ASSERT_EQ(Run(dlg, [&](CDialog& d) {
                driver->Pump();
                EXPECT_EQ(d.GetWindowText(), c.caption);
                for (int id : {1048, 1066, 1055}) EXPECT_EQ(Shown(d, id), c.strength) << id;
                echo = d.GetDlgItemText(1055);
                driver->Click(&d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(echo, c.echo) << "the stored echo until the slider first paints";
    EXPECT_EQ(dlg.strength, 40);
    EXPECT_EQ(dlg.folderName, "out");
    EXPECT_EQ(dlg.prefix, "s_");
    EXPECT_EQ(GetProfileInt("saido", "slider1", -1), 40);
    EXPECT_EQ(GetProfileString("saido", "edit1", ""), c.echo);
  }

  // An empty folder cannot be confirmed; a plain name is required.
  CSaturationUpDlg dlg;
  dlg.mode = 6;
  driver->messageBoxes().Clear();
  // Clearing 1056 disables OK and typing .. enables it, but OK refuses that name with exactly one
  // message box and the dialog stays open. After Cancel, edit2 still holds out.
  const INT_PTR result = Run(dlg, [&](CDialog& d) {
    d.SetDlgItemText(1056, "");
    EXPECT_FALSE(Enabled(d, IDOK));
    driver->TypeText(d.GetDlgItem(1056), "..");
    EXPECT_TRUE(Enabled(d, IDOK));
    driver->Click(&d, IDOK);
    EXPECT_TRUE(d.IsWindowVisible()) << "refused";
    driver->Click(&d, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(driver->messageBoxes().Texts().size(), 1u);
  EXPECT_EQ(GetProfileString("saido", "edit2", ""), "out");
}

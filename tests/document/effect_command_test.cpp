// The course every effect command shares, driven through the running
// application (headless): the enable rule over every effect id, the commit
// after undos, the variants, the dialog kinds and what Cancel and failures
// leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "../app/shell_fixture.h"
#include "dialogs/editor_dialogs.h"
#include "document/effect_command.h"
#include "res/editor_resource.h"
#include "res/effect_resource.h"
#include "support/effect_kit.h"

namespace {

using lumareth::effects::EffectCommand;
using lumareth::effects::EffectDialogKind;
using lumareth::effects::EffectRun;
using shelltest::ShellTest;

// What a routine saw of the busy state while it ran.
struct Seen {
  // The defaults differ from what a running routine would record, so a test can tell whether Look
  // ran at all; a wait-cursor count of -1 means it never did.
  bool caption = true;
  bool enabled = true;
  int waitCursors = -1;
  bool base = false;
};
// A file-level global lets routine bodies and modal handlers report what they saw, since the
// routine lambdas in the command rows capture nothing. SetUp resets it for each test.
Seen g_seen;

// Look captures the busy state at the moment it is called: whether the main frame has its caption,
// whether the frame is enabled, the wait-cursor count, and whether the picture holds a base copy.
// Tests call it from inside Apply, so it sees the state while the effect runs.
Seen Look(const CZnImage& image) {
  Seen seen;
  seen.caption = (g_pMainFrame->GetStyle() & WS_CAPTION) != 0;
  seen.enabled = g_pMainFrame->IsWindowEnabled() != FALSE;
  seen.waitCursors = lumareth::ui::WaitCursorCount();
  seen.base = image.basePixels != nullptr;
  return seen;
}

class EffectCommandTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Reset before Start, so values left by an earlier test cannot pass for this one's.
    g_seen = Seen();
    Start();
  }

  // A picture of w x h with pixel (x, stored row r) = (R, G, B) = (x * 10, r * 20, 7),
  // committed as state 0.
  void LoadPicture(int w = 4, int h = 3) {
    // The document owns the picture through a raw pointer, so the old one is deleted before it is
    // replaced.
    delete doc->image;
    doc->image = new CZnImage(w, h, 0, 0, 0);
    // For the default 4 x 3 picture, pixel (2, 1) becomes RGB(20, 20, 7). With 3 bytes per pixel
    // the stride is 12 and each row has no padding.
    effectkit::FillPixels(*doc->image, [](int x, int r) { return RGB(x * 10, r * 20, 7); });
    // Committing the new picture makes it state 0, so historyTop is 0 before any command runs.
    ASSERT_TRUE(doc->CommitHistory("start"));
  }

  // Copies Stride x height bytes of one plane (36 for 4 x 3). A null plane gives an empty vector,
  // so a missing plane can be compared without reading through a null pointer.
  std::vector<BYTE> Plane(const BYTE* plane) const {
    if (!plane) return {};
    return std::vector<BYTE>(plane, plane + doc->image->Stride() * doc->image->height);
  }

  // Asks the frame through its update path, so this is the enable state a menu would show.
  bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }

  // The three signs of the busy state: a disabled frame, a removed caption and a wait cursor. All
  // three must be undone whether the command succeeds, is cancelled or fails.
  void ExpectFrameGivenBack() {
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_NE(frame->GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }
};

// ---- The enable rule ----------------------------------------------------------------------

TEST_F(EffectCommandTest, TheIdListsHoldTheSharedRuleAndTheSelfGuardedIdsApart) {
  const auto update = lumareth::effects::EffectUpdateIds();
  const auto guarded = lumareth::effects::SelfGuardedEffectIds();
  // 168 ids share the enable rule and 10 guard themselves. A set of the shared ids with the same
  // size shows that none appears twice.
  EXPECT_EQ(update.size(), 168u);
  EXPECT_EQ(guarded.size(), 10u);
  std::set<UINT> all(update.begin(), update.end());
  EXPECT_EQ(all.size(), 168u) << "no id twice";
  for (UINT id : guarded) EXPECT_EQ(all.count(id), 0u) << id;
  // These ids have no command behind them, so they must not appear in the shared list either.
  for (UINT id : {32776u, 32778u, 32841u, 32878u, 32895u, 32980u}) EXPECT_EQ(all.count(id), 0u) << "empty command " << id;
  std::set<UINT> rows;
  // Each table row must be unique by id and must belong to exactly one of the two lists. Its
  // enableRule flag is true exactly when the id is in the shared list.
  for (const EffectCommand& c : lumareth::effects::EffectCommandTable()) {
    EXPECT_TRUE(rows.insert(c.id).second) << "one row per id: " << c.id;
    const bool shared = all.count(c.id) != 0;
    const bool own = std::find(guarded.begin(), guarded.end(), c.id) != guarded.end();
    EXPECT_TRUE(shared != own) << c.id;
    EXPECT_EQ(c.enableRule, shared) << c.id;
  }
}

TEST_F(EffectCommandTest, EveryEffectIdIsOffWithoutAPictureAndInCompositeMode) {
  for (UINT id : lumareth::effects::EffectUpdateIds()) {
    const CommandState state = QueryCommandState(*frame, id);
    // Every shared id has an update handler, and with no picture loaded every one of them reports
    // disabled.
    EXPECT_TRUE(state.hasUpdate) << id;
    EXPECT_FALSE(state.enabled) << "no picture: " << id;
  }
  LoadPicture();
  for (const EffectCommand& c : lumareth::effects::EffectCommandTable()) {
    if (c.enableRule) {
      EXPECT_TRUE(Enabled(c.id)) << c.id;
    }
  }
  // Composite mode turns every shared id off even though a picture is present. The flag is cleared
  // again before the test ends.
  doc->compositeMode = 1;
  for (UINT id : lumareth::effects::EffectUpdateIds()) EXPECT_FALSE(Enabled(id)) << "composite mode: " << id;
  doc->compositeMode = 0;
}

TEST_F(EffectCommandTest, TheSelfGuardedIdsHaveNoUpdateHandler) {
  for (UINT id : lumareth::effects::SelfGuardedEffectIds()) {
    const CommandState state = QueryCommandState(*frame, id);
    EXPECT_FALSE(state.hasUpdate) << id;
  }
}

TEST_F(EffectCommandTest, ACommandWithoutAPictureDoesNothing) {
  // Run directly, past the update handler, as a self-guarded command is.
  const EffectCommand* invert = lumareth::effects::FindEffectCommand(ID_INVERT);
  ASSERT_NE(invert, nullptr);
  // Calling RunEffectCommand directly skips the update handler, so the command's own guard must
  // leave no history (top stays -1), show no message box and give the frame back.
  lumareth::effects::RunEffectCommand(*doc, *invert);
  EXPECT_EQ(doc->historyTop, -1);
  EXPECT_TRUE(driver->messageBoxes().Texts().empty());
  ExpectFrameGivenBack();
}

// ---- The commit -----------------------------------------------------------------------------

TEST_F(EffectCommandTest, ACommandAfterTwoUndosFromStateFiveCommitsStateFour) {
  LoadPicture();
  // Five inverts commit states 1 to 5. Two undos then leave historyCurrent at 3 with states 4 and
  // 5 still on disk.
  for (int i = 1; i <= 5; ++i) ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT));
  EXPECT_EQ(doc->historyTop, 5);
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  ASSERT_EQ(doc->historyCurrent, 3);
  const std::vector<BYTE> state3 = Plane(doc->image->pixels);

  // A new command at state 3 drops everything above it and commits state 4. That is why the old
  // state-5 file is gone, the temp_file counter reads 4 and the history list holds five rows:
  // start plus four inverts.
  ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT));
  EXPECT_EQ(doc->historyTop, 4);
  EXPECT_EQ(doc->historyCurrent, 4);
  EXPECT_EQ(GetProfileInt("counter", "temp_file", -1), 4);
  EXPECT_FALSE(std::filesystem::exists(doc->GetHistoryFileName(5)));
  ASSERT_EQ(doc->historyRows.size(), 5u);
  EXPECT_EQ(doc->historyRows[4], "反転");
  EXPECT_EQ(doc->historySelection, 4);
  CZnImage state4;
  state4.LoadSnapshot(doc->GetHistoryFileName(4));
  std::vector<BYTE> inverted = state3;
  // Three inverts of the start picture give state 3. State 4 is that plane with each of its 36
  // bytes XORed with 0xFF. Stride 12 times 3 rows covers the whole plane.
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 12; ++i) inverted[static_cast<std::size_t>(r * 12 + i)] ^= 0xFF;
  EXPECT_EQ(std::vector<BYTE>(state4.pixels, state4.pixels + 36), inverted);
  EXPECT_EQ(Plane(doc->image->pixels), inverted);
  // The base copy taken for the run is freed once the state is committed.
  EXPECT_EQ(doc->image->basePixels, nullptr) << "the base copy is released";
  ExpectFrameGivenBack();
}

TEST_F(EffectCommandTest, UndoGivesThePictureBeforeTheEffectBack) {
  LoadPicture();
  const std::vector<BYTE> before = Plane(doc->image->pixels);
  ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT));
  EXPECT_NE(Plane(doc->image->pixels), before);
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(Plane(doc->image->pixels), before);
  ASSERT_TRUE(frame->ExecuteCommand(ID_REDO));
  EXPECT_NE(Plane(doc->image->pixels), before);
}

TEST_F(EffectCommandTest, AStateThatCannotBeWrittenLeavesPictureAndHistoryAsTheyWere) {
  LoadPicture();
  const std::vector<BYTE> before = Plane(doc->image->pixels);
  // A folder sits under the name the new state is written to.
  std::filesystem::create_directory(doc->GetHistoryFileName(1));
  ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT));
  std::filesystem::remove(doc->GetHistoryFileName(1));
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>({"ファイルを保存できませんでした。"}));
  EXPECT_EQ(doc->historyTop, 0);
  EXPECT_EQ(doc->historyCurrent, 0);
  EXPECT_EQ(doc->historyRows, std::vector<std::string>({"start"}));
  // After the failed write, the picture is rolled back to the committed state 0, the history keeps
  // only its start row and the base copy is released.
  EXPECT_EQ(Plane(doc->image->pixels), before) << "the picture is the state the history holds";
  EXPECT_EQ(doc->image->basePixels, nullptr);
  ExpectFrameGivenBack();
}

TEST_F(EffectCommandTest, ARoutineThatFailsHalfWayLeavesNoTrace) {
  LoadPicture();
  const std::vector<BYTE> before = Plane(doc->image->pixels);
  // This routine changes one byte and then throws. RunEffectCommand lets the exception out, but
  // first the picture, the base copy, the history and the frame must all be restored.
  EffectCommand failing{ID_INVERT, "反転", EffectDialogKind::None, lumareth::effects::kStandard,
                        [](CTessalyDoc&, EffectRun& run) {
                          run.Apply([](CZnImage& image) {
                            image.pixels[0] = 99;
                            throw std::bad_alloc();
                          });
                        }};
  EXPECT_THROW(lumareth::effects::RunEffectCommand(*doc, failing), std::bad_alloc);
  EXPECT_EQ(Plane(doc->image->pixels), before);
  EXPECT_EQ(doc->image->basePixels, nullptr);
  EXPECT_EQ(doc->historyTop, 0);
  ExpectFrameGivenBack();
}

// ---- Variants -------------------------------------------------------------------------------

TEST_F(EffectCommandTest, TheStandardCourseShowsProgressAndTheNameOnce) {
  LoadPicture(4, 3);
  effectkit::ProgressSpy spy;
  ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT));
  // Only the first three progress calls are checked, in order: the bar is shown, its range is set
  // (0 to 6 for this 4 x 3 picture), then the effect's name is shown once.
  ASSERT_GE(spy.calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(spy.calls.begin(), spy.calls.begin() + 3),
            std::vector<std::string>({"show", "range 0 6", "text 反転"}));
}

TEST_F(EffectCommandTest, GreyRemovesTheCaptionWhileItRunsAndAddsARowWithoutText) {
  LoadPicture();
  // Copies the table's grey row and swaps only its body. The flags and the name stay as the table
  // has them, and the new body records the busy state from inside Apply.
  EffectCommand grey = *lumareth::effects::FindEffectCommand(ID_GRAYSCALE);
  grey.body = [](CTessalyDoc&, EffectRun& run) {
    run.Apply([](CZnImage& image) {
      image.Grayscale();
      g_seen = Look(image);
    });
  };
  lumareth::effects::RunEffectCommand(*doc, grey);
  EXPECT_FALSE(g_seen.caption);
  EXPECT_FALSE(g_seen.enabled);
  EXPECT_EQ(g_seen.waitCursors, 1);
  // The grey variant removes the caption, disables the frame and holds one wait cursor while it
  // runs. It commits state 1 under a history row with empty text.
  EXPECT_EQ(doc->historyRows, std::vector<std::string>({"start", ""}));
  EXPECT_EQ(doc->historyTop, 1);
  ExpectFrameGivenBack();
}

TEST_F(EffectCommandTest, StagedTextsWalkThroughTheFourStages) {
  LoadPicture();
  effectkit::ProgressSpy spy;
  // The fields are, in order: id, name, dialog kind, variant flags, body, then two trailing values
  // (nullptr and false here). kStagedTexts shows the four stage texts listed below, the third
  // being the bare name.
  EffectCommand staged{32838, "輪郭抽出", EffectDialogKind::None,
                       lumareth::effects::kStagedTexts | lumareth::effects::kMaskFilled,
                       [](CTessalyDoc&, EffectRun& run) { run.Apply([](CZnImage&) {}); }, nullptr, false};
  lumareth::effects::RunEffectCommand(*doc, staged);
  EXPECT_EQ(spy.texts, std::vector<std::string>({"輪郭抽出　：　編集の準備をしています。",
                                                 "輪郭抽出　：　マスクを初期化しています。", "輪郭抽出",
                                                 "輪郭抽出　：　表示を更新しています。"}));
}

TEST_F(EffectCommandTest, NoProgressNoWaitCursorAndNoBaseCopyLeaveThoseStepsOut) {
  LoadPicture();
  effectkit::ProgressSpy spy;
  // Each of these flags leaves out one step of the course: progress, the wait cursor (and with it
  // the frame's disabling), the base copy, and the history row text.
  EffectCommand quiet{ID_INVERT, nullptr, EffectDialogKind::None,
                      lumareth::effects::kNoProgress | lumareth::effects::kNoWaitCursor |
                          lumareth::effects::kNoBaseCopy | lumareth::effects::kNoHistoryRow,
                      [](CTessalyDoc&, EffectRun& run) { run.Apply([](CZnImage& image) { g_seen = Look(image); }); }};
  lumareth::effects::RunEffectCommand(*doc, quiet);
  EXPECT_TRUE(spy.calls.empty());
  EXPECT_EQ(g_seen.waitCursors, 0);
  EXPECT_TRUE(g_seen.enabled) << "the frame stays enabled";
  EXPECT_FALSE(g_seen.base);
  // kNoHistoryRow does not stop the commit; state 1 is still written.
  EXPECT_EQ(doc->historyTop, 1);
}

// ---- Dialog kinds ---------------------------------------------------------------------------

TEST_F(EffectCommandTest, FillCancelChangesNothingAndOkFillsWithTheDialogsColour) {
  LoadPicture();
  const std::vector<BYTE> before = Plane(doc->image->pixels);
  // Cancel on the fill dialog returns from ExecuteCommand without touching the picture or the
  // history.
  driver->OnNextModal([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
  ASSERT_TRUE(frame->ExecuteCommand(ID_FILL));
  EXPECT_EQ(Plane(doc->image->pixels), before);
  EXPECT_EQ(doc->historyTop, 0);
  ExpectFrameGivenBack();

  // 0x0000FF is RGB(255, 0, 0). The planes store bytes as blue, green, red, so each pixel is
  // expected to read 0, 0, 255.
  driver->colorDialogs().QueueOk(0x0000FF);
  driver->OnNextModal([&](CDialog& dialog) {
    driver->Click(&dialog, IDC_FILL_COLOR_BUTTON);
    driver->Click(&dialog, IDOK);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_FILL));
  EXPECT_EQ(doc->historyRows.back(), "塗りつぶし");
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(effectkit::PlaneByte(*doc->image, doc->image->pixels, x, r, 0), 0);
      EXPECT_EQ(effectkit::PlaneByte(*doc->image, doc->image->pixels, x, r, 1), 0);
      EXPECT_EQ(effectkit::PlaneByte(*doc->image, doc->image->pixels, x, r, 2), 255);
    }
  EXPECT_EQ(doc->fillDlg->color, 0x0000FFu) << "the dialog keeps its colour";
}

TEST_F(EffectCommandTest, AModalEndOtherThanOkChangesNothing) {
  LoadPicture();
  // Any end code other than IDOK, here -1, is treated like Cancel.
  driver->OnNextModal([](CDialog& dialog) { dialog.EndDialog(-1); });
  ASSERT_TRUE(frame->ExecuteCommand(ID_FILL));
  EXPECT_EQ(doc->historyTop, 0);
}

// The Colour kind asks for a colour before the body runs, and run.Color returns the choice.
// "test_entry" names the key under the "color" profile section where the choice is stored.
EffectCommand ColourRow() {
  return {ID_FILL, "色", EffectDialogKind::Colour, lumareth::effects::kStandard,
          [](CTessalyDoc&, EffectRun& run) {
            const COLORREF c = run.Color();
            run.Apply([c](CZnImage& image) { image.FillColor(GetRValue(c), GetGValue(c), GetBValue(c)); });
          },
          "test_entry"};
}

TEST_F(EffectCommandTest, TheColourKindCancelledGivesTheFrameBackAndWritesNothing) {
  LoadPicture();
  driver->colorDialogs().QueueCancel();
  lumareth::effects::RunEffectCommand(*doc, ColourRow());
  ASSERT_EQ(driver->colorDialogs().Requests().size(), 1u);
  // With no stored entry the colour dialog opens on white. A cancelled choice leaves the profile
  // entry absent, so the sentinel default -7 comes back.
  EXPECT_EQ(driver->colorDialogs().Requests()[0].initial, 0xFFFFFFu) << "white when nothing is stored";
  EXPECT_EQ(GetProfileInt("color", "test_entry", -7), -7);
  EXPECT_EQ(doc->historyTop, 0);
  ExpectFrameGivenBack();
}

TEST_F(EffectCommandTest, TheColourKindStartsFromTheStoredColourAndKeepsTheChoiceAtOnce) {
  LoadPicture();
  WriteProfileInt("color", "test_entry", 0x123456);
  driver->colorDialogs().QueueOk(0x00FF00);
  // The state cannot be written: the chosen colour is kept all the same.
  std::filesystem::create_directory(doc->GetHistoryFileName(1));
  lumareth::effects::RunEffectCommand(*doc, ColourRow());
  std::filesystem::remove(doc->GetHistoryFileName(1));
  ASSERT_EQ(driver->colorDialogs().Requests().size(), 1u);
  EXPECT_EQ(driver->colorDialogs().Requests()[0].initial, 0x123456u);
  // The stored colour seeds the dialog, which opens with CC_FULLOPEN set.
  EXPECT_NE(driver->colorDialogs().Requests()[0].flags & CC_FULLOPEN, 0u);
  EXPECT_EQ(GetProfileInt("color", "test_entry", -1), 0x00FF00);
  EXPECT_EQ(doc->historyTop, 0);
  ExpectFrameGivenBack();
}

TEST_F(EffectCommandTest, ADialogAfterWaitShowsWithTheFrameBusyAndCancelGivesItBack) {
  LoadPicture();
  EffectCommand after{ID_FILL, "後", EffectDialogKind::AfterWait, lumareth::effects::kStandard,
                      [](CTessalyDoc& d, EffectRun& run) {
                        // With the AfterWait kind the body asks for the dialog itself, after the
                        // busy state is already set up. Returning without Apply commits nothing.
                        if (!run.Ask(*d.fillDlg)) return;
                        run.Apply([](CZnImage&) {});
                      }};
  driver->OnNextModal([](CDialog& dialog) {
    // Runs inside the modal loop, so the count shows the wait cursor is still held while the
    // dialog is up.
    g_seen.waitCursors = lumareth::ui::WaitCursorCount();
    dialog.EndDialog(IDCANCEL);
  });
  lumareth::effects::RunEffectCommand(*doc, after);
  EXPECT_EQ(g_seen.waitCursors, 1);
  EXPECT_EQ(doc->historyTop, 0);
  ExpectFrameGivenBack();
}

// ---- Mask filled ------------------------------------------------------------------------------

EffectCommand MaskFilledRow() {
  // ChangeCMYBaseToOver writes its result outside the visible pixel plane; the MaskFilled tests
  // rely on the pixels staying as they were.
  return {ID_CMY_ADJUST, nullptr, EffectDialogKind::None,
          lumareth::effects::kNoProgress | lumareth::effects::kNoHistoryRow | lumareth::effects::kNoWaitCursor |
              lumareth::effects::kMaskFilled,
          [](CTessalyDoc&, EffectRun& run) { run.Apply([](CZnImage& image) { image.ChangeCMYBaseToOver(10, 0, 0); }); },
          nullptr, false};
}

TEST_F(EffectCommandTest, MaskFilledOutsideCompositeModeFreesTheBaseAndFillsTheMask) {
  LoadPicture();
  const std::vector<BYTE> before = Plane(doc->image->pixels);
  lumareth::effects::RunEffectCommand(*doc, MaskFilledRow());
  // The effect writes to the over plane, so the visible plane keeps its bytes. Outside composite
  // mode the base copy is then freed and the mask is filled with 255.
  EXPECT_EQ(Plane(doc->image->pixels), before) << "the picture is unchanged";
  EXPECT_EQ(doc->image->basePixels, nullptr);
  ASSERT_NE(doc->image->maskPixels, nullptr);
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 12; ++i) EXPECT_EQ(doc->image->maskPixels[r * 12 + i], 255);
  ASSERT_NE(doc->image->overPixels, nullptr);
  EXPECT_EQ(doc->historyTop, 1);
  EXPECT_EQ(doc->historyRows.back(), "");
}

TEST_F(EffectCommandTest, MaskFilledInCompositeModeKeepsTheBackgroundItFound) {
  LoadPicture();
  doc->image->CopyPixelsToBase();
  // Fills the base with the sequence 0 to 35, so any change or reallocation of the background
  // shows up byte for byte.
  for (int i = 0; i < 36; ++i) doc->image->basePixels[i] = static_cast<BYTE>(i);
  const std::vector<BYTE> background = Plane(doc->image->basePixels);
  // The flag is set directly, past the update handler that would disable the command in composite
  // mode.
  doc->compositeMode = 1;
  lumareth::effects::RunEffectCommand(*doc, MaskFilledRow());
  doc->compositeMode = 0;
  EXPECT_EQ(Plane(doc->image->basePixels), background);
}

}  // namespace

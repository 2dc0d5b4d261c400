// The spray family's commands end to end: dispatched by id, their dialog
// answered by a script, the picture against the routine with the values the
// command must pass, one undo step; Cancel changes nothing; the fixed noise
// outside the usual course.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "res/effect_resource.h"
#include "res/effect_resource_sprays.h"
#include "support/effect_command_fixture.h"

namespace {

using effectkit::Varied;

// Fixture for the spray commands on a 20 x 12 picture filled by Varied. Reset puts the picture and
// the history back between the cases of a table, so every case starts from the same bytes and the
// same single "start" history row.
class SprayCommands : public effectkit::EffectCommandTest {
 protected:
  // The progress test builds its expected ranges from these sizes: 2 * kH = 24, kW + kH = 32 and 3
  // * kH = 36.
  static constexpr int kW = 20;
  static constexpr int kH = 12;

  // The base setup runs first, then Start, then the commit of the picture. The Cancel test expects
  // the history to hold exactly the row "start" after this.
  void SetUp() override {
    EffectCommandTest::SetUp();
    Start();
    CommitPicture(kW, kH, Varied);
  }

  // Copies Stride() * kH bytes, so padding at the row ends is compared too. The length assumes the
  // picture is still kH rows tall after the command.
  std::vector<BYTE> Plane(const BYTE* plane) const {
    return std::vector<BYTE>(plane, plane + static_cast<std::size_t>(doc->image->Stride()) * kH);
  }

  // Runs `id` with `script` answering its dialog (none: no dialog expected).
  void Run(UINT id, std::function<void(CDialog&)> script) {
    // A handler is queued only when a script is given. With nullptr no modal answer waits, which
    // is what the commands without a dialog rely on.
    if (script) driver->OnNextModal(std::move(script));
    // The frame must report the id as handled; a false here means the command was not dispatched
    // at all.
    EXPECT_TRUE(frame->ExecuteCommand(id));
  }

  // OK as the user presses it (the values are exchanged first).
  std::function<void(CDialog&)> Ok() {
    // Clicks OK rather than ending the dialog directly, so the dialog's data exchange runs and the
    // slider values reach the command. The Cancel tests use EndDialog(IDCANCEL) instead.
    return [this](CDialog& d) { driver->Click(&d, IDOK); };
  }

  // Back to the start state for the next case.
  void Reset() {
    // Refills the pixels in place and sets the history back to its first row. The base plane and
    // the profile are left as they are, so a colour chosen in one case carries over.
    effectkit::FillPixels(*doc->image, Varied);
    doc->historyTop = 0;
    doc->historyCurrent = 0;
    doc->historyRows.resize(1);
  }
};

// One command, the history row it must add, and the routine call it must match.
struct Case {
  UINT id;
  const char* name;
  std::function<void(CZnImage&)> routine;  // with the values the start positions give
};

// ---- OK with the start values -------------------------------------------------------------------

TEST_F(SprayCommands, EveryCommandPassesItsDialogsStartValues) {
  // The start colour of the colour modes. It is captured by value in the [=] lambdas below.
  const COLORREF white = 0xFFFFFF;
  // Each routine is given the values the dialog starts with. Some commands share a routine and
  // differ only in an argument: random horizontal is LinesHorizontal with 10 where the plain lines
  // pass 1, and the random tiles are the pile routines with thickness 10.
  const Case cases[] = {
      {ID_SPRAY_UNIFORM, "スプレー（均等）", [](CZnImage& i) { i.SprayUniform(10); }},
      {ID_CUT_GLASS_GRID, "カットガラス（縦横）", [](CZnImage& i) { i.CutGlassGrid(10); }},
      {ID_BLOCK_GLASS, "ブロックガラス", [](CZnImage& i) { i.BlockGlass(10); }},
      {ID_SAND_PICTURE, "砂絵", [](CZnImage& i) { i.SandPicture(100); }},
      {ID_SPRAY_HORIZONTAL, "スプレー（水平）", [](CZnImage& i) { i.SprayHorizontal(10); }},
      {ID_SPRAY_VERTICAL, "スプレー（垂直）", [](CZnImage& i) { i.SprayVertical(10); }},
      {ID_SPRAY_RISING_RIGHT, "スプレー（右上がり）", [](CZnImage& i) { i.SprayRisingRight(10); }},
      {ID_SPRAY_RISING_LEFT, "スプレー（左上がり）", [](CZnImage& i) { i.SprayRisingLeft(10); }},
      {ID_SPRAY_ANGLE, "スプレー（任意の角度）", [](CZnImage& i) { i.SprayAngle(10, 0); }},
      {ID_LINES_HORIZONTAL, "ライン（水平）", [](CZnImage& i) { i.LinesHorizontal(10, 1); }},
      {ID_LINES_VERTICAL, "ライン（垂直）", [](CZnImage& i) { i.LinesVertical(10, 1); }},
      {ID_OIL_PAINTING, "油絵", [](CZnImage& i) { i.OilPainting(1, 10); }},
      {ID_RANDOM_HORIZONTAL, "ランダム（横）", [](CZnImage& i) { i.LinesHorizontal(10, 10); }},
      {ID_RANDOM_VERTICAL, "ランダム（縦）", [](CZnImage& i) { i.LinesVertical(10, 10); }},
      {ID_CUT_GLASS_HORIZONTAL, "カットガラス（水平）", [](CZnImage& i) { i.CutGlassHorizontal(10); }},
      {ID_CUT_GLASS_VERTICAL, "カットガラス（垂直）", [](CZnImage& i) { i.CutGlassVertical(10); }},
      {ID_NOISE_COLOR, "ノイズ（全面カラー）", [](CZnImage& i) { i.NoiseColor(50); }},
      {ID_NOISE_GRAY, "ノイズ（全面グレー）", [](CZnImage& i) { i.NoiseGray(50); }},
      {ID_EDGE_SHADED, "エッジ（濃淡で描く）", [](CZnImage& i) { i.EdgeShade(1, -50); }},
      {ID_EDGE_COLORED, "エッジ（指定色で描く）", [=](CZnImage& i) { i.EdgeColor(1, white); }},
      {ID_SAND_PICTURE_WHITE_BASE, "砂絵（単一色・白ベース）",
       [=](CZnImage& i) { i.SandPictureSingleColorWhiteBase(100, white); }},
      {ID_SAND_PICTURE_BLACK_BASE, "砂絵（単一色・黒ベース）",
       [=](CZnImage& i) { i.SandPictureSingleColorBlackBase(100, white); }},
      // Gloss on at the start: the far-end routine, brightening.
      {ID_PILE_LEFT_TO_RIGHT, "パイル（左から右へ）", [](CZnImage& i) { i.PileTowardRight(10, 10.0, 1, TRUE); }},
      {ID_PILE_RIGHT_TO_LEFT, "パイル（右から左へ）", [](CZnImage& i) { i.PileTowardLeft(10, 10.0, 1, TRUE); }},
      {ID_PILE_TOP_TO_BOTTOM, "パイル（上から下へ）", [](CZnImage& i) { i.PileTowardBottom(10, 10.0, 1, TRUE); }},
      {ID_PILE_BOTTOM_TO_TOP, "パイル（下から上へ）", [](CZnImage& i) { i.PileTowardTop(10, 10.0, 1, TRUE); }},
      {ID_RANDOM_TILES_LEFT_TO_RIGHT, "ランダムタイル（左から右へ）",
       [](CZnImage& i) { i.PileTowardRight(10, 10.0, 10, TRUE); }},
      {ID_RANDOM_TILES_RIGHT_TO_LEFT, "ランダムタイル（右から左へ）",
       [](CZnImage& i) { i.PileTowardLeft(10, 10.0, 10, TRUE); }},
      {ID_RANDOM_TILES_TOP_TO_BOTTOM, "ランダムタイル（上から下へ）",
       [](CZnImage& i) { i.PileTowardBottom(10, 10.0, 10, TRUE); }},
      {ID_RANDOM_TILES_BOTTOM_TO_TOP, "ランダムタイル（下から上へ）",
       [](CZnImage& i) { i.PileTowardTop(10, 10.0, 10, TRUE); }},
      {ID_BRIGHTNESS_PILE_LEFT_TO_RIGHT, "明るさパイル（左から右へ）",
       [](CZnImage& i) { i.BrightnessPileTowardRight(10, 10.0, 1, TRUE); }},
      {ID_BRIGHTNESS_PILE_RIGHT_TO_LEFT, "明るさパイル（右から左へ）",
       [](CZnImage& i) { i.BrightnessPileTowardLeft(10, 10.0, 1, TRUE); }},
      {ID_BRIGHTNESS_PILE_TOP_TO_BOTTOM, "明るさパイル（上から下へ）",
       [](CZnImage& i) { i.BrightnessPileTowardBottom(10, 10.0, 1, TRUE); }},
      {ID_BRIGHTNESS_PILE_BOTTOM_TO_TOP, "明るさパイル（下から上へ）",
       [](CZnImage& i) { i.BrightnessPileTowardTop(10, 10.0, 1, TRUE); }},
      {ID_SPRAY_MOVE, "スプレー（移動）", [](CZnImage& i) { i.SprayMoveRightToLeft(10); }},
      {ID_ADD_NOISE, "ノイズを加える", [](CZnImage& i) { i.AddNoiseUniform(255, 255, 255, 100, 100, 1, 1); }},
  };
  // Each case gets a fresh start, OK at the start values, a byte compare against Expected of its
  // routine, and exactly one step under its name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Run(c.id, Ok());
    EXPECT_EQ(Plane(doc->image->pixels), Expected(c.routine));
    ExpectOneStep(c.name);
  }
}

// These two edge modes open no dialog, so Run is given no script and the step must be committed at
// once.
TEST_F(SprayCommands, EdgesWithoutADialogCommitAtOnce) {
  const Case cases[] = {
      {ID_EDGE_ON_BLACK, "エッジ（黒ベース）", [](CZnImage& i) { i.EdgeOnBlack(); }},
      {ID_EDGE_ON_WHITE, "エッジ（白ベース）", [](CZnImage& i) { i.EdgeOnWhite(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Run(c.id, nullptr);
    EXPECT_EQ(Plane(doc->image->pixels), Expected(c.routine));
    ExpectOneStep(c.name);
  }
  // Neither command recorded a modal dialog.
  EXPECT_TRUE(driver->backend().ModalDialogs().empty());
}

// ---- Values moved in the dialogs ---------------------------------------------------------------------

TEST_F(SprayCommands, MovedSlidersAndOptionsReachTheRoutineInOrder) {
  // One colour serves both the noise colour button and the colour modes, so the expected routines
  // can name it directly.
  const COLORREF colour = RGB(30, 60, 90);
  struct Moved {
    UINT id;
    std::function<void(CDialog&)> script;
    std::function<void(CZnImage&)> routine;
  };
  // Builds a script that sets each listed slider by id and checks each listed option button. When
  // any option is clicked, gloss-on is unchecked by hand, because BM_SETCHECK does not clear the
  // other buttons of a radio group. The script then presses OK.
  auto sliders = [this](std::vector<std::pair<int, int>> positions, std::vector<int> clicks = {}) {
    return [=, this](CDialog& d) {
      for (auto [id, pos] : positions) d.GetDlgItem(id)->SendMessage(TBM_SETPOS, TRUE, pos);
      for (int id : clicks) d.GetDlgItem(id)->SendMessage(BM_SETCHECK, BST_CHECKED);
      if (!clicks.empty()) d.GetDlgItem(IDC_PILE_GLOSS_ON)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
      driver->Click(&d, IDOK);
    };
  };
  // Pile shading reaches the routine as a tenth of its slider: 37 gives 3.7 and 120 gives 12.0.
  // With gloss off the command calls the opposite-end routine. Left-to-right becomes
  // PileTowardLeft, random tiles bottom-to-top become PileTowardBottom, and brightness
  // top-to-bottom becomes BrightnessPileTowardTop.
  const Moved cases[] = {
      {ID_SPRAY_ANGLE, sliders({{1066, 14}, {1067, -35}}), [](CZnImage& i) { i.SprayAngle(14, -35); }},
      {ID_OIL_PAINTING, sliders({{1066, 3}, {1067, 25}}), [](CZnImage& i) { i.OilPainting(3, 25); }},
      {ID_RANDOM_HORIZONTAL, sliders({{1066, 6}, {1067, 3}}), [](CZnImage& i) { i.LinesHorizontal(6, 3); }},
      {ID_RANDOM_VERTICAL, sliders({{1066, 7}, {1067, 4}}), [](CZnImage& i) { i.LinesVertical(7, 4); }},
      {ID_EDGE_SHADED, sliders({{1066, 30}, {1067, 80}}), [](CZnImage& i) { i.EdgeShade(30, 80); }},
      // Without gloss: the near-end routine, darkening.
      {ID_PILE_LEFT_TO_RIGHT, sliders({{1066, 12}, {1067, 37}}, {IDC_PILE_GLOSS_OFF}),
       [](CZnImage& i) { i.PileTowardLeft(12, 3.7, 1, FALSE); }},
      {ID_PILE_RIGHT_TO_LEFT, sliders({{1066, 5}, {1067, 80}}), [](CZnImage& i) { i.PileTowardLeft(5, 8.0, 1, TRUE); }},
      {ID_PILE_TOP_TO_BOTTOM, sliders({{1066, 7}, {1067, 45}}), [](CZnImage& i) { i.PileTowardBottom(7, 4.5, 1, TRUE); }},
      {ID_PILE_BOTTOM_TO_TOP, sliders({{1066, 3}, {1067, 120}}), [](CZnImage& i) { i.PileTowardTop(3, 12.0, 1, TRUE); }},
      // Tiles: the second slider is the thickness, the third the shading.
      {ID_RANDOM_TILES_LEFT_TO_RIGHT, sliders({{1066, 8}, {1067, 3}, {1068, 65}}),
       [](CZnImage& i) { i.PileTowardRight(8, 6.5, 3, TRUE); }},
      {ID_RANDOM_TILES_RIGHT_TO_LEFT, sliders({{1066, 5}, {1067, 7}, {1068, 25}}),
       [](CZnImage& i) { i.PileTowardLeft(5, 2.5, 7, TRUE); }},
      {ID_RANDOM_TILES_TOP_TO_BOTTOM, sliders({{1066, 6}, {1067, 2}, {1068, 90}}),
       [](CZnImage& i) { i.PileTowardBottom(6, 9.0, 2, TRUE); }},
      {ID_RANDOM_TILES_BOTTOM_TO_TOP, sliders({{1066, 9}, {1067, 4}, {1068, 55}}, {IDC_PILE_GLOSS_OFF}),
       [](CZnImage& i) { i.PileTowardBottom(9, 5.5, 4, FALSE); }},
      {ID_BRIGHTNESS_PILE_LEFT_TO_RIGHT, sliders({{1066, 4}, {1067, 150}}),
       [](CZnImage& i) { i.BrightnessPileTowardRight(4, 15.0, 1, TRUE); }},
      {ID_BRIGHTNESS_PILE_RIGHT_TO_LEFT, sliders({{1066, 11}, {1067, 60}}),
       [](CZnImage& i) { i.BrightnessPileTowardLeft(11, 6.0, 1, TRUE); }},
      {ID_BRIGHTNESS_PILE_TOP_TO_BOTTOM, sliders({{1066, 6}, {1067, 200}}, {IDC_PILE_GLOSS_OFF}),
       [](CZnImage& i) { i.BrightnessPileTowardTop(6, 20.0, 1, FALSE); }},
      {ID_BRIGHTNESS_PILE_BOTTOM_TO_TOP, sliders({{1066, 5}, {1067, 35}}),
       [](CZnImage& i) { i.BrightnessPileTowardTop(5, 3.5, 1, TRUE); }},
      // The noise colour's channels, the size and the roughness apart.
      {ID_ADD_NOISE,
       [&, this](CDialog& d) {
         // The colour answer is queued before the button is clicked, so the colour dialog the
         // button opens finds it waiting.
         driver->colorDialogs().QueueOk(colour);
         driver->Click(&d, IDC_NOISE_COLOR_BUTTON);
         // Size 2 and roughness 13 are typed into edits rather than slid. Each is passed twice, as
         // AddNoiseUniform(30, 60, 90, 13, 13, 2, 2) shows.
         driver->TypeText(d.GetDlgItem(IDC_NOISE_SIZE), "2");
         driver->TypeText(d.GetDlgItem(IDC_NOISE_ROUGHNESS), "13");
         driver->Click(&d, IDOK);
       },
       [=](CZnImage& i) { i.AddNoiseUniform(30, 60, 90, 13, 13, 2, 2); }},
  };
  // Same course as the start-value table, without the history check.
  for (const Moved& c : cases) {
    SCOPED_TRACE(c.id);
    Reset();
    Run(c.id, c.script);
    EXPECT_EQ(Plane(doc->image->pixels), Expected(c.routine));
  }

  // The colour of the colour modes, kept in the profile.
  const Moved coloured[] = {
      {ID_EDGE_COLORED, nullptr, [=](CZnImage& i) { i.EdgeColor(1, colour); }},
      {ID_SAND_PICTURE_WHITE_BASE, nullptr, [=](CZnImage& i) { i.SandPictureSingleColorWhiteBase(100, colour); }},
      {ID_SAND_PICTURE_BLACK_BASE, nullptr, [=](CZnImage& i) { i.SandPictureSingleColorBlackBase(100, colour); }},
  };
  // Each colour mode's colour is picked through its colour button. The other values stay at their
  // starts, width 1 and 100, as the routines show.
  for (const Moved& c : coloured) {
    SCOPED_TRACE(c.id);
    Reset();
    // Queued before Run, because the button is clicked inside the modal script.
    driver->colorDialogs().QueueOk(colour);
    Run(c.id, [&](CDialog& d) {
      driver->Click(&d, IDC_SPRAY_COLOR_BUTTON);
      driver->Click(&d, IDOK);
    });
    EXPECT_EQ(Plane(doc->image->pixels), Expected(c.routine));
  }
}

// Picks combo item 5, then clicks a point in the preview before pressing OK.
TEST_F(SprayCommands, MovingSprayFromAClickedPoint) {
  Run(ID_SPRAY_MOVE, [&](CDialog& d) {
    driver->PickComboItem(d.GetDlgItem(IDC_MOVING_DIRECTION), 5);
    const CRect preview = effectkit::RectInDialog(d, IDC_EFFECT_OVERVIEW);
    // The point is 4 pixels right of and 3 below the preview's top-left corner.
    const CPoint at(preview.left + 4, preview.top + 3);
    driver->MouseDown(&d, at);
    driver->MouseUp(&d, at);
    driver->Click(&d, IDOK);
  });
  // Shown at its own size: column 4, stored row 12 - 3 (the radius 10 apart from both).
  EXPECT_EQ(Plane(doc->image->pixels), Expected([](CZnImage& i) { i.SprayMoveFromPoint(10, 4, 9); }));
  // The clicked variant still records its step under the plain move name.
  ExpectOneStep("スプレー（移動）");
}

TEST_F(SprayCommands, ProgressRangesFollowTheDirection) {
  struct Range {
    UINT id;
    int upper;
  };
  for (const Range& r : {Range{ID_LINES_HORIZONTAL, 2 * kH}, Range{ID_LINES_VERTICAL, kW + kH},
                         Range{ID_PILE_TOP_TO_BOTTOM, kW + kH}, Range{ID_BRIGHTNESS_PILE_BOTTOM_TO_TOP, kW + kH},
                         Range{ID_RANDOM_TILES_RIGHT_TO_LEFT, 2 * kH}, Range{ID_ADD_NOISE, 3 * kH}}) {
    SCOPED_TRACE(r.id);
    Reset();
    // The spy is created before Run so it sees the progress calls made during the command. It
    // records each call as text such as "range 0 24".
    effectkit::ProgressSpy spy;
    Run(r.id, Ok());
    EXPECT_NE(std::find(spy.calls.begin(), spy.calls.end(), "range 0 " + std::to_string(r.upper)), spy.calls.end());
  }
}

// ---- Cancel ------------------------------------------------------------------------------------------

TEST_F(SprayCommands, CancelInAnyDialogChangesNothing) {
  // Taken once; every cancelled command must leave exactly these bytes.
  const std::vector<BYTE> before = Plane(doc->image->pixels);
  int dialogs = 0;
  for (UINT id : {ID_SPRAY_UNIFORM, ID_CUT_GLASS_GRID, ID_BLOCK_GLASS, ID_SAND_PICTURE, ID_SPRAY_HORIZONTAL,
                  ID_SPRAY_VERTICAL, ID_SPRAY_RISING_RIGHT, ID_SPRAY_RISING_LEFT, ID_SPRAY_ANGLE,
                  ID_LINES_HORIZONTAL, ID_LINES_VERTICAL, ID_OIL_PAINTING, ID_RANDOM_HORIZONTAL, ID_RANDOM_VERTICAL,
                  ID_CUT_GLASS_HORIZONTAL, ID_CUT_GLASS_VERTICAL, ID_NOISE_COLOR, ID_NOISE_GRAY, ID_EDGE_SHADED,
                  ID_EDGE_COLORED, ID_SAND_PICTURE_WHITE_BASE, ID_SAND_PICTURE_BLACK_BASE, ID_PILE_LEFT_TO_RIGHT,
                  ID_PILE_RIGHT_TO_LEFT, ID_PILE_TOP_TO_BOTTOM, ID_PILE_BOTTOM_TO_TOP,
                  ID_RANDOM_TILES_LEFT_TO_RIGHT, ID_RANDOM_TILES_RIGHT_TO_LEFT, ID_RANDOM_TILES_TOP_TO_BOTTOM,
                  ID_RANDOM_TILES_BOTTOM_TO_TOP, ID_BRIGHTNESS_PILE_LEFT_TO_RIGHT, ID_BRIGHTNESS_PILE_RIGHT_TO_LEFT,
                  ID_BRIGHTNESS_PILE_TOP_TO_BOTTOM, ID_BRIGHTNESS_PILE_BOTTOM_TO_TOP, ID_SPRAY_MOVE, ID_ADD_NOISE,
                  ID_ADD_NOISE_FIXED}) {
    SCOPED_TRACE(id);
    // Slider 1066 is moved to 7 when the dialog has one, then the dialog is ended with Cancel. The
    // moved value must not reach the picture or the history.
    Run(id, [](CDialog& d) {
      if (CWnd* slider = d.GetDlgItem(1066)) slider->SendMessage(TBM_SETPOS, TRUE, 7);
      d.EndDialog(IDCANCEL);
    });
    // Counted per command so the final check can prove that each one, fixed noise included, opened
    // exactly one modal dialog.
    ++dialogs;
    EXPECT_EQ(Plane(doc->image->pixels), before);
    // Cancel must leave no base copy behind.
    EXPECT_EQ(doc->image->basePixels, nullptr);
    EXPECT_EQ(doc->historyTop, 0);
    EXPECT_EQ(doc->historyRows, std::vector<std::string>({"start"}));
    // The frame is enabled again and the wait cursor count is back to zero, so no busy state
    // outlives a cancelled command.
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }
  EXPECT_EQ(static_cast<int>(driver->backend().ModalDialogs().size()), dialogs);
}

// ---- Fixed noise -----------------------------------------------------------------------------------------

TEST_F(SprayCommands, FixedNoiseOnOkPaintsTheBaseCopyWithoutAStep) {
  // With a base plane (the composite background): the picture becomes that
  // base with yellow 3 x 3 dots; nothing is recorded.
  doc->image->CopyPixelsToBase();
  // The pixels are overwritten after the base copy, so they differ from the base. The expected
  // picture shows the result is built from the base with yellow 3 x 3 dots, not from these pixels.
  effectkit::FillPixels(*doc->image, [](int, int) { return RGB(1, 2, 3); });
  Run(ID_ADD_NOISE_FIXED, Ok());
  EXPECT_EQ(Plane(doc->image->pixels),
            Expected([](CZnImage& i) { i.AddNoiseRandom(255, 255, 0, 3, 3, 100); }));
  // The fixed noise leaves the history untouched even though the picture changed.
  EXPECT_EQ(doc->historyTop, 0);
  EXPECT_EQ(doc->historyRows.size(), 1u);

  // Without a base plane: nothing after the dialog.
  doc->image->FreeBase();
  const std::vector<BYTE> before = Plane(doc->image->pixels);
  Run(ID_ADD_NOISE_FIXED, Ok());
  EXPECT_EQ(Plane(doc->image->pixels), before);
}

TEST_F(SprayCommands, FixedNoiseCancelledLeavesThePicture) {
  // A base plane is present here, so only the Cancel keeps the picture unchanged.
  doc->image->CopyPixelsToBase();
  const std::vector<BYTE> before = Plane(doc->image->pixels);
  Run(ID_ADD_NOISE_FIXED, [](CDialog& d) { d.EndDialog(IDCANCEL); });
  EXPECT_EQ(Plane(doc->image->pixels), before);
  EXPECT_EQ(doc->historyTop, 0);
}

}  // namespace

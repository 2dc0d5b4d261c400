// The tile commands end to end: dispatched by id, their dialogs answered by
// a script, the routine given the dialog's values, one undo step; Cancel
// changes nothing; the size-changing commands survive undo and redo and
// refuse sizes that would be empty or could not be allocated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/effect_command.h"
#include "platform/base/profile.h"
#include "res/effect_resource_tiles.h"
#include "support/effect_command_fixture.h"

namespace {

// Gives each pixel a fixed colour from its column x and row r, with each channel masked to a byte.
// The roll test calls it again to recompute the source pixels it expects. For example, x = 2 and r
// = 1 give red 32 + 4 = 36, green 14 + 3 = 17 and blue 74 + 11 + 3 = 88.
COLORREF Source(int x, int r) { return RGB((x * 16 + r * 4) & 0xFF, (x * 7 + 3 * r) & 0xFF, (x * 37 + r * 11 + 3) & 0xFF); }

// Before any test body runs, the base fixture is set up, Start runs, and a 24 x 16 picture is
// committed. Tests that need another size call SetPicture again, which commits a new start state.
class TileCommands : public effectkit::EffectCommandTest {
 protected:
  void SetUp() override {
    EffectCommandTest::SetUp();
    Start();
    SetPicture(24, 16);
  }

  // A new picture of w x h, committed as the state the command starts from.
  void SetPicture(int w, int h) { CommitPicture(w, h, Source); }

  // Checks that a refused or cancelled command left the document exactly as committed: the history
  // is still at the start state, with the start row last; the size and plane are unchanged; no
  // base copy is left; the frame is enabled; and no wait cursor is still counted.
  void ExpectNoStep() {
    EXPECT_EQ(doc->historyTop, startState);
    // The start state is an index from zero, so the history holds one more row than that index.
    EXPECT_EQ(doc->historyRows.size(), static_cast<std::size_t>(startState + 1));
    EXPECT_EQ(doc->historyRows.back(), "start");
    EXPECT_EQ(doc->image->width, startWidth);
    EXPECT_EQ(doc->image->height, startHeight);
    EXPECT_EQ(Plane(), startPlane);
    EXPECT_EQ(doc->image->basePixels, nullptr);
    // Even a command that stops early must leave the frame enabled.
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }
};

// ---- Each command with its dialog's values ---------------------------------------------------------

struct Case {
  UINT id;
  const char* caption;
  // Pairs of a control id and the position to set before OK. An empty list keeps the dialog's
  // start values, as the rhombus and disc cases show.
  std::vector<std::pair<int, int>> positions;
  // The direct call that Expected applies to a copy; the command must reproduce its bytes.
  std::function<void(CZnImage&)> routine;
};

TEST_F(TileCommands, EachCommandPassesItsDialogsValues) {
  // A background whose channels differ, passed as red, green, blue.
  WriteProfileInt("color", "CircleNew", static_cast<int>(RGB(30, 60, 90)));
  // A slider that sets a fraction gives the routine its position over the interval 20: 10 gives
  // 0.5 for rounded bumps, 6 gives 0.3 for patterned discs, and the start 16 gives 0.8. The random
  // shapes get columns and rows, where 6 columns on 24 x 16 become 6 x 16 / 24 = 4 rows. The
  // profile's background reaches most routines as 30, 60, 90; the patterned honeycomb gets 0, 0,
  // 0.
  const std::vector<Case> cases = {
      {ID_TILE_TRIANGLES, "正三角形", {{1066, 7}}, [](CZnImage& i) { i.TileTriangles(7); }},
      {ID_TILE_RHOMBUSES, "ひし形", {}, [](CZnImage& i) { i.TileRhombuses(20); }},
      {ID_TILE_HEXAGONS, "正六角形", {{1066, 9}}, [](CZnImage& i) { i.TileHexagons(9); }},
      // Start values: interval 20, radius 16 (ratio 0.8), brightness 50, shade 5, light 0.
      {ID_TILE_DISCS, "円板", {}, [](CZnImage& i) { i.TileDiscs(20, 0.8, 30, 60, 90); }},
      {ID_TILE_SPHERES, "球", {{1069, 3}, {1068, 40}, {1070, 2}},
       [](CZnImage& i) { i.TileSpheres(20, 3, 40, 0.8, 30, 60, 90, 2); }},
      {ID_TILE_ROUNDED_BUMPS, "丸く盛上げる", {{1067, 10}}, [](CZnImage& i) { i.TileRoundedBumps(20, 5, 50, 0.5); }},
      {ID_TILE_PATTERNED_SPHERES, "柄入りの球", {{1070, 4}},
       [](CZnImage& i) { i.TilePatternedSpheres(20, 5, 50, 0.8, 30, 60, 90, 4); }},
      {ID_TILE_PATTERNED_DISCS, "柄入りの円板", {{1067, 6}}, [](CZnImage& i) { i.TilePatternedDiscs(20, 0.3, 30, 60, 90); }},
      // The radius is the spacing; the hidden interval and light do not count.
      {ID_TILE_HONEYCOMB, "蜂の巣", {{1067, 30}, {1066, 50}, {1070, 3}},
       [](CZnImage& i) { i.TileSpheres(30, 5, 50, 1.1, 30, 60, 90, 0); }},
      {ID_TILE_PATTERNED_HONEYCOMB, "柄入りの蜂の巣", {{1067, 8}},
       [](CZnImage& i) { i.TilePatternedSpheres(8, 5, 50, 1.1, 0, 0, 0, 0); }},
      {ID_RANDOM_TRIANGLES, "ランダムな三角形", {{1066, 6}}, [](CZnImage& i) { i.RandomTriangles(6, 4); }},
      {ID_RANDOM_QUADRILATERALS, "ランダムな四角形", {}, [](CZnImage& i) { i.RandomQuadrilaterals(4, 2); }},
      {ID_REDUCED_IMAGE_FILL, "縮小画像（埋め尽くす）", {{1066, 3}}, [](CZnImage& i) { i.ReducedImageFill(3); }},
      {ID_REDUCED_IMAGE_TRANSLUCENT, "縮小画像（半透明）", {}, [](CZnImage& i) { i.ReducedImageTranslucent(10); }},
      {ID_REDUCED_IMAGE_KALEIDOSCOPE, "縮小画像（万華鏡）", {{1066, 4}},
       [](CZnImage& i) { i.ReducedImageKaleidoscope(4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // Each case starts from the same freshly committed picture, so earlier cases leave no trace
    // and each case adds exactly one step.
    SetPicture(24, 16);
    // The expected bytes are taken before the command runs, while the document still holds the
    // start picture.
    const std::vector<BYTE> expected = Expected(c.routine);
    // The same caption names the single history step that is checked below.
    EXPECT_EQ(RunWith(c.id, c.positions), c.caption);
    EXPECT_EQ(Plane(), expected);
    ExpectOneStep(c.caption);
  }
}

// ---- Random polygons ------------------------------------------------------------------------------

// 100 x 75: the dialog offers 3..37 and starts at 20; OK calls the routine
// with 20 columns and 15 rows and the progress range 75 + 20 x 15.
TEST_F(TileCommands, RandomPolygonRangeAndProgress) {
  SetPicture(100, 75);
  // The -1 values show when the dialog handler never ran.
  int low = -1, high = -1, pos = -1;
  const std::vector<BYTE> expected = Expected([](CZnImage& i) { i.RandomTriangles(20, 15); });
  effectkit::ProgressSpy spy;
  // The handler runs inside the next modal dialog. It reads the range and start position of slider
  // 1066 before pressing OK.
  driver->OnNextModal([&](CDialog& dialog) {
    CWnd* slider = dialog.GetDlgItem(1066);
    low = static_cast<int>(slider->SendMessage(TBM_GETRANGEMIN));
    high = static_cast<int>(slider->SendMessage(TBM_GETRANGEMAX));
    pos = static_cast<int>(slider->SendMessage(TBM_GETPOS));
    driver->Click(&dialog, IDOK);
  });
  EXPECT_TRUE(frame->ExecuteCommand(ID_RANDOM_TRIANGLES));
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 37);
  EXPECT_EQ(pos, 20);
  EXPECT_EQ(Plane(), expected);
  // 75 + 20 x 15 = 75 + 300 = 375.
  EXPECT_NE(std::find(spy.calls.begin(), spy.calls.end(), "range 0 375"), spy.calls.end());
}

// A wide picture at the low end of the range has no whole row: one is used.
TEST_F(TileCommands, RandomPolygonsOnAWidePictureUseOneRow) {
  // Scaling 2 columns by 12 / 64 gives 0.375, which is no whole row, so the expected call gets 1
  // row.
  SetPicture(64, 12);
  const std::vector<BYTE> expected = Expected([](CZnImage& i) { i.RandomQuadrilaterals(2, 1); });
  RunWith(ID_RANDOM_QUADRILATERALS, {{1066, 2}});
  EXPECT_EQ(Plane(), expected);
  ExpectOneStep("ランダムな四角形");
}

// ---- Rolls -----------------------------------------------------------------------------------------

// 1000 wide, shade 50, angle 90: RollHorizontal(-1.5, 250), 318 wide.
TEST_F(TileCommands, HorizontalRollChangesTheWidthAndUndoRestoresIt) {
  SetPicture(1000, 2);
  RunWith(ID_ROLL_HORIZONTAL, {{1066, 50}, {1067, 90}});
  ASSERT_EQ(doc->image->width, 318);
  ASSERT_EQ(doc->image->height, 2);
  ExpectOneStep("ロール（水平）");
  // Each sampled column k is mapped to an angle on the roll, acos(1 - k / 159). The source column
  // is 250 plus that angle's share of 1000, rounded, modulo 1000. The brightening is 1.5 x (radius
  // - radius x sin angle), capped at 255. For k = 0 the angle is 0, the source is column 250 and
  // 238.5 is added. For k = 159 the angle is a quarter turn, the source is column 500 and nothing
  // is added.
  const double pi = 3.14159265358979, twoPi = pi + pi;
  const int radius = 159;
  // The step of 17 samples columns 0, 17, ..., 306 on row 1, checking the red and blue channels.
  for (int k = 0; k < 318; k += 17) {
    const double angle = std::acos(1 - static_cast<double>(k) / radius);
    const int source = (250 + static_cast<int>(angle * 1000 / twoPi + 0.5)) % 1000;
    const double darkening = -1.5 * (radius - radius * std::sin(angle));
    const COLORREF c = Source(source, 1);
    const auto channel = [&](int v) { return std::min(255, static_cast<int>(v - darkening)); };
    EXPECT_EQ(doc->image->GetRed(k, 1), channel(GetRValue(c))) << k;
    EXPECT_EQ(doc->image->GetBlue(k, 1), channel(GetBValue(c))) << k;
  }
  // The rolled bytes are kept so that redo can be compared with them byte for byte.
  const std::vector<BYTE> rolled = Plane();
  // Undo must bring back the wider plane, not just the pixel values.
  doc->OnUndo();
  EXPECT_EQ(doc->image->width, 1000);
  EXPECT_EQ(Plane(), startPlane);
  doc->OnRedo();
  EXPECT_EQ(doc->image->width, 318);
  EXPECT_EQ(Plane(), rolled);
}

TEST_F(TileCommands, VerticalRollChangesTheHeight) {
  SetPicture(3, 40);
  effectkit::ProgressSpy spy;
  // The expected result is built by hand rather than with Expected. The start plane is copied into
  // a 3 x 40 image, its base copy is made, and RollVertical runs with the values the sliders below
  // should produce.
  const std::vector<BYTE> expected = [&] {
    CZnImage copy(3, 40);
    std::copy(startPlane.begin(), startPlane.end(), copy.pixels);
    copy.CopyPixelsToBase();
    copy.RollVertical(0.75, 40);
    return std::vector<BYTE>(copy.pixels, copy.pixels + copy.PlaneSize());
  }();
  // 40 rows become 12, just as 1000 columns became 2 x 159. Both fit twice the side over 2 pi,
  // truncated.
  RunWith(ID_ROLL_VERTICAL, {{1066, -1}, {1067, 360}});
  EXPECT_EQ(doc->image->height, 12);
  EXPECT_EQ(Plane(), expected);
  EXPECT_NE(std::find(spy.calls.begin(), spy.calls.end(), "range 0 24"), spy.calls.end());
  // Undo restores the 40-row plane.
  doc->OnUndo();
  EXPECT_EQ(doc->image->height, 40);
}

// Under 7 pixels the rolled side would be empty: refused before the dialog.
TEST_F(TileCommands, RollOfATinyPictureIsRefused) {
  for (UINT id : {ID_ROLL_HORIZONTAL, ID_ROLL_VERTICAL}) {
    // Only the rolled side is 6 pixels; the other side is 30, so only the rolled side can cause
    // the refusal.
    SetPicture(id == ID_ROLL_HORIZONTAL ? 6 : 30, id == ID_ROLL_HORIZONTAL ? 30 : 6);
    // Clearing first means the count below includes only this command's message.
    driver->messageBoxes().Clear();
    // Comparing this count after the command shows that no dialog was opened.
    const std::size_t dialogs = driver->backend().ModalDialogs().size();
    // The command still reports that it was handled, even though it refused.
    EXPECT_TRUE(frame->ExecuteCommand(id));
    EXPECT_EQ(driver->backend().ModalDialogs().size(), dialogs);
    EXPECT_EQ(driver->messageBoxes().Texts().size(), 1u);
    ExpectNoStep();
  }
}

// ---- Resizes ----------------------------------------------------------------------------------------

TEST_F(TileCommands, EnlargeReduceTypesAWidthAndKeepsTheAspect) {
  // With the aspect kept, typing width 16 sets the height to 16 x 6 / 8 = 12, and OK uses bilinear
  // scaling by default.
  SetPicture(8, 6);
  const std::vector<BYTE> expected = Expected([](CZnImage& i) { i.ScaleBilinear(16, 12); });
  driver->OnNextModal([&](CDialog& dialog) {
    EXPECT_TRUE(driver->TypeText(dialog.GetDlgItem(IDC_SIZE_WIDTH), "16"));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SIZE_WIDTH), "16");
    EXPECT_EQ(dialog.GetDlgItemText(IDC_SIZE_HEIGHT), "12");
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_TRUE(driver->Click(&dialog, IDOK));
  });
  EXPECT_TRUE(frame->ExecuteCommand(ID_ENLARGE_REDUCE));
  EXPECT_EQ(doc->image->width, 16);
  EXPECT_EQ(doc->image->height, 12);
  EXPECT_EQ(Plane(), expected);
  ExpectOneStep("拡大・縮小");
  doc->OnUndo();
  EXPECT_EQ(doc->image->width, 8);
  EXPECT_EQ(Plane(), startPlane);
}

TEST_F(TileCommands, EnlargeReduceNearestNeighbour) {
  SetPicture(8, 6);
  const std::vector<BYTE> expected = Expected([](CZnImage& i) { i.ScaleNearest(3, 5); });
  driver->OnNextModal([&](CDialog& dialog) {
    // Unchecking the aspect first lets the typed height 5 stand instead of being recomputed from
    // the width.
    dialog.CheckDlgButton(IDC_SIZE_KEEP_ASPECT, BST_UNCHECKED);
    driver->TypeText(dialog.GetDlgItem(IDC_SIZE_WIDTH), "3");
    driver->TypeText(dialog.GetDlgItem(IDC_SIZE_HEIGHT), "5");
    // Combo item 0 selects nearest-neighbour scaling.
    driver->PickComboItem(dialog.GetDlgItem(IDC_SIZE_METHOD), 0);
    driver->Click(&dialog, IDOK);
  });
  EXPECT_TRUE(frame->ExecuteCommand(ID_ENLARGE_REDUCE));
  EXPECT_EQ(Plane(), expected);
  ExpectOneStep("拡大・縮小");
}

// A plane of 30000 x 30000 cannot be allocated: a message, and no change.
TEST_F(TileCommands, EnlargeToAnUnallocatableSizeIsRefused) {
  // At three bytes a pixel, 30000 x 30000 is 2.7 billion bytes.
  SetPicture(8, 6);
  driver->messageBoxes().Clear();
  driver->OnNextModal([&](CDialog& dialog) {
    dialog.CheckDlgButton(IDC_SIZE_KEEP_ASPECT, BST_UNCHECKED);
    driver->TypeText(dialog.GetDlgItem(IDC_SIZE_WIDTH), "30000");
    driver->TypeText(dialog.GetDlgItem(IDC_SIZE_HEIGHT), "30000");
    driver->Click(&dialog, IDOK);
  });
  EXPECT_TRUE(frame->ExecuteCommand(ID_ENLARGE_REDUCE));
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>({"指定されたサイズの画像を作成できません。"}));
  // No step is added and the 8 x 6 picture stays as it was.
  ExpectNoStep();
}

TEST_F(TileCommands, SmoothReduceToAHalf) {
  SetPicture(8, 6);
  // A width of 4 with the aspect kept gives a height of 3.
  const std::vector<BYTE> expected = Expected([](CZnImage& i) { i.ReduceClean(4, 3, 0xFFFFFF); });
  driver->OnNextModal([&](CDialog& dialog) {
    driver->TypeText(dialog.GetDlgItem(IDC_SIZE_WIDTH), "4");
    // OK is enabled once the typed size is smaller than the picture.
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_TRUE(driver->Click(&dialog, IDOK));
  });
  EXPECT_TRUE(frame->ExecuteCommand(ID_SMOOTH_REDUCE));
  EXPECT_EQ(doc->image->width, 4);
  EXPECT_EQ(doc->image->height, 3);
  EXPECT_EQ(Plane(), expected);
  ExpectOneStep("綺麗に縮小");
  // Undo and redo switch between the 8- and 4-pixel widths.
  doc->OnUndo();
  EXPECT_EQ(doc->image->width, 8);
  doc->OnRedo();
  EXPECT_EQ(doc->image->width, 4);
}

// The command checks the size itself, not only through the disabled OK.
TEST_F(TileCommands, SmoothReduceRefusesASizeThatIsNotSmaller) {
  SetPicture(8, 6);
  driver->messageBoxes().Clear();
  driver->OnNextModal([&](CDialog& dialog) {
    // With the start size still typed in, OK is disabled. EndDialog returns IDOK without the
    // button, so only the command's own check can refuse the size.
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    dialog.EndDialog(IDOK);
  });
  EXPECT_TRUE(frame->ExecuteCommand(ID_SMOOTH_REDUCE));
  EXPECT_EQ(driver->messageBoxes().Texts().size(), 1u);
  ExpectNoStep();
}

// ---- Cancel ---------------------------------------------------------------------------------------

TEST_F(TileCommands, CancelInAnyDialogChangesNothing) {
  // All 19 commands of this file.
  const UINT ids[] = {ID_RANDOM_TRIANGLES, ID_RANDOM_QUADRILATERALS, ID_TILE_TRIANGLES, ID_TILE_RHOMBUSES,
                      ID_TILE_HEXAGONS, ID_TILE_DISCS, ID_TILE_SPHERES, ID_TILE_ROUNDED_BUMPS,
                      ID_TILE_PATTERNED_SPHERES, ID_TILE_PATTERNED_DISCS, ID_TILE_HONEYCOMB,
                      ID_TILE_PATTERNED_HONEYCOMB, ID_ENLARGE_REDUCE, ID_SMOOTH_REDUCE, ID_ROLL_HORIZONTAL,
                      ID_ROLL_VERTICAL, ID_REDUCED_IMAGE_FILL, ID_REDUCED_IMAGE_TRANSLUCENT,
                      ID_REDUCED_IMAGE_KALEIDOSCOPE};
  for (UINT id : ids) {
    SCOPED_TRACE(id);
    // Each dialog is answered with Cancel as soon as it opens.
    driver->OnNextModal([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    EXPECT_TRUE(frame->ExecuteCommand(id));
    ExpectNoStep();
  }
  // There is one dialog per id, so every command opened its dialog; none refused the 24 x 16
  // picture before asking.
  EXPECT_EQ(driver->backend().ModalDialogs().size(), 19u);
}

}  // namespace

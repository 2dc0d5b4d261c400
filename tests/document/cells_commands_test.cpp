// The cell, facet and rank commands end to end: dispatched by id, their
// dialog answered by a script, the picture checked against the routine run
// with the values the command must pass, one undo step recorded; Cancel
// changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/effect_command.h"
#include "res/effect_resource_cells.h"
#include "support/effect_command_fixture.h"

namespace {

using effectkit::Varied;

class CellCommands : public effectkit::EffectCommandTest {
 protected:
  static constexpr int kW = 24;
  static constexpr int kH = 20;

  void SetUp() override {
    EffectCommandTest::SetUp();
    Start();
    const CSize size = PictureSize();
    CommitPicture(size.cx, size.cy, Varied);
  }
  virtual CSize PictureSize() const { return CSize(kW, kH); }
};

struct CommandCase {
  UINT id;
  const char* name;
  std::vector<std::pair<int, int>> positions;
  std::vector<int> clicks;
  std::function<void(CZnImage&)> routine;
};

const std::vector<CommandCase>& Cases() {
  static const std::vector<CommandCase> cases = {
      {ID_BEADS, "ビーズ", {{1066, 4}, {1067, 30}, {1068, 255}, {1069, 2}}, {},
       [](CZnImage& i) { i.BeadsSingle(4, 30.0, 25.5, 2); }},
      {ID_BEADS, "ビーズ", {{1066, 5}, {1067, 70}, {1068, 20}, {1069, 1}}, {IDC_BEADS_DOUBLE},
       [](CZnImage& i) { i.BeadsDouble(5, 70.0, 2.0, 1); }},
      {ID_CIRCLE_MOSAIC, "円形", {{1066, 3}, {1067, 4}}, {}, [](CZnImage& i) { i.CircleMosaic(3, 4); }},
      {ID_CRYSTAL, "結晶", {{1066, 4}, {1067, 100}, {1068, 37}}, {}, [](CZnImage& i) { i.CrystalUp(4, 100.0, 3.7); }},
      {ID_CRYSTAL, "結晶", {{1066, 3}, {1067, 10}, {1068, 255}}, {IDC_CRYSTAL_DOWN},
       [](CZnImage& i) { i.CrystalDown(3, 10.0, 25.5); }},
      {ID_PAINTING, "絵画", {{1066, 2}, {1067, 3}}, {}, [](CZnImage& i) { i.PaintingRankFilter(2, 3); }},
      {ID_GLASS, "ガラス効果", {{1066, 3}, {1067, 30}}, {}, [](CZnImage& i) { i.GlassTriangles(3, 30); }},
      {ID_GLASS, "ガラス効果", {{1066, 7}, {1067, 4}}, {IDC_GLASS_RHOMBUSES},
       [](CZnImage& i) { i.GlassRhombuses(7, 4); }},
      {ID_GLASS, "ガラス効果", {{1066, 5}, {1067, 6}}, {IDC_GLASS_HEXAGONS},
       [](CZnImage& i) { i.GlassHexagons(5, 6); }},
      // The apex sliders follow the block sliders only on a mouse release:
      // positions set directly reach the routine as they are.
      {ID_SQUARE_PYRAMID, "四角錘", {{1066, 1}, {1067, 50}, {1068, 10}, {1069, 30}}, {},
       [](CZnImage& i) { i.SquarePyramid(4, 200, 10, 30); }},
      {ID_SQUARE_PYRAMID, "四角錘", {{1066, 3}, {1067, 2}, {1068, 12}, {1069, 25}}, {},
       [](CZnImage& i) { i.SquarePyramid(12, 8, 12, 25); }},
  };
  return cases;
}

class EachCellCommand : public CellCommands, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EachCellCommand, PassesItsDialogsValuesToItsRoutine) {
  const CommandCase& c = Cases()[GetParam()];
  RunWith(c.id, c.positions, c.clicks);
  EXPECT_EQ(Plane(), Expected(c.routine));
  ExpectOneStep(c.name);
}

INSTANTIATE_TEST_SUITE_P(Cases, EachCellCommand, ::testing::Range<std::size_t>(0, 11));

// A picture large enough for a roughness range of 2..6.
class CellCommandsWide : public CellCommands {
 protected:
  CSize PictureSize() const override { return CSize(64, 40); }
};

// A picture whose larger side is under 20 pixels.
class CellCommandsTiny : public CellCommands {
 protected:
  CSize PictureSize() const override { return CSize(12, 9); }
};

TEST_F(CellCommandsWide, WashiGrainsThePictureThenFiltersTheGrain) {
  effectkit::ProgressSpy progress;
  EXPECT_EQ(RunWith(ID_JAPANESE_PAPER, {{1066, 2}, {1067, 12}, {1068, 5}}), "和紙");
  EXPECT_EQ(Plane(), Expected([](CZnImage& i) {
              i.SprayUniform(5);
              i.CopyPixelsToBase();
              i.PaintingRankFilter(2, 12);
            }));
  ExpectOneStep("和紙");
  // The range the washi command asks for, (radius + 5) x height, is set in
  // the frame's course before the text.
  const auto& calls = progress.calls;
  const auto range = std::find(calls.begin(), calls.end(), "range 0 " + std::to_string(7 * 40));
  const auto text = std::find(calls.begin(), calls.end(), std::string("text 和紙"));
  ASSERT_NE(range, calls.end());
  ASSERT_NE(text, calls.end());
  EXPECT_LT(range - calls.begin(), text - calls.begin());
}

TEST_F(CellCommandsTiny, WashiOnAPictureUnderTwentyPixelsNeverScattersByZero) {
  RunWith(ID_JAPANESE_PAPER, {});
  // The roughness slider starts at 2, its lowest position.
  EXPECT_EQ(Plane(), Expected([](CZnImage& i) {
              i.SprayUniform(2);
              i.CopyPixelsToBase();
              i.PaintingRankFilter(3, 24);
            }));
  ExpectOneStep("和紙");
}

TEST_F(CellCommands, CircleMosaicHandsTheFrameThreeTimesTheHeight) {
  effectkit::ProgressSpy progress;
  RunWith(ID_CIRCLE_MOSAIC, {});
  EXPECT_NE(std::find(progress.calls.begin(), progress.calls.end(), "range 0 " + std::to_string(3 * kH)),
            progress.calls.end());
  EXPECT_EQ(Plane(), Expected([](CZnImage& i) { i.CircleMosaic(10, 0); }));
}

TEST_F(CellCommands, UndoBringsThePictureBack) {
  const std::vector<BYTE> before = Plane();
  RunWith(ID_SQUARE_PYRAMID, {});
  EXPECT_NE(Plane(), before);
  doc->OnUndo();
  EXPECT_EQ(Plane(), before);
}

TEST_F(CellCommands, CancelInAnyDialogChangesNothing) {
  const std::vector<BYTE> before = Plane();
  for (UINT id : {ID_BEADS, ID_CIRCLE_MOSAIC, ID_CRYSTAL, ID_PAINTING, ID_GLASS, ID_SQUARE_PYRAMID, ID_JAPANESE_PAPER}) {
    SCOPED_TRACE(id);
    driver->OnNextModal([](CDialog& dialog) {
      dialog.GetDlgItem(1066)->SendMessage(TBM_SETPOS, TRUE, 5);
      dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(frame->ExecuteCommand(id));
    EXPECT_EQ(Plane(), before);
    EXPECT_EQ(doc->image->basePixels, nullptr);
    EXPECT_EQ(doc->historyTop, 0);
    EXPECT_EQ(doc->historyRows.size(), 1u);
    EXPECT_TRUE(frame->IsWindowEnabled());
  }
}

}  // namespace

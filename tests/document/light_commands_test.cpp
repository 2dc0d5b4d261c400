// The light, blinds, bevel and relief commands end to end: dispatched by
// id, their dialog answered by a script, the picture checked against values
// worked here, one undo step under the command's name; Cancel changes
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "document/effect_command.h"
#include "res/effect_resource_light.h"
#include "support/effect_command_fixture.h"

namespace {

class LightCommands : public effectkit::EffectCommandTest {
 protected:
  static constexpr int kW = 16;
  static constexpr int kH = 8;

  void SetUp() override {
    EffectCommandTest::SetUp();
    Start();
    SetPicture([](int, int) { return 100; });
  }

  // The document's picture becomes grey(x, stored row), committed as the start.
  void SetPicture(const std::function<int(int, int)>& grey) {
    CommitPicture(kW, kH, [&](int x, int r) {
      const int v = grey(x, r);
      return RGB(v, v, v);
    });
  }

  int At(int x, int r, int channel = 0) const {
    return effectkit::PlaneByte(*doc->image, doc->image->pixels, x, r, channel);
  }
};

struct Command {
  UINT id;
  const char* name;     // history row
  const char* caption;  // the dialog's
};

// The blinds captions of the one-diagonal and two-way modes end in a
// half-width ")"; of the history names only the one-diagonal ones do.
const Command kCommands[] = {
    {ID_LIGHT_DIFFUSION_LINE, "光の拡散（ライン）", "ライン"},
    {ID_LIGHT_DIFFUSION_CROSS, "光の拡散（クロス）", "クロス"},
    {ID_LIGHT_DIFFUSION_SNOW, "光の拡散（スノー）", "スノー"},
    {ID_LIGHT_DIFFUSION_CLOUD, "光の拡散（クラウド）", "クラウド"},
    {ID_ADD_LIGHT_SPHERE, "光源を追加（球体）", "光源を追加（球体）"},
    {ID_ADD_LIGHT_CROSS_LASER, "光源を追加（クロスレーザー）", "光源を追加（クロスレーザー）"},
    {ID_PICTURE_FRAME, "額縁", "額縁"},
    {ID_BLINDS_VERTICAL, "ブラインド（縦方向）", "ブラインド（縦方向）"},
    {ID_BLINDS_HORIZONTAL, "ブラインド（横方向）", "ブラインド（横方向）"},
    {ID_BLINDS_LEFT_DIAGONAL, "ブラインド（左斜め)", "ブラインド（左斜め)"},
    {ID_BLINDS_RIGHT_DIAGONAL, "ブラインド（右斜め)", "ブラインド（右斜め)"},
    {ID_BLINDS_GRID, "ブラインド（縦横）", "ブラインド（縦横)"},
    {ID_BLINDS_BOTH_DIAGONALS, "ブラインド（両斜め）", "ブラインド（両斜め)"},
    {ID_BUTTON_BEVEL, "ボタン", "ボタン"},
    {ID_CHOCOLATE_BAR, "板チョコ", "板チョコ"},
    {ID_CYLINDER, "円筒", "円筒"},
    {ID_TWILL_DIAGONAL, "斜め組織", "斜め組織"},
    {ID_TWILL_VERTICAL_HORIZONTAL, "縦横組織", "縦横組織"},
};

class EachLightCommand : public LightCommands, public ::testing::WithParamInterface<Command> {};

TEST_P(EachLightCommand, OpensItsDialogAndOkCommitsOneStep) {
  const Command& c = GetParam();
  EXPECT_EQ(RunWith(c.id, {}), c.caption);
  ExpectOneStep(c.name);
}

TEST_P(EachLightCommand, CancelChangesNothing) {
  const std::vector<BYTE> before(doc->image->pixels, doc->image->pixels + doc->image->Stride() * kH);
  RunWith(GetParam().id, {{1066, 5}}, {}, IDCANCEL);
  EXPECT_EQ(doc->historyTop, 0);
  EXPECT_EQ(doc->historyRows.size(), 1u);
  EXPECT_EQ(std::vector<BYTE>(doc->image->pixels, doc->image->pixels + doc->image->Stride() * kH), before);
}

INSTANTIATE_TEST_SUITE_P(Light, EachLightCommand, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& info) { return std::to_string(info.param.id); });

TEST_F(LightCommands, TheLineSpreadsAlongItsRow) {
  SetPicture([](int x, int r) { return x == 8 && r == 4 ? 255 : 0; });
  RunWith(ID_LIGHT_DIFFUSION_LINE, {{1066, 3}, {1067, 0}, {1068, 255}});
  EXPECT_EQ(At(9, 4), 170);
  EXPECT_EQ(At(6, 4), 85);
  EXPECT_EQ(At(11, 4), 0);
  EXPECT_EQ(At(8, 5), 0);
}

TEST_F(LightCommands, TheCloudSpreadsOverItsDisc) {
  SetPicture([](int x, int r) { return x == 8 && r == 4 ? 255 : 0; });
  RunWith(ID_LIGHT_DIFFUSION_CLOUD, {{1066, 3}, {1067, 128}});
  EXPECT_EQ(At(9, 5), 134);
  EXPECT_EQ(At(10, 5), 64);
}

TEST_F(LightCommands, TheCrossPassesItsAnglesRisingToTheRight) {
  SetPicture([](int x, int r) { return x == 8 && r == 4 ? 255 : 0; });
  // Angles 90 and 0: a plus; 45 would light (1, 0), (2, 1).
  RunWith(ID_LIGHT_DIFFUSION_CROSS, {{1066, 3}, {1067, 90}, {1068, 0}, {1069, 200}});
  EXPECT_EQ(At(8, 6), 85);
  EXPECT_EQ(At(6, 4), 85);
  EXPECT_EQ(At(9, 5), 0);
}

TEST_F(LightCommands, TheSnowPassesItsThreeAngles) {
  SetPicture([](int x, int r) { return x == 8 && r == 4 ? 255 : 0; });
  // Three different angles, so that each lights offsets of its own.
  RunWith(ID_LIGHT_DIFFUSION_SNOW, {{1066, 4}, {1067, 45}, {1068, 0}, {1069, 90}, {1070, 200}});
  EXPECT_GT(At(10, 5), 0);  // 45: (2, 1) above the source
  EXPECT_GT(At(10, 4), 0);  // 0: (2, 0) beside it
  EXPECT_GT(At(8, 6), 0);   // 90: (0, 2) above it
  EXPECT_EQ(At(10, 3), 0);
  EXPECT_EQ(At(9, 5), 0);
}

TEST_F(LightCommands, TheSphereStartsAtThePicturesCentreInTheProfilesColour) {
  RunWith(ID_ADD_LIGHT_SPHERE, {});
  // Diagonal 17: size 0, spread 8 - a pure blend from white at the centre.
  EXPECT_EQ(At(8, 4), 255);
  EXPECT_EQ(At(12, 4), static_cast<int>(100.0 * 4 / 8 + 255.0 * 4 / 8));
  EXPECT_EQ(At(0, 0), 100);  // √80 > 8
}

TEST_F(LightCommands, TheFrameColoursTheLeftColumnAndTheBottomRowAtWidthOne) {
  RunWith(ID_PICTURE_FRAME, {{1066, 1}});
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(At(x, r), x == 0 || r == 0 ? 255 : 100) << x << "," << r;
}

TEST_F(LightCommands, BlindsPassTheShadeTimesATenth) {
  SetPicture([](int, int) { return 128; });
  RunWith(ID_BLINDS_VERTICAL, {{1066, 10}, {1067, 255}});
  const int shifts[10] = {-127, -102, -76, -51, -25, 0, 25, 51, 76, 102};
  for (int x = 0; x < kW; ++x) EXPECT_EQ(At(x, 3), 128 + shifts[x % 10]) << x;

  // The two-way blinds: the first shade on the first pass, the second on
  // the second, each a tenth of its own slider (3.0 and -2.0).
  const auto shift = [](long long p, double s) { return static_cast<int>(s * static_cast<double>(p % 10 - 5)); };
  const auto limit = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  struct TwoWay {
    UINT id;
    std::function<long long(int, int)> first, second;  // phases of (x, stored row)
  };
  const TwoWay cases[] = {
      {ID_BLINDS_GRID, [](int x, int) { return x; }, [](int, int r) { return kH - 1 - r; }},
      {ID_BLINDS_BOTH_DIAGONALS, [](int x, int r) { return x + r; }, [](int x, int r) { return (kW - 1 - x) + r; }},
  };
  for (const TwoWay& c : cases) {
    SCOPED_TRACE(c.id);
    SetPicture([](int, int) { return 128; });
    RunWith(c.id, {{1066, 10}, {1067, 30}, {1068, -20}});
    for (int r = 0; r < kH; ++r)
      for (int x = 0; x < kW; ++x)
        EXPECT_EQ(At(x, r), limit(limit(128 + shift(c.first(x, r), 3.0)) + shift(c.second(x, r), -2.0))) << x << "," << r;
  }
}

TEST_F(LightCommands, TheHorizontalBlindsCountFromTheTopRow) {
  SetPicture([](int, int) { return 128; });
  RunWith(ID_BLINDS_HORIZONTAL, {{1066, 10}, {1067, 20}});
  EXPECT_EQ(At(0, kH - 1), 128 - 10);
  EXPECT_EQ(At(0, 0), 128 + 4);  // top-down row 7
}

TEST_F(LightCommands, TheBevelAppliesTheUnscaledHeight) {
  RunWith(ID_BUTTON_BEVEL, {{1066, 1}, {1067, 30}, {1068, 50}});
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(At(x, r), r == 0 ? 50 : (x == 0 ? 130 : 100)) << x << "," << r;
}

TEST_F(LightCommands, TheChocolateBarShadesEachBlocksLastColumnAtDepthZero) {
  RunWith(ID_CHOCOLATE_BAR, {{1066, 4}, {1067, 3}, {1068, 0}, {1069, 20}, {1070, 1}});
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(At(x, r), x % 4 == 3 ? 80 : 100) << x << "," << r;
}

TEST_F(LightCommands, TheCylinderRoundsAcrossTheColumnsWhenAskedSo) {
  RunWith(ID_CYLINDER, {{1066, 16}, {1067, 8}, {1068, 20}, {1069, 50}}, {IDC_ROUNDING_HORIZONTAL});
  for (int x = 0; x < kW; ++x) EXPECT_EQ(At(x, 2), 120 - 5 * std::abs(x - 8)) << x;
}

TEST_F(LightCommands, TheKnitPatternsTakeTheShadeOver255) {
  // 編目１, shade 255: profile 1 with shade 1.0; radius 3, light 0.
  RunWith(ID_TWILL_VERTICAL_HORIZONTAL, {{1066, 3}, {1067, 0}, {1068, 255}}, {IDC_TWILL_KNIT1});
  // The first cell (centre column 1, row 0): dx 2, dy 1 gives 4 - 1.
  EXPECT_EQ(At(3, 1), 97);
  EXPECT_EQ(At(1, 2), 104);  // dx 0, dy 2: -4
}

TEST_F(LightCommands, TheDiagonalTwillStartsWithTheFirstPattern) {
  // 右から, shade 10: profile -dx with 1.0: brighter to the right.
  RunWith(ID_TWILL_DIAGONAL, {{1066, 3}, {1067, 0}, {1068, 10}});
  EXPECT_EQ(At(1, 0), 101);
}

}  // namespace

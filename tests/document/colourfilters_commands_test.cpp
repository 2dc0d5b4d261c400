// The colour-filter commands end to end: dispatched by id, their dialogs
// answered by a script (or the colour dialog by a queued answer), the
// picture checked against worked values or the routine called with the
// arguments the command must pass, one undo step; Cancel changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/effect_command.h"
#include "effects/effect_contract.h"
#include "platform/base/profile.h"
#include "res/editor_resource.h"
#include "res/effect_resource_colourfilters.h"
#include "support/effect_command_fixture.h"

namespace {

using effectkit::Rgb;

// Red and green wrap through & 0xFF; for example, red at column 10, row 6 is 284 & 255 = 28. Blue
// stays between 102 and 250, so it never wraps.
Rgb Source(int x, int r) { return {(x * 23 + r * 9) & 0xFF, (x * 11 + r * 37 + 60) & 0xFF, (250 - x * 13 - r * 3) & 0xFF}; }

class ColourFilterCommands : public effectkit::EffectCommandTest {
 protected:
  static constexpr int kW = 11;
  static constexpr int kH = 7;

  void SetUp() override {
    EffectCommandTest::SetUp();
    Start();
    SetPicture([](int x, int r) { return Source(x, r); });
  }

  // A new picture from `source`, committed as state 0 of an emptied history.
  void SetPicture(const std::function<Rgb(int, int)>& source) {
    // SetPicture can replace the picture in the middle of a test; emptying the history first keeps
    // the new picture as state 0, so step counts start over.
    ClearHistory();
    CommitPicture(kW, kH, [&](int x, int r) {
      const Rgb c = source(x, r);
      return RGB(c.r, c.g, c.b);
    });
  }

  // Command `id`, its dialog given `positions`, is captioned `name`, makes
  // of the picture what `routine` makes of it and records one step under
  // `name`; then it is undone.
  void ExpectRunsLikeRoutine(UINT id, const std::string& name, const std::vector<std::pair<int, int>>& positions,
                             const std::function<void(CZnImage&)>& routine) {
    // The expected plane is taken before the command runs, so it is computed independently of it.
    const auto expected = Expected(routine);
    EXPECT_EQ(RunWith(id, positions), name);
    EXPECT_EQ(Plane(), expected);
    ExpectSteps(1, name);
    // Undoing after each case puts the next case back on the same picture; the ASSERT makes the
    // caller's ASSERT_NO_FATAL_FAILURE stop the loop if the undo fails.
    ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  }

  // The shared checks of the steps, and the over plane released too.
  void ExpectSteps(int steps, const std::string& row) {
    EffectCommandTest::ExpectSteps(steps, row);
    EXPECT_EQ(doc->image->overPixels, nullptr);
  }
};

const UINT kAllIds[] = {32972, 32981, 32982, 32983, 32984, 32985, 32986, 32987, 32988, 32914, 32917, 32918,
                        32919, 32922, 32924, 32925, 32926, 32927, 32928, 32929, 33049, 33050, 33051, 33059,
                        33060, 33061, 33025, 33026, 33027, 33028, 33029, 33030, 33031, 33032, 33033, 33034,
                        33035, 33036, 33037, 33038, 33039, 33040, 33041, 33042, 33046};

// A command, its caption and history row, its dialog's slider positions and
// the routine with the values they must give.
struct RoutineCase {
  UINT id;
  const char* name;
  std::vector<std::pair<int, int>> positions;
  std::function<void(CZnImage&)> routine;
};

TEST_F(ColourFilterCommands, AllFortyFiveHaveARowWithTheSharedUpdateRule) {
  // The count guards the id table itself, so a dropped or duplicated entry fails here.
  EXPECT_EQ(std::size(kAllIds), 45u);
  for (UINT id : kAllIds) {
    const auto* command = lumareth::effects::FindEffectCommand(id);
    ASSERT_NE(command, nullptr) << id;
    // Every command must have an enable rule and a name in its row.
    EXPECT_TRUE(command->enableRule) << id;
    EXPECT_NE(command->name, nullptr) << id;
  }
}

// ---- Two-colour and hue filters -----------------------------------------------------------------

TEST_F(ColourFilterCommands, TwoColourFilterDefaultsTurnBlackBlueAndKeepWhite) {
  // Only column 0 is black; a black pixel is expected to become pure blue, and white must stay
  // white.
  SetPicture([](int x, int) { return x == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}; });
  EXPECT_EQ(RunWith(ID_COLOR_FILTER_TWO_COLORS), "カラーフィルタ（２色指定）");
  EXPECT_EQ(At(doc->image->pixels, 0, 3), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(doc->image->pixels, 5, 3), (Rgb{255, 255, 255}));
  ExpectSteps(1, "カラーフィルタ（２色指定）");
}

TEST_F(ColourFilterCommands, SingleHueOfPureBlueAtNinety) {
  SetPicture([](int, int) { return Rgb{0, 0, 255}; });
  // A pure blue picture with the slider at 90 must come out as (255, 0, 28) everywhere; pixel (4,
  // 4) stands for all.
  EXPECT_EQ(RunWith(ID_COLOR_FILTER_SINGLE_HUE, {{IDC_SINGLE_HUE_SLIDER, 90}}), "カラーフィルタ（単一色相）");
  EXPECT_EQ(At(doc->image->pixels, 4, 4), (Rgb{255, 0, 28}));
  ExpectSteps(1, "カラーフィルタ（単一色相）");
}

TEST_F(ColourFilterCommands, HueGradationsPassTheirSliders) {
  // The routines take their arguments in the reverse of slider order: 1067 comes first, then 1066.
  // The defaults are 10 and 0, and for rotation and the hexagon 1067 is multiplied by 5, so 3
  // gives 15 and 2 gives 10.
  const RoutineCase cases[] = {
      {ID_HUE_GRADATION_HORIZONTAL, "色相グラデーション（水平）", {}, [](CZnImage& i) { i.HueGradationHorizontal(10, 0); }},
      {ID_HUE_GRADATION_VERTICAL, "色相グラデーション（垂直）", {{1066, -40}, {1067, 25}},
       [](CZnImage& i) { i.HueGradationVertical(25, -40); }},
      {ID_HUE_GRADATION_LEFT_DIAGONAL, "色相グラデーション（左斜め）", {{1067, 3}},
       [](CZnImage& i) { i.HueGradationLeftDiagonal(3, 0); }},
      {ID_HUE_GRADATION_CONCENTRIC, "色相グラデーション（同心円）", {{1066, 100}},
       [](CZnImage& i) { i.HueGradationConcentric(10, 100); }},
      {ID_HUE_GRADATION_ROTATION, "色相グラデーション（回転）", {{1067, 3}},
       [](CZnImage& i) { i.HueGradationRotation(15, 0); }},
      {ID_HUE_GRADATION_RIGHT_DIAGONAL, "色相グラデーション（右斜め）", {{1066, 180}},
       [](CZnImage& i) { i.HueGradationRightDiagonal(10, 180); }},
      {ID_HUE_GRADATION_HEXAGON_ROTATION, "色相グラデーション（正六角形回転）", {{1068, 5}, {1067, 2}},
       [](CZnImage& i) { i.HueGradationHexagonRotation(5, 10, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ExpectRunsLikeRoutine(c.id, c.name, c.positions, c.routine));
  }
}

TEST_F(ColourFilterCommands, HorizontalHueGradationRaisesOneDegreePerRow) {
  SetPicture([](int, int) { return Rgb{255, 0, 0}; });
  RunWith(ID_HUE_GRADATION_HORIZONTAL);
  auto hue = [](int h) {
    // Row r is expected at hue r, converted by the constant here for use with sin and cos.
    const double t = h * 3.14159265358979 * 0.005555555555555556;
    // 76.5 is the luma of pure red; s = √(178.5² + 76.5²) ≈ 194.2 is the colour's distance from
    // its luma.
    const double y = 0.30 * 255, s = std::sqrt(178.5 * 178.5 + 76.5 * 76.5);
    auto c = [](double v) { return v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v); };
    // At row 0 (t = 0): red = 76.5 → 76, blue = 76.5 + 194.2 → clamped to 255, and green = 76.5 −
    // 194.2 × 0.11 × 1.6949 ≈ 40.3 → 40.
    return Rgb{c(y + s * std::sin(t)), c(y + s * (-0.3 * std::sin(t) - 0.11 * std::cos(t)) * 1.6949152542372883),
               c(y + s * std::cos(t))};
  };
  // Rows are checked in column 3, and pixel (0, 0) must match hue 0, so the hue does not change
  // along a row.
  for (int r = 0; r < kH; ++r) EXPECT_EQ(At(doc->image->pixels, 3, r), hue(r)) << r;
  EXPECT_EQ(At(doc->image->pixels, 0, 0), (Rgb{76, 40, 255}));
}

// ---- Two-colour gradations -------------------------------------------------------------------------

TEST_F(ColourFilterCommands, GradationsTakeTheirCaptionsAndOrigins) {
  // Copies of the picture size, captured by the lambdas below, give each gradation its origin.
  const int w = kW, h = kH;
  struct Case {
    UINT id;
    const char* caption;
    std::function<void(CZnImage&, COLORREF, COLORREF)> routine;
  };
  const Case cases[] = {
      {33025, "グラデーション（左から右へ）", [](CZnImage& i, COLORREF a, COLORREF b) { i.GradationLeftToRightBlackBase(a, b); }},
      {33026, "グラデーション（上から下へ）", [](CZnImage& i, COLORREF a, COLORREF b) { i.GradationTopToBottomBlackBase(a, b); }},
      {33027, "グラデーション（中心から円周へ）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationCircleBlackBase(a, b, w / 2, h / 2); }},
      {33028, "グラデーション（右下中心の円）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationCircleBlackBase(a, b, w - 1, 0); }},
      {33029, "グラデーション（左下中心の円）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationCircleBlackBase(a, b, 0, 0); }},
      {33030, "グラデーション（中心から左右へ）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationCenterToSidesBlackBase(a, b, w / 2, h / 2); }},
      {33031, "グラデーション（中心から上下へ）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationCenterToTopBottomBlackBase(a, b, w / 2, h / 2); }},
      {33032, "グラデーション（右上中心の円）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationCircleBlackBase(a, b, w - 1, h - 1); }},
      {33033, "グラデーション（左上中心の円）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationCircleBlackBase(a, b, 0, h - 1); }},
      {33034, "グラデーション（右下から上と左へ）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationSquareBlackBase(a, b, w - 1, 0); }},
      {33035, "グラデーション（右上から下と左へ）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationSquareBlackBase(a, b, w - 1, h - 1); }},
      // The two ids out of order: 33036 is mode 14, from the top left; 33037 mode 13, from the bottom left.
      {33036, "グラデーション（左上から下と右へ）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationSquareBlackBase(a, b, 0, h - 1); }},
      {33037, "グラデーション（左下から上と右へ）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationSquareBlackBase(a, b, 0, 0); }},
      {33038, "グラデーション（中心から上下左右へ）", [&](CZnImage& i, COLORREF a, COLORREF b) { i.GradationSquareBlackBase(a, b, w / 2, h / 2); }},
  };
  // The colours of the gradations, with colour 1 and 2 apart.
  WriteProfileInt("color", "ColorGra1", static_cast<int>(RGB(250, 20, 120)));
  // Colour 2 goes to each routine first and colour 1 second, so the two colours are set apart to
  // tell them apart.
  WriteProfileInt("color", "ColorGra2", static_cast<int>(RGB(10, 200, 60)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const auto expected = Expected([&](CZnImage& i) { c.routine(i, RGB(10, 200, 60), RGB(250, 20, 120)); });
    // Clicking the black-base control picks black base; every gradation shares the history row
    // "グラデーション", while captions differ.
    EXPECT_EQ(RunWith(c.id, {}, {IDC_TWO_COLOR_BLACK_BASE}), c.caption);
    EXPECT_EQ(Plane(), expected);
    ExpectSteps(1, "グラデーション");
    // The undo after each gradation makes every case start from the same picture.
    ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  }
}

TEST_F(ColourFilterCommands, GradationWhiteBaseByDefaultAndBlackBaseWithWhiteColours) {
  // Both colours white (the defaults): white base gives white everywhere,
  // black base the luma scaled by (w − 1) / w.
  RunWith(ID_GRADATION_CENTER_OUTWARD);
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(At(doc->image->pixels, x, r), (Rgb{255, 255, 255}));
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  RunWith(ID_GRADATION_LEFT_TO_RIGHT, {}, {IDC_TWO_COLOR_BLACK_BASE});
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) {
      const Rgb s = Source(x, r);
      const double y = 0.30 * s.r + 0.59 * s.g + 0.11 * s.b;
      // The factor is 255 × 10 / 11 ≈ 231.8 for every column; Source(0, 0) = (0, 60, 250) has luma
      // 62.9, and 62.9 × 231.8 × 0.0039216 ≈ 57.18 gives 57.
      const int v = static_cast<int>(y * (255.0 * (kW - 1) / kW) * 0.00392156862745098);
      EXPECT_EQ(At(doc->image->pixels, x, r), (Rgb{v, v, v})) << x << "," << r;
    }
}

// ---- Printed matter -----------------------------------------------------------------------------------

TEST_F(ColourFilterCommands, OrderedDitherLightsSevenOfSixteenAtLumaHundred) {
  SetPicture([](int, int) { return Rgb{100, 100, 100}; });
  // No dialog is scripted because this command runs without one.
  ASSERT_TRUE(frame->ExecuteCommand(ID_PRINT_MONO_ORDERED));
  const int thresholds[4][4] = {{0, 128, 32, 160}, {192, 64, 224, 96}, {48, 176, 16, 144}, {240, 112, 208, 80}};
  for (int r = 0; r < 4; ++r)
    for (int x = 0; x < 4; ++x) {
      // Only the top-left 4 × 4 block is checked; the threshold of 0 at (0, 0) gives white, and
      // 128 at (1, 0) gives black.
      const int v = thresholds[r][x] < 100 ? 255 : 0;
      EXPECT_EQ(At(doc->image->pixels, x, r), (Rgb{v, v, v})) << x << "," << r;
    }
  ExpectSteps(1, "モノクロの印刷物（組織的）");
}

TEST_F(ColourFilterCommands, ErrorDiffusionOnGreyHundredTwentyEight) {
  SetPicture([](int, int) { return Rgb{128, 128, 128}; });
  effectkit::ProgressSpy spy;
  ASSERT_TRUE(frame->ExecuteCommand(ID_PRINT_MONO_ERROR_DIFFUSION));
  // On uniform grey 128 the neighbours (2, 2) and (3, 2) must come out black and white
  // respectively.
  EXPECT_EQ(At(doc->image->pixels, 2, 2), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(doc->image->pixels, 3, 2), (Rgb{255, 255, 255}));
  ExpectSteps(1, "モノクロの印刷物（誤差拡散）");
}

TEST_F(ColourFilterCommands, PrintProgressRanges) {
  // The number is how many multiples of the height each command's progress range spans; 4 × 7
  // gives "range 0 28".
  const std::pair<UINT, int> cases[] = {{ID_PRINT_COLOR_ERROR_DIFFUSION, 4}, {ID_PRINT_COLOR_THREE_LEVEL, 4},
                                        {ID_PRINT_MONO_THREE_LEVEL, 2}, {ID_PRINT_COLOR_ORDERED, 2}};
  for (const auto& [id, rows] : cases) {
    effectkit::ProgressSpy spy;
    ASSERT_TRUE(frame->ExecuteCommand(id));
    ASSERT_FALSE(spy.calls.empty());
    const std::string last = "range 0 " + std::to_string(rows * kH);
    bool found = false;
    // The range may appear anywhere in the recorded calls, not only at a fixed position.
    for (const auto& call : spy.calls) found = found || call == last;
    EXPECT_TRUE(found) << id;
  }
}

TEST_F(ColourFilterCommands, SingleColourPrintsKeepTheirOwnColours) {
  driver->colorDialogs().QueueOk(RGB(255, 0, 0));
  ASSERT_TRUE(frame->ExecuteCommand(ID_PRINT_SINGLE_COLOR_ORDERED));
  ASSERT_EQ(driver->colorDialogs().Requests().size(), 1u);
  // With no colour saved yet, the dialog opens on white.
  EXPECT_EQ(driver->colorDialogs().Requests()[0].initial, 0xFFFFFFu) << "white the first time";
  // The chosen colour is saved under its own profile entry.
  EXPECT_EQ(GetProfileInt("color", "soshiki_color", -1), static_cast<int>(RGB(255, 0, 0)));
  ExpectSteps(1, "単一色の印刷物（組織的）");
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) {
      const Rgb c = At(doc->image->pixels, x, r);
      // An ordered single-colour print leaves each pixel either the ink or white.
      EXPECT_TRUE(c == (Rgb{255, 0, 0}) || c == (Rgb{255, 255, 255}));
    }
  driver->colorDialogs().QueueCancel();
  ASSERT_TRUE(frame->ExecuteCommand(ID_PRINT_SINGLE_COLOR_ORDERED));
  // The second request opens on the colour saved by the first run, even though it is cancelled.
  EXPECT_EQ(driver->colorDialogs().Requests()[1].initial, static_cast<COLORREF>(RGB(255, 0, 0)));
  driver->colorDialogs().QueueCancel();
  ASSERT_TRUE(frame->ExecuteCommand(ID_PRINT_SINGLE_COLOR_THREE_LEVEL));
  // The three-level variant reads its own entry, so it opens on white, not red.
  EXPECT_EQ(driver->colorDialogs().Requests()[2].initial, 0xFFFFFFu) << "its own entry";
  // Neither cancel adds a step; the first print is still the only one.
  ExpectSteps(1, "単一色の印刷物（組織的）");
}

TEST_F(ColourFilterCommands, TwoColourPrintsPassColourTwoAsTheDarkInk) {
  WriteProfileInt("color", "ColorGra1", static_cast<int>(RGB(250, 240, 10)));
  WriteProfileInt("color", "ColorGra2", static_cast<int>(RGB(0, 0, 120)));
  const std::tuple<UINT, const char*, std::function<void(CZnImage&)>> cases[] = {
      {ID_PRINT_TWO_COLOR_ORDERED, "２色の印刷物（組織的）",
       [](CZnImage& i) {
         const int m[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};
         // The dark colour 2 is passed first and the light colour 1 second, with the sixteen
         // thresholds read as a 4 × 4 matrix.
         i.PrintTwoColorOrdered(m, 4, RGB(0, 0, 120), RGB(250, 240, 10));
       }},
      {ID_PRINT_TWO_COLOR_ERROR_DIFFUSION, "２色の印刷物（誤差拡散）",
       [](CZnImage& i) { i.PrintTwoColorErrorDiffusion(RGB(0, 0, 120), RGB(250, 240, 10)); }},
      {ID_PRINT_TWO_COLOR_THREE_LEVEL, "２色の印刷物（３値化）",
       [](CZnImage& i) { i.PrintTwoColorThreeLevel(RGB(0, 0, 120), RGB(250, 240, 10)); }},
  };
  for (const auto& [id, caption, routine] : cases) {
    SCOPED_TRACE(caption);
    const auto expected = Expected(routine);
    bool busyDuringDialog = false;
    driver->OnNextModal([&](CDialog& dialog) {
      EXPECT_EQ(dialog.GetWindowText(), caption);
      // The wait cursor is sampled inside the dialog to show the dialog is shown while the wait is
      // on.
      busyDuringDialog = lumareth::ui::WaitCursorCount() > 0;
      driver->Click(&dialog, IDOK);
    });
    ASSERT_TRUE(frame->ExecuteCommand(id));
    EXPECT_TRUE(busyDuringDialog) << "the dialog comes after the wait";
    EXPECT_EQ(Plane(), expected);
    ExpectSteps(1, caption);
    ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  }
}

// ---- Stripes and densities ----------------------------------------------------------------------------

TEST_F(ColourFilterCommands, StripesAndDensitiesRememberTheirColours) {
  const std::pair<UINT, const char*> cases[] = {{ID_STRIPES_HORIZONTAL, "stripe1"}, {ID_STRIPES_VERTICAL, "stripe2"},
                                                {ID_COLOR_FILTER_HIGH_DENSITY, "stripe3"},
                                                {ID_COLOR_FILTER_LOW_DENSITY, "stripe4"},
                                                {ID_COLOR_FILTER_MEDIUM_DENSITY, "stripe5"}};
  driver->colorDialogs().QueueOk(RGB(255, 0, 0));
  ASSERT_TRUE(frame->ExecuteCommand(ID_COLOR_FILTER_LOW_DENSITY));
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x)
      EXPECT_EQ(At(doc->image->pixels, x, r), (x % 2 == 1 && r % 2 == 1 ? Rgb{255, 0, 0} : Source(x, r)));
  ExpectSteps(1, "カラーフィルタ（低濃度）");
  // Each command opens its colour dialog on its own remembered colour; only low density has red
  // saved, and the others open on white. The entry name only labels a failure.
  for (const auto& [id, entry] : cases) {
    driver->colorDialogs().QueueCancel();
    ASSERT_TRUE(frame->ExecuteCommand(id));
    EXPECT_EQ(driver->colorDialogs().Requests().back().initial,
              id == ID_COLOR_FILTER_LOW_DENSITY ? static_cast<COLORREF>(RGB(255, 0, 0)) : 0xFFFFFFu)
        << entry;
  }
  // The cancelled dialogs leave the single low-density step as the only one.
  ExpectSteps(1, "カラーフィルタ（低濃度）");
}

// ---- Metals -----------------------------------------------------------------------------------------------

TEST_F(ColourFilterCommands, MetalsPassEightyLessTheGloss) {
  const RoutineCase cases[] = {
      {ID_METAL_GRAY, "金属（グレー）", {}, [](CZnImage& i) { i.MetalGray(70); }},
      {ID_METAL_COLOR, "金属（カラー）", {{1066, 70}}, [](CZnImage& i) { i.MetalColor(10); }},
      {ID_ILLUSTRATION, "イラスト", {{1066, 100}, {1067, 50}}, [](CZnImage& i) { i.Illustration(30, 100); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ExpectRunsLikeRoutine(c.id, c.name, c.positions, c.routine));
  }
}

TEST_F(ColourFilterCommands, MoltenMetalKeepsAUniformPictureUniform) {
  SetPicture([](int, int) { return Rgb{40, 90, 200}; });
  EXPECT_EQ(RunWith(ID_MOLTEN_METAL_COLOR, {{1066, 3}, {1067, 40}}), "溶けた金属（カラー）");
  // Slider 1067 at 40 picks the table, and each channel is looked up by its own value, so the
  // uniform colour stays uniform.
  const auto table = lumareth::effects::MetalTable(40);
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(At(doc->image->pixels, x, r), (Rgb{table[40], table[90], table[200]}));
  ExpectSteps(1, "溶けた金属（カラー）");
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(RunWith(ID_MOLTEN_METAL_GRAY), "溶けた金属（グレー）");
  // Luma 53.1 + 12 + 22 = 87.1 truncates to 87; with default sliders, the grey variant uses the
  // table for 70.
  const int grey = static_cast<int>(0.59 * 90 + 0.30 * 40 + 0.11 * 200);
  const int v = lumareth::effects::MetalTable(70)[static_cast<std::size_t>(grey)];
  EXPECT_EQ(At(doc->image->pixels, 5, 3), (Rgb{v, v, v}));
  ExpectSteps(1, "溶けた金属（グレー）");
}

// ---- Cancel ---------------------------------------------------------------------------------------------

TEST_F(ColourFilterCommands, CancelChangesNothing) {
  const auto before = Plane();
  for (UINT id : kAllIds) {
    // The monochrome print ids lie in one range and are skipped as a block.
    if (id >= ID_PRINT_MONO_ORDERED && id <= ID_PRINT_MONO_THREE_LEVEL) continue;  // no dialog
    SCOPED_TRACE(id);
    // The profile is read again for each id, since an earlier command may have written to it.
    const std::string profile = shelltest::ReadText(ProfilePath());
    // The colour dialog cancels when no answer is queued.
    if (lumareth::effects::FindEffectCommand(id)->dialog != lumareth::effects::EffectDialogKind::Colour)
      driver->OnNextModal([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    EXPECT_TRUE(frame->ExecuteCommand(id));
    EXPECT_EQ(Plane(), before);
    // The base copy must be released or never made on Cancel.
    EXPECT_EQ(doc->image->basePixels, nullptr);
    EXPECT_EQ(doc->historyTop, 0);
    EXPECT_EQ(shelltest::ReadText(ProfilePath()), profile);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }
}

}  // namespace

// The filter commands end to end: dispatched by id, their dialogs answered
// by a script, the picture checked against formulas and explicit sequences
// of plane operations written here, one undo step recorded; Cancel changes
// nothing; tiny pictures pass through every kernel without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/effect_command.h"
#include "effects/kernels.h"
#include "res/editor_resource.h"
#include "res/effect_resource_filters.h"
#include "support/effect_command_fixture.h"

namespace {

using Bytes = std::vector<BYTE>;

// Each channel mixes x and the stored row with its own multipliers, so neighbouring pixels and
// rows differ in every channel. For example (1, 0) gives R 53, G 57, B 46.
COLORREF Varied(int x, int r) {
  return RGB((x * 53 + r * 29) & 0xFF, (x * 17 + r * 71 + 40) & 0xFF, ((x ^ r) * 37 + 9) & 0xFF);
}

class FilterCommands : public effectkit::EffectCommandTest {
 protected:
  void SetUp() override {
    EffectCommandTest::SetUp();
    Start();
    // Every test starts from a 24 x 20 Varied picture, which has a stride of 72 bytes.
    SetPicture(24, 20, Varied);
  }

  // A new w x h picture from `fn`, committed as state 0 of an emptied history.
  void SetPicture(int w, int h, const std::function<COLORREF(int, int)>& fn) {
    // Clearing first keeps the history at exactly one row after the commit. The tests count on
    // that row count to tell whether a command added a step.
    ClearHistory();
    CommitPicture(w, h, fn);
  }

  CZnImage& Image() { return *doc->image; }
  // c indexes the stored byte of the pixel: 0 is blue, 1 is green, 2 is red, as Color shows by
  // reassembling them.
  BYTE At(int x, int r, int c) const { return effectkit::PlaneByte(*doc->image, doc->image->pixels, x, r, c); }
  COLORREF Color(int x, int r) const { return RGB(At(x, r, 2), At(x, r, 1), At(x, r, 0)); }

  // The picture after `steps` run on a copy of the current one.
  Bytes Expected(const std::function<void(CZnImage&)>& steps) const {
    const CZnImage& i = *doc->image;
    // Only the pixel plane is copied into a fresh picture of the same size. Any over, base or mask
    // plane on the document's picture is absent from the copy, and the document itself is not
    // touched.
    CZnImage copy(i.width, i.height, 0, 0, 0);
    std::copy(i.pixels, i.pixels + static_cast<std::size_t>(i.Stride()) * i.height, copy.pixels);
    steps(copy);
    // The result spans Stride x height bytes, padding included, so it compares directly with
    // Plane().
    return Bytes(copy.pixels, copy.pixels + static_cast<std::size_t>(copy.Stride()) * copy.height);
  }

  // Runs `id`; its dialog, if any, gets `script` and then OK.
  void Run(UINT id, std::function<void(CDialog&)> script = nullptr) {
    // The handler is queued for the next modal dialog. It runs the script first and then presses
    // OK, so the script's slider and edit changes are what the command reads.
    driver->OnNextModal([this, script](CDialog& d) {
      if (script) script(d);
      driver->Click(&d, IDOK);
    });
    // ExecuteCommand must report the id as handled, whether or not a dialog was shown.
    ASSERT_TRUE(frame->ExecuteCommand(id));
  }
  void Cancel(UINT id) {
    driver->OnNextModal([this](CDialog& d) { driver->Click(&d, IDCANCEL); });
    ASSERT_TRUE(frame->ExecuteCommand(id));
  }
  // Sets the trackbar's position directly with a redraw; the value must lie in the slider's own
  // range.
  void SetSlider(CDialog& d, int id, int pos) { d.GetDlgItem(id)->SendMessage(TBM_SETPOS, TRUE, pos); }
};

struct Named {
  UINT id;
  const char* name;
  // A null name stands for a row without a name. Both sides are mapped to "-" before comparing, so
  // a null never reaches std::string.
  bool enableRule;
};

// ---- The table ----------------------------------------------------------------------------------

TEST_F(FilterCommands, EveryIdHasItsRowNameAndEnableRule) {
  const Named rows[] = {
      {ID_BLUR, "ぼかし", true}, {ID_SHARPEN, "シャープ", true}, {ID_UNSHARP_MASK, "アンシャープマスク", true},
      {ID_CUSTOM_FILTER, "カスタムフィルタ", true}, {ID_STRONG_BLUR, "ぼかし強", true},
      {ID_FLOW, "流れるように", true}, {ID_MOTION_BLUR, "ぶれ", false}, {ID_EDGE_EXTRACT, "輪郭抽出", false},
      {ID_SPARSE_KERNEL_FILTER, nullptr, false}, {ID_MESH, "網目", false},
      {ID_EDGE_EXTRACT_TWO_PASS, "輪郭抽出", false}, {ID_EDGE_EXTRACT_VARIANT, "輪郭抽出", false},
      {ID_REMOVE_NOISE, "ノイズを除去", true}, {ID_CAMERA_SHAKE, "ぶれ", true},
      {ID_MAX_BRIGHTNESS, "明るさの最大値", true}, {ID_MIN_BRIGHTNESS, "明るさの最小値", true},
      {ID_LIGHTEN_OVER, nullptr, false}, {ID_FLIP_VERTICAL, "垂直方向に反転", true},
      {ID_FLIP_HORIZONTAL, "水平方向に反転", true}, {ID_FLIP_BOTH, "水平・垂直に反転", true},
      {ID_ROTATE_CLOCKWISE, "時計回りに90度回転", true}, {ID_ROTATE_COUNTERCLOCKWISE, "反時計回りに90度回転", true},
      {ID_ROTATE_180, "180度回転", true}, {ID_MIRROR_HALF_HORIZONTAL, "水平に半分を反転", true},
      {ID_MIRROR_HALF_VERTICAL, "垂直に半分を反転", true}, {ID_MIRROR_HALF_BOTH, "水平・垂直に半分を反転", true},
      {ID_COLOR_INK, "カラーインク", true}, {ID_INK_WASH, "水墨画", true}, {ID_BLACK_INK, "黒インク", true},
      {ID_TRACE, "トレース", true}, {ID_COLORED_PENCIL, "色鉛筆", true}, {ID_PENCIL, "鉛筆", true},
      {ID_PEN, "ペン", true}, {ID_PASTEL, "パステル画", true}, {ID_CHARCOAL, "木炭画", true},
      {ID_CONTE, "コンテ画", true}, {ID_DRAW_OUTLINE, "輪郭を描く", true},
  };
  // The count guards the table above against a row added or dropped by accident.
  EXPECT_EQ(std::size(rows), 37u);
  for (const Named& n : rows) {
    const auto* row = lumareth::effects::FindEffectCommand(n.id);
    ASSERT_NE(row, nullptr) << n.id;
    EXPECT_EQ(row->name ? std::string(row->name) : std::string("-"), n.name ? std::string(n.name) : std::string("-"))
        << n.id;
    EXPECT_EQ(row->enableRule, n.enableRule) << n.id;
    // Only the quarter turns change the picture's size, and with it the redraw.
    const bool quarterTurn = n.id == ID_ROTATE_CLOCKWISE || n.id == ID_ROTATE_COUNTERCLOCKWISE;
    // ID_ROTATE_180 keeps the size and so must not carry kSizeChange.
    EXPECT_EQ((row->variants & lumareth::effects::kSizeChange) != 0, quarterTurn) << n.id;
  }
}

TEST_F(FilterCommands, ProgressRangesFollowTheWorkOfEachCommand) {
  // The picture is 24 x 20; the dialogs keep their opening values.
  const std::pair<UINT, int> cases[] = {
      {ID_BLUR, 40},          {ID_STRONG_BLUR, 60},  {ID_FLOW, 60},       {ID_MOTION_BLUR, 200},
      {ID_EDGE_EXTRACT, 200}, {ID_MESH, 200},        {ID_EDGE_EXTRACT_VARIANT, 240},
      {ID_ROTATE_CLOCKWISE, 44}, {ID_FLIP_BOTH, 40}, {ID_INK_WASH, 140},  {ID_COLOR_INK, 120},
      {ID_TRACE, 80},         {ID_PENCIL, 140},      {ID_PASTEL, 120},
  };
  for (auto [id, upper] : cases) {
    SCOPED_TRACE(id);
    SetPicture(24, 20, Varied);
    effectkit::ProgressSpy spy;
    Run(id);
    // Each expected range must appear exactly once among the progress calls. A command that sets
    // its range twice, or with another upper bound, fails.
    EXPECT_EQ(std::count(spy.calls.begin(), spy.calls.end(), "range 0 " + std::to_string(upper)), 1);
  }
}

// ---- Convolutions ------------------------------------------------------------------------------

TEST_F(FilterCommands, CustomFilterTopLeftCellMovesThePictureDownAndRightAsShown) {
  SetPicture(24, 20, [](int x, int r) { return effectkit::IndexColor(x, r); });
  Run(ID_CUSTOM_FILTER, [](CDialog& d) {
    // Zeroing the centre and setting cell 0 to 1 makes the kernel copy a single neighbour. On
    // screen that neighbour is five cells up and five to the left, which means five stored rows
    // higher.
    d.GetDlgItem(IDC_CUSTOM_CENTRE)->SetWindowText("0");
    d.GetDlgItem(CustomCellId(0))->SetWindowText("1");
  });
  // On screen each pixel shows the one five above (stored row + 5) and five
  // to the left of it.
  for (int r = 0; r + 5 < 20; ++r)
    for (int x = 5; x < 24; ++x) ASSERT_EQ(Color(x, r), effectkit::IndexColor(x - 5, r + 5)) << x << "," << r;
  ExpectOneStep("カスタムフィルタ");
}

TEST_F(FilterCommands, BlurSharpenAndUnsharpFollowTheirFormulasInside) {
  // The weights are 8 at the centre and 7 at each of the eight neighbours, 64 in all, so the
  // integer division by 64 keeps a uniform 100 at 100 (6400 / 64).
  auto cone3 = [&](const Bytes& p, int x, int r, int c) {
    const CZnImage& i = Image();
    auto v = [&](int dx, int dr) { return p[static_cast<std::size_t>((r + dr) * i.Stride() + (x + dx) * 3 + c)]; };
    int sum = 8 * v(0, 0);
    for (int dr = -1; dr <= 1; ++dr)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dr) sum += 7 * v(dx, dr);
    return sum;
  };
  // The source is taken before the blur. Each later command is run after an undo, so all three
  // start from the same plane.
  const Bytes source = Plane();
  Run(ID_BLUR);  // strength 1 as the dialog opens
  // The loops skip the one-pixel border, where the 3 x 3 window would reach outside the picture.
  for (int r = 1; r < 19; ++r)
    for (int x = 1; x < 23; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(At(x, r, c), cone3(source, x, r, c) / 64);
  ExpectOneStep("ぼかし");

  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  Run(ID_SHARPEN, [&](CDialog& d) { SetSlider(d, IDC_FILTER_SLIDER1, 5); });
  // Ten times the centre minus all nine cells gives weights of 9 and -8, summing to 1, clamped to
  // 0..255. A uniform 100 gives 1000 - 900 = 100.
  auto sharp = [&](int x, int r, int c) {
    const CZnImage& i = Image();
    auto v = [&](int dx, int dr) { return source[static_cast<std::size_t>((r + dr) * i.Stride() + (x + dx) * 3 + c)]; };
    int sum = 10 * v(0, 0);
    for (int dr = -1; dr <= 1; ++dr)
      for (int dx = -1; dx <= 1; ++dx) sum -= v(dx, dr);
    return sum < 0 ? 0 : sum > 255 ? 255 : sum;
  };
  for (int r = 1; r < 19; ++r)
    for (int x = 1; x < 23; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(At(x, r, c), sharp(x, r, c));

  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  Run(ID_UNSHARP_MASK, [&](CDialog& d) { SetSlider(d, IDC_FILTER_SLIDER2, 40); });
  for (int r = 1; r < 19; ++r)
    for (int x = 1; x < 23; ++x)
      for (int c = 0; c < 3; ++c) {
        // Slider 40 gives an amount of 4.0, which passes through float as the value is held in
        // single precision. The result is 5 x source - 4 x blur, truncated toward zero and
        // clamped; 100 against a blur of 100 stays 100.
        const double a = static_cast<float>(40 * 0.1);
        const double v = (1 + a) * source[static_cast<std::size_t>(r * Image().Stride() + x * 3 + c)] -
                         a * (cone3(source, x, r, c) / 64);
        ASSERT_EQ(At(x, r, c), v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v));
      }
}

// These kernels' weights balance, so a uniform picture must keep its value at every pixel, borders
// included. Each run must also free the over plane it used.
TEST_F(FilterCommands, UniformAreasKeepTheirValueUnderTheBalancedKernels) {
  for (UINT id : {ID_BLUR, ID_SHARPEN, ID_MESH, ID_STRONG_BLUR, ID_FLOW}) {
    SCOPED_TRACE(id);
    SetPicture(16, 14, [](int, int) { return RGB(90, 140, 200); });
    Run(id, [this](CDialog& d) { SetSlider(d, IDC_FILTER_SLIDER1, 5); });
    for (int r = 0; r < 14; ++r)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(Color(x, r), RGB(90, 140, 200));
    EXPECT_EQ(Image().overPixels, nullptr);
  }
}

TEST_F(FilterCommands, StrongBlurAndFlowRunTheirPassesInPlaceOnTheOverPlane) {
  const Bytes expectedBlur = Expected([](CZnImage& i) {
    // Slider 2 gives three passes of the row-reversed cone kernel (11 x 11, divisor 472), done in
    // place on the over plane and then copied back.
    lumareth::effects::Kernel cone = lumareth::effects::RowsReversed(lumareth::effects::ConeKernel());
    i.CopyPixelsToOver();
    for (int pass = 0; pass < 3; ++pass) i.ConvolveOver(cone.Data(), 11, 472);
    i.CopyOverToPixels();
  });
  Run(ID_STRONG_BLUR, [this](CDialog& d) { SetSlider(d, IDC_FILTER_SLIDER1, 2); });
  EXPECT_EQ(Plane(), expectedBlur);
  ExpectOneStep("ぼかし強");

  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  // Angle 2 (25°) as stored: row 3 at the left end, row 7 at the right.
  const Bytes expectedFlow = Expected([](CZnImage& i) {
    short k[121] = {};
    // Eleven (row, column) cells on the 11 x 11 grid, one per column, rising from row 3 to row 7
    // and crossing the centre (5, 5). The weights sum to 58, the divisor used below, so uniform
    // areas keep their value.
    const int cells[11][2] = {{3, 0}, {3, 1}, {4, 2}, {4, 3}, {5, 4}, {5, 5}, {5, 6}, {6, 7}, {6, 8}, {7, 9}, {7, 10}};
    const short weights[11] = {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3};
    for (int n = 0; n < 11; ++n) k[cells[n][0] * 11 + cells[n][1]] = weights[n];
    i.CopyPixelsToOver();
    // The flow setting of 2 gives two passes, against three for the strong blur at the same slider
    // position.
    for (int pass = 0; pass < 2; ++pass) i.ConvolveOver(k, 11, 58);
    i.CopyOverToPixels();
  });
  Run(ID_FLOW, [this](CDialog& d) { SetSlider(d, IDC_FILTER_SLIDER1, 2); });
  EXPECT_EQ(Plane(), expectedFlow);
}

TEST_F(FilterCommands, MotionBlurRepeatsAColumnFivePixelsEachSide) {
  // A one-pixel white column at x = 10 on black, 21 wide, so five pixels either side stay inside
  // the picture.
  SetPicture(21, 12, [](int x, int) { return x == 10 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
  effectkit::ProgressSpy spy;
  Run(ID_MOTION_BLUR);  // 水平
  for (int r = 0; r < 12; ++r) {
    // Half of 255 truncates to 127. The white reaches columns 5 and 15, five away on each side,
    // while its own column and the one beside it come out black.
    EXPECT_EQ(Color(5, r), RGB(127, 127, 127));
    EXPECT_EQ(Color(15, r), RGB(127, 127, 127));
    EXPECT_EQ(Color(10, r), RGB(0, 0, 0));
    EXPECT_EQ(Color(9, r), RGB(0, 0, 0));
  }
  ASSERT_NE(Image().maskPixels, nullptr);
  // Motion blur takes the staged, mask-filled course: its mask is filled with 255 and the four
  // stage texts are shown.
  EXPECT_EQ(Image().maskPixels[0], 255);
  EXPECT_EQ(spy.texts, (std::vector<std::string>{"ぶれ　：　編集の準備をしています。", "ぶれ　：　マスクを初期化しています。",
                                                 "ぶれ", "ぶれ　：　表示を更新しています。"}));
  ExpectOneStep("ぶれ");
}

TEST_F(FilterCommands, FixedKernelsOnUniformGreysAndDots) {
  struct Case {
    UINT id;
    int grey;
    int expected;
    const char* row;
  };
  // X kernel: 21 ones; over 10 a grey of 100 gives 210, of 122 or more 255.
  // The ring and the two-pass kernel sum to 0 and -1: black; the corner
  // kernel sums to 0 and its negative is white.
  const Case cases[] = {
      {ID_SPARSE_KERNEL_FILTER, 100, 210, ""}, {ID_SPARSE_KERNEL_FILTER, 122, 255, ""},
      {ID_MESH, 100, 100, ""},                 {ID_EDGE_EXTRACT, 100, 0, "輪郭抽出"},
      {ID_EDGE_EXTRACT_TWO_PASS, 100, 0, "輪郭抽出"}, {ID_EDGE_EXTRACT_VARIANT, 100, 255, "輪郭抽出"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Every pixel is checked, borders included, so each kernel's edge handling must give the same
    // value as the interior on a uniform grey.
    SetPicture(16, 14, [&](int, int) { return RGB(c.grey, c.grey, c.grey); });
    Run(c.id);
    for (int r = 0; r < 14; ++r)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(Color(x, r), RGB(c.expected, c.expected, c.expected));
    ExpectOneStep(c.row);
  }
}

TEST_F(FilterCommands, EdgeExtractKeepsAWhiteDotAndTheVariantNegatesTheConvolution) {
  // A single white pixel at (8, 7) on black, with at least three pixels of room to each side.
  auto dot = [](int x, int r) { return x == 8 && r == 7 ? RGB(255, 255, 255) : RGB(0, 0, 0); };
  SetPicture(17, 15, dot);
  Run(ID_EDGE_EXTRACT);
  for (int r = 0; r < 15; ++r)
    for (int x = 0; x < 17; ++x) ASSERT_EQ(Color(x, r), dot(x, r)) << x << "," << r;
  // Corner kernel on the dot: the centre gives -4 x 255 (0), each corner
  // three away reads the dot once (255); the negative flips them.
  SetPicture(17, 15, dot);
  Run(ID_EDGE_EXTRACT_VARIANT);
  for (int r = 0; r < 15; ++r)
    for (int x = 0; x < 17; ++x) {
      // The four cells three away from the dot diagonally, (5, 4), (11, 4), (5, 10) and (11, 10),
      // come out black; every other pixel is white.
      const bool corner = (x == 5 || x == 11) && (r == 4 || r == 10);
      ASSERT_EQ(Color(x, r), corner ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << r;
    }
}

TEST_F(FilterCommands, TwoPassEdgeIsOneConvolutionWithTheDiagonalDifferenceKernel) {
  const Bytes source = Plane();
  Run(ID_EDGE_EXTRACT_TWO_PASS);
  // Stored kernel rows (row, column, weight) around the centre (3, 3).
  const int taps[9][3] = {{0, 0, -1}, {1, 3, 1}, {1, 4, -1}, {3, 0, 1}, {3, 1, -1},
                          {4, 4, 1},  {4, 5, -1}, {6, 1, 1}, {6, 2, -1}};
  // Only positions where the whole 7 x 7 window fits are checked: stored rows 3 to 16 and columns
  // 3 to 23 minus 3.
  for (int r = 3; r < 17; ++r)
    for (int x = 3; x < 21; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (const auto& t : taps)
          sum += t[2] * source[static_cast<std::size_t>((r - 3 + t[0]) * Image().Stride() + (x - 3 + t[1]) * 3 + c)];
        ASSERT_EQ(At(x, r, c), sum < 0 ? 0 : sum > 255 ? 255 : sum);
      }
}

// ---- Noise, shake and rank filters -------------------------------------------------------------

TEST_F(FilterCommands, RemoveNoiseTakesAwayALonePixelAndKeepsTheEdges) {
  // One bright pixel inside the picture and one on the corner. Only the inner one is replaced by
  // its surroundings; the border pixel keeps its value.
  SetPicture(8, 6, [](int x, int r) { return (x == 3 && r == 2) || (x == 0 && r == 0) ? RGB(250, 250, 250) : RGB(10, 20, 30); });
  Run(ID_REMOVE_NOISE);
  EXPECT_EQ(Color(3, 2), RGB(10, 20, 30));
  EXPECT_EQ(Color(0, 0), RGB(250, 250, 250));
  ExpectOneStep("ノイズを除去");
}

TEST_F(FilterCommands, CameraShakeAveragesWithThePartnerLeftAndFurtherInStoredOrder) {
  const Bytes source = Plane();
  Run(ID_CAMERA_SHAKE, [this](CDialog& d) {
    // Sliders 3 and -2 pair each pixel with the one three columns left and two stored rows lower.
    SetSlider(d, IDC_FILTER_SLIDER1, 3);
    SetSlider(d, IDC_FILTER_SLIDER2, -2);
  });
  const int stride = Image().Stride();
  for (int r = 0; r < 20; ++r)
    for (int x = 0; x < 24; ++x)
      for (int c = 0; c < 3; ++c) {
        const int here = source[static_cast<std::size_t>(r * stride + x * 3 + c)];
        // Pixels whose partner falls outside the picture (x < 3 or r < 2) keep their value. The
        // others become the truncated mean of the pair.
        const bool inside = x - 3 >= 0 && r - 2 >= 0;
        const int expected = inside ? (here + source[static_cast<std::size_t>((r - 2) * stride + (x - 3) * 3 + c)]) / 2 : here;
        ASSERT_EQ(At(x, r, c), expected) << x << "," << r;
      }
  // The camera shake row shares its name with motion blur.
  ExpectOneStep("ぶれ");
}

TEST_F(FilterCommands, MaximumAndMinimumGrowADotInTheirWindow) {
  SetPicture(9, 9, [](int x, int r) { return x == 4 && r == 4 ? RGB(255, 255, 255) : RGB(50, 50, 50); });
  Run(ID_MAX_BRIGHTNESS, [this](CDialog& d) {
    SetSlider(d, IDC_FILTER_SLIDER1, 1);
    driver->Click(&d, IDC_FILTER_OPTION2);  // 矩形
  });
  for (int r = 0; r < 9; ++r)
    for (int x = 0; x < 9; ++x) {
      // Size 1 in rectangle mode spreads the white dot over the 3 x 3 square around (4, 4).
      const bool near = x >= 3 && x <= 5 && r >= 3 && r <= 5;
      ASSERT_EQ(Color(x, r), near ? RGB(255, 255, 255) : RGB(50, 50, 50));
    }
  ExpectOneStep("明るさの最大値");
  SetPicture(9, 9, [](int x, int r) { return x == 4 && r == 4 ? RGB(0, 0, 0) : RGB(200, 200, 200); });
  Run(ID_MIN_BRIGHTNESS, [this](CDialog& d) {
    SetSlider(d, IDC_FILTER_SLIDER1, 2);
    driver->Click(&d, IDC_FILTER_OPTION8);  // 十字
  });
  for (int r = 0; r < 9; ++r)
    for (int x = 0; x < 9; ++x) {
      // Size 2 in cross mode spreads the black dot two pixels along each arm. The diagonals keep
      // 200.
      const bool arm = (x == 4 && r >= 2 && r <= 6) || (r == 4 && x >= 2 && x <= 6);
      ASSERT_EQ(Color(x, r), arm ? RGB(0, 0, 0) : RGB(200, 200, 200));
    }
}

TEST_F(FilterCommands, LightenOverWorksOnTheOverPlaneOnlyWithABase) {
  // With no base plane the command leaves no over plane behind.
  Run(ID_LIGHTEN_OVER);
  EXPECT_EQ(Image().overPixels, nullptr);
  Image().FillBase(100, 0, 0);
  Run(ID_LIGHTEN_OVER);
  ASSERT_NE(Image().overPixels, nullptr);
  // After FillBase(100, 0, 0) the first over byte reads 100 and the second 0. The command records
  // no history step, so the row count stays 1.
  EXPECT_EQ(Image().overPixels[0], 100);
  EXPECT_EQ(Image().overPixels[1], 0);
  EXPECT_EQ(doc->historyRows.size(), 1u) << "no history step";
}

// ---- Geometry ----------------------------------------------------------------------------------

TEST_F(FilterCommands, RotationsRoundTripAndExchangeTheSides) {
  SetPicture(6, 4, Varied);
  const Bytes start = Plane();
  Run(ID_ROTATE_CLOCKWISE);
  EXPECT_EQ(Image().width, 4);
  EXPECT_EQ(Image().height, 6);
  // The old top-left corner (column 0, stored row 3) is the new top-right.
  EXPECT_EQ(Color(3, 5), Varied(0, 3));
  ExpectOneStep("時計回りに90度回転");
  Run(ID_ROTATE_COUNTERCLOCKWISE);
  EXPECT_EQ(Plane(), start);
  // Four quarter turns give back the starting plane.
  for (int i = 0; i < 4; ++i) Run(ID_ROTATE_CLOCKWISE);
  EXPECT_EQ(Image().width, 6);
  EXPECT_EQ(Plane(), start);
  // Undo returns to the state after three of those turns, which is 4 wide again.
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  EXPECT_EQ(Image().width, 4) << "undo restores the size of the state before";
}

TEST_F(FilterCommands, FlipsAndHalfMirrorsFollowTheirFormulas) {
  struct Case {
    UINT id;
    const char* row;
    std::function<std::pair<int, int>(int, int)> from;  // source of (x, r)
  };
  const int W = 24, H = 20;
  auto half = [](auto mirror) {
    // Pixels with even x + r keep their own value and the others take the mirrored one, giving a
    // checkerboard of the two pictures.
    return [mirror](int x, int r) { return (x + r) % 2 == 0 ? std::pair{x, r} : mirror(x, r); };
  };
  const Case cases[] = {
      {ID_FLIP_VERTICAL, "垂直方向に反転", [&](int x, int r) { return std::pair{x, H - 1 - r}; }},
      {ID_FLIP_HORIZONTAL, "水平方向に反転", [&](int x, int r) { return std::pair{W - 1 - x, r}; }},
      {ID_FLIP_BOTH, "水平・垂直に反転", [&](int x, int r) { return std::pair{W - 1 - x, H - 1 - r}; }},
      {ID_ROTATE_180, "180度回転", [&](int x, int r) { return std::pair{W - 1 - x, H - 1 - r}; }},
      {ID_MIRROR_HALF_HORIZONTAL, "水平に半分を反転", half([&](int x, int r) { return std::pair{W - 1 - x, r}; })},
      {ID_MIRROR_HALF_VERTICAL, "垂直に半分を反転", half([&](int x, int r) { return std::pair{x, H - 1 - r}; })},
      {ID_MIRROR_HALF_BOTH, "水平・垂直に半分を反転", half([&](int x, int r) { return std::pair{W - 1 - x, H - 1 - r}; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SetPicture(W, H, Varied);
    Run(c.id);
    for (int r = 0; r < H; ++r)
      for (int x = 0; x < W; ++x) {
        const auto [sx, sr] = c.from(x, r);
        ASSERT_EQ(Color(x, r), Varied(sx, sr)) << x << "," << r;
      }
    ExpectOneStep(c.row);
  }
}

// ---- Drawing styles and outline ----------------------------------------------------------------

// The recipes as sequences of plane operations, with the dialog's opening
// values of each mode (the ink styles' blur passes moved to 4, apart from
// the edge strength 2 they open with).
void InkSteps(CZnImage& i, int mode, int vagueness, int brightness, int sharpness) {
  // The edge kernel is 7 x 7 with divisor 1. The ink styles blur the over plane, move it to the
  // base, tone the picture with 80 - brightness (50 at the opening 30), then edge-convolve. Black
  // ink ends with TwoTone; the others end with Levels.
  lumareth::effects::Kernel cone = lumareth::effects::RowsReversed(lumareth::effects::ConeKernel());
  lumareth::effects::Kernel edge = lumareth::effects::RowsReversed(lumareth::effects::EdgeKernel(0, 3, 2));
  i.CopyPixelsToOver();
  for (int n = 0; n < vagueness; ++n) i.ConvolveOver(cone.Data(), 11, 472);
  i.CopyOverToBase();
  i.FreeOver();
  if (mode == 0) i.MetalColor(80 - brightness); else i.MetalGray(80 - brightness);
  i.CopyPixelsToBase();
  i.ConvolveWithProgress(edge.Data(), 7, 1);
  i.CopyPixelsToBase();
  if (mode == 2) i.TwoTone(sharpness); else i.Levels(0, 255, static_cast<float>(sharpness), static_cast<float>(255 - sharpness), 0);
  i.FreeBase();
}

void TraceSteps(CZnImage& i) {
  // Trace takes edges, turns them grey and uses the inverted grey as the mask. It then composes
  // the picture over a white base and frees the base, over and mask planes.
  lumareth::effects::Kernel edge = lumareth::effects::RowsReversed(lumareth::effects::EdgeKernel(0, 3, 2));
  i.CopyPixelsToOver();
  i.CopyPixelsToBase();
  i.ConvolveWithProgress(edge.Data(), 7, 1);
  i.CopyPixelsToBase();
  i.Grayscale();
  i.CopyPixelsToMask();
  i.InvertMask();
  i.FillBase(255, 255, 255);
  i.Compose();
  i.FreeBase();
  i.FreeOver();
  i.FreeMask();
}

void SketchSteps(CZnImage& i, int mode, int vagueness, int density) {
  i.CopyPixelsToBase();
  if (mode <= 6) {
    // The centre weight is 14 - vagueness and the divisor 6 - vagueness. At vagueness 5 that is 9
    // against eight -1s with a divisor of 1, a sharpen whose weights sum to 1.
    short k[9] = {-1, -1, -1, -1, static_cast<short>(14 - vagueness), -1, -1, -1, -1};
    i.Convolve(k, 3, 6 - vagueness);
  } else {
    // Modes 7 to 9 spray instead of sharpening.
    i.SprayUniform(vagueness);
  }
  i.CopyPixelsToBase();
  // Pen (6) and conte (9) end in two tones. The others stretch levels from the density upward, and
  // pencil (5) and charcoal (8) finish in grey.
  if (mode == 6 || mode == 9) i.TwoTone(density); else i.Levels(0, 255, static_cast<float>(density), 255, 0);
  if (mode == 5 || mode == 8) {
    i.CopyPixelsToBase();
    i.Grayscale();
  }
  i.FreeBase();
}

TEST_F(FilterCommands, DrawingStylesRunTheirRecipes) {
  struct Case {
    UINT id;
    int mode;
    const char* row;
    std::function<void(CZnImage&)> steps;
    // When not 0, the third slider is moved to this value before OK. The ink styles move it to 4.
    int vagueness = 0;  // moved there when not 0
  };
  const Case cases[] = {
      {ID_COLOR_INK, 0, "カラーインク", [](CZnImage& i) { InkSteps(i, 0, 4, 30, 50); }, 4},
      {ID_INK_WASH, 1, "水墨画", [](CZnImage& i) { InkSteps(i, 1, 4, 30, 50); }, 4},
      {ID_BLACK_INK, 2, "黒インク", [](CZnImage& i) { InkSteps(i, 2, 4, 30, 128); }, 4},
      {ID_TRACE, 3, "トレース", [](CZnImage& i) { TraceSteps(i); }},
      {ID_COLORED_PENCIL, 4, "色鉛筆", [](CZnImage& i) { TraceSteps(i); SketchSteps(i, 4, 5, 200); }},
      {ID_PENCIL, 5, "鉛筆", [](CZnImage& i) { TraceSteps(i); SketchSteps(i, 5, 5, 200); }},
      {ID_PEN, 6, "ペン", [](CZnImage& i) { TraceSteps(i); SketchSteps(i, 6, 5, 250); }},
      {ID_PASTEL, 7, "パステル画", [](CZnImage& i) { TraceSteps(i); SketchSteps(i, 7, 5, 200); }},
      {ID_CHARCOAL, 8, "木炭画", [](CZnImage& i) { TraceSteps(i); SketchSteps(i, 8, 5, 200); }},
      {ID_CONTE, 9, "コンテ画", [](CZnImage& i) { TraceSteps(i); SketchSteps(i, 9, 5, 250); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SetPicture(24, 20, Varied);
    // Expected's copy carries no over or mask plane, so these planes on the document's picture
    // must not change the command's result.
    Image().CopyPixelsToOver();
    Image().FillMask(7);
    const Bytes expected = Expected(c.steps);
    Run(c.id, [&](CDialog& d) {
      if (c.vagueness) SetSlider(d, IDC_FILTER_SLIDER3, c.vagueness);
    });
    EXPECT_EQ(Plane(), expected);
    // Every style frees the over plane. From mode 3 on, the trace step also frees the mask.
    EXPECT_EQ(Image().overPixels, nullptr);
    if (c.mode >= 3) {
      EXPECT_EQ(Image().maskPixels, nullptr);
    }
    ExpectOneStep(c.row);
  }
}

TEST_F(FilterCommands, PastelTwiceGivesTheSamePicture) {
  Run(ID_PASTEL);
  const Bytes first = Plane();
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  Run(ID_PASTEL);
  // Running pastel twice from the same state must give identical pixels, so its spray repeats.
  EXPECT_EQ(Plane(), first);
}

TEST_F(FilterCommands, OutlineOfAStepIsLightOnlyTowardTheBrighterSide) {
  // Bright upper half as seen (high stored rows), dark lower half.
  SetPicture(12, 12, [](int, int r) { return r >= 6 ? RGB(200, 200, 200) : RGB(20, 20, 20); });
  Run(ID_DRAW_OUTLINE, [this](CDialog& d) {
    driver->Click(&d, IDC_FILTER_OPTION2);  // 上
    // Direction 上 and strength 1 with sensitivity 3 compare each pixel with the cells three rows
    // away.
    SetSlider(d, IDC_FILTER_SLIDER2, 1);     // strength 1, sensitivity 3: the cells three away
  });
  // v = pixel three above minus pixel three below.
  for (int r = 0; r < 12; ++r) {
    // Reads past the ends are mirrored about the edge row. Above row 11, row 12 reads row 10.
    // Below row 0, row -1 reads row 1. So stored row 4 gives 200 - 20 = 180 and row 9 gives 0.
    const int above = r + 3 <= 11 ? (r + 3 >= 6 ? 200 : 20) : (22 - (r + 3) >= 6 ? 200 : 20);
    const int below = r - 3 >= 0 ? (r - 3 >= 6 ? 200 : 20) : (3 - r >= 6 ? 200 : 20);
    const int v = above - below < 0 ? 0 : above - below;
    EXPECT_EQ(Color(5, r), RGB(v, v, v)) << r;
  }
  ExpectOneStep("輪郭を描く");
}

// ---- Cancel and tiny pictures ------------------------------------------------------------------

TEST_F(FilterCommands, CancelChangesNothing) {
  const Bytes start = Plane();
  for (UINT id : {ID_BLUR, ID_SHARPEN, ID_UNSHARP_MASK, ID_CUSTOM_FILTER, ID_STRONG_BLUR, ID_FLOW, ID_MOTION_BLUR,
                  ID_CAMERA_SHAKE, ID_MAX_BRIGHTNESS, ID_MIN_BRIGHTNESS, ID_COLOR_INK, ID_TRACE, ID_PASTEL,
                  ID_DRAW_OUTLINE}) {
    SCOPED_TRACE(id);
    Cancel(id);
    // Cancel must leave the pixels, the single history row, the base and mask planes, the frame
    // and the wait cursor exactly as they were.
    EXPECT_EQ(Plane(), start);
    EXPECT_EQ(doc->historyRows.size(), 1u);
    EXPECT_EQ(Image().basePixels, nullptr);
    EXPECT_EQ(Image().maskPixels, nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }
}

TEST_F(FilterCommands, TinyPicturesPassThroughEveryKernel) {
  const UINT ids[] = {ID_BLUR, ID_SHARPEN, ID_UNSHARP_MASK, ID_CUSTOM_FILTER, ID_STRONG_BLUR, ID_FLOW, ID_MOTION_BLUR,
                      ID_EDGE_EXTRACT, ID_SPARSE_KERNEL_FILTER, ID_MESH, ID_EDGE_EXTRACT_TWO_PASS,
                      ID_EDGE_EXTRACT_VARIANT, ID_REMOVE_NOISE, ID_CAMERA_SHAKE, ID_MAX_BRIGHTNESS,
                      ID_MIN_BRIGHTNESS, ID_ROTATE_CLOCKWISE, ID_MIRROR_HALF_BOTH, ID_COLOR_INK, ID_TRACE,
                      ID_PEN, ID_CHARCOAL, ID_DRAW_OUTLINE};
  // 1 x 1, 2 x 2 and single-row or single-column pictures are all smaller than most kernel
  // windows.
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {1, 7}, {7, 1}}) {
    for (UINT id : ids) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " id " + std::to_string(id));
      SetPicture(w, h, [](int, int) { return RGB(90, 140, 200); });
      // Strongest settings where a dialog has them.
      Run(id, [this](CDialog& d) {
        // GetDlgItem is null for dialogs without this slider, and commands without a dialog never
        // reach the handler at all.
        if (d.GetDlgItem(IDC_FILTER_SLIDER1)) SetSlider(d, IDC_FILTER_SLIDER1, 20);
      });
      // Each run must still commit exactly one step on top of state 0.
      EXPECT_EQ(doc->historyRows.size(), 2u);
    }
  }
}

}  // namespace

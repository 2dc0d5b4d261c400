// The colour and tone commands end to end: dispatched by id, their dialog
// answered by a script, the picture checked against the effect's formula,
// one undo step recorded; Cancel changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/editor_dialogs.h"
#include "document/effect_command.h"
#include "res/editor_resource.h"
#include "res/effect_resource.h"
#include "support/effect_command_fixture.h"

namespace {

using effectkit::Rgb;

// The test picture: 16 x 4 pixels spread over the whole range of each channel.
Rgb Source(int x, int r) {
  const int red = (x * 16 + r * 4) & 0xFF;
  return {red, 255 - red, (x * 37 + r * 11 + 3) & 0xFF};
}

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

class ColourToneCommands : public effectkit::EffectCommandTest {
 protected:
  static constexpr int kW = 16;
  static constexpr int kH = 4;

  void SetUp() override {
    EffectCommandTest::SetUp();
    Start();
    CommitPicture(kW, kH, [](int x, int r) {
      const Rgb c = Source(x, r);
      return RGB(c.r, c.g, c.b);
    });
  }

  // Every pixel of `plane` against `expected(source)`.
  void ExpectPlane(const BYTE* plane, const std::function<Rgb(Rgb)>& expected) const {
    ASSERT_NE(plane, nullptr);
    for (int r = 0; r < kH; ++r)
      for (int x = 0; x < kW; ++x) EXPECT_EQ(At(plane, x, r), expected(Source(x, r))) << "x " << x << " row " << r;
  }

  void ExpectMaskFull() const {
    ASSERT_NE(doc->image->maskPixels, nullptr);
    for (int r = 0; r < kH; ++r)
      for (int i = 0; i < kW * 3; ++i) EXPECT_EQ(doc->image->maskPixels[r * doc->image->Stride() + i], 255);
  }
};

// ---- Each command, its dialog's values passed through ---------------------------------------

TEST_F(ColourToneCommands, ColourBalanceShiftsEachChannelByItsSlider) {
  // Slider 1066 feeds red, 1067 green and 1068 blue; an offset of +255 drives every red to 255
  // after clamping, while green and blue keep their shifted values.
  EXPECT_EQ(RunWith(ID_COLOR_BALANCE, {{1066, 255}, {1067, -40}, {1068, 30}}), "カラーバランス");
  ExpectPlane(doc->image->pixels, [](Rgb c) { return Rgb{Clamp(c.r + 255), Clamp(c.g - 40), Clamp(c.b + 30)}; });
  ExpectOneStep("カラーバランス");
}

TEST_F(ColourToneCommands, BrightnessShiftsEveryChannel) {
  // One slider shifts all three channels by the same amount, so a channel of 40 at -100 clamps to
  // 0.
  EXPECT_EQ(RunWith(ID_BRIGHTNESS, {{1066, -100}}), "明るさ");
  ExpectPlane(doc->image->pixels, [](Rgb c) { return Rgb{Clamp(c.r - 100), Clamp(c.g - 100), Clamp(c.b - 100)}; });
  ExpectOneStep("明るさ");
}

TEST_F(ColourToneCommands, HueSaturationPassesHueSaturationAndLuminanceInSliderOrder) {
  // The expected picture is built in a separate image from a copy of the committed pixels, given a
  // base copy and then changed with the same three values the sliders receive.
  CZnImage expected(kW, kH);
  std::copy(doc->image->pixels, doc->image->pixels + doc->image->Stride() * kH, expected.pixels);
  expected.CopyPixelsToBase();
  expected.ChangeHSB(90, -50, 30);
  // The dialog's caption names three quantities, but the history row checked below carries only
  // the first two.
  EXPECT_EQ(RunWith(ID_HUE_SATURATION, {{1066, 90}, {1067, -50}, {1068, 30}}), "色相・彩度・輝度");
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(At(doc->image->pixels, x, r), At(expected.pixels, x, r));
  ExpectOneStep("色相・彩度");
}

TEST_F(ColourToneCommands, GammaTakesTheSlidersAsTenths) {
  // Each slider is read as tenths: 5, 10 and 25 become gammas of 0.5, 1.0 and 2.5 for red, green
  // and blue.
  EXPECT_EQ(RunWith(ID_GAMMA_CORRECTION, {{1066, 5}, {1067, 10}, {1068, 25}}), "ガンマ補正");
  auto gamma = [](int c, double g) {
    // For a level of 128 at gamma 0.5: 128 × 0.0039216 ≈ 0.50196, squared ≈ 0.25196, times 255 ≈
    // 64.25, truncated to 64.
    const double v = 255 * std::pow(c * 0.00392156862745098, 1 / g);
    return v > 255 ? 255 : static_cast<int>(v);
  };
  ExpectPlane(doc->image->pixels, [&](Rgb c) { return Rgb{gamma(c.r, 0.5), gamma(c.g, 1.0), gamma(c.b, 2.5)}; });
  ExpectOneStep("ガンマ補正");
}

TEST_F(ColourToneCommands, GammaOneIsNotTheIdentity) {
  // The scale 0.00392156862745098 and the truncation take one level off
  // these values at a gamma of exactly 1.0.
  effectkit::FillPixels(*doc->image, [](int x, int) { return RGB(x < 8 ? 33 + x * 4 : 244, 255, 100); });
  // With no positions set, the sliders keep their opening values, which this test expects to be
  // 1.0 on all three channels.
  RunWith(ID_GAMMA_CORRECTION, {});
  const int red[] = {32, 36, 40, 44, 48, 52, 56, 60};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(At(doc->image->pixels, x, 0).r, red[x]) << x;
  EXPECT_EQ(At(doc->image->pixels, 8, 0), (Rgb{243, 255, 100}));
}

TEST_F(ColourToneCommands, ContrastStretchesValueToItsMirrorOntoTheFullRange) {
  // Red cycles through the levels along each row; green is shifted by the row, and blue is a
  // constant 50 below the lower bound.
  effectkit::FillPixels(*doc->image, [](int x, int r) {
    const int levels[] = {0, 100, 101, 127, 128, 154, 155, 255};
    return RGB(levels[x % 8], levels[(x + r) % 8], 50);
  });
  EXPECT_EQ(RunWith(ID_CONTRAST, {{1066, 100}}), "コントラスト");
  auto stretch = [](int c) {
    // At slider 100 the window runs from 100 to its mirror 155, 55 levels wide; 127 gives 255/55 ×
    // 27 ≈ 125.2, truncated to 125. Values outside the window clamp to 0 or 255.
    const float v = static_cast<float>(255.0 / 55.0 * (c - 100.0));
    return v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v);
  };
  EXPECT_EQ(stretch(101), 4);
  EXPECT_EQ(stretch(155), 255);
  // Only row 0 is checked, and only red and blue: red follows the level table, and blue at 50 is
  // below the window.
  for (int x = 0; x < kW; ++x) {
    const Rgb c = At(doc->image->pixels, x, 0);
    const int levels[] = {0, 100, 101, 127, 128, 154, 155, 255};
    EXPECT_EQ(c.r, stretch(levels[x % 8])) << x;
    EXPECT_EQ(c.b, 0);
  }
  ExpectOneStep("コントラスト");
}

TEST_F(ColourToneCommands, PosterizeRaisesEachLevelToTheTopOfItsBand) {
  EXPECT_EQ(RunWith(ID_POSTERIZE, {}), "ポスタリゼーション");  // 4 levels, as the dialog opens
  // Band tops are exclusive: 62 rises to 63, but 63 goes to 126.
  auto top = [](int c) { return c < 63 ? 63 : c < 126 ? 126 : c < 189 ? 189 : 255; };
  ExpectPlane(doc->image->pixels, [&](Rgb c) { return Rgb{top(c.r), top(c.g), top(c.b)}; });
  ExpectOneStep("ポスタリゼーション");
}

TEST_F(ColourToneCommands, TwoToneIsWhiteOnlyAboveTheThreshold) {
  EXPECT_EQ(RunWith(ID_TWO_TONE, {{1066, 100}}), "二階調");
  ExpectPlane(doc->image->pixels, [](Rgb c) {
    // The comparison is strict: Source(0, 0) is (0, 255, 3), whose luma is 150.45 + 0.33 = 150.78,
    // so it turns white at 100.
    const double y = 0.59 * c.g + 0.30 * c.r + 0.11 * c.b;
    const int v = y > 100 ? 255 : 0;
    return Rgb{v, v, v};
  });
  ExpectOneStep("二階調");
}

TEST_F(ColourToneCommands, TwoToneAtTheEndsOfItsRange) {
  effectkit::FillPixels(*doc->image, [](int x, int) { return x == 0 ? RGB(0, 0, 0) : x == 1 ? RGB(1, 0, 0) : RGB(255, 255, 255); });
  RunWith(ID_TWO_TONE, {{1066, 0}});
  EXPECT_EQ(At(doc->image->pixels, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(doc->image->pixels, 1, 0), (Rgb{255, 255, 255})) << "any luma above 0 turns white";
  // This run works on the result of the first, with no undo between; pixel 2 is white there (luma
  // 255 > 0) and stays white as input.
  RunWith(ID_TWO_TONE, {{1066, 255}});
  EXPECT_EQ(At(doc->image->pixels, 2, 0), (Rgb{0, 0, 0})) << "at 255 everything is black";
}

TEST_F(ColourToneCommands, HistogramCorrectionStretchesOnlyTheChosenChannel) {
  // With control 1061 clicked, only green is expected to change; red and blue must come through as
  // they were.
  EXPECT_EQ(RunWith(ID_HISTOGRAM_CORRECTION, {{1066, 64}, {1067, 192}}, {1061}), "ヒストグラム補正");
  auto stretch = [](int c) {
    // Bounds 64 and 192 give a span of 128, so 128 maps to 255/128 × 64 = 127.5, truncated to 127.
    const float v = static_cast<float>(255.0 / 128.0 * (c - 64.0));
    return v > 255 ? 255 : v < 0 ? 0 : static_cast<int>(v);
  };
  ExpectPlane(doc->image->pixels, [&](Rgb c) { return Rgb{c.r, stretch(c.g), c.b}; });
  ExpectOneStep("ヒストグラム補正");
}

TEST_F(ColourToneCommands, HistogramCorrectionWithEqualBoundsSplitsAtThem) {
  // No control is clicked here, and all three channels are expected to change. No history step is
  // checked.
  RunWith(ID_HISTOGRAM_CORRECTION, {{1066, 100}, {1067, 100}});
  ExpectPlane(doc->image->pixels, [](Rgb c) {
    auto split = [](int v) { return v > 100 ? 255 : 0; };
    return Rgb{split(c.r), split(c.g), split(c.b)};
  });
}

TEST_F(ColourToneCommands, NegativeAndGreyNeedNoDialog) {
  // Invert and greyscale are dispatched straight through ExecuteCommand, with no dialog script.
  ASSERT_TRUE(frame->ExecuteCommand(ID_INVERT));
  ExpectPlane(doc->image->pixels, [](Rgb c) { return Rgb{255 - c.r, 255 - c.g, 255 - c.b}; });
  ExpectOneStep("反転");
  // Undoing the inversion first lets the greyscale step replace it, so one step is still expected.
  ASSERT_TRUE(frame->ExecuteCommand(ID_UNDO));
  ASSERT_TRUE(frame->ExecuteCommand(ID_GRAYSCALE));
  ExpectPlane(doc->image->pixels, [](Rgb c) {
    const int y = static_cast<int>(0.59 * c.g + 0.30 * c.r + 0.11 * c.b);
    return Rgb{y, y, y};
  });
  // The greyscale step is recorded under an empty row name.
  ExpectOneStep("");
  // Neither command may open a dialog that no script answered.
  EXPECT_TRUE(driver->backend().Unscripted().empty());
}

TEST_F(ColourToneCommands, CmyWritesTheOverPlaneAndKeepsThePicture) {
  RunWith(ID_CMY_ADJUST, {{1066, 20}, {1067, 0}, {1068, -10}});
  // The command leaves the main pixels alone and writes its result only to the over plane.
  ExpectPlane(doc->image->pixels, [](Rgb s) { return s; });
  // Each value lowers its own channel three times as much as it raises the others.
  ExpectPlane(doc->image->overPixels,
              [](Rgb c) { return Rgb{Clamp(c.r - 60 + 0 - 10), Clamp(c.g + 20 - 0 - 10), Clamp(c.b + 20 + 0 + 30)}; });
  // Every byte of each row's kW × 3 must be 255 in the mask; bytes past that width in a row are
  // not checked.
  ExpectMaskFull();
  ExpectOneStep("");
}

TEST_F(ColourToneCommands, MeanColourMovesTheChannelMeansToTheTargetsInTheOverPlane) {
  long long sum[3] = {0, 0, 0};
  for (int r = 0; r < kH; ++r)
    for (int x = 0; x < kW; ++x) {
      const Rgb c = Source(x, r);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
    }
  const int n = kW * kH;
  // The means are truncated by integer division over the 64 pixels, matching what the expected
  // formula subtracts.
  const int mean[3] = {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
  RunWith(ID_AVERAGE_COLOR_ADJUST, {{1066, 100}, {1067, 150}, {1068, 200}});
  ExpectPlane(doc->image->pixels, [](Rgb s) { return s; });
  ExpectPlane(doc->image->overPixels, [&](Rgb c) {
    return Rgb{Clamp(c.r - mean[0] + 100), Clamp(c.g - mean[1] + 150), Clamp(c.b - mean[2] + 200)};
  });
  ExpectMaskFull();
  ExpectOneStep("");
}

TEST_F(ColourToneCommands, CmyAndMeanColourGuardThemselvesWithoutAPicture) {
  // The picture is removed from the document to check both commands with no image at all.
  delete doc->image;
  doc->image = nullptr;
  for (UINT id : {ID_CMY_ADJUST, ID_AVERAGE_COLOR_ADJUST}) {
    EXPECT_TRUE(frame->ExecuteCommand(id)) << "always enabled";
    EXPECT_TRUE(driver->backend().ModalDialogs().empty()) << "no dialog without a picture";
  }
}

// ---- Cancel ---------------------------------------------------------------------------------

TEST_F(ColourToneCommands, CancelInAnyDialogChangesNothing) {
  // Copies the whole stride of every row, padding included, so any byte a cancelled command writes
  // is caught.
  const std::vector<BYTE> before(doc->image->pixels, doc->image->pixels + doc->image->Stride() * kH);
  // The profile text is taken once, so no cancelled dialog may write a setting.
  const std::string profile = shelltest::ReadText(ProfilePath());
  for (UINT id : {ID_HUE_SATURATION, ID_COLOR_BALANCE, ID_CMY_ADJUST, ID_FILL, ID_AVERAGE_COLOR_ADJUST,
                  ID_HISTOGRAM_CORRECTION, ID_GAMMA_CORRECTION, ID_CONTRAST, ID_BRIGHTNESS, ID_POSTERIZE,
                  ID_TWO_TONE}) {
    SCOPED_TRACE(id);
    driver->OnNextModal([](CDialog& dialog) {
      // Some of these dialogs have no control 1066; GetDlgItem then returns null and the slider
      // move is skipped.
      if (CWnd* slider = dialog.GetDlgItem(1066)) slider->SendMessage(TBM_SETPOS, TRUE, 7);
      dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(frame->ExecuteCommand(id));
    EXPECT_EQ(std::vector<BYTE>(doc->image->pixels, doc->image->pixels + doc->image->Stride() * kH), before);
    EXPECT_EQ(doc->image->basePixels, nullptr);
    EXPECT_EQ(doc->image->overPixels, nullptr);
    EXPECT_EQ(doc->image->maskPixels, nullptr);
    EXPECT_EQ(doc->historyTop, 0);
    // The history must still hold only the initial "start" row.
    EXPECT_EQ(doc->historyRows, std::vector<std::string>({"start"}));
    EXPECT_EQ(shelltest::ReadText(ProfilePath()), profile);
    EXPECT_TRUE(frame->IsWindowEnabled());
    // Each command must release its wait cursor even on Cancel.
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }
  // One dialog opened per command, so each of the eleven really showed its dialog before
  // cancelling.
  EXPECT_EQ(driver->backend().ModalDialogs().size(), 11u);
}

}  // namespace

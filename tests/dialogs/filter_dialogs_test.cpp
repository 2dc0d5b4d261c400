// The filter dialogs opened headless over a picture smaller than their
// preview frames (so the region is the whole picture): their opening
// states, their previews against the whole-picture routines the commands
// run, the custom filter's checks, and the strength kept within the
// sensitivity.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/effects/blur_sharpen_dlg.h"
#include "dialogs/effects/camera_shake_dlg.h"
#include "dialogs/effects/custom_filter_dlg.h"
#include "dialogs/effects/draw_outline_dlg.h"
#include "dialogs/effects/drawing_style_dlg.h"
#include "dialogs/effects/max_min_brightness_dlg.h"
#include "dialogs/effects/motion_blur_dlg.h"
#include "dialogs/effects/unsharp_mask_dlg.h"
#include "effects/kernels.h"
#include "res/effect_resource_filters.h"
#include "support/effect_kit.h"

namespace {

using effectkit::SliderMax;
using effectkit::SliderMin;
using effectkit::SliderPos;

using lumareth::effects::Kernel;
using lumareth::effects::RowsReversed;

// A picture whose channels vary independently and strongly.
COLORREF Varied(int x, int r) {
  // Each channel mixes x and r with different factors, then keeps the low byte, so neighbouring
  // pixels differ in every channel. For example x 1, r 0 gives R 53, G 57 and B (1 ^ 0) * 37 + 9 =
  // 46.
  return RGB((x * 53 + r * 29) & 0xFF, (x * 17 + r * 71 + 40) & 0xFF, ((x ^ r) * 37 + 9) & 0xFF);
}

// Fixture that sets the document's picture, then compares the bytes a dialog's preview control
// shows with the picture after the matching routine runs on a copy.
class FilterDialogs : public effectkit::EffectDialogTest {
 protected:
  // A 40 by 30 picture, so each interior comparison with a five-pixel border still checks 30 * 20
  // = 600 pixels.
  static constexpr int kW = 40;
  static constexpr int kH = 30;

  // Replaces the document's picture with a new w by h image and fills it through fn(x, r). The
  // returned reference is the image SetPicture stores, which later calls read through doc.image.
  CZnImage& Picture(std::function<COLORREF(int, int)> fn = Varied, int w = kW, int h = kH) {
    CZnImage& image = SetPicture(std::make_unique<CZnImage>(w, h, 0, 0, 0));
    effectkit::FillPixels(image, fn);
    return image;
  }

  // The picture after `routine`, run on a copy as the commands run it.
  std::vector<COLORREF> Whole(const std::function<void(CZnImage&)>& routine) {
    // The copy starts blank, then takes the raw pixel buffer, Stride() * height bytes, so any row
    // padding is copied too.
    const CZnImage& image = *doc.image;
    CZnImage copy(image.width, image.height, 0, 0, 0);
    std::copy(image.pixels, image.pixels + image.Stride() * image.height, copy.pixels);
    // The base is filled from the copied pixels before the routine runs, so the routine starts
    // from the unprocessed picture.
    copy.CopyPixelsToBase();
    routine(copy);
    // Reads planes 2, 1 and 0 as red, green and blue, in the same upright order Preview returns.
    // That lets both vectors be indexed by y * w + x.
    return effectkit::UprightBlock(0, 0, image.width, image.height, [&](int x, int r) {
      auto b = [&](int c) { return effectkit::PlaneByte(copy, copy.pixels, x, r, c); };
      return RGB(b(2), b(1), b(0));
    });
  }
  // The block is read at the picture's own size; the picture is smaller than the frame, so it
  // covers the whole region.
  std::vector<COLORREF> Preview(CDialog& d, int id = IDC_EFFECT_PREVIEW) {
    return Block(d, id, doc.image->width, doc.image->height);
  }
  // Both blocks, upright, on the pixels at least `border` from every edge.
  void ExpectInteriorEqual(const std::vector<COLORREF>& preview, const std::vector<COLORREF>& whole, int border) {
    const int w = doc.image->width;
    const int h = doc.image->height;
    int compared = 0;
    // Only pixels at least `border` from every edge are compared, because nearer the edge the
    // kernel reaches past the picture. For a 40 by 30 picture with border 5, x runs from 5 to 34
    // and y from 5 to 24.
    for (int y = border; y < h - border; ++y)
      for (int x = border; x < w - border; ++x, ++compared) {
        const std::size_t i = static_cast<std::size_t>(y * w + x);
        ASSERT_EQ(preview[i], whole[i]) << "x " << x << " y " << y;
      }
    // Keeps a border too wide for the picture from passing with nothing compared.
    EXPECT_GT(compared, 0);
  }
  // Pumping after the click lets the dialog handle what the click set off before the test reads
  // any control.
  void Click(CDialog& d, int id) {
    driver.Click(&d, id);
    driver.Pump();
  }
};

// The kernels are built as shown and turned upside down by RowsReversed before Convolve gets them.
// The tests read picture row kH - 1 - y for upright row y, so the picture's rows are stored bottom
// first.
void ConvolveShown(CZnImage& image, const Kernel& shown) {
  Kernel stored = RowsReversed(shown);
  image.Convolve(stored.Data(), stored.size, stored.divisor);
}

// ---- Previews against the whole-picture routines -----------------------------------------------

TEST_F(FilterDialogs, BlurAndSharpenPreviewsEqualTheCommandsConvolutionInside) {
  // Mode 1 is blur and mode 2 is sharpen, each at every strength from 1 to 5, with a fresh dialog
  // for each pair.
  Picture();
  for (int mode : {1, 2}) {
    for (int s = 1; s <= 5; ++s) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " strength " + std::to_string(s));
      CBlurSharpenDlg dlg;
      dlg.mode = mode;
      Run(dlg, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), mode == 1 ? "ぼかし" : "シャープ");
        Release(d, IDC_FILTER_SLIDER1, s);
        const Kernel k = mode == 1 ? lumareth::effects::BlurKernel(s) : lumareth::effects::SharpenKernel(s);
        // The border is half the kernel size, rounded down, so a 5-wide kernel skips the outer two
        // pixels.
        ExpectInteriorEqual(Preview(d), Whole([&](CZnImage& i) { ConvolveShown(i, k); }), k.size / 2);
        driver.Click(&d, IDOK);
      });
      // The strength released on the slider is what OK leaves in the dialog.
      EXPECT_EQ(dlg.strength, s);
    }
  }
}

// Mode 4 opens the unsharp mask at an amount of 0.1 with its echo at 10%.
TEST_F(FilterDialogs, UnsharpPreviewEqualsTheCommandsRoutineAndTheAmountFollowsTheKeyboard) {
  Picture();
  CUnsharpMaskDlg dlg;
  dlg.mode = 4;
  Run(dlg, [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "アンシャープマスク");
    EXPECT_EQ(d.GetDlgItemText(IDC_UNSHARP_LABEL1), "半径");
    EXPECT_EQ(d.GetDlgItemText(IDC_UNSHARP_LABEL2), "適用");
    EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO2), "10%");
    EXPECT_FLOAT_EQ(dlg.amount, 0.1f);
    Release(d, IDC_FILTER_SLIDER1, 2);
    // Three steps with the keyboard: no release, yet echo, preview and OK agree.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(driver.PressKey(d.GetDlgItem(IDC_FILTER_SLIDER2), VK_RIGHT));
    Repaint(d);
    EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO2), "40%");
    const Kernel k = lumareth::effects::BlurKernel(2);
    ExpectInteriorEqual(Preview(d), Whole([&](CZnImage& i) {
      Kernel stored = RowsReversed(k);
      // The amount is worked out as 4 * 0.1 in double, then narrowed to float, the same value the
      // exact EXPECT_EQ below expects in dlg.amount.
      i.UnsharpMask(stored.Data(), stored.size, stored.divisor, static_cast<float>(4 * 0.1));
    }), 2);
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dlg.radius, 2);
  EXPECT_EQ(dlg.strength, 4);
  EXPECT_EQ(dlg.amount, static_cast<float>(4 * 0.1));
}

// Mode 5 reuses the unsharp dialog with angle and strength labels. The angle slider runs from 0 to
// 9, and position 2 echoes 25°.
TEST_F(FilterDialogs, FlowOpensWithItsLabelsAndAngleEchoes) {
  Picture();
  CUnsharpMaskDlg dlg;
  dlg.mode = 5;
  Run(dlg, [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "流れるように");
    EXPECT_EQ(d.GetDlgItemText(IDC_UNSHARP_LABEL1), "角度");
    EXPECT_EQ(d.GetDlgItemText(IDC_UNSHARP_LABEL2), "強度");
    EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO1), "0°");
    EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO2), "1");
    EXPECT_EQ(SliderMax(d, IDC_FILTER_SLIDER1), 9);
    Release(d, IDC_FILTER_SLIDER1, 2);
    EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO1), "25°");
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dlg.radius, 2);
  // The strength slider is never touched, so OK keeps its opening value of 1.
  EXPECT_EQ(dlg.strength, 1);
}

TEST_F(FilterDialogs, MaxMinPreviewEqualsTheRoutineForEveryShapeAsSeen) {
  // A sparse picture: isolated bright and dark dots, so every shape shows.
  Picture([](int x, int r) {
    // A pixel is a dot where (7x + 3r) is a multiple of 23, for example (0, 0) and (2, 3). Dots
    // are bright red while the ground stays darker, so each shape's reach shows.
    const bool dot = (x * 7 + r * 3) % 23 == 0;
    return dot ? RGB(250, (x * 9) & 0xFF, 30) : RGB(60, 120, (r * 11) & 0xFF);
  }, 24, 20);
  for (int mode : {0, 1}) {
    for (int shape = 0; shape < 9; ++shape) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " shape " + std::to_string(shape));
      CMaxMinBrightnessDlg dlg;
      dlg.mode = mode;
      Run(dlg, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), mode == 0 ? "明るさの最大値" : "明るさの最小値");
        EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO1), "10");
        // Options 0 to 8 pick the shape, and the slider moves the radius from its opening 10 down
        // to 3.
        Click(d, kFilterOptionIds[shape]);
        Release(d, IDC_FILTER_SLIDER1, 3);
        // The window is clipped to the region, which is the whole picture:
        // the edges agree too.
        ExpectInteriorEqual(Preview(d), Whole([&](CZnImage& i) {
          if (mode == 0) i.MaxBrightness(3, shape); else i.MinBrightness(3, shape);
        }), 0);
        driver.Click(&d, IDOK);
      });
      EXPECT_EQ(dlg.radius, 3);
      EXPECT_EQ(dlg.shape, shape);
    }
  }
}

TEST_F(FilterDialogs, MotionBlurPreviewUsesTheCommandsTapsForEveryDirection) {
  Picture();
  // Six directions, each clicked in its own dialog; the border of 5 skips the kernel's reach at
  // the edges.
  for (int direction = 0; direction < 6; ++direction) {
    SCOPED_TRACE(direction);
    CMotionBlurDlg dlg;
    Run(dlg, [&](CDialog& d) {
      Click(d, kFilterOptionIds[direction]);
      ExpectInteriorEqual(Preview(d),
                          Whole([&](CZnImage& i) { ConvolveShown(i, lumareth::effects::MotionKernel(direction)); }), 5);
      driver.Click(&d, IDOK);
    });
    EXPECT_EQ(dlg.direction, direction);
  }
}

TEST_F(FilterDialogs, MotionBlurFourWaysPutsQuarterDotsAtTheEdgeCentres) {
  // A single white pixel at the centre of a black 25 by 25 picture. It is symmetric about row 12,
  // so the bottom-first row order makes no difference.
  Picture([](int x, int r) { return x == 12 && r == 12 ? RGB(255, 255, 255) : RGB(0, 0, 0); }, 25, 25);
  CMotionBlurDlg dlg;
  Run(dlg, [&](CDialog& d) {
    Click(d, IDC_FILTER_OPTION5);  // 縦横四方
    const std::vector<COLORREF> p = Preview(d);
    auto at = [&](int x, int y) { return p[static_cast<std::size_t>(y * 25 + x)]; };
    // Four-way blur puts a quarter of the dot five pixels away in each axis direction: 255 / 4 =
    // 63.75, shown as 63. The centre itself and the diagonal (7, 7) stay black.
    for (auto [x, y] : {std::pair{7, 12}, {17, 12}, {12, 7}, {12, 17}}) EXPECT_EQ(at(x, y), RGB(63, 63, 63)) << x << "," << y;
    EXPECT_EQ(at(12, 12), RGB(0, 0, 0));
    EXPECT_EQ(at(7, 7), RGB(0, 0, 0));
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(FilterDialogs, OutlinePreviewEqualsTheCommandsConvolution) {
  Picture();
  CDrawOutlineDlg dlg;
  Run(dlg, [&](CDialog& d) {
    // The outline opens with sensitivity 3 and strength 2, and the strength slider can go no
    // higher than the sensitivity, 3.
    EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO1), "3");
    EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO3), "2");
    EXPECT_EQ(SliderMax(d, IDC_FILTER_SLIDER2), 3);
    // Four directions clicked in one dialog; OK keeps the last one, 8. Each preview is checked
    // against EdgeKernel built from the opening sensitivity 3 and strength 2.
    for (int direction : {0, 1, 5, 8}) {
      SCOPED_TRACE(direction);
      Click(d, kFilterOptionIds[direction]);
      const Kernel k = lumareth::effects::EdgeKernel(direction, 3, 2);
      ExpectInteriorEqual(Preview(d), Whole([&](CZnImage& i) { ConvolveShown(i, k); }), 3);
    }
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dlg.direction, 8);
}

// ---- Custom filter ------------------------------------------------------------------------------

TEST_F(FilterDialogs, CustomFilterTopLeftCellMovesThePreviewDownAndRight) {
  // An index picture, where each pixel's colour comes from its position, so a shifted preview
  // shows exactly where each pixel came from.
  effectkit::EffectDialogTest::SetPicture(effectkit::MakeIndexImage(kW, kH));
  CCustomFilterDlg dlg;
  Run(dlg, [&](CDialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_CUSTOM_WEIGHT), "1");
    EXPECT_EQ(d.GetDlgItemText(IDC_CUSTOM_CENTRE), "1");
    EXPECT_TRUE(d.GetDlgItem(IDC_EFFECT_PREVIEW_CHECK)->SendMessage(BM_GETCHECK) != 0);
    // With the centre at 0 and only cell 0 at 1, the kernel copies the single pixel that cell 0
    // points at.
    d.GetDlgItem(IDC_CUSTOM_CENTRE)->SetWindowText("0");
    d.GetDlgItem(CustomCellId(0))->SetWindowText("1");
    driver.Pump();
    const std::vector<COLORREF> p = Preview(d, IDC_CUSTOM_PREVIEW);
    for (int y = 5; y < kH - 5; ++y)
      for (int x = 5; x < kW - 5; ++x) {
        // Each pixel shows the one five above and five to the left of it.
        ASSERT_EQ(p[static_cast<std::size_t>(y * kW + x)], effectkit::IndexColor(x - 5, kH - 1 - (y - 5)));
      }
    EXPECT_EQ(p[0], RGB(255, 255, 255)) << "the border the kernel does not reach is white";
    driver.Click(&d, IDOK);
  });
  // Cell 0 holds the 1 typed there, and index 60 holds the centre's 0. Index 60 is row 5, column 5
  // of an 11-wide grid, the centre.
  EXPECT_EQ(dlg.kernel[0], 1);
  EXPECT_EQ(dlg.kernel[60], 0);
}

// Each case gives exactly one message box and the control it focuses. When the weight is out of 1
// to 3200 or not a number, that is reported even if a cell is also bad. A cell out of -255 to 255
// sends focus to the last cell, not the bad one. An empty cell is reported on that cell itself.
TEST_F(FilterDialogs, CustomFilterChecksTheWeightFirstThenEveryCellAfterReadingThemAll) {
  Picture();
  struct Case {
    const char* weight;
    int cell;  // index of the cell given `text`
    const char* text;
    std::string message;
    int focus;
  };
  const Case cases[] = {
      {"3201", 7, "300", "1 から 3200 までの整数を入力してください。", IDC_CUSTOM_WEIGHT},
      {"0", 7, "1", "1 から 3200 までの整数を入力してください。", IDC_CUSTOM_WEIGHT},
      {"1", 7, "300", "-255 から 255 までの整数を入力してください。", IDC_CUSTOM_LAST_CELL},
      {"1", 100, "-256", "-255 から 255 までの整数を入力してください。", IDC_CUSTOM_LAST_CELL},
      {"1", 7, "", "整数を入力してください。", CustomCellId(7)},
      {"x", 7, "1", "整数を入力してください。", IDC_CUSTOM_WEIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.weight) + " / " + c.text);
    // Message boxes from earlier cases are cleared so each case sees only its own message.
    driver.messageBoxes().Clear();
    CCustomFilterDlg dlg;
    Run(dlg, [&](CDialog& d) {
      d.GetDlgItem(IDC_CUSTOM_WEIGHT)->SetWindowText(c.weight);
      d.GetDlgItem(CustomCellId(c.cell))->SetWindowText(c.text);
      driver.Pump();
      driver.Click(&d, IDOK);
      ASSERT_EQ(driver.messageBoxes().Texts(), std::vector<std::string>{c.message});
      EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(c.focus));
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(FilterDialogs, CustomFilterWeightReadingZeroOrOverlongPreviewsWithoutDividingOrOverflowing) {
  Picture();
  const std::vector<COLORREF> unprocessed = effectkit::UprightBlock(0, 0, kW, kH, Varied);
  CCustomFilterDlg dlg;
  Run(dlg, [&](CDialog& d) {
    // A weight of 0 must not be used as a divisor; the preview stays equal to the picture.
    d.GetDlgItem(IDC_CUSTOM_WEIGHT)->SetWindowText("0");
    driver.Pump();
    EXPECT_EQ(Preview(d, IDC_CUSTOM_PREVIEW), unprocessed) << "a weight of 0 leaves the region as drawn";
    // Texts too long for an int go through the preview with only a pump; the test passes if the
    // dialog survives them.
    d.GetDlgItem(IDC_CUSTOM_WEIGHT)->SetWindowText("99999999999999999999");
    d.GetDlgItem(IDC_CUSTOM_CENTRE)->SetWindowText("-99999999999999999999");
    driver.Pump();
    d.EndDialog(IDCANCEL);
  });
  // LeadingNumber skips leading spaces, takes an optional sign, stops at the first non-digit and
  // gives 0 when no digit comes first. It saturates at the int limits: twenty nines read as
  // 2147483647, or -2147483648 with a minus sign.
  EXPECT_EQ(CCustomFilterDlg::LeadingNumber("  -12ab"), -12);
  EXPECT_EQ(CCustomFilterDlg::LeadingNumber("+7"), 7);
  EXPECT_EQ(CCustomFilterDlg::LeadingNumber("abc"), 0);
  EXPECT_EQ(CCustomFilterDlg::LeadingNumber("99999999999999999999"), 2147483647);
  EXPECT_EQ(CCustomFilterDlg::LeadingNumber("-99999999999999999999"), -2147483647 - 1);
}

TEST_F(FilterDialogs, CustomFilterResetRestoresTheOpeningTextsAndTheCheckTurnsThePreviewOff) {
  Picture();
  const std::vector<COLORREF> unprocessed = effectkit::UprightBlock(0, 0, kW, kH, Varied);
  CCustomFilterDlg dlg;
  Run(dlg, [&](CDialog& d) {
    d.GetDlgItem(CustomCellId(3))->SetWindowText("5");
    d.GetDlgItem(IDC_CUSTOM_WEIGHT)->SetWindowText("9");
    // Reset puts back the opening texts: cells 0, centre 1 and weight 1.
    Click(d, IDC_CUSTOM_RESET);
    EXPECT_EQ(d.GetDlgItemText(CustomCellId(3)), "0");
    EXPECT_EQ(d.GetDlgItemText(IDC_CUSTOM_CENTRE), "1");
    EXPECT_EQ(d.GetDlgItemText(IDC_CUSTOM_WEIGHT), "1");
    d.GetDlgItem(CustomCellId(0))->SetWindowText("1");
    // With the preview check off, the cell typed just before leaves the preview as the picture
    // itself.
    Click(d, IDC_EFFECT_PREVIEW_CHECK);  // off
    EXPECT_EQ(Preview(d, IDC_CUSTOM_PREVIEW), unprocessed);
    d.EndDialog(IDCANCEL);
  });
}

// ---- Strength within the sensitivity -----------------------------------------------------------

TEST_F(FilterDialogs, StrengthFollowsTheSensitivityOnKeyboardChangesAndAtOk) {
  Picture();
  // Both dialogs open with sensitivity 3 and strength 2. Lowering the sensitivity to 2 cuts the
  // strength range to 2 and keeps position 2. Lowering it to 1 pulls the strength down to 1.
  // Raising it back to 2 widens the range again but leaves the strength at 1.
  auto check = [&](CDialog& d, int strengthId) {
    CWnd* sensitivity = d.GetDlgItem(IDC_FILTER_SLIDER1);
    ASSERT_TRUE(driver.PressKey(sensitivity, VK_LEFT));  // 3 -> 2
    driver.Pump();
    EXPECT_EQ(SliderMax(d, strengthId), 2);
    EXPECT_EQ(SliderPos(d, strengthId), 2);
    ASSERT_TRUE(driver.PressKey(sensitivity, VK_LEFT));  // 2 -> 1
    driver.Pump();
    EXPECT_EQ(SliderPos(d, strengthId), 1);
    ASSERT_TRUE(driver.PressKey(sensitivity, VK_RIGHT));  // back to 2: strength 2 reachable
    driver.Pump();
    EXPECT_EQ(SliderMax(d, strengthId), 2);
    EXPECT_EQ(SliderPos(d, strengthId), 1);
    driver.Click(&d, IDOK);
  };
  CDrawOutlineDlg outline;
  Run(outline, [&](CDialog& d) { check(d, IDC_FILTER_SLIDER2); });
  EXPECT_EQ(outline.sensitivity, 2);
  EXPECT_EQ(outline.strength, 1);
  CDrawingStyleDlg style;
  // Mode 4 (colour pencil) runs the same keyboard sequence on the drawing style dialog's strength
  // slider.
  style.mode = 4;
  Run(style, [&](CDialog& d) { check(d, IDC_FILTER_SLIDER2); });
  EXPECT_EQ(style.sensitivity, 2);
  EXPECT_EQ(style.strength, 1);
}

TEST_F(FilterDialogs, OkLimitsAStrengthAboveTheSensitivity) {
  Picture();
  CDrawOutlineDlg dlg;
  Run(dlg, [&](CDialog& d) {
    // Set behind the dialog's back, as no user can.
    d.GetDlgItem(IDC_FILTER_SLIDER2)->SendMessage(TBM_SETRANGEMAX, FALSE, 5);
    d.GetDlgItem(IDC_FILTER_SLIDER2)->SendMessage(TBM_SETPOS, FALSE, 3);
    d.GetDlgItem(IDC_FILTER_SLIDER1)->SendMessage(TBM_SETPOS, FALSE, 1);
    driver.Click(&d, IDOK);
  });
  EXPECT_LE(dlg.strength, dlg.sensitivity);
}

// ---- Opening states -----------------------------------------------------------------------------

TEST_F(FilterDialogs, DrawingStyleOpensWithTheTextsRangesAndControlsOfItsMode) {
  Picture();
  struct Case {
    int mode;
    std::string caption, label3, label4;
    int max3, pos3, min4, max4, pos4;
    bool sharpnessShown;
    std::string echo4;
  };
  // Modes 0 to 2 share the vagueness and brightness sliders, with brightness from 10 to 70 and the
  // sharpness slider shown. Modes 4 and 6 use pressure and density from 0 to 254. Modes 7 and 9
  // use coarseness up to 15. In every case the sensitivity echoes 3, the strength 2, and option 5
  // stays hidden.
  const Case cases[] = {
      {0, "カラーインク", "曖昧さ", "明るさ", 5, 2, 10, 70, 30, true, "20"},
      {1, "水墨画", "曖昧さ", "明るさ", 5, 2, 10, 70, 30, true, "20"},
      {2, "黒インク", "曖昧さ", "明るさ", 5, 2, 10, 70, 30, true, "20"},
      {4, "色鉛筆", "筆圧", "濃度", 5, 5, 0, 254, 200, false, "200"},
      {6, "ペン", "筆圧", "濃度", 5, 5, 0, 254, 250, false, "250"},
      {7, "パステル画", "粗さ", "濃度", 15, 5, 0, 254, 200, false, "200"},
      {9, "コンテ画", "粗さ", "濃度", 15, 5, 0, 254, 250, false, "250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CDrawingStyleDlg dlg;
    dlg.mode = c.mode;
    Run(dlg, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      EXPECT_EQ(d.GetDlgItemText(IDC_STYLE_LABEL3), c.label3);
      EXPECT_EQ(d.GetDlgItemText(IDC_STYLE_LABEL4), c.label4);
      EXPECT_EQ(SliderMax(d, IDC_FILTER_SLIDER3), c.max3);
      EXPECT_EQ(SliderPos(d, IDC_FILTER_SLIDER3), c.pos3);
      EXPECT_EQ(SliderMin(d, IDC_FILTER_SLIDER4), c.min4);
      EXPECT_EQ(SliderMax(d, IDC_FILTER_SLIDER4), c.max4);
      EXPECT_EQ(SliderPos(d, IDC_FILTER_SLIDER4), c.pos4);
      EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO4), c.echo4);
      EXPECT_EQ(d.GetDlgItem(IDC_FILTER_SLIDER5)->IsWindowVisible() != FALSE, c.sharpnessShown);
      EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO1), "3");
      EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO2), "2");
      EXPECT_FALSE(d.GetDlgItem(IDC_FILTER_OPTION5)->IsWindowVisible());
      driver.Click(&d, IDOK);
    });
    EXPECT_EQ(dlg.direction, 0);
    // Where the sharpness slider is hidden, OK stores 0 for it.
    if (!c.sharpnessShown) {
      EXPECT_EQ(dlg.sharpness, 0);
    }
  }
  // Mode 3, trace, hides sliders 3 to 5 and label 3, and OK stores 0 for each value they would
  // set.
  CDrawingStyleDlg trace;
  trace.mode = 3;
  Run(trace, [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "トレース");
    for (int id : {IDC_FILTER_SLIDER3, IDC_FILTER_SLIDER4, IDC_FILTER_SLIDER5, IDC_STYLE_LABEL3})
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowVisible()) << id;
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(trace.vagueness, 0);
  EXPECT_EQ(trace.brightness, 0);
  EXPECT_EQ(trace.sharpness, 0);
}

TEST_F(FilterDialogs, DrawingStylePreviewOfAFlatRegionIsWhite) {
  Picture([](int, int) { return RGB(90, 140, 200); });
  // All ten modes, 0 to 9, must turn a one-colour picture fully white, edges included.
  for (int mode = 0; mode < 10; ++mode) {
    SCOPED_TRACE(mode);
    CDrawingStyleDlg dlg;
    dlg.mode = mode;
    Run(dlg, [&](CDialog& d) {
      for (COLORREF c : Preview(d)) ASSERT_EQ(c, RGB(255, 255, 255));
      d.EndDialog(IDCANCEL);
    });
  }
}

TEST_F(FilterDialogs, TraceWithoutEdgesLightensTheRegionByItsOwnLuma) {
  Picture();
  CDrawingStyleDlg dlg;
  dlg.mode = 3;
  Run(dlg, [&](CDialog& d) {
    // The hidden centre, which no user can click: no edge kernel.
    d.GetDlgItem(IDC_FILTER_OPTION1)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
    d.GetDlgItem(IDC_FILTER_OPTION5)->SendMessage(BM_SETCHECK, BST_CHECKED);
    Repaint(d);
    const std::vector<COLORREF> p = Preview(d);
    for (int y = 10; y < kH - 10; ++y)
      for (int x = 10; x < kW - 10; ++x) {
        const COLORREF c = Varied(x, kH - 1 - y);
        // Each pixel is lightened by its own luma: Y = 0.30R + 0.59G + 0.11B and keep = 255 - Y,
        // narrowed through float. Each channel becomes (keep * v + 255 * Y) / 255, truncated. A
        // grey of 100 gives Y 100, keep 155 and (15500 + 25500) / 255 = 160.78, shown as 160.
        const double Y = 0.30 * GetRValue(c) + 0.59 * GetGValue(c) + 0.11 * GetBValue(c);
        const double keep = static_cast<float>(255 - Y);
        auto ch = [&](int v) { return static_cast<int>((keep * v + 255 * Y) / 255); };
        ASSERT_EQ(p[static_cast<std::size_t>(y * kW + x)], RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c))))
            << x << "," << y;
      }
    // The corner, beyond the compared interior, is white.
    EXPECT_EQ(p[0], RGB(255, 255, 255));
    d.EndDialog(IDCANCEL);
  });
}

TEST_F(FilterDialogs, CameraShakeRangesFollowThePicture) {
  struct Case {
    int w, h, minX, maxX, posX, minY, maxY, posY;
  };
  // The shift ranges are half the width and half the height, rounded down, so 64 by 48 and 65 by
  // 49 both give ±32 and ±24. A 1-pixel width leaves only 0 for x, while a height of 9 gives ±4.
  for (const Case& c : {Case{64, 48, -32, 32, 6, -24, 24, 4}, Case{65, 49, -32, 32, 6, -24, 24, 4},
                        Case{1, 9, 0, 0, 0, -4, 4, 0}}) {
    Picture(Varied, c.w, c.h);
    CCameraShakeDlg dlg;
    Run(dlg, [&](CDialog& d) {
      EXPECT_EQ(SliderMin(d, IDC_FILTER_SLIDER1), c.minX);
      EXPECT_EQ(SliderMax(d, IDC_FILTER_SLIDER1), c.maxX);
      EXPECT_EQ(SliderPos(d, IDC_FILTER_SLIDER1), c.posX);
      EXPECT_EQ(SliderMin(d, IDC_FILTER_SLIDER2), c.minY);
      EXPECT_EQ(SliderMax(d, IDC_FILTER_SLIDER2), c.maxY);
      EXPECT_EQ(SliderPos(d, IDC_FILTER_SLIDER2), c.posY);
      EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO1), std::to_string(c.posX));
      // The position is set with redraw on, then pumped, so the echo must follow a programmatic
      // move. OK stores the new x and the untouched y.
      d.GetDlgItem(IDC_FILTER_SLIDER1)->SendMessage(TBM_SETPOS, TRUE, c.minX);
      driver.Pump();
      EXPECT_EQ(d.GetDlgItemText(IDC_FILTER_ECHO1), std::to_string(c.minX));
      driver.Click(&d, IDOK);
    });
    EXPECT_EQ(dlg.shiftX, c.minX);
    EXPECT_EQ(dlg.shiftY, c.posY);
  }
}

// ---- Tiny pictures ------------------------------------------------------------------------------

TEST_F(FilterDialogs, EveryPreviewPaintsTinyPicturesAtItsStrongestSettings) {
  // Pictures of 1 by 1, 2 by 2 and 1 by 7, smaller than any kernel. Only finishing every dialog is
  // checked.
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {1, 7}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Picture(Varied, w, h);
    // (The motion blur filters its whole frame whatever the picture's size.)
    // Each dialog with its sliders at their maxima (every kernel size) and,
    // where it has them, each option clicked in turn.
    auto strongest = [&](CDialog& d, std::initializer_list<int> sliders, int options) {
      // Each listed slider is released at its own maximum, so every dialog reaches its largest
      // kernel.
      for (int id : sliders) Release(d, id, SliderMax(d, id));
      // Clicks the first `options` option buttons in order, so each shape or direction is painted
      // once.
      for (int i = 0; i < options; ++i) Click(d, kFilterOptionIds[i]);
      d.EndDialog(IDCANCEL);
    };
    // Blur and sharpen modes 1 to 3, then unsharp modes 4 and 5, each with every slider it has at
    // the maximum.
    for (int mode = 1; mode <= 3; ++mode) {
      CBlurSharpenDlg dlg;
      dlg.mode = mode;
      Run(dlg, [&](CDialog& d) { strongest(d, {IDC_FILTER_SLIDER1}, 0); });
    }
    for (int mode = 4; mode <= 5; ++mode) {
      CUnsharpMaskDlg dlg;
      dlg.mode = mode;
      Run(dlg, [&](CDialog& d) { strongest(d, {IDC_FILTER_SLIDER1, IDC_FILTER_SLIDER2}, 0); });
    }
    CCustomFilterDlg custom;
    Run(custom, [&](CDialog& d) { strongest(d, {}, 0); });
    CMaxMinBrightnessDlg maxmin;
    Run(maxmin, [&](CDialog& d) { strongest(d, {IDC_FILTER_SLIDER1}, 9); });
    CDrawOutlineDlg outline;
    Run(outline, [&](CDialog& d) { strongest(d, {IDC_FILTER_SLIDER1, IDC_FILTER_SLIDER2}, 9); });
    // All ten drawing style modes, with sliders 1 to 4 at their maxima, including sliders that
    // some modes hide.
    for (int mode = 0; mode < 10; ++mode) {
      CDrawingStyleDlg dlg;
      dlg.mode = mode;
      Run(dlg, [&](CDialog& d) {
        strongest(d, {IDC_FILTER_SLIDER1, IDC_FILTER_SLIDER2, IDC_FILTER_SLIDER3, IDC_FILTER_SLIDER4}, 0);
      });
    }
  }
}

}  // namespace

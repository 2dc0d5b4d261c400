// The light, blinds, bevel and relief dialogs opened headless over a
// picture of the test's own: their opening state, their previews against
// the effect (or values worked here), and what OK hands back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/effects/blinds_dlg.h"
#include "dialogs/effects/light_diffusion_dlg.h"
#include "dialogs/effects/light_source_dlg.h"
#include "dialogs/effects/relief_dlg.h"
#include "effects/light.h"
#include "platform/base/profile.h"
#include "res/effect_resource.h"
#include "res/effect_resource_light.h"
#include "support/effect_kit.h"

namespace {

using effectkit::EffectDialogTest;
using effectkit::SetSliderPos;
using effectkit::UprightBlock;

// The fixture puts a picture of each test's own making in the document and computes reference
// images by running effect routines on a copy of it. The results are in the same top-down order in
// which `Block` reads a dialog's preview.
class LightDialogs : public EffectDialogTest {
 protected:
  // A grey picture w x h: grey(x, stored row).
  CZnImage& GreyPicture(int w, int h, const std::function<int(int, int)>& grey) {
    // The image starts black and is then filled pixel by pixel; `r` is the stored row, which later
    // tests treat as counted from the bottom (screen row y is stored row h - 1 - y).
    auto image = std::make_unique<CZnImage>(w, h, 0, 0, 0);
    effectkit::FillPixels(*image, [&](int x, int r) {
      const int v = grey(x, r);
      return RGB(v, v, v);
    });
    // `SetPicture` takes ownership, so the reference returned is to the picture the document
    // holds, not to the local `unique_ptr`.
    return SetPicture(std::move(image));
  }
  // The picture after `routine` on a copy, as the preview frame shows it.
  std::vector<COLORREF> Effect(const std::function<void(CZnImage&)>& routine) {
    CZnImage copy(doc.image->width, doc.image->height, 0, 0, 0);
    // The whole buffer of `Stride() * height` bytes is copied, row padding included, so the copy's
    // layout matches the document image byte for byte.
    std::copy(doc.image->pixels, doc.image->pixels + doc.image->Stride() * doc.image->height, copy.pixels);
    // This keeps the copy's base in step with the freshly copied pixels before the routine runs on
    // it.
    copy.CopyPixelsToBase();
    routine(copy);
    // Pixels are stored blue, green, red, hence `RGB(p[2], p[1], p[0])`; `UprightBlock` returns
    // them top row first to match what the preview shows.
    return UprightBlock(0, 0, copy.width, copy.height, [&](int x, int r) {
      const BYTE* p = PixelAt(copy.pixels, copy.width, x, r);
      return RGB(p[2], p[1], p[0]);
    });
  }
};

// ---- Light diffusion ---------------------------------------------------------------------------

TEST_F(LightDialogs, TheCloudOpensWithoutPreviewAndComputesOnlyWhenChecked) {
  // One white pixel on black, so the diffused picture differs clearly from the unprocessed one.
  GreyPicture(20, 12, [](int x, int r) { return x == 9 && r == 6 ? 255 : 0; });
  CLightDiffusionDlg dialog(CLightDiffusionDlg::Shape::Cloud);
  // The empty routine gives the picture exactly as an unprocessed preview shows it.
  const auto unprocessed = Effect([](CZnImage&) {});
  const auto lit = Effect([](CZnImage& image) { image.LightDiffusionCloud(3, 128); });
  Run(dialog, [&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "クラウド");
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER1, TBM_GETPOS), 20);
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER2, TBM_GETPOS), 255);
    EXPECT_FALSE(d.IsDlgButtonChecked(IDC_EFFECT_PREVIEW_CHECK));
    EXPECT_FALSE(d.GetDlgItem(IDC_EFFECT_PROGRESS)->IsWindowVisible());
    // Threshold and radius are moved while the preview box is still unchecked; the next check
    // proves that releasing a slider then leaves the preview untouched.
    SetSliderPos(d, IDC_LIGHT_SLIDER2, 128);
    Release(d, IDC_LIGHT_SLIDER1, 3);
    EXPECT_EQ(Block(d, IDC_EFFECT_PREVIEW, 20, 12), unprocessed);
    driver.Click(&d, IDC_EFFECT_PREVIEW_CHECK);
    // The same release again, now with the preview checked, computes the effect and must equal
    // `LightDiffusionCloud(3, 128)` worked on the copy.
    Release(d, IDC_LIGHT_SLIDER1, 3);
    EXPECT_EQ(Block(d, IDC_EFFECT_PREVIEW, 20, 12), lit);
    // One step per row of the region, every window enabled again.
    EXPECT_EQ(static_cast<CProgressCtrl*>(d.GetDlgItem(IDC_EFFECT_PROGRESS))->GetPos(), 12);
    // Buttons, sliders and the preview box must all be usable again after the computation.
    for (int id : std::initializer_list<int>{IDOK, IDCANCEL, IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2, IDC_EFFECT_PREVIEW_CHECK})
      EXPECT_TRUE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_TRUE(d.IsWindowEnabled());
    driver.Click(&d, IDOK);
  });
  // OK hands back the last slider positions, not the defaults 20 and 255.
  EXPECT_EQ(dialog.radius, 3);
  EXPECT_EQ(dialog.threshold, 128);
}

TEST_F(LightDialogs, ThePreviewDisablesItsWindowsInOrderAndGivesThemBack) {
  // A grey ramp of 0, 30, ..., 210 across the eight columns; only the enabling order is checked
  // here.
  GreyPicture(8, 6, [](int x, int) { return x * 30; });
  CLightDiffusionDlg dialog(CLightDiffusionDlg::Shape::Line);
  Run(dialog, [&](CDialog& d) {
    driver.Click(&d, IDC_EFFECT_PREVIEW_CHECK);
    // The log starts after the preview box is checked, so it records only the changes made by the
    // computation that the release starts.
    effectkit::EnableLog log(driver);
    Release(d, IDC_LIGHT_SLIDER1, 2);
    std::vector<HWND> order;
    // This is the exact order the dialog disables its windows: Cancel, OK, the preview box, the
    // controls 1066 to 1068, preview, overview and progress. The dialog itself comes last.
    for (int id : std::initializer_list<int>{IDCANCEL, IDOK, IDC_EFFECT_PREVIEW_CHECK, 1066, 1067, 1068, IDC_EFFECT_PREVIEW, IDC_EFFECT_OVERVIEW,
                   IDC_EFFECT_PROGRESS})
      order.push_back(d.GetDlgItem(id)->m_hWnd);
    order.push_back(d.m_hWnd);
    std::vector<effectkit::EnableLog::Change> expected;
    for (HWND h : order) expected.push_back({h, false});
    // Re-enabling repeats the same order rather than reversing it; the log must match both halves
    // exactly.
    for (HWND h : order) expected.push_back({h, true});
    EXPECT_EQ(log.changes, expected);
    driver.Click(&d, IDCANCEL);
  });
}

TEST_F(LightDialogs, TheLinePreviewTurnsItsAngleSoThatItRisesToTheRightAsTheEffectDoes) {
  // Two bright pixels over a background of 0 to 59, so a wrong angle or a mirrored direction moves
  // visible streaks.
  GreyPicture(17, 13, [](int x, int r) { return (x == 8 && r == 6) || (x == 2 && r == 11) ? 250 : (x * 7 + r) % 60; });
  struct Case {
    CLightDiffusionDlg::Shape shape;
    std::vector<int> angles;
  };
  // The number of angles picks the routine in `Effect`: one for Line, two for Cross, three for
  // Snow. Negative angles such as -60 test the sign.
  const Case cases[] = {{CLightDiffusionDlg::Shape::Line, {45}},
                        {CLightDiffusionDlg::Shape::Line, {-60}},
                        {CLightDiffusionDlg::Shape::Cross, {30, -3}},
                        {CLightDiffusionDlg::Shape::Snow, {-30, 30, 90}}};
  for (const Case& c : cases) {
    CLightDiffusionDlg dialog(c.shape);
    std::vector<double> radians;
    // The dialog's sliders hold degrees, while the effect routines take radians.
    for (int a : c.angles) radians.push_back(lumareth::effects::DegreesToRadians(a));
    const auto expected = Effect([&](CZnImage& image) {
      if (radians.size() == 1) image.LightDiffusionLine(5, radians[0], 200);
      if (radians.size() == 2) image.LightDiffusionCross(5, radians[0], radians[1], 200);
      if (radians.size() == 3) image.LightDiffusionSnow(5, radians[0], radians[1], radians[2], 200);
    });
    std::string echo;
    Run(dialog, [&](CDialog& d) {
      // Angle sliders sit at consecutive ids from 1067, and the threshold is on the next one. For
      // Cross {30, -3}, 1067 gets 30, 1068 gets -3 and 1069 gets 200.
      for (std::size_t n = 0; n < c.angles.size(); ++n) SetSliderPos(d, 1067 + static_cast<int>(n), c.angles[n]);
      SetSliderPos(d, 1067 + static_cast<int>(c.angles.size()), 200);
      driver.Click(&d, IDC_EFFECT_PREVIEW_CHECK);
      // The radius is released last, with the preview on, so this release computes the preview
      // from all the values set above.
      Release(d, IDC_LIGHT_SLIDER1, 5);
      EXPECT_EQ(Block(d, IDC_EFFECT_PREVIEW, 17, 13), expected) << c.angles[0];
      // The text is read inside `Run`, while the dialog and its controls still exist.
      echo = d.GetDlgItem(IDC_LIGHT_ECHO2)->GetWindowText();
      driver.Click(&d, IDOK);
    });
    // The echo shows the first angle with its sign and a degree mark, for example "-60°".
    EXPECT_EQ(echo, std::to_string(c.angles[0]) + "°");
    for (std::size_t n = 0; n < c.angles.size(); ++n) EXPECT_EQ(dialog.angles[n], c.angles[n]);
  }
}

TEST_F(LightDialogs, TheLinesOpenAtTheirStartingAngles) {
  // A black picture is enough, since only the opening values and the caption are checked.
  GreyPicture(8, 8, [](int, int) { return 0; });
  struct Case {
    CLightDiffusionDlg::Shape shape;
    const char* caption;
    std::vector<int> angles;
  };
  const Case cases[] = {{CLightDiffusionDlg::Shape::Line, "ライン", {0}},
                        {CLightDiffusionDlg::Shape::Cross, "クロス", {45, -45}},
                        {CLightDiffusionDlg::Shape::Snow, "スノー", {-30, 30, 90}}};
  for (const Case& c : cases) {
    CLightDiffusionDlg dialog(c.shape);
    Run(dialog, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      driver.Click(&d, IDOK);
    });
    // Every shape opens with radius 20 and threshold 255, the same values the cloud shows on
    // opening.
    EXPECT_EQ(dialog.radius, 20);
    EXPECT_EQ(dialog.threshold, 255);
    for (std::size_t n = 0; n < c.angles.size(); ++n) EXPECT_EQ(dialog.angles[n], c.angles[n]) << c.caption;
  }
}

// ---- Light source and frame ------------------------------------------------------------------------

TEST_F(LightDialogs, EachLightModeHasItsTextsRangesAndProfileColour) {
  GreyPicture(40, 30, [](int, int) { return 0; });
  // A COLORREF is laid out 0x00BBGGRR, so 0x0000FF stored under this key is pure red.
  WriteProfileInt("color", "Light1_cross", 0x0000FF);
  struct Case {
    int mode;
    const char* caption;
    const char* sizeLabel;
    int sizeMax, sizeStart, spreadMax, spreadStart;
    bool spreadShown;
    BYTE red;
  };
  // Diagonal of 40 x 30: 50.
  const Case cases[] = {{0, "光源を追加（球体）", "光源の大きさ", 5, 2, 50, 25, true, 255},
                        {1, "光源を追加（クロスレーザー）", "光源の大きさ", 5, 2, 50, 25, true, 255},
                        {2, "額縁", "額縁の幅", 15, 1, 0, 0, false, 255}};
  for (const Case& c : cases) {
    CLightSourceDlg dialog;
    dialog.mode = c.mode;
    Run(dialog, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      EXPECT_EQ(d.GetDlgItem(IDC_LIGHT_SIZE_LABEL)->GetWindowText(), c.sizeLabel);
      EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER1, TBM_GETRANGEMAX), c.sizeMax);
      EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER1, TBM_GETPOS), c.sizeStart);
      EXPECT_EQ(d.GetDlgItem(IDC_LIGHT_SLIDER2)->IsWindowVisible() != FALSE, c.spreadShown);
      if (c.spreadShown) {
        EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER2, TBM_GETRANGEMAX), c.spreadMax);
        EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER2, TBM_GETPOS), c.spreadStart);
      }
      driver.Click(&d, IDOK);
    });
    // In every mode the light opens at the picture's centre, (40 / 2, 30 / 2).
    EXPECT_EQ(dialog.lightX, 20);
    EXPECT_EQ(dialog.lightY, 15);
    // The cross laser's entry holds red; the others are absent: white.
    const COLORREF expected = c.mode == 1 ? RGB(255, 0, 0) : RGB(255, 255, 255);
    EXPECT_EQ(dialog.color, expected);
    // `lightColor` holds the colour split into channels: index 0 is red and index 2 is blue.
    EXPECT_EQ(dialog.lightColor[0], GetRValue(expected));
    EXPECT_EQ(dialog.lightColor[2], GetBValue(expected));
  }
}

TEST_F(LightDialogs, TheOverviewTakesThePicturesShapeAndAClickPlacesTheLight) {
  GreyPicture(40, 20, [](int, int) { return 0; });
  CLightSourceDlg dialog;
  dialog.mode = 0;
  Run(dialog, [&](CDialog& d) {
    // The overview's rectangle is in dialog coordinates, at (30, 30), with the picture's 2 : 1
    // shape.
    const CRect o = effectkit::RectInDialog(d, IDC_EFFECT_OVERVIEW);
    EXPECT_EQ(o.left, 30);
    EXPECT_EQ(o.top, 30);
    EXPECT_EQ(o.Height(), o.Width() * 20 / 40);
    // `s` is overview pixels per picture pixel; positions are divided by it to get picture
    // coordinates.
    const double s = static_cast<double>(o.Width()) / 40;
    // Pressed inside, released beyond the frame's right edge: no clamping.
    driver.MouseDown(&d, CPoint(o.left + 5, o.top + 5));
    driver.MouseUp(&d, CPoint(o.right + 40, o.top + 10));
    // The release point lies 40 pixels right of the overview, so the expected x is past the
    // picture's width of 40. Only the press needs to fall inside the overview.
    const int x = static_cast<int>((o.right + 40 - o.left) / s);
    EXPECT_EQ(dialog.lightX, x);
    // Picture y counts from the bottom: a point 10 pixels below the top maps to 20 - int(10 / s).
    EXPECT_EQ(dialog.lightY, 20 - static_cast<int>(10 / s));
    EXPECT_GT(dialog.lightX, 40);
    driver.Click(&d, IDOK);
  });
}

TEST_F(LightDialogs, AVeryLongPictureKeepsAnOverviewOfOnePixelAtLeast) {
  // 225 * 20 / 5000 = 0.9 would round down to zero height, so it is held at one pixel; likewise
  // 252 * 20 / 50000 for the width.
  EXPECT_EQ(CLightSourceDlg::FittedSize(225, 252, 5000, 20), CSize(225, 1));
  EXPECT_EQ(CLightSourceDlg::FittedSize(225, 252, 20, 50000), CSize(1, 252));
  // 800 x 600 scaled by a quarter fills 200 x 150 exactly.
  EXPECT_EQ(CLightSourceDlg::FittedSize(200, 150, 800, 600), CSize(200, 150));
  // The squares, 3.6e9 and 6.4e9, are beyond a 32-bit int, yet the result must still be the exact
  // 100000.
  EXPECT_EQ(CLightSourceDlg::Diagonal(60000, 80000), 100000);
}

TEST_F(LightDialogs, TheFramePreviewColoursLeftAndBottomAtItsWidthAndRightAndTopOneLess) {
  // Each pixel of the index picture has its own colour, `IndexColor(x, stored row)`, so any pixel
  // the frame touches by mistake is caught.
  SetPicture(effectkit::MakeIndexImage(8, 6));
  CDC source;
  // The preview routine alone, over a drawn copy of the picture.
  CWnd& host = main;
  // The main window's DC only serves to create a compatible memory DC and bitmap, and it is
  // released at the end.
  CDC* dc = host.GetDC();
  source.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, 8, 6);
  CBitmap* old = source.SelectObject(&bitmap);
  doc.image->DrawPart(&source, CRect(0, 0, 8, 6));
  // Source and destination are the same DC, so the frame is drawn in place over the copy, 2 pixels
  // wide and in red.
  CLightSourceDlg::PreviewPictureFrame(&source, &source, 8, 6, 2, 255, 0, 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const int i = 5 - y;
      // Left (x < 2) and bottom (stored rows 0 and 1) take the full width of 2; right and top take
      // one pixel less: only x = 7 and stored row 5.
      const bool frame = x < 2 || i < 2 || x > 6 || i > 4;
      EXPECT_EQ(source.GetPixel(x, y), frame ? RGB(255, 0, 0) : effectkit::IndexColor(x, i)) << x << "," << y;
    }
  // The original bitmap is selected back before the window DC is released.
  source.SelectObject(old);
  host.ReleaseDC(dc);
}

// ---- Blinds and bevel -------------------------------------------------------------------------------

TEST_F(LightDialogs, BlindsModesSetCaptionsLabelsAndTheSecondRow) {
  GreyPicture(30, 20, [](int, int) { return 128; });
  const char* captions[6] = {"ブラインド（横方向）", "ブラインド（縦方向）", "ブラインド（左斜め)",
                             "ブラインド（右斜め)", "ブラインド（縦横)",   "ブラインド（両斜め)"};
  for (int mode = 0; mode < 6; ++mode) {
    CBlindsDlg dialog;
    dialog.mode = mode;
    Run(dialog, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), captions[mode]);
      // Only modes 4 and 5 have a second shade row, so their label gains a number and the third
      // slider shows.
      EXPECT_EQ(d.GetDlgItem(IDC_BLINDS_SHADE1_LABEL)->GetWindowText(), mode >= 4 ? "明暗１" : "明暗");
      EXPECT_EQ(d.GetDlgItem(IDC_LIGHT_SLIDER3)->IsWindowVisible() != FALSE, mode >= 4);
      // Three values apart (all three open at 30), so that OK shows which slider went where.
      SetSliderPos(d, IDC_LIGHT_SLIDER1, 40);
      SetSliderPos(d, IDC_LIGHT_SLIDER2, -70);
      SetSliderPos(d, IDC_LIGHT_SLIDER3, 90);
      driver.Click(&d, IDOK);
    });
    EXPECT_EQ(dialog.width, 40);
    EXPECT_EQ(dialog.shade1, -70);
    EXPECT_EQ(dialog.shade2, 90);  // hidden, still read
  }
}

TEST_F(LightDialogs, TheBlindsPreviewCountsItsPhaseFromTheRegionsTopLeftCorner) {
  // A gradient from 100 to 135 that gives neighbouring pixels different values, so a phase shifted
  // by one pixel shows.
  GreyPicture(23, 14, [](int x, int r) { return 100 + x + r; });
  for (int mode = 0; mode < 6; ++mode) {
    CBlindsDlg dialog;
    dialog.mode = mode;
    const auto expected = [&] {
      std::vector<COLORREF> out;
      for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 23; ++x) {
          const int r = 13 - y;
          // The shade repeats every 10 pixels, the width released below, and truncates toward
          // zero. For p = 13 and s = 5.0 it gives 5 * (3 - 5) = -10; for s = -3.0 it gives 6.
          const auto shift = [](long long p, double s) { return static_cast<int>(s * static_cast<double>(p % 10 - 5)); };
          const auto limit = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
          int v = 100 + x + r;
          // The diagonal modes count phase from the sum of column and stored row; the right
          // diagonal measures its column from the right edge, 22 - x.
          const long long left = x + (13 - y);
          const long long right = (22 - x) + (13 - y);
          switch (mode) {
            // Horizontal blinds take their phase from screen row y, counted from the top, and
            // vertical ones from column x.
            case 0: v = limit(v + shift(y, 5.0)); break;
            case 1: v = limit(v + shift(x, 5.0)); break;
            case 2: v = limit(v + shift(left, 5.0)); break;
            case 3: v = limit(v + shift(right, 5.0)); break;
            // Two-row modes clamp after the first shade and again after the second, so a value
            // pushed past 255 by the first shade stays clamped.
            case 4: v = limit(limit(v + shift(x, 5.0)) + shift(y, -3.0)); break;
            default: v = limit(limit(v + shift(left, 5.0)) + shift(right, -3.0)); break;
          }
          out.push_back(RGB(v, v, v));
        }
      return out;
    }();
    Run(dialog, [&](CDialog& d) {
      // Shades 50 and -30 appear in the expected values above as the factors 5.0 and -3.0.
      SetSliderPos(d, IDC_LIGHT_SLIDER2, 50);
      SetSliderPos(d, IDC_LIGHT_SLIDER3, -30);
      Release(d, IDC_LIGHT_SLIDER1, 10);
      EXPECT_EQ(Block(d, IDC_EFFECT_PREVIEW, 23, 14), expected) << mode;
      driver.Click(&d, IDCANCEL);
    });
  }
}

TEST_F(LightDialogs, TheBevelOpensOnTheShorterSideAndPreviewsAtTheOverviewScale) {
  GreyPicture(40, 30, [](int, int) { return 100; });
  CButtonBevelDlg dialog;
  Run(dialog, [&](CDialog& d) {
    // The width slider tops out at 15 for this picture, whose shorter side is 30; it opens at 1.
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER1, TBM_GETRANGEMAX), 15);
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER1, TBM_GETPOS), 1);
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER2, TBM_GETPOS), 128);
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER3, TBM_GETPOS), 128);
    const CRect o = effectkit::RectInDialog(d, IDC_EFFECT_OVERVIEW);
    // The bevel's overview sits at (15, 15), unlike the light source's at (30, 30), with the
    // picture's 4 : 3 shape.
    EXPECT_EQ(o.TopLeft(), CPoint(15, 15));
    EXPECT_EQ(o.Height(), o.Width() * 30 / 40);
    SetSliderPos(d, IDC_LIGHT_SLIDER2, 255);
    SetSliderPos(d, IDC_LIGHT_SLIDER3, -255);
    Release(d, IDC_LIGHT_SLIDER1, 10);
    // `t` is the bevel width and `w` and `h` are the picture's size, all in overview pixels at the
    // dialog's own scale.
    const double s = CEffectDialog::OverviewScale(o.Width(), o.Height(), 40, 30);
    const int t = static_cast<int>(10 * s);
    const int w = static_cast<int>(40 * s);
    const int h = static_cast<int>(30 * s);
    // Left and bottom white, right and top black; the corner pixel goes left.
    const auto pixels = Block(d, IDC_EFFECT_OVERVIEW, o.Width(), o.Height());
    // The block is row-major at the overview's full width, while `w` and `h` may be smaller than
    // the rectangle.
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * o.Width() + x)]; };
    EXPECT_EQ(at(0, h - 1), RGB(255, 255, 255));
    // Half the bevel width in from the left lies within the left band, which must be white.
    EXPECT_EQ(at(t / 2, h / 2), RGB(255, 255, 255));
    EXPECT_EQ(at(w / 2, 0), RGB(0, 0, 0));
    // The centre is outside every band and keeps the picture's grey of 100.
    EXPECT_EQ(at(w / 2, h / 2), RGB(100, 100, 100));
    EXPECT_EQ(at(w / 2, h - 1), RGB(255, 255, 255));
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dialog.height, 10);
  EXPECT_EQ(dialog.horizontalLight, 255);
  EXPECT_EQ(dialog.verticalLight, -255);
}

// ---- Relief -------------------------------------------------------------------------------------------

TEST_F(LightDialogs, TheChocolateBarsDepthFollowsTheSmallerBlockSide) {
  GreyPicture(20, 20, [](int, int) { return 100; });
  CChocolateBarDlg dialog;
  Run(dialog, [&](CDialog& d) {
    // Before any change, the depth can reach 20, the picture's side.
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER3, TBM_GETRANGEMAX), 20);
    EXPECT_EQ(d.GetDlgItem(IDC_LIGHT_ECHO5)->GetWindowText(), "1分の１");
    driver.DragSlider(d.GetDlgItem(IDC_LIGHT_SLIDER1), {3});
    // With width 3 the smaller block side limits depth to 1, and the position is pulled down to
    // fit.
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER3, TBM_GETRANGEMAX), 1);
    EXPECT_EQ(d.SendDlgItemMessage(IDC_LIGHT_SLIDER3, TBM_GETPOS), 1);
    driver.Click(&d, IDC_FEED_VERTICAL);
    SetSliderPos(d, IDC_LIGHT_SLIDER5, 4);  // apart from the depth and the feed direction, both 1
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dialog.width, 3);
  // Length 40 and light shade 50 were never touched, so OK returns them as they opened.
  EXPECT_EQ(dialog.length, 40);
  EXPECT_EQ(dialog.depth, 1);
  EXPECT_EQ(dialog.lightShade, 50);
  EXPECT_EQ(dialog.feed, 4);
  EXPECT_EQ(dialog.feedDirection, 1);
}

TEST_F(LightDialogs, TheChocolatePreviewStaggersRowsFromMinusAWholeBlock) {
  // Feed 4, width 9: block rows start at -9, -7, -5, -3; columns valued by
  // their index show each block's mean. At depth 0 only each block's last
  // column is banded: light and shade -20 lighten it by 20.
  GreyPicture(20, 4, [](int x, int) { return x; });
  CChocolateBarDlg dialog;
  Run(dialog, [&](CDialog& d) {
    // The sliders here are length 3, depth 0, light and shade -20, and feed 4; the width of 9 is
    // released last, which computes the preview.
    SetSliderPos(d, IDC_LIGHT_SLIDER2, 3);
    SetSliderPos(d, IDC_LIGHT_SLIDER3, 0);
    SetSliderPos(d, IDC_LIGHT_SLIDER4, -20);
    SetSliderPos(d, IDC_LIGHT_SLIDER5, 4);
    Release(d, IDC_LIGHT_SLIDER1, 9);
    // Length 3: rows 0..2 from the top are block row 0, row 3 block row 1.
    const auto pixels = Block(d, IDC_EFFECT_PREVIEW, 20, 4);
    for (int y = 0; y < 4; ++y) {
      const int start = y < 3 ? -9 : -7;
      for (int x = 0; x < 20; ++x) {
        // `lo` is the left edge of x's block: x = 0 with start -9 gives 0, and x = 5 with start -7
        // gives -7 + 9 = 2.
        const int lo = start + ((x - start) / 9) * 9;
        const int first = lo < 0 ? 0 : lo;
        // Blocks are clipped to columns 0 to 19; block 2..10 has mean (2 + 10) / 2 = 6.
        const int last = lo + 8 < 19 ? lo + 8 : 19;
        const int mean = (first + last) / 2;
        // Only the block's last column, `lo + 8`, is lightened; a column past 19 never occurs.
        const int v = x == lo + 8 ? mean + 20 : mean;
        EXPECT_EQ(pixels[static_cast<std::size_t>(y * 20 + x)], RGB(v, v, v)) << x << "," << y;
      }
    }
    driver.Click(&d, IDCANCEL);
  });
}

TEST_F(LightDialogs, TheCylinderPreviewShadesAwayFromTheMiddleRowOrColumn) {
  GreyPicture(20, 10, [](int, int) { return 100; });
  CCylinderDlg dialog;
  Run(dialog, [&](CDialog& d) {
    // Slider 2 is the length (10), slider 3 the light (25) and slider 4 the shade (30), as OK's
    // values below confirm.
    SetSliderPos(d, IDC_LIGHT_SLIDER2, 10);
    SetSliderPos(d, IDC_LIGHT_SLIDER3, 25);
    SetSliderPos(d, IDC_LIGHT_SLIDER4, 30);
    Release(d, IDC_LIGHT_SLIDER1, 20);
    auto pixels = Block(d, IDC_EFFECT_PREVIEW, 20, 10);
    for (int y = 0; y < 10; ++y) {
      // The middle row 5 gets 100 + 25 = 125, and each row away loses 3: row 0 is 110.
      const int v = 125 - 3 * std::abs(y - 5);  // 縦: rows from the block's top
      EXPECT_EQ(pixels[static_cast<std::size_t>(y * 20 + 4)], RGB(v, v, v)) << y;
    }
    // 横 paints during the click, before any message is pumped.
    d.GetDlgItem(IDC_ROUNDING_HORIZONTAL)->SendMessage(BM_SETCHECK, BST_CHECKED);
    d.GetDlgItem(IDC_ROUNDING_VERTICAL)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
    // The radio states are set by hand and `BN_CLICKED` is sent synchronously, so the handler
    // repaints before the next read.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ROUNDING_HORIZONTAL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_ROUNDING_HORIZONTAL)->m_hWnd));
    pixels = Block(d, IDC_EFFECT_PREVIEW, 20, 10);
    for (int x = 0; x < 20; ++x) {
      // Rounding now runs across: column 10 is brightest at 125, and column 0 gives 95.
      const int v = 125 - 3 * std::abs(x - 10);
      EXPECT_EQ(pixels[static_cast<std::size_t>(2 * 20 + x)], RGB(v, v, v)) << x;
    }
    driver.Click(&d, IDOK);
  });
  // Horizontal rounding hands back 1, and the feed direction is left at 0.
  EXPECT_EQ(dialog.rounding, 1);
  EXPECT_EQ(dialog.feedDirection, 0);
  EXPECT_EQ(dialog.width, 20);
  EXPECT_EQ(dialog.length, 10);
  EXPECT_EQ(dialog.light, 25);
  EXPECT_EQ(dialog.shade, 30);
}

TEST_F(LightDialogs, TheTwillsPatternsMapToProfilesInTheGroupsOrder) {
  const int profiles[12] = {5, 4, 10, 9, 2, 3, 7, 8, 1, 6, 11, 12};
  for (int n = 0; n < 12; ++n) {
    EXPECT_EQ(CTwillDlg::ProfileOf(n), profiles[n]) << n;
    // Patterns 8 and 9 use a factor of 1/255; every other pattern uses 0.1.
    EXPECT_EQ(CTwillDlg::ShadeFactorOf(n), n == 8 || n == 9 ? 0.00392156862745098 : 0.1) << n;
  }
  GreyPicture(20, 20, [](int, int) { return 100; });
  // The radio ids are listed in pattern order, so a pattern's index is its button's place in this
  // list.
  const int order[12] = {IDC_TWILL_FROM_RIGHT, IDC_TWILL_FROM_LEFT, IDC_TWILL_FROM_TOP, IDC_TWILL_FROM_BOTTOM,
                         IDC_TWILL_SIDES1,     IDC_TWILL_SIDES2,    IDC_TWILL_ENDS1,    IDC_TWILL_ENDS2,
                         IDC_TWILL_KNIT1,      IDC_TWILL_KNIT2,     IDC_TWILL_DOME,     IDC_TWILL_PYRAMID};
  // These samples cover both modes: even n opens mode 0 and odd n opens mode 1.
  for (int n : {0, 3, 8, 9, 11}) {
    CTwillDlg dialog;
    dialog.mode = n % 2;
    Run(dialog, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), n % 2 == 0 ? "縦横組織" : "斜め組織");
      driver.Click(&d, order[n]);
      driver.Click(&d, IDOK);
    });
    // The pattern returned is the index of the clicked button, whatever mode's caption showed.
    EXPECT_EQ(dialog.pattern, n);
  }
}

TEST_F(LightDialogs, TheTwillPreviewIsTheEffectCountedFromTheTop) {
  // "上から" (profile -dy, dy upward) brightens the upper side of each cell
  // on screen; the preview lays its cells from its top row.
  GreyPicture(14, 14, [](int, int) { return 100; });
  CTwillDlg dialog;
  dialog.mode = 0;
  Run(dialog, [&](CDialog& d) {
    driver.Click(&d, IDC_TWILL_FROM_TOP);
    // Slider 2 at 0 and slider 3 at 50, with a width of 3, give the 5 per row step in the worked
    // values below.
    SetSliderPos(d, IDC_LIGHT_SLIDER2, 0);
    SetSliderPos(d, IDC_LIGHT_SLIDER3, 50);
    Release(d, IDC_LIGHT_SLIDER1, 3);
    const auto pixels = Block(d, IDC_EFFECT_PREVIEW, 14, 14);
    // The cell centred on row 6 from the top: its row 4 (2 above the centre)
    // is 100 + 2 x 5, its row 8 100 - 10.
    EXPECT_EQ(pixels[4 * 14 + 1], RGB(110, 110, 110));
    // Two rows below the centre the cell darkens by the same 10 it gained two rows above.
    EXPECT_EQ(pixels[8 * 14 + 1], RGB(90, 90, 90));
    driver.Click(&d, IDCANCEL);
  });
}

}  // namespace

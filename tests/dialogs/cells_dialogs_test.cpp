// The cell, facet and rank dialogs opened headless over pictures of their
// own: opening values, the couplings of the rank to the radius and of the
// apex to the block, the washi roughness range, and previews against worked
// values or against what OK applies.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/effects/cells_dlg.h"
#include "image/zn_image.h"
#include "res/effect_resource.h"
#include "res/effect_resource_cells.h"
#include "support/effect_kit.h"

namespace {

using effectkit::EffectDialogTest;

using effectkit::Varied;

struct SliderState {
  int lo, hi, pos;
  bool operator==(const SliderState&) const = default;
};
void PrintTo(const SliderState& s, std::ostream* os) { *os << s.lo << ".." << s.hi << " at " << s.pos; }

SliderState StateOf(CDialog& d, int id) {
  return {effectkit::SliderMin(d, id), effectkit::SliderMax(d, id), effectkit::SliderPos(d, id)};
}

class CellDialogs : public EffectDialogTest {
 protected:
  void Picture(int w, int h, const std::function<COLORREF(int, int)>& colour) {
    auto image = std::make_unique<CZnImage>(w, h, 0, 0, 0);
    effectkit::FillPixels(*image, colour);
    SetPicture(std::move(image));
  }
  // The preview of the whole picture (smaller than the preview frame).
  std::vector<COLORREF> Preview(CDialog& d) { return Block(d, IDC_EFFECT_PREVIEW, doc.image->width, doc.image->height); }
  // What `routine` makes of the document's picture, shown upright.
  std::vector<COLORREF> Applied(const std::function<void(CZnImage&)>& routine) {
    CZnImage copy(doc.image->width, doc.image->height);
    std::memcpy(copy.pixels, doc.image->pixels, static_cast<std::size_t>(copy.Stride()) * copy.height);
    copy.CopyPixelsToBase();
    routine(copy);
    return effectkit::UprightBlock(0, 0, copy.width, copy.height, [&](int x, int r) {
      const BYTE* p = copy.pixels + r * copy.Stride() + x * 3;
      return RGB(p[2], p[1], p[0]);
    });
  }
};

// ---- Opening values ------------------------------------------------------------------------------
struct OpeningCase {
  std::function<std::unique_ptr<CEffectDialog>()> make;
  const char* caption;
  std::vector<std::pair<int, SliderState>> sliders;
  int checked;  // the option checked at opening, 0 for none
};

TEST_F(CellDialogs, EachDialogOpensWithItsRangesPositionsAndOption) {
  Picture(40, 30, Varied);
  const std::vector<OpeningCase> cases = {
      {[] { return std::make_unique<CBeadsDlg>(); }, "ビーズ",
       {{1066, {3, 100, 10}}, {1067, {0, 255, 100}}, {1068, {0, 255, 100}}, {1069, {0, 50, 0}}}, IDC_BEADS_SINGLE},
      {[] { return std::make_unique<CCircleMosaicDlg>(); }, "円形", {{1066, {3, 100, 10}}, {1067, {0, 50, 0}}}, 0},
      {[] { return std::make_unique<CCrystalDlg>(); }, "結晶",
       {{1066, {3, 100, 10}}, {1067, {0, 255, 100}}, {1068, {0, 255, 100}}}, IDC_CRYSTAL_UP},
      {[] { return std::make_unique<CPaintingDlg>(); }, "絵画", {{1066, {1, 7, 3}}, {1067, {0, 48, 24}}}, 0},
      {[] { return std::make_unique<CGlassDlg>(); }, "ガラス効果", {{1066, {3, 30, 10}}, {1067, {3, 30, 10}}},
       IDC_GLASS_TRIANGLES},
      {[] { return std::make_unique<CSquarePyramidDlg>(); }, "四角錘",
       {{1066, {1, 50, 10}}, {1067, {1, 50, 10}}, {1068, {10, 30, 20}}, {1069, {10, 30, 20}}}, 0},
      {[] { return std::make_unique<CJapanesePaperDlg>(); }, "和紙",
       {{1066, {1, 7, 3}}, {1067, {0, 48, 24}}, {1068, {2, 4, 2}}}, 0},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.caption);
    auto dlg = c.make();
    Run(*dlg, [&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), c.caption);
      for (auto [id, state] : c.sliders) {
        EXPECT_EQ(StateOf(d, id), state) << id;
        // A hidden slider (the washi rank) is never drawn, so it echoes nothing.
        if (d.GetDlgItem(id)->IsWindowVisible()) {
          EXPECT_EQ(d.GetDlgItemText(id == 1069 ? 1061 : id - 11), std::to_string(state.pos)) << "echo of " << id;
        }
      }
      if (c.checked) {
        EXPECT_EQ(d.GetDlgItem(c.checked)->SendMessage(BM_GETCHECK), BST_CHECKED);
      }
      driver.Click(&d, IDOK);
    });
  }
}

TEST_F(CellDialogs, OkStoresTheSlidersAndOptions) {
  Picture(40, 30, Varied);
  // Every value apart from the others (light and shade open alike at 100,
  // squareness and layout at 0).
  CBeadsDlg beads;
  EXPECT_EQ(Run(beads, [&](CDialog& d) {
              effectkit::SetSliderPos(d, 1067, 120);
              effectkit::SetSliderPos(d, 1068, 70);
              effectkit::SetSliderPos(d, 1069, 3);
              driver.Click(&d, IDC_BEADS_DOUBLE);
              driver.Click(&d, IDOK);
            }),
            IDOK);
  EXPECT_EQ((std::vector<int>{beads.radius, beads.light, beads.shade, beads.squareness, beads.layout}),
            (std::vector<int>{10, 120, 70, 3, 1}));
  CCrystalDlg crystal;
  Run(crystal, [&](CDialog& d) {
    driver.Click(&d, IDC_CRYSTAL_DOWN);
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(crystal.direction, 1);
  CGlassDlg glass;
  Run(glass, [&](CDialog& d) {
    effectkit::SetSliderPos(d, 1066, 12);  // apart from the length's 10
    driver.Click(&d, IDC_GLASS_HEXAGONS);
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ((std::vector<int>{glass.width, glass.length, glass.shape}), (std::vector<int>{12, 10, 2}));
  // The hidden crystal options can never be clicked.
  CCrystalDlg hidden;
  Run(hidden, [&](CDialog& d) {
    EXPECT_FALSE(driver.Click(&d, IDC_CRYSTAL_TYPE1));
    EXPECT_FALSE(driver.Click(&d, IDC_CRYSTAL_TYPE4));
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(hidden.direction, 0);
}

// ---- Couplings ------------------------------------------------------------------------------------
TEST_F(CellDialogs, ReleasingTheRadiusPutsTheRankBackToTheMedianOfTheNewWindow) {
  Picture(40, 30, Varied);
  const std::vector<std::pair<int, SliderState>> releases = {
      {7, {0, 224, 112}}, {1, {0, 8, 4}}, {2, {0, 24, 12}}, {4, {0, 80, 40}}, {6, {0, 168, 84}}};
  CPaintingDlg painting;
  CJapanesePaperDlg washi;
  for (CEffectDialog* dlg : {static_cast<CEffectDialog*>(&painting), static_cast<CEffectDialog*>(&washi)}) {
    Run(*dlg, [&](CDialog& d) {
      for (auto [radius, rank] : releases) {
        driver.DragSlider(d.GetDlgItem(1066), {radius});
        EXPECT_EQ(StateOf(d, 1067), rank) << radius;
      }
      driver.Click(&d, IDOK);
    });
  }
  EXPECT_EQ(painting.radius, 6);
  EXPECT_EQ(painting.brightness, 84);
  EXPECT_EQ(washi.rank, 84);
}

TEST_F(CellDialogs, ARankLeftOutsideTheWindowByTheKeyboardShowsTheRegionUnfiltered) {
  Picture(40, 30, Varied);
  CPaintingDlg dlg;
  Run(dlg, [&](CDialog& d) {
    driver.PressKey(d.GetDlgItem(1066), VK_LEFT);
    driver.PressKey(d.GetDlgItem(1066), VK_LEFT);
    EXPECT_EQ(d.GetDlgItemText(1055), "1");
    EXPECT_EQ(StateOf(d, 1067), (SliderState{0, 48, 24}));
    driver.DragSlider(d.GetDlgItem(1067), {30});  // a repaint with rank 30 in a window of 9
    EXPECT_EQ(Preview(d), effectkit::UprightBlock(0, 0, 40, 30, Varied));
    driver.Click(&d, IDCANCEL);
  });
}

TEST_F(CellDialogs, ReleasingABlockSliderReRangesTheApexBesideIt) {
  Picture(40, 30, Varied);
  CSquarePyramidDlg dlg;
  Run(dlg, [&](CDialog& d) {
    driver.DragSlider(d.GetDlgItem(1066), {5});
    EXPECT_EQ(StateOf(d, 1068), (SliderState{5, 15, 15}));
    driver.DragSlider(d.GetDlgItem(1067), {40});
    EXPECT_EQ(StateOf(d, 1069), (SliderState{40, 120, 40}));
    driver.DragSlider(d.GetDlgItem(1069), {100});  // apart from the length
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ((std::vector<int>{dlg.width, dlg.length, dlg.apexX, dlg.apexY}), (std::vector<int>{5, 40, 15, 100}));
}

TEST_F(CellDialogs, WashiRoughnessRunsToATenthOfTheLargerSideAndNeverBelowTwo) {
  EXPECT_EQ(CJapanesePaperDlg::RoughnessTop(640, 480), 64);
  EXPECT_EQ(CJapanesePaperDlg::RoughnessTop(2000, 3000), 300);
  EXPECT_EQ(CJapanesePaperDlg::RoughnessTop(19, 12), 2);
  EXPECT_EQ(CJapanesePaperDlg::RoughnessTop(0, 0), 2);
  Picture(12, 64, Varied);
  CJapanesePaperDlg dlg;
  Run(dlg, [&](CDialog& d) {
    EXPECT_EQ(StateOf(d, 1068), (SliderState{2, 6, 2}));
    driver.Click(&d, IDOK);
  });
  EXPECT_EQ(dlg.roughness, 2);
}

// ---- Previews --------------------------------------------------------------------------------------
TEST_F(CellDialogs, PaintingAndPyramidPreviewsShowWhatOkApplies) {
  // The whole picture fits the preview frame, so the region is the picture.
  Picture(40, 30, Varied);
  CPaintingDlg painting;
  Run(painting, [&](CDialog& d) {
    EXPECT_EQ(Preview(d), Applied([](CZnImage& i) { i.PaintingRankFilter(3, 24); }));
    driver.Click(&d, IDCANCEL);
  });
  // The apex counted upward from the block's lowest row, in the preview as
  // in the effect: 7 and 5 of a block of 12 x 8 (block sliders 3 and 2, so
  // that no two sliders share a value).
  CSquarePyramidDlg pyramid;
  Run(pyramid, [&](CDialog& d) {
    driver.DragSlider(d.GetDlgItem(1066), {3});
    driver.DragSlider(d.GetDlgItem(1067), {2});
    driver.DragSlider(d.GetDlgItem(1068), {7});
    driver.DragSlider(d.GetDlgItem(1069), {5});
    EXPECT_EQ(Preview(d), Applied([](CZnImage& i) { i.SquarePyramid(12, 8, 7, 5); }));
    EXPECT_NE(Preview(d), Applied([](CZnImage& i) { i.SquarePyramid(12, 8, 7, 3); }));
    driver.Click(&d, IDCANCEL);
  });
}

TEST_F(CellDialogs, CircleMosaicPreviewLeavesBlackWhereASquareHasNoPixelInItsDisc) {
  // A region of 61 x 51 at radius 10: black at column 60 on rows 0 and
  // 30..40, and on row 50 at columns 10, 30 and 50.
  Picture(61, 51, [](int, int) { return RGB(90, 90, 90); });
  CCircleMosaicDlg dlg;
  Run(dlg, [&](CDialog& d) {
    const std::vector<COLORREF> shown = Preview(d);
    for (int y = 0; y < 51; ++y)
      for (int x = 0; x < 61; ++x) {
        const bool black = (x == 60 && (y == 0 || (y >= 30 && y <= 40))) || (y == 50 && (x == 10 || x == 30 || x == 50));
        ASSERT_EQ(shown[static_cast<std::size_t>(y * 61 + x)], black ? RGB(0, 0, 0) : RGB(90, 90, 90)) << x << "," << y;
      }
    driver.Click(&d, IDCANCEL);
  });
}

TEST_F(CellDialogs, CrystalWithFullLightAndNoShadeTurnsTheRegionWhite) {
  Picture(40, 30, Varied);
  CCrystalDlg dlg;
  Run(dlg, [&](CDialog& d) {
    driver.DragSlider(d.GetDlgItem(1067), {255});
    driver.DragSlider(d.GetDlgItem(1068), {0});
    EXPECT_EQ(Preview(d), std::vector<COLORREF>(40 * 30, RGB(255, 255, 255)));
    driver.Click(&d, IDC_CRYSTAL_DOWN);
    EXPECT_EQ(Preview(d), std::vector<COLORREF>(40 * 30, RGB(255, 255, 255)));
    driver.Click(&d, IDCANCEL);
  });
}

TEST_F(CellDialogs, GlassPreviewKeepsOneColourAndRepeatsItselfExactly) {
  Picture(40, 30, [](int, int) { return RGB(10, 150, 240); });
  CGlassDlg one;
  Run(one, [&](CDialog& d) {
    for (int shape : {IDC_GLASS_TRIANGLES, IDC_GLASS_RHOMBUSES, IDC_GLASS_HEXAGONS}) {
      driver.Click(&d, shape);
      EXPECT_EQ(Preview(d), std::vector<COLORREF>(40 * 30, RGB(10, 150, 240))) << shape;
    }
    driver.Click(&d, IDCANCEL);
  });
  Picture(6, 5, Varied);
  CGlassDlg tiny;
  Run(tiny, [&](CDialog& d) {
    driver.Click(&d, IDC_GLASS_HEXAGONS);
    const std::vector<COLORREF> first = Preview(d);
    driver.DragSlider(d.GetDlgItem(1066), {10});
    EXPECT_EQ(Preview(d), first);
    driver.Click(&d, IDCANCEL);
  });
}

TEST_F(CellDialogs, BeadsDoubleRepaintsWithTheRoundBeadsUnderneath) {
  Picture(40, 30, Varied);
  CBeadsDlg dlg;
  Run(dlg, [&](CDialog& d) {
    const std::vector<COLORREF> single = Preview(d);
    driver.Click(&d, IDC_BEADS_DOUBLE);
    const std::vector<COLORREF> twice = Preview(d);
    EXPECT_NE(twice, single);
    driver.Click(&d, IDC_BEADS_SINGLE);
    EXPECT_EQ(Preview(d), single);
    driver.Click(&d, IDCANCEL);
  });
}

TEST_F(CellDialogs, WashiPreviewOnATinyPictureIsTheSameOnEveryPaint) {
  Picture(9, 7, Varied);
  CJapanesePaperDlg dlg;
  Run(dlg, [&](CDialog& d) {
    const std::vector<COLORREF> first = Preview(d);
    driver.DragSlider(d.GetDlgItem(1068), {2});
    EXPECT_EQ(Preview(d), first);
    driver.Click(&d, IDCANCEL);
  });
}

}  // namespace

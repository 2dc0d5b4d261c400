// The cell, facet and rank dialogs opened headless over pictures of their
// own: opening values, the couplings of the rank to the radius and of the
// apex to the block, the washi roughness range, and previews against worked
// values or against what OK applies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

using effectkit::SetSliderPos;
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

// ---- Crystal types ---------------------------------------------------------------------------------
enum class CrystalType { Diamonds, Upward, Downward, Squares };

// The crystal preview of a w x h region (row by row from the top) worked out
// from the facet table: rows of centres with the first centre of each, the
// others every 2r to the right; each facet the mean of its whole square
// inside the region plus the light, less the shade per step of city-block
// distance, over its diamond d <= r or its whole square; later facets over
// earlier ones.
std::vector<COLORREF> CrystalModel(const std::vector<COLORREF>& region, int w, int h, int r, double light,
                                   double shade, CrystalType type) {
  const auto parity = [](int q) { return q % 2 == 0 ? 0 : 1; };
  std::vector<std::pair<int, int>> rows;  // (cy, first cx)
  if (type == CrystalType::Diamonds) {
    for (int cy = 0; cy < h + 2 * r; cy += r) rows.push_back({cy, parity(cy / r) * r});
  } else if (type == CrystalType::Squares) {
    for (int cy = 0; cy < h + 2 * r; cy += 2 * r) rows.push_back({cy, r / 2});
  } else {
    for (int cy = -r; cy < h + 2 * r; cy += 2 * r) rows.push_back({cy, -(parity(cy / (2 * r)) + 1) * r});
    if (type == CrystalType::Upward) {
      for (int cy = -r; cy < h + 2 * r; cy += r) rows.push_back({cy, -parity(cy / (2 * r)) * r});
    } else {
      for (int cy = h + 2 * r - h % r - 1; cy >= -r; cy -= r) rows.push_back({cy, -parity(cy / (2 * r)) * r});
    }
  }
  const auto inside = [&](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h; };
  std::vector<COLORREF> out = region;
  for (auto [cy, first] : rows)
    for (int cx = first; cx < w + 2 * r; cx += 2 * r) {
      long sum[3] = {0, 0, 0};
      long n = 0;
      for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
          if (!inside(x, y)) continue;
          const COLORREF c = region[static_cast<std::size_t>(y * w + x)];
          sum[0] += GetRValue(c);
          sum[1] += GetGValue(c);
          sum[2] += GetBValue(c);
          ++n;
        }
      for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
          const int d = std::abs(x - cx) + std::abs(y - cy);
          if (!inside(x, y) || (type != CrystalType::Squares && d > r)) continue;
          int v[3];
          for (int c = 0; c < 3; ++c) {
            const double mean = n > 0 ? static_cast<double>(sum[c]) / static_cast<double>(n) : 0.0;
            v[c] = std::clamp(static_cast<int>((mean + light) - shade * d), 0, 255);
          }
          out[static_cast<std::size_t>(y * w + x)] = RGB(v[0], v[1], v[2]);
        }
    }
  return out;
}

// The option buttons of the crystal dialog checked by code for one type, the
// others cleared (the hidden ones cannot be clicked).
void CheckCrystalType(CDialog& d, CrystalType type) {
  const int buttons[] = {IDC_CRYSTAL_TYPE1, IDC_CRYSTAL_UP, IDC_CRYSTAL_DOWN, IDC_CRYSTAL_TYPE4};
  for (int i = 0; i < 4; ++i) d.CheckDlgButton(buttons[i], i == static_cast<int>(type) ? BST_CHECKED : BST_UNCHECKED);
}

TEST_F(CellDialogs, EachCrystalTypePaintsItsLattice) {
  struct Case {
    int w, h, radius, light, shade;  // slider positions; the shade a tenth per step
  };
  const std::vector<Case> cases = {
      // Regions smaller than one facet's square, then larger ones; light and
      // shade at the ends (clamped to 0 and 255) and between.
      {1, 1, 3, 20, 37},    {2, 5, 3, 20, 37},   {6, 4, 3, 0, 13},      {8, 3, 4, 120, 255},
      {23, 17, 3, 20, 37},  {31, 26, 5, 200, 255}, {17, 29, 4, 5, 0},
  };
  for (const Case& c : cases) {
    Picture(c.w, c.h, Varied);
    const std::vector<COLORREF> region = effectkit::UprightBlock(0, 0, c.w, c.h, Varied);
    CCrystalDlg dlg;
    Run(dlg, [&](CDialog& d) {
      SetSliderPos(d, 1066, c.radius);
      SetSliderPos(d, 1067, c.light);
      SetSliderPos(d, 1068, c.shade);
      for (CrystalType type :
           {CrystalType::Diamonds, CrystalType::Upward, CrystalType::Downward, CrystalType::Squares}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " r " << c.radius << " type "
                                          << static_cast<int>(type));
        CheckCrystalType(d, type);
        Repaint(d);
        EXPECT_EQ(Preview(d), CrystalModel(region, c.w, c.h, c.radius, c.light, c.shade * 0.1, type));
      }
      driver.Click(&d, IDCANCEL);
    });
  }
}

TEST_F(CellDialogs, TheHiddenCrystalTypesShowWhenCheckedAndStayHiddenAndDisabled) {
  Picture(23, 17, Varied);
  const std::vector<COLORREF> region = effectkit::UprightBlock(0, 0, 23, 17, Varied);
  const auto model = [&](CrystalType type) { return CrystalModel(region, 23, 17, 10, 100, 10.0, type); };
  CCrystalDlg dlg;
  Run(dlg, [&](CDialog& d) {
    for (int id : {IDC_CRYSTAL_TYPE1, IDC_CRYSTAL_TYPE4}) {
      EXPECT_FALSE(effectkit::Visible(d, id)) << id;
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    EXPECT_EQ(Preview(d), model(CrystalType::Upward));
    // タイプ１ is a group of its own: checked beside 上向き, it paints first and
    // 上向き, tested after it, paints over it.
    d.CheckDlgButton(IDC_CRYSTAL_TYPE1, BST_CHECKED);
    Repaint(d);
    EXPECT_EQ(Preview(d), model(CrystalType::Upward));
    d.CheckDlgButton(IDC_CRYSTAL_UP, BST_UNCHECKED);
    Repaint(d);
    EXPECT_EQ(Preview(d), model(CrystalType::Diamonds));
    // タイプ４ is tested last, so it shows over タイプ１.
    d.CheckDlgButton(IDC_CRYSTAL_TYPE4, BST_CHECKED);
    Repaint(d);
    EXPECT_EQ(Preview(d), model(CrystalType::Squares));
    EXPECT_NE(model(CrystalType::Squares), model(CrystalType::Diamonds));
    for (int id : {IDC_CRYSTAL_TYPE1, IDC_CRYSTAL_TYPE4}) {
      EXPECT_FALSE(effectkit::Visible(d, id)) << id;
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    driver.Click(&d, IDOK);
  });
  // タイプ４ is the third button of the group that 上向き starts.
  EXPECT_EQ(dlg.direction, 2);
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

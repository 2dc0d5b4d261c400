// The photomosaic: grid sizes, materials and their means, matching with its
// tie rule, the five orientation schemes, and the two commands with their
// dialogs, built from small generated pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../app/shell_fixture.h"
#include "res/editor_resource.h"
#include "support/bmp_pixels.h"

namespace {

using shelltest::ShellTest;

// Channel 2 is red because pixels are stored blue, green, red, the order the nearest-material test
// fills in by hand.
BYTE RedAt(const CZnImage& im, int x, int row) { return PlaneByte(im.pixels, im.width, x, row, 2); }

// The C run-time generator, written out here: seed 0, then
// state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
struct Lcg {
  std::uint32_t state = 0;
  int Next() {
    // From state 0 the first step gives 2531011, and 2531011 >> 16 is 38, the first draw checked
    // at the end of the schemes test.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

class MosaicTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    // The trailing slash lets each name in fileNames be appended directly to the folder.
    doc->sourceFolder = materials.path().string() + "/";
  }

  void SetPicture(int width, int height, BmpColor c) {
    // The document holds a raw pointer, so the old picture is deleted before being replaced by a
    // solid one.
    delete doc->image;
    doc->image = new CZnImage(width, height, c.r, c.g, c.b);
  }

  // Which quadrant of cell (j, i) (tile side 20) is white: 0 top-left,
  // 1 top-right, 2 bottom-right, 3 bottom-left; -1 when not exactly one.
  int WhiteQuadrant(int j, int i) const {
    const CZnImage& im = *doc->image;
    const int x = j * 20, row = i * 20;
    // Probes sit at quadrant centres. Because stored rows count from the bottom, row + 15 lies in
    // the upper half, so probe 0 at (x + 5, row + 15) is the top-left quadrant.
    const int probes[4][2] = {{x + 5, row + 15}, {x + 15, row + 15}, {x + 15, row + 5}, {x + 5, row + 5}};
    int found = -1;
    for (int q = 0; q < 4; ++q) {
      if (RedAt(im, probes[q][0], probes[q][1]) == 255) {
        // A second white probe means the cell is not a single turned material, which is reported
        // as -1.
        if (found >= 0) return -1;
        found = q;
      }
    }
    return found;
  }

  // Checks the frame is enabled again, has its caption back and that no wait cursor is left
  // counted after a command.
  void ExpectFrameGivenBack() {
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_NE(frame->GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(lumareth::ui::WaitCursorCount(), 0);
  }

  TempDir materials{"lumareth-materials"};
};

TEST_F(MosaicTest, TheGridFollowsTheLongerSideAndWholeTiles) {
  struct Case {
    int w, h, mosaic, tile, columns, rows;
  };
  // The longer side is scaled to the mosaic size and each side keeps only whole tiles. For 4000 x
  // 3000 at 3000 the picture becomes 3000 x 2250, giving 100 and 75 tiles of 30. For 100 x 1 at
  // 1000 it becomes 1000 x 10, which is too low for a 200 tile, so there are 0 rows.
  const Case cases[] = {
      {4000, 3000, 3000, 30, 100, 75}, {3000, 4000, 3000, 30, 75, 100}, {3000, 3000, 3000, 30, 100, 100},
      {4000, 3000, 1000, 200, 5, 3},   {400, 300, 1000, 200, 5, 3},     {100, 1, 1000, 200, 5, 0},
      {1, 100, 1000, 200, 0, 5},
  };
  for (const Case& c : cases) {
    delete doc->image;
    doc->image = new CZnImage();
    doc->image->width = c.w;  // the grid needs only the size
    doc->image->height = c.h;
    doc->mosaicSize = c.mosaic;
    doc->tileSize = c.tile;
    EXPECT_EQ(doc->MosaicGrid(), CSize(c.columns, c.rows)) << c.w << "x" << c.h;
  }
  // The image was given sizes without pixels; zeroing them leaves it describing an empty picture
  // for whatever runs after the test.
  doc->image->width = doc->image->height = 0;
}

TEST_F(MosaicTest, MaterialsAreCutScaledAndMatchedByTheirMeans) {
  // Two materials of mean grey 100 with different halves, a black one, and
  // a name that no longer loads.
  WriteBytes(materials.file("m0.bmp"), MakeBmp24(80, 40, [](int x, int) {  // wide: its centred square
    return x < 20 || x >= 60 ? BmpColor{255, 255, 255} : x < 40 ? BmpColor{200, 200, 200} : BmpColor{0, 0, 0};
  }));
  WriteBytes(materials.file("m1.bmp"), MakeBmp24(40, 80, [](int, int y) {  // tall: its top square
    return y < 20 ? BmpColor{0, 0, 0} : y < 40 ? BmpColor{200, 200, 200} : BmpColor{255, 255, 255};
  }));
  WriteBytes(materials.file("m2.bmp"), MakeBmp24(40, 40, [](int, int) { return BmpColor{0, 0, 0}; }));
  doc->fileNames = {"m0.bmp", "m1.bmp", "m2.bmp", "gone.bmp"};
  // A 40 x 20 picture scaled to 80 gives 80 x 40, that is 4 x 2 cells of 20, each of mean 100,
  // which ties m0 and m1 at distance 0.
  SetPicture(40, 20, {100, 100, 100});
  doc->mosaicSize = 80;
  doc->tileSize = 20;
  ASSERT_TRUE(doc->BuildMosaicUpright());
  EXPECT_EQ(doc->meanRed, std::vector<BYTE>({100, 100, 0, 0}));
  EXPECT_EQ(doc->meanGreen, std::vector<BYTE>({100, 100, 0, 0}));
  EXPECT_EQ(doc->meanBlue, std::vector<BYTE>({100, 100, 0, 0}));
  // Only the three materials that loaded were written, so the counter is 3 and file 3 holds m2,
  // cut down to the 20-pixel tile.
  EXPECT_EQ(GetProfileInt("counter", "kv_temp_file", -1), 3);
  CZnImage black;
  black.LoadSnapshot(doc->GetMaterialFileName(3));
  EXPECT_EQ(black.width, 20);
  EXPECT_EQ(black.GetMeanRed() + black.GetMeanGreen() + black.GetMeanBlue(), 0);

  const CZnImage& im = *doc->image;
  ASSERT_EQ(im.width, 80);
  ASSERT_EQ(im.height, 40);
  // m0 shows 200 on its left half; m1 shows 200 on its bottom half (stored
  // rows count from the bottom). Equal distances: the first listed where
  // column + row is even, the last where it is odd.
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 4; ++j) {
      const int x = j * 20, row = i * 20;
      const bool first = (i + j) % 2 == 0;
      if (first) {
        EXPECT_EQ(RedAt(im, x + 5, row + 10), 200) << j << "," << i;
        EXPECT_EQ(RedAt(im, x + 15, row + 10), 0) << j << "," << i;
      } else {
        EXPECT_EQ(RedAt(im, x + 10, row + 5), 200) << j << "," << i;
        EXPECT_EQ(RedAt(im, x + 10, row + 15), 0) << j << "," << i;
      }
    }
  }
}

TEST_F(MosaicTest, EachCellTakesTheNearestMaterial) {
  // Each column's colour lies within a few tens of one material and far from the rest, so the
  // expected index is clear-cut; for example (120, 130, 110) is 0, 10 and 10 away from c3's grey.
  const BmpColor colours[] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {120, 120, 120}};
  for (int k = 0; k < 4; ++k)
    WriteBytes(materials.file("c" + std::to_string(k) + ".bmp"),
               MakeBmp24(30, 30, [&](int, int) { return colours[k]; }));
  doc->fileNames = {"c0.bmp", "c1.bmp", "c2.bmp", "c3.bmp"};
  // Four columns of 10 x 20, each close to another material.
  const BmpColor near[] = {{120, 130, 110}, {200, 30, 40}, {0, 0, 200}, {40, 220, 0}};
  delete doc->image;
  doc->image = new CZnImage(40, 20);
  for (int r = 0; r < 20; ++r)
    for (int x = 0; x < 40; ++x) {
      // Rows are addressed through Stride(), since a stored row may be wider than 3 x width bytes;
      // channels are written blue, green, red.
      BYTE* p = doc->image->pixels + r * doc->image->Stride() + x * 3;
      p[0] = near[x / 10].b;
      p[1] = near[x / 10].g;
      p[2] = near[x / 10].r;
    }
  doc->mosaicSize = 40;
  // A 40-wide picture at mosaic size 40 keeps its scale, so tiles of 10 give the 4 x 2 cells.
  doc->tileSize = 10;  // 4 x 2 cells
  ASSERT_TRUE(doc->BuildMosaicUpright());
  const int expected[] = {3, 0, 2, 1};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(RedAt(*doc->image, j * 10 + 5, i * 10 + 5), colours[expected[j]].r) << j << "," << i;
}

TEST_F(MosaicTest, TheFiveSchemesTurnTheTilesAsTheirTablesSay) {
  // The material's top-left quadrant is white; its mean is the picture's.
  WriteBytes(materials.file("arrow.bmp"), MakeBmp24(40, 40, [](int x, int y) {
               return x < 20 && y < 20 ? BmpColor{255, 255, 255} : BmpColor{0, 0, 200};
             }));
  WriteBytes(materials.file("green.bmp"), MakeBmp24(40, 40, [](int, int) { return BmpColor{0, 255, 0}; }));
  doc->fileNames = {"green.bmp", "arrow.bmp"};
  doc->mosaicSize = 80;
  doc->tileSize = 20;
  // Quadrant of the white corner per quarter turn: upright top-left, top
  // facing right top-right, upside down bottom-right, top facing left
  // bottom-left.
  using Turn = std::function<int(int j, int i, Lcg& lcg)>;
  // Scheme 1 turns even cells right and scheme 2 turns even cells left. Scheme 3 cycles by row and
  // column parity. Scheme 4 takes one draw per cell in the loop's order, rows outer and columns
  // inner, and uses the draw modulo 4 as the turn.
  const std::vector<std::pair<int, Turn>> schemes = {
      {0, [](int, int, Lcg&) { return 0; }},
      {1, [](int j, int i, Lcg&) { return (i + j) % 2 == 0 ? 1 : 0; }},
      {2, [](int j, int i, Lcg&) { return (i + j) % 2 == 0 ? 3 : 0; }},
      {3, [](int j, int i, Lcg&) { return i % 2 == 1 ? (j % 2 == 1 ? 0 : 3) : (j % 2 == 1 ? 1 : 2); }},
      {4, [](int, int, Lcg& lcg) { return lcg.Next() % 4; }},
  };
  std::vector<BYTE> firstRandom;
  for (const auto& [scheme, turn] : schemes) {
    SetPicture(40, 20, {63, 63, 213});
    bool built = false;
    switch (scheme) {
      case 0: built = doc->BuildMosaicUpright(); break;
      case 1: built = doc->BuildMosaicUpRight(); break;
      case 2: built = doc->BuildMosaicUpLeft(); break;
      case 3: built = doc->BuildMosaicRotating(); break;
      default: built = doc->BuildMosaicRandom(); break;
    }
    ASSERT_TRUE(built) << scheme;
    // A fresh generator per scheme matches the build, which the identical second random build
    // shows also restarts from seed 0.
    Lcg lcg;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_EQ(WhiteQuadrant(j, i), turn(j, i, lcg)) << scheme << ": " << j << "," << i;
    if (scheme == 4) {
      firstRandom.assign(doc->image->pixels, doc->image->pixels + doc->image->PlaneSize());
      SetPicture(40, 20, {63, 63, 213});
      ASSERT_TRUE(doc->BuildMosaicRandom());
      EXPECT_EQ(std::vector<BYTE>(doc->image->pixels, doc->image->pixels + doc->image->PlaneSize()), firstRandom);
    }
  }
  // The first four draws of the generator: 38, 7719, 21238, 2437.
  Lcg lcg;
  EXPECT_EQ(lcg.Next(), 38);
  EXPECT_EQ(lcg.Next(), 7719);
}

// The sliders show mosaicSize / 1000 and tileSize / 10, so the defaults 3000 and 30 appear as 3
// and 3. OK turns 7 into 7000 and the clamped 20 into 200, and Cancel leaves the sizes untouched.
TEST_F(MosaicTest, TheConditionsDialogSetsTheSizesOnlyOnOk) {
  int shownFinal = 0, shownMaterial = 0;
  driver->OnNextModal([&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "条件設定");
    auto* final = static_cast<CSliderCtrl*>(d.GetDlgItem(IDC_MOSAIC_FINAL_SIZE));
    auto* material = static_cast<CSliderCtrl*>(d.GetDlgItem(IDC_MOSAIC_MATERIAL_SIZE));
    shownFinal = final->GetPos();
    shownMaterial = material->GetPos();
    EXPECT_EQ(final->GetRangeMin(), 1);
    EXPECT_EQ(final->GetRangeMax(), 10);
    EXPECT_EQ(material->GetRangeMin(), 2);
    EXPECT_EQ(material->GetRangeMax(), 20);
    final->SetPos(7);
    material->SetPos(25);  // clamped to 20
    driver->Click(&d, IDOK);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_MOSAIC_CONDITIONS));
  EXPECT_EQ(shownFinal, 3);
  EXPECT_EQ(shownMaterial, 3);
  EXPECT_EQ(doc->mosaicSize, 7000);
  EXPECT_EQ(doc->tileSize, 200);
  driver->OnNextModal([&](CDialog& d) {
    static_cast<CSliderCtrl*>(d.GetDlgItem(IDC_MOSAIC_FINAL_SIZE))->SetPos(1);
    driver->Click(&d, IDCANCEL);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_MOSAIC_CONDITIONS));
  EXPECT_EQ(doc->mosaicSize, 7000);
}

TEST_F(MosaicTest, TheCommandNeedsTwoNamesAndAlwaysGivesTheFrameBack) {
  WriteBytes(materials.file("arrow.bmp"), MakeBmp24(40, 40, [](int x, int y) {
               return x < 20 && y < 20 ? BmpColor{255, 255, 255} : BmpColor{0, 0, 200};
             }));
  WriteBytes(materials.file("green.bmp"), MakeBmp24(40, 40, [](int, int) { return BmpColor{0, 255, 0}; }));
  SetPicture(40, 20, {63, 63, 213});
  doc->mosaicSize = 80;
  doc->tileSize = 20;
  doc->fileNames = {"arrow.bmp"};
  // With a single material name the command is refused outright, before any dialog is shown.
  EXPECT_FALSE(frame->ExecuteCommand(ID_MOSAIC_EXECUTE));
  doc->fileNames = {"green.bmp", "arrow.bmp"};

  // Cancel: nothing is built.
  bool captionWhileOpen = true, enabledWhileOpen = true;
  driver->OnNextModal([&](CDialog& d) {
    EXPECT_EQ(d.GetWindowText(), "素材の設定");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_MOSAIC_UPRIGHT), 1u);
    // While the materials dialog is open the frame loses its caption and is disabled; both are
    // checked again after the dialog closes.
    captionWhileOpen = (frame->GetStyle() & WS_CAPTION) != 0;
    enabledWhileOpen = frame->IsWindowEnabled() != FALSE;
    driver->Click(&d, IDCANCEL);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_MOSAIC_EXECUTE));
  EXPECT_FALSE(captionWhileOpen);
  EXPECT_FALSE(enabledWhileOpen);
  EXPECT_EQ(doc->image->width, 40);
  ExpectFrameGivenBack();

  // The rotating scheme through the dialog.
  driver->OnNextModal([&](CDialog& d) {
    driver->Click(&d, IDC_MOSAIC_ROTATING);
    driver->Click(&d, IDOK);
  });
  ASSERT_TRUE(frame->ExecuteCommand(ID_MOSAIC_EXECUTE));
  ASSERT_EQ(doc->image->width, 80);
  // These are the rotating table's values for the top-left 2 x 2 cells: (0,0) gives 2, (1,0) gives
  // 1, (0,1) gives 3 and (1,1) gives 0.
  EXPECT_EQ(WhiteQuadrant(0, 0), 2);
  EXPECT_EQ(WhiteQuadrant(1, 0), 1);
  EXPECT_EQ(WhiteQuadrant(0, 1), 3);
  EXPECT_EQ(WhiteQuadrant(1, 1), 0);
  EXPECT_EQ(doc->historyTop, -1) << "the mosaic is not committed";
  ExpectFrameGivenBack();
}

TEST_F(MosaicTest, AnEmptyGridOrAFailedStepLeavesThePicture) {
  WriteBytes(materials.file("a.bmp"), MakeBmp24(40, 40, [](int, int) { return BmpColor{1, 2, 3}; }));
  WriteBytes(materials.file("b.bmp"), MakeBmp24(40, 40, [](int, int) { return BmpColor{4, 5, 6}; }));
  doc->fileNames = {"a.bmp", "b.bmp"};
  auto runUpright = [&] {
    driver->OnNextModal([&](CDialog& d) { driver->Click(&d, IDOK); });
    ASSERT_TRUE(frame->ExecuteCommand(ID_MOSAIC_EXECUTE));
  };
  // A panorama too low for one whole tile.
  SetPicture(100, 1, {9, 9, 9});
  doc->mosaicSize = 1000;
  doc->tileSize = 200;
  runUpright();
  EXPECT_EQ(doc->image->width, 100);
  EXPECT_EQ(doc->image->height, 1);
  ExpectFrameGivenBack();

  // A material file that cannot be written.
  SetPicture(40, 20, {9, 9, 9});
  doc->mosaicSize = 80;
  doc->tileSize = 20;
  // A directory under material 1's name makes writing that material fail; it is removed after the
  // run so the working folder can be cleaned up.
  std::filesystem::create_directory(doc->GetMaterialFileName(1));
  runUpright();
  std::filesystem::remove(doc->GetMaterialFileName(1));
  EXPECT_EQ(driver->messageBoxes().Texts(), std::vector<std::string>({"ファイルを保存できませんでした。"}));
  EXPECT_EQ(doc->image->width, 40);
  EXPECT_EQ(RedAt(*doc->image, 0, 0), 9);
  ExpectFrameGivenBack();
}

}  // namespace

// The photomosaic: the current picture rebuilt as a grid of square tiles cut
// from the photographs of the source list, each cell taking the photograph
// whose mean colour is nearest to the part of the picture it covers.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/editor_dialogs.h"
#include "document/editor_support.h"
#include "document/tessaly_doc.h"
#include "platform/base/crt_random.h"
#include "platform/base/profile.h"
#include "platform/base/progress.h"
#include "res/editor_resource.h"

using lumareth::editor::FrameBusy;
using lumareth::editor::ShowStringMessage;

namespace {

constexpr const char* kMosaicProgressText = "処理しています。";

class WaitCursor {
 public:
  WaitCursor() { ::BeginWaitCursor(); }
  ~WaitCursor() { ::EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// A failure of one stage of the build, with the message it is reported by.
struct MosaicFailure {
  UINT message;
};

}  // namespace

void CTessalyDoc::OnMosaicConditions() {
  CMosaicConditionDlg dialog;
  dialog.finalSize = mosaicSize / 1000;
  dialog.materialSize = tileSize / 10;
  if (dialog.DoModal() != IDOK) return;
  mosaicSize = dialog.finalSize * 1000;
  tileSize = dialog.materialSize * 10;
}

void CTessalyDoc::OnUpdateMosaicExecute(CCmdUI* pCmdUI) { pCmdUI->Enable(fileNames.size() >= 2); }

void CTessalyDoc::OnMosaicExecute() {
  if (!image) return;
  // The frame comes back enabled and with its caption on every way out.
  FrameBusy frame(true, false);
  CMosaicMaterialDlg dialog;
  dialog.orientation = 0;
  if (dialog.DoModal() == IDOK) {
    WaitCursor wait;
    switch (dialog.orientation) {
      case 0: BuildMosaicUpright(); break;
      case 1: BuildMosaicUpRight(); break;
      case 2: BuildMosaicUpLeft(); break;
      case 3: BuildMosaicRotating(); break;
      case 4: BuildMosaicRandom(); break;
      default: break;
    }
  }
  ShowEditorView(4, true);
}

void CTessalyDoc::BuildMosaicMaterials() {
  meanRed.clear();
  meanGreen.clear();
  meanBlue.clear();
  for (std::size_t i = 0; i < fileNames.size(); ++i) {
    const int index = static_cast<int>(i);
    ProgressStep();
    CZnImage tile;
    if (tile.LoadFile(sourceFolder + fileNames[i]) && tile.pixels && tile.width > 0 && tile.height > 0) {
      if (tile.width > tile.height)
        tile.CropToSquare(tile.height);
      else if (tile.height > tile.width)
        tile.CropToSquare(tile.width);
      tile.Resize(tileSize, tileSize);
    } else {
      // A photograph that no longer loads gives a black tile, so that every
      // other material keeps the index of its name.
      tile.AllocatePixels(tileSize, tileSize);
    }
    tile.SaveSnapshot(GetMaterialFileName(index));
    if (GetProfileInt("counter", "kv_temp_file", 0) < index) WriteProfileInt("counter", "kv_temp_file", index);
    meanRed.push_back(static_cast<BYTE>(tile.GetMeanRed()));
    meanGreen.push_back(static_cast<BYTE>(tile.GetMeanGreen()));
    meanBlue.push_back(static_cast<BYTE>(tile.GetMeanBlue()));
  }
}

CSize CTessalyDoc::MosaicGrid() const {
  if (!image || image->width <= 0 || image->height <= 0 || tileSize <= 0) return CSize(0, 0);
  const int w = image->width, h = image->height;
  int targetWidth, targetHeight;
  if (w > h) {
    targetWidth = mosaicSize;
    targetHeight = static_cast<int>(static_cast<double>(h) / w * mosaicSize);
  } else {
    targetHeight = mosaicSize;
    targetWidth = static_cast<int>(static_cast<double>(w) / h * mosaicSize);
  }
  return CSize(targetWidth / tileSize, targetHeight / tileSize);
}

bool CTessalyDoc::BuildMosaicUpright() { return BuildMosaic(0); }
bool CTessalyDoc::BuildMosaicUpRight() { return BuildMosaic(1); }
bool CTessalyDoc::BuildMosaicUpLeft() { return BuildMosaic(2); }
bool CTessalyDoc::BuildMosaicRotating() { return BuildMosaic(3); }
bool CTessalyDoc::BuildMosaicRandom() { return BuildMosaic(4); }

bool CTessalyDoc::BuildMosaic(int scheme) {
  if (!image || !image->pixels || fileNames.empty()) return false;
  const CSize grid = MosaicGrid();
  const int columns = grid.cx, rows = grid.cy;
  // A picture too narrow for one whole tile gives no grid: nothing is built
  // and the picture stays.
  if (columns <= 0 || rows <= 0) return false;
  const int n = static_cast<int>(fileNames.size());
  const int side = tileSize;

  ProgressSink& progress = Progress();
  progress.ShowProgress();
  progress.SetProgressText(kMosaicProgressText);
  progress.SetProgressRange(0, n * side + columns * rows * 2);

  try {
    // Each cell as one pixel holding the mean colour of what it covers. The
    // picture itself stays untouched until the mosaic is whole.
    CZnImage cells(image->width, image->height);
    std::memcpy(cells.pixels, image->pixels, image->PlaneSize());
    cells.Resize(columns, rows);

    try {
      BuildMosaicMaterials();
    } catch (const std::exception&) {
      throw MosaicFailure{IDS_FILE_SAVE_FAILED};
    }

    std::vector<int> choice(static_cast<std::size_t>(columns) * rows, 0);
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < columns; ++j) {
        ProgressStep();
        const int r = cells.GetRed(j, i), g = cells.GetGreen(j, i), b = cells.GetBlue(j, i);
        int best = 768;
        int& chosen = choice[static_cast<std::size_t>(i) * columns + j];
        for (int k = 0; k < n; ++k) {
          const std::size_t kk = static_cast<std::size_t>(k);
          const int d = std::abs(meanBlue[kk] - b) + std::abs(meanGreen[kk] - g) + std::abs(meanRed[kk] - r);
          if (d < best) {
            chosen = k;
            best = d;
          } else if (d == best && (i + j) % 2 == 1) {
            chosen = k;
          }
        }
      }
    }

    CZnImage mosaic;
    mosaic.AllocatePixels(columns * side, rows * side);
    if (scheme == 4) CrtSrand(0);
    try {
      for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
          ProgressStep();
          const std::string path = GetMaterialFileName(choice[static_cast<std::size_t>(i) * columns + j]);
          const int x = j * side, row = i * side;
          const bool iOdd = i % 2 == 1, jOdd = j % 2 == 1, sumOdd = (i + j) % 2 == 1;
          int turn = 0;  // quarter turns clockwise: 0 upright, 1 top right, 2 upside down, 3 top left
          switch (scheme) {
            case 1: turn = sumOdd ? 0 : 1; break;
            case 2: turn = sumOdd ? 0 : 3; break;
            case 3: turn = iOdd ? (jOdd ? 0 : 3) : (jOdd ? 1 : 2); break;
            case 4: turn = CrtRand() % 4; break;
            default: turn = 0; break;
          }
          switch (turn) {
            case 1: mosaic.PasteTileRotated90(x, row, side, path); break;
            case 2: mosaic.PasteTileRotated180(x, row, side, path); break;
            case 3: mosaic.PasteTileRotated270(x, row, side, path); break;
            default: mosaic.PasteTile(x, row, side, path); break;
          }
        }
      }
    } catch (const std::exception&) {
      throw MosaicFailure{IDS_FILE_OPEN_FAILED};
    }

    image->AllocatePixels(mosaic.width, mosaic.height);
    std::memcpy(image->pixels, mosaic.pixels, mosaic.PlaneSize());
    return true;
  } catch (const MosaicFailure& failure) {
    ShowStringMessage(failure.message);
    return false;
  }
}

/*
 * Runs the three polygon-tile dialogs. `mode` picks the caption and the tiling from two parallel
 * tables, and the side slider repaints on release. Each preview copies the region into a buffer,
 * paints the chosen tiling with the live side length, and writes the result back.
 */
#include "dialogs/effects/polygon_tile_dlg.h"

#include <cstdint>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/tiles.h"
#include "res/effect_templates_tiles.h"

namespace {

// Both tables are indexed by `mode` 0..2, so their orders must stay in step.
const char* const kCaptions[3] = {"正三角形", "ひし形", "正六角形"};
const lumareth::effects::PolygonTiling kTilings[3] = {lumareth::effects::PolygonTiling::Triangles,
                                                      lumareth::effects::PolygonTiling::Rhombuses,
                                                      lumareth::effects::PolygonTiling::Hexagons};

}  // namespace

CPolygonTileDlg::CPolygonTileDlg(CWnd* pParent) : CEffectDialog(PolygonTileTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_POLYGON_SIDE, IDC_POLYGON_SIDE_ECHO);
  BindReleaseRepaint({IDC_POLYGON_SIDE});
}

void CPolygonTileDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_POLYGON_SIDE, sideSlider);
  DDX_Control(pDX, IDC_POLYGON_SIDE_ECHO, sideEcho);
  DDX_Slider(pDX, IDC_POLYGON_SIDE, sideLength);
}

BOOL CPolygonTileDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // The range 5..100 is redrawn at once and the start is 20; OK stores the position in sideLength.
  sideSlider.SetRange(5, 100, TRUE);
  sideSlider.SetPos(20);
  if (mode >= 0 && mode <= 2) SetWindowText(kCaptions[mode]);
  return TRUE;
}

// The effect's own tiling on the region, the lattice laid from its top-left
// corner downward.
void CPolygonTileDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  // A mode outside 0..2 or an unusable area leaves the region unprocessed.
  if (mode < 0 || mode > 2 || !lumareth::effects::PreviewAreaValid(w, h)) return;
  const std::vector<BYTE> captured = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  std::vector<BYTE> output = captured;
  // The grid pairs the captured pixels as input with the output copy as destination.
  const lumareth::effects::TileGrid grid = lumareth::effects::PreviewBufferGrid(captured.data(), output.data(), w, h);
  lumareth::effects::PaintPolygonTiles(grid, SliderPos(IDC_POLYGON_SIDE), kTilings[mode], [](int) {});
  lumareth::effects::WritePreviewBuffer(*target, output, w, h);
}

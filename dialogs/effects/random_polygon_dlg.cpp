/*
 * Sets up the random triangle or quadrilateral dialog and previews the effect. OnInitDialog sets
 * the caption from `mode` and the fineness slider from the range the caller stored. On each
 * repaint, RunPreview turns the slider into a cell grid scaled to the preview frame, caps the grid
 * at the area's pixels and paints polygons over a copy of the area.
 */
#include "dialogs/effects/random_polygon_dlg.h"

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/tiles.h"
#include "res/effect_templates_tiles.h"

CRandomPolygonDlg::CRandomPolygonDlg(CWnd* pParent)
    : CEffectDialog(RandomPolygonTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_RANDOM_FINENESS, IDC_RANDOM_FINENESS_ECHO);
  BindReleaseRepaint({IDC_RANDOM_FINENESS});
}

void CRandomPolygonDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_RANDOM_FINENESS_ECHO, finenessEcho);
  DDX_Control(pDX, IDC_RANDOM_FINENESS, finenessSlider);
  DDX_Slider(pDX, IDC_RANDOM_FINENESS, fineness);
}

BOOL CRandomPolygonDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  if (mode == 0) SetWindowText("ランダムな三角形");
  if (mode == 1) SetWindowText("ランダムな四角形");
  finenessSlider.SetRange(finenessMin, finenessMax, TRUE);
  // Starts in the middle of the range, rounded down: a range of 10..51 starts at 30.
  finenessSlider.SetPos((finenessMax + finenessMin) / 2);
  finenessEcho.SetWindowText(std::to_string(finenessSlider.GetPos()));
  return TRUE;
}

CSize CRandomPolygonDlg::PreviewGrid(int pw, int f, int imageWidth, int imageHeight) {
  if (imageWidth <= 0) return CSize(0, 0);
  // Example: a 200-pixel frame, slider 40 and an 800x600 image give 200*40/800 = 10 columns and
  // 10*600/800 = 7 rows (7.5 truncated), so cells on the frame keep their width on the picture.
  const std::int64_t columns = static_cast<std::int64_t>(pw) * f / imageWidth;
  const std::int64_t rows = columns * imageHeight / imageWidth;
  return CSize(static_cast<int>(columns), static_cast<int>(rows));
}

void CRandomPolygonDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  if (mode < 0 || mode > 1 || !lumareth::effects::PreviewAreaValid(w, h)) return;
  CSize cells = PreviewGrid(PreviewFrameSize().cx, SliderPos(IDC_RANDOM_FINENESS), imageWidth, imageHeight);
  // More cells than pixels only add empty ones (and a very tall picture
  // would ask for millions of them).
  if (cells.cx > w) cells.cx = w;
  if (cells.cy > h) cells.cy = h;
  const std::vector<BYTE> captured = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  // The output starts as the captured pixels, so anything the polygons leave untouched keeps its
  // source colour.
  std::vector<BYTE> output = captured;
  const lumareth::effects::TileGrid grid = lumareth::effects::PreviewBufferGrid(captured.data(), output.data(), w, h);
  lumareth::effects::PaintRandomPolygons(grid, cells.cx, cells.cy, mode == 0, [] {});
  lumareth::effects::WritePreviewBuffer(*target, output, w, h);
}

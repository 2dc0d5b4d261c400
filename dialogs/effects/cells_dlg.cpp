/*
 * Implements the cell, facet and rank dialogs. Each constructor binds slider echoes and repaint
 * triggers. OnInitDialog sets ranges and starting positions, and DoDataExchange copies the control
 * positions into the public values. RunPreview reads the live slider positions and runs the effect
 * routine from a packed copy of the region into a second copy, which PreviewPlanes then writes to
 * the target. The painting and washi dialogs re-rank their rank slider when the radius slider is
 * released, and the pyramid dialog re-ranges its apex sliders when a block slider is released. The
 * pyramid preview also reverses the region's rows around the painting.
 */
#include "dialogs/effects/cells_dlg.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/cells.h"
#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "res/effect_templates_cells.h"

using lumareth::effects::CellPlane;

namespace {

// The plane points into `buffer` without owning it, so the buffer must outlive the plane and hold
// w * h * 3 bytes. Rows are packed with no padding, so the stride is w * 3; for example, w = 10
// gives a stride of 30.
CellPlane BufferPlane(std::vector<BYTE>& buffer, int w, int h) {
  return {buffer.data(), w, h, static_cast<std::size_t>(w) * 3};
}

// The region read into a buffer, `paint` run from it into a copy of it, and
// the copy written to the target. Nothing is written for an unusable area.
template <class Paint>
void PreviewPlanes(CDC* source, CDC* target, int w, int h, Paint paint) {
  // Both DCs must be present and the area usable; otherwise the target keeps whatever it showed.
  if (!source || !target || !lumareth::effects::PreviewAreaValid(w, h)) return;
  std::vector<BYTE> in = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  // `out` starts as a copy of the input, so any pixel the paint routine does not write keeps the
  // region's own colour.
  std::vector<BYTE> out = in;
  paint(BufferPlane(in, w, h), BufferPlane(out, w, h));
  lumareth::effects::WritePreviewBuffer(*target, out, w, h);
}

// The region's crystal facets on one of the lattices.
void PreviewFacets(CDC* source, CDC* target, int r, double light, double shade, int w, int h,
                   lumareth::effects::FacetLattice lattice) {
  // A radius below 1 returns before anything is read, so the target is not written.
  if (r < 1) return;
  PreviewPlanes(source, target, w, h, [&](const CellPlane& in, const CellPlane& out) {
    lumareth::effects::PaintCrystal(in, out, r, light, shade, lattice, nullptr);
  });
}

// The rank put back to the median of the window of the radius slider's
// position: range 0..(2r + 1)² − 1, position (2r + 1)² / 2.
void ResetRankSlider(CWnd& dialog, int radiusId, int rankId) {
  // For example, r = 3 gives n = 49, a range of 0..48 and position 24. These match the starting
  // values OnInitDialog gives the painting and washi rank sliders. The minimum is set without a
  // redraw, and the maximum redraws the slider once both ends are in place.
  const int r = static_cast<int>(dialog.SendDlgItemMessage(radiusId, TBM_GETPOS));
  const int n = (2 * r + 1) * (2 * r + 1);
  dialog.SendDlgItemMessage(rankId, TBM_SETRANGEMIN, FALSE, 0);
  dialog.SendDlgItemMessage(rankId, TBM_SETRANGEMAX, TRUE, n - 1);
  dialog.SendDlgItemMessage(rankId, TBM_SETPOS, TRUE, n / 2);
}

}  // namespace

// ---- Beads ---------------------------------------------------------------------------------------
CBeadsDlg::CBeadsDlg(CWnd* pParent) : CEffectDialog(BeadsTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1);
  BindSliderEcho(IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2);
  BindSliderEcho(IDC_CELLS_SLIDER3, IDC_CELLS_ECHO3);
  BindSliderEcho(IDC_CELLS_SLIDER4, IDC_CELLS_ECHO4);
  // Moving a slider only updates its echo; the preview is recomputed when the slider is released
  // or an option button is clicked.
  BindReleaseRepaint({IDC_CELLS_SLIDER1, IDC_CELLS_SLIDER2, IDC_CELLS_SLIDER3, IDC_CELLS_SLIDER4});
  BindClickRepaint({IDC_BEADS_SINGLE, IDC_BEADS_DOUBLE});
}

void CBeadsDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_CELLS_SLIDER1, radius);
  DDX_Slider(pDX, IDC_CELLS_SLIDER2, light);
  DDX_Slider(pDX, IDC_CELLS_SLIDER3, shade);
  DDX_Slider(pDX, IDC_CELLS_SLIDER4, squareness);
  // DDX_Radio numbers the buttons from IDC_BEADS_SINGLE, so `layout` gets the index of the checked
  // button.
  DDX_Radio(pDX, IDC_BEADS_SINGLE, layout);
}

BOOL CBeadsDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetSlider(IDC_CELLS_SLIDER1, 3, 100, 10);
  SetSlider(IDC_CELLS_SLIDER2, 0, 255, 100);
  SetSlider(IDC_CELLS_SLIDER3, 0, 255, 100);
  SetSlider(IDC_CELLS_SLIDER4, 0, 50, 0);
  // Single is checked on opening, so `layout` is 0 unless the user changes it.
  CheckRadioButton(IDC_BEADS_SINGLE, IDC_BEADS_DOUBLE, IDC_BEADS_SINGLE);
  return TRUE;
}

void CBeadsDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  // The preview reads the controls directly rather than the public fields, which are filled only
  // by data exchange.
  const int r = SliderPos(IDC_CELLS_SLIDER1);
  if (r < 1) return;
  const double lightAmount = SliderPos(IDC_CELLS_SLIDER2);
  // The shade slider counts tenths: position 100 gives a fall-off of 10.0, while the light
  // position is passed unscaled.
  const double fallOff = SliderPos(IDC_CELLS_SLIDER3) * 0.1;
  const int q = SliderPos(IDC_CELLS_SLIDER4);
  // Double being checked is what turns on the second, underneath layer.
  const bool underneath = IsChecked(IDC_BEADS_DOUBLE);
  PreviewPlanes(source, target, w, h, [&](const CellPlane& in, const CellPlane& out) {
    lumareth::effects::PaintBeads(in, out, r, lightAmount, fallOff, q, underneath, nullptr);
  });
}

// ---- Circle mosaic -------------------------------------------------------------------------------
CCircleMosaicDlg::CCircleMosaicDlg(CWnd* pParent)
    : CEffectDialog(CircleMosaicTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1);
  BindSliderEcho(IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2);
  BindReleaseRepaint({IDC_CELLS_SLIDER1, IDC_CELLS_SLIDER2});
}

void CCircleMosaicDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_CELLS_SLIDER1, radius);
  DDX_Slider(pDX, IDC_CELLS_SLIDER2, squareness);
}

BOOL CCircleMosaicDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetSlider(IDC_CELLS_SLIDER1, 3, 100, 10);
  SetSlider(IDC_CELLS_SLIDER2, 0, 50, 0);
  return TRUE;
}

void CCircleMosaicDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int r = SliderPos(IDC_CELLS_SLIDER1);
  if (r < 1) return;
  // The squareness position is passed through unscaled; the slider's range is 0..50.
  const int q = SliderPos(IDC_CELLS_SLIDER2);
  // The preview's lattice: squares on the rows 0, 2r, ..., discs on r, 3r, ...
  PreviewPlanes(source, target, w, h, [&](const CellPlane& in, const CellPlane& out) {
    lumareth::effects::PaintCircleMosaic(in, out, r, q, 0, r, nullptr);
  });
}

// ---- Crystal -------------------------------------------------------------------------------------
CCrystalDlg::CCrystalDlg(CWnd* pParent) : CEffectDialog(CrystalTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1);
  BindSliderEcho(IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2);
  BindSliderEcho(IDC_CELLS_SLIDER3, IDC_CELLS_ECHO3);
  BindReleaseRepaint({IDC_CELLS_SLIDER1, IDC_CELLS_SLIDER2, IDC_CELLS_SLIDER3});
  // The hidden type buttons are bound too, so checking one of them from code and clicking repaints
  // like the visible options.
  BindClickRepaint({IDC_CRYSTAL_TYPE1, IDC_CRYSTAL_UP, IDC_CRYSTAL_DOWN, IDC_CRYSTAL_TYPE4});
}

void CCrystalDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_CELLS_SLIDER1, radius);
  DDX_Slider(pDX, IDC_CELLS_SLIDER2, light);
  DDX_Slider(pDX, IDC_CELLS_SLIDER3, shade);
  // The radio group starts at IDC_CRYSTAL_UP, so IDC_CRYSTAL_TYPE1 is not counted by `direction`.
  DDX_Radio(pDX, IDC_CRYSTAL_UP, direction);
}

BOOL CCrystalDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetSlider(IDC_CELLS_SLIDER1, 3, 100, 10);
  SetSlider(IDC_CELLS_SLIDER2, 0, 255, 100);
  SetSlider(IDC_CELLS_SLIDER3, 0, 255, 100);
  CheckRadioButton(IDC_CRYSTAL_UP, IDC_CRYSTAL_TYPE4, IDC_CRYSTAL_UP);
  return TRUE;
}

void CCrystalDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  using Routine = void (CCrystalDlg::*)(CDC*, CDC*, int, double, double, int, int);
  // The table pairs each option button with the member routine that previews it. The loop below
  // calls every routine whose button is checked, in table order.
  static constexpr std::pair<int, Routine> kRoutines[] = {
      {IDC_CRYSTAL_TYPE1, &CCrystalDlg::PreviewDiamonds},
      {IDC_CRYSTAL_UP, &CCrystalDlg::PreviewUpward},
      {IDC_CRYSTAL_DOWN, &CCrystalDlg::PreviewDownward},
      {IDC_CRYSTAL_TYPE4, &CCrystalDlg::PreviewSquares},
  };
  for (const auto& [button, routine] : kRoutines) {
    if (!IsChecked(button)) continue;
    // The values are read again for each checked option. Shade is scaled to tenths (100 gives
    // 10.0) and light is passed as its position.
    const double shade = SliderPos(IDC_CELLS_SLIDER3) * 0.1;
    const double light = SliderPos(IDC_CELLS_SLIDER2);
    const int r = SliderPos(IDC_CELLS_SLIDER1);
    (this->*routine)(source, target, r, light, shade, w, h);
  }
}

void CCrystalDlg::PreviewDiamonds(CDC* source, CDC* target, int radius, double light, double shade, int width,
                                  int height) {
  // One layer of diamonds over the whole region.
  PreviewFacets(source, target, radius, light, shade, width, height, lumareth::effects::FacetLattice::Diamonds);
}

// The region's rows count downward, the picture's upward: 上向き paints its
// second layer from the region's top row down, as the effect does from the
// picture's top.
void CCrystalDlg::PreviewUpward(CDC* source, CDC* target, int radius, double light, double shade, int width,
                                int height) {
  PreviewFacets(source, target, radius, light, shade, width, height, lumareth::effects::FacetLattice::SecondRising);
}

void CCrystalDlg::PreviewDownward(CDC* source, CDC* target, int radius, double light, double shade, int width,
                                  int height) {
  PreviewFacets(source, target, radius, light, shade, width, height, lumareth::effects::FacetLattice::SecondFalling);
}

void CCrystalDlg::PreviewSquares(CDC* source, CDC* target, int radius, double light, double shade, int width,
                                 int height) {
  // One layer of squares over the whole region.
  PreviewFacets(source, target, radius, light, shade, width, height, lumareth::effects::FacetLattice::Squares);
}

// ---- Painting ------------------------------------------------------------------------------------
CPaintingDlg::CPaintingDlg(CWnd* pParent) : CEffectDialog(PaintingTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1);
  BindSliderEcho(IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2);
  // The radius slider gets its own release handler instead of BindReleaseRepaint, so releasing it
  // also re-ranks the rank slider. The rank slider only repaints.
  OnNotifyId(IDC_CELLS_SLIDER1, NM_RELEASEDCAPTURE, &CPaintingDlg::OnRadiusReleased);
  BindReleaseRepaint({IDC_CELLS_SLIDER2});
}

void CPaintingDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_CELLS_SLIDER1, radius);
  DDX_Slider(pDX, IDC_CELLS_SLIDER2, brightness);
}

BOOL CPaintingDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // Radius 3 means a 7 x 7 window of 49 pixels, so the rank range 0..48 starts at the median 24.
  SetSlider(IDC_CELLS_SLIDER1, 1, 7, 3);
  SetSlider(IDC_CELLS_SLIDER2, 0, 48, 24);
  return TRUE;
}

void CPaintingDlg::OnRadiusReleased(NMHDR*, LRESULT* pResult) {
  // For example, releasing the radius at 1 sets the rank to 0..8 at position 4, and releasing it
  // at 7 sets it to 0..224 at position 112.
  RequestRepaint();
  ResetRankSlider(*this, IDC_CELLS_SLIDER1, IDC_CELLS_SLIDER2);
  // The result is written only when the caller supplies a place for it.
  if (pResult) *pResult = 0;
}

void CPaintingDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int r = SliderPos(IDC_CELLS_SLIDER1);
  const int k = SliderPos(IDC_CELLS_SLIDER2);
  // A rank outside the window (the radius moved by keyboard) leaves the
  // region unprocessed, as the effect leaves the picture.
  PreviewPlanes(source, target, w, h, [&](const CellPlane& in, const CellPlane& out) {
    lumareth::effects::RankFilter(in, out, r, k, nullptr);
  });
}

// ---- Glass ---------------------------------------------------------------------------------------
CGlassDlg::CGlassDlg(CWnd* pParent) : CEffectDialog(GlassTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1);
  BindSliderEcho(IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2);
  BindReleaseRepaint({IDC_CELLS_SLIDER1, IDC_CELLS_SLIDER2});
  BindClickRepaint({IDC_GLASS_TRIANGLES, IDC_GLASS_RHOMBUSES, IDC_GLASS_HEXAGONS});
}

void CGlassDlg::DoDataExchange(CDataExchange* pDX) {
  // Slider 1 is the width and slider 2 the length, matching cw and ch in the preview.
  DDX_Slider(pDX, IDC_CELLS_SLIDER2, length);
  DDX_Slider(pDX, IDC_CELLS_SLIDER1, width);
  DDX_Radio(pDX, IDC_GLASS_TRIANGLES, shape);
}

BOOL CGlassDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetSlider(IDC_CELLS_SLIDER1, 3, 30, 10);
  SetSlider(IDC_CELLS_SLIDER2, 3, 30, 10);
  CheckRadioButton(IDC_GLASS_TRIANGLES, IDC_GLASS_HEXAGONS, IDC_GLASS_TRIANGLES);
  return TRUE;
}

void CGlassDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  using lumareth::effects::GlassShape;
  const int ch = SliderPos(IDC_CELLS_SLIDER2);
  const int cw = SliderPos(IDC_CELLS_SLIDER1);
  // With no shape button checked, the preview returns without writing the target.
  GlassShape shape;
  if (IsChecked(IDC_GLASS_TRIANGLES)) {
    shape = GlassShape::Triangles;
  } else if (IsChecked(IDC_GLASS_RHOMBUSES)) {
    shape = GlassShape::Rhombuses;
  } else if (IsChecked(IDC_GLASS_HEXAGONS)) {
    shape = GlassShape::Hexagons;
  } else {
    return;
  }
  PreviewPlanes(source, target, w, h, [&](const CellPlane& in, const CellPlane& out) {
    lumareth::effects::PaintGlass(in, out, shape, cw, ch, nullptr);
  });
}

// ---- Square pyramid ------------------------------------------------------------------------------
namespace {

// These are the only options in this file that are not default: they list the buttons, the sliders
// and the preview and overview controls to disable while a preview runs, and set disableDialog.
EffectFrameOptions PyramidOptions() {
  EffectFrameOptions options;
  options.disableDuringPreview = {IDCANCEL,          IDOK,
                                  IDC_CELLS_SLIDER1, IDC_CELLS_SLIDER2,
                                  IDC_CELLS_SLIDER3, IDC_CELLS_SLIDER4,
                                  IDC_EFFECT_PREVIEW, IDC_EFFECT_OVERVIEW};
  options.disableDialog = true;
  return options;
}

// The rows of a w x h buffer in the opposite order.
std::vector<BYTE> RowsReversed(const std::vector<BYTE>& buffer, int w, int h) {
  // Row y of w * 3 bytes goes to row h - 1 - y; with h = 4, rows 0 and 3 swap, as do rows 1 and 2.
  // Applying this twice gives back the original order. The buffer must hold w * h * 3 bytes.
  const std::size_t row = static_cast<std::size_t>(w) * 3;
  std::vector<BYTE> out(buffer.size());
  for (int y = 0; y < h; ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(h - 1 - y) * row, buffer.data() + static_cast<std::size_t>(y) * row,
                row);
  return out;
}

}  // namespace

CSquarePyramidDlg::CSquarePyramidDlg(CWnd* pParent)
    : CEffectDialog(SquarePyramidTemplate(), PyramidOptions(), pParent) {
  BindSliderEcho(IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1);
  BindSliderEcho(IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2);
  BindSliderEcho(IDC_CELLS_SLIDER3, IDC_CELLS_ECHO3);
  BindSliderEcho(IDC_CELLS_SLIDER4, IDC_CELLS_ECHO4);
  // Both block sliders share one handler, since either change moves the range of its apex slider.
  OnNotifyId(IDC_CELLS_SLIDER1, NM_RELEASEDCAPTURE, &CSquarePyramidDlg::OnBlockSliderReleased);
  OnNotifyId(IDC_CELLS_SLIDER2, NM_RELEASEDCAPTURE, &CSquarePyramidDlg::OnBlockSliderReleased);
  BindReleaseRepaint({IDC_CELLS_SLIDER3, IDC_CELLS_SLIDER4});
}

void CSquarePyramidDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_CELLS_SLIDER1, width);
  DDX_Slider(pDX, IDC_CELLS_SLIDER2, length);
  DDX_Slider(pDX, IDC_CELLS_SLIDER3, apexX);
  DDX_Slider(pDX, IDC_CELLS_SLIDER4, apexY);
}

BOOL CSquarePyramidDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetSlider(IDC_CELLS_SLIDER1, 1, 50, 10);
  SetSlider(IDC_CELLS_SLIDER2, 1, 50, 10);
  // The block sliders must be positioned first, because CoupleApexSliders reads them. With both at
  // 10, the apex ranges become 10..30, and the positions of 20 set next fall in the middle of
  // them.
  CoupleApexSliders();
  SendDlgItemMessage(IDC_CELLS_SLIDER3, TBM_SETPOS, TRUE, 20);
  SendDlgItemMessage(IDC_CELLS_SLIDER4, TBM_SETPOS, TRUE, 20);
  return TRUE;
}

void CSquarePyramidDlg::CoupleApexSliders() {
  // The apex stays in the middle half of the block (four times the slider).
  const int across = SliderPos(IDC_CELLS_SLIDER1);
  const int along = SliderPos(IDC_CELLS_SLIDER2);
  for (auto [id, size] : {std::pair{IDC_CELLS_SLIDER3, across}, std::pair{IDC_CELLS_SLIDER4, along}}) {
    // The position is read before re-ranging so that the clamp below works from the user's value.
    // For example, 20 with a new size of 5 (range 5..15) becomes 15.
    const int pos = SliderPos(id);
    SendDlgItemMessage(id, TBM_SETRANGEMIN, FALSE, size);
    SendDlgItemMessage(id, TBM_SETRANGEMAX, TRUE, 3 * size);
    // A position outside the new range goes to its nearest end.
    SendDlgItemMessage(id, TBM_SETPOS, TRUE, std::clamp(pos, size, 3 * size));
  }
}

void CSquarePyramidDlg::OnBlockSliderReleased(NMHDR*, LRESULT* pResult) {
  CoupleApexSliders();
  RequestRepaint();
  if (pResult) *pResult = 0;
}

void CSquarePyramidDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  // The block sides are four times the slider positions: 10 gives 40 pixels.
  const int a = 4 * SliderPos(IDC_CELLS_SLIDER1);
  const int b = 4 * SliderPos(IDC_CELLS_SLIDER2);
  const int ax = SliderPos(IDC_CELLS_SLIDER3);
  const int ay = SliderPos(IDC_CELLS_SLIDER4);
  if (!source || !target || !lumareth::effects::PreviewAreaValid(w, h)) return;
  std::vector<BYTE> in = RowsReversed(lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h), w, h);
  std::vector<BYTE> out = in;
  lumareth::effects::PaintPyramids(BufferPlane(in, w, h), BufferPlane(out, w, h), a, b, ax, ay, nullptr);
  // Reversing the output again puts its rows back in the region's order before it is written.
  lumareth::effects::WritePreviewBuffer(*target, RowsReversed(out, w, h), w, h);
}

// ---- Washi paper ---------------------------------------------------------------------------------
CJapanesePaperDlg::CJapanesePaperDlg(CWnd* pParent)
    : CEffectDialog(JapanesePaperTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_CELLS_SLIDER1, IDC_CELLS_ECHO1);
  BindSliderEcho(IDC_CELLS_SLIDER2, IDC_CELLS_ECHO2);
  BindSliderEcho(IDC_CELLS_SLIDER3, IDC_CELLS_ECHO3);
  OnNotifyId(IDC_CELLS_SLIDER1, NM_RELEASEDCAPTURE, &CJapanesePaperDlg::OnRadiusReleased);
  BindReleaseRepaint({IDC_CELLS_SLIDER2, IDC_CELLS_SLIDER3});
}

void CJapanesePaperDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_CELLS_SLIDER1, radius);
  DDX_Slider(pDX, IDC_CELLS_SLIDER2, rank);
  DDX_Slider(pDX, IDC_CELLS_SLIDER3, roughness);
}

int CJapanesePaperDlg::RoughnessTop(int width, int height) {
  // For example, a 640 x 480 picture gives 64, and a 15 x 8 picture gives 1, which is raised to 2.
  const int m = (height < width ? width : height) / 10;
  return m < 2 ? 2 : m;
}

BOOL CJapanesePaperDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetSlider(IDC_CELLS_SLIDER1, 1, 7, 3);
  SetSlider(IDC_CELLS_SLIDER2, 0, 48, 24);
  const CZnImage* image = Image();
  // With no picture the range is 2..2.
  const int top = image ? RoughnessTop(image->width, image->height) : 2;
  // The slider starts at a tenth of the top, never below 2: a top of 64 starts it at 6, and a top
  // of 2 starts it at 2.
  SetSlider(IDC_CELLS_SLIDER3, 2, top, std::max(2, top / 10));
  return TRUE;
}

void CJapanesePaperDlg::OnRadiusReleased(NMHDR*, LRESULT* pResult) {
  RequestRepaint();
  // The same handling as the painting dialog: repaint, then the rank slider gets the new window's
  // range and median.
  ResetRankSlider(*this, IDC_CELLS_SLIDER1, IDC_CELLS_SLIDER2);
  if (pResult) *pResult = 0;
}

void CJapanesePaperDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int r = SliderPos(IDC_CELLS_SLIDER1);
  const int k = SliderPos(IDC_CELLS_SLIDER2);
  const int a = SliderPos(IDC_CELLS_SLIDER3);
  PreviewPlanes(source, target, w, h, [&](const CellPlane& in, const CellPlane& out) {
    // The grain: every pixel from a random neighbour, then the rank filter
    // over the grain (or the grain alone for a rank outside the window).
    std::vector<BYTE> grain(in.data, in.data + in.stride * static_cast<std::size_t>(h));
    const CellPlane grained = BufferPlane(grain, w, h);
    // Roughness below 1 skips the scatter and leaves the grain an exact copy of the region.
    if (a >= 1)
      lumareth::effects::ScatterUniform(
          h, w, a,
          [&](int row, int col, int srcRow, int srcCol) { std::memcpy(grained.At(col, row), in.At(srcCol, srcRow), 3); },
          [](int) {});
    // The grain and `out` are both w * h * 3 bytes, so the fallback copy fills `out` exactly.
    if (!lumareth::effects::RankFilter(grained, out, r, k, nullptr))
      std::memcpy(out.data, grain.data(), grain.size());
  });
}

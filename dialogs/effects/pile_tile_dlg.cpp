/*
 * Configures one dialog for twelve pile and tile effects. The mode table gives the caption and
 * each of the three sliders' label, range and start. OnInitDialog applies the entry for `mode` and
 * hides any slider whose label is null. Slider releases and gloss-button clicks repaint.
 * RunPreview builds a RunPlan from the mode, the gloss button and the live slider positions, and
 * Render paints the runs into a copy of the region.
 */
#include "dialogs/effects/pile_tile_dlg.h"

#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "res/effect_templates_sprays.h"

using namespace lumareth::effects;

namespace {

// Each entry is label, minimum, maximum and start; kShade and kTileShade differ only in the
// minimum, 0 against 1.
constexpr CPileTileDlg::Slider kLength{"長さ", 2, 100, 10};
constexpr CPileTileDlg::Slider kShade{"明暗", 0, 255, 100};
// The piles' third slider has no label, so OnInitDialog hides it, though its range and start are
// still set on the hidden control.
constexpr CPileTileDlg::Slider kHiddenThickness{nullptr, 1, 255, 100};
constexpr CPileTileDlg::Slider kTileShade{"明暗", 1, 255, 100};
constexpr CPileTileDlg::Slider kWidth{"幅", 2, 100, 10};
constexpr CPileTileDlg::Slider kHeight{"高さ", 2, 100, 10};

// Indexed by `mode`: 0..3 piles, 4..7 random tiles, 8..11 brightness piles, each group ordered
// left to right, right to left, top to bottom, bottom to top, which PreviewPlan reads as mode % 4.
// The vertical tiles list height before width, so slider 1 always holds the extent along the runs'
// direction.
const CPileTileDlg::Mode kModes[CPileTileDlg::kModeCount] = {
    {"パイル（左から右へ）", {kLength, kShade, kHiddenThickness}},
    {"パイル（右から左へ）", {kLength, kShade, kHiddenThickness}},
    {"パイル（上から下へ）", {kLength, kShade, kHiddenThickness}},
    {"パイル（下から上へ）", {kLength, kShade, kHiddenThickness}},
    {"ランダムタイル（左から右へ）", {kWidth, kHeight, kTileShade}},
    {"ランダムタイル（右から左へ）", {kWidth, kHeight, kTileShade}},
    {"ランダムタイル（上から下へ）", {kHeight, kWidth, kTileShade}},
    {"ランダムタイル（下から上へ）", {kHeight, kWidth, kTileShade}},
    {"明るさパイル（左から右へ）", {kLength, kShade, kHiddenThickness}},
    {"明るさパイル（右から左へ）", {kLength, kShade, kHiddenThickness}},
    {"明るさパイル（上から下へ）", {kLength, kShade, kHiddenThickness}},
    {"明るさパイル（下から上へ）", {kLength, kShade, kHiddenThickness}},
};

const int kSliderIds[3] = {IDC_PILE_SLIDER1, IDC_PILE_SLIDER2, IDC_PILE_SLIDER3};
const int kEchoIds[3] = {IDC_PILE_ECHO1, IDC_PILE_ECHO2, IDC_PILE_ECHO3};
const int kLabelIds[3] = {IDC_PILE_LABEL1, IDC_PILE_LABEL2, IDC_PILE_LABEL3};

// Tile modes read the second slider as thickness and the third as the shading step.
bool IsTileMode(int mode) { return mode >= 4 && mode <= 7; }

}  // namespace

std::span<const CPileTileDlg::Mode> CPileTileDlg::Modes() { return kModes; }

CPileTileDlg::CPileTileDlg(CWnd* pParent) : CEffectDialog(PileTileTemplate(), EffectFrameOptions{}, pParent) {
  for (int i = 0; i < 3; ++i) BindSliderEcho(kSliderIds[i], kEchoIds[i]);
  BindReleaseRepaint({IDC_PILE_SLIDER1, IDC_PILE_SLIDER2, IDC_PILE_SLIDER3});
  BindClickRepaint({IDC_PILE_GLOSS_ON, IDC_PILE_GLOSS_OFF});
}

void CPileTileDlg::DoDataExchange(CDataExchange* pDX) {
  for (int i = 0; i < 3; ++i) {
    DDX_Control(pDX, kLabelIds[i], labels[i]);
    DDX_Control(pDX, kEchoIds[i], echoes[i]);
    DDX_Control(pDX, kSliderIds[i], sliders[i]);
  }
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Slider(pDX, IDC_PILE_SLIDER1, length);
  DDX_Slider(pDX, IDC_PILE_SLIDER2, shade);
  DDX_Slider(pDX, IDC_PILE_SLIDER3, thickness);
  DDX_Radio(pDX, IDC_PILE_GLOSS_ON, gloss);
}

BOOL CPileTileDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // A mode outside 0..11 keeps the template's caption, labels and slider defaults.
  if (mode >= 0 && mode < kModeCount) {
    const Mode& m = kModes[mode];
    SetWindowText(m.caption);
    for (int i = 0; i < 3; ++i) {
      if (m.sliders[i].label) {
        labels[i].SetWindowText(m.sliders[i].label);
      } else {
        labels[i].ShowWindow(SW_HIDE);
        echoes[i].ShowWindow(SW_HIDE);
        sliders[i].ShowWindow(SW_HIDE);
      }
    }
    // All ranges are set before any position, so a start value is not clamped to the control's
    // earlier range.
    for (int i = 0; i < 3; ++i) sliders[i].SetRange(m.sliders[i].minimum, m.sliders[i].maximum, FALSE);
    for (int i = 0; i < 3; ++i) sliders[i].SetPos(m.sliders[i].start);
  }
  previewX = 0;
  previewY = 0;
  // The gloss buttons are looked up once the controls exist, and gloss starts on.
  glossOn = GetDlgItem(IDC_PILE_GLOSS_ON);
  glossOff = GetDlgItem(IDC_PILE_GLOSS_OFF);
  if (glossOn) glossOn->SendMessage(BM_SETCHECK, BST_CHECKED);
  return TRUE;
}

bool CPileTileDlg::PreviewPlan(int mode, bool glossy, RunPlan& plan) {
  if (mode < 0 || mode >= kModeCount) return false;
  // The direction the caption names is the one in which the runs grow
  // lighter: with gloss they brighten toward its far end, without they
  // darken toward its near end. Rows count from the top here.
  const int direction = mode % 4;  // left to right, right to left, top to bottom, bottom to top
  plan.colour = mode >= 8 ? RunColour::Brightness : RunColour::Pile;
  plan.alongRows = direction < 2;
  const bool towardEnd = direction == 0 || direction == 2;  // toward the right or the bottom
  // Mode 1 (right to left) with gloss has towardEnd false, so rampFromStart is false; without
  // gloss it is true.
  plan.rampFromStart = glossy ? towardEnd : !towardEnd;
  plan.brighten = glossy;
  return true;
}

void CPileTileDlg::Render(CDC* source, CDC* target, int w, int h, const RunPlan& plan) {
  // A plan whose length and thickness RunsUsable refuses leaves the target unprocessed, before any
  // pixel is read.
  if (!source || !target || !PreviewAreaValid(w, h) || !RunsUsable(plan.maxLength, plan.thickness)) return;
  std::vector<BYTE> S = ReadPreviewBuffer<BYTE>(*source, w, h);
  // Runs read from S and write into O, which starts as a copy of S.
  std::vector<BYTE> O = S;
  const std::size_t stride = static_cast<std::size_t>(w) * 3;
  PaintRuns({S.data(), stride, h, w}, {O.data(), stride, h, w}, plan, [](int) {});
  WritePreviewBuffer(*target, O, w, h);
}

void CPileTileDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  RunPlan plan;
  if (!PreviewPlan(mode, IsChecked(IDC_PILE_GLOSS_ON), plan)) return;
  plan.maxLength = SliderPos(IDC_PILE_SLIDER1);
  if (IsTileMode(mode)) {
    // Tiles: slider 3 is the shading step in tenths and slider 2 the tile thickness; slider 3 at
    // 100 gives a step of 10.0.
    plan.step = SliderPos(IDC_PILE_SLIDER3) * 0.1;
    plan.thickness = SliderPos(IDC_PILE_SLIDER2);
  } else {
    // Piles: slider 2 is the step in tenths and runs are one pixel thick; the hidden slider 3 is
    // not read.
    plan.step = SliderPos(IDC_PILE_SLIDER2) * 0.1;
    plan.thickness = 1;
  }
  Render(source, target, w, h, plan);
}

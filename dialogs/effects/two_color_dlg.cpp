/*
 * Runs the two-colour dialog for its three families of modes. OnInitDialog sets the caption and
 * the base radios from `mode`, loads both colours from the profile, and sizes the preview static
 * to the picture's proportions. The colour buttons replace a colour, and SplitColors then
 * refreshes the byte copies that the previews read. RunPreview sends the filter and the prints to
 * PreviewTwoColorFilter. Each gradation goes through ShapeOf and a shape-and-base wrapper into
 * PreviewGradation. Both previews read the source into an int buffer of three slots per pixel, and
 * both code paths pair slot 0 with the blue components.
 */
#include "dialogs/effects/two_color_dlg.h"

#include <algorithm>
#include <cstdint>

#include "dialogs/effects/preview_routines.h"
#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "res/effect_templates_colourfilters.h"

namespace {

using lumareth::effects::GradationChannel;
using lumareth::effects::GradationShape;
using lumareth::effects::GradationWeights;
using lumareth::effects::LumaPreviewOrder;
using lumareth::effects::PreviewAreaValid;
using lumareth::effects::PreviewIndex;
using lumareth::effects::ReadPreviewBuffer;
using lumareth::effects::StoreChannel;
using lumareth::effects::WritePreviewBuffer;

// Caption indexes this table by mode - 1, so entry k is the caption of mode k + 1 and the order
// must follow the mode numbering.
const char* const kCaptions[18] = {
    "カラーフィルタ（２色指定）",
    "グラデーション（左から右へ）",
    "グラデーション（上から下へ）",
    "グラデーション（中心から円周へ）",
    "グラデーション（右下中心の円）",
    "グラデーション（左下中心の円）",
    "グラデーション（中心から左右へ）",
    "グラデーション（中心から上下へ）",
    "グラデーション（右上中心の円）",
    "グラデーション（左上中心の円）",
    "グラデーション（右下から上と左へ）",
    "グラデーション（右上から下と左へ）",
    "グラデーション（左下から上と右へ）",
    "グラデーション（左上から下と右へ）",
    "グラデーション（中心から上下左右へ）",
    "２色の印刷物（組織的）",
    "２色の印刷物（誤差拡散）",
    "２色の印刷物（３値化）",
};

// The modes split three ways: 2 to 15 are gradations, while 1 and 16 to 18 are previewed as the
// filter. Any other mode, 0 included, matches neither, so the preview stays unchanged.
bool IsGradation(int mode) { return mode >= 2 && mode <= 15; }
bool IsFilterPreview(int mode) { return mode == 1 || (mode >= 16 && mode <= 18); }

// The shape of a gradation mode and its centre in a w x h area, y downward.
struct ModeShape {
  GradationShape shape;
  int cx, cy;
};
// The corner centres use w and h, not w - 1 and h - 1. For a 100 x 80 area, mode 4 centres at (50,
// 40) and mode 5 at (100, 80), just outside the last pixel.
ModeShape ShapeOf(int mode, int w, int h) {
  switch (mode) {
    case 2: return {GradationShape::LeftToRight, 0, 0};
    case 3: return {GradationShape::TopToBottom, 0, 0};
    case 4: return {GradationShape::Circle, w / 2, h / 2};
    case 5: return {GradationShape::Circle, w, h};
    case 6: return {GradationShape::Circle, 0, h};
    case 7: return {GradationShape::CenterToSides, w / 2, h / 2};
    case 8: return {GradationShape::CenterToTopBottom, w / 2, h / 2};
    case 9: return {GradationShape::Circle, w, 0};
    case 10: return {GradationShape::Circle, 0, 0};
    case 11: return {GradationShape::Square, w, h};
    case 12: return {GradationShape::Square, w, 0};
    case 13: return {GradationShape::Square, 0, h};
    case 14: return {GradationShape::Square, 0, 0};
    // Only gradation modes reach ShapeOf, so the default case serves mode 15, the square around
    // the centre.
    default: return {GradationShape::Square, w / 2, h / 2};
  }
}

// Used as a multiplier in place of dividing by 255.
constexpr double kOneIn255 = 0.00392156862745098;

// No region: the preview is the whole picture in static 1064.
EffectFrameOptions WholeImageOptions() {
  // The region is the whole picture, framed in the two-colour preview static rather than in a
  // separate overview.
  EffectFrameOptions o;
  o.region = EffectFrameOptions::Region::WholeImage;
  o.overviewId = IDC_TWO_COLOR_PREVIEW;
  return o;
}

}  // namespace

CTwoColorDlg::CTwoColorDlg(CWnd* pParent)
    : CEffectDialog(TwoColorTemplate(),
                    WholeImageOptions(),
                    pParent) {
  // Both buttons save a chosen colour to the profile through ChooseProfileColor. The base radios
  // are bound for repaint because they switch RunPreview between the white and black variants.
  OnCommandId(IDC_TWO_COLOR_BUTTON1, BN_CLICKED, &CTwoColorDlg::OnColor1);
  OnCommandId(IDC_TWO_COLOR_BUTTON2, BN_CLICKED, &CTwoColorDlg::OnColor2);
  BindClickRepaint({IDC_TWO_COLOR_WHITE_BASE, IDC_TWO_COLOR_BLACK_BASE});
}

// Only mode 1 uses the filter entries; every other value of `mode`, including 0, reads and writes
// the gradation entries.
const char* CTwoColorDlg::Entry1(int mode) { return mode == 1 ? "ColorFilter1" : "ColorGra1"; }
const char* CTwoColorDlg::Entry2(int mode) { return mode == 1 ? "ColorFilter2" : "ColorGra2"; }
COLORREF CTwoColorDlg::Default1(int) { return 0xFFFFFF; }
// In COLORREF order 0x00BBGGRR, so 0xFF0000 is blue; mode 1's second colour therefore defaults to
// blue.
COLORREF CTwoColorDlg::Default2(int mode) { return mode == 1 ? 0xFF0000 : 0xFFFFFF; }
const char* CTwoColorDlg::Caption(int mode) { return mode >= 1 && mode <= 18 ? kCaptions[mode - 1] : nullptr; }

// A wide picture keeps the static's width; a square or tall one keeps its height. For example, a
// 200 x 150 static and a 640 x 480 picture give 200 x (200 * 480 / 640) = 200 x 150, and a 300 x
// 600 picture gives (150 * 300 / 600) x 150 = 75 x 150. The products are taken in 64 bits so large
// pictures cannot overflow int.
CSize CTwoColorDlg::FittedSize(int w0, int h0, int W, int H) {
  // With no usable picture size, the static keeps its own size.
  if (W <= 0 || H <= 0) return CSize(w0, h0);
  if (W > H) return CSize(w0, std::max<std::int64_t>(1, static_cast<std::int64_t>(w0) * H / W));
  return CSize(std::max<std::int64_t>(1, static_cast<std::int64_t>(h0) * W / H), h0);
}

void CTwoColorDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_TWO_COLOR_BASE_GROUP, baseGroup);
  DDX_Control(pDX, IDC_TWO_COLOR_SWATCH2, swatch2);
  DDX_Control(pDX, IDC_TWO_COLOR_PREVIEW, previewStatic);
  DDX_Control(pDX, IDC_TWO_COLOR_SWATCH1, swatch1);
  // This stores -1 in `base` when neither radio is checked, which happens in the filter and print
  // modes unless the template checks one.
  DDX_Radio(pDX, IDC_TWO_COLOR_WHITE_BASE, base);
}

BOOL CTwoColorDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // A null caption (mode outside 1 to 18) leaves the template's caption.
  if (const char* caption = Caption(mode)) SetWindowText(caption);
  if (IsGradation(mode)) CheckRadioButton(IDC_TWO_COLOR_WHITE_BASE, IDC_TWO_COLOR_BLACK_BASE, IDC_TWO_COLOR_WHITE_BASE);
  // The filter and the prints have no base, so the group box and both radios are hidden.
  if (IsFilterPreview(mode))
    for (int id : {IDC_TWO_COLOR_BASE_GROUP, IDC_TWO_COLOR_WHITE_BASE, IDC_TWO_COLOR_BLACK_BASE})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
  // The colours must be loaded and then split before the first preview, because RunPreview reads
  // only the byte fields.
  color1 = StoredColor(Entry1(mode), Default1(mode));
  color2 = StoredColor(Entry2(mode), Default2(mode));
  SplitColors();
  // Without an image the static keeps its template size and position.
  if (const CZnImage* image = Image()) {
    CRect r;
    previewStatic.GetWindowRect(&r);
    const CSize size = FittedSize(r.Width(), r.Height(), image->width, image->height);
    // The static is moved to (24, 24) in the dialog's client area with the fitted size, and then
    // invalidated so it repaints at that size.
    previewStatic.MoveWindow(24, 24, size.cx, size.cy);
    previewStatic.Invalidate();
  }
  return TRUE;
}

// Call this after every change to color1 or color2; the previews use these bytes, and stale values
// would show the old colour.
void CTwoColorDlg::SplitColors() {
  red1 = GetRValue(color1);
  green1 = GetGValue(color1);
  blue1 = GetBValue(color1);
  red2 = GetRValue(color2);
  green2 = GetGValue(color2);
  blue2 = GetBValue(color2);
}

void CTwoColorDlg::OnColor1() {
  COLORREF chosen = 0;
  // When the choice is cancelled (false), the colour and its bytes stay as they were.
  if (ChooseProfileColor(Entry1(mode), Default1(mode), chosen)) {
    color1 = chosen;
    SplitColors();
  }
}

void CTwoColorDlg::OnColor2() {
  COLORREF chosen = 0;
  if (ChooseProfileColor(Entry2(mode), Default2(mode), chosen)) {
    color2 = chosen;
    SplitColors();
  }
}

void CTwoColorDlg::PaintBeforeFrames() {
  PaintSwatch(IDC_TWO_COLOR_SWATCH1, color1);
  PaintSwatch(IDC_TWO_COLOR_SWATCH2, color2);
  // The prints are previewed with the plain filter, so a notice drawn at the dialog's top left
  // says the result will be coarser.
  if (mode >= 16 && mode <= 18)
    if (CDC* dc = GetDC()) {
      dc->TextOut(0, 0, "実際はプレビューより粗い画像になります");
      ReleaseDC(dc);
    }
}

void CTwoColorDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  if (IsFilterPreview(mode)) {
    PreviewTwoColorFilter(source, target, w, h, red1, green1, blue1, red2, green2, blue2);
    return;
  }
  if (!IsGradation(mode)) return;
  const bool black = IsChecked(IDC_TWO_COLOR_BLACK_BASE);
  // When neither base radio is checked, nothing is written and the target keeps what was drawn.
  if (!black && !IsChecked(IDC_TWO_COLOR_WHITE_BASE)) return;
  const ModeShape m = ShapeOf(mode, w, h);
  // The wrappers take colour 2 before colour 1, in that order.
  const BYTE r2 = red2, g2 = green2, b2 = blue2, r1 = red1, g1 = green1, b1 = blue1;
  switch (m.shape) {
    case GradationShape::LeftToRight:
      (black ? PreviewLeftToRightBlackBase : PreviewLeftToRightWhiteBase)(source, target, w, h, r2, g2, b2, r1, g1, b1);
      break;
    case GradationShape::TopToBottom:
      (black ? PreviewTopToBottomBlackBase : PreviewTopToBottomWhiteBase)(source, target, w, h, r2, g2, b2, r1, g1, b1);
      break;
    case GradationShape::Circle:
      (black ? PreviewCircleBlackBase : PreviewCircleWhiteBase)(source, target, w, h, r2, g2, b2, r1, g1, b1, m.cx,
                                                                m.cy);
      break;
    case GradationShape::CenterToSides:
      (black ? PreviewCenterToSidesBlackBase : PreviewCenterToSidesWhiteBase)(source, target, w, h, r2, g2, b2, r1, g1,
                                                                              b1, m.cx, m.cy);
      break;
    case GradationShape::CenterToTopBottom:
      (black ? PreviewCenterToTopBottomBlackBase : PreviewCenterToTopBottomWhiteBase)(source, target, w, h, r2, g2, b2,
                                                                                      r1, g1, b1, m.cx, m.cy);
      break;
    case GradationShape::Square:
      (black ? PreviewSquareBlackBase : PreviewSquareWhiteBase)(source, target, w, h, r2, g2, b2, r1, g1, b1, m.cx,
                                                                m.cy);
      break;
  }
}

void CTwoColorDlg::PreviewLeftToRightBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1) {
  // Each wrapper fixes the shape and the base (false means black base), so all of them share one
  // implementation.
  PreviewGradation(GradationShape::LeftToRight, false, source, target, w, h, r2, g2, b2, r1, g1, b1, 0, 0);
}

void CTwoColorDlg::PreviewLeftToRightWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1) {
  PreviewGradation(GradationShape::LeftToRight, true, source, target, w, h, r2, g2, b2, r1, g1, b1, 0, 0);
}

void CTwoColorDlg::PreviewTopToBottomBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1) {
  PreviewGradation(GradationShape::TopToBottom, false, source, target, w, h, r2, g2, b2, r1, g1, b1, 0, 0);
}

void CTwoColorDlg::PreviewTopToBottomWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1) {
  PreviewGradation(GradationShape::TopToBottom, true, source, target, w, h, r2, g2, b2, r1, g1, b1, 0, 0);
}

void CTwoColorDlg::PreviewCircleBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1, int cx, int cy) {
  PreviewGradation(GradationShape::Circle, false, source, target, w, h, r2, g2, b2, r1, g1, b1, cx, cy);
}

void CTwoColorDlg::PreviewCircleWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1, int cx, int cy) {
  PreviewGradation(GradationShape::Circle, true, source, target, w, h, r2, g2, b2, r1, g1, b1, cx, cy);
}

void CTwoColorDlg::PreviewCenterToSidesBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1, int cx, int cy) {
  PreviewGradation(GradationShape::CenterToSides, false, source, target, w, h, r2, g2, b2, r1, g1, b1, cx, cy);
}

void CTwoColorDlg::PreviewCenterToSidesWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1, int cx, int cy) {
  PreviewGradation(GradationShape::CenterToSides, true, source, target, w, h, r2, g2, b2, r1, g1, b1, cx, cy);
}

void CTwoColorDlg::PreviewCenterToTopBottomBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1, int cx, int cy) {
  PreviewGradation(GradationShape::CenterToTopBottom, false, source, target, w, h, r2, g2, b2, r1, g1, b1, cx, cy);
}

void CTwoColorDlg::PreviewCenterToTopBottomWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1, int cx, int cy) {
  PreviewGradation(GradationShape::CenterToTopBottom, true, source, target, w, h, r2, g2, b2, r1, g1, b1, cx, cy);
}

void CTwoColorDlg::PreviewSquareBlackBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1, int cx, int cy) {
  PreviewGradation(GradationShape::Square, false, source, target, w, h, r2, g2, b2, r1, g1, b1, cx, cy);
}

void CTwoColorDlg::PreviewSquareWhiteBase(CDC* source, CDC* target, int w, int h, BYTE r2, BYTE g2, BYTE b2, BYTE r1,
    BYTE g1, BYTE b1, int cx, int cy) {
  PreviewGradation(GradationShape::Square, true, source, target, w, h, r2, g2, b2, r1, g1, b1, cx, cy);
}

void CTwoColorDlg::PreviewTwoColorFilter(CDC* source, CDC* target, int w, int h, BYTE r1, BYTE g1, BYTE b1, BYTE r2,
                                         BYTE g2, BYTE b2) {
  // A null DC or an area that PreviewAreaValid rejects writes nothing.
  if (!source || !target || !PreviewAreaValid(w, h)) return;
  std::vector<int> d = ReadPreviewBuffer<int>(*source, w, h);
  const int first[3] = {b1, g1, r1};
  const int second[3] = {b2, g2, r2};
  // Each step handles one pixel's three slots. Y from LumaPreviewOrder weights colour 1 and 255 -
  // Y weights colour 2, so a white pixel takes colour 1 fully and a black one colour 2.
  // StoreChannel turns each mix back into a channel value.
  for (std::size_t i = 0; i < d.size(); i += 3) {
    const double y = LumaPreviewOrder(static_cast<BYTE>(d[i + 2]), static_cast<BYTE>(d[i + 1]), static_cast<BYTE>(d[i]));
    for (int k = 0; k < 3; ++k) d[i + k] = StoreChannel((first[k] * y + second[k] * (255 - y)) * kOneIn255);
  }
  WritePreviewBuffer(*target, d, w, h);
}

void CTwoColorDlg::PreviewGradation(GradationShape shape, bool whiteBase, CDC* source, CDC* target, int w, int h,
                                    BYTE r2, BYTE g2, BYTE b2, BYTE r1, BYTE g1, BYTE b1, int cx, int cy) {
  // The same guard as the filter applies: nothing is written for null DCs or an invalid area.
  if (!source || !target || !PreviewAreaValid(w, h)) return;
  std::vector<int> d = ReadPreviewBuffer<int>(*source, w, h);
  // The weights count rows upward: the area's rows and its centre mirrored,
  // which keeps every distance.
  const GradationWeights weights(shape, w, h, cx, h - 1 - cy);
  // The divisor depends only on the shape, the size and the centre, so it is computed once and not
  // per pixel.
  const double divisor = weights.Divisor();
  // End takes colour 2 and start takes colour 1, each in the blue, green, red slot order of the
  // buffer.
  const int end[3] = {b2, g2, r2};
  const int start[3] = {b1, g1, r1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int* p = d.data() + PreviewIndex(x, y, w);
      double endWeight = 0.0;
      double startWeight = 0.0;
      // The row is mirrored here just as the centre was mirrored above, so the distances match the
      // downward layout of the buffer.
      weights.At(x, h - 1 - y, endWeight, startWeight);
      const double luma = LumaPreviewOrder(static_cast<BYTE>(p[2]), static_cast<BYTE>(p[1]), static_cast<BYTE>(p[0]));
      for (int k = 0; k < 3; ++k)
        p[k] = GradationChannel(luma, end[k], start[k], endWeight, startWeight, divisor, whiteBase);
    }
  // The whole buffer is written back, including pixels whose values come out unchanged.
  WritePreviewBuffer(*target, d, w, h);
}

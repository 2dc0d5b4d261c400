/*
 * Runs the chocolate bar, cylinder and twill dialogs. Each constructor ties sliders to echo boxes
 * and repaints, and OnInitDialog sets ranges and default radios. RunPreview reads the live slider
 * and radio state and hands it to a static Preview routine. Each Preview routine reads the area
 * into a buffer, copies it as the output, paints blocks or cells over the copy and writes the copy
 * back. It returns without drawing on null devices, an invalid area or a zero size. The chocolate
 * bar is painted here; the cylinder and twill call painters in the effects library.
 */
#include "dialogs/effects/relief_dlg.h"

#include <string>
#include <vector>

#include "dialogs/effects/preview_routines.h"
#include "effects/effect_contract.h"
#include "effects/light.h"
#include "res/effect_resource.h"
#include "res/effect_templates_light.h"

using lumareth::effects::PreviewIndex;

namespace {

void Check(CWnd& dialog, int id) {
  // Checks a radio only when the dialog has that control; a missing item is skipped.
  if (CWnd* button = dialog.GetDlgItem(id)) button->SendMessage(BM_SETCHECK, BST_CHECKED);
}

std::string FeedText(int pos) { return std::to_string(pos) + "分の１"; }

// The twelve pattern radios in the group's order, the index's profile and
// its shade factor.
struct Pattern {
  int id;
  int profile;
  double factor;
};
constexpr double kOneIn255 = 0.00392156862745098;
// The entries follow the radio group's order, so the index that DDX_Radio stores and
// CheckedPattern returns picks the same row. The two knit patterns scale the shade by 1/255 and
// the rest by 0.1.
const Pattern kPatterns[12] = {
    {IDC_TWILL_FROM_RIGHT, 5, 0.1}, {IDC_TWILL_FROM_LEFT, 4, 0.1}, {IDC_TWILL_FROM_TOP, 10, 0.1},
    {IDC_TWILL_FROM_BOTTOM, 9, 0.1}, {IDC_TWILL_SIDES1, 2, 0.1},   {IDC_TWILL_SIDES2, 3, 0.1},
    {IDC_TWILL_ENDS1, 7, 0.1},       {IDC_TWILL_ENDS2, 8, 0.1},    {IDC_TWILL_KNIT1, 1, kOneIn255},
    {IDC_TWILL_KNIT2, 6, kOneIn255}, {IDC_TWILL_DOME, 11, 0.1},    {IDC_TWILL_PYRAMID, 12, 0.1},
};

}  // namespace

// ---- Chocolate bar ------------------------------------------------------------------------------
CChocolateBarDlg::CChocolateBarDlg(CWnd* pParent) : CEffectDialog(ChocolateBarTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_LIGHT_SLIDER1, IDC_LIGHT_ECHO1);
  BindSliderEcho(IDC_LIGHT_SLIDER2, IDC_LIGHT_ECHO2);
  BindSliderEcho(IDC_LIGHT_SLIDER3, IDC_LIGHT_ECHO3);
  BindSliderEcho(IDC_LIGHT_SLIDER4, IDC_LIGHT_ECHO4);
  // The feed slider's echo reads as a fraction: position 3 shows "3分の１".
  BindSliderEcho(IDC_LIGHT_SLIDER5, IDC_LIGHT_ECHO5, FeedText);
  // Width and length get their own release handler instead of a plain repaint, because the depth's
  // range depends on them.
  OnNotifyId(IDC_LIGHT_SLIDER1, NM_RELEASEDCAPTURE, &CChocolateBarDlg::OnBlockSizeReleased);
  OnNotifyId(IDC_LIGHT_SLIDER2, NM_RELEASEDCAPTURE, &CChocolateBarDlg::OnBlockSizeReleased);
  BindReleaseRepaint({IDC_LIGHT_SLIDER3, IDC_LIGHT_SLIDER4, IDC_LIGHT_SLIDER5});
  BindClickRepaint({IDC_FEED_HORIZONTAL, IDC_FEED_VERTICAL});
}

void CChocolateBarDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_LIGHT_SLIDER1, width);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER2, length);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER3, depth);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER4, lightShade);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER5, feed);
  DDX_Radio(pDX, IDC_FEED_HORIZONTAL, feedDirection);
}

BOOL CChocolateBarDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetSlider(IDC_LIGHT_SLIDER1, 3, 300, 50);
  SetSlider(IDC_LIGHT_SLIDER2, 3, 300, 40);
  SetSlider(IDC_LIGHT_SLIDER3, 0, 20, 10);
  SetSlider(IDC_LIGHT_SLIDER4, -255, 255, 50);
  SetSlider(IDC_LIGHT_SLIDER5, 1, 10, 1);
  Check(*this, IDC_FEED_HORIZONTAL);
  return TRUE;
}

void CChocolateBarDlg::OnBlockSizeReleased(NMHDR*, LRESULT* pResult) {
  const int w = SliderPos(IDC_LIGHT_SLIDER1);
  const int l = SliderPos(IDC_LIGHT_SLIDER2);
  const int smaller = w < l ? w : l;
  // The slider pulls its position into the new range.
  if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_LIGHT_SLIDER3))) slider->SetRange(0, smaller / 2, TRUE);
  RequestRepaint();
  *pResult = 0;
}

void CChocolateBarDlg::PreviewChocolateBar(CDC* source, CDC* target, int width, int length, int depth, int light,
                                           int shade, int feed, bool horizontalFeed, int w, int h) {
  if (!source || !target || !lumareth::effects::PreviewAreaValid(w, h) || width < 1 || length < 1 || feed < 1) return;
  const std::vector<BYTE> src = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  // Every pixel lies in a block, which writes it.
  std::vector<BYTE> out = src;
  // Rows i (from the block's top) and columns j (from its left) of the block
  // at (bx, by), cut to the area, in `colour`.
  const auto fill = [&](long long bx, long long by, long long i0, long long i1, long long j0, long long j1,
                        const BYTE* colour) {
    for (long long i = i0; i < i1; ++i) {
      const long long y = by + i;
      if (y < 0 || y >= h) continue;
      for (long long j = j0; j < j1; ++j) {
        const long long x = bx + j;
        if (x < 0 || x >= w) continue;
        BYTE* p = out.data() + PreviewIndex(static_cast<int>(x), static_cast<int>(y), w);
        p[0] = colour[0];
        p[1] = colour[1];
        p[2] = colour[2];
      }
    }
  };
  const auto block = [&](long long bx, long long by) {
    long long sum[3] = {0, 0, 0};
    long long n = 0;
    // The mean covers only the block's pixels inside the area, so an edge block takes its colour
    // from its visible part.
    for (long long y = by < 0 ? 0 : by; y < by + length && y < h; ++y)
      for (long long x = bx < 0 ? 0 : bx; x < bx + width && x < w; ++x) {
        const BYTE* p = src.data() + PreviewIndex(static_cast<int>(x), static_cast<int>(y), w);
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++n;
      }
    // A block wholly outside the area has no pixels and draws nothing, which also keeps the mean
    // from dividing by zero.
    if (n == 0) return;
    BYTE mean[3];
    BYTE lit[3];
    BYTE dark[3];
    for (int c = 0; c < 3; ++c) {
      const int m = static_cast<int>(sum[c] / n);
      mean[c] = static_cast<BYTE>(m);
      // Light and shade come from the same slider, so a negative value makes the "lit" rim darker
      // than the mean and the "dark" rim brighter.
      lit[c] = static_cast<BYTE>(lumareth::effects::LimitChannel(m + light));
      dark[c] = static_cast<BYTE>(lumareth::effects::LimitChannel(m - shade));
    }
    // Later fills overwrite earlier ones in this order: body, a lit left band of depth columns, a
    // dark right band of depth + 1 columns, the top lit rows, then the bottom dark rows. Example
    // with width 10 and depth 2: columns 0-1 are lit and 7-9 dark. Row 0 is lit over 0..8 and row
    // 1 over 0..7. The last row is dark over 0..9 and the one above it over 1..9.
    fill(bx, by, 0, length, 0, width, mean);
    fill(bx, by, 0, length, 0, depth, lit);
    fill(bx, by, 0, length, width - depth - 1, width, dark);
    // Each top row is one column shorter than the one above, so it meets the dark band diagonally
    // at the upper right; the loop stops once a row falls below the area.
    for (long long i = 0; i < depth && by + i < h; ++i) fill(bx, by, i, i + 1, 0, width - 1 - i, lit);
    // Each bottom row starts one column further right than the row below it and overwrites the lit
    // band there, giving a diagonal lower left corner; the loop stops once a row lies above the
    // area.
    for (long long k = 0; k < depth && by + length - 1 - k >= 0; ++k)
      fill(bx, by, length - 1 - k, length - k, k, width, dark);
  };
  if (horizontalFeed) {
    // Each row of blocks shifts right by width / feed (integer) more than the row above, cycling
    // every feed rows, and starts one block left of the area so the shift leaves no gap. Example
    // with width 50 and feed 2: rows start at x = -50, -25, -50, and so on.
    for (long long s = 0; s * length < h; ++s)
      for (long long x = (s % feed) * (width / feed) - width; x < w; x += width) block(x, s * length);
  } else {
    // The same for columns: each shifts down by length / feed and starts one block above the area.
    for (long long s = 0; s * width < w; ++s)
      for (long long y = (s % feed) * (length / feed) - length; y < h; y += length) block(s * width, y);
  }
  lumareth::effects::WritePreviewBuffer(*target, out, w, h);
}

void CChocolateBarDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  // The one slider value is passed as both light and shade.
  const int v = SliderPos(IDC_LIGHT_SLIDER4);
  PreviewChocolateBar(source, target, SliderPos(IDC_LIGHT_SLIDER1), SliderPos(IDC_LIGHT_SLIDER2),
                      SliderPos(IDC_LIGHT_SLIDER3), v, v, SliderPos(IDC_LIGHT_SLIDER5), IsChecked(IDC_FEED_HORIZONTAL),
                      w, h);
}

// ---- Cylinder -----------------------------------------------------------------------------------
CCylinderDlg::CCylinderDlg(CWnd* pParent) : CEffectDialog(CylinderTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_LIGHT_SLIDER1, IDC_LIGHT_ECHO1);
  BindSliderEcho(IDC_LIGHT_SLIDER2, IDC_LIGHT_ECHO2);
  BindSliderEcho(IDC_LIGHT_SLIDER3, IDC_LIGHT_ECHO3);
  BindSliderEcho(IDC_LIGHT_SLIDER4, IDC_LIGHT_ECHO4);
  BindSliderEcho(IDC_LIGHT_SLIDER5, IDC_LIGHT_ECHO5, FeedText);
  BindReleaseRepaint({IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2, IDC_LIGHT_SLIDER3, IDC_LIGHT_SLIDER4, IDC_LIGHT_SLIDER5});
  BindClickRepaint({IDC_FEED_HORIZONTAL, IDC_ROUNDING_VERTICAL});
  // These two radios call OnRadioRepaint, which calls OnPaint straight from the click handler; the
  // other two use the shared click repaint.
  OnCommandId(IDC_FEED_VERTICAL, BN_CLICKED, &CCylinderDlg::OnRadioRepaint);
  OnCommandId(IDC_ROUNDING_HORIZONTAL, BN_CLICKED, &CCylinderDlg::OnRadioRepaint);
}

void CCylinderDlg::OnRadioRepaint() { OnPaint(); }

void CCylinderDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_FEED_HORIZONTAL, feedDirection);
  DDX_Radio(pDX, IDC_ROUNDING_VERTICAL, rounding);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER1, width);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER2, length);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER3, light);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER4, shade);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER5, feed);
}

BOOL CCylinderDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  SetSlider(IDC_LIGHT_SLIDER1, 1, 300, 100);
  SetSlider(IDC_LIGHT_SLIDER2, 1, 300, 50);
  SetSlider(IDC_LIGHT_SLIDER3, 0, 255, 100);
  SetSlider(IDC_LIGHT_SLIDER4, 0, 255, 50);
  SetSlider(IDC_LIGHT_SLIDER5, 1, 10, 1);
  Check(*this, IDC_FEED_HORIZONTAL);
  Check(*this, IDC_ROUNDING_VERTICAL);
  return TRUE;
}

void CCylinderDlg::PreviewCylinder(CDC* source, CDC* target, int width, int length, double light, double shade, int w,
                                   int h, int rounding, int feed, bool horizontalFeed) {
  if (!source || !target || !lumareth::effects::PreviewAreaValid(w, h) || width < 1 || length < 1 || feed < 1) return;
  const std::vector<BYTE> src = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  std::vector<BYTE> out = src;
  // Rows are w * 3 bytes apart with no padding; the width is widened before multiplying.
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(w) * 3;
  const auto block = [&](long long bx, long long by) {
    // Blocks partly outside the area are passed on with their corners as they are, even when
    // negative or past the edge; rounding 1 (横) selects the across-the-columns shading.
    lumareth::effects::PaintCylinderBlock(src.data(), out.data(), w, h, stride, static_cast<int>(bx),
                                          static_cast<int>(by), width, length, light, shade, rounding == 1);
  };
  // Example with width 100, length 50 and feed 3: horizontal rows start at x = -100, -67, -34
  // (100/3 = 33, 200/3 = 66). Vertical columns step by 50/3 = 16 and start at y = -50, -34, -18.
  // Both loops run one block past the area's far edges.
  if (horizontalFeed) {
    // The product before the division.
    for (long long by = 0; by < static_cast<long long>(h) + length; by += length)
      for (long long bx = (((by / length) % feed) * width) / feed - width; bx < static_cast<long long>(w) + width;
           bx += width)
        block(bx, by);
  } else {
    // The quotient length / feed before the product.
    for (long long bx = 0; bx < static_cast<long long>(w) + width; bx += width)
      for (long long by = ((bx / width) % feed) * (length / feed) - length; by < static_cast<long long>(h) + length;
           by += length)
        block(bx, by);
  }
  lumareth::effects::WritePreviewBuffer(*target, out, w, h);
}

void CCylinderDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  // The 横 radio gives rounding 1; the shade slider is passed in tenths, so 50 becomes 5.0.
  const int flag = IsChecked(IDC_ROUNDING_HORIZONTAL) ? 1 : 0;
  PreviewCylinder(source, target, SliderPos(IDC_LIGHT_SLIDER1), SliderPos(IDC_LIGHT_SLIDER2),
                  static_cast<double>(SliderPos(IDC_LIGHT_SLIDER3)), SliderPos(IDC_LIGHT_SLIDER4) * 0.1, w, h, flag,
                  SliderPos(IDC_LIGHT_SLIDER5), IsChecked(IDC_FEED_HORIZONTAL));
}

// ---- Twill --------------------------------------------------------------------------------------
CTwillDlg::CTwillDlg(CWnd* pParent) : CEffectDialog(TwillTemplate(), EffectFrameOptions{}, pParent) {
  BindSliderEcho(IDC_LIGHT_SLIDER1, IDC_LIGHT_ECHO1);
  BindSliderEcho(IDC_LIGHT_SLIDER2, IDC_LIGHT_ECHO2);
  BindSliderEcho(IDC_LIGHT_SLIDER3, IDC_LIGHT_ECHO3);
  BindReleaseRepaint({IDC_LIGHT_SLIDER1, IDC_LIGHT_SLIDER2, IDC_LIGHT_SLIDER3});
  // Each of the twelve pattern radios repaints on click.
  for (const Pattern& p : kPatterns) BindClickRepaint({p.id});
}

// Out-of-range indices, including CheckedPattern's -1, map to profile 0, which PreviewTwill treats
// as nothing to draw.
int CTwillDlg::ProfileOf(int pattern) { return pattern >= 0 && pattern < 12 ? kPatterns[pattern].profile : 0; }

double CTwillDlg::ShadeFactorOf(int pattern) { return pattern >= 0 && pattern < 12 ? kPatterns[pattern].factor : 0.1; }

void CTwillDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_LIGHT_SLIDER1, radius);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER2, light);
  DDX_Slider(pDX, IDC_LIGHT_SLIDER3, shade);
  DDX_Radio(pDX, IDC_TWILL_FROM_RIGHT, pattern);
}

BOOL CTwillDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  if (mode == 0) SetWindowText("縦横組織");
  if (mode == 1) SetWindowText("斜め組織");
  SetSlider(IDC_LIGHT_SLIDER1, 3, 100, 10);
  SetSlider(IDC_LIGHT_SLIDER2, 0, 255, 100);
  SetSlider(IDC_LIGHT_SLIDER3, 0, 255, 100);
  Check(*this, IDC_TWILL_FROM_RIGHT);
  return TRUE;
}

int CTwillDlg::CheckedPattern() const {
  // Returns the first checked radio in table order, or -1 when none is checked.
  for (int n = 0; n < 12; ++n)
    if (IsChecked(kPatterns[n].id)) return n;
  return -1;
}

void CTwillDlg::PreviewTwill(CDC* source, CDC* target, int mode, int pattern, int r, double light, double shade, int w,
                             int h) {
  const int profile = ProfileOf(pattern);
  if (!source || !target || !lumareth::effects::PreviewAreaValid(w, h) || r < 1 || profile == 0) return;
  if (mode != 0 && mode != 1) return;
  const std::vector<BYTE> src = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, w, h);
  std::vector<BYTE> out = src;
  // The area's rows run downward: the effect's profiles count dy upward.
  lumareth::effects::PaintTwill(src.data(), out.data(), w, h, static_cast<std::ptrdiff_t>(w) * 3, r, light, shade,
                                profile, mode == 0, false, [] {});
  lumareth::effects::WritePreviewBuffer(*target, out, w, h);
}

void CTwillDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  const int checked = CheckedPattern();
  // The shade is the slider times the pattern's factor: slider 100 gives 10 for most patterns and
  // about 0.39 for the knit ones.
  PreviewTwill(source, target, mode, checked, SliderPos(IDC_LIGHT_SLIDER1),
               static_cast<double>(SliderPos(IDC_LIGHT_SLIDER2)), SliderPos(IDC_LIGHT_SLIDER3) * ShadeFactorOf(checked),
               w, h);
}

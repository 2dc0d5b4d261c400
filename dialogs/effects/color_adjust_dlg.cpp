/*
 * Previews five colour adjustments chosen by `mode`. On opening, the mode's caption, row labels,
 * slider ranges and starting positions come from a table, and the reset button reapplies the
 * ranges and positions. RunPreview reads the three live slider positions and maps each pixel of
 * the region through the mode's formula. The echoes format positions according to the mode,
 * showing gamma positions as tenths, and mode 4 shifts channels relative to the picture's channel
 * means, counted when the dialog opens. A mode outside 1..5 keeps the template's texts and leaves
 * the preview unwritten.
 */
#include "dialogs/effects/color_adjust_dlg.h"

#include <cmath>
#include <cstdint>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "res/effect_templates.h"

namespace {

// One row of the table: the caption, then a label, minimum, maximum and starting position for each
// of the three sliders.
struct ColorMode {
  const char* caption;
  const char* labels[3];
  int minimum[3];
  int maximum[3];
  int start[3];
};

// Modes 1 to 5.
const ColorMode kModes[5] = {
    {"カラーバランス", {"シアン～赤", "マゼンダ～緑", "黄色～青"}, {-255, -255, -255}, {255, 255, 255}, {0, 0, 0}},
    {"シアン・マゼンダ・イエロー　カラー調整", {"   C", "   M", "   Y"}, {-100, -100, -100}, {100, 100, 100},
     {0, 0, 0}},
    {"色相・彩度・輝度", {"色相", "彩度", "輝度"}, {-180, -255, -255}, {180, 255, 255}, {0, 0, 0}},
    {"平均色調整", {"   R", "   G", "   B"}, {0, 0, 0}, {255, 255, 255}, {128, 128, 128}},
    {"ガンマ補正", {"   R", "   G", "   B"}, {5, 5, 5}, {50, 50, 50}, {10, 10, 10}},
};

// Returns null outside 1..5; callers use that to leave the dialog as the template has it.
const ColorMode* ModeOf(int mode) { return mode >= 1 && mode <= 5 ? &kModes[mode - 1] : nullptr; }

const int kSliderIds[3] = {IDC_COLOR_SLIDER1, IDC_COLOR_SLIDER2, IDC_COLOR_SLIDER3};

// The preview's π: this dialog's hue rotation uses this shorter value.
constexpr double kPi = 3.141592654;

using lumareth::effects::LimitChannel;
// Truncates toward zero, so -3.7 becomes -3.
int Trunc(double v) { return static_cast<int>(v); }

struct Rgb {
  int r, g, b;
};

Rgb Balance(Rgb c, int s1, int s2, int s3) {
  return {LimitChannel(c.r + s1), LimitChannel(c.g + s2), LimitChannel(c.b + s3)};
}

// Each slider takes three of its units from its own channel and adds one to each of the others.
// Cyan 10 on (100, 100, 100) gives (70, 110, 110).
Rgb Cmy(Rgb c, int cyan, int magenta, int yellow) {
  return {LimitChannel(c.r - 3 * cyan + magenta + yellow), LimitChannel(c.g + cyan - 3 * magenta + yellow),
          LimitChannel(c.b + cyan + magenta - 3 * yellow)};
}

// Luma and the two colour differences; the hue turns by `hue` degrees, the
// chroma grows by `saturation`, the luma by `luma`, each limited to 0..255.
Rgb HueSaturationLuma(Rgb c, int hue, int saturation, int luma) {
  // Cr and Cb are R - Y and B - Y. Since 0.7 = 1 - 0.3 and 0.89 = 1 - 0.11, the weights follow
  // from the luma.
  const double Y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  const double Cr = 0.7 * c.r - 0.59 * c.g - 0.11 * c.b;
  const double Cb = 0.89 * c.b - 0.3 * c.r - 0.59 * c.g;
  const double C = std::sqrt(Cr * Cr + Cb * Cb);
  double y = Y + luma;
  if (y > 255) {
    y = 255;
  } else if (y < 0) {
    y = 0;
  }
  double chroma = C + saturation;
  if (chroma <= 0) {
    chroma = 0;
  } else if (chroma > 255) {
    chroma = 255;
  }
  double H = std::atan2(Cr, Cb) * 180 / kPi + hue;
  // atan2 gives -180..180 and the hue adds -180..180, so a single wrap of 360 brings the sum back
  // into range.
  if (H < 0) H = H + 360;
  if (H > 360) H = H - 360;
  // The constant is 1/180, turning degrees back into radians for sin and cos.
  const double theta = H * kPi * 0.005555555555555556;
  const double s = std::sin(theta);
  const double co = std::cos(theta);
  // G - Y follows from the luma: -(0.3 (R - Y) + 0.11 (B - Y)) / 0.59.
  return {LimitChannel(Trunc(y + chroma * s)),
          LimitChannel(Trunc(y + chroma * (-0.3 * s - 0.11 * co) * 1.6949152542372883)),
          LimitChannel(Trunc(y + chroma * co))};
}

int GammaChannel(int c, int position) {
  // The exponent is 10 / position. Position 20 on channel 128 gives (128 / 255)^0.5 * 255, which
  // truncates to 180.
  return LimitChannel(Trunc(std::pow(c * 0.00392156862745098, 1 / (position * 0.1)) * 255));
}

}  // namespace

CColorAdjustDlg::CColorAdjustDlg(CWnd* pParent) : CEffectDialog(ColorAdjustTemplate(), EffectFrameOptions{}, pParent) {
  const int echoes[3] = {IDC_COLOR_ECHO1, IDC_COLOR_ECHO2, IDC_COLOR_ECHO3};
  // OnCustomDrawValue1..3: the echo follows the mode at the time it draws.
  for (int row = 0; row < 3; ++row)
    BindSliderEcho(kSliderIds[row], echoes[row], [this](int pos) { return EchoText(mode, pos); });
  BindReleaseRepaint({IDC_COLOR_SLIDER1, IDC_COLOR_SLIDER2, IDC_COLOR_SLIDER3});
  // Reset puts back the mode's ranges and starting positions and repaints.
  OnCommandId(IDC_COLOR_RESET, BN_CLICKED, &CColorAdjustDlg::OnReset);
}

void CColorAdjustDlg::DoDataExchange(CDataExchange* pDX) {
  const int details[3] = {IDC_COLOR_DETAIL1, IDC_COLOR_DETAIL2, IDC_COLOR_DETAIL3};
  const int extends[3] = {IDC_COLOR_EXTEND1, IDC_COLOR_EXTEND2, IDC_COLOR_EXTEND3};
  const int ranges[3] = {IDC_COLOR_RANGE1, IDC_COLOR_RANGE2, IDC_COLOR_RANGE3};
  const int labels[3] = {IDC_COLOR_LABEL1, IDC_COLOR_LABEL2, IDC_COLOR_LABEL3};
  const int echoes[3] = {IDC_COLOR_ECHO1, IDC_COLOR_ECHO2, IDC_COLOR_ECHO3};
  for (int row = 0; row < 3; ++row) {
    DDX_Control(pDX, details[row], detailButtons[row]);
    DDX_Control(pDX, extends[row], extendButtons[row]);
    DDX_Control(pDX, ranges[row], rangeTexts[row]);
    DDX_Control(pDX, labels[row], rowLabels[row]);
    DDX_Control(pDX, echoes[row], echoEdits[row]);
    DDX_Control(pDX, kSliderIds[row], sliders[row]);
  }
  // The controls are bound before the three slider values are exchanged.
  DDX_Control(pDX, IDC_EFFECT_OVERVIEW, overviewStatic);
  DDX_Control(pDX, IDC_EFFECT_PREVIEW, previewStatic);
  DDX_Slider(pDX, IDC_COLOR_SLIDER1, value1);
  DDX_Slider(pDX, IDC_COLOR_SLIDER2, value2);
  DDX_Slider(pDX, IDC_COLOR_SLIDER3, value3);
}

BOOL CColorAdjustDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  // Labels and caption change only for a valid mode, so ModeOf is dereferenced only once it is
  // known not to be null.
  if (ApplyRangesAndPositions()) {
    const ColorMode& m = *ModeOf(mode);
    for (int row = 0; row < 3; ++row) rowLabels[row].SetWindowText(m.labels[row]);
    SetWindowText(m.caption);
  }
  // Only mode 4 uses the means. They are counted once, over the whole picture rather than the
  // region.
  if (mode == 4) CountMeans();
  return TRUE;
}

bool CColorAdjustDlg::ApplyRangesAndPositions() {
  const ColorMode* m = ModeOf(mode);
  if (!m) return false;
  for (int row = 0; row < 3; ++row) sliders[row].SetRange(m->minimum[row], m->maximum[row], TRUE);
  // The ranges are set before the positions, so each starting position falls inside its range.
  for (int row = 0; row < 3; ++row) sliders[row].SetPos(m->start[row]);
  return true;
}

void CColorAdjustDlg::OnReset() {
  ApplyRangesAndPositions();
  RequestRepaint();
}

std::string CColorAdjustDlg::EchoText(int mode, int pos) {
  std::string digits = std::to_string(pos);
  // Gamma positions 5..50 are shown as tenths: 5 gives "0.5", 10 gives "1.0" and 25 gives "2.5".
  if (mode != 5) return digits;
  if (pos < 10) return "0." + digits;
  return digits.insert(1, ".");
}

void CColorAdjustDlg::CountMeans() {
  meanRed_ = meanGreen_ = meanBlue_ = 0;
  const CZnImage* image = Image();
  // Without pixels all means stay 0, so mode 4 adds the slider positions as they are.
  if (!image || !image->pixels || image->width <= 0 || image->height <= 0) return;
  const int stride = image->Stride();
  // A 64-bit sum holds the total of large pictures. Each pixel's bytes are read in the order blue,
  // green, red.
  std::int64_t sum[3] = {0, 0, 0};  // blue, green, red
  for (int r = 0; r < image->height; ++r) {
    const BYTE* row = image->pixels + static_cast<std::ptrdiff_t>(r) * stride;
    for (int x = 0; x < image->width; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += row[x * 3 + k];
  }
  // Dividing by the height and then by the width in integers truncates to the same value as
  // dividing by the pixel count.
  meanBlue_ = static_cast<int>(sum[0] / image->height / image->width);
  meanGreen_ = static_cast<int>(sum[1] / image->height / image->width);
  meanRed_ = static_cast<int>(sum[2] / image->height / image->width);
}

void CColorAdjustDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  // An unknown mode returns before the target is written.
  if (!ModeOf(mode)) return;
  const int s1 = SliderPos(IDC_COLOR_SLIDER1);
  const int s2 = SliderPos(IDC_COLOR_SLIDER2);
  const int s3 = SliderPos(IDC_COLOR_SLIDER3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF pixel = source->GetPixel(x, y);
      const Rgb c{GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
      Rgb out = c;
      switch (mode) {
        case 1: out = Balance(c, s1, s2, s3); break;
        case 2: out = Cmy(c, s1, s2, s3); break;
        case 3: out = HueSaturationLuma(c, s1, s2, s3); break;
        // The slider sets the target mean: a red mean of 100 with the slider at 128 adds 28 to
        // every red value.
        case 4: out = Balance(c, s1 - meanRed_, s2 - meanGreen_, s3 - meanBlue_); break;
        case 5: out = {GammaChannel(c.r, s1), GammaChannel(c.g, s2), GammaChannel(c.b, s3)}; break;
        default: break;
      }
      // Every pixel of the region is written, including those the mode leaves unchanged.
      target->SetPixelV(x, y, RGB(out.r, out.g, out.b));
    }
}

/*
 * Runs the roll and turn dialogs: modes 1..4 roll across or down, or turn horizontally or
 * vertically, on the whole image. Rolling wraps the picture around a cylinder. Taps gives each of
 * 2r output positions along the axis a source position and a darkening, and RollHorizontal or
 * RollVertical applies it to every row or column. Turning keeps the size: TurnTaps maps each
 * position either to the background or to a source position with a brightness shift that grows
 * away from the middle. RunPreview scales the slider values to the preview and draws the result
 * over a black frame.
 */
#include "dialogs/effects/roll_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dialogs/effects/preview_routines.h"
#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "res/effect_templates_tiles.h"

namespace {

using lumareth::effects::StoreChannel;
using Picture = CRollDlg::Picture;

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = kPi + kPi;

EffectFrameOptions RollOptions() {
  EffectFrameOptions options;
  options.region = EffectFrameOptions::Region::WholeImage;
  options.previewId = 0;
  return options;
}

struct RollMode {
  const char* caption;
  int shadeMin, shadeMax, shadeStart;
  int angleMin, angleMax, angleStart;
};

// Rows are modes 1 to 4 in order; for any other mode ModeOf returns null, and OnInitDialog and
// RunPreview then do nothing mode-specific.
const RollMode kModes[4] = {
    {"ロール（水平）", -100, 100, 0, 0, 360, 0},
    {"ロール（垂直）", -100, 100, 0, 0, 360, 0},
    {"回転（水平）", 0, 100, 30, -89, 89, 45},
    {"回転（垂直）", 0, 100, 30, -89, 89, 45},
};

const RollMode* ModeOf(int mode) { return mode >= 1 && mode <= 4 ? &kModes[mode - 1] : nullptr; }

BYTE* At(Picture& p, int x, int y) {
  // Row-major, three bytes per pixel, no row padding; the index is computed in size_t so large
  // pictures don't overflow int.
  return p.bytes.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 3;
}
const BYTE* At(const Picture& p, int x, int y) {
  return p.bytes.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 3;
}

Picture Blank(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.bytes.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0);
  return p;
}

// Where position k of 2r along a side of `length` reads, and how much it
// darkens: theta = acos(1 - k / r) with real division.
struct Tap {
  int source;
  double darkening;
};
std::vector<Tap> Taps(int length, double scale, double shade, int offset) {
  // Example with length 100: r = 100 / 2π = 15.9, truncated to 15, so the result is 30 positions
  // wide. Position 0 (θ = 0) has d = r / scale, the most darkening. Position 15 (θ = π/2) has d =
  // 0 and reads 100·(π/2)/2π + 0.5, truncated to 25, past the offset.
  const int r = static_cast<int>(length / kTwoPi);
  std::vector<Tap> taps(static_cast<std::size_t>(2 * r));
  const std::int64_t o = static_cast<std::int64_t>(offset * scale);
  for (int k = 0; k < 2 * r; ++k) {
    const double theta = std::acos(1 - static_cast<double>(k) / r);
    const double d = (r - r * std::sin(theta)) / scale;
    const std::int64_t turned = o + static_cast<std::int64_t>(length * theta / kTwoPi + 0.5);
    // The double modulo wraps negative or oversized turns into 0..length-1; for example, -5 with a
    // length of 100 becomes 95.
    taps[static_cast<std::size_t>(k)] = {static_cast<int>(((turned % length) + length) % length), d * shade};
  }
  return taps;
}

void Darken(BYTE* to, const BYTE* from, double s) {
  // A positive s darkens and a negative one brightens; StoreChannel gets the unrounded double.
  for (int c = 0; c < 3; ++c) to[c] = StoreChannel(from[c] - s);
}

void Fill(BYTE* p, COLORREF c) {
  // The buffers hold blue, green, red in that order, so the COLORREF's channels are written
  // reversed.
  p[0] = GetBValue(c);
  p[1] = GetGValue(c);
  p[2] = GetRValue(c);
}

void Shift(BYTE* to, const BYTE* from, double delta) {
  for (int c = 0; c < 3; ++c) to[c] = StoreChannel(from[c] + delta);
}

// The turn along one axis of `length` positions: which source position each
// result position reads (-1: background) and what it adds.
struct TurnTap {
  int source;
  double delta;
};
std::vector<TurnTap> TurnTaps(int length, double shade, int angle) {
  std::vector<TurnTap> taps(static_cast<std::size_t>(length), TurnTap{-1, 0});
  if (length <= 0) return taps;
  // Example with length 100 and angle 45: d = 50, cos ≈ 0.707 and g = 35. Positions 15..84 get a
  // source, while 0..14 and 85..99 stay background. Position 15 reads 50 - 35/0.707 ≈ 0.5,
  // truncated to 0.
  const double o = shade / length;
  const int d = length / 2;
  const double theta = angle * kPi / 180;
  const double cosine = std::cos(theta);
  const double sine = std::sin(theta);
  const int g = static_cast<int>(d * cosine);
  const auto clampSource = [length](double u) { return std::clamp(static_cast<int>(u), 0, length - 1); };
  for (int n = g; n >= 1; --n) {
    const int u = clampSource(d - n / cosine);
    // Left of the middle the shift is o·sin θ·(d - u): positive for a positive shade and angle,
    // and growing toward the left edge.
    taps[static_cast<std::size_t>(d - n)] = {u, o * sine * (d - u)};
  }
  if (d < length) taps[static_cast<std::size_t>(d)] = {d, 0};
  for (int x = d + 1; x < length - (d - g); ++x) {
    const int u = clampSource(d + (x - d) / cosine);
    // Right of the middle the shift has the opposite sign, so one side brightens as the other
    // darkens.
    taps[static_cast<std::size_t>(x)] = {u, -o * sine * (u - d)};
  }
  return taps;
}

}  // namespace

CRollDlg::CRollDlg(CWnd* pParent) : CEffectDialog(RollTemplate(), RollOptions(), pParent) {
  BindSliderEcho(IDC_ROLL_SHADE, IDC_ROLL_SHADE_ECHO);
  BindSliderEcho(IDC_ROLL_ANGLE, IDC_ROLL_ANGLE_ECHO);
  BindReleaseRepaint({IDC_ROLL_SHADE, IDC_ROLL_ANGLE});
  // The colour button does something only in modes 3 and 4.
  OnCommandId(IDC_TILE_COLOR_BUTTON, BN_CLICKED, &CRollDlg::OnBackColor);
}

void CRollDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Slider(pDX, IDC_ROLL_SHADE, shade);
  DDX_Slider(pDX, IDC_ROLL_ANGLE, angle);
}

// Mode 3 uses "kaiten_h" and every other mode "kaiten_v", as the name passed to StoredColor and
// ChooseProfileColor.
const char* CRollDlg::ColourEntry() const { return mode == 3 ? "kaiten_h" : "kaiten_v"; }

BOOL CRollDlg::OnInitDialog() {
  CEffectDialog::OnInitDialog();
  CZnImage* image = Image();
  CWnd* picture = GetDlgItem(IDC_EFFECT_OVERVIEW);
  if (image && picture && image->width > 0 && image->height > 0) {
    CRect r;
    picture->GetWindowRect(&r);
    const std::int64_t w = image->width, h = image->height;
    // The overview stays at (12, 12), keeps its longer side and takes the picture's aspect: a
    // 200-wide frame for a 400x300 image becomes 200x150. The products are 64-bit.
    if (w > h)
      picture->MoveWindow(12, 12, r.Width(), static_cast<int>(r.Width() * h / w));
    else
      picture->MoveWindow(12, 12, static_cast<int>(r.Height() * w / h), r.Height());
  }
  if (const RollMode* m = ModeOf(mode)) {
    SetWindowText(m->caption);
    auto* shadeSlider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_ROLL_SHADE));
    auto* angleSlider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_ROLL_ANGLE));
    shadeSlider->SetRange(m->shadeMin, m->shadeMax, TRUE);
    shadeSlider->SetPos(m->shadeStart);
    angleSlider->SetRange(m->angleMin, m->angleMax, TRUE);
    angleSlider->SetPos(m->angleStart);
    // Roll modes use no background, so the colour controls are hidden; turn modes load the stored
    // colour, with 0xFFFFFF passed as the default.
    if (mode <= 2) {
      for (int id : {IDC_TILE_COLOR_BUTTON, IDC_TILE_COLOR_GROUP, IDC_TILE_SWATCH})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    } else {
      backColor = StoredColor(ColourEntry(), 0xFFFFFF);
    }
  }
  return TRUE;
}

void CRollDlg::OnBackColor() {
  if (mode != 3 && mode != 4) return;
  COLORREF chosen = 0;
  if (ChooseProfileColor(ColourEntry(), 0xFFFFFF, chosen)) backColor = chosen;
}

void CRollDlg::OnPaint() {
  if (CWnd* swatch = GetDlgItem(IDC_TILE_SWATCH)) {
    CRect r;
    swatch->GetWindowRect(&r);
    if (CDC* dc = swatch->GetDC()) {
      // Fills the swatch inside a one-pixel border so its frame stays visible.
      if (r.Width() > 2 && r.Height() > 2) dc->FillSolidRect(1, 1, r.Width() - 2, r.Height() - 2, backColor);
      swatch->ReleaseDC(dc);
    }
  }
  CEffectDialog::OnPaint();
}

CRollDlg::Picture CRollDlg::RollHorizontal(const Picture& source, double scale, double shade, int offset) {
  if (source.width <= 0 || !(scale > 0)) return Blank(0, source.height);
  const std::vector<Tap> taps = Taps(source.width, scale, shade, offset);
  Picture out = Blank(static_cast<int>(taps.size()), source.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const Tap& t = taps[static_cast<std::size_t>(x)];
      Darken(At(out, x, y), At(source, t.source, y), t.darkening);
    }
  return out;
}

CRollDlg::Picture CRollDlg::RollVertical(const Picture& source, double scale, double shade, int offset) {
  if (source.height <= 0 || !(scale > 0)) return Blank(source.width, 0);
  const std::vector<Tap> taps = Taps(source.height, scale, shade, offset);
  Picture out = Blank(source.width, static_cast<int>(taps.size()));
  for (int y = 0; y < out.height; ++y) {
    const Tap& t = taps[static_cast<std::size_t>(y)];
    for (int x = 0; x < out.width; ++x) Darken(At(out, x, y), At(source, x, t.source), t.darkening);
  }
  return out;
}

CRollDlg::Picture CRollDlg::RotateHorizontal(const Picture& source, double shade, int angle, COLORREF background) {
  Picture out = source;
  const std::vector<TurnTap> taps = TurnTaps(source.width, shade, angle);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const TurnTap& t = taps[static_cast<std::size_t>(x)];
      if (t.source < 0)
        Fill(At(out, x, y), background);
      else
        Shift(At(out, x, y), At(source, t.source, y), t.delta);
    }
  return out;
}

CRollDlg::Picture CRollDlg::RotateVertical(const Picture& source, double shade, int angle, COLORREF background) {
  Picture out = source;
  const std::vector<TurnTap> taps = TurnTaps(source.height, shade, angle);
  for (int y = 0; y < out.height; ++y) {
    const TurnTap& t = taps[static_cast<std::size_t>(y)];
    for (int x = 0; x < out.width; ++x) {
      if (t.source < 0)
        Fill(At(out, x, y), background);
      else
        Shift(At(out, x, y), At(source, x, t.source), t.delta);
    }
  }
  return out;
}

void CRollDlg::RunPreview(CDC* source, CDC* target, int w, int h) {
  CZnImage* image = Image();
  if (!ModeOf(mode) || !image || image->width <= 0 || image->height <= 0) return;
  const float s = OverviewScale(w, h, image->width, image->height);
  Picture scaled;
  // Only the top-left part of the area that the scaled picture covers is read, capped at the
  // area's size.
  scaled.width = std::min(w, static_cast<int>(image->width * static_cast<double>(s)));
  scaled.height = std::min(h, static_cast<int>(image->height * static_cast<double>(s)));
  if (!lumareth::effects::PreviewAreaValid(scaled.width, scaled.height)) return;
  scaled.bytes = lumareth::effects::ReadPreviewBuffer<BYTE>(*source, scaled.width, scaled.height);
  const int k = SliderPos(IDC_ROLL_SHADE);
  const int t = SliderPos(IDC_ROLL_ANGLE);
  // The shade in real division, as the command computes it.
  Picture result;
  switch (mode) {
    case 1:
      // The roll shade is -k / width · 30, and the offset is t degrees of the image width.
      // Example: k = 50 and width 600 give shade -2.5, and t = 90 gives 150 pixels; Taps then
      // multiplies the offset by s.
      result = RollHorizontal(scaled, s, (-static_cast<double>(k) / image->width) * 30,
                              static_cast<int>(static_cast<std::int64_t>(t) * image->width / 360));
      break;
    case 2:
      result = RollVertical(scaled, s, (-static_cast<double>(k) / image->height) * 30,
                            static_cast<int>(static_cast<std::int64_t>(t) * image->height / 360));
      break;
    // Turns pass 10·k as the shade, negated for the vertical turn, so the bright and dark sides
    // swap between the two.
    case 3: result = RotateHorizontal(scaled, 10.0 * k, t, backColor); break;
    default: result = RotateVertical(scaled, -10.0 * k, t, backColor); break;
  }
  // What the narrower result leaves of the frame is shown black, not the
  // unrolled picture.
  target->FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  // An empty result, such as a roll of a picture narrower than 7 pixels (r = 0), leaves the frame
  // black.
  if (result.width > 0 && result.height > 0)
    lumareth::effects::WritePreviewBuffer(*target, result.bytes, result.width, result.height);
}

// Compositing through the mask, the mask generators and the overlay colour
// operations of the composite mode.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>

#include "image/pixel_math.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"
#include "platform/base/services.h"

namespace {

// Calls fn(byte&, k) for the three bytes of every pixel of a plane.
template <typename Fn>
void ForEachPixelByte(BYTE* plane, int width, int height, Fn&& fn) {
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r) {
    BYTE* row = plane + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width * 3; ++x) fn(row[x]);
  }
}

// Calls fn(column, stored row) → value and writes it into the pixel's three bytes.
template <typename Fn>
void WritePixels(BYTE* plane, int width, int height, Fn&& fn) {
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r) {
    BYTE* row = plane + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x) {
      const BYTE v = fn(x, r);
      row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = v;
    }
  }
}

// The value of a linear ramp from `startValue` at `start` to `endValue` at
// `end`, held constant beyond both ends.
BYTE Ramp(int p, int start, int end, BYTE startValue, BYTE endValue) {
  const bool rising = end > start;
  if (rising ? p <= start : p >= start) return startValue;
  if (rising ? p >= end : p <= end) return endValue;
  return static_cast<BYTE>(TruncToInt(startValue + static_cast<double>(endValue - startValue) *
                                                       (p - start) / (end - start)));
}

}  // namespace

// Reads as though NewPlane(true) yields a zeroed plane, so the fill pass runs only for a nonzero
// value.
BYTE* CZnImage::NewFilledPlane(BYTE value) const {
  BYTE* plane = NewPlane(true);
  if (value != 0) ForEachPixelByte(plane, width, height, [value](BYTE& b) { b = value; });
  return plane;
}

// Takes ownership of `plane` and frees the old mask. Setting maskChanged lets the next
// RecomposeIfChanged rebuild `pixels` from the new mask.
void CZnImage::ReplaceMask(BYTE* plane) {
  FreePlane(maskPixels);
  maskPixels = plane;
  maskChanged = true;
}

// Blends base and over per byte, weighting by the mask: 0 keeps base and 255 keeps over. For
// example, base 200, over 100 and mask 64 give (200×191 + 100×64)/255 = 44600/255, which truncates
// to 174. The largest product sum is 255×255, which fits easily in an int.
void CZnImage::Compose() {
  if (!basePixels || !overPixels || !maskPixels) return;
  // Reuses `pixels` when it is already there, so it must have this image's size.
  if (!pixels) pixels = NewPlane(true);
  const int stride = Stride();
  const int rowBytes = width * 3;
  for (int r = 0; r < height; ++r) {
    const std::size_t offset = static_cast<std::size_t>(r) * stride;
    const BYTE* base = basePixels + offset;
    const BYTE* over = overPixels + offset;
    const BYTE* mask = maskPixels + offset;
    BYTE* out = pixels + offset;
    // Only the width × 3 pixel bytes are blended. The padding bytes that fill a row out to its
    // stride are left untouched.
    for (int i = 0; i < rowBytes; ++i) {
      out[i] = static_cast<BYTE>((base[i] * (255 - mask[i]) + over[i] * mask[i]) / 255);
    }
    // Reports one progress step per row.
    ProgressStep();
  }
}

void CZnImage::RecomposeIfChanged() {
  // The change flags are cleared only after a compose. If a plane is still missing, the flags stay
  // set, and a later call composes once all three planes exist.
  if ((maskChanged || overChanged || baseChanged) && maskPixels && basePixels && overPixels) {
    Compose();
    maskChanged = overChanged = baseChanged = false;
  }
}

void CZnImage::FillMask(BYTE value) {
  // An empty picture keeps its current mask.
  if (width <= 0 || height <= 0) return;
  ReplaceMask(NewFilledPlane(value));
}

void CZnImage::MaskGradientVertical(int startRow, int endRow, BYTE startValue, BYTE endValue) {
  // Equal ends would divide by zero in Ramp, so the mask is left unchanged.
  if (startRow == endRow || width <= 0 || height <= 0) return;
  BYTE* plane = NewPlane(true);
  // Every row gets the value its row index gives, so the mask is a horizontal band ramp. For
  // example, rows 10 to 20 with values 0 to 200 give row 15 the value 0 + 200×5/10 = 100. Rows
  // before 10 get 0 and rows after 20 get 200.
  WritePixels(plane, width, height,
              [&](int, int r) { return Ramp(r, startRow, endRow, startValue, endValue); });
  ReplaceMask(plane);
}

void CZnImage::MaskGradientHorizontal(int startColumn, int endColumn, BYTE startValue,
                                      BYTE endValue) {
  if (startColumn == endColumn || width <= 0 || height <= 0) return;
  BYTE* plane = NewPlane(true);
  WritePixels(plane, width, height,
              [&](int x, int) { return Ramp(x, startColumn, endColumn, startValue, endValue); });
  ReplaceMask(plane);
}

void CZnImage::MaskGradientLine(int x1, int y1, int x2, int y2, BYTE value1, BYTE value2) {
  // Axis-aligned lines go to the one-axis ramps. Identical points leave the mask unchanged.
  if (x1 == x2) {
    if (y1 != y2) MaskGradientVertical(y1, y2, value1, value2);
    return;
  }
  if (y1 == y2) {
    MaskGradientHorizontal(x1, x2, value1, value2);
    return;
  }
  if (width <= 0 || height <= 0) return;
  // The ends are reordered so the ramp always runs from the low value to the high one. This keeps
  // the clamp below in range.
  const bool firstIsLow = value1 <= value2;
  const BYTE lo = firstIsLow ? value1 : value2;
  const BYTE hi = firstIsLow ? value2 : value1;
  const double lx = firstIsLow ? x1 : x2, ly = firstIsLow ? y1 : y2;
  const double hx = firstIsLow ? x2 : x1, hy = firstIsLow ? y2 : y1;
  const double dx = hx - lx, dy = hy - ly;
  const double length = std::sqrt(dx * dx + dy * dy);
  // The perpendicular through the low end: row = e + s × column.
  const double s = -dx / dy;
  const double e = ly - s * lx;
  BYTE* plane = NewPlane(true);
  WritePixels(plane, width, height, [&](int j, int i) -> BYTE {
    // Which side of the two perpendiculars the pixel lies on.
    const double t = ((j - lx) * dx + (i - ly) * dy) / (dx * dx + dy * dy);
    if (t <= 0) return lo;
    if (t >= 1) return hi;
    // a is the vertical gap to the low-end perpendicular and b is the horizontal gap. a·b/hyp is
    // the pixel's perpendicular distance to that line. For example, with the low end at (0,0) and
    // the high end at (10,10), pixel (5,5) gives a = b = 10 and d ≈ 7.07, which is half the length
    // of about 14.14. So it gets the midpoint value.
    const double a = std::fabs(i - (e + s * j));
    const double b = std::fabs(j - (i - e) / s);
    const double hyp = std::sqrt(a * a + b * b);
    const double d = hyp > 0 ? a * b / hyp : 0.0;
    const double v = std::clamp(lo + (hi - lo) * d / length, static_cast<double>(lo),
                                static_cast<double>(hi));
    return static_cast<BYTE>(TruncToInt(v));
  });
  ReplaceMask(plane);
}

void CZnImage::RadialInto(BYTE* plane, int cx, int cy, int x, int y, BYTE centreValue,
                          BYTE edgeValue) const {
  // The radius is the distance from the centre to (x, y). Callers rule out zero.
  const double radius = std::sqrt(static_cast<double>(cx - x) * (cx - x) +
                                  static_cast<double>(cy - y) * (cy - y));
  const double lo = std::min(centreValue, edgeValue);
  const double hi = std::max(centreValue, edgeValue);
  WritePixels(plane, width, height, [&](int j, int i) {
    const double dist = std::sqrt(static_cast<double>(i - cy) * (i - cy) +
                                  static_cast<double>(j - cx) * (j - cx));
    // The value is linear in the distance from the centre. Clamping between the two values holds
    // pixels beyond the radius at edgeValue, whichever of the two values is larger. For example, a
    // radius of 5 and a distance of 2.5 give the midpoint value.
    const double v = centreValue + (edgeValue - centreValue) * dist / radius;
    return static_cast<BYTE>(TruncToInt(std::clamp(v, lo, hi)));
  });
}

void CZnImage::MaskGradientRadial(int cx, int cy, int x, int y, BYTE centreValue, BYTE edgeValue) {
  if ((cx == x && cy == y) || width <= 0 || height <= 0) return;
  BYTE* plane = NewPlane(true);
  RadialInto(plane, cx, cy, x, y, centreValue, edgeValue);
  ReplaceMask(plane);
}

void CZnImage::AddMaskGradientRadial(int cx, int cy, int x, int y, BYTE centreValue,
                                     BYTE edgeValue) {
  // With no mask yet, this simply creates the radial mask.
  if (!maskPixels) {
    MaskGradientRadial(cx, cy, x, y, centreValue, edgeValue);
    return;
  }
  if (cx == x && cy == y) return;
  std::unique_ptr<BYTE[]> temp(NewPlane(true));
  RadialInto(temp.get(), cx, cy, x, y, centreValue, edgeValue);
  const std::size_t bytes = PlaneSize();
  // Keeping the smaller byte of the two masks merges the new gradient into the existing one.
  // Repeated calls can only lower mask values.
  for (std::size_t i = 0; i < bytes; ++i) maskPixels[i] = std::min(maskPixels[i], temp[i]);
  maskChanged = true;
}

void CZnImage::InvertMask() {
  if (!maskPixels) return;
  // Swaps which plane each pixel favours in Compose.
  ForEachPixelByte(maskPixels, width, height, [](BYTE& b) { b = static_cast<BYTE>(255 - b); });
  maskChanged = true;
}

bool CZnImage::RequireOver(const char* who) const {
  if (overPixels) return true;
  AfxMessageBox(std::string(who) + " overPixelsが存在しません。");
  return false;
}

// Bytes are stored blue, green, red. Each offset is added in int and clamped to 0..255 per
// channel, so an overflow saturates instead of wrapping.
void CZnImage::ChangeOverRGB(short red, short green, short blue) {
  if (!RequireOver("void CZnImage::ChangeOverRGB(short red, short green, short blue)")) return;
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    BYTE* row = overPixels + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x) {
      BYTE* p = row + x * 3;
      p[0] = static_cast<BYTE>(std::clamp(p[0] + blue, 0, 255));
      p[1] = static_cast<BYTE>(std::clamp(p[1] + green, 0, 255));
      p[2] = static_cast<BYTE>(std::clamp(p[2] + red, 0, 255));
    }
  }
  overChanged = true;
}

void CZnImage::ChangeOverCyan(short value) {
  // Cyan 10 shifts red by −30 and green and blue by +10 each.
  ChangeOverRGB(static_cast<short>(-3 * value), value, value);
}
void CZnImage::ChangeOverMagenta(short value) {
  ChangeOverRGB(value, static_cast<short>(-3 * value), value);
}
void CZnImage::ChangeOverYellow(short value) {
  ChangeOverRGB(value, value, static_cast<short>(-3 * value));
}
void CZnImage::ChangeOverCMY(short cyan, short magenta, short yellow) {
  // Each step clamps before the next one, so saturated channels can make the result depend on this
  // order.
  ChangeOverCyan(cyan);
  ChangeOverMagenta(magenta);
  ChangeOverYellow(yellow);
}

void CZnImage::ChangeOverHSB(short hue, short sat, short bri) {
  if (!RequireOver("void CZnImage::ChangeOverHSB(short hue, short sat, short bri)")) return;
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    BYTE* row = overPixels + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x) {
      BYTE* p = row + x * 3;
      // Splits the pixel into luminance y and a colour vector (u, v). Brightness shifts y,
      // saturation lengthens the vector, and hue rotates its angle. The channels are then rebuilt
      // from the new values.
      const double B = p[0], G = p[1], R = p[2];
      const double y = 0.30 * R + 0.59 * G + 0.11 * B;
      const double u = 0.70 * R - 0.59 * G - 0.11 * B;
      const double v = 0.89 * B - 0.30 * R - 0.59 * G;
      const double y2 = std::clamp(y + bri, 0.0, 255.0);
      const double c2 = std::clamp(std::sqrt(u * u + v * v) + sat, 0.0, 255.0);
      double h = std::atan2(u, v) * 180.0 / std::numbers::pi + hue;
      // The wrap is applied once, so it keeps the hue in 0..360 only for shifts that overshoot by
      // at most one turn.
      if (h < 0) h += 360;
      if (h > 360) h -= 360;
      const double rad = h * std::numbers::pi / 180.0;
      const double sn = std::sin(rad), cs = std::cos(rad);
      p[2] = ChannelFromReal(y2 + c2 * sn);
      p[1] = ChannelFromReal(y2 + c2 * (-0.30 * sn - 0.11 * cs) * 1.6949152542372883);
      p[0] = ChannelFromReal(y2 + c2 * cs);
    }
  }
  overChanged = true;
}

void CZnImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue) {
  if (!RequireOver("void CZnImage::ColorOverAverage(BYTE red, BYTE green, BYTE blue)")) return;
  const std::int64_t count = static_cast<std::int64_t>(width) * height;
  if (count <= 0) return;
  std::int64_t sum[3] = {0, 0, 0};
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    const BYTE* row = overPixels + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += row[x * 3 + k];
  }
  // Each shift moves that channel's truncated mean to the target. For example, a blue mean of
  // 100.7 truncates to 100, and a target of 120 gives +20 to every blue byte, clamped at 255.
  const int shift[3] = {blue - static_cast<int>(sum[0] / count),
                        green - static_cast<int>(sum[1] / count),
                        red - static_cast<int>(sum[2] / count)};
  for (int r = 0; r < height; ++r) {
    BYTE* row = overPixels + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k)
        row[x * 3 + k] = static_cast<BYTE>(std::clamp(row[x * 3 + k] + shift[k], 0, 255));
  }
  overChanged = true;
}

void CZnImage::LightenOver() {
  // The base is the picture to merge; without it there is nothing to do.
  if (!basePixels) return;
  // A new over plane starts from NewPlane(true), so the merge takes its bytes from the base
  // wherever the base is larger.
  if (!overPixels) overPixels = NewPlane(true);
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    const std::size_t offset = static_cast<std::size_t>(r) * stride;
    for (int i = 0; i < width * 3; ++i) {
      // The brighter of the two bytes is kept, channel by channel, so over never gets darker.
      overPixels[offset + i] = std::max(overPixels[offset + i], basePixels[offset + i]);
    }
    ProgressStep();
  }
  overChanged = true;
}

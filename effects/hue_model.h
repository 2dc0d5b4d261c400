// The hue model of the single-hue filter and the hue gradations: a pixel
// keeps its luma and its colour strength and takes a new hue, given in whole
// degrees (0 points to blue, 90 to red, 180 to yellow).
//
// The same products are summed in three groupings, and the grouping decides
// the last bit at exact boundaries (a grey may come out one level apart
// between channels), so each user keeps its own: the effect routines, the
// dialogs' previews, and the hexagon preview. Each is one named function.
#pragma once

#include <cmath>

#include "effects/effect_contract.h"
#include "platform/base/types.h"

namespace lumareth::effects {

// π and 1/180 as the hue tools write them.
constexpr double kHuePi = 3.14159265358979;
constexpr double kOneIn180 = 0.005555555555555556;
// 1 / 0.59: keeps the luma of the new colour equal to the old one.
constexpr double kOneIn059 = 1.6949152542372883;

// The sine and cosine of a hue of h degrees: θ = h × π × (1/180).
struct HueAngle {
  double sine = 0.0;
  double cosine = 1.0;
};
inline HueAngle AngleOfHue(int h) {
  const double theta = h * kHuePi * kOneIn180;
  return {std::sin(theta), std::cos(theta)};
}

// Angles looked up by hue: a small direct-mapped cache, so that a picture
// whose hue changes pixel by pixel computes each sine once.
class HueAngleCache {
 public:
  const HueAngle& Of(int h) {
    Slot& slot = slots_[static_cast<unsigned>(h) & (kSlots - 1)];
    if (!slot.used || slot.hue != h) slot = {h, true, AngleOfHue(h)};
    return slot.angle;
  }

 private:
  static constexpr unsigned kSlots = 4096;
  struct Slot {
    int hue = 0;
    bool used = false;
    HueAngle angle;
  };
  Slot slots_[kSlots];
};

// The hue of a real value: truncated toward zero, saturated to the int
// range (a direct call with absurd arguments never converts out of range).
inline int TruncHue(double value) {
  if (!(value > -2147483648.0)) return value != value ? 0 : -2147483647 - 1;
  if (value >= 2147483647.0) return 2147483647;
  return static_cast<int>(value);
}

struct HueRgb {
  BYTE red, green, blue;
};

// The new colour from luma y and strength s, y limited to 0..255 and s to
// at most 255 first: red = y + s sin θ, blue = y + s cos θ,
// green = y + s × (−0.3 sin θ − 0.11 cos θ) × (1/0.59).
inline HueRgb HueFromLumaAndStrength(double y, double s, const HueAngle& a) {
  y = y > 255.0 ? 255.0 : (y < 0.0 ? 0.0 : y);
  s = s > 255.0 ? 255.0 : s;
  return {StoreChannel(y + s * a.sine), StoreChannel(y + s * (-0.3 * a.sine - 0.11 * a.cosine) * kOneIn059),
          StoreChannel(y + s * a.cosine)};
}

// The effect routines: Y = (0.30 R + 0.59 G) + 0.11 B limited to 0..255,
// U = (0.7 R − 0.59 G) − 0.11 B, V = (0.89 B − 0.30 R) − 0.59 G, S = √(U² + V²)
// limited to 0..255.
inline HueRgb HueRoutineColor(BYTE r, BYTE g, BYTE b, const HueAngle& a) {
  const double u = 0.7 * r - 0.59 * g - 0.11 * b;
  const double v = 0.89 * b - 0.30 * r - 0.59 * g;
  return HueFromLumaAndStrength(0.30 * r + 0.59 * g + 0.11 * b, std::sqrt(u * u + v * v), a);
}

// The dialogs' preview model given the luma `y` (each preview sums it in
// its own order): the blue difference 0.89 B − (0.59 G + 0.3 R), the red
// difference (0.7 R − 0.59 G) − 0.11 B, the strength √(blue² + red²).
inline HueRgb HueDialogColorWithLuma(double y, BYTE r, BYTE g, BYTE b, const HueAngle& a) {
  const double blueDiff = 0.89 * b - (0.59 * g + 0.3 * r);
  const double redDiff = (0.7 * r - 0.59 * g) - 0.11 * b;
  return HueFromLumaAndStrength(y, std::sqrt(blueDiff * blueDiff + redDiff * redDiff), a);
}

// The previews of the single-hue and hue-gradation dialogs: the dialogs'
// model with Y = (0.59 G + 0.11 B) + 0.3 R.
inline HueRgb HueDialogColor(BYTE r, BYTE g, BYTE b, const HueAngle& a) {
  return HueDialogColorWithLuma((0.59 * g + 0.11 * b) + 0.3 * r, r, g, b, a);
}

// The hexagon preview: the dialogs' model with the luma summed as
// (0.3 R + 0.59 G) + 0.11 B.
inline HueRgb HueHexagonPreviewColor(BYTE r, BYTE g, BYTE b, const HueAngle& a) {
  return HueDialogColorWithLuma((0.3 * r + 0.59 * g) + 0.11 * b, r, g, b, a);
}

// The angle of the vector (dx, dy), its first component on the sine side,
// in half degrees: a full turn spans 720; 0 for the null vector.
inline double HalfDegreeAngle(int dx, int dy) {
  if (dx == 0 && dy == 0) return 0.0;
  return std::atan2(static_cast<double>(dx), static_cast<double>(dy)) * 360 / kHuePi;
}

// trunc((t × step) × 0.1 + base): the hue of a position value t.
inline int HueOfPosition(double t, int step, int base) { return TruncHue(t * step * 0.1 + base); }

}  // namespace lumareth::effects

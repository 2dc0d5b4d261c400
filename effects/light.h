// What the light, blinds, bevel and relief effects share with their dialogs'
// previews: the light spread and its offsets, the light-source blend, the
// blinds sawtooth, the bevel rims, the cylinder block and the twill cells.
//
// A plane here is `rows` rows of `cols` pixels, three bytes each (blue,
// green, red), `stride` bytes from one row to the next. The routines pass
// the picture's planes (rows = stored rows, counted upward on screen); the
// previews pass their buffers (rows counted downward), with the directions
// that depend on it (angles, the twill's dy) turned round by the caller.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "platform/base/types.h"

namespace lumareth::effects {

// π as every angle of these effects takes it, and 1 / 180.
constexpr double kLightPi = 3.14159265358979;
constexpr double kOneIn180 = 0.005555555555555556;

// Whole degrees to radians as the commands and the previews convert them:
// degrees x π, then x 1 / 180 (not the same double as degrees x π / 180 for
// every angle).
inline double DegreesToRadians(int degrees) { return static_cast<double>(degrees) * kLightPi * kOneIn180; }

// Whether offset (dx, dy) lies on the line through the origin at `angle`
// (radians): a shallow line (|angle| <= π / 4) takes dy = trunc(dx tan angle),
// a steep one dx = trunc(dy tan(π / 2 - angle)); (0, 0) is on every line.
bool OnLightLine(int dx, int dy, double angle);

// One offset a source lights: its distance d and R - d.
struct LightOffset {
  int dx;
  int dy;
  double d;
  double rest;  // R - d
};

// The offsets a source lights with radius R: dx² + dy² < R², and, when
// `angles` is not empty, on at least one of their lines; each once, rows
// (dy) outer. Offsets that cannot reach inside a cols x rows plane are left
// out. Empty for R < 1.
std::vector<LightOffset> LightOffsets(int radius, std::span<const double> angles, int cols, int rows);

// The spread: every pixel of `source` with a channel >= threshold lights
// each of its offsets inside the plane, channel by channel, with v = (s / R)
// (R - d) + (t / R) d (s the source's byte, t the target's byte in
// `source`), truncated; `out` takes the larger of its byte and v. The
// result does not depend on the order of the visits. rowDone(row) follows
// every source row. `out` must start at or above `source`, byte by byte.
void SpreadLight(const BYTE* source, BYTE* out, int cols, int rows, std::ptrdiff_t stride, int radius,
                 BYTE threshold, const std::vector<LightOffset>& offsets, const std::function<void(int)>& rowDone);

// A channel under a light of byte `light` at distance m: the light within
// `size`, a linear blend from the light at `size` to `base` at `spread`,
// `base` beyond.
inline BYTE LightOver(int base, int light, double m, int size, int spread) {
  if (size - m > 0) return static_cast<BYTE>(light);
  if (spread - m > 0) {
    // The width of the ring in double: no pair of ints overflows it.
    const double ring = static_cast<double>(spread) - size;
    const double v = base * (m - size) / ring + light * (spread - m) / ring;
    return static_cast<BYTE>(static_cast<int>(v));  // a blend of two bytes
  }
  return static_cast<BYTE>(base);
}

// The blinds shift at phase p >= 0: trunc(strength x (p mod width - width / 2)),
// kept within what a byte can be moved by. width >= 1.
int BlindShift(long long p, int width, double strength);

// A byte moved by `shift` and limited to 0..255.
inline BYTE Shifted(int value, int shift) {
  const int v = value + shift;
  return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The bevel shift of a pixel at column x of a cols-wide, rows-high picture,
// `below` rows above its bottom row and `above` = rows - below: +a on the
// left rim, -a on the right, +b on the top, -b on the bottom, the corners
// split along their diagonals. `cornerLeft` gives the bottom-left corner
// pixel to the left rim (the dialog's picture) instead of the bottom one.
int BevelShift(int x, int below, int cols, int rows, int t, int a, int b, bool cornerLeft);

// A cylinder block of `plane` (bw x bl, its first row `top`, first column
// `left`; rows in the plane's order): the mean of its pixels inside the
// plane (read from `source`) plus light, minus shade x the distance of the
// column from column bw / 2 (horizontal) or of the row from row bl / 2.
void PaintCylinderBlock(const BYTE* source, BYTE* out, int cols, int rows, std::ptrdiff_t stride, int left, int top,
                        int bw, int bl, double light, double shade, bool horizontal);

// The twill profile at (dx, dy), dy counted upward on screen, of cell C in
// cell row R (both from 1) of the straight lattice, or of any cell of the
// diagonal one. 0 for a profile outside 1..12.
double TwillProfile(int profile, int dx, int dy, int cellRow, int cell, bool straight);

// The twill over a plane whose rows run upward on screen when `rowsUp`
// (the picture) or downward (a preview buffer): cells of radius r on the
// straight lattice (squares) or the diagonal one (diamonds), each its mean
// + light - shade x profile. rowDone(cell row) follows every cell row.
void PaintTwill(const BYTE* source, BYTE* out, int cols, int rows, std::ptrdiff_t stride, int r, double light,
                double shade, int profile, bool straight, bool rowsUp, const std::function<void()>& rowDone);

}  // namespace lumareth::effects

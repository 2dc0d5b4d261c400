// The rank filter's rule, one byte at a time, for the tests that hold the
// fast forms to it.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/base/types.h"
#include "support/bmp_pixels.h"

// The value of `rank` (0 the smallest) among channel c of the
// (2 radius + 1)-square around (cx, cy) of a w × h plane, gathered and
// sorted. A position outside reads the first inside pixel of: the position
// mirrored through the centre, mirrored left-right, mirrored top-bottom;
// else the nearest inside pixel.
inline BYTE MirroredWindowRank(const BYTE* plane, int w, int h, int cx, int cy, int radius, int rank, int c) {
  const auto inside = [&](int x, int y) { return x >= 0 && x < w && y >= 0 && y < h; };
  std::vector<BYTE> values;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      int sx = x, sy = y;
      if (!inside(sx, sy)) {
        if (inside(2 * cx - x, 2 * cy - y)) {
          sx = 2 * cx - x;
          sy = 2 * cy - y;
        } else if (inside(2 * cx - x, y)) {
          sx = 2 * cx - x;
        } else if (inside(x, 2 * cy - y)) {
          sy = 2 * cy - y;
        } else {
          sx = std::clamp(x, 0, w - 1);
          sy = std::clamp(y, 0, h - 1);
        }
      }
      values.push_back(PixelAt(plane, w, sx, sy)[c]);
    }
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(rank)];
}

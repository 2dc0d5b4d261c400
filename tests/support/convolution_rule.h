// The convolution's rule, one window sum at a time, for the model tests that
// compare the convolutions byte for byte with it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"
#include "support/bmp_pixels.h"

// Mirrors an index into 0 .. m − 1 without repeating the edge, again and
// again until it lies inside.
inline int Mirror(int t, int m) {
  while (t < 0 || t >= m) {
    if (m == 1) return 0;
    t = t < 0 ? -t : 2 * (m - 1) - t;
  }
  return t;
}

// The 32-bit window sum of channel c at (x, r) of a w × h plane: weight
// (i, j) of the n × n kernel on the byte at stored row r + i − half and
// column x + j − half (mirrored), added in 64 bits and wrapped to 32.
inline std::int32_t WindowSum(const std::vector<BYTE>& plane, int w, int h, const std::vector<short>& kernel, int n,
                              int x, int r, int c) {
  const int half = n / 2;
  std::int64_t sum = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const std::size_t at = static_cast<std::size_t>(Mirror(r + i - half, h)) * RowBytes24(w) +
                             static_cast<std::size_t>(Mirror(x + j - half, w)) * 3 + static_cast<std::size_t>(c);
      sum += kernel[static_cast<std::size_t>(i * n + j)] * plane[at];
    }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
}

// A whole-number result as a byte: clamped to 0 .. 255.
inline BYTE Clamped(std::int64_t v) { return static_cast<BYTE>(std::clamp<std::int64_t>(v, 0, 255)); }

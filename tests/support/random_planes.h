// Random 24-bit planes for the model tests, which compare a routine byte for
// byte with a per-pixel transcription of its rule. Each kind of picture
// stresses another part of a fast form.
#pragma once

#include <random>
#include <vector>

#include "platform/base/types.h"
#include "support/bmp_pixels.h"

// Plain noise; patches (neighbours often equal, so interpolated values land
// exactly on whole numbers and window values tie); runs of 0 and 255; flat
// 8 × 8 blocks of small values (window sums that are whole multiples of a
// divisor).
enum class PlaneKind { Noise, Patches, Extremes, Blocks };

// A w × h plane of the kind, rows padded (with zeros) as a picture's are.
inline std::vector<BYTE> RandomPlane(int w, int h, PlaneKind kind, std::mt19937& random) {
  const int stride = RowBytes24(w);
  std::vector<BYTE> plane(static_cast<std::size_t>(stride) * h, 0);
  std::uniform_int_distribution<int> byte(0, 255), coin(0, 3);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        BYTE& b = plane[static_cast<std::size_t>(r) * stride + x * 3 + c];
        switch (kind) {
          case PlaneKind::Noise: b = static_cast<BYTE>(byte(random)); break;
          case PlaneKind::Patches:
            // Mostly a copy of the pixel to the left or below.
            if (coin(random) == 0 || (x == 0 && r == 0)) b = static_cast<BYTE>(byte(random));
            else if (x > 0 && (r == 0 || coin(random) < 2)) b = plane[static_cast<std::size_t>(r) * stride + (x - 1) * 3 + c];
            else b = plane[static_cast<std::size_t>(r - 1) * stride + x * 3 + c];
            break;
          case PlaneKind::Extremes: b = coin(random) < 2 ? 255 : coin(random) == 0 ? 0 : static_cast<BYTE>(byte(random)); break;
          case PlaneKind::Blocks:
            b = x % 8 == 0 || r % 8 == 0 ? static_cast<BYTE>(byte(random) % 7 + 1)
                                         : static_cast<BYTE>((x / 8 * 5 + r / 8 * 3 + c) % 6 + 1);
            break;
        }
      }
  return plane;
}

// Channel c of column x, stored row r.
inline BYTE ByteOf(const std::vector<BYTE>& p, int w, int x, int r, int c) {
  return PixelAt(p.data(), w, x, r)[c];
}

// A picture whose every pixel differs from its neighbours in all channels,
// and a copy of a picture's plane: what the tile effect tests compare.
#pragma once

#include <memory>
#include <vector>

#include "image/zn_image.h"
#include "support/bmp_pixels.h"

// The w x h picture: blue (37 x + 11 r), green (5 x + 29 r + 7) and red
// (x² + 3 r), each modulo 256, at column x, stored row r.
inline std::unique_ptr<CZnImage> Patterned(int w, int h) {
  auto image = std::make_unique<CZnImage>(w, h, 0, 0, 0);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      BYTE* p = PixelAt(image->pixels, w, x, r);
      p[0] = static_cast<BYTE>((x * 37 + r * 11) & 0xFF);
      p[1] = static_cast<BYTE>((x * 5 + r * 29 + 7) & 0xFF);
      p[2] = static_cast<BYTE>((x * x + r * 3) & 0xFF);
    }
  return image;
}

// The picture's whole plane, stride padding included.
inline std::vector<BYTE> Plane(const CZnImage& image) {
  return std::vector<BYTE>(image.pixels, image.pixels + image.PlaneSize());
}

// Pixel bytes of 24-bit planes and BMP files written byte by byte, shared by
// the image and document tests. A plane holds stored rows (row 0 is the
// bottom of the picture), each padded to a multiple of 4 bytes, three bytes
// per pixel in the order blue, green, red.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/types.h"

// ---- Planes -------------------------------------------------------------------------------------
// Row lengths written out here rather than taken from the code under test:
// 24-bit and 8-bit rows padded to a multiple of 4 bytes.
inline int RowBytes24(int width) { return ((width * 24 + 31) >> 3) & ~3; }
inline int RowBytes8(int width) { return ((width * 8 + 31) >> 3) & ~3; }

// The three bytes of column x, stored row `row` of a plane `width` pixels wide.
inline BYTE* PixelAt(BYTE* plane, int width, int x, int row) {
  return plane + static_cast<std::size_t>(row) * RowBytes24(width) + static_cast<std::size_t>(x) * 3;
}
inline const BYTE* PixelAt(const BYTE* plane, int width, int x, int row) {
  return plane + static_cast<std::size_t>(row) * RowBytes24(width) + static_cast<std::size_t>(x) * 3;
}
// One byte of it: channel 0 blue, 1 green, 2 red.
inline BYTE& PlaneByte(BYTE* plane, int width, int x, int row, int channel) {
  return PixelAt(plane, width, x, row)[channel];
}
inline BYTE PlaneByte(const BYTE* plane, int width, int x, int row, int channel) {
  return PixelAt(plane, width, x, row)[channel];
}

// A colour by its bytes.
struct BmpColor {
  BYTE r, g, b;
  bool operator==(const BmpColor&) const = default;
};

// Every pixel of a width x height plane is `c` (a missing plane is not).
inline bool PlaneIs(const BYTE* plane, int width, int height, BmpColor c) {
  if (!plane) return false;
  for (int r = 0; r < height; ++r)
    for (int x = 0; x < width; ++x) {
      const BYTE* p = PixelAt(plane, width, x, r);
      if (p[0] != c.b || p[1] != c.g || p[2] != c.r) return false;
    }
  return true;
}

// ---- Files --------------------------------------------------------------------------------------
inline std::vector<BYTE> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// `bytes` bytes of v, least significant first.
inline void PutLE(std::vector<BYTE>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// The file header and 40-byte info header of an uncompressed bottom-up BMP
// at 2835 pixels a metre: the pixels `offBits` from the start, `imageBytes`
// of them, `colorsUsed` palette entries.
inline void PutBmpHeaders(std::vector<BYTE>& f, int width, int height, int bitCount, std::uint32_t offBits,
                          std::uint32_t imageBytes, std::uint32_t colorsUsed) {
  f.push_back('B');
  f.push_back('M');
  PutLE(f, offBits + imageBytes, 4);
  PutLE(f, 0, 4);
  PutLE(f, offBits, 4);
  PutLE(f, 40, 4);
  PutLE(f, static_cast<std::uint32_t>(width), 4);
  PutLE(f, static_cast<std::uint32_t>(height), 4);
  PutLE(f, 1, 2);
  PutLE(f, static_cast<std::uint32_t>(bitCount), 2);
  PutLE(f, 0, 4);
  PutLE(f, imageBytes, 4);
  PutLE(f, 2835, 4);
  PutLE(f, 2835, 4);
  PutLE(f, colorsUsed, 4);
  PutLE(f, 0, 4);
}

// A bottom-up 24-bit BMP: colour(x, picture row y counted from the top).
inline std::vector<BYTE> MakeBmp24(int width, int height, const std::function<BmpColor(int, int)>& colour) {
  const int stride = RowBytes24(width);
  std::vector<BYTE> f;
  PutBmpHeaders(f, width, height, 24, 54, static_cast<std::uint32_t>(stride * height), 0);
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      const BmpColor c = colour(x, height - 1 - r);
      f.push_back(c.b);
      f.push_back(c.g);
      f.push_back(c.r);
    }
    for (int p = width * 3; p < stride; ++p) f.push_back(0);
  }
  return f;
}

// A bottom-up 8-bit BMP: palette entry i is (B, G, R) = (i, 255 - i, i / 2),
// and the index of pixel (x, stored row r) is index(x, r).
template <typename IndexFn>
std::vector<BYTE> MakeBmp8(int width, int height, IndexFn index) {
  const int rowBytes = RowBytes8(width);
  std::vector<BYTE> f;
  const std::uint32_t offBits = 14 + 40 + 256 * 4;
  PutBmpHeaders(f, width, height, 8, offBits, static_cast<std::uint32_t>(rowBytes * height), 256);
  for (int i = 0; i < 256; ++i) {
    f.push_back(static_cast<BYTE>(i));
    f.push_back(static_cast<BYTE>(255 - i));
    f.push_back(static_cast<BYTE>(i / 2));
    f.push_back(0);
  }
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < rowBytes; ++x) f.push_back(x < width ? static_cast<BYTE>(index(x, r)) : 0);
  }
  return f;
}

// Helpers for the imaging-library tests: pictures with known pixels, reading
// pixels out of packed DIBs, and writing crafted files byte by byte (whole
// files are read and written with support/bmp_pixels.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "codec/ik5.h"
#include "support/bmp_pixels.h"

namespace ik5test {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(r " << c.r << ", g " << c.g << ", b " << c.b << ")";
}

inline BITMAPINFOHEADER Header(HGLOBAL dib) {
  BITMAPINFOHEADER h{};
  std::memcpy(&h, GlobalLock(dib), sizeof h);
  GlobalUnlock(dib);
  return h;
}

inline std::size_t Stride24(int width) { return ((width * 24 + 31) >> 3) & ~3; }
inline std::size_t Stride8(int width) { return ((width * 8 + 31) >> 3) & ~3; }

// Pixel (x, y) of a 24-bit DIB, y counted from the top of the picture.
inline Rgb At(HGLOBAL dib, int x, int y) {
  const BITMAPINFOHEADER h = Header(dib);
  const BYTE* p = GlobalLock(dib) + 40 + Stride24(h.biWidth) * (h.biHeight - 1 - y) + x * 3;
  return {p[2], p[1], p[0]};
}

inline void Set(HGLOBAL dib, int x, int y, Rgb c) {
  const BITMAPINFOHEADER h = Header(dib);
  BYTE* p = GlobalLock(dib) + 40 + Stride24(h.biWidth) * (h.biHeight - 1 - y) + x * 3;
  p[0] = static_cast<BYTE>(c.b);
  p[1] = static_cast<BYTE>(c.g);
  p[2] = static_cast<BYTE>(c.r);
}

// The test picture: every pixel differs, the top-left one is pure red.
inline Rgb Pattern(int x, int y) {
  if (x == 0 && y == 0) return {255, 0, 0};
  return {(40 * x + 20) & 255, (70 * y + 30) & 255, (200 - 30 * x - 10 * y) & 255};
}

// A 24-bit DIB of the test picture made through the library itself.
inline HGLOBAL MakePattern(int width, int height) {
  HGLOBAL dib = Ik5Builtin().IK5CreateImage(width, height, 24, 255, 255, 255);
  if (!dib) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Set(dib, x, y, Pattern(x, y));
  return dib;
}

inline void Put32(std::vector<BYTE>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(x >> (8 * i)));
}
inline void Put16(std::vector<BYTE>& v, std::uint16_t x) {
  v.push_back(static_cast<BYTE>(x));
  v.push_back(static_cast<BYTE>(x >> 8));
}
inline void PutBe32(std::vector<BYTE>& v, std::uint32_t x) {
  for (int i = 3; i >= 0; --i) v.push_back(static_cast<BYTE>(x >> (8 * i)));
}

// A releasing guard so a failing assertion leaks no DIB.
class Dib {
 public:
  explicit Dib(HGLOBAL h = nullptr) : h_(h) {}
  ~Dib() {
    if (h_) Ik5Builtin().IK5FreeMemory(h_);
  }
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;
  HGLOBAL get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HGLOBAL h_;
};

}  // namespace ik5test

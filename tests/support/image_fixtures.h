// Small pictures and helpers shared by the image tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/ik5.h"
#include "image/save_options.h"
#include "image/zn_image.h"

// Binds the imaging library for a test and restores the table afterwards, so
// a test that empties or wraps entries leaves nothing behind.
class ImagingLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadImagingLibraries();
    saved_ = Ik5Entries();
    SetSaveOptionsProvider(nullptr);  // the savers' own defaults, whatever ran before
  }
  void TearDown() override {
    Ik5Entries() = saved_;
    SetSaveOptionsProvider(nullptr);
  }

 private:
  Ik5Table saved_;
};

// The pattern value of channel k at column x, stored row r: distinct enough
// that a swapped channel, a flipped row or a shifted column shows.
inline BYTE PatternByte(int x, int r, int k) {
  return static_cast<BYTE>((x * 37 + r * 101 + k * 59 + 11) & 0xFF);
}

inline void FillPattern(CZnImage& image) {
  const int stride = image.Stride();
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x)
      for (int k = 0; k < 3; ++k) image.pixels[r * stride + x * 3 + k] = PatternByte(x, r, k);
}

inline std::vector<BYTE> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void PutLE(std::vector<BYTE>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A bottom-up 8-bit BMP written by hand: palette entry i is (B, G, R) =
// (i, 255 - i, i / 2), and the index of pixel (x, stored row r) is index(x, r).
template <typename IndexFn>
std::vector<BYTE> MakeBmp8(int width, int height, IndexFn index) {
  const int rowBytes = ((width * 8 + 31) >> 3) & ~3;
  std::vector<BYTE> f;
  const std::uint32_t offBits = 14 + 40 + 256 * 4;
  f.push_back('B');
  f.push_back('M');
  PutLE(f, offBits + rowBytes * height, 4);
  PutLE(f, 0, 4);
  PutLE(f, offBits, 4);
  PutLE(f, 40, 4);
  PutLE(f, static_cast<std::uint32_t>(width), 4);
  PutLE(f, static_cast<std::uint32_t>(height), 4);
  PutLE(f, 1, 2);
  PutLE(f, 8, 2);
  PutLE(f, 0, 4);
  PutLE(f, static_cast<std::uint32_t>(rowBytes * height), 4);
  PutLE(f, 2835, 4);
  PutLE(f, 2835, 4);
  PutLE(f, 256, 4);
  PutLE(f, 0, 4);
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

// Small pictures and helpers shared by the image tests (the plane and BMP
// helpers come with support/bmp_pixels.h).
#pragma once

#include <gtest/gtest.h>

#include "codec/ik5.h"
#include "image/save_options.h"
#include "image/zn_image.h"
#include "support/bmp_pixels.h"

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
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width; ++x)
      for (int k = 0; k < 3; ++k) PlaneByte(image.pixels, image.width, x, r, k) = PatternByte(x, r, k);
}

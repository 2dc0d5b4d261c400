// What the image benchmarks share: a generated photo-like 24-megapixel frame
// and best-of-N timing against one plain memcpy of its plane.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "image/zn_image.h"

namespace bench {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

inline double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A photo-like frame: smooth gradients with a little texture and noise.
inline std::vector<BYTE> MakeFrame() {
  const int stride = CZnImage::StrideOf(kWidth);
  std::vector<BYTE> plane(static_cast<std::size_t>(stride) * kHeight, 0);
  unsigned state = 1;
  for (int r = 0; r < kHeight; ++r) {
    BYTE* row = plane.data() + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < kWidth; ++x) {
      state = state * 214013u + 2531011u;
      const int noise = static_cast<int>((state >> 16) & 7) - 4;
      const int v[3] = {(x * 255) / kWidth + ((x / 40 + r / 40) & 1) * 12, (r * 255) / kHeight + ((x ^ r) & 15),
                        128 + ((x + r) % 97) - 48};
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = static_cast<BYTE>(std::clamp(v[k] + noise, 0, 255));
    }
  }
  return plane;
}

// Best of `repeats` runs of `work`, each on a fresh copy of the frame
// (the copy is not timed).
inline double BestOf(int repeats, const std::vector<BYTE>& frame, const std::function<void(CZnImage&)>& work,
                     int* outWidth = nullptr, int* outHeight = nullptr) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    CZnImage image(kWidth, kHeight);
    std::memcpy(image.pixels, frame.data(), frame.size());
    const auto start = Clock::now();
    work(image);
    best = std::min(best, Seconds(start));
    if (outWidth) *outWidth = image.width;
    if (outHeight) *outHeight = image.height;
  }
  return best;
}

// The yardstick: one memcpy of the plane into a buffer already touched.
inline double MemcpyTime(int repeats, const std::vector<BYTE>& frame) {
  std::vector<BYTE> target(frame.size(), 1);
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    std::memcpy(target.data(), frame.data(), frame.size());
    best = std::min(best, Seconds(start));
  }
  return best;
}

}  // namespace bench

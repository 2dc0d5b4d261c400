// Image primitives on a generated 24-megapixel frame (6000 × 4000), each timed
// as the best of a few runs and printed as a ratio to one plain memcpy of the
// frame's plane (the cheapest possible pass over the same bytes). Run by hand:
//   build/bench/primitives_bench [repeats]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/zn_image.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A photo-like frame: smooth gradients with a little texture and noise.
std::vector<BYTE> MakeFrame() {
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
double BestOf(int repeats, const std::vector<BYTE>& frame, const std::function<void(CZnImage&)>& work,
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

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::printf("frame %d x %d, best of %d runs\n", kWidth, kHeight, repeats);
  const std::vector<BYTE> frame = MakeFrame();

  // The yardstick: one memcpy of the plane into a buffer already touched.
  std::vector<BYTE> target(frame.size(), 1);
  double copy = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    std::memcpy(target.data(), frame.data(), frame.size());
    copy = std::min(copy, Seconds(start));
  }
  std::printf("%-44s %9.2f ms   1.00 x memcpy (%zu bytes)\n", "memcpy of the plane", copy * 1e3, frame.size());

  struct Case {
    std::string name;
    std::function<void(CZnImage&)> work;
  };
  const std::vector<Case> cases = {
      {"Resize to 1600 x 1067 (area average)", [](CZnImage& im) { im.Resize(1600, 1067); }},
      {"Resize to 8000 x 5333 (bilinear, growing)", [](CZnImage& im) { im.Resize(8000, 5333); }},
      {"ResizeBilinear to 1600 x 1067", [](CZnImage& im) { im.ResizeBilinear(1600, 1067); }},
      {"ResizeBilinear to 8000 x 5333", [](CZnImage& im) { im.ResizeBilinear(8000, 5333); }},
      // A 5 × 5 blur as the effects run it: the base copy, then the pass.
      {"Convolve 5 x 5 (with its base copy)",
       [](CZnImage& im) {
         short kernel[25];
         std::fill(std::begin(kernel), std::end(kernel), short{1});
         im.CopyPixelsToBase();
         im.Convolve(kernel, 5, 25);
         im.FreeBase();
       }},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    const double t = BestOf(repeats, frame, c.work, &w, &h);
    std::printf("%-44s %9.2f ms %6.2f x memcpy (result %d x %d)\n", c.name.c_str(), t * 1e3, t / copy, w, h);
  }
  return 0;
}

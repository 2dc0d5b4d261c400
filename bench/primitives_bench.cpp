// Image primitives on a generated 24-megapixel frame (6000 × 4000), each timed
// as the best of a few runs and printed as a ratio to one plain memcpy of the
// frame's plane (the cheapest possible pass over the same bytes). Run by hand:
//   build/bench/primitives_bench [repeats]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_frame.h"

using namespace bench;

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::printf("frame %d x %d, best of %d runs\n", kWidth, kHeight, repeats);
  const std::vector<BYTE> frame = MakeFrame();

  // The yardstick: one memcpy of the plane into a buffer already touched.
  const double copy = MemcpyTime(repeats, frame);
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

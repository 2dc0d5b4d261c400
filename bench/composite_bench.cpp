// Times the per-pixel merges of the composite runs on a generated 6000 × 4000
// frame, each as a ratio to decoding the same frame from a JPEG of quality 100
// (the cost every marked file pays anyway). Run by hand:
//   build/bench/composite_bench [repetitions]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "codec/ik5.h"
#include "document/composite_merge.h"
#include "image/zn_image.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs fn reps times and returns the fastest wall time in seconds; the 1e30 start is replaced by
// the first run, and is returned as is only when reps is 0.
double Best(int reps, const std::function<void()>& fn) {
  double best = 1e30;
  for (int i = 0; i < reps; ++i) {
    const auto t0 = Clock::now();
    fn();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

// Writes a deterministic pattern into the width*3 pixel bytes of each row, leaving any stride
// padding alone; for example seed 1, row 1, byte 2 gives (14 + 13 + 31) & 0xFF = 58.
void Fill(CZnImage& image, int seed) {
  const int stride = image.Stride();
  for (int r = 0; r < image.height; ++r)
    for (int x = 0; x < image.width * 3; ++x)
      image.pixels[static_cast<std::size_t>(r) * stride + x] = static_cast<BYTE>((x * 7 + r * 13 + seed * 31) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  // An argument below 1, or one atoi cannot read (giving 0), becomes 1 run; with no argument 3
  // runs.
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int w = 6000, h = 4000;
  LoadImagingLibraries();
  CZnImage image(w, h), running(w, h), mean(w, h);
  Fill(image, 1);
  Fill(running, 2);
  Fill(mean, 3);
  const PlaneShape shape{w, h, image.Stride()};
  // One int32 per plane byte, zeroed here once and never reset between repetitions or cases.
  std::vector<std::int32_t> sums(image.PlaneSize(), 0);

  const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string path = dir + "/lumareth_composite_bench.jpg";
  // The JPEG is written once at quality 100, so the timed lambda measures only loading, and the
  // file is removed after.
  image.SaveFile(path, kSaveJpeg, 100);
  const double decode = Best(reps, [&] {
    CZnImage loaded;
    loaded.LoadFile(path);
  });
  std::remove(path.c_str());

  // The cases share the buffers and run in this order without refilling, so a case may see what an
  // earlier one left.
  const struct { const char* name; std::function<void()> fn; } cases[] = {
      {"lighten", [&] { MergeLighten(image.pixels, running.pixels, shape); }},
      {"darken", [&] { MergeDarken(image.pixels, running.pixels, shape); }},
      {"decay 10", [&] { DecayPlane(running.pixels, shape, 10); }},
      {"add-average", [&] { MergeAddAverage(image.pixels, sums.data(), 2, shape); }},
      {"add", [&] { MergeAdd(image.pixels, sums.data(), shape); }},
      {"moving (detect)", [&] { MergeDetectMoving(image.pixels, running.pixels, mean.pixels, shape); }},
  };
  std::printf("frame %d x %d, best of %d; JPEG decode %.3f s\n", w, h, reps, decode);
  for (const auto& c : cases) {
    const double t = Best(reps, c.fn);
    // For example 0.30 s against a 0.60 s decode prints ratio 0.50.
    std::printf("%-16s %.3f s   ratio to decode %.2f\n", c.name, t, t / decode);
  }
  FreeImagingLibraries();
  return 0;
}

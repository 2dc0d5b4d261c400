// Times LoadFile and SaveFile on a generated 6000 × 4000 frame against
// libjpeg's own decode and encode of the same frame, and prints the ratios.
// Run by hand: build/bench/image_file_bench [repetitions]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/libjpeg_reference.h"

#include "codec/ik5.h"
#include "image/zn_image.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts the gap between two steady-clock readings into seconds as a double, so sub-second spans
// keep their fraction.
double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

template <typename Fn>
double Best(int reps, Fn&& fn) {
  // Starts far above any real run, so the first measured run always replaces it; with reps of at
  // least 1 the result is always a real time.
  double best = 1e30;
  for (int i = 0; i < reps; ++i) {
    auto t0 = Clock::now();
    fn();
    best = std::min(best, Seconds(t0, Clock::now()));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and max lifts that and any negative count to 1;
  // with no argument it is 3.
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int w = 6000, h = 4000;
  LoadImagingLibraries();

  // A frame with gradients and texture, so the encoder has real work.
  CZnImage frame(w, h);
  // Packed top-down RGB copy of the same picture for libjpeg: frame row r goes to row h-1-r here,
  // and the byte order is swapped from blue-green-red to red-green-blue.
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  const int stride = frame.Stride();
  for (int r = 0; r < h; ++r) {
    for (int x = 0; x < w; ++x) {
      // Horizontal ramp, for example x = 3000 of 6000 gives 3000*255/6000 = 127; the last column
      // gives 254.
      const unsigned char red = static_cast<unsigned char>((x * 255) / w);
      const unsigned char green = static_cast<unsigned char>((r * 255) / h);
      const unsigned char blue = static_cast<unsigned char>(((x ^ r) * 7) & 0xFF);
      // Rows of the frame are addressed by its stride, which may be wider than w*3, while rgb is
      // packed at exactly w*3.
      unsigned char* p = frame.pixels + static_cast<size_t>(r) * stride + x * 3;
      p[0] = blue; p[1] = green; p[2] = red;
      unsigned char* q = &rgb[(static_cast<size_t>(h - 1 - r) * w + x) * 3];
      q[0] = red; q[1] = green; q[2] = blue;
    }
  }

  const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string ours = dir + "/lumareth_bench_ours.jpg";
  const std::string theirs = dir + "/lumareth_bench_libjpeg.jpg";

  const double encodeOurs = Best(reps, [&] { frame.SaveFile(ours, kSaveJpeg, 100); });
  const double encodeLib = Best(reps, [&] { LibjpegEncodeRgb(theirs, rgb, w, h); });
  std::vector<unsigned char> decoded;
  // The image is built and destroyed inside the timed lambda, so its setup and release count
  // toward LoadFile's time.
  const double decodeOurs = Best(reps, [&] {
    CZnImage loaded;
    loaded.LoadFile(ours);
  });
  // libjpeg decodes our file, not its own, so both decoders read the same bytes; decoded is
  // reused, so only the first run grows it.
  const double decodeLib = Best(reps, [&] { LibjpegDecodeRgb(ours, decoded); });

  std::printf("frame %d x %d, JPEG quality 100, best of %d\n", w, h, reps);
  std::printf("SaveFile  %.3f s   libjpeg encode %.3f s   ratio %.2f\n", encodeOurs, encodeLib,
              encodeOurs / encodeLib);
  std::printf("LoadFile  %.3f s   libjpeg decode %.3f s   ratio %.2f\n", decodeOurs, decodeLib,
              decodeOurs / decodeLib);
  std::remove(ours.c_str());
  std::remove(theirs.c_str());
  FreeImagingLibraries();
  return 0;
}

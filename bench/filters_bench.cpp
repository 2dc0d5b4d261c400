// The filter effects on a generated 24-megapixel frame (6000 x 4000), each
// as the command runs it (base copy, routine, base released), printed as a
// ratio to one memcpy of the plane: convolutions of 3, 7 and 11 and the
// brightest and darkest value at radius 5 and 20 for every shape (with the
// speed-up over the brute force they replaced, timed on a crop). The
// brightest and darkest values are timed as the routine alone (the base
// copied untimed), on one thread and on every core. Where OpenCV is built
// in, its filter2D, dilate and erode with the same kernels are timed as a
// yardstick, dilate and erode on one thread and on every core as ours are.
// The 3 x 3 median, the kernels of the motion blur (11 x 11, two taps), blur
// 3 x 3 and sharpen 3 x 3 and the camera shake's shifted average are timed
// the same way, against OpenCV's medianBlur and filter2D with the same
// kernel (bench/yardstick.h). The strong blur (six in-place 11 x 11 passes)
// and the ten drawing styles run whole, on one thread and on every core, as
// ratios to the memcpy (medians).
// Run by hand:
//   build/bench/filters_bench [repeats] [part of a case name, e.g. "maximum"]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "bench/yardstick.h"
#include "effects/drawing_styles.h"
#include "effects/kernels.h"
#include "image/row_bands.h"

#ifdef LUMARETH_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace bench;
using lumareth::effects::Kernel;

namespace {

const char* const kShapes[9] = {"circle", "square", "diamond", "horizontal", "vertical",
                                "rising diagonal", "falling diagonal", "cross", "diagonal cross"};

bool InShape(int shape, int r, int dx, int dy) {
  switch (shape) {
    case 0: return dx * dx + dy * dy <= r * r;
    case 1: return true;
    case 2: return std::abs(dx) + std::abs(dy) <= r;
    case 3: return dy == 0;
    case 4: return dx == 0;
    case 5: return dy == dx;
    case 6: return dy == -dx;
    case 7: return dx == 0 || dy == 0;
    default: return std::abs(dx) == std::abs(dy);
  }
}

// The brute force the filters replaced, on a w x h crop of the frame:
// seconds per pixel.
double BrutePerPixel(const std::vector<BYTE>& frame, int w, int h, int radius, int shape) {
  const int stride = CZnImage::StrideOf(kWidth);
  std::vector<BYTE> out(static_cast<std::size_t>(w) * h * 3);
  const auto start = Clock::now();
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      BYTE acc[3] = {0, 0, 0};
      for (int dy = -radius; dy <= radius; ++dy) {
        if (r + dy < 0 || r + dy >= h) continue;
        for (int dx = -radius; dx <= radius; ++dx) {
          if (x + dx < 0 || x + dx >= w || !InShape(shape, radius, dx, dy)) continue;
          const BYTE* p = frame.data() + static_cast<std::size_t>(r + dy) * stride + static_cast<std::size_t>(x + dx) * 3;
          for (int c = 0; c < 3; ++c) acc[c] = std::max(acc[c], p[c]);
        }
      }
      std::memcpy(&out[(static_cast<std::size_t>(r) * w + x) * 3], acc, 3);
    }
  return Seconds(start) / (static_cast<double>(w) * h);
}

void Print(const std::string& name, double t, double copy, const std::string& extra = "") {
  PrintRow(Columns{48, 9, 8}, name, t, copy, extra);
}

using Work = std::function<void(CZnImage&)>;

// The times of `repeats` runs of `work` with the row bands held to
// `threads` (0: every core), each on a fresh image of the frame prepared by
// `setup` (neither the copy nor the setup is timed).
std::vector<double> RunTimes(int threads, int repeats, const std::vector<BYTE>& frame, const Work& setup,
                             const Work& work) {
  lumareth::image::RowBandLimits limits;
  limits.threads = threads;
  const auto previous = lumareth::image::SetRowBandLimits(limits);
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    CZnImage image(kWidth, kHeight);
    std::memcpy(image.pixels, frame.data(), frame.size());
    if (setup) setup(image);
    const auto start = Clock::now();
    work(image);
    times.push_back(Seconds(start));
  }
  lumareth::image::SetRowBandLimits(previous);
  return times;
}

// The best of `repeats` runs of the routine alone on `threads` row bands
// (0: every core), each on a fresh image of the frame with its base copy
// made untimed.
double RoutineTime(int threads, int repeats, const std::vector<BYTE>& frame, const Work& routine) {
  const std::vector<double> times =
      RunTimes(threads, repeats, frame, [](CZnImage& im) { im.CopyPixelsToBase(); }, routine);
  return *std::min_element(times.begin(), times.end());
}

#ifdef LUMARETH_BENCH_OPENCV
// The best of `repeats` runs into an output kept between them, on every core
// (OpenCV's default) or on one thread.
double OpenCvBest(int repeats, const std::vector<BYTE>& frame, const std::function<void(const cv::Mat&, cv::Mat&)>& op,
                  bool oneThread = false) {
  const cv::Mat src(kHeight, kWidth, CV_8UC3, const_cast<BYTE*>(frame.data()), CZnImage::StrideOf(kWidth));
  cv::Mat dst;
  const int threads = cv::getNumThreads();
  if (oneThread) cv::setNumThreads(1);
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    op(src, dst);
    best = std::min(best, Seconds(start));
  }
  cv::setNumThreads(threads);
  return best;
}

cv::Mat Element(int shape, int radius) {
  cv::Mat e(2 * radius + 1, 2 * radius + 1, CV_8U);
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) e.at<BYTE>(dy + radius, dx + radius) = InShape(shape, radius, dx, dy) ? 1 : 0;
  return e;
}
#endif

double MemcpyMedian(int repeats, const std::vector<BYTE>& frame) {
  std::vector<BYTE> target(frame.size(), 1);
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    std::memcpy(target.data(), frame.data(), frame.size());
    times.push_back(Seconds(start));
  }
  return Median(times);
}

// A kernel as its command hands it to Convolve, against filter2D with it.
void KernelRow(const std::string& name, const Kernel& shown, int repeats, const std::vector<BYTE>& frame) {
  Kernel k = lumareth::effects::RowsReversed(shown);
  Yardstick filter;
#ifdef LUMARETH_BENCH_OPENCV
  cv::Mat kernel(k.size, k.size, CV_32F);
  for (int i = 0; i < k.size * k.size; ++i)
    kernel.at<float>(i / k.size, i % k.size) = k.cells[static_cast<std::size_t>(i)] / static_cast<float>(k.divisor);
  filter.name = "OpenCV filter2D";
  filter.op = [kernel](const cv::Mat& src, cv::Mat& dst) {
    cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
  };
#endif
  PrintVersus(name, repeats, frame, [&k](CZnImage& im) { im.Convolve(k.Data(), k.size, k.divisor); }, filter);
}

// A whole recipe on one thread and every core, as ratios to the memcpy.
void RecipeRow(const std::string& name, const Work& work, int repeats, const std::vector<BYTE>& frame, double copy) {
  const double one = Median(RunTimes(1, repeats, frame, nullptr, work));
  const double all = Median(RunTimes(0, repeats, frame, nullptr, work));
  std::printf("%-48s 1 thread %9.2f ms %8.1f x memcpy   all cores %9.2f ms %8.1f x memcpy\n", name.c_str(), one * 1e3,
              one / copy, all * 1e3, all / copy);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  const std::string only = argc > 2 ? argv[2] : "";
  auto wanted = [&](const std::string& name) { return name.find(only) != std::string::npos; };
  std::printf("frame %d x %d, best (first part) or median (second part) of %d runs\n", kWidth, kHeight,
              repeats);
  const std::vector<BYTE> frame = MakeFrame();
  const double copy = MemcpyTime(repeats, frame);
  Print("memcpy of the plane", copy, copy);
#ifndef LUMARETH_BENCH_OPENCV
  std::printf("(OpenCV not built in: no yardstick)\n");
#endif

  for (int s : {1, 3, 5}) {
    if (!wanted("Convolve")) break;
    Kernel k = lumareth::effects::RowsReversed(lumareth::effects::BlurKernel(s));
    const double t =
        CommandTime(repeats, frame, [&](CZnImage& image) { image.Convolve(k.Data(), k.size, k.divisor); });
    std::string extra;
#ifdef LUMARETH_BENCH_OPENCV
    cv::Mat kernel(k.size, k.size, CV_32F);
    for (int i = 0; i < k.size * k.size; ++i) kernel.at<float>(i / k.size, i % k.size) = k.cells[static_cast<std::size_t>(i)] / static_cast<float>(k.divisor);
    const double cv = OpenCvBest(repeats, frame, [&](const cv::Mat& src, cv::Mat& dst) {
      cv::filter2D(src, dst, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
    });
    extra = "   " + std::to_string(t / cv) + " x filter2D";
#endif
    Print("Convolve " + std::to_string(k.size) + " x " + std::to_string(k.size), t, copy, extra);
  }

  if (wanted("RemoveNoise")) {
    Yardstick median;
    median.name = "OpenCV medianBlur 3";
#ifdef LUMARETH_BENCH_OPENCV
    median.op = [](const cv::Mat& src, cv::Mat& dst) { cv::medianBlur(src, dst, 3); };
#endif
    PrintVersus("RemoveNoise (3 x 3 median)", repeats, frame, [](CZnImage& im) { im.RemoveNoise(); }, median);
  }

  for (int radius : {5, 20}) {
    for (int shape = 0; shape < 9; ++shape) {
      for (bool maximum : {true, false}) {
        const std::string name =
            std::string(maximum ? "maximum r " : "minimum r ") + std::to_string(radius) + " " + kShapes[shape];
        if (!wanted(name)) continue;
        const auto routine = [&](CZnImage& image) {
          if (maximum) image.MaxBrightness(radius, shape); else image.MinBrightness(radius, shape);
        };
        const double t = RoutineTime(1, repeats, frame, routine);
        const double all = RoutineTime(0, repeats, frame, routine);
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "   every core %.2f ms", all * 1e3);
        std::string extra = buffer;
        if (maximum) {
          // The brute force on a 500 x 500 crop, scaled to the frame.
          const double brute = BrutePerPixel(frame, 500, 500, radius, shape) * kWidth * kHeight;
          std::snprintf(buffer, sizeof buffer, "   brute force est. %.1f s, %.0f x slower", brute, brute / t);
          extra += buffer;
        }
#ifdef LUMARETH_BENCH_OPENCV
        const cv::Mat element = Element(shape, radius);
        const auto op = [&](const cv::Mat& src, cv::Mat& dst) {
          if (maximum) cv::dilate(src, dst, element); else cv::erode(src, dst, element);
        };
        const double cv = OpenCvBest(repeats, frame, op, true);
        const double cvAll = OpenCvBest(repeats, frame, op);
        std::snprintf(buffer, sizeof buffer, "   %s %.2f / %.2f ms: ours %.2f x it on 1 thread, %.2f x on every core",
                      maximum ? "dilate" : "erode", cv * 1e3, cvAll * 1e3, t / cv, all / cvAll);
        extra += buffer;
#endif
        Print(name, t, copy, extra);
      }
    }
  }

  // The convolution kernels as their commands hand them over, and the
  // camera shake, against OpenCV (bench/yardstick.h).
  const struct {
    const char* name;
    Kernel shown;
  } kernels[] = {
      {"motion blur 11 x 11 (2 of 121 taps)", lumareth::effects::MotionKernel(0)},
      {"blur 3 x 3", lumareth::effects::BlurKernel(1)},
      {"sharpen 3 x 3", lumareth::effects::SharpenKernel(3)},
  };
  for (const auto& row : kernels)
    if (wanted(row.name)) KernelRow(row.name, row.shown, repeats, frame);
  if (wanted("camera shake"))  // no OpenCV call gives its rounding
    PrintVersus("camera shake (MotionBlur 7, 3)", repeats, frame, [](CZnImage& im) { im.MotionBlur(7, 3); },
                Yardstick{});

  // Whole recipes on one thread and on every core, as ratios to a memcpy
  // timed in the same run (medians).
  const double copyMedian = MemcpyMedian(std::max(repeats, 5), frame);
  std::printf("memcpy of the plane (median)                     %9.2f ms\n", copyMedian * 1e3);
  if (wanted("strong blur"))
    RecipeRow("strong blur (six in-place 11 x 11 passes)", [](CZnImage& im) {
      Kernel cone = lumareth::effects::RowsReversed(lumareth::effects::ConeKernel());
      im.CopyPixelsToOver();
      for (int i = 0; i < 6; ++i) im.ConvolveOver(cone.Data(), cone.size, cone.divisor);
      im.CopyOverToPixels();
      im.FreeOver();
    }, repeats, frame, copyMedian);

  const char* const styles[10] = {"colour ink", "ink wash", "black ink", "trace", "coloured pencil",
                                  "pencil", "pen", "pastel", "charcoal", "conte"};
  const int vagueness[10] = {2, 2, 2, 0, 5, 5, 5, 5, 5, 5};
  const int brightness[10] = {30, 30, 30, 0, 200, 200, 250, 200, 200, 250};
  const int sharpness[10] = {50, 50, 128, 0, 0, 0, 0, 0, 0, 0};
  for (int mode = 0; mode < 10; ++mode) {
    const std::string name = std::string("drawing style ") + styles[mode];
    if (!wanted(name)) continue;
    const lumareth::effects::DrawingStyleSettings s{mode, 0, 3, 2, vagueness[mode], brightness[mode], sharpness[mode]};
    RecipeRow(name, [&](CZnImage& im) { lumareth::effects::ApplyDrawingStyle(im, s); }, repeats, frame, copyMedian);
  }
  return 0;
}

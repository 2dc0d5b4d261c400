// Image primitives on a generated 24-megapixel frame (6000 × 4000): the
// resizes (area, bilinear, nearest; shrinking to 1600 × 1067 and growing to
// 8000 × 5333), the quarter turns and a 5 × 5 convolution. Each is timed as
// the best of a few runs on one thread and printed as a ratio to one plain
// memcpy of the frame's plane (the cheapest possible pass over the same
// bytes); where the primitive runs its rows in bands, the time on every core
// follows. Where OpenCV is built in, its equivalent is timed too, on one
// thread and on every core, and the ratios to it printed (ours on one thread
// to it on one thread, ours on every core to it on every core): for the
// resizes and turns with a fresh output (ours makes a fresh plane, and the
// first touch of every page counts), with an output reused, and with a fresh
// output from a source made each run as ours is (not one the runs before
// kept in the cache); the convolution writes into an output already there,
// as ours does.
// Run by hand:
//   build/bench/primitives_bench [repeats] [part of a case's name]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "image/row_bands.h"

#ifdef LUMARETH_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace bench;

namespace {

using Work = std::function<void(CZnImage&)>;

// Best of `repeats` runs of `work`, each on a fresh image of the frame
// prepared by `setup` (neither the copy nor the setup is timed).
double Timed(int repeats, const std::vector<BYTE>& frame, const Work& setup, const Work& work, int* w, int* h) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    CZnImage image(kWidth, kHeight);
    std::memcpy(image.pixels, frame.data(), frame.size());
    if (setup) setup(image);
    const auto start = Clock::now();
    work(image);
    best = std::min(best, Seconds(start));
    *w = image.width;
    *h = image.height;
  }
  return best;
}

// The same with the row bands held to `threads` (0: every core).
double TimedOn(int threads, int repeats, const std::vector<BYTE>& frame, const Work& setup, const Work& work, int* w,
               int* h) {
  lumareth::image::RowBandLimits limits;
  limits.threads = threads;
  const auto previous = lumareth::image::SetRowBandLimits(limits);
  const double t = Timed(repeats, frame, setup, work, w, h);
  lumareth::image::SetRowBandLimits(previous);
  return t;
}

#ifdef LUMARETH_BENCH_OPENCV
using CvOp = std::function<void(const cv::Mat& src, cv::Mat& dst)>;

// OpenCV held to one thread, or given every core (its default).
void CvThreads(bool everyCore) { cv::setNumThreads(everyCore ? cv::getNumberOfCPUs() : 1); }

// Best of `repeats` runs of an OpenCV operation on one thread; the output
// is fresh each run unless `reuseOutput` (then made and touched untimed).
double OpenCvBest(int repeats, const std::vector<BYTE>& frame, const CvOp& op, bool reuseOutput) {
  const cv::Mat src(kHeight, kWidth, CV_8UC3, const_cast<BYTE*>(frame.data()), CZnImage::StrideOf(kWidth));
  cv::Mat kept;
  if (reuseOutput) op(src, kept);
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    cv::Mat fresh;
    cv::Mat& dst = reuseOutput ? kept : fresh;
    const auto start = Clock::now();
    op(src, dst);
    best = std::min(best, Seconds(start));
  }
  return best;
}

// The same from a source made as ours is, each run: a fresh image of the
// frame and the case's setup (untimed), OpenCV reading the plane ours reads
// (the base where the setup made one). The frame the runs above read again
// and again may stay in the cache; this source comes in as ours does.
double OpenCvFromOurSource(int repeats, const std::vector<BYTE>& frame, const Work& setup, const CvOp& op) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    CZnImage image(kWidth, kHeight);
    std::memcpy(image.pixels, frame.data(), frame.size());
    if (setup) setup(image);
    const cv::Mat src(kHeight, kWidth, CV_8UC3, image.basePixels ? image.basePixels : image.pixels,
                      CZnImage::StrideOf(kWidth));
    cv::Mat dst;
    const auto start = Clock::now();
    op(src, dst);
    best = std::min(best, Seconds(start));
  }
  return best;
}

CvOp CvResize(int w, int h, int interpolation) {
  return [=](const cv::Mat& src, cv::Mat& dst) { cv::resize(src, dst, cv::Size(w, h), 0, 0, interpolation); };
}
#endif

struct Primitive {
  std::string name;
  Work setup;  // untimed
  Work work;
  bool banded;  // runs its rows on several threads
#ifdef LUMARETH_BENCH_OPENCV
  std::vector<std::pair<std::string, CvOp>> yardsticks = {};
  // Resizes and turns are timed against both a fresh and a reused OpenCV
  // output (ours always makes a fresh plane); the convolution against a
  // reused one.
  bool freshPlane = true;
#endif
};

void CopyToBase(CZnImage& im) { im.CopyPixelsToBase(); }

}  // namespace

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  std::printf("frame %d x %d, best of %d runs; ours on 1 thread, then on every core where it runs in bands\n", kWidth,
              kHeight, repeats);
  const std::vector<BYTE> frame = MakeFrame();

  const double copy = MemcpyTime(repeats, frame);
  std::printf("%-42s %9.2f ms   1.00 x memcpy (%zu bytes)\n", "memcpy of the plane", copy * 1e3, frame.size());
  // Every resize frees the old picture: what that alone costs.
  double release = 1e30;
  for (int i = 0; i < repeats; ++i) {
    CZnImage image(kWidth, kHeight);
    std::memcpy(image.pixels, frame.data(), frame.size());
    const auto start = Clock::now();
    image.AllocatePixels(1, 1);
    release = std::min(release, Seconds(start));
  }
  std::printf("%-42s %9.2f ms %6.2f x memcpy (included in every resize below)\n", "freeing the old picture", release * 1e3,
              release / copy);
#ifdef LUMARETH_BENCH_OPENCV
  cv::setNumThreads(1);
#else
  std::printf("(OpenCV not built in: no yardstick)\n");
#endif

  auto box = [](CZnImage& im) {
    short kernel[25];
    std::fill(std::begin(kernel), std::end(kernel), short{1});
    im.Convolve(kernel, 5, 25);
  };
  std::vector<Primitive> cases = {
      {"Resize to 1600 x 1067 (area)", nullptr, [](CZnImage& im) { im.Resize(1600, 1067); }, true},
      {"Resize to 8000 x 5333 (bilinear)", nullptr, [](CZnImage& im) { im.Resize(8000, 5333); }, true},
      {"ResizeBilinear to 1600 x 1067", nullptr, [](CZnImage& im) { im.ResizeBilinear(1600, 1067); }, true},
      {"ResizeBilinear to 8000 x 5333", nullptr, [](CZnImage& im) { im.ResizeBilinear(8000, 5333); }, true},
      {"ScaleBilinear to 1600 x 1067", CopyToBase, [](CZnImage& im) { im.ScaleBilinear(1600, 1067); }, true},
      {"ScaleBilinear to 8000 x 5333", CopyToBase, [](CZnImage& im) { im.ScaleBilinear(8000, 5333); }, true},
      {"ScaleNearest to 1600 x 1067", CopyToBase, [](CZnImage& im) { im.ScaleNearest(1600, 1067); }, true},
      {"ScaleNearest to 8000 x 5333", CopyToBase, [](CZnImage& im) { im.ScaleNearest(8000, 5333); }, true},
      {"RotateRight", CopyToBase, [](CZnImage& im) { im.RotateRight(); }, true},
      {"RotateLeft", CopyToBase, [](CZnImage& im) { im.RotateLeft(); }, true},
      {"Convolve 5 x 5 box", CopyToBase, box, true},
  };
#ifdef LUMARETH_BENCH_OPENCV
  const int interpolations[] = {cv::INTER_AREA, cv::INTER_LINEAR, cv::INTER_LINEAR, cv::INTER_LINEAR,
                                cv::INTER_LINEAR, cv::INTER_LINEAR, cv::INTER_NEAREST, cv::INTER_NEAREST};
  const char* const names[] = {"INTER_AREA", "INTER_LINEAR", "INTER_LINEAR", "INTER_LINEAR",
                               "INTER_LINEAR", "INTER_LINEAR", "INTER_NEAREST", "INTER_NEAREST"};
  for (int i = 0; i < 8; ++i) {
    const bool grows = i % 2 == 1;
    cases[static_cast<std::size_t>(i)].yardsticks = {
        {names[i], CvResize(grows ? 8000 : 1600, grows ? 5333 : 1067, interpolations[i])}};
  }
  const cv::Mat box5(5, 5, CV_32F, cv::Scalar(1.0f / 25));
  cases.back().yardsticks = {
      {"filter2D", [box5](const cv::Mat& src, cv::Mat& dst) {
         cv::filter2D(src, dst, -1, box5, cv::Point(-1, -1), 0, cv::BORDER_REFLECT_101);
       }},
      {"blur", [](const cv::Mat& src, cv::Mat& dst) {
         cv::blur(src, dst, cv::Size(5, 5), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
       }}};
  cases.back().freshPlane = false;
  // Stored rows run bottom-up: a clockwise turn of the picture is a
  // counter-clockwise one of the matrix OpenCV sees.
  cases[8].yardsticks = {{"rotate", [](const cv::Mat& src, cv::Mat& dst) {
                            cv::rotate(src, dst, cv::ROTATE_90_COUNTERCLOCKWISE);
                          }}};
  cases[9].yardsticks = {{"rotate", [](const cv::Mat& src, cv::Mat& dst) {
                            cv::rotate(src, dst, cv::ROTATE_90_CLOCKWISE);
                          }}};
#endif

  const std::string only = argc > 2 ? argv[2] : "";
  for (const Primitive& c : cases) {
    if (c.name.find(only) == std::string::npos) continue;
    int w = 0, h = 0;
    const double one = TimedOn(1, repeats, frame, c.setup, c.work, &w, &h);
    std::printf("%-42s %9.2f ms %6.2f x memcpy (result %d x %d)\n", c.name.c_str(), one * 1e3, one / copy, w, h);
    double all = 0;
    if (c.banded) {
      all = TimedOn(0, repeats, frame, c.setup, c.work, &w, &h);
      std::printf("%-42s %9.2f ms %6.2f x memcpy\n", "  on every core", all * 1e3, all / copy);
    }
#ifdef LUMARETH_BENCH_OPENCV
    for (const auto& [name, op] : c.yardsticks) {
      // OpenCV on one thread, then on every core; ours against each.
      auto report = [&](const std::string& label, const std::function<double()>& time) {
        const double cv = time();
        CvThreads(true);
        const double cvAll = time();
        CvThreads(false);
        std::printf("  OpenCV %-33s %9.2f ms %6.2f x memcpy; ours %.2f x it on 1 thread\n", label.c_str(), cv * 1e3,
                    cv / copy, one / cv);
        std::printf("  %-40s %9.2f ms %6.2f x memcpy", "  OpenCV on every core", cvAll * 1e3, cvAll / copy);
        if (c.banded) std::printf("; ours %.2f x it on every core", all / cvAll);
        std::printf("\n");
      };
      for (const bool reuse : {false, true}) {
        if (!reuse && !c.freshPlane) continue;
        report(name + (!c.freshPlane ? "" : reuse ? ", output reused" : ", fresh output"),
               [&] { return OpenCvBest(repeats, frame, op, reuse); });
      }
      if (c.freshPlane)
        report(name + ", source as ours", [&] { return OpenCvFromOurSource(repeats, frame, c.setup, op); });
    }
#endif
  }
  return 0;
}

// One effect against OpenCV's nearest equivalent in one run: ours on one
// thread and on every core, OpenCV's on one thread and on every core (where
// OpenCV is built in), runs of the four alternated so that a busy machine
// slows all alike, each time the median of its runs, and the ratios.
// Ours is the routine alone: the base copy the command makes before it is
// made untimed, as OpenCV's output is made before its runs.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "image/row_bands.h"

#ifdef LUMARETH_BENCH_OPENCV
#include <opencv2/core.hpp>
#endif

namespace bench {

inline double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return n == 0 ? 0 : n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

// One run of the routine on a fresh copy of the frame with its base copy
// made (neither timed), the row bands held to `threads` (0: every core).
inline double RoutineRun(int threads, const std::vector<BYTE>& frame, const std::function<void(CZnImage&)>& routine) {
  CZnImage image(kWidth, kHeight);
  std::memcpy(image.pixels, frame.data(), frame.size());
  image.CopyPixelsToBase();
  lumareth::image::RowBandLimits limits;
  limits.threads = threads;
  const auto previous = lumareth::image::SetRowBandLimits(limits);
  const auto start = Clock::now();
  routine(image);
  const double t = Seconds(start);
  lumareth::image::SetRowBandLimits(previous);
  return t;
}

// OpenCV's operation on the frame, into an output it made before the runs.
struct Yardstick {
  std::string name;  // empty: none
#ifdef LUMARETH_BENCH_OPENCV
  std::function<void(const cv::Mat& src, cv::Mat& dst)> op;
#endif
};

// Ours against the yardstick, `repeats` alternated runs each, printed as
// one block of rows.
inline void PrintVersus(const std::string& name, int repeats, const std::vector<BYTE>& frame,
                        const std::function<void(CZnImage&)>& routine, [[maybe_unused]] const Yardstick& yardstick) {
  std::vector<double> one, all;
#ifdef LUMARETH_BENCH_OPENCV
  const cv::Mat src(kHeight, kWidth, CV_8UC3, const_cast<BYTE*>(frame.data()), CZnImage::StrideOf(kWidth));
  cv::Mat dst;
  const int cvThreads = cv::getNumThreads();
  if (!yardstick.name.empty()) yardstick.op(src, dst);
  std::vector<double> cvOne, cvAll;
  auto cvRun = [&](int threads, std::vector<double>& times) {
    cv::setNumThreads(threads);
    const auto start = Clock::now();
    yardstick.op(src, dst);
    times.push_back(Seconds(start));
  };
#endif
  for (int i = 0; i < repeats; ++i) {
    one.push_back(RoutineRun(1, frame, routine));
#ifdef LUMARETH_BENCH_OPENCV
    if (!yardstick.name.empty()) cvRun(1, cvOne);
#endif
    all.push_back(RoutineRun(0, frame, routine));
#ifdef LUMARETH_BENCH_OPENCV
    if (!yardstick.name.empty()) cvRun(cvThreads, cvAll);
#endif
  }
  const double ours1 = Median(one), oursAll = Median(all);
  std::printf("%-44s 1 thread %9.2f ms   every core %9.2f ms\n", name.c_str(), ours1 * 1e3, oursAll * 1e3);
#ifdef LUMARETH_BENCH_OPENCV
  cv::setNumThreads(cvThreads);
  if (yardstick.name.empty()) return;
  const double cv1 = Median(cvOne), cvAllT = Median(cvAll);
  std::printf("  %-42s 1 thread %9.2f ms   every core %9.2f ms\n", yardstick.name.c_str(), cv1 * 1e3, cvAllT * 1e3);
  std::printf("  %-42s 1 thread %9.2f x      every core %9.2f x\n", "ours / OpenCV", ours1 / cv1, oursAll / cvAllT);
#endif
}

}  // namespace bench

// The colour and tone effects on a generated 24-megapixel frame (6000 × 4000).
// First the tone maps alone (the base plane made before, untimed), each on
// one thread and on every core, against OpenCV's equivalent on one thread
// and on every core where OpenCV is built in (the medians of runs taken in
// turn, ours and OpenCV's, each writing into an output already there).
// Then each effect as the command runs it (base copy, routine, base
// released), printed as a ratio to one memcpy of the plane; then the whole
// course of one command with its history snapshot, as a ratio to saving the
// frame as a JPEG file; last, one paint of each colour and tone dialog over
// the frame (overview, red frame, region and preview), headless. Run by hand:
//   build/bench/effects_bench [repeats] [maps]
// ("maps": the tone maps against OpenCV only).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "codec/ik5.h"
#include "dialogs/effects/color_adjust_dlg.h"
#include "dialogs/effects/histogram_correction_dlg.h"
#include "dialogs/effects/tone_adjust_dlg.h"
#include "document/tessaly_doc.h"
#include "image/row_bands.h"
#include "image/save_options.h"

#ifdef LUMARETH_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace bench;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Seconds of one call of `work` with the row bands held to `threads`
// (0: every core).
double OnThreads(int threads, const std::function<void()>& work) {
  lumareth::image::RowBandLimits limits;
  limits.threads = threads;
  const auto previous = lumareth::image::SetRowBandLimits(limits);
  const auto start = Clock::now();
  work();
  const double t = Seconds(start);
  lumareth::image::SetRowBandLimits(previous);
  return t;
}

#ifdef LUMARETH_BENCH_OPENCV
using CvOp = std::function<void(const cv::Mat& src, cv::Mat& dst)>;

// Seconds of one call of an OpenCV operation on `threads` (0: every core).
double CvOnThreads(int threads, const CvOp& op, const cv::Mat& src, cv::Mat& dst) {
  cv::setNumThreads(threads > 0 ? threads : -1);
  const auto start = Clock::now();
  op(src, dst);
  return Seconds(start);
}
#endif

// One tone map: ours on the frame's base plane into its picture, and the
// OpenCV operations that compute the same thing.
struct ToneMapRow {
  std::string name;
  std::function<void(CZnImage&)> routine;
#ifdef LUMARETH_BENCH_OPENCV
  std::vector<std::pair<std::string, CvOp>> peers;
#endif
};

void RunToneMaps(int repeats, const std::vector<BYTE>& frame) {
  std::printf("\ntone maps alone, medians of %d runs in turn (ms): ours 1 thread / every core", repeats);
#ifdef LUMARETH_BENCH_OPENCV
  std::printf("; OpenCV 1 thread / every core; ratios ours / OpenCV\n");
  cv::Mat levels(1, 256, CV_8U), balance(1, 256, CV_8UC3);
  for (int v = 0; v < 256; ++v) {
    // Levels (0, 255, 64, 192) in single precision, as ours computes it.
    const double value = 255.0 / 128.0 * (v - 64.0);
    levels.at<BYTE>(v) = value > 255.0 ? 255 : value >= 0.0 ? static_cast<BYTE>(static_cast<float>(value)) : 0;
    balance.at<cv::Vec3b>(v) = cv::Vec3b(cv::saturate_cast<BYTE>(v + 10), cv::saturate_cast<BYTE>(v - 20),
                                         cv::saturate_cast<BYTE>(v + 30));
  }
  const CvOp lut = [levels](const cv::Mat& src, cv::Mat& dst) { cv::LUT(src, levels, dst); };
#else
  std::printf(" (OpenCV not built in: no yardstick)\n");
#endif
  const std::vector<ToneMapRow> rows = {
      {"brightness + 40", [](CZnImage& im) { im.ChangeBrightness(40); },
#ifdef LUMARETH_BENCH_OPENCV
       {{"add", [](const cv::Mat& src, cv::Mat& dst) { cv::add(src, cv::Scalar::all(40), dst); }},
        {"convertScaleAbs", [](const cv::Mat& src, cv::Mat& dst) { cv::convertScaleAbs(src, dst, 1, 40); }}}
#endif
      },
      {"colour balance (30, -20, 10)", [](CZnImage& im) { im.ChangeRGB(30, -20, 10); },
#ifdef LUMARETH_BENCH_OPENCV
       {{"add", [](const cv::Mat& src, cv::Mat& dst) { cv::add(src, cv::Scalar(10, -20, 30), dst); }},
        {"LUT", [balance](const cv::Mat& src, cv::Mat& dst) { cv::LUT(src, balance, dst); }}}
#endif
      },
      {"grey", [](CZnImage& im) { im.Grayscale(); },
#ifdef LUMARETH_BENCH_OPENCV
       // OpenCV writes one byte per pixel, ours three; back to three
       // channels it writes what ours does.
       {{"cvtColor to grey", [](const cv::Mat& src, cv::Mat& dst) { cv::cvtColor(src, dst, cv::COLOR_BGR2GRAY); }},
        {"cvtColor to grey and back", [grey = cv::Mat()](const cv::Mat& src, cv::Mat& dst) mutable {
           cv::cvtColor(src, grey, cv::COLOR_BGR2GRAY);
           cv::cvtColor(grey, dst, cv::COLOR_GRAY2BGR);
         }}}
#endif
      },
      {"invert", [](CZnImage& im) { im.Invert(); },
#ifdef LUMARETH_BENCH_OPENCV
       {{"bitwise_not", [](const cv::Mat& src, cv::Mat& dst) { cv::bitwise_not(src, dst); }}}
#endif
      },
      {"levels (64..192, all channels)", [](CZnImage& im) { im.Levels(0.0f, 255.0f, 64.0f, 192.0f, 0); },
#ifdef LUMARETH_BENCH_OPENCV
       {{"LUT", lut}}
#endif
      },
      {"levels, red only", [](CZnImage& im) { im.Levels(0.0f, 255.0f, 64.0f, 192.0f, 1); },
#ifdef LUMARETH_BENCH_OPENCV
       {}
#endif
      },
      {"contrast 40", [](CZnImage& im) { im.Levels(0.0f, 255.0f, 40.0f, 215.0f, 0); },
#ifdef LUMARETH_BENCH_OPENCV
       {{"LUT", lut}}
#endif
      },
      {"hue / saturation, hue + 40 (40, 30, 20)", [](CZnImage& im) { im.ChangeHSB(40, 30, 20); },
#ifdef LUMARETH_BENCH_OPENCV
       {{"HSV and back, plus the add", [hsv = cv::Mat()](const cv::Mat& src, cv::Mat& dst) mutable {
          cv::cvtColor(src, hsv, cv::COLOR_BGR2HSV);
          cv::add(hsv, cv::Scalar(20, 30, 20), hsv);
          cv::cvtColor(hsv, dst, cv::COLOR_HSV2BGR);
        }}}
#endif
      },
      // Hue and saturation left at 0 put nearly every channel value a hair
      // from a whole number: those pixels take the plain per-pixel form.
      {"hue / saturation, brightness only (0, 0, 20)", [](CZnImage& im) { im.ChangeHSB(0, 0, 20); },
#ifdef LUMARETH_BENCH_OPENCV
       {}
#endif
      },
  };
  CZnImage image(kWidth, kHeight);
  std::memcpy(image.pixels, frame.data(), frame.size());
  image.CopyPixelsToBase();
#ifdef LUMARETH_BENCH_OPENCV
  const cv::Mat src(kHeight, kWidth, CV_8UC3, const_cast<BYTE*>(frame.data()), CZnImage::StrideOf(kWidth));
#endif
  for (const ToneMapRow& row : rows) {
    auto run = [&] { row.routine(image); };
    run();  // the output plane touched once
    std::vector<double> one, all;
#ifdef LUMARETH_BENCH_OPENCV
    std::vector<cv::Mat> outputs(row.peers.size());
    std::vector<std::vector<double>> cvOne(row.peers.size()), cvAll(row.peers.size());
    for (std::size_t p = 0; p < row.peers.size(); ++p) row.peers[p].second(src, outputs[p]);
#endif
    for (int i = 0; i < repeats; ++i) {
      one.push_back(OnThreads(1, run));
      all.push_back(OnThreads(0, run));
#ifdef LUMARETH_BENCH_OPENCV
      for (std::size_t p = 0; p < row.peers.size(); ++p) {
        cvOne[p].push_back(CvOnThreads(1, row.peers[p].second, src, outputs[p]));
        cvAll[p].push_back(CvOnThreads(0, row.peers[p].second, src, outputs[p]));
      }
#endif
    }
    const double ours1 = Median(one), oursAll = Median(all);
    std::printf("%-46s %9.2f %9.2f\n", row.name.c_str(), ours1 * 1e3, oursAll * 1e3);
#ifdef LUMARETH_BENCH_OPENCV
    for (std::size_t p = 0; p < row.peers.size(); ++p) {
      const double cv1 = Median(cvOne[p]), cvAllCores = Median(cvAll[p]);
      std::printf("  OpenCV %-37s %9.2f %9.2f   ratio %6.2f (1 thread) %6.2f (every core)\n",
                  row.peers[p].first.c_str(), cv1 * 1e3, cvAllCores * 1e3, ours1 / cv1, oursAll / cvAllCores);
    }
#endif
  }
#ifdef LUMARETH_BENCH_OPENCV
  cv::setNumThreads(-1);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  const bool mapsOnly = argc > 2 && std::string(argv[2]) == "maps";
  std::printf("frame %d x %d\n", kWidth, kHeight);
  LoadImagingLibraries();
  const std::vector<BYTE> frame = MakeFrame();
  RunToneMaps(std::max(repeats, 5), frame);
  if (mapsOnly) return 0;

  std::printf("\neach as its command runs it, best of %d runs\n", repeats);
  const Columns columns{40, 9, 6};
  const double copy = PrintMemcpy(columns, repeats, frame);

  const std::vector<Case> cases = {
      {"ChangeHSB (40, 30, 20)", [](CZnImage& im) { im.ChangeHSB(40, 30, 20); }},
      {"ChangeRGB (30, -20, 10)", [](CZnImage& im) { im.ChangeRGB(30, -20, 10); }},
      {"ChangeCMYBaseToOver (20, 10, -10)", [](CZnImage& im) { im.ChangeCMYBaseToOver(20, 10, -10); }},
      {"FillColor", [](CZnImage& im) { im.FillColor(10, 20, 30); }},
      {"ColorAverageBaseToOver (120, 130, 140)", [](CZnImage& im) { im.ColorAverageBaseToOver(120, 130, 140); }},
      {"Levels (64..192, all channels)", [](CZnImage& im) { im.Levels(0.0f, 255.0f, 64.0f, 192.0f, 0); }},
      {"Gamma (0.8, 1.0, 1.5)", [](CZnImage& im) { im.Gamma(0.8, 1.0, 1.5); }},
      {"Invert", [](CZnImage& im) { im.Invert(); }},
      {"Grayscale", [](CZnImage& im) { im.Grayscale(); }},
      {"ChangeBrightness (40)", [](CZnImage& im) { im.ChangeBrightness(40); }},
      {"Posterize (4)", [](CZnImage& im) { im.Posterize(4); }},
      {"TwoTone (128)", [](CZnImage& im) { im.TwoTone(128); }},
  };
  RunCases(cases, repeats, frame, copy, columns);

  // The whole course: the routine and the snapshot of the new state, against
  // one save of the frame as a JPEG file (quality 100).
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lumareth_effects_bench";
  std::filesystem::create_directories(dir);
  const std::string snapshot = (dir / "state.tmp").string();
  const std::string jpeg = (dir / "frame.jpg").string();
  const double save = BestOf(repeats, frame, [&](CZnImage& im) { im.SaveFile(jpeg, kSaveJpeg, 100); });
  const double command = BestOf(repeats, frame, [&](CZnImage& im) {
    AsCommand(im, [](CZnImage& image) { image.ChangeHSB(40, 30, 20); });
    im.SaveSnapshot(snapshot);
  });
  std::printf("%-40s %9.2f ms\n", "JPEG save of the frame", save * 1e3);
  std::printf("%-40s %9.2f ms %6.2f x the JPEG save\n", "hue command with its snapshot", command * 1e3,
              command / save);

  // The dialogs paint from the document's picture; the document keeps its
  // working files and profile under the benchmark's own folder.
  KeepProfileUnder(dir);
  {
    CTessalyDoc doc;
    OpenFrame(doc, frame);
    for (int mode = 1; mode <= 5; ++mode) {
      CColorAdjustDlg dialog;
      dialog.mode = mode;
      std::printf("colour adjustment dialog, mode %d: paint %9.2f ms\n", mode, PaintTime(repeats, dialog) * 1e3);
    }
    for (int mode = 1; mode <= 4; ++mode) {
      CToneAdjustDlg dialog;
      dialog.mode = mode;
      std::printf("tone adjustment dialog, mode %d:   paint %9.2f ms\n", mode, PaintTime(repeats, dialog) * 1e3);
    }
    CHistogramCorrectionDlg histogram;
    std::printf("histogram correction dialog:      paint %9.2f ms\n", PaintTime(repeats, histogram) * 1e3);
  }
  std::filesystem::remove_all(dir);
  return 0;
}

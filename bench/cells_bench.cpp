// The cell, facet and rank effects on a generated 24-megapixel frame (6000 ×
// 4000), each as the command runs it (base copy, routine, base released),
// printed as a ratio to one memcpy of the plane; the rank filter's median at
// radius 1 and 7 also on one thread and on every core against OpenCV's
// medianBlur of the same window where OpenCV is built in (bench/yardstick.h);
// then one paint of each of their dialogs over the frame, headless. Run by
// hand:
//   build/bench/cells_bench [repeats [filter]]
// With a filter, only the routines whose name contains it run (no dialogs).
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_frame.h"
#include "bench/yardstick.h"
#include "dialogs/effects/cells_dlg.h"

#ifdef LUMARETH_BENCH_OPENCV
#include <opencv2/imgproc.hpp>
#endif

using namespace bench;

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  const char* only = argc > 2 ? argv[2] : nullptr;
  std::printf("frame %d x %d, best of %d runs\n", kWidth, kHeight, repeats);
  const std::vector<BYTE> frame = MakeFrame();
  const Columns columns{40, 9, 7};
  const double copy = PrintMemcpy(columns, repeats, frame);

  const std::vector<Case> cases = {
      {"PaintingRankFilter r 1, median", [](CZnImage& im) { im.PaintingRankFilter(1, 4); }},
      {"PaintingRankFilter r 3, median", [](CZnImage& im) { im.PaintingRankFilter(3, 24); }},
      {"PaintingRankFilter r 7, median", [](CZnImage& im) { im.PaintingRankFilter(7, 112); }},
      {"PaintingRankFilter r 7, rank 0", [](CZnImage& im) { im.PaintingRankFilter(7, 0); }},
      {"GlassTriangles 10 x 10", [](CZnImage& im) { im.GlassTriangles(10, 10); }},
      {"GlassRhombuses 10 x 10", [](CZnImage& im) { im.GlassRhombuses(10, 10); }},
      {"GlassHexagons 10 x 10", [](CZnImage& im) { im.GlassHexagons(10, 10); }},
      {"GlassTriangles 3 x 3", [](CZnImage& im) { im.GlassTriangles(3, 3); }},
      {"SquarePyramid 40 x 40, apex 20, 20", [](CZnImage& im) { im.SquarePyramid(40, 40, 20, 20); }},
      {"SquarePyramid 4 x 4, apex 2, 2", [](CZnImage& im) { im.SquarePyramid(4, 4, 2, 2); }},
      {"CrystalUp r 10", [](CZnImage& im) { im.CrystalUp(10, 100.0, 10.0); }},
      {"CrystalDown r 3", [](CZnImage& im) { im.CrystalDown(3, 100.0, 10.0); }},
      {"BeadsSingle r 10", [](CZnImage& im) { im.BeadsSingle(10, 100.0, 10.0, 0); }},
      {"BeadsDouble r 10, squareness 50", [](CZnImage& im) { im.BeadsDouble(10, 100.0, 10.0, 50); }},
      {"CircleMosaic r 10", [](CZnImage& im) { im.CircleMosaic(10, 0); }},
  };
  RunCases(cases, repeats, frame, copy, columns, only);

  for (const int radius : {1, 7}) {
    const int side = 2 * radius + 1;
    const std::string name = "PaintingRankFilter r " + std::to_string(radius) + ", median";
    if (only && name.find(only) == std::string::npos) continue;
    Yardstick median;
    median.name = "OpenCV medianBlur " + std::to_string(side);
#ifdef LUMARETH_BENCH_OPENCV
    median.op = [side](const cv::Mat& src, cv::Mat& dst) { cv::medianBlur(src, dst, side); };
#endif
    PrintVersus(name, repeats, frame, [=](CZnImage& im) { im.PaintingRankFilter(radius, side * side / 2); }, median);
  }

  if (only) return 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lumareth_cells_bench";
  std::filesystem::create_directories(dir);
  KeepProfileUnder(dir);
  {
    CTessalyDoc doc;
    OpenFrame(doc, frame);
    CBeadsDlg beads;
    CCircleMosaicDlg circles;
    CCrystalDlg crystal;
    CPaintingDlg painting;
    CGlassDlg glass;
    CSquarePyramidDlg pyramid;
    CJapanesePaperDlg washi;
    const std::pair<const char*, CEffectDialog*> dialogs[] = {
        {"beads", &beads}, {"circle mosaic", &circles}, {"crystal", &crystal}, {"painting", &painting},
        {"glass", &glass}, {"square pyramid", &pyramid}, {"washi paper", &washi}};
    for (auto [name, dialog] : dialogs)
      std::printf("%-16s dialog: paint %9.2f ms\n", name, PaintTime(repeats, *dialog) * 1e3);
  }
  std::filesystem::remove_all(dir);
  return 0;
}

// The colour-filter effects on a generated 24-megapixel frame (6000 × 4000),
// each as the command runs it (base copy, routine, base released), printed
// as a ratio to one memcpy of the plane. Run by hand:
//   build/bench/colourfilters_bench [repeats]
#include <cstdio>
#include <vector>

#include "bench/bench_frame.h"

using namespace bench;

namespace {

// The table PrintMonoOrdered receives, with 4 as its second argument, in the case of the same name
// below.
const int kBayer[16] = {0, 128, 32, 160, 192, 64, 224, 96, 48, 176, 16, 144, 240, 112, 208, 80};

}  // namespace

// Times the memcpy yardstick first, then every case on a fresh copy of the frame as its command
// runs it; only the repeat count is read from the command line, with no name filter.
int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  std::printf("frame %d x %d, best of %d runs\n", kWidth, kHeight, repeats);
  const std::vector<BYTE> frame = MakeFrame();
  const Columns columns{44, 9, 6};
  const double copy = PrintMemcpy(columns, repeats, frame);
  // Copied by value into the gradation lambdas, so the concentric circle's centre is the frame's
  // middle, 3000, 2000.
  const int w = kWidth, h = kHeight;
  // Every argument is fixed, so each run repeats identical work and the best of the runs is
  // comparable across invocations.
  const std::vector<Case> cases = {
      {"ColorFilterTwoColors", [](CZnImage& im) { im.ColorFilterTwoColors(255, 255, 255, 0, 0, 255); }},
      {"ColorFilterMediumDensity", [](CZnImage& im) { im.ColorFilterMediumDensity(RGB(255, 0, 0)); }},
      {"ColorFilterSingleHue (90)", [](CZnImage& im) { im.ColorFilterSingleHue(90); }},
      {"HueGradationHorizontal (10, 0)", [](CZnImage& im) { im.HueGradationHorizontal(10, 0); }},
      {"HueGradationVertical (10, 0)", [](CZnImage& im) { im.HueGradationVertical(10, 0); }},
      {"HueGradationConcentric (10, 0)", [](CZnImage& im) { im.HueGradationConcentric(10, 0); }},
      {"HueGradationRotation (5, 0)", [](CZnImage& im) { im.HueGradationRotation(5, 0); }},
      {"HueGradationHexagonRotation (20, 5, 0)", [](CZnImage& im) { im.HueGradationHexagonRotation(20, 5, 0); }},
      {"GradationLeftToRightBlackBase", [](CZnImage& im) { im.GradationLeftToRightBlackBase(0xFF0000, 0x00FF00); }},
      {"GradationCircleWhiteBase (centre)",
       [=](CZnImage& im) { im.GradationCircleWhiteBase(0xFF0000, 0x00FF00, w / 2, h / 2); }},
      {"GradationSquareBlackBase (corner)",
       [=](CZnImage& im) { im.GradationSquareBlackBase(0xFF0000, 0x00FF00, 0, 0); }},
      {"PrintMonoOrdered", [](CZnImage& im) { im.PrintMonoOrdered(kBayer, 4); }},
      {"PrintMonoErrorDiffusion", [](CZnImage& im) { im.PrintMonoErrorDiffusion(); }},
      {"PrintColorErrorDiffusion", [](CZnImage& im) { im.PrintColorErrorDiffusion(); }},
      {"PrintTwoColorThreeLevel", [](CZnImage& im) { im.PrintTwoColorThreeLevel(0x800000, 0x00FFFF); }},
      {"MetalColor (70)", [](CZnImage& im) { im.MetalColor(70); }},
      {"MetalGray (70)", [](CZnImage& im) { im.MetalGray(70); }},
  };
  // Without a filter, every case runs, and the rows print in list order below the memcpy row.
  RunCases(cases, repeats, frame, copy, columns);
  return 0;
}

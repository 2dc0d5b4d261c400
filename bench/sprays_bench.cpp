// The spray family on a generated 24-megapixel frame (6000 × 4000): every
// routine the spray dialog's modes run, the lines, piles and brightness
// piles, oil painting at radius 1 and 5 with coarseness 1 and 50, and the
// moving sprays, each as the command runs it (base copy, routine, base
// released), printed as a ratio to one memcpy of the plane; then one paint
// of the moving-spray dialog over the frame at a 1920 × 1080 desktop and of
// the spray dialog in its slowest mode, headless. Run by hand:
//   build/bench/sprays_bench [repeats] [part of a case name, e.g. "Noise"]
// The noise routines are also timed alone on one thread and on every core.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "bench/yardstick.h"
#include "dialogs/effects/moving_spray_dlg.h"
#include "dialogs/effects/spray_dlg.h"
#include "platform/ui/window.h"
#include "res/effect_resource_sprays.h"

using namespace bench;

namespace {

std::vector<Case> Cases() {
  const COLORREF c = RGB(200, 60, 30);
  std::vector<Case> cases = {
      {"SprayUniform (10)", [](CZnImage& i) { i.SprayUniform(10); }},
      {"CutGlassGrid (10)", [](CZnImage& i) { i.CutGlassGrid(10); }},
      {"BlockGlass (10)", [](CZnImage& i) { i.BlockGlass(10); }},
      {"SandPicture (100)", [](CZnImage& i) { i.SandPicture(100); }},
      {"SprayHorizontal (10)", [](CZnImage& i) { i.SprayHorizontal(10); }},
      {"SprayVertical (10)", [](CZnImage& i) { i.SprayVertical(10); }},
      {"SprayRisingRight (10)", [](CZnImage& i) { i.SprayRisingRight(10); }},
      {"SprayRisingLeft (10)", [](CZnImage& i) { i.SprayRisingLeft(10); }},
      {"SprayAngle (10, 30)", [](CZnImage& i) { i.SprayAngle(10, 30); }},
      {"LinesHorizontal (10, 1)", [](CZnImage& i) { i.LinesHorizontal(10, 1); }},
      {"LinesVertical (10, 1)", [](CZnImage& i) { i.LinesVertical(10, 1); }},
      {"LinesHorizontal (10, 10)", [](CZnImage& i) { i.LinesHorizontal(10, 10); }},
      {"LinesVertical (10, 10)", [](CZnImage& i) { i.LinesVertical(10, 10); }},
      {"CutGlassHorizontal (10)", [](CZnImage& i) { i.CutGlassHorizontal(10); }},
      {"CutGlassVertical (10)", [](CZnImage& i) { i.CutGlassVertical(10); }},
      {"NoiseColor (50)", [](CZnImage& i) { i.NoiseColor(50); }},
      {"NoiseGray (50)", [](CZnImage& i) { i.NoiseGray(50); }},
      {"EdgeShade (1, -50)", [](CZnImage& i) { i.EdgeShade(1, -50); }},
      {"EdgeColor (1, white)", [](CZnImage& i) { i.EdgeColor(1, 0xFFFFFF); }},
      {"SandPicture white base (100)", [=](CZnImage& i) { i.SandPictureSingleColorWhiteBase(100, c); }},
      {"SandPicture black base (100)", [=](CZnImage& i) { i.SandPictureSingleColorBlackBase(100, c); }},
      {"PileTowardRight (10, 10.0, 1)", [](CZnImage& i) { i.PileTowardRight(10, 10.0, 1, TRUE); }},
      {"PileTowardBottom (10, 10.0, 1)", [](CZnImage& i) { i.PileTowardBottom(10, 10.0, 1, FALSE); }},
      {"PileTowardLeft tiles (10, 10.0, 10)", [](CZnImage& i) { i.PileTowardLeft(10, 10.0, 10, TRUE); }},
      {"BrightnessPileTowardRight (10, 10.0)", [](CZnImage& i) { i.BrightnessPileTowardRight(10, 10.0, 1, TRUE); }},
      {"BrightnessPileTowardTop (10, 10.0)", [](CZnImage& i) { i.BrightnessPileTowardTop(10, 10.0, 1, FALSE); }},
      {"SprayMoveRightToLeft (10)", [](CZnImage& i) { i.SprayMoveRightToLeft(10); }},
      {"SprayMoveTopToBottom (10)", [](CZnImage& i) { i.SprayMoveTopToBottom(10); }},
      {"SprayMoveFromCenter (10)", [](CZnImage& i) { i.SprayMoveFromCenter(10); }},
      {"SprayMoveFromPoint (10, 100, 3000)", [](CZnImage& i) { i.SprayMoveFromPoint(10, 100, 3000); }},
  };
  for (int radius : {1, 5})
    for (int coarseness : {1, 50})
      cases.push_back({"OilPainting (" + std::to_string(radius) + ", " + std::to_string(coarseness) + ")",
                       [=](CZnImage& i) { i.OilPainting(radius, coarseness); }});
  return cases;
}

// The noise routine alone against OpenCV's uniform noise of the same
// amplitude added with saturation; then whether one thread and every core
// give the same bytes.
void NoiseOnThreads(int repeats, const std::vector<BYTE>& frame, bool colour) {
  const auto routine = [colour](CZnImage& image) {
    if (colour) {
      image.NoiseColor(50);
    } else {
      image.NoiseGray(50);
    }
  };
  Yardstick yardstick;
  yardstick.name = "OpenCV randu + add";
#ifdef LUMARETH_BENCH_OPENCV
  yardstick.op = [colour](const cv::Mat& src, cv::Mat& dst) {
    cv::Mat noise(src.rows, src.cols, colour ? CV_16SC3 : CV_16SC1);
    cv::randu(noise, -50, 51);
    if (!colour) cv::merge(std::vector<cv::Mat>{noise, noise, noise}, noise);
    cv::add(src, noise, dst, cv::noArray(), CV_8UC3);
  };
#endif
  PrintVersus(colour ? "NoiseColor (50) alone" : "NoiseGray (50) alone", repeats, frame, routine, yardstick);
  std::vector<BYTE> bytes[2];
  for (int all = 0; all < 2; ++all) {
    RoutineRun(all ? 0 : 1, frame, [&](CZnImage& image) {
      routine(image);
      bytes[all].assign(image.pixels, image.pixels + image.PlaneSize());
    });
  }
  std::printf("  one thread and every core: %s\n", bytes[0] == bytes[1] ? "same bytes" : "BYTES DIFFER");
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  std::printf("frame %d x %d, best of %d runs\n", kWidth, kHeight, repeats);
  const std::vector<BYTE> frame = MakeFrame();
  const Columns columns{40, 9, 7};
  const double copy = PrintMemcpy(columns, repeats, frame);
  const char* only = argc > 2 ? argv[2] : nullptr;
  RunCases(Cases(), repeats, frame, copy, columns, only);
  for (const bool colour : {true, false})
    if (!only || std::string(colour ? "NoiseColor" : "NoiseGray").find(only) != std::string::npos)
      NoiseOnThreads(repeats, frame, colour);
  if (only) return 0;

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lumareth_sprays_bench";
  std::filesystem::create_directories(dir);
  KeepProfileUnder(dir);
  {
    lumareth::ui::SetDesktopSize(1920, 1080);
    CTessalyDoc doc;
    OpenFrame(doc, frame);
    for (int direction : {0, 4}) {
      CMovingSprayDlg dialog;
      const double t = PaintTime(repeats, dialog, [direction](CEffectDialog& d) {
        d.GetDlgItem(IDC_MOVING_DIRECTION)->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(direction));
        static_cast<CMovingSprayDlg&>(d).OnSelChangeDirection();
      });
      std::printf("moving-spray dialog, direction %d:   paint %9.2f ms\n", direction, t * 1e3);
    }
    CSprayDlg oil;
    oil.mode = 11;
    std::printf("spray dialog, oil painting:        paint %9.2f ms\n", PaintTime(repeats, oil) * 1e3);
  }
  std::filesystem::remove_all(dir);
  return 0;
}

// The colour and tone effects on a generated 24-megapixel frame (6000 × 4000),
// each as the command runs it (base copy, routine, base released), printed as
// a ratio to one memcpy of the plane; then the whole course of one command
// with its history snapshot, as a ratio to saving the frame as a JPEG file;
// last, one paint of each colour and tone dialog over the frame (overview,
// red frame, region and preview), headless. Run by hand:
//   build/bench/effects_bench [repeats]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_frame.h"
#include "codec/ik5.h"
#include "dialogs/effects/color_adjust_dlg.h"
#include "dialogs/effects/histogram_correction_dlg.h"
#include "dialogs/effects/tone_adjust_dlg.h"
#include "document/tessaly_doc.h"
#include "image/save_options.h"

using namespace bench;

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  std::printf("frame %d x %d, best of %d runs\n", kWidth, kHeight, repeats);
  LoadImagingLibraries();
  const std::vector<BYTE> frame = MakeFrame();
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

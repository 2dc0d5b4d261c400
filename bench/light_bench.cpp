// The light, blinds, bevel and relief effects on a generated 24-megapixel
// frame (6000 × 4000), each as the command runs it (base copy, routine, base
// released), printed as a ratio to one memcpy of the plane. Light diffusion
// runs over a darkened frame with sparse bright spots, so that each
// threshold has a known share of sources, and also reports sources per
// second; last, one paint of the cloud dialog at threshold 0 and radius 150,
// its slowest preview. Run by hand:
//   build/bench/light_bench [repeats]
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench/bench_frame.h"
#include "dialogs/effects/light_diffusion_dlg.h"
#include "effects/light.h"
#include "res/effect_resource.h"
#include "res/effect_resource_light.h"

using namespace bench;

namespace {

// The frame darkened below 128, with spots: one pixel in 10,000 at 255, one
// in 2,000 at 220, one in 500 at 150.
std::vector<BYTE> SpottedFrame(const std::vector<BYTE>& frame) {
  std::vector<BYTE> spotted(frame.size());
  // Scaling by 45/100 brings 255 down to 114, so no darkened pixel reaches even the lowest
  // threshold of 128.
  for (std::size_t i = 0; i < frame.size(); ++i) spotted[i] = static_cast<BYTE>(frame[i] * 45 / 100);
  // Rows are addressed with the padded stride of kWidth, so the vector is taken to be laid out as
  // a CZnImage plane of kHeight rows.
  const int stride = CZnImage::StrideOf(kWidth);
  unsigned state = 7;
  for (int r = 0; r < kHeight; ++r)
    for (int x = 0; x < kWidth; ++x) {
      // A fixed seed of 7 puts the spots in the same places on every run. Bits above the lowest
      // eight pick the spot.
      state = state * 1103515245u + 12345u;
      const unsigned pick = (state >> 8) % 10000;
      // Pick 0 gives 255, picks 1 to 4 give 220, and picks 5 to 19 give 150. Per 10,000 pixels
      // that is about 1, 4 and 15 spots. Threshold 255 counts only the first kind, 200 adds the
      // second, and 128 counts all three.
      const int v = pick < 1 ? 255 : pick < 5 ? 220 : pick < 20 ? 150 : -1;
      if (v < 0) continue;
      BYTE* p = spotted.data() + static_cast<std::size_t>(r) * stride + x * 3;
      p[0] = p[1] = p[2] = static_cast<BYTE>(v);
    }
  return spotted;
}

// A pixel counts as a source when any channel reaches the threshold. The loop follows the same
// stride layout as SpottedFrame.
long long Sources(const std::vector<BYTE>& plane, BYTE threshold) {
  const int stride = CZnImage::StrideOf(kWidth);
  long long n = 0;
  for (int r = 0; r < kHeight; ++r)
    for (int x = 0; x < kWidth; ++x) {
      const BYTE* p = plane.data() + static_cast<std::size_t>(r) * stride + x * 3;
      if (p[0] >= threshold || p[1] >= threshold || p[2] >= threshold) ++n;
    }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = RepeatsArg(argc, argv);
  // The light-diffusion rows time one run each; only the later cases use the repeat count.
  std::printf("frame %d x %d, best of %d runs (light diffusion: one run)\n", kWidth, kHeight, repeats);
  const std::vector<BYTE> frame = MakeFrame();
  const Columns columns{44, 10, 8};
  const double copy = PrintMemcpy(columns, repeats, frame);

  const std::vector<BYTE> spotted = SpottedFrame(frame);
  // The line and snow routines take their angles in radians.
  const double a30 = lumareth::effects::DegreesToRadians(30);
  const double a90 = lumareth::effects::DegreesToRadians(90);
  for (int radius : {10, 50, 150})
    for (int threshold : {255, 200, 128}) {
      const BYTE t = static_cast<BYTE>(threshold);
      const long long sources = Sources(spotted, t);
      // Each shape pairs a label with its routine. The lambdas capture radius and t by reference
      // and are used only within this iteration.
      struct Shape {
        const char* name;
        std::function<void(CZnImage&)> run;
      };
      const Shape shapes[] = {
          {"cloud", [&](CZnImage& im) { im.LightDiffusionCloud(radius, t); }},
          {"line 30", [&](CZnImage& im) { im.LightDiffusionLine(radius, a30, t); }},
          {"snow -30 30 90", [&](CZnImage& im) { im.LightDiffusionSnow(radius, -a30, a30, a90, t); }},
      };
      for (const Shape& s : shapes) {
        // One command run on the spotted frame, not the plain one, so the source count printed
        // beside it applies.
        const double seconds = CommandTime(1, spotted, s.run);
        char name[64];
        std::snprintf(name, sizeof name, "%s R %d T %d", s.name, radius, threshold);
        char extra[80];
        // Throughput is the source count divided by the single run's time.
        std::snprintf(extra, sizeof extra, "  %lld sources, %.3g sources/s", sources,
                      static_cast<double>(sources) / seconds);
        PrintRow(columns, name, seconds, copy, extra);
      }
    }

  // The remaining effects run on the unspotted frame, for the given number of repeats.
  const std::vector<Case> cases = {
      {"AddLightSphere", [](CZnImage& im) { im.AddLightSphere(3000, 2000, 3600, 360, 255, 240, 200); }},
      {"AddLightCrossLaser", [](CZnImage& im) { im.AddLightCrossLaser(3000, 2000, 3600, 360, 255, 240, 200); }},
      {"PictureFrame (360)", [](CZnImage& im) { im.PictureFrame(360, 200, 30, 30); }},
      {"BlindsHorizontal (30, 3.0)", [](CZnImage& im) { im.BlindsHorizontal(30, 3.0); }},
      {"BlindsVertical (30, 3.0)", [](CZnImage& im) { im.BlindsVertical(30, 3.0); }},
      {"BlindsLeftDiagonal (30, 3.0)", [](CZnImage& im) { im.BlindsLeftDiagonal(30, 3.0); }},
      {"BlindsRightDiagonal (30, 3.0)", [](CZnImage& im) { im.BlindsRightDiagonal(30, 3.0); }},
      {"BlindsGrid (30, 3.0, 3.0)", [](CZnImage& im) { im.BlindsGrid(30, 3.0, 3.0); }},
      {"BlindsBothDiagonals (30, 3.0, 3.0)", [](CZnImage& im) { im.BlindsBothDiagonals(30, 3.0, 3.0); }},
      {"ButtonBevel (200, 128, 128)", [](CZnImage& im) { im.ButtonBevel(200, 128, 128); }},
      {"ChocolateBarHorizontal (50, 40, 10, 50, 3)",
       [](CZnImage& im) { im.ChocolateBarHorizontal(50, 40, 10, 50, 50, 3); }},
      {"ChocolateBarVertical (50, 40, 10, 50, 3)",
       [](CZnImage& im) { im.ChocolateBarVertical(50, 40, 10, 50, 50, 3); }},
      {"CylinderHorizontalFeed (100, 50, 100, 5)",
       [](CZnImage& im) { im.CylinderHorizontalFeed(100, 50, 100.0, 5.0, FALSE, 3); }},
      {"CylinderVerticalFeed (100, 50, 100, 5)",
       [](CZnImage& im) { im.CylinderVerticalFeed(100, 50, 100.0, 5.0, TRUE, 3); }},
      {"TwillVerticalHorizontal (10, 100, 10, 11)",
       [](CZnImage& im) { im.TwillVerticalHorizontal(10, 100.0, 10.0, 11); }},
      {"TwillDiagonal (10, 100, 10, 1)", [](CZnImage& im) { im.TwillDiagonal(10, 100.0, 0.39, 1); }},
  };
  RunCases(cases, repeats, frame, copy, columns);

  // The cloud dialog's preview with every pixel of the region a source.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lumareth_light_bench";
  // The temporary directory is handed over before the dialog is made and is removed, with
  // everything in it, after the dialog is gone.
  KeepProfileUnder(dir);
  {
    CTessalyDoc doc;
    OpenFrame(doc, frame);
    CLightDiffusionDlg dialog(CLightDiffusionDlg::Shape::Cloud);
    // If the dialog cannot be created, no paint line is printed.
    if (dialog.Create()) {
      dialog.ShowWindow(SW_SHOW);
      dialog.SendDlgItemMessage(IDC_EFFECT_PREVIEW_CHECK, BM_SETCHECK, BST_CHECKED);
      // The printed label reads slider 1 as radius 150 and slider 2 as threshold 0. At threshold
      // 0, every channel passes the test, so every pixel is a source.
      dialog.SendDlgItemMessage(IDC_LIGHT_SLIDER1, TBM_SETPOS, TRUE, 150);
      dialog.SendDlgItemMessage(IDC_LIGHT_SLIDER2, TBM_SETPOS, TRUE, 0);
      // Invalidating first gives UpdateWindow a region to paint, so the clock brackets just that
      // paint.
      dialog.Invalidate();
      const auto start = Clock::now();
      dialog.UpdateWindow();
      const double paint = Seconds(start);
      // The preview region's size is printed beside the time, so the milliseconds can be read
      // against the area painted.
      const CSize region = dialog.PreviewFrameSize();
      std::printf("cloud dialog paint, R 150, T 0 (%d x %d):     %10.2f ms\n", static_cast<int>(region.cx),
                  static_cast<int>(region.cy), paint * 1e3);
      // The window is destroyed while the document it previews is still in scope.
      dialog.DestroyWindow();
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}

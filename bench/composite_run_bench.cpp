// The lighten command end to end, headless, on 20 generated 6000 × 4000
// frames (a dark sky with noise and moving stars), with the pauses at zero.
// Prints the run's time, what libjpeg alone needs to decode the 20 frames and
// encode one result, and their ratio; and, when ImageMagick is installed, the
// time and peak memory of the same work by `convert`.
// Run by hand: build/bench/composite_run_bench [frames]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>


#include "app/main_frame.h"
#include "bench/libjpeg_reference.h"
#include "app/tessaly_app.h"
#include "codec/ik5.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"
#include "platform/base/pause.h"
#include "platform/base/profile.h"
#include "platform/headless/driver.h"
#include "res/resource.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

void MakeFrame(CZnImage& frame, int index) {
  std::mt19937 noise(1234 + index);
  const int stride = frame.Stride();
  for (int r = 0; r < kHeight; ++r) {
    BYTE* row = frame.pixels + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < kWidth * 3; ++x) row[x] = static_cast<BYTE>(8 + (noise() & 15));
  }
  // Stars drift a little to the right from frame to frame.
  std::mt19937 stars(99);
  for (int s = 0; s < 3000; ++s) {
    const int x = static_cast<int>(stars() % (kWidth - 60)) + index * 2;
    const int r = static_cast<int>(stars() % (kHeight - 4)) + 2;
    const BYTE level = static_cast<BYTE>(120 + stars() % 136);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        BYTE* p = frame.pixels + static_cast<std::size_t>(r + dy) * stride + (x + dx) * 3;
        p[0] = p[1] = p[2] = level;
      }
  }
}

bool HaveImageMagick() {
  FILE* p = popen("convert -version 2>/dev/null", "r");
  if (!p) return false;
  char line[256] = {};
  const bool found = std::fgets(line, sizeof line, p) && std::string(line).find("ImageMagick") != std::string::npos;
  pclose(p);
  return found;
}

void RunImageMagick(const std::string& dir, const std::vector<std::string>& frames) {
  // Debian's policy refuses frames this large; a policy of our own lifts it.
  const std::string policyDir = dir + "/magick";
  std::filesystem::create_directories(policyDir);
  std::ofstream(policyDir + "/policy.xml")
      << "<policymap>\n"
         "  <policy domain=\"resource\" name=\"memory\" value=\"16GiB\"/>\n"
         "  <policy domain=\"resource\" name=\"map\" value=\"16GiB\"/>\n"
         "  <policy domain=\"resource\" name=\"area\" value=\"2GP\"/>\n"
         "  <policy domain=\"resource\" name=\"disk\" value=\"64GiB\"/>\n"
         "  <policy domain=\"resource\" name=\"width\" value=\"100KP\"/>\n"
         "  <policy domain=\"resource\" name=\"height\" value=\"100KP\"/>\n"
         "</policymap>\n";
  std::vector<std::string> args = {"convert"};
  args.insert(args.end(), frames.begin(), frames.end());
  for (const char* a : {"-compose", "LightenIntensity", "-flatten", "-quality", "100"}) args.push_back(a);
  args.push_back(dir + "/magick.jpg");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("MAGICK_CONFIGURE_PATH", policyDir.c_str(), 1);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv.data(), environ) != 0) return;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  std::printf("ImageMagick convert  %.2f s, peak memory %.0f MiB, exit %d\n", Since(t0),
              usage.ru_maxrss / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
  const std::string base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  std::string tmpl = base + "/lumareth-bench-XXXXXX";
  if (!mkdtemp(tmpl.data())) return 1;
  const std::string dir = tmpl;
  const std::string photos = dir + "/photos/";
  std::filesystem::create_directories(photos);
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
  std::filesystem::create_directories(dir + "/run");
  std::filesystem::permissions(dir + "/run", std::filesystem::perms::owner_all);

  LoadImagingLibraries();
  std::printf("generating %d frames of %d x %d ...\n", frames, kWidth, kHeight);
  std::vector<std::string> paths;
  {
    CZnImage frame(kWidth, kHeight);
    for (int i = 0; i < frames; ++i) {
      MakeFrame(frame, i);
      char name[32];
      std::snprintf(name, sizeof name, "frame%02d.jpg", i);
      paths.push_back(photos + name);
      frame.SaveFile(paths.back(), kSaveJpeg, 95);
    }
  }

  // The run, through the application object, with the pauses at zero.
  SetPauseHandler([](DWORD) {});
  double runTime = 0;
  {
    lumareth::headless::Driver driver;
    CTessalyApp app;
    if (!app.InitInstance()) return 1;
    driver.Pump();
    driver.fileDialogs().QueueOk(paths.front());
    g_pMainFrame->ExecuteCommand(ID_OPEN_SOURCE_FOLDER);
    WriteProfileString("edit", "edit1", "out");
    WriteProfileInt("check", "check2", 0);
    driver.OnNextModal([&](CDialog& d) { driver.Click(&d, IDOK); });
    const auto t0 = Clock::now();
    g_pMainFrame->ExecuteCommand(ID_LIGHTEN);
    runTime = Since(t0);
    app.ExitInstance();
  }

  // libjpeg alone: every frame decoded once, one result encoded.
  double libTime = 0;
  std::vector<unsigned char> rgb;
  for (const std::string& p : paths) {
    const auto t0 = Clock::now();
    LibjpegDecodeRgb(p, rgb);
    libTime += Since(t0);
  }
  const auto t0 = Clock::now();
  LibjpegEncodeRgb(dir + "/libjpeg.jpg", rgb, kWidth, kHeight);
  libTime += Since(t0);

  std::printf("lighten command   %.2f s for %d frames (includes the reference-size decode)\n", runTime, frames);
  std::printf("libjpeg alone     %.2f s (decode %d frames, encode one result)\n", libTime, frames);
  std::printf("ratio             %.2f (goal: under 1.3)\n", runTime / libTime);
  if (HaveImageMagick()) {
    RunImageMagick(dir, paths);
  } else {
    std::printf("ImageMagick is not installed: no comparison\n");
  }
  std::filesystem::remove_all(dir);
  return 0;
}

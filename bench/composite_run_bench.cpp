// The lighten command end to end, headless, on generated 6000 × 4000 frames
// (a dark sky with noise and moving stars), with the pauses at zero and with
// the real 100 ms pauses between frames, for 10 and 50 frames; the run with
// pauses is set against the pauses' own total. Each run is set against two floors: libjpeg alone decoding
// every frame once and encoding one result on one core (serial), and the
// same decodes spread over every core. Each run (ours and ImageMagick's)
// runs in a child process, so its peak memory is its own. ImageMagick, where
// installed, lightens onto a black canvas with its limits lifted.
// Run by hand: build/bench/composite_run_bench [largest frame count]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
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
  // The real one starts "Version: ImageMagick"; a stand-in script may not.
  const bool found = std::fgets(line, sizeof line, p) && std::string(line).rfind("Version: ImageMagick", 0) == 0;
  pclose(p);
  return found;
}

// What one run cost: its wall time and its peak resident memory.
struct Cost {
  double seconds = 0;
  double peakMiB = 0;
  bool ok = false;
};

Cost Waited(pid_t pid, Clock::time_point t0) {
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  return {Since(t0), usage.ru_maxrss / 1024.0, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// The lighten command through the application object, pauses at zero or
// real, over the folder of `first`, in a child process; the time is the
// command's own, from the click on OK to its end (the application's start is
// not counted).
Cost RunLighten(const std::string& first, bool realPauses) {
  std::fflush(stdout);
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    close(channel[0]);
    if (!realPauses) SetPauseHandler([](DWORD) {});
    lumareth::headless::Driver driver;
    CTessalyApp app;
    if (!app.InitInstance()) _exit(1);
    driver.Pump();
    driver.fileDialogs().QueueOk(first);
    g_pMainFrame->ExecuteCommand(ID_OPEN_SOURCE_FOLDER);
    WriteProfileString("edit", "edit1", "out");
    WriteProfileInt("check", "check2", 0);
    driver.OnNextModal([&](CDialog& d) { driver.Click(&d, IDOK); });
    const auto t0 = Clock::now();
    g_pMainFrame->ExecuteCommand(ID_LIGHTEN);
    const double seconds = Since(t0);
    app.ExitInstance();
    _exit(write(channel[1], &seconds, sizeof seconds) == sizeof seconds ? 0 : 1);
  }
  close(channel[1]);
  double seconds = 0;
  const bool read = ::read(channel[0], &seconds, sizeof seconds) == sizeof seconds;
  close(channel[0]);
  Cost cost = Waited(pid, Clock::now());
  cost.seconds = seconds;
  cost.ok = cost.ok && read;
  return cost;
}

// libjpeg alone: every frame decoded once on `threads` threads, then one
// result encoded.
double LibjpegFloor(const std::vector<std::string>& paths, unsigned threads, const std::string& out) {
  const auto t0 = Clock::now();
  std::atomic<std::size_t> next{0};
  std::vector<std::vector<unsigned char>> buffers(threads);
  auto work = [&](unsigned t) {
    for (std::size_t i = next++; i < paths.size(); i = next++) LibjpegDecodeRgb(paths[i], buffers[t]);
  };
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t) workers.emplace_back(work, t);
  work(0);
  for (std::thread& w : workers) w.join();
  LibjpegEncodeRgb(out, buffers[0], kWidth, kHeight);
  return Since(t0);
}

Cost RunImageMagick(const std::string& dir, const std::vector<std::string>& frames) {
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
  // Without a black background -flatten composites onto white, and a
  // lighten onto white is all white.
  std::vector<std::string> args = {"convert", "-background", "black"};
  args.insert(args.end(), frames.begin(), frames.end());
  for (const char* a : {"-compose", "LightenIntensity", "-flatten", "-quality", "100"}) args.push_back(a);
  args.push_back(dir + "/magick.jpg");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("MAGICK_CONFIGURE_PATH", policyDir.c_str(), 1);
  const auto t0 = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv.data(), environ) != 0) return {};
  return Waited(pid, t0);
}

}  // namespace

int main(int argc, char** argv) {
  const int most = argc > 1 ? std::max(10, std::atoi(argv[1])) : 50;
  const std::string base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  std::string tmpl = base + "/lumareth-bench-XXXXXX";
  if (!mkdtemp(tmpl.data())) return 1;
  const std::string dir = tmpl;
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
  std::filesystem::create_directories(dir + "/run");
  std::filesystem::permissions(dir + "/run", std::filesystem::perms::owner_all);

  LoadImagingLibraries();
  std::printf("generating %d frames of %d x %d ...\n", most, kWidth, kHeight);
  std::vector<std::string> all;
  {
    std::filesystem::create_directories(dir + "/all");
    CZnImage frame(kWidth, kHeight);
    for (int i = 0; i < most; ++i) {
      MakeFrame(frame, i);
      char name[32];
      std::snprintf(name, sizeof name, "/all/frame%02d.jpg", i);
      all.push_back(dir + name);
      frame.SaveFile(all.back(), kSaveJpeg, 95);
    }
  }
  const bool magick = HaveImageMagick();
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::printf("%u cores; ImageMagick %s\n", cores, magick ? "installed" : "not installed: no comparison");

  const std::vector<int> counts = most > 10 ? std::vector<int>{10, most} : std::vector<int>{10};
  for (const int frames : counts) {
    // Each count in a folder of its own: the command walks the whole folder.
    const std::string photos = dir + "/run" + std::to_string(frames) + "/";
    std::filesystem::create_directories(photos);
    std::vector<std::string> paths;
    for (int i = 0; i < frames; ++i) {
      paths.push_back(photos + std::filesystem::path(all[static_cast<std::size_t>(i)]).filename().string());
      std::filesystem::create_hard_link(all[static_cast<std::size_t>(i)], paths.back());
    }
    const Cost run = RunLighten(paths.front(), false);
    const Cost paused = RunLighten(paths.front(), true);
    const double pauses = 0.1 * frames;
    const double serial = LibjpegFloor(paths, 1, dir + "/serial.jpg");
    const double parallel = LibjpegFloor(paths, cores, dir + "/parallel.jpg");
    std::printf("\n%d frames\n", frames);
    std::printf("  lighten, pauses at zero  %6.2f s  peak %5.0f MiB%s\n", run.seconds, run.peakMiB,
                run.ok ? "" : "  (failed)");
    std::printf("  lighten, real pauses     %6.2f s  peak %5.0f MiB%s\n", paused.seconds, paused.peakMiB,
                paused.ok ? "" : "  (failed)");
    std::printf("  the pauses alone         %6.2f s  ratio %5.2f, %+.2f s beyond them\n", pauses,
                paused.seconds / pauses, paused.seconds - pauses);
    std::printf("  libjpeg floor, 1 core    %6.2f s  (decode every frame, encode one result)\n", serial);
    std::printf("  libjpeg floor, %2u cores  %6.2f s\n", cores, parallel);
    std::printf("  ratio to the serial floor %5.2f, to the floor on all cores %5.2f\n", run.seconds / serial,
                run.seconds / parallel);
    if (magick) {
      const Cost im = RunImageMagick(dir, paths);
      std::printf("  ImageMagick convert      %6.2f s  peak %5.0f MiB%s\n", im.seconds, im.peakMiB,
                  im.ok ? "" : "  (failed)");
    }
    std::filesystem::remove_all(photos);
  }
  std::filesystem::remove_all(dir);
  return 0;
}

// What the image benchmarks share: a generated photo-like 24-megapixel frame,
// best-of-N timing against one plain memcpy of its plane, the effect cases
// timed as their command runs them and printed in the benchmark's columns,
// and the paint of a dialog opened on the frame.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/effects/effect_dialog.h"
#include "document/tessaly_doc.h"
#include "image/zn_image.h"

namespace bench {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

inline double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A photo-like frame: smooth gradients with a little texture and noise.
inline std::vector<BYTE> MakeFrame() {
  const int stride = CZnImage::StrideOf(kWidth);
  std::vector<BYTE> plane(static_cast<std::size_t>(stride) * kHeight, 0);
  unsigned state = 1;
  for (int r = 0; r < kHeight; ++r) {
    BYTE* row = plane.data() + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < kWidth; ++x) {
      state = state * 214013u + 2531011u;
      const int noise = static_cast<int>((state >> 16) & 7) - 4;
      const int v[3] = {(x * 255) / kWidth + ((x / 40 + r / 40) & 1) * 12, (r * 255) / kHeight + ((x ^ r) & 15),
                        128 + ((x + r) % 97) - 48};
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = static_cast<BYTE>(std::clamp(v[k] + noise, 0, 255));
    }
  }
  return plane;
}

// Best of `repeats` runs of `work`, each on a fresh copy of the frame
// (the copy is not timed).
inline double BestOf(int repeats, const std::vector<BYTE>& frame, const std::function<void(CZnImage&)>& work,
                     int* outWidth = nullptr, int* outHeight = nullptr) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    CZnImage image(kWidth, kHeight);
    std::memcpy(image.pixels, frame.data(), frame.size());
    const auto start = Clock::now();
    work(image);
    best = std::min(best, Seconds(start));
    if (outWidth) *outWidth = image.width;
    if (outHeight) *outHeight = image.height;
  }
  return best;
}

// The yardstick: one memcpy of the plane into a buffer already touched.
inline double MemcpyTime(int repeats, const std::vector<BYTE>& frame) {
  std::vector<BYTE> target(frame.size(), 1);
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    std::memcpy(target.data(), frame.data(), frame.size());
    best = std::min(best, Seconds(start));
  }
  return best;
}

// The number of runs the benchmark was given as its first argument (3
// without one, at least 1).
inline int RepeatsArg(int argc, char** argv) { return argc > 1 ? std::max(1, std::atoi(argv[1])) : 3; }

// What every effect command does around its routine.
inline void AsCommand(CZnImage& image, const std::function<void(CZnImage&)>& routine) {
  image.CopyPixelsToBase();
  routine(image);
  image.FreeBase();
}

// The best of `repeats` runs of `routine` as its command runs it.
inline double CommandTime(int repeats, const std::vector<BYTE>& frame, const std::function<void(CZnImage&)>& routine) {
  return BestOf(repeats, frame, [&](CZnImage& im) { AsCommand(im, routine); });
}

// One effect to time: its printed name and its routine.
struct Case {
  std::string name;
  std::function<void(CZnImage&)> routine;
};

// The widths of a benchmark's columns: the case's name, its milliseconds and
// its ratio to the memcpy.
struct Columns {
  int name;
  int ms;
  int ratio;
};

// One row: the case's time and its ratio to the memcpy, `extra` after them.
inline void PrintRow(const Columns& columns, const std::string& name, double seconds, double copy,
                     const std::string& extra = "") {
  std::printf("%-*s %*.2f ms %*.2f x memcpy%s\n", columns.name, name.c_str(), columns.ms, seconds * 1e3,
              columns.ratio, seconds / copy, extra.c_str());
}

// The yardstick timed and printed as the first row; its time is returned.
inline double PrintMemcpy(const Columns& columns, int repeats, const std::vector<BYTE>& frame) {
  const double copy = MemcpyTime(repeats, frame);
  std::printf("%-*s %*.2f ms   1.00 x memcpy\n", columns.name, "memcpy of the plane", columns.ms, copy * 1e3);
  return copy;
}

// Each case whose name contains `only` (every case without it) timed as its
// command runs it and printed.
inline void RunCases(const std::vector<Case>& cases, int repeats, const std::vector<BYTE>& frame, double copy,
                     const Columns& columns, const char* only = nullptr) {
  for (const Case& c : cases) {
    if (only && c.name.find(only) == std::string::npos) continue;
    PrintRow(columns, c.name, CommandTime(repeats, frame, c.routine), copy);
  }
}

// The dialogs' document keeps its working files and profile under `dir`.
inline void KeepProfileUnder(const std::filesystem::path& dir) {
  setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
}

// The frame becomes the picture of `doc`, which the dialogs paint from.
inline void OpenFrame(CTessalyDoc& doc, const std::vector<BYTE>& frame) {
  doc.image = new CZnImage(kWidth, kHeight);
  std::memcpy(doc.image->pixels, frame.data(), frame.size());
}

// The best of `repeats` full repaints of a dialog opened (modeless) on the
// document's picture; `setup` runs once it is open. Where the toolkit paints
// on its own, `settle` brings it up to date: twenty times before the first
// paint, and within each timed one.
inline double PaintTime(int repeats, CEffectDialog& dialog, const std::function<void(CEffectDialog&)>& setup = nullptr,
                        const std::function<void()>& settle = nullptr) {
  if (!dialog.Create()) return -1;
  dialog.ShowWindow(SW_SHOW);
  if (setup) setup(dialog);
  if (settle)
    for (int i = 0; i < 20; ++i) settle();
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    dialog.Invalidate();
    const auto start = Clock::now();
    dialog.UpdateWindow();
    if (settle) settle();
    best = std::min(best, Seconds(start));
  }
  dialog.DestroyWindow();
  return best;
}

}  // namespace bench

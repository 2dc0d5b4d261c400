#include "image/row_bands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace lumareth::image {

namespace {
// At most this many bands, whatever the machine.
constexpr unsigned kMaxBands = 16;
// Below RowBandLimits::minPixels (by default 2^18) pixels the threads cost
// more than they save.
std::atomic<int> g_threads{0};
std::atomic<std::size_t> g_minPixels{RowBandLimits{}.minPixels};
std::atomic<bool> g_wideVectors{true};
}  // namespace

bool SetWideVectorsAllowed(bool allowed) { return g_wideVectors.exchange(allowed); }

bool UseAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool present = __builtin_cpu_supports("avx2");
  return present && g_wideVectors.load();
#else
  return false;
#endif
}

RowBandLimits SetRowBandLimits(RowBandLimits limits) {
  return {g_threads.exchange(std::max(0, limits.threads)), g_minPixels.exchange(limits.minPixels)};
}

int RowBandCount(int rows, std::size_t pixelsPerRow) {
  if (rows <= 0) return 1;
  const int limit = g_threads.load();
  const unsigned cores = limit > 0 ? static_cast<unsigned>(limit) : std::max(1u, std::thread::hardware_concurrency());
  const std::size_t pixels = static_cast<std::size_t>(rows) * pixelsPerRow;
  if (pixels < g_minPixels.load()) return 1;
  return static_cast<int>(std::min<std::size_t>({cores, static_cast<std::size_t>(rows), kMaxBands}));
}

void RunTogether(int count, const std::function<void(int)>& work) {
  if (count <= 1) {
    work(0);
    return;
  }
  // What a worker throws is thrown again here once every worker has ended
  // (the first worker's own, else the first of the others').
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(count));
  auto run = [&work, &failures](int i) {
    try {
      work(i);
    } catch (...) {
      failures[static_cast<std::size_t>(i)] = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(count - 1));
  for (int i = 1; i < count; ++i) workers.emplace_back(run, i);
  run(0);
  for (std::thread& t : workers) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

void ForEachRowBand(int rows, std::size_t pixelsPerRow, const std::function<void(int, int)>& band) {
  if (rows <= 0) return;
  const int bands = RowBandCount(rows, pixelsPerRow);
  if (bands <= 1) {
    band(0, rows);
    return;
  }
  auto bound = [rows, bands](int i) { return static_cast<int>(static_cast<long long>(rows) * i / bands); };
  RunTogether(bands, [&](int i) { band(bound(i), bound(i + 1)); });
}

}  // namespace lumareth::image

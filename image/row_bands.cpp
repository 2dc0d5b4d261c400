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

void ForEachRowBand(int rows, std::size_t pixelsPerRow, const std::function<void(int, int)>& band) {
  if (rows <= 0) return;
  const int limit = g_threads.load();
  const unsigned cores = limit > 0 ? static_cast<unsigned>(limit) : std::max(1u, std::thread::hardware_concurrency());
  const std::size_t pixels = static_cast<std::size_t>(rows) * pixelsPerRow;
  const int bands = static_cast<int>(std::min<std::size_t>({cores, static_cast<std::size_t>(rows), kMaxBands}));
  if (bands <= 1 || pixels < g_minPixels.load()) {
    band(0, rows);
    return;
  }
  // What a band throws is thrown again here once every band has ended (the
  // first band's own, else the first of the others').
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
  auto run = [&band, &failures](int i, int first, int last) {
    try {
      band(first, last);
    } catch (...) {
      failures[static_cast<std::size_t>(i)] = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(bands - 1));
  auto bound = [rows, bands](int i) { return static_cast<int>(static_cast<long long>(rows) * i / bands); };
  for (int i = 1; i < bands; ++i) workers.emplace_back(run, i, bound(i), bound(i + 1));
  run(0, 0, bound(1));
  for (std::thread& t : workers) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace lumareth::image

#include "image/row_bands.h"

#include <algorithm>
#include <atomic>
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
}  // namespace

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
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(bands - 1));
  auto bound = [rows, bands](int i) { return static_cast<int>(static_cast<long long>(rows) * i / bands); };
  for (int i = 1; i < bands; ++i) workers.emplace_back(band, bound(i), bound(i + 1));
  band(0, bound(1));
  for (std::thread& t : workers) t.join();
}

}  // namespace lumareth::image

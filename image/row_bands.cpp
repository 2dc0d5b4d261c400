#include "image/row_bands.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace lumareth::image {

namespace {
// Below this many pixels the threads cost more than they save.
constexpr std::size_t kMinPixelsForThreads = std::size_t{1} << 18;
}  // namespace

void ForEachRowBand(int rows, std::size_t pixelsPerRow, const std::function<void(int, int)>& band) {
  if (rows <= 0) return;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t pixels = static_cast<std::size_t>(rows) * pixelsPerRow;
  const int bands = static_cast<int>(std::min<std::size_t>({cores, static_cast<std::size_t>(rows), 16}));
  if (bands <= 1 || pixels < kMinPixelsForThreads) {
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

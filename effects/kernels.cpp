#include "effects/kernels.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace lumareth::effects {

namespace {

// A size x size kernel of zeros with the given divisor.
Kernel ZeroKernel(int size, int divisor) {
  Kernel kernel;
  kernel.size = size;
  kernel.divisor = divisor;
  kernel.cells.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  return kernel;
}

// The cell dx columns right of and dy rows below the centre.
short& CellAt(Kernel& kernel, int dx, int dy) {
  const int a = (kernel.size - 1) / 2;
  return kernel.cells[static_cast<std::size_t>((a + dy) * kernel.size + (a + dx))];
}

struct Offset {
  int dx;
  int dy;
};

// The flow lines as (dx, dy) offsets, dy downward, from one end through the
// centre to the other end; position 9 runs along the line of position 1.
constexpr std::array<std::array<Offset, 11>, 8> kFlowLines = {{
    {{{-5, 0}, {-4, 0}, {-3, 0}, {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
    {{{-5, 2}, {-4, 2}, {-3, 1}, {-2, 1}, {-1, 0}, {0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
    {{{-5, 5}, {-4, 4}, {-3, 3}, {-2, 2}, {-1, 1}, {0, 0}, {1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}}},
    {{{-2, 5}, {-2, 4}, {-1, 3}, {-1, 2}, {0, 1}, {0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
    {{{0, 5}, {0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}, {0, -1}, {0, -2}, {0, -3}, {0, -4}, {0, -5}}},
    {{{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}}},
    {{{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}, {-1, -1}, {-2, -2}, {-3, -3}, {-4, -4}, {-5, -5}}},
    {{{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}},
}};
// Along every flow line: 8 at the centre, one less per cell outward.
constexpr std::array<short, 11> kFlowWeights = {3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3};
constexpr int kFlowDivisor = 58;

constexpr std::array<const char*, 9> kFlowEchoes = {"0°",   "25°",  "45°",  "75°", "90°",
                                                    "115°", "135°", "165°", "180°"};

// The motion-blur taps, five pixels out: the first `count` offsets are used,
// and `count` is also the divisor. Preview and command share this table, so
// 縦横四方 takes the four edge centres and 斜め四方 the four corners, as the
// labels say.
struct MotionTaps {
  int count;
  std::array<Offset, 4> taps;
};
constexpr std::array<MotionTaps, 6> kMotionTaps = {{
    {2, {{{-5, 0}, {5, 0}}}},                     // 水平
    {2, {{{0, -5}, {0, 5}}}},                     // 垂直
    {2, {{{5, -5}, {-5, 5}}}},                    // 右斜め
    {2, {{{-5, -5}, {5, 5}}}},                    // 左斜め
    {4, {{{0, -5}, {-5, 0}, {5, 0}, {0, 5}}}},    // 縦横四方
    {4, {{{-5, -5}, {5, -5}, {-5, 5}, {5, 5}}}},  // 斜め四方
}};

}  // namespace

Kernel RowsReversed(const Kernel& kernel) {
  Kernel reversed = kernel;
  const auto n = static_cast<std::size_t>(kernel.size);
  for (std::size_t row = 0; row < n; ++row)
    for (std::size_t col = 0; col < n; ++col)
      reversed.cells[row * n + col] = kernel.cells[(n - 1 - row) * n + col];
  return reversed;
}

Kernel BlurKernel(int strength) {
  if (strength < 1 || strength > 5) return {};
  Kernel kernel = ZeroKernel(2 * strength + 1, 0);
  for (int dy = -strength; dy <= strength; ++dy)
    for (int dx = -strength; dx <= strength; ++dx) {
      // A square root of an integer never ends in exactly one half, so
      // rounding has no tie to break.
      const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      const auto weight = static_cast<short>(8 - std::lround(distance));
      CellAt(kernel, dx, dy) = weight;
      kernel.divisor += weight;
    }
  return kernel;
}

Kernel ConeKernel() { return BlurKernel(5); }

Kernel SharpenKernel(int strength) {
  if (strength < 1 || strength > 5) return {};
  Kernel kernel = ZeroKernel(3, 6 - strength);
  for (short& cell : kernel.cells) cell = -1;
  CellAt(kernel, 0, 0) = static_cast<short>(14 - strength);
  return kernel;
}

bool EdgeDirectionStep(int direction, int& dx, int& dy) {
  if (direction < 0 || direction > 8 || direction == 4) return false;
  // The nine buttons stand as a 3 x 3 grid, row by row; the centre is hidden.
  dx = direction % 3 - 1;
  dy = direction / 3 - 1;
  return true;
}

Kernel EdgeKernel(int direction, int sensitivity, int strength) {
  int dx = 0;
  int dy = 0;
  if (!EdgeDirectionStep(direction, dx, dy)) return {};
  if (sensitivity < 1 || sensitivity > 5 || strength < 1 || strength > sensitivity) return {};
  Kernel kernel = ZeroKernel(2 * sensitivity + 1, 1);
  for (int k = sensitivity - strength + 1; k <= sensitivity; ++k) {
    CellAt(kernel, k * dx, k * dy) = 1;
    CellAt(kernel, -k * dx, -k * dy) = -1;
  }
  return kernel;
}

Kernel FlowKernel(int position) {
  if (position < 1 || position > 9) return {};
  const auto& line = kFlowLines[static_cast<std::size_t>(position == 9 ? 0 : position - 1)];
  Kernel kernel = ZeroKernel(11, kFlowDivisor);
  for (std::size_t i = 0; i < line.size(); ++i) CellAt(kernel, line[i].dx, line[i].dy) = kFlowWeights[i];
  return kernel;
}

std::string FlowEchoText(int position) {
  if (position < 1 || position > 9) return {};
  return kFlowEchoes[static_cast<std::size_t>(position - 1)];
}

Kernel MotionKernel(int direction) {
  if (direction < 0 || direction > 5) return {};
  const MotionTaps& entry = kMotionTaps[static_cast<std::size_t>(direction)];
  Kernel kernel = ZeroKernel(11, entry.count);
  for (int i = 0; i < entry.count; ++i) {
    const Offset& tap = entry.taps[static_cast<std::size_t>(i)];
    CellAt(kernel, tap.dx, tap.dy) = 1;
  }
  return kernel;
}

}  // namespace lumareth::effects

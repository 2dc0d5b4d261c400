// The convolution kernels the effect dialogs preview and the effect commands
// apply, defined once for both.
//
// A kernel is written as it looks on screen: row 0 is the top row, column 0
// the left column; cell (row, col) weights the pixel (col - a) columns to
// the right of and (row - a) rows below the pixel being computed, a = (size
// - 1) / 2. The previews convolve screen pixels (rows from the top) with it
// as it stands. CZnImage::Convolve walks stored rows, which run from the
// bottom of the picture up, so the commands hand it RowsReversed(kernel):
// the picture then changes the way the preview shows.
#pragma once

#include <string>
#include <vector>

namespace lumareth::effects {

struct Kernel {
  int size = 0;     // odd; 0 for "no kernel"
  int divisor = 1;  // never 0 in a kernel with cells
  std::vector<short> cells;  // size x size, row by row from the top

  bool Empty() const { return size == 0; }
  short At(int row, int col) const { return cells[static_cast<std::size_t>(row * size + col)]; }
  // For the calls that take a short* (the array is this kernel's cells).
  short* Data() { return cells.data(); }
  const short* Data() const { return cells.data(); }
};

// The kernel with its rows in reverse order (last row first): what
// CZnImage::Convolve needs to filter the picture as the preview shows.
Kernel RowsReversed(const Kernel& kernel);

// The blur (cone) kernel of strength 1..5: size 2s + 1, weight
// 8 - round(distance from the centre), divisor the sum of the weights
// (64, 156, 264, 376, 472). Empty for other strengths.
Kernel BlurKernel(int strength);
// The 11 x 11 cone of strength 5, divisor 472.
Kernel ConeKernel();
// The 3 x 3 sharpen kernel of strength 1..5: centre 14 - s, the eight
// neighbours -1, divisor 6 - s. Empty for other strengths.
Kernel SharpenKernel(int strength);

// The directional edge kernel of direction d (0 左上, 1 上, 2 右上, 3 左,
// 4 the hidden centre, 5 右, 6 左下, 7 下, 8 右下), sensitivity s (1..5) and
// strength t (1..s): size 2s + 1, divisor 1, +1 on the t outermost cells from
// the centre toward the named side, -1 on the t outermost cells of the
// opposite side. Empty for d = 4 and any value outside those ranges.
Kernel EdgeKernel(int direction, int sensitivity, int strength);
// The screen step (dx, dy), y downward, of an edge direction; false for 4
// and values outside 0..8.
bool EdgeDirectionStep(int direction, int& dx, int& dy);

// The flow (smear) kernel of a direction position 1..9: 11 x 11, weights
// 3 4 5 6 7 8 7 6 5 4 3 along the direction's line, divisor 58. Empty for
// other positions.
Kernel FlowKernel(int position);
// The echo of a flow position: "0°", "25°", "45°", "75°", "90°", "115°",
// "135°", "165°", "180°"; empty outside 1..9.
std::string FlowEchoText(int position);

// The motion-blur kernel of a direction 0..5 (水平, 垂直, 右斜め, 左斜め,
// 縦横四方, 斜め四方): 11 x 11, weight 1 on the two or four cells five pixels
// away, divisor 2 or 4. One table for the preview and the command. Empty for
// other directions.
Kernel MotionKernel(int direction);

}  // namespace lumareth::effects

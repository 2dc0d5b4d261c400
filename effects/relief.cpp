// Relief textures of mean-coloured cells: chocolate-bar blocks with bevelled
// rims, cylinder-shaded blocks, and the twill's shaded squares and diamonds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "effects/effect_contract.h"
#include "effects/light.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace lumareth::effects {

namespace {

// Result of BlockMean. any stays false when no pixel of the block lies inside the plane, and
// callers then paint nothing for that block. channel holds the unrounded means.
struct Mean {
  double channel[3] = {0, 0, 0};
  bool any = false;
};

// The channel means of the pixels of rows top..top + h - 1 and columns
// left..left + w - 1 that lie inside the plane (integer sums, double means).
Mean BlockMean(const BYTE* source, int cols, int rows, std::ptrdiff_t stride, long long left, long long top,
               long long w, long long h) {
  std::int64_t sum[3] = {0, 0, 0};
  std::int64_t count = 0;
  // The block is clipped to 0..rows and 0..cols before the loops, so a block hanging off an edge
  // averages only its inside part. For example, left = -3, w = 8, cols = 100 gives columns 0..4. A
  // block wholly outside leaves the range empty and count at 0.
  const long long y0 = top < 0 ? 0 : top;
  const long long y1 = top + h < rows ? top + h : rows;
  const long long x0 = left < 0 ? 0 : left;
  const long long x1 = left + w < cols ? left + w : cols;
  for (long long y = y0; y < y1; ++y)
    for (long long x = x0; x < x1; ++x) {
      const BYTE* p = source + y * stride + x * 3;
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
      ++count;
    }
  Mean m;
  if (count == 0) return m;
  m.any = true;
  for (int k = 0; k < 3; ++k) m.channel[k] = static_cast<double>(sum[k]) / static_cast<double>(count);
  return m;
}

}  // namespace

// Fills one block of out with the block's mean from source, plus light, minus shade times p. p is
// the pixel's distance from the middle column (horizontal) or the middle row, so with a positive
// shade the block darkens toward two edges. For example, bw = 8 gives p = 4 at i = 0 and p = 0 at
// i = 4. The mean is always read from source, never from out, so blocks painted earlier never feed
// into later ones. Pixels outside the plane are skipped one by one.
void PaintCylinderBlock(const BYTE* source, BYTE* out, int cols, int rows, std::ptrdiff_t stride, int left, int top,
                        int bw, int bl, double light, double shade, bool horizontal) {
  const Mean mean = BlockMean(source, cols, rows, stride, left, top, bw, bl);
  if (!mean.any) return;
  for (int j = 0; j < bl; ++j) {
    const long long y = static_cast<long long>(top) + j;
    if (y < 0 || y >= rows) continue;
    for (int i = 0; i < bw; ++i) {
      const long long x = static_cast<long long>(left) + i;
      if (x < 0 || x >= cols) continue;
      const int p = horizontal ? std::abs(i - bw / 2) : std::abs(j - bl / 2);
      BYTE* q = out + y * stride + x * 3;
      for (int k = 0; k < 3; ++k) q[k] = StoreChannel((mean.channel[k] + light) - shade * p);
    }
  }
}

// Height of the profile at offset (dx, dy) from a cell centre; the painter subtracts shade times
// this. Profiles 1 and 6 use the saddle dx² - dy². On the straight lattice its sign flips per
// cell: for profile 1 in a checker (cell row 1 with cells 1 and 2 differ), for profile 6 by
// whether the row and cell indices are multiples of 3. On the diagonal lattice profile 1 is always
// the saddle and profile 6 always its negative. Profile 11 is a cone and 12 a pyramid; other
// numbers give a flat 0.
double TwillProfile(int profile, int dx, int dy, int cellRow, int cell, bool straight) {
  const int saddle = dx * dx - dy * dy;
  switch (profile) {
    case 1: return !straight || (cellRow + cell) % 2 == 0 ? saddle : -saddle;
    case 2: return std::abs(dx);
    case 3: return -std::abs(dx);
    case 4: return dx;
    case 5: return -dx;
    case 6:
      if (!straight) return -saddle;
      return (cellRow % 3 == 0) == (cell % 3 == 0) ? saddle : -saddle;
    case 7: return std::abs(dy);
    case 8: return -std::abs(dy);
    case 9: return dy;
    case 10: return -dy;
    case 11: return std::sqrt(static_cast<double>(dx * dx + dy * dy));
    case 12: return std::abs(dx) + std::abs(dy);
    default: return 0;
  }
}

// Walks cell centres (cx, cy) row by row and averages a (2r + 1)-square of source around each. It
// paints that mean, shaded by TwillProfile, over the square (straight) or over the diamond |dx| +
// |dy| <= r (diagonal). Both loops run 2r past the far edges so that cells straddling the bottom
// or right edge still get painted. Cells wholly outside have no mean and are skipped.
void PaintTwill(const BYTE* source, BYTE* out, int cols, int rows, std::ptrdiff_t stride, int r, double light,
                double shade, int profile, bool straight, bool rowsUp, const std::function<void()>& rowDone) {
  // Cell rows every 2r (straight) or r (diagonal), cells every 2r; the
  // diagonal lattice starts odd rows of cells r further on.
  const int rowStep = straight ? 2 * r : r;
  int cellRow = 0;
  for (long long cy = 0; cy < static_cast<long long>(rows) + 2 * r; cy += rowStep) {
    ++cellRow;
    // Diagonal example with r = 4: rows at cy = 0, 4, 8 start at cx = 0, 4, 0, because cy / r is
    // 0, 1, 2. With cells 2r apart, this staggers odd rows half a cell and makes the diamond
    // lattice.
    const long long firstX = straight ? r / 2 : ((cy / r) % 2 == 1 ? r : 0);
    int cell = 0;
    for (long long cx = firstX; cx < static_cast<long long>(cols) + 2 * r; cx += 2 * r) {
      ++cell;
      const Mean mean = BlockMean(source, cols, rows, stride, cx - r, cy - r, 2 * r + 1, 2 * r + 1);
      if (!mean.any) continue;
      for (int dy = -r; dy <= r; ++dy) {
        const long long y = cy + dy;
        if (y < 0 || y >= rows) continue;
        for (int dx = -r; dx <= r; ++dx) {
          const long long x = cx + dx;
          if (x < 0 || x >= cols) continue;
          if (!straight && std::abs(dx) + std::abs(dy) > r) continue;
          const double p = TwillProfile(profile, dx, rowsUp ? dy : -dy, cellRow, cell, straight);
          BYTE* q = out + y * stride + x * 3;
          for (int k = 0; k < 3; ++k) q[k] = StoreChannel((mean.channel[k] + light) - shade * p);
        }
      }
    }
    rowDone();
  }
}

}  // namespace lumareth::effects

namespace {

using lumareth::effects::PaintCylinderBlock;
using lumareth::effects::PaintTwill;

// One chocolate block (stored rows y0..y0 + l - 1, columns x0..x0 + w - 1):
// its truncated mean, a lit rim on the left and at the top on screen, a
// shaded one on the right and at the bottom, each pixel only inside the
// picture.
void PaintChocolateBlock(CZnImage& image, long long x0, long long y0, int w, int l, int d, int lightShift,
                         int darkShift) {
  const int W = image.width;
  const int H = image.height;
  const std::size_t stride = static_cast<std::size_t>(image.Stride());
  std::int64_t sum[3] = {0, 0, 0};
  std::int64_t count = 0;
  for (long long y = y0; y < y0 + l; ++y)
    for (long long x = x0; x < x0 + w; ++x)
      if (y >= 0 && y < H && x >= 0 && x < W) {
        const BYTE* p = image.basePixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
        for (int k = 0; k < 3; ++k) sum[k] += p[k];
        ++count;
      }
  if (count == 0) return;
  BYTE mean[3];
  BYTE lit[3];
  BYTE dark[3];
  for (int k = 0; k < 3; ++k) {
    // The mean is truncated; as a mean of bytes it lies in 0..255. The rims add lightShift or
    // subtract darkShift before LimitChannel.
    const int m = static_cast<int>(static_cast<double>(sum[k]) / static_cast<double>(count));
    mean[k] = static_cast<BYTE>(m);
    lit[k] = static_cast<BYTE>(lumareth::effects::LimitChannel(m + lightShift));
    dark[k] = static_cast<BYTE>(lumareth::effects::LimitChannel(m - darkShift));
  }
  // Rows ya..yb - 1 and columns xa..xb - 1, cut to the picture, in `colour`.
  const auto fill = [&](long long ya, long long yb, long long xa, long long xb, const BYTE* colour) {
    if (ya < 0) ya = 0;
    if (yb > H) yb = H;
    if (xa < 0) xa = 0;
    if (xb > W) xb = W;
    for (long long y = ya; y < yb; ++y)
      for (long long x = xa; x < xb; ++x) {
        BYTE* q = image.pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
        q[0] = colour[0];
        q[1] = colour[1];
        q[2] = colour[2];
      }
  };
  // Order matters: the mean fills the whole block, then each rim overwrites it in turn. The top
  // lit rim, drawn last, covers the others except for the staircase it leaves at its right end.
  fill(y0, y0 + l, x0, x0 + w, mean);
  fill(y0, y0 + l, x0, x0 + d, lit);                // left
  // With w = 10 and d = 2 the right rim is columns 7, 8 and 9, one wider than the left rim's
  // columns 0 and 1.
  fill(y0, y0 + l, x0 + w - d - 1, x0 + w, dark);   // right, d + 1 columns
  // Row y0 + i of the bottom rim starts i columns in; for example, d = 3 gives starts x0, x0 + 1,
  // x0 + 2, leaving lit pixels below the diagonal. The test i < H - y0 stops once rows pass the
  // picture.
  for (long long i = 0; i < d && i < H - y0; ++i)  // bottom, a diagonal seam on the left
    fill(y0 + i, y0 + i + 1, x0 + i, x0 + w, dark);
  for (long long k = 0; k < d && y0 + l - 1 - k >= 0; ++k)  // top, stopping short of the right rim
    fill(y0 + l - 1 - k, y0 + l - k, x0, x0 + w - 1 - k, lit);
}

// Blocks are only painted for usable sizes; otherwise the picture stays.
bool UsableBlocks(CZnImage& image, int width, int length, int feed) {
  // When PrepareEffectOutput fails nothing else is done, not even KeepBase. feed must be at least
  // 1 because the callers divide by it and use it as a modulus; depth is not checked here.
  if (!image.PrepareEffectOutput()) return false;
  if (width >= 1 && length >= 1 && feed >= 1) return true;
  image.KeepBase();
  return false;
}

}  // namespace

void CZnImage::ChocolateBarHorizontal(int width, int length, int depth, short lightShift, short darkShift, int feed) {
  if (!UsableBlocks(*this, width, length, feed)) return;
  // Stagger of each band of blocks, truncated, so feed > width gives 0. Example with width = 30,
  // feed = 3: bands start at x0 = 0, -10, -20, 0, and so on. Blocks hanging off the left edge are
  // clipped by PaintChocolateBlock.
  const long long step = width / feed;
  for (long long y0 = 0; y0 < height; y0 += length) {
    for (long long x0 = -step * ((y0 / length) % feed); x0 < this->width; x0 += width)
      PaintChocolateBlock(*this, x0, y0, width, length, depth, lightShift, darkShift);
    ProgressStep();
  }
}

void CZnImage::ChocolateBarVertical(int width, int length, int depth, short lightShift, short darkShift, int feed) {
  if (!UsableBlocks(*this, width, length, feed)) return;
  const long long step = length / feed;
  for (long long x0 = 0; x0 < this->width; x0 += width) {
    for (long long y0 = -step * ((x0 / width) % feed); y0 < height; y0 += length)
      PaintChocolateBlock(*this, x0, y0, width, length, depth, lightShift, darkShift);
    ProgressStep();
  }
}

void CZnImage::CylinderHorizontalFeed(int width, int length, double light, double shade, BOOL roundingHorizontal,
                                      int feed) {
  if (!UsableBlocks(*this, width, length, feed)) return;
  const int W = this->width;
  for (long long y0 = 0; y0 < static_cast<long long>(height) + length; y0 += length) {
    // The product before the division.
    const long long first = -((((y0 / length) % feed) * width) / feed);
    for (long long x0 = first; x0 < static_cast<long long>(W) + width; x0 += width)
      PaintCylinderBlock(basePixels, pixels, W, height, Stride(), static_cast<int>(x0), static_cast<int>(y0), width,
                         length, light, shade, roundingHorizontal != 0);
    ProgressStep();
  }
}

void CZnImage::CylinderVerticalFeed(int width, int length, double light, double shade, BOOL roundingHorizontal,
                                    int feed) {
  if (!UsableBlocks(*this, width, length, feed)) return;
  const int W = this->width;
  for (long long x0 = 0; x0 < static_cast<long long>(W) + width; x0 += width) {
    // The quotient length / feed before the product.
    const long long first = -((x0 / width) % feed) * (length / feed);
    for (long long y0 = first; y0 < static_cast<long long>(height) + length; y0 += length)
      PaintCylinderBlock(basePixels, pixels, W, height, Stride(), static_cast<int>(x0), static_cast<int>(y0), width,
                         length, light, shade, roundingHorizontal != 0);
    ProgressStep();
  }
}

namespace {

// A radius below 1 or a profile outside 1..12 keeps the base copy. Otherwise rowDone takes one
// progress step per cell row.
void Twill(CZnImage& image, int radius, double light, double shade, int profile, bool straight) {
  if (!image.PrepareEffectOutput()) return;
  if (radius < 1 || profile < 1 || profile > 12) {
    image.KeepBase();
    return;
  }
  PaintTwill(image.basePixels, image.pixels, image.width, image.height, image.Stride(), radius, light, shade, profile,
             straight, true, [] { ProgressStep(); });
}

}  // namespace

void CZnImage::TwillVerticalHorizontal(int radius, double light, double shade, int profile) {
  Twill(*this, radius, light, shade, profile, true);
}

void CZnImage::TwillDiagonal(int radius, double light, double shade, int profile) {
  Twill(*this, radius, light, shade, profile, false);
}

// The painting effect: a rank filter, channel by channel, over a square
// window. Windows that lie wholly inside the picture slide a histogram along
// the row; windows that reach past an edge are gathered with their mirror
// rule and sorted, as the rule asks. Both give the value of the same rank of
// the same values, so the result does not depend on which path a pixel took.
#include <array>
#include <cstddef>
#include <vector>

#include "effects/cells.h"
#include "image/row_bands.h"
#include "image/zn_image.h"

namespace lumareth::effects {

namespace {

// One pixel from its gathered and sorted window.
void FilterByGathering(const CellPlane& source, const CellPlane& target, int r, int rank, int cx, int cy,
                       std::array<std::vector<BYTE>, 3>& window) {
  std::size_t k = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x, ++k) {
      const BYTE* p = source.Mirrored(cx, cy, x, y);
      for (int c = 0; c < 3; ++c) window[c][k] = p[c];
    }
  BYTE* out = target.At(cx, cy);
  const int last = static_cast<int>(k) - 1;
  for (int c = 0; c < 3; ++c) {
    CZnImage::SortBytes(window[c].data(), 0, last);
    out[c] = window[c][static_cast<std::size_t>(rank)];
  }
}

// A histogram of one channel's window with the value of rank `rank`: `value`
// is that value and `below` counts the window's values under it. The counts
// are kept per value and per block of 16 values, so that the rank's value
// moves across empty or passed blocks 16 values at a time.
struct RankHistogram {
  std::array<int, 256> count{};
  std::array<int, 16> block{};
  int value = 0;
  int below = 0;

  void Add(BYTE v) {
    ++count[v];
    ++block[v >> 4];
    if (v < value) ++below;
  }
  void Remove(BYTE v) {
    --count[v];
    --block[v >> 4];
    if (v < value) --below;
  }
  // Moves `value` to the rank's value from where it was: the smallest value
  // with below <= rank < below + count[value].
  void Settle(int rank) {
    while (below > rank) {
      if ((value & 15) == 0 && below - block[(value >> 4) - 1] > rank) {
        below -= block[(value >> 4) - 1];
        value -= 16;
      } else {
        below -= count[--value];
      }
    }
    while (below + count[value] <= rank) {
      if ((value & 15) == 0 && below + block[value >> 4] <= rank) {
        below += block[value >> 4];
        value += 16;
      } else {
        below += count[value++];
      }
    }
  }
};

// Row y, columns lo..hi (each window wholly inside): the histogram slides
// one column at a time.
void FilterBySliding(const CellPlane& source, const CellPlane& target, int r, int rank, int y, int lo, int hi) {
  std::array<RankHistogram, 3> hist;
  const auto column = [&](int x, bool add) {
    for (int yy = y - r; yy <= y + r; ++yy) {
      const BYTE* p = source.At(x, yy);
      for (int c = 0; c < 3; ++c) add ? hist[c].Add(p[c]) : hist[c].Remove(p[c]);
    }
  };
  for (int x = lo - r; x <= lo + r; ++x) column(x, true);
  for (int x = lo;; ++x) {
    BYTE* out = target.At(x, y);
    for (int c = 0; c < 3; ++c) {
      hist[c].Settle(rank);
      out[c] = static_cast<BYTE>(hist[c].value);
    }
    if (x == hi) break;
    column(x - r, false);
    column(x + r + 1, true);
  }
}

}  // namespace

bool RankFilter(const CellPlane& source, const CellPlane& target, int r, int rank, RowDone rowDone) {
  if (r < 0 || r > kMaxRankRadius) return false;
  const int side = 2 * r + 1;
  if (rank < 0 || rank >= side * side) return false;
  const int width = source.width;
  const int height = source.height;
  lumareth::image::ForEachRowBand(height, static_cast<std::size_t>(width) * static_cast<std::size_t>(side),
                                  [&](int first, int last) {
                                    std::array<std::vector<BYTE>, 3> window;
                                    for (auto& w : window) w.resize(static_cast<std::size_t>(side) * side);
                                    for (int y = first; y < last; ++y) {
                                      const bool rowInside = y >= r && y + r < height && width > 2 * r;
                                      const int lo = rowInside ? r : width;
                                      const int hi = rowInside ? width - 1 - r : width - 1;
                                      for (int x = 0; x < width; ++x) {
                                        if (x == lo) {
                                          FilterBySliding(source, target, r, rank, y, lo, hi);
                                          x = hi;
                                          continue;
                                        }
                                        FilterByGathering(source, target, r, rank, x, y, window);
                                      }
                                    }
                                  });
  if (rowDone)
    for (int y = 0; y < height; ++y) rowDone();
  return true;
}

}  // namespace lumareth::effects

void CZnImage::PaintingRankFilter(int radius, int rank) {
  if (!PrepareEffectOutput()) return;
  using lumareth::effects::kMaxRankRadius;
  using lumareth::effects::PicturePlane;
  // A rank past the window's last writes nothing.
  const bool usableRadius = radius >= 0 && radius <= kMaxRankRadius;
  if (usableRadius && rank >= (2 * radius + 1) * (2 * radius + 1)) return;
  // A radius out of range, or a negative rank, leaves the base copy.
  if (!lumareth::effects::RankFilter(PicturePlane(*this, basePixels), PicturePlane(*this, pixels), radius, rank,
                                     &lumareth::effects::StepProgressRow))
    KeepBase();
}

// Beads, circle mosaic and crystal facets: cells painted from the mean colour
// of the picture under them, flat or shaded by the distance from their centre.
#include "effects/cells.h"

#include <cmath>
#include <cstddef>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace lumareth::effects {

namespace {

// Three channel means held in double and starting at zero, which is what CellMean hands back when
// it counts no pixel.
struct Mean {
  double channel[3] = {0, 0, 0};
};

// The mean of the pixels (cx + dx, cy + dy), dx and dy in -r..r, for which
// inShape(dx, dy) holds and which lie inside: integer sums divided by the
// count in double; 0 when none lies inside.
template <class InShape>
Mean CellMean(const CellPlane& source, int cx, int cy, int r, InShape inShape) {
  // The sums and the count are long long, so a wide cell of bright pixels cannot overflow an int
  // total.
  long long sum[3] = {0, 0, 0};
  long long count = 0;
  for (int dy = -r; dy <= r; ++dy) {
    const int y = cy + dy;
    if (y < 0 || y >= source.height) continue;
    for (int dx = -r; dx <= r; ++dx) {
      const int x = cx + dx;
      if (x < 0 || x >= source.width || !inShape(dx, dy)) continue;
      const BYTE* p = source.At(x, y);
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
      ++count;
    }
  }
  Mean mean;
  // If no pixel of the sampling shape lies inside the plane, the mean stays 0 in every channel. In
  // PaintBeads the painted shape can be wider than the sampled disc, so such a zero mean can still
  // reach pixels.
  if (count == 0) return mean;
  for (int c = 0; c < 3; ++c) mean.channel[c] = static_cast<double>(sum[c]) / static_cast<double>(count);
  return mean;
}

// Every inside pixel (cx + dx, cy + dy) of the square for which inShape
// holds gets value(mean channel, dx, dy) per channel.
template <class InShape, class Value>
void PaintCell(const CellPlane& target, int cx, int cy, int r, const Mean& mean, InShape inShape, Value value) {
  // Pixels outside the plane or outside inShape are skipped. That lets callers place cell centres
  // beyond the edges, where only part of the cell is written.
  for (int dy = -r; dy <= r; ++dy) {
    const int y = cy + dy;
    if (y < 0 || y >= target.height) continue;
    for (int dx = -r; dx <= r; ++dx) {
      const int x = cx + dx;
      if (x < 0 || x >= target.width || !inShape(dx, dy)) continue;
      BYTE* p = target.At(x, y);
      for (int c = 0; c < 3; ++c) p[c] = value(mean.channel[c], dx, dy);
    }
  }
}

// Division truncates toward zero. With step 8, y = -4 and y = 4 both give 0 (even), and y = 12
// gives 1 (odd). So rows just above the plane share the parity of rows 0..step-1.
bool OddQuotient(int y, int step) { return (y / step) % 2 != 0; }

// rowDone may be empty; then the step is skipped.
void Step(RowDone rowDone) {
  if (rowDone) rowDone();
}

// Works in long long, so the squares compared against r² and (r + squareness)² cannot overflow.
long long Square(long long v) { return v * v; }

}  // namespace

// The colour is sampled over a disc of radius r, strictly inside r². It is painted over a disc of
// radius r + squareness, shaded as mean + light − shade × distance from the centre. Cells sit
// every 2r, and the loops run to size + pitch so that partly visible cells at the far edges are
// painted too. Progress advances once per cell row, not once per pixel row.
void PaintBeads(const CellPlane& source, const CellPlane& target, int r, double light, double shade,
                int squareness, bool underneath, RowDone rowDone) {
  const long long r2 = Square(r);
  const long long reach2 = Square(static_cast<long long>(r) + squareness);
  const auto disc = [r2](int dx, int dy) { return Square(dx) + Square(dy) < r2; };
  const auto shape = [reach2](int dx, int dy) { return Square(dx) + Square(dy) < reach2; };
  const auto shaded = [light, shade](double m, int dx, int dy) {
    const double d = std::pow(static_cast<double>(dx * dx + dy * dy), 0.5);
    return StoreChannel((m + light) - shade * d);
  };
  const int pitch = 2 * r;
  // The underneath layer has rows at 0, 2r, ... and columns at r/2, r/2 + 2r, .... It is painted
  // first, so the main layer covers it where they overlap.
  if (underneath) {
    for (int y = 0; y < target.height + pitch; y += pitch) {
      for (int x = r / 2; x < target.width + pitch; x += pitch)
        PaintCell(target, x, y, r, CellMean(source, x, y, r, disc), disc, shaded);
      Step(rowDone);
    }
  }
  // With r = 4 the main rows are -4, 4, 12, 20, whose columns start at 0, 0, 4, 0. The stagger
  // alternates from row r on.
  for (int y = -r; y < target.height + pitch; y += pitch) {
    for (int x = OddQuotient(y, pitch) ? r : 0; x < target.width + pitch; x += pitch)
      PaintCell(target, x, y, r, CellMean(source, x, y, r, disc), shape, shaded);
    Step(rowDone);
  }
}

// Two layers are painted in turn, each from the mean over a disc of reach r + squareness. First
// come whole (2r + 1)-pixel squares, which overlap their neighbours by one pixel. Then come discs,
// so the discs lie on top of the squares.
void PaintCircleMosaic(const CellPlane& source, const CellPlane& target, int r, int squareness, int squareRow,
                       int discRow, RowDone rowDone) {
  const long long reach2 = Square(static_cast<long long>(r) + squareness);
  const auto disc = [reach2](int dx, int dy) { return Square(dx) + Square(dy) < reach2; };
  const auto whole = [](int, int) { return true; };
  // The mean is truncated toward zero. It is never shaded.
  const auto flat = [](double m, int, int) { return static_cast<BYTE>(static_cast<int>(m)); };
  const int pitch = 2 * r;
  for (int y = squareRow; y < target.height + pitch; y += pitch) {
    for (int x = OddQuotient(y, pitch) ? 0 : -r; x < target.width + pitch; x += pitch)
      PaintCell(target, x, y, r, CellMean(source, x, y, r, disc), whole, flat);
    Step(rowDone);
  }
  for (int y = discRow; y < target.height + pitch; y += pitch) {
    for (int x = OddQuotient(y, pitch) ? r : 0; x < target.width + pitch; x += pitch)
      PaintCell(target, x, y, r, CellMean(source, x, y, r, disc), disc, flat);
    Step(rowDone);
  }
}

namespace {

// One layer of facet rows: from row `first` in steps of `step`, down the
// plane while the row is above height + 2r, or, with a negative step, up
// while it is at or below −r; a row's first column is `evenColumn`, or
// `oddColumn` where row / parity is odd.
struct FacetLayer {
  int first;
  int step;
  int parity;
  int evenColumn;
  int oddColumn;
};

// Rows are appended in the order they are visited. With a negative step, that is from the bottom
// of the plane upward, stopping once y drops below -r.
void AddLayer(std::vector<CrystalRow>& rows, int height, int r, const FacetLayer& layer) {
  const auto more = [&](int y) { return layer.step > 0 ? y < height + 2 * r : y >= -r; };
  for (int y = layer.first; more(y); y += layer.step)
    rows.push_back({y, OddQuotient(y, layer.parity) ? layer.oddColumn : layer.evenColumn});
}

}  // namespace

// Layers are appended in turn, and painting follows this order, so a later layer's facets cover an
// earlier one's where they overlap.
std::vector<CrystalRow> CrystalLattice(int height, int r, FacetLattice lattice) {
  std::vector<CrystalRow> rows;
  const int pitch = 2 * r;
  const FacetLayer first = {-r, pitch, pitch, -r, -pitch};
  switch (lattice) {
    case FacetLattice::Diamonds:
      AddLayer(rows, height, r, {0, r, r, 0, r});
      break;
    case FacetLattice::SecondRising:
      AddLayer(rows, height, r, first);
      AddLayer(rows, height, r, {-r, r, pitch, 0, -r});
      break;
    case FacetLattice::SecondFalling:
      AddLayer(rows, height, r, first);
      // With height 10 and r 4, this start is 9 + 8 − 2 = 15. The rows are 15, 11, 7, 3, −1, with
      // first columns −4, −4, 0, 0, 0.
      AddLayer(rows, height, r, {height - 1 + pitch - height % r, -r, pitch, 0, -r});
      break;
    case FacetLattice::Squares:
      AddLayer(rows, height, r, {0, pitch, pitch, r / 2, r / 2});
      break;
  }
  return rows;
}

// Each cell takes its mean over the whole clipped square of side 2r + 1. It is then painted either
// as that square or as the diamond |dx| + |dy| ≤ r, and shaded by that Manhattan distance. There
// is one progress step per lattice row.
void PaintCrystal(const CellPlane& source, const CellPlane& target, int r, double light, double shade,
                  FacetLattice lattice, RowDone rowDone) {
  const auto whole = [](int, int) { return true; };
  const auto diamond = [r](int dx, int dy) { return std::abs(dx) + std::abs(dy) <= r; };
  const auto shaded = [light, shade](double m, int dx, int dy) {
    return StoreChannel((m + light) - shade * (std::abs(dx) + std::abs(dy)));
  };
  const bool squares = lattice == FacetLattice::Squares;
  for (const CrystalRow& row : CrystalLattice(target.height, r, lattice)) {
    for (int x = row.firstColumn; x < target.width + 2 * r; x += 2 * r) {
      const Mean mean = CellMean(source, x, row.row, r, whole);
      if (squares) {
        PaintCell(target, x, row.row, r, mean, whole, shaded);
      } else {
        PaintCell(target, x, row.row, r, mean, diamond, shaded);
      }
    }
    Step(rowDone);
  }
}

}  // namespace lumareth::effects

// ---- The routines on the picture ------------------------------------------------------------
namespace lumareth::effects {

// The routines below wrap basePixels as the source and pixels as the target. Means are therefore
// always read from the unpainted picture, never from cells already painted.
CellPlane PicturePlane(const CZnImage& image, BYTE* plane) {
  return {plane, image.width, image.height, static_cast<std::size_t>(image.Stride())};
}

// Adapts the shared progress counter to the RowDone callback.
void StepProgressRow() { ProgressStep(); }

}  // namespace lumareth::effects

using lumareth::effects::PicturePlane;
using lumareth::effects::StepProgressRow;

// When PrepareEffectOutput fails, nothing is painted. A radius below 1 takes the KeepBase path,
// since a zero pitch would stall the loops.
void CZnImage::BeadsSingle(int radius, double light, double shade, int squareness) {
  if (!PrepareEffectOutput()) return;
  if (radius < 1) {
    KeepBase();
    return;
  }
  lumareth::effects::PaintBeads(PicturePlane(*this, basePixels), PicturePlane(*this, pixels), radius, light, shade,
                                squareness, false, &StepProgressRow);
}

// Same as BeadsSingle, with the underneath layer of discs painted before the staggered one.
void CZnImage::BeadsDouble(int radius, double light, double shade, int squareness) {
  if (!PrepareEffectOutput()) return;
  if (radius < 1) {
    KeepBase();
    return;
  }
  lumareth::effects::PaintBeads(PicturePlane(*this, basePixels), PicturePlane(*this, pixels), radius, light, shade,
                                squareness, true, &StepProgressRow);
}

void CZnImage::CircleMosaic(int radius, int squareness) {
  if (!PrepareEffectOutput()) return;
  if (radius < 1) {
    KeepBase();
    return;
  }
  // Squares on the rows -r, r, 3r, ..., discs on 0, 2r, 4r, ...
  lumareth::effects::PaintCircleMosaic(PicturePlane(*this, basePixels), PicturePlane(*this, pixels), radius,
                                       squareness, -radius, 0, &StepProgressRow);
}

// The second facet layer is listed from the bottom row upward, so the facets nearer row 0 are
// painted last.
void CZnImage::CrystalUp(int radius, double light, double shade) {
  if (!PrepareEffectOutput()) return;
  if (radius < 1) {
    KeepBase();
    return;
  }
  lumareth::effects::PaintCrystal(PicturePlane(*this, basePixels), PicturePlane(*this, pixels), radius, light, shade,
                                  lumareth::effects::FacetLattice::SecondFalling, &StepProgressRow);
}

// The second facet layer runs from row −r downward through the plane, so the facets at higher rows
// are painted last.
void CZnImage::CrystalDown(int radius, double light, double shade) {
  if (!PrepareEffectOutput()) return;
  if (radius < 1) {
    KeepBase();
    return;
  }
  lumareth::effects::PaintCrystal(PicturePlane(*this, basePixels), PicturePlane(*this, pixels), radius, light, shade,
                                  lumareth::effects::FacetLattice::SecondRising, &StepProgressRow);
}

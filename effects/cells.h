// The cell, facet and rank effects over a plane of three-byte pixels (blue,
// green, red): beads, circle mosaic, crystal facets, the rank filter, glass
// cells and square pyramids. The routines of CZnImage run them on the
// picture (row y = stored row, counted from the bottom) and the dialogs'
// previews on their region buffers (row y counted from the top of the
// region), so that the preview and the effect share one computation.
//
// Every function reads `source` and writes `target`, two planes of the same
// size that must not overlap; a target pixel no cell paints keeps its value.
// Where the effect is given per row of its outermost loop, `rowDone` (when
// not null) is called once per such row: the routines report progress
// through it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/types.h"

class CZnImage;

namespace lumareth::effects {

struct CellPlane {
  BYTE* data = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes from one row to the next

  BYTE* At(int x, int y) const {
    return data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3;
  }
  bool Inside(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
  // The nearest pixel inside: both coordinates limited to the plane.
  const BYTE* Nearest(int x, int y) const {
    return At(x < 0 ? 0 : (x >= width ? width - 1 : x), y < 0 ? 0 : (y >= height ? height - 1 : y));
  }
  // The pixel a window position (x, y) reads, the window mirrored through
  // (cx, cy) where it leaves the plane: the pixel itself, else its mirror
  // image through (cx, cy), left-right, top-bottom, else the nearest inside.
  const BYTE* Mirrored(int cx, int cy, int x, int y) const {
    if (Inside(x, y)) return At(x, y);
    const int mx = 2 * cx - x;
    const int my = 2 * cy - y;
    if (Inside(mx, my)) return At(mx, my);
    if (Inside(mx, y)) return At(mx, y);
    if (Inside(x, my)) return At(x, my);
    return Nearest(x, y);
  }
};

using RowDone = void (*)();

// A plane of the picture (`pixels` or `basePixels`), rows as stored.
CellPlane PicturePlane(const CZnImage& image, BYTE* plane);
// One progress step: the routines' RowDone.
void StepProgressRow();

// Sorts buffer[0..count - 1] ascending by counting its values: the same
// bytes as CZnImage::SortBytes, in time linear in the count.
void SortValues(BYTE* buffer, int count);

// ---- Beads and circles ----------------------------------------------------------------------
// Beads of radius r >= 1 on rows -r, r, 3r, ... (columns from 0, then from r
// on every row whose y / 2r is odd) painted over the square's pixels with
// dx² + dy² < (r + squareness)²; with `underneath` a first layer of round
// beads on rows 0, 2r, ... from column r / 2. Each bead: the mean m of its
// radius-r disc, each pixel trunc(m + light − shade × √(dx² + dy²)), limited
// to 0..255.
void PaintBeads(const CellPlane& source, const CellPlane& target, int r, double light, double shade,
                int squareness, bool underneath, RowDone rowDone);

// Squares of side 2r + 1 on rows squareRow, squareRow + 2r, ... (from column
// −r where y / 2r is even, else 0), then discs dx² + dy² < (r + squareness)²
// on rows discRow, discRow + 2r, ... (from column r where y / 2r is odd,
// else 0); each cell painted flat in the truncated mean of its disc (black
// when the disc has no pixel inside). r >= 1.
void PaintCircleMosaic(const CellPlane& source, const CellPlane& target, int r, int squareness, int squareRow,
                       int discRow, RowDone rowDone);

// ---- Crystal facets ----------------------------------------------------------------------------
// The facet lattices: diamonds on every r-th row in one layer; diamonds in
// two layers, the second one's rows rising or falling in row index; squares
// on every 2r-th row in one layer.
enum class FacetLattice { Diamonds, SecondRising, SecondFalling, Squares };

// Facets painted mean + light − shade × (|dx| + |dy|), the mean taken over
// the (2r + 1)-square, on the rows of CrystalLattice: diamonds |dx| + |dy| <=
// r, or the whole square for FacetLattice::Squares. r >= 1.
void PaintCrystal(const CellPlane& source, const CellPlane& target, int r, double light, double shade,
                  FacetLattice lattice, RowDone rowDone);

// One row of facet centres: its row and its first column (the others follow
// every 2r columns).
struct CrystalRow {
  int row;
  int firstColumn;
  bool operator==(const CrystalRow&) const = default;
};
// The rows in painting order, each layer ending where its facets no longer
// reach the plane:
//   Diamonds       rows 0, r, 2r, ..., from column 0, or r where row / r is odd;
//   SecondRising   a first layer on rows −r, r, 3r, ... (from column −r, or
//                  −2r where row / 2r is odd), then a second on every r-th row
//                  (from column 0, or −r where row / 2r is odd) upward from −r;
//   SecondFalling  the same first layer, then the second downward from row
//                  height − 1 + 2r − height mod r to −r;
//   Squares        rows 0, 2r, 4r, ..., from column r / 2.
std::vector<CrystalRow> CrystalLattice(int height, int r, FacetLattice lattice);

// ---- Rank filter ---------------------------------------------------------------------------------
// Every channel of every pixel becomes the value of `rank` (0 the smallest)
// among that channel's values in the (2r + 1)-square around it. A window
// position outside the plane reads the first inside pixel of: the position
// mirrored through the window's centre, mirrored left-right only, mirrored
// top-bottom only; and the nearest inside pixel when none is inside. False,
// with nothing written, when rank is not in 0..(2r + 1)² − 1 or r is not in
// 0..kMaxRankRadius.
constexpr int kMaxRankRadius = 100;
bool RankFilter(const CellPlane& source, const CellPlane& target, int r, int rank, RowDone rowDone);

// ---- Glass and pyramids --------------------------------------------------------------------------
enum class GlassShape { Triangles, Rhombuses, Hexagons };
// The largest cell side the glass takes, and the largest pyramid block side:
// their value buffers stay a few megabytes.
constexpr int kMaxGlassSide = 1000;
constexpr int kMaxPyramidSide = 1000;
// Cells `a` wide and `b` long (both >= 1): the values of each cell's window
// sorted per channel and laid into its two polygons, ascending in the first,
// descending in the second. Window positions outside the plane read the
// mirror images through the cell corner (point, left-right, top-bottom), and
// the nearest inside pixel when none of them is inside. False, with nothing
// written, for sides out of 1..kMaxGlassSide (b from 2, which keeps the
// hexagon rows apart).
bool PaintGlass(const CellPlane& source, const CellPlane& target, GlassShape shape, int a, int b, RowDone rowDone);

// Blocks a x b (a, b >= 4) cut into four triangles meeting at (x0 + apexX,
// y0 + apexY), y growing with the row index; each triangle's pixels sorted
// per channel and laid back from the block's edge towards the apex. False,
// with nothing written, for sides out of 2..kMaxPyramidSide.
bool PaintPyramids(const CellPlane& source, const CellPlane& target, int a, int b, int apexX, int apexY,
                   RowDone rowDone);

}  // namespace lumareth::effects

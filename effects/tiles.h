// The tile painters the polygon, disc and sphere tile effects share with
// their dialogs' previews: both work on a grid of three-byte pixels (blue,
// green, red), the effect on the picture's planes with y the stored row, a
// preview on its buffer with y the row from the top; the lattice is laid on
// whichever rows the grid has.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "effects/lattice.h"
#include "platform/base/types.h"

class CZnImage;

namespace lumareth::effects {

// Where the painters read and write. `in` and `out` may be the same buffer
// only for the painters that say they work in place.
struct TileGrid {
  const BYTE* in = nullptr;
  BYTE* out = nullptr;
  int width = 0;
  int height = 0;
  std::size_t rowBytes = 0;

  const BYTE* In(int x, int y) const { return in + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 3; }
  BYTE* Out(int x, int y) const { return out + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 3; }
};

// The grid of an effect on a picture: read from its base plane, painted into
// its pixels, rows a stride apart.
TileGrid PictureGrid(CZnImage& image);

// The grid of a preview region of w x h: read from `in`, painted into `out`,
// both with rows packed at three bytes a pixel.
inline TileGrid PreviewBufferGrid(const BYTE* in, BYTE* out, int w, int h) {
  return TileGrid{in, out, w, h, static_cast<std::size_t>(w) * 3};
}

// The side lengths a lattice can be built with: at least 2 (a band at least
// one row high) and small enough that no coordinate leaves an int.
bool LatticeSideUsable(int side);

enum class PolygonTiling { Triangles, Rhombuses, Hexagons };

// Every tile of the tiling, in painting order, takes the integer mean of the
// pixels of `in` it owns inside the grid and writes it to those pixels of
// `out`; pixels of no tile keep their value. band(h) follows each band
// (h = the band height).
void PaintPolygonTiles(const TileGrid& grid, int side, PolygonTiling tiling, const std::function<void(int)>& band);

// What each disc-and-sphere painter does with the pixels of a cell.
enum class DiscStyle {
  Discs,             // disc: the cell's mean; rest: background
  Spheres,           // disc: mean + brightness - trunc(shade x distance to light); rest: background
  RoundedBumps,      // disc: out + brightness - trunc(shade x distance to centre); rest kept
  PatternedSpheres,  // disc: out + brightness - trunc(shade x distance to light); rest: background
  PatternedDiscs,    // disc kept; rest: background
};

// The light point of positions 1..6: the centroid of the centre and the two
// hexagon vertices (indices into the cell's six vertices) of the position.
using LightVertices = std::array<std::array<int, 2>, 6>;
// With y the stored row (up is toward larger y).
inline constexpr LightVertices kLightOnPicture = {{{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 1}}};
// With y the row from the top.
inline constexpr LightVertices kLightOnScreen = {{{0, 1}, {0, 5}, {5, 4}, {3, 4}, {3, 2}, {2, 1}}};

struct DiscTileParams {
  int spacing = 0;
  int shade = 0;
  int brightness = 0;
  double ratio = 0;
  BYTE red = 0, green = 0, blue = 0;
  int lightPosition = 0;  // 0..6
};

// The hexagonal cells of the hexagon tiling (n + 3 points per row), each
// with a disc of radius spacing x ratio round its integer centre, painted in
// `style`. RoundedBumps and PatternedSpheres read `out` and may have `in`
// equal to `out`. band(h) follows each band.
void PaintDiscTiles(const TileGrid& grid, DiscStyle style, const DiscTileParams& params, const LightVertices& light,
                    const std::function<void(int)>& band);

// ---- Random polygons ------------------------------------------------------------------------
// A grid of (columns + 2) x (rows + 2) points, each drawn at a random place in
// its own cell of cw = width / columns + 1 by ch = height / rows + 1 pixels
// (the generator reseeded, then for each column of points from the left and
// each point from the first row: x = rand() % cw + (c - 1) cw, then y the
// same way), cut into one quadrilateral per cell, or into two triangles
// along the diagonal from P[c + 1][r] to P[c][r + 1]: T1 = P[c + 1][r],
// P[c][r + 1], P[c + 1][r + 1] first, then T2 = P[c][r], P[c + 1][r],
// P[c][r + 1], which takes only what T1 does not. Cells c = 0..columns
// (outer), r = 0..rows; each polygon takes the truncated mean of its pixels
// of `in` inside the window of 4 cw x 4 ch round P[c][r] and the grid, and
// writes it to those pixels of `out`. cell() follows each cell. Columns and
// rows below 1 count as 1.
void PaintRandomPolygons(const TileGrid& grid, int columns, int rows, bool triangles, const std::function<void()>& cell);

}  // namespace lumareth::effects

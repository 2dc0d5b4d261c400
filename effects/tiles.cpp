// The polygon tiles (triangles, rhombuses, hexagons painted with their mean
// colour) and the disc and sphere tiles (a disc in every hexagonal cell),
// all laid on one triangular lattice.
#include "effects/tiles.h"

#include <cmath>
#include <cstdint>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace lumareth::effects {

namespace {

// The integer mean of the pixels of `in` a tile owns inside the grid; false
// when it owns none.
bool TileMean(const TileGrid& grid, const PolygonRows& polygon, const LatticeTile& t, BYTE mean[3]) {
  // Sums run in 64 bits so that a large tile of bright pixels cannot overflow the channel totals.
  std::int64_t sum[3] = {0, 0, 0};
  std::int64_t count = 0;
  // Only pixels inside both the polygon's rows and the grid's width and height are counted, so a
  // tile hanging over the edge averages just its visible part.
  ForEachPolygonPixel(polygon, t.left, t.firstRow, t.right, t.lastRow, grid.width, grid.height, [&](int x, int y) {
    const BYTE* p = grid.In(x, y);
    sum[0] += p[0];
    sum[1] += p[1];
    sum[2] += p[2];
    ++count;
  });
  // A tile wholly outside the grid owns no pixels; returning false avoids dividing by zero and
  // leaves `mean` unwritten.
  if (count == 0) return false;
  // Integer division truncates: two pixels of 10 and 11 give 10.
  for (int k = 0; k < 3; ++k) mean[k] = static_cast<BYTE>(sum[k] / count);
  return true;
}

// Reads the mean from `in` and writes it to `out` over the same polygon and bounds, so exactly the
// averaged pixels are painted.
void PaintMean(const TileGrid& grid, const LatticeTile& t) {
  const PolygonRows polygon(t.v, t.count);
  BYTE mean[3];
  if (!TileMean(grid, polygon, t, mean)) return;
  ForEachPolygonPixel(polygon, t.left, t.firstRow, t.right, t.lastRow, grid.width, grid.height, [&](int x, int y) {
    BYTE* p = grid.Out(x, y);
    p[0] = mean[0];
    p[1] = mean[1];
    p[2] = mean[2];
  });
}

// Differences are taken in 64 bits because coordinates may reach 2^24, whose square does not fit
// an int.
double Distance(int x0, int y0, int x, int y) {
  const std::int64_t dx = static_cast<std::int64_t>(x0) - x;
  const std::int64_t dy = static_cast<std::int64_t>(y0) - y;
  return std::sqrt(static_cast<double>(dy * dy + dx * dx));
}

// value + brightness - trunc(shade x distance), clamped.
BYTE Shaded(int value, int brightness, int shade, double distance) {
  // Example: value 100, brightness 20, shade 3 and distance 4.5 give 100 + 20 - trunc(13.5) = 107.
  return StoreChannel(static_cast<double>(value) + brightness - std::trunc(shade * distance));
}

void SetColor(BYTE* p, const BYTE bgr[3]) {
  p[0] = bgr[0];
  p[1] = bgr[1];
  p[2] = bgr[2];
}

}  // namespace

// Example: side 1 is refused, as are 0 and negatives; side 2^24 is the largest accepted.
bool LatticeSideUsable(int side) { return side >= 2 && side <= (1 << 24); }

// An unusable side writes nothing; the routine checks it first and keeps the base copy instead.
void PaintPolygonTiles(const TileGrid& grid, int side, PolygonTiling tiling, const std::function<void(int)>& band) {
  if (!LatticeSideUsable(side)) return;
  const TriangleLattice lattice(side, grid.width, grid.height);
  const int points = lattice.ColumnCount() + 2;
  const auto tile = [&](const LatticeTile& t) { PaintMean(grid, t); };
  // The callback gets the band height rather than the band index, so progress advances by rows
  // painted.
  const auto bandDone = [&](int) { band(lattice.BandHeight()); };
  switch (tiling) {
    case PolygonTiling::Triangles: ForEachTriangle(lattice, points, tile, bandDone); break;
    case PolygonTiling::Rhombuses: ForEachRhombus(lattice, points, tile, bandDone); break;
    case PolygonTiling::Hexagons: ForEachHexagon(lattice, points, tile, bandDone); break;
  }
}

void PaintDiscTiles(const TileGrid& grid, DiscStyle style, const DiscTileParams& params, const LightVertices& light,
                    const std::function<void(int)>& band) {
  if (!LatticeSideUsable(params.spacing)) return;
  const TriangleLattice lattice(params.spacing, grid.width, grid.height);
  const int points = lattice.ColumnCount() + 3;
  // Example: spacing 20 and ratio 0.4 give a radius of 8.0 pixels.
  const double radius = params.spacing * params.ratio;
  const BYTE background[3] = {params.blue, params.green, params.red};
  // Only these two styles paint from `in`; the others shade or keep what `out` holds.
  const bool usesMean = style == DiscStyle::Discs || style == DiscStyle::Spheres;
  const bool usesLight = style == DiscStyle::Spheres || style == DiscStyle::PatternedSpheres;

  const auto cell = [&](const LatticeTile& t) {
    const PolygonRows polygon(t.v, t.count);
    BYTE mean[3] = {0, 0, 0};
    // The result is ignored because a cell owning no pixels paints none either, so its zero mean
    // is never written.
    if (usesMean) TileMean(grid, polygon, t, mean);
    int sx = 0, sy = 0;
    // The centre is the truncated mean of the six hexagon vertices; C++ division rounds toward
    // zero, so negative sums round up.
    for (int k = 0; k < 6; ++k) {
      sx += t.v[k].x;
      sy += t.v[k].y;
    }
    const int cx = sx / 6;
    const int cy = sy / 6;
    int lx = cx, ly = cy;
    // Position 0, or any style without light, leaves the light point at the centre.
    if (usesLight && params.lightPosition >= 1 && params.lightPosition <= 6) {
      // Position p picks pair p - 1; on the picture, position 1 uses vertices 1 and 2.
      const auto& pair = light[static_cast<std::size_t>(params.lightPosition - 1)];
      lx = (cx + t.v[pair[0]].x + t.v[pair[1]].x) / 3;
      ly = (cy + t.v[pair[0]].y + t.v[pair[1]].y) / 3;
    }
    ForEachPolygonPixel(polygon, t.left, t.firstRow, t.right, t.lastRow, grid.width, grid.height, [&](int x, int y) {
      BYTE* p = grid.Out(x, y);
      const double dc = Distance(cx, cy, x, y);
      // Written as a negation so that a NaN radius puts every pixel outside the disc; a pixel
      // exactly at the radius is outside too.
      if (!(dc < radius)) {
        // RoundedBumps leaves the pixels outside its disc untouched; every other style paints them
        // with the background.
        if (style != DiscStyle::RoundedBumps) SetColor(p, background);
        return;
      }
      switch (style) {
        case DiscStyle::Discs: SetColor(p, mean); break;
        case DiscStyle::Spheres: {
          const double dl = Distance(lx, ly, x, y);
          for (int k = 0; k < 3; ++k) p[k] = Shaded(mean[k], params.brightness, params.shade, dl);
          break;
        }
        case DiscStyle::RoundedBumps:
          // Reads `p`, the value already in `out`, which is why this style may run with `in` equal
          // to `out`.
          for (int k = 0; k < 3; ++k) p[k] = Shaded(p[k], params.brightness, params.shade, dc);
          break;
        case DiscStyle::PatternedSpheres: {
          const double dl = Distance(lx, ly, x, y);
          for (int k = 0; k < 3; ++k) p[k] = Shaded(p[k], params.brightness, params.shade, dl);
          break;
        }
        // The disc keeps whatever `out` held; only the surround gets the background.
        case DiscStyle::PatternedDiscs: break;
      }
    });
  };
  ForEachHexagon(lattice, points, cell, [&](int) { band(lattice.BandHeight()); });
}

TileGrid PictureGrid(CZnImage& image) {
  TileGrid grid;
  grid.in = image.basePixels;
  grid.out = image.pixels;
  grid.width = image.width;
  grid.height = image.height;
  grid.rowBytes = static_cast<std::size_t>(image.Stride());
  return grid;
}

}  // namespace lumareth::effects

// ---- The routines ---------------------------------------------------------------------------

namespace {

using lumareth::effects::DiscStyle;
using lumareth::effects::DiscTileParams;
using lumareth::effects::PictureGrid;

void AdvanceProgress(int bandHeight) { ProgressStep(bandHeight); }

void PolygonTiles(CZnImage& image, int side, lumareth::effects::PolygonTiling tiling) {
  // When the output cannot be prepared, the routine stops without touching the picture.
  if (!image.PrepareEffectOutput()) return;
  // The side is checked here so that an unusable side leaves the base copy rather than an
  // unpainted output.
  if (!lumareth::effects::LatticeSideUsable(side)) {
    image.KeepBase();
    return;
  }
  lumareth::effects::PaintPolygonTiles(PictureGrid(image), side, tiling, AdvanceProgress);
}

void DiscTiles(CZnImage& image, DiscStyle style, const DiscTileParams& params) {
  if (!image.PrepareEffectOutput()) return;
  // A non-finite ratio or a light position outside 0..6 is refused before any painting.
  if (!lumareth::effects::LatticeSideUsable(params.spacing) || !std::isfinite(params.ratio) ||
      params.lightPosition < 0 || params.lightPosition > 6) {
    image.KeepBase();
    return;
  }
  lumareth::effects::PaintDiscTiles(PictureGrid(image), style, params, lumareth::effects::kLightOnPicture,
                                    AdvanceProgress);
}

}  // namespace

void CZnImage::TileTriangles(int side) { PolygonTiles(*this, side, lumareth::effects::PolygonTiling::Triangles); }
void CZnImage::TileRhombuses(int side) { PolygonTiles(*this, side, lumareth::effects::PolygonTiling::Rhombuses); }
void CZnImage::TileHexagons(int side) { PolygonTiles(*this, side, lumareth::effects::PolygonTiling::Hexagons); }

void CZnImage::TileDiscs(int spacing, double ratio, BYTE red, BYTE green, BYTE blue) {
  // Fields in declaration order: spacing, shade, brightness, ratio, red, green, blue,
  // lightPosition; plain discs use no shade, brightness or light.
  DiscTiles(*this, DiscStyle::Discs, {spacing, 0, 0, ratio, red, green, blue, 0});
}

void CZnImage::TileSpheres(int spacing, int shade, int brightness, double ratio, BYTE red, BYTE green, BYTE blue,
                           int lightPosition) {
  DiscTiles(*this, DiscStyle::Spheres, {spacing, shade, brightness, ratio, red, green, blue, lightPosition});
}

void CZnImage::TileRoundedBumps(int spacing, int shade, int brightness, double ratio) {
  DiscTiles(*this, DiscStyle::RoundedBumps, {spacing, shade, brightness, ratio, 0, 0, 0, 0});
}

void CZnImage::TilePatternedSpheres(int spacing, int shade, int brightness, double ratio, BYTE red, BYTE green,
                                    BYTE blue, int lightPosition) {
  DiscTiles(*this, DiscStyle::PatternedSpheres, {spacing, shade, brightness, ratio, red, green, blue, lightPosition});
}

void CZnImage::TilePatternedDiscs(int spacing, double ratio, BYTE red, BYTE green, BYTE blue) {
  DiscTiles(*this, DiscStyle::PatternedDiscs, {spacing, 0, 0, ratio, red, green, blue, 0});
}

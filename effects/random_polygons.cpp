// The random mosaics: a randomly jittered grid of points cut into
// quadrilaterals or triangles, each painted with its mean colour.
#include <cstdint>
#include <vector>

#include "effects/effect_contract.h"
#include "effects/tiles.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace lumareth::effects {

namespace {

// Per-channel sums and pixel count of one polygon. Write stores the truncated mean, so it needs
// count > 0, which every caller checks first.
struct Sums {
  std::int64_t channel[3] = {0, 0, 0};
  std::int64_t count = 0;

  void Add(const BYTE* p) {
    channel[0] += p[0];
    channel[1] += p[1];
    channel[2] += p[2];
    ++count;
  }
  void Write(BYTE* p) const {
    for (int k = 0; k < 3; ++k) p[k] = static_cast<BYTE>(channel[k] / count);
  }
};

}  // namespace

// Points lie on a grid one row and column beyond each side, so the cells built from them cover the
// picture's edges. A count below one is taken as one.
void PaintRandomPolygons(const TileGrid& grid, int columns, int rows, bool triangles, const std::function<void()>& cell) {
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  // Cell size is one more than the quotient. Width 100 with 10 columns gives cw 11, so the 10
  // cells span 110 pixels and reach past the right edge.
  const int cw = grid.width / columns + 1;
  const int ch = grid.height / rows + 1;
  const int pointRows = rows + 2;
  std::vector<CPoint> points(static_cast<std::size_t>(columns + 2) * static_cast<std::size_t>(pointRows));
  // Points are stored column-major, so (c, r) sits at c × pointRows + r.
  const auto P = [&](int c, int r) -> CPoint& { return points[static_cast<std::size_t>(c) * pointRows + r]; };
  // Columns are drawn outer and rows inner, with x before y, so reordering these loops changes
  // which random values land where.
  ReseedGenerator();
  for (int c = 0; c < columns + 2; ++c)
    for (int r = 0; r < pointRows; ++r) {
      // Point (c, r) is jittered within the cell that starts at (c − 1) × cw, so column 0 lies
      // left of the picture.
      const int x = CrtRand() % cw + (c - 1) * cw;
      const int y = CrtRand() % ch + (r - 1) * ch;
      P(c, r) = CPoint(x, y);
    }

  for (int c = 0; c <= columns; ++c)
    for (int r = 0; r <= rows; ++r) {
      const CPoint at = P(c, r);
      // The box reaches 2 cw from the corner because neighbours lie under 2 cw away. With at.x ≤
      // c·cw − 1, the point in column c + 1 is at most (c + 1)·cw − 1.
      const int left = at.x - 2 * cw, right = at.x + 2 * cw - 1;
      const int first = at.y - 2 * ch, last = at.y + 2 * ch - 1;
      const auto forPixels = [&](const PolygonRows& polygon, const PolygonRows* before, auto&& fn) {
        ForEachPolygonPixel(polygon, left, first, right, last, grid.width, grid.height, [&](int x, int y) {
          // A pixel already in `before` is skipped, so a pixel on the shared diagonal is averaged
          // and painted only with the first triangle.
          if (!before || !before->Contains(x, y)) fn(x, y);
        });
      };
      if (triangles) {
        const CPoint t1[3] = {P(c + 1, r), P(c, r + 1), P(c + 1, r + 1)};
        const CPoint t2[3] = {P(c, r), P(c + 1, r), P(c, r + 1)};
        const PolygonRows first1(t1, 3), second(t2, 3);
        Sums s1, s2;
        forPixels(first1, nullptr, [&](int x, int y) { s1.Add(grid.In(x, y)); });
        forPixels(second, &first1, [&](int x, int y) { s2.Add(grid.In(x, y)); });
        // A polygon with no pixels in the picture has a zero count and is left unwritten, which
        // avoids dividing by zero.
        if (s1.count > 0) forPixels(first1, nullptr, [&](int x, int y) { s1.Write(grid.Out(x, y)); });
        if (s2.count > 0) forPixels(second, &first1, [&](int x, int y) { s2.Write(grid.Out(x, y)); });
      } else {
        const CPoint q[4] = {P(c, r), P(c + 1, r), P(c + 1, r + 1), P(c, r + 1)};
        const PolygonRows quad(q, 4);
        Sums s;
        forPixels(quad, nullptr, [&](int x, int y) { s.Add(grid.In(x, y)); });
        if (s.count > 0) forPixels(quad, nullptr, [&](int x, int y) { s.Write(grid.Out(x, y)); });
      }
      // This runs once per cell, (columns + 1) × (rows + 1) times in all.
      cell();
    }
}

}  // namespace lumareth::effects

namespace {

void RandomPolygons(CZnImage& image, int columns, int rows, bool triangles) {
  if (!image.PrepareEffectOutput()) return;
  // Beyond one cell per pixel the grid only spills past the picture (and a
  // huge count would not fit in memory): such a call changes nothing.
  if (columns > image.width || rows > image.height) {
    image.KeepBase();
    return;
  }
  // Each finished cell advances the progress by one step.
  lumareth::effects::PaintRandomPolygons(lumareth::effects::PictureGrid(image), columns, rows, triangles,
                                        [] { ProgressStep(); });
}

}  // namespace

void CZnImage::RandomTriangles(int columns, int rows) { RandomPolygons(*this, columns, rows, true); }
void CZnImage::RandomQuadrilaterals(int columns, int rows) { RandomPolygons(*this, columns, rows, false); }

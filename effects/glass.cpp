// Glass cells and square pyramids: the values of a neighbourhood sorted per
// channel and laid back into polygons, so that each polygon shows a smooth
// gradient of its own colours. Polygons are regions; a pixel belongs to a
// polygon when the region owns it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "effects/cells.h"
#include "image/zn_image.h"
#include "platform/gdi/region.h"

namespace lumareth::effects {

namespace {

using Values = std::array<std::vector<BYTE>, 3>;

// Where a cell's shape puts its windows and polygons: cell rows from firstRow
// every rowStep rows; the collection window starts collectFrom rows from the
// cell's first row and is collectRows high, the painting window paintRows
// high from the cell's first row; both are 2a wide, from a columns left of
// the cell's column.
struct GlassLayout {
  int firstRow;
  int rowStep;
  int collectFrom;
  int collectRows;
  int paintRows;
};

GlassLayout LayoutOf(GlassShape shape, int b) {
  switch (shape) {
    case GlassShape::Triangles: return {0, b, 0, b, b};
    case GlassShape::Rhombuses: return {-b, b, -2 * b, 2 * b, b + b / 2};
    case GlassShape::Hexagons: break;
  }
  return {-(b / 3), (4 * b) / 3 - 1, -b, 2 * b, b + (2 * b) / 3};
}

// Polygons A and B of the cell at column n, first row u.
void MakePolygons(GlassShape shape, int n, int u, int a, int b, CRgn& first, CRgn& second) {
  switch (shape) {
    case GlassShape::Triangles: {
      const CPoint pa[] = {{n, u}, {n + a, u}, {n + a / 2, u + b}};
      const CPoint pb[] = {{n, u}, {n + a / 2, u + b}, {n - a / 2, u + b}};
      first.CreatePolygonRgn(pa, 3, ALTERNATE);
      second.CreatePolygonRgn(pb, 3, ALTERNATE);
      return;
    }
    case GlassShape::Rhombuses: {
      const CPoint pa[] = {{n + a / 2, u}, {n + a, u + b / 2}, {n + a / 2, u + b}, {n, u + b / 2}};
      const CPoint pb[] = {{n, u + b / 2}, {n + a / 2, u + b}, {n, u + b + b / 2}, {n - a / 2, u + b}};
      first.CreatePolygonRgn(pa, 4, ALTERNATE);
      second.CreatePolygonRgn(pb, 4, ALTERNATE);
      return;
    }
    case GlassShape::Hexagons: {
      const CPoint pa[] = {{n + a / 2, u},         {n + a, u + b / 3}, {n + a, u + (2 * b) / 3},
                           {n + a / 2, u + b},     {n, u + (2 * b) / 3}, {n, u + b / 3}};
      CPoint pb[6];
      for (int i = 0; i < 6; ++i) pb[i] = CPoint(pa[i].x - a / 2, pa[i].y + (2 * b) / 3);
      first.CreatePolygonRgn(pa, 6, ALTERNATE);
      second.CreatePolygonRgn(pb, 6, ALTERNATE);
      return;
    }
  }
}

// Whether the rectangle of rows top..top + rows - 1 and columns left..left +
// columns - 1 has a pixel inside the plane.
bool Overlaps(const CellPlane& plane, int left, int top, int columns, int rows) {
  return left < plane.width && left + columns > 0 && top < plane.height && top + rows > 0;
}

void GlassCell(const CellPlane& source, const CellPlane& target, GlassShape shape, const GlassLayout& layout, int n,
               int u, int a, int b, Values& values) {
  const int columns = 2 * a;
  std::size_t k = 0;
  for (int y = u + layout.collectFrom; y < u + layout.collectFrom + layout.collectRows; ++y)
    for (int x = n - a; x < n + a; ++x, ++k) {
      const BYTE* p = source.Mirrored(n, u, x, y);
      for (int c = 0; c < 3; ++c) values[c][k] = p[c];
    }
  const int last = static_cast<int>(k) - 1;
  for (auto& v : values) SortValues(v.data(), last + 1);
  CRgn first;
  CRgn second;
  MakePolygons(shape, n, u, a, b, first, second);
  for (int y = u; y < u + layout.paintRows; ++y) {
    if (y < 0 || y >= target.height) continue;
    for (int x = n - a; x < n + a; ++x) {
      if (x < 0 || x >= target.width) continue;
      const int p = (y - u) * columns + (x - n + a);
      int slot = -1;
      if (first.PtInRegion(x, y)) {
        slot = p;
      } else if (second.PtInRegion(x, y)) {
        slot = last - p;
      }
      if (slot < 0) continue;
      BYTE* out = target.At(x, y);
      for (int c = 0; c < 3; ++c) out[c] = values[c][static_cast<std::size_t>(slot)];
    }
  }
}

}  // namespace

void SortValues(BYTE* buffer, int count) {
  if (count < 2) return;
  // Counts over the range the values span: a cell of a smooth picture spans
  // few values, so clearing and walking the counts costs little.
  BYTE lo = 255;
  BYTE hi = 0;
  for (int i = 0; i < count; ++i) {
    lo = std::min(lo, buffer[i]);
    hi = std::max(hi, buffer[i]);
  }
  std::array<int, 256> counts;
  std::fill(counts.begin() + lo, counts.begin() + hi + 1, 0);
  for (int i = 0; i < count; ++i) ++counts[buffer[i]];
  BYTE* out = buffer;
  for (int v = lo; v <= hi; ++v) out = std::fill_n(out, counts[static_cast<std::size_t>(v)], static_cast<BYTE>(v));
}

bool PaintGlass(const CellPlane& source, const CellPlane& target, GlassShape shape, int a, int b, RowDone rowDone) {
  if (a < 1 || b < 2 || a > kMaxGlassSide || b > kMaxGlassSide) return false;
  const GlassLayout layout = LayoutOf(shape, b);
  Values values;
  for (auto& v : values) v.resize(static_cast<std::size_t>(2 * a) * static_cast<std::size_t>(layout.collectRows));
  for (int u = layout.firstRow; u < target.height + b; u += layout.rowStep) {
    for (int n = 0; n < target.width + a; n += a)
      if (Overlaps(target, n - a, u, 2 * a, layout.paintRows)) GlassCell(source, target, shape, layout, n, u, a, b, values);
    if (rowDone) rowDone();
  }
  return true;
}

// ---- Square pyramids ---------------------------------------------------------------------------
namespace {

// One triangle of a block: its region and, per channel, the values it
// collected (then sorted) and how many of them were taken back.
struct Facet {
  CRgn region;
  Values values;
  std::size_t collected = 0;
  std::size_t placed = 0;

  void Collect(const BYTE* p) {
    for (int c = 0; c < 3; ++c) values[c][collected] = p[c];
    ++collected;
  }
  void Place(BYTE* out) {
    for (int c = 0; c < 3; ++c) out[c] = values[c][placed];
    ++placed;
  }
};

void PyramidBlock(const CellPlane& source, const CellPlane& target, int x0, int y0, int a, int b, int apexX,
                  int apexY, std::array<Facet, 4>& facets) {
  const CPoint apex(x0 + apexX, y0 + apexY);
  const CPoint bottom(x0 + a / 2, y0);
  const CPoint right(x0 + a, y0 + b / 2);
  const CPoint top(x0 + a / 2, y0 + b);
  const CPoint left(x0, y0 + b / 2);
  const CPoint corners[4][3] = {{bottom, right, apex}, {right, top, apex}, {top, left, apex}, {left, bottom, apex}};
  for (int i = 0; i < 4; ++i) {
    Facet& f = facets[static_cast<std::size_t>(i)];
    f.region.CreatePolygonRgn(corners[i], 3, ALTERNATE);
    // Slots no pixel fills hold the largest value, so they sort to the top.
    for (auto& v : f.values) std::fill(v.begin(), v.end(), BYTE{255});
    f.collected = 0;
    f.placed = 0;
  }
  Facet& t1 = facets[0];
  Facet& t2 = facets[1];
  Facet& t3 = facets[2];
  Facet& t4 = facets[3];
  const int xFirst = x0 < 0 ? 0 : x0;
  const int xEnd = x0 + a < target.width ? x0 + a : target.width;
  const int yFirst = y0 < 0 ? 0 : y0;
  const int yEnd = y0 + b < target.height ? y0 + b : target.height;
  for (int y = yFirst; y < yEnd; ++y)
    for (int x = xFirst; x < xEnd; ++x) {
      for (Facet* f : {&t1, &t4, &t2, &t3})
        if (f->region.PtInRegion(x, y)) {
          f->Collect(source.At(x, y));
          break;
        }
    }
  // The slots above the collected values all hold 255: sorting the collected
  // values alone gives the same buffer as sorting it all.
  for (Facet& f : facets)
    for (auto& v : f.values) SortValues(v.data(), static_cast<int>(f.collected));
  for (int y = yFirst; y < yEnd; ++y)
    for (int x = xFirst; x < xEnd; ++x) {
      if (t1.region.PtInRegion(x, y)) {
        t1.Place(target.At(x, y));
      } else if (t4.region.PtInRegion(x, y)) {
        t4.Place(target.At(x, y));
      }
    }
  for (int y = yEnd - 1; y >= yFirst; --y)
    for (int x = xFirst; x < xEnd; ++x) {
      if (t2.region.PtInRegion(x, y)) {
        t2.Place(target.At(x, y));
      } else if (t3.region.PtInRegion(x, y)) {
        t3.Place(target.At(x, y));
      }
    }
}

}  // namespace

bool PaintPyramids(const CellPlane& source, const CellPlane& target, int a, int b, int apexX, int apexY,
                   RowDone rowDone) {
  if (a < 2 || b < 2 || a > kMaxPyramidSide || b > kMaxPyramidSide) return false;
  std::array<Facet, 4> facets;
  for (Facet& f : facets)
    for (auto& v : f.values) v.resize(static_cast<std::size_t>(a) * static_cast<std::size_t>(b));
  const int half = b / 2;
  for (int y0 = -b; y0 < target.height; y0 += half) {
    for (int x0 = (y0 / half) % 2 == 0 ? -a : -a / 2; x0 < target.width; x0 += a)
      if (Overlaps(target, x0, y0, a, b)) PyramidBlock(source, target, x0, y0, a, b, apexX, apexY, facets);
    if (rowDone) rowDone();
  }
  return true;
}

}  // namespace lumareth::effects

namespace {

using lumareth::effects::GlassShape;
using lumareth::effects::PicturePlane;

void Glass(CZnImage& image, GlassShape shape, int width, int length) {
  if (!image.PrepareEffectOutput()) return;
  if (!lumareth::effects::PaintGlass(PicturePlane(image, image.basePixels), PicturePlane(image, image.pixels), shape,
                                     width, length, &lumareth::effects::StepProgressRow))
    image.KeepBase();
}

}  // namespace

void CZnImage::GlassTriangles(int width, int length) { Glass(*this, GlassShape::Triangles, width, length); }
void CZnImage::GlassRhombuses(int width, int length) { Glass(*this, GlassShape::Rhombuses, width, length); }
void CZnImage::GlassHexagons(int width, int length) { Glass(*this, GlassShape::Hexagons, width, length); }

void CZnImage::SquarePyramid(int width, int length, int apexX, int apexY) {
  if (!PrepareEffectOutput()) return;
  if (!lumareth::effects::PaintPyramids(PicturePlane(*this, basePixels), PicturePlane(*this, pixels), width, length,
                                        apexX, apexY, &lumareth::effects::StepProgressRow))
    KeepBase();
}

// The triangular lattice the polygon, disc and sphere tiles are laid on, the
// tiles cut from it, and the pixel rows of a small polygon.
//
// Polygon pixels follow the rule of the system's polygon regions
// (platform/gdi/region.h): a pixel belongs when its centre lies inside by the
// even-odd rule, and a centre exactly on an edge belongs to the polygon whose
// edge lies to its right. Two tiles sharing an edge therefore never share a
// pixel and leave none between them. The rows are computed directly, without
// building a region per tile: at side 5 a large picture has millions of tiles.
//
// The lattice (side s, all coordinates integers, y growing with the row
// index of whatever buffer it is laid on) has bands M = 0, 1, ...; each band
// holds an apex row A[M], a left base row B[M] and a right base row C[M] of
// points i = 0, 1, ...:
//   h = trunc(0.87 s), half = s / 2, y0 = trunc(0.87 s - s);
//   A[0][i] = (-s + i s, -s); the base rows of band M lie at y0 + M h;
//   C[M][i] = (C[M][0].x + i s, .); C[M][0].x = -s + half, plus half in odd bands;
//   B[M][0] = (C[M][0].x - 2 half, .), B[M][i] = C[M][i - 1];
//   A[M][i] = C[M - 1][i] in odd bands, B[M - 1][i] in even bands M >= 2.
// The triangle (A, B, C)[M][i] has its apex on the row below its base; (A[M][i],
// A[M][i + 1], C[M][i]) is the triangle between two of them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/base/geometry.h"

namespace lumareth::effects {

// ---- Pixel rows of a polygon --------------------------------------------------------------
// A polygon of up to 8 vertices, whose rows yield the runs of pixels it owns.
class PolygonRows {
 public:
  PolygonRows(const CPoint* vertices, int count);

  // Calls run(x0, x1) for each run [x0, x1) of row y, left to right.
  template <class Run>
  void ForRow(int y, Run&& run) const {
    std::int64_t cuts[kMaxVertices];
    const int n = Cuts(y, cuts);
    for (int k = 0; k + 1 < n; k += 2)
      if (cuts[k] < cuts[k + 1]) run(static_cast<int>(cuts[k]), static_cast<int>(cuts[k + 1]));
  }
  // Whether the polygon owns pixel (x, y).
  bool Contains(int x, int y) const;

  static constexpr int kMaxVertices = 8;

 private:
  // The sorted columns where membership of row y changes; their count.
  int Cuts(int y, std::int64_t* cuts) const;

  struct Edge {
    std::int64_t x1, y1, dx, dy;  // doubled coordinates, dy > 0
  };
  Edge edges_[kMaxVertices];
  int edgeCount_ = 0;
};

// Calls pixel(x, y) for every pixel the polygon owns inside the inclusive
// box of columns left..right and rows firstRow..lastRow and inside
// 0..width-1 x 0..height-1, rows from the first, each row left to right.
template <class Pixel>
void ForEachPolygonPixel(const PolygonRows& polygon, int left, int firstRow, int right, int lastRow, int width,
                         int height, Pixel&& pixel) {
  const int y0 = firstRow < 0 ? 0 : firstRow;
  const int y1 = lastRow >= height ? height - 1 : lastRow;
  const int xa = left < 0 ? 0 : left;
  const int xb = right >= width ? width - 1 : right;
  for (int y = y0; y <= y1; ++y)
    polygon.ForRow(y, [&](int x0, int x1) {
      const int from = x0 < xa ? xa : x0;
      const int to = x1 - 1 > xb ? xb : x1 - 1;
      for (int x = from; x <= to; ++x) pixel(x, y);
    });
}

// ---- The lattice --------------------------------------------------------------------------
class TriangleLattice {
 public:
  // side >= 2 (a band height of at least 1).
  TriangleLattice(int side, int width, int height);

  int BandHeight() const { return h_; }
  int Half() const { return half_; }
  int FirstBase() const { return y0_; }
  // n: how many of -s, 0, s, 2s, ... lie below the width.
  int ColumnCount() const { return columns_; }
  // R: how many of -s, -s + h, -s + 2h, ... lie below the height.
  int RowCount() const { return rows_; }

  CPoint A(int band, int i) const;
  CPoint B(int band, int i) const;
  CPoint C(int band, int i) const;

 private:
  int BaseY(int band) const { return y0_ + band * h_; }
  int FirstRightX(int band) const { return -side_ + half_ + (band % 2 == 1 ? half_ : 0); }

  int side_, h_, half_, y0_, columns_, rows_;
};

// A tile: its vertices in region order and its inclusive bounding ranges.
struct LatticeTile {
  CPoint v[6];
  int count = 0;
  int left = 0, firstRow = 0, right = 0, lastRow = 0;
};

// A tile of `vertices` (region order, at most six): its rows run from the y
// of vertex `first` to the y of vertex `last`, its columns from the x of
// vertex `leftmost` to the x of vertex `rightmost`.
inline LatticeTile MakeTile(std::initializer_list<CPoint> vertices, int first, int last, int leftmost,
                            int rightmost) {
  LatticeTile t;
  for (const CPoint& p : vertices) t.v[t.count++] = p;
  t.firstRow = t.v[first].y;
  t.lastRow = t.v[last].y;
  t.left = t.v[leftmost].x;
  t.right = t.v[rightmost].x;
  return t;
}

// The hexagon of band M, point i: A[M][i], B[M][i], A[M + 2][i], A[M + 2][i + 1],
// C[M][i + 1], A[M][i + 1]; rows A[M][i].y .. A[M + 2][i].y, columns B[M][i].x ..
// C[M][i + 1].x.
LatticeTile HexagonTile(const TriangleLattice& lattice, int band, int i);

// The tiles of the three tilings in painting order; band(M) follows each
// band's tiles (the progress step). `points` is the number of points per row
// (n + 2 for the polygon tiles, n + 3 for the disc and sphere tiles).
// Triangles: bands 0 .. R - 1, each i = 0 .. points - 2: (A, B, C)[M][i], then
// (A[M][i], A[M][i + 1], C[M][i]).
template <class Tile, class Band>
void ForEachTriangle(const TriangleLattice& l, int points, Tile&& tile, Band&& band) {
  for (int m = 0; m < l.RowCount(); ++m) {
    for (int i = 0; i + 2 <= points; ++i) {
      tile(MakeTile({l.A(m, i), l.B(m, i), l.C(m, i)}, 0, 1, 1, 2));
      tile(MakeTile({l.A(m, i), l.A(m, i + 1), l.C(m, i)}, 0, 2, 0, 1));
    }
    band(m);
  }
}

// Rhombuses: A[M][i], B[M][i], T, C[M][i] with T = C[M + 1][i - 1] in even
// bands and C[M + 1][i] in odd ones; all even bands (i = 1 .. points - 2)
// before the odd ones (i = 0 .. points - 2).
template <class Tile, class Band>
void ForEachRhombus(const TriangleLattice& l, int points, Tile&& tile, Band&& band) {
  const int rows = l.RowCount();
  for (int pass = 0; pass < 2; ++pass) {
    const int bands = pass == 0 ? (rows + 1) / 2 : rows / 2;
    for (int k = 0; k < bands; ++k) {
      const int m = 2 * k + pass;
      for (int i = pass == 0 ? 1 : 0; i + 2 <= points; ++i) {
        const CPoint t = pass == 0 ? l.C(m + 1, i - 1) : l.C(m + 1, i);
        tile(MakeTile({l.A(m, i), l.B(m, i), t, l.C(m, i)}, 0, 2, 1, 3));
      }
      band(m);
    }
  }
}

// Hexagons: even bands with i = 0, 3, 6, ..., then (when R > 1) odd bands
// with i = 1, 4, 7, ..., i < points - 2 in both.
template <class Tile, class Band>
void ForEachHexagon(const TriangleLattice& l, int points, Tile&& tile, Band&& band) {
  const int rows = l.RowCount();
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && rows <= 1) break;
    const int bands = pass == 0 ? (rows + 1) / 2 : rows / 2;
    for (int k = 0; k < bands; ++k) {
      const int m = 2 * k + pass;
      for (int i = pass; i < points - 2; i += 3) tile(HexagonTile(l, m, i));
      band(m);
    }
  }
}

}  // namespace lumareth::effects

// The honeycomb of the hexagon hue rotation, shared by the effect and its
// preview: three grids of points of a triangular lattice of spacing `side`
// across and trunc(0.87 × side) up (top points A, left points L, centre
// points M; x a column, y a row counted upward), starting one side below and
// to the left of the area's bottom-left pixel, and the hexagons taken from
// it in two sets of bands.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/geometry.h"

namespace lumareth::effects {

class HexLattice {
 public:
  // The lattice over a w x h area; side >= 2.
  HexLattice(int side, int w, int h) : rise_(static_cast<int>(0.87 * side)) {
    const int hs = side / 2;
    int columns = 0;
    for (long long v = -side; v < w; v += side) ++columns;
    int steps = 0;
    long long v = -side;
    do {
      v += rise_;
      ++steps;
    } while (v < h);
    cols_ = columns + 2;
    rows_ = steps + 2;
    const std::size_t n = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
    top_.resize(n);
    left_.resize(n);
    centre_.resize(n);
    const int y1 = static_cast<int>(0.87 * side - side);
    A(0, 0) = CPoint(-side, -side);
    L(0, 0) = CPoint(-side - hs, y1);
    M(0, 0) = CPoint(hs - side, y1);
    for (int i = 1; i < cols_; ++i) {
      A(0, i) = CPoint(A(0, i - 1).x + side, A(0, i - 1).y);
      L(0, i) = M(0, i - 1);
      M(0, i) = CPoint(M(0, i - 1).x + side, M(0, i - 1).y);
    }
    for (int k = 1; k < rows_; ++k) {
      for (int i = 0; i < cols_; ++i) A(k, i) = (k % 2 == 0) ? L(k - 1, i) : M(k - 1, i);
      L(k, 0) = CPoint(A(k, 0).x - hs, A(k, 0).y + rise_);
      M(k, 0) = CPoint(A(k, 0).x + hs, A(k, 0).y + rise_);
      for (int i = 1; i < cols_; ++i) {
        L(k, i) = M(k, i - 1);
        M(k, i) = CPoint(L(k, i).x + side, L(k, i).y);
      }
    }
  }

  // The rise between lattice rows.
  int Rise() const { return rise_; }

  // Visits every hexagon: band(k) before each band, then
  // hexagon(vertices[6], centre) for each of its cells. Hexagon (k, i) has
  // the vertices A[k][i], L[k][i], A[k+2][i], A[k+2][i+1], M[k][i+1],
  // A[k][i+1] and the centre M[k][i]; the first set takes the bands
  // k = 0, 2, ... with cells i = 0, 3, ..., the second the bands k = 1, 3, ...
  // with cells i = 1, 4, ..., every cell while i < C − 2. The cells of
  // neighbouring bands share their edges; a strip along the right edge,
  // narrower than a side, can belong to no cell.
  template <typename Band, typename Hexagon>
  void ForEachHexagon(Band&& band, Hexagon&& hexagon) {
    const int bands = rows_ - 2;
    for (int b = 0, k = 0; b < (bands + 1) / 2; ++b, k += 2) {
      band(k);
      for (int i = 0; i < cols_ - 2; i += 3) Visit(k, i, hexagon);
    }
    if (bands > 1)
      for (int b = 0, k = 1; b < bands / 2; ++b, k += 2) {
        band(k);
        for (int i = 1; i < cols_ - 2; i += 3) Visit(k, i, hexagon);
      }
  }

 private:
  template <typename Hexagon>
  void Visit(int k, int i, Hexagon& hexagon) {
    const CPoint vertices[6] = {A(k, i), L(k, i), A(k + 2, i), A(k + 2, i + 1), M(k, i + 1), A(k, i + 1)};
    hexagon(vertices, M(k, i));
  }
  std::size_t Index(int k, int i) const {
    return static_cast<std::size_t>(k) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(i);
  }
  CPoint& A(int k, int i) { return top_[Index(k, i)]; }
  CPoint& L(int k, int i) { return left_[Index(k, i)]; }
  CPoint& M(int k, int i) { return centre_[Index(k, i)]; }

  int rise_;
  int rows_ = 0;
  int cols_ = 0;
  std::vector<CPoint> top_, left_, centre_;
};

// The largest side the lattice takes: its points stay well inside the int
// range.
constexpr int kMaxHexSide = 1 << 24;

}  // namespace lumareth::effects

#include "effects/lattice.h"

#include <algorithm>

namespace lumareth::effects {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// How many of start, start + step, start + 2 step, ... lie below `limit`
// (step >= 1).
int CountBelow(int start, int step, int limit) {
  if (start >= limit) return 0;
  return static_cast<int>((static_cast<std::int64_t>(limit) - start + step - 1) / step);
}

}  // namespace

// ---- PolygonRows ------------------------------------------------------------------------------
PolygonRows::PolygonRows(const CPoint* vertices, int count) {
  if (!vertices || count < 3 || count > kMaxVertices) return;
  for (int k = 0; k < count; ++k) {
    const CPoint p = vertices[k];
    const CPoint q = vertices[(k + 1) % count];
    // A horizontal edge crosses no pixel centre's row.
    if (p.y == q.y) continue;
    const CPoint lo = q.y > p.y ? p : q;
    const CPoint hi = q.y > p.y ? q : p;
    edges_[edgeCount_++] = {2 * static_cast<std::int64_t>(lo.x), 2 * static_cast<std::int64_t>(lo.y),
                            2 * (static_cast<std::int64_t>(hi.x) - lo.x), 2 * (static_cast<std::int64_t>(hi.y) - lo.y)};
  }
}

int PolygonRows::Cuts(int y, std::int64_t* cuts) const {
  const std::int64_t Y = 2 * static_cast<std::int64_t>(y) + 1;
  int n = 0;
  for (int k = 0; k < edgeCount_; ++k) {
    const Edge& e = edges_[k];
    if (Y < e.y1 || Y >= e.y1 + e.dy) continue;
    // The edge crosses the row of centres at x1 + (Y - y1) dx / dy and counts
    // for the pixels whose centre lies strictly left of that: x < cut.
    const std::int64_t num = e.x1 * e.dy + (Y - e.y1) * e.dx;
    cuts[n++] = CeilDiv(num - e.dy, 2 * e.dy);
  }
  std::sort(cuts, cuts + n);
  return n;
}

bool PolygonRows::Contains(int x, int y) const {
  std::int64_t cuts[kMaxVertices];
  const int n = Cuts(y, cuts);
  // Inside when an odd number of crossings lie to the right.
  int right = 0;
  for (int k = 0; k < n; ++k)
    if (x < cuts[k]) ++right;
  return right % 2 == 1;
}

// ---- The lattice --------------------------------------------------------------------------------
TriangleLattice::TriangleLattice(int side, int width, int height)
    : side_(side),
      h_(static_cast<int>(0.87 * side)),
      half_(side / 2),
      y0_(static_cast<int>(0.87 * side - side)),
      columns_(CountBelow(-side, side, width)),
      rows_(CountBelow(-side, h_, height)) {}

CPoint TriangleLattice::C(int band, int i) const { return CPoint(FirstRightX(band) + i * side_, BaseY(band)); }

CPoint TriangleLattice::B(int band, int i) const {
  if (i == 0) return CPoint(FirstRightX(band) - 2 * half_, BaseY(band));
  return C(band, i - 1);
}

CPoint TriangleLattice::A(int band, int i) const {
  if (band == 0) return CPoint(-side_ + i * side_, -side_);
  return band % 2 == 1 ? C(band - 1, i) : B(band - 1, i);
}

LatticeTile HexagonTile(const TriangleLattice& l, int band, int i) {
  return MakeTile({l.A(band, i), l.B(band, i), l.A(band + 2, i), l.A(band + 2, i + 1), l.C(band, i + 1),
                   l.A(band, i + 1)},
                  0, 2, 1, 4);
}

}  // namespace lumareth::effects

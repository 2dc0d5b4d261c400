/*
 * Implements regions as trees of shapes that are never changed once shared: rectangle, ellipse and
 * polygon leaves, and combine nodes that hold two operand shapes, a set operation and a
 * translation. Pixel membership (ShapeContains) and per-row span lists (RowSpans) are computed on
 * demand by recursing through the tree; nothing is rasterised and stored. CRgn methods only swap
 * the shared shape pointer, so a combine node keeps using an operand's old shape after that region
 * changes. Classify scans every row of a shape's box to report its kind and exact bounds. The
 * handle-style functions wrap heap-allocated CRgn objects.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace gdi_detail {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// Selects which RegionShape fields are meaningful: rect for kRect and kEllipse, edges and fillMode
// for kPolygon, and op, a, b, ox and oy for kCombine.
enum class ShapeKind { kRect, kEllipse, kPolygon, kCombine };

// A polygon edge in doubled coordinates (so that pixel centres are the odd
// lattice points), oriented with dy > 0. Horizontal edges are dropped: no
// pixel centre lies on a line of even doubled y.
struct Edge {
  i64 x1, y1;  // the end with the smaller y
  i64 dx, dy;  // dy > 0
  i64 y2;      // y1 + dy
  int dir;     // +1 when the polygon runs downwards along the edge
};

// Division that rounds toward negative infinity, which C++ `/` does not do for negative quotients:
// FloorDiv(-7, 2) gets q = -3 with remainder -1, so it returns -4.
i64 FloorDiv(i64 a, i64 b) {  // b > 0
  i64 q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
// Ceiling by symmetry: CeilDiv(7, 2) = -FloorDiv(-7, 2) = 4, and CeilDiv(-8, 16) = -FloorDiv(8,
// 16) = 0.
i64 CeilDiv(i64 a, i64 b) { return -FloorDiv(-a, b); }

// Pins a 64-bit value into ±kRegionLimit before narrowing to int. Rectangle corners and combined
// spans pass through it, while ellipses and polygons out of range are rejected with InLimit
// instead.
int Clamp(i64 v) { return static_cast<int>(std::clamp<i64>(v, -kRegionLimit, kRegionLimit)); }

bool InLimit(i64 v) { return v >= -kRegionLimit && v <= kRegionLimit; }

}  // namespace

// One node of a shape tree. Nodes are handed out through ShapePtr, a pointer to const, so
// OffsetRgn copies a node rather than changing it.
struct RegionShape {
  ShapeKind kind = ShapeKind::kRect;
  CRect box;     // holds every pixel of the shape
  CRect rect;    // rectangle, or the box of an ellipse (normalised)
  std::vector<Edge> edges;
  int fillMode = ALTERNATE;
  int op = RGN_OR;
  // Operand shapes of a combine node, queried at the caller's point minus (ox, oy).
  ShapePtr a, b;
  int ox = 0, oy = 0;  // translation of a combined shape's operands
};

namespace {

// Tests the ellipse equation (X/A)² + (Y/B)² <= 1 multiplied through by A²B², where X and Y are
// twice the offset of the pixel centre from the ellipse centre, so nothing is divided or rounded.
// The products need 128 bits because, with coordinates near ±2^27, a term such as X²B² exceeds 64
// bits. Example: rect (0, 0, 4, 2), pixel (0, 0): A = 4, B = 2, X = -3, Y = -1, and 9·4 + 1·16 =
// 52 <= 64, so it is inside.
bool EllipseContains(const RegionShape& s, int x, int y) {
  const CRect& r = s.rect;
  const i128 A = r.right - r.left, B = r.bottom - r.top;
  const i128 X = 2 * static_cast<i64>(x) + 1 - (static_cast<i64>(r.left) + r.right);
  const i128 Y = 2 * static_cast<i64>(y) + 1 - (static_cast<i64>(r.top) + r.bottom);
  return X * X * B * B + Y * Y * A * A <= A * A * B * B;
}

bool PolygonContains(const RegionShape& s, int x, int y) {
  // Doubled pixel centres are odd, while every edge end is even, so Y never equals y1 or y2 and
  // the half-open row test never meets a tie.
  const i64 X = 2 * static_cast<i64>(x) + 1, Y = 2 * static_cast<i64>(y) + 1;
  int parity = 0, winding = 0;
  for (const Edge& e : s.edges) {
    if (Y < e.y1 || Y >= e.y2) continue;
    // The edge crosses row Y at x1 + (Y - y1) dx / dy; it counts when that
    // lies strictly right of X.
    if ((e.x1 - X) * e.dy + (Y - e.y1) * e.dx > 0) {
      parity ^= 1;
      winding += e.dir;
    }
  }
  // Any fill mode other than WINDING uses even-odd parity.
  return s.fillMode == WINDING ? winding != 0 : parity != 0;
}

// Set operation on two memberships; any op not listed returns a unchanged.
bool Apply(int op, bool a, bool b) {
  switch (op) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;  // RGN_COPY
  }
}

// Finds the largest m with m²B² <= A²(B² - Y²) that has the parity every X takes on this row, so
// the pixels with X in [-m, m] form the row's single span. A long double square root gives the
// first guess, and the two loops correct it in exact arithmetic. Example: rect (0, 0, 4, 2), y =
// 0: Y = -1, rhs = 16·3 = 48, B² = 4, sqrt(12) gives 3; 3²·4 = 36 fits and 4²·4 = 64 does not, so
// m = 3 (odd, like A + 1 = 5), sum = 3 and the span is [0, 4).
void EllipseSpans(const RegionShape& s, int y, std::vector<Span>& out) {
  const CRect& r = s.rect;
  const i64 A = r.right - r.left, B = r.bottom - r.top;
  const i64 Y = 2 * static_cast<i64>(y) + 1 - (static_cast<i64>(r.top) + r.bottom);
  // Need X² B² <= A² (B² - Y²), X = 2x + 1 - (l + r).
  const i128 rhs = static_cast<i128>(A) * A * (static_cast<i128>(B) * B - static_cast<i128>(Y) * Y);
  // Guards a row with |Y| > B, which lies wholly above or below the ellipse.
  if (rhs < 0) return;
  const i128 B2 = static_cast<i128>(B) * B;
  auto fits = [&](i64 m) { return static_cast<i128>(m) * m * B2 <= rhs; };
  i64 m = static_cast<i64>(std::sqrt(static_cast<long double>(rhs) / static_cast<long double>(B2)));
  while (m > 0 && !fits(m)) --m;
  while (fits(m + 1)) ++m;
  // X has the parity of A + 1.
  if (((m ^ (A + 1)) & 1) != 0) --m;
  // m is -1 only when it was 0 with the wrong parity: no pixel centre of this row lies inside.
  if (m < 0) return;
  const i64 sum = static_cast<i64>(r.left) + r.right - 1;
  // x = (X + l + r - 1) / 2, so X = -m and X = m map to the first and last pixel. -m + sum is even
  // because m and l + r - 1 share parity, so both divisions are exact.
  out.push_back({static_cast<int>((-m + sum) / 2), static_cast<int>((m + sum) / 2 + 1)});
}

// For each edge crossing the row, computes t, the first pixel x at which that edge no longer lies
// right of the pixel centre. It then sweeps the sorted cuts from left to right, flipping parity
// and removing the edge's winding as each one is passed. Example: the square (0, 0)-(4, 0)-(4,
// 4)-(0, 4) at y = 1: the left edge gives t = CeilDiv(-8, 16) = 0 with dir -1, and the right edge
// t = CeilDiv(56, 16) = 4 with dir +1, so the sweep enters at 0 and leaves at 4, giving [0, 4).
void PolygonSpans(const RegionShape& s, int y, std::vector<Span>& out) {
  const i64 Y = 2 * static_cast<i64>(y) + 1;
  struct Cut {
    i64 t;
    int dir;
  };
  // Up to 64 crossing edges fit this stack buffer; larger polygons switch to a heap vector sized
  // to the edge count, which bounds n.
  Cut cuts[64];
  std::vector<Cut> many;
  Cut* list = cuts;
  std::size_t n = 0;
  if (s.edges.size() > 64) {
    many.resize(s.edges.size());
    list = many.data();
  }
  for (const Edge& e : s.edges) {
    if (Y < e.y1 || Y >= e.y2) continue;
    // The edge counts for pixel x exactly when x < t.
    const i64 num = e.x1 * e.dy + (Y - e.y1) * e.dx;
    // The edge counts when num > (2x + 1)·dy, that is x < (num - dy) / (2dy); for integer x this
    // is the same as x below the ceiling of that quotient.
    list[n++] = {CeilDiv(num - e.dy, 2 * e.dy), e.dir};
  }
  std::sort(list, list + n, [](const Cut& p, const Cut& q) { return p.t < q.t; });
  // Left of every cut all crossings count: parity even, winding zero.
  int parity = 0, winding = 0;
  bool inside = false;
  i64 start = 0;
  for (std::size_t i = 0; i < n;) {
    const i64 t = list[i].t;
    // All cuts at one x are applied before the inside test, so edges meeting at a vertex never
    // produce a zero-width or split span.
    for (; i < n && list[i].t == t; ++i) {
      parity ^= 1;
      winding -= list[i].dir;
    }
    const bool now = s.fillMode == WINDING ? winding != 0 : parity != 0;
    if (now && !inside) start = t;
    if (!now && inside && t > start) out.push_back({static_cast<int>(start), static_cast<int>(t)});
    inside = now;
  }
}

// Merges two operands' spans for one row by sweeping over their ends, applying op between events
// and emitting a span where the result switches from inside to outside, translated by shift and
// clamped. Each operand's spans are disjoint and non-touching, so one x never holds both an exit
// and an entry of the same operand, and the unstable sort cannot misorder them. Output spans never
// touch, since a span ends only where the result changes. Example: a = [0, 4), b = [2, 6) with
// RGN_XOR gives [0, 2) and [4, 6).
void CombineSpans(int op, const std::vector<Span>& a, const std::vector<Span>& b, int shift,
                  std::vector<Span>& out) {
  struct Event {
    i64 x;
    int which;  // 0: a, 1: b
    bool enter;
  };
  std::vector<Event> events;
  events.reserve(2 * (a.size() + b.size()));
  for (const Span& s : a) {
    events.push_back({s.x0, 0, true});
    events.push_back({s.x1, 0, false});
  }
  for (const Span& s : b) {
    events.push_back({s.x0, 1, true});
    events.push_back({s.x1, 1, false});
  }
  std::sort(events.begin(), events.end(), [](const Event& p, const Event& q) { return p.x < q.x; });
  bool in[2] = {false, false};
  bool inside = false;
  i64 start = 0;
  for (std::size_t i = 0; i < events.size();) {
    const i64 x = events[i].x;
    for (; i < events.size() && events[i].x == x; ++i) in[events[i].which] = events[i].enter;
    const bool now = Apply(op, in[0], in[1]);
    if (now && !inside) start = x;
    if (!now && inside && x > start) out.push_back({Clamp(start + shift), Clamp(x + shift)});
    inside = now;
  }
}

}  // namespace

// The box test is the whole test for a rectangle. A combine node moves the point by (-ox, -oy)
// into its operands' coordinates, and a missing b counts as empty.
bool ShapeContains(const RegionShape& s, int x, int y) {
  if (!s.box.PtInRect(CPoint(x, y))) return false;
  switch (s.kind) {
    case ShapeKind::kRect: return true;
    case ShapeKind::kEllipse: return EllipseContains(s, x, y);
    case ShapeKind::kPolygon: return PolygonContains(s, x, y);
    case ShapeKind::kCombine: {
      const int lx = x - s.ox, ly = y - s.oy;
      const bool inA = ShapeContains(*s.a, lx, ly);
      const bool inB = s.b && ShapeContains(*s.b, lx, ly);
      return Apply(s.op, inA, inB);
    }
  }
  return false;
}

// Follows the same recursion as ShapeContains, row by row: a combine node asks its operands for
// row y - oy and shifts their spans by ox while merging them.
void RowSpans(const RegionShape& s, int y, std::vector<Span>& out) {
  out.clear();
  if (y < s.box.top || y >= s.box.bottom) return;
  switch (s.kind) {
    case ShapeKind::kRect:
      out.push_back({s.rect.left, s.rect.right});
      return;
    case ShapeKind::kEllipse:
      EllipseSpans(s, y, out);
      return;
    case ShapeKind::kPolygon:
      PolygonSpans(s, y, out);
      return;
    case ShapeKind::kCombine: {
      std::vector<Span> a, b;
      RowSpans(*s.a, y - s.oy, a);
      if (s.b) RowSpans(*s.b, y - s.oy, b);
      CombineSpans(s.op, a, b, s.ox, out);
      return;
    }
  }
}

CRect ShapeBounds(const RegionShape& s) { return s.box; }

// Builds one edge per non-horizontal side in doubled coordinates, closing the polygon from the
// last vertex back to the first. The box is the half-open vertex bounds. Fewer than three points,
// no non-horizontal side, or zero width or height give nullptr, which is an empty region.
ShapePtr MakePolygonShape(const CPoint* points, int count, int fillMode) {
  if (!points || count < 3) return nullptr;
  auto s = std::make_shared<RegionShape>();
  s->kind = ShapeKind::kPolygon;
  s->fillMode = fillMode;
  s->edges.reserve(static_cast<std::size_t>(count));
  int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (int i = 0; i < count; ++i) {
    const CPoint p = points[i], q = points[(i + 1) % count];
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    if (p.y == q.y) continue;
    Edge e;
    const bool down = q.y > p.y;
    // lo is the end with the smaller y, which keeps dy > 0; dir keeps the direction the polygon
    // ran, which the winding count needs.
    const CPoint lo = down ? p : q, hi = down ? q : p;
    e.x1 = 2 * static_cast<i64>(lo.x);
    e.y1 = 2 * static_cast<i64>(lo.y);
    e.dx = 2 * (static_cast<i64>(hi.x) - lo.x);
    e.dy = 2 * (static_cast<i64>(hi.y) - lo.y);
    e.y2 = e.y1 + e.dy;
    e.dir = down ? 1 : -1;
    s->edges.push_back(e);
  }
  // A pixel centre can only be inside when minX < x + 0.5 < maxX.
  if (s->edges.empty() || minX >= maxX || minY >= maxY) return nullptr;
  s->box = CRect(minX, minY, maxX, maxY);
  return s;
}

// Normalises reversed corners; an empty rectangle owns no pixel and gives nullptr. The box equals
// the rectangle because every inside centre lies within it.
ShapePtr MakeEllipseShape(const CRect& rect) {
  CRect r = rect;
  r.NormalizeRect();
  if (r.IsRectEmpty()) return nullptr;
  auto s = std::make_shared<RegionShape>();
  s->kind = ShapeKind::kEllipse;
  s->rect = r;
  s->box = r;
  return s;
}

namespace {

// Normalises first and then clamps each corner, so out-of-range rectangles shrink instead of
// failing, and the corners stay in order. An empty result gives nullptr.
ShapePtr MakeRectShape(CRect r) {
  r.NormalizeRect();
  r = CRect(Clamp(r.left), Clamp(r.top), Clamp(r.right), Clamp(r.bottom));
  if (r.IsRectEmpty()) return nullptr;
  auto s = std::make_shared<RegionShape>();
  s->kind = ShapeKind::kRect;
  s->rect = r;
  s->box = r;
  return s;
}

bool RectInLimit(const CRect& r) {
  return InLimit(r.left) && InLimit(r.right) && InLimit(r.top) && InLimit(r.bottom);
}

// The exact bounds of the pixels and whether they form one rectangle.
int Classify(const RegionShape& s, CRect* exact) {
  // Rectangles answer at once. Other shapes are scanned over every row of their box, so the cost
  // grows with box height. The result is SIMPLEREGION only when all non-empty rows are one
  // identical span with no empty row between them, and NULLREGION when no row has pixels.
  if (s.kind == ShapeKind::kRect) {
    if (exact) *exact = s.rect;
    return SIMPLEREGION;
  }
  CRect box;
  bool simple = true;
  Span first{0, 0};
  bool haveRow = false;
  bool gapSeen = false;
  std::vector<Span> spans;
  for (int y = s.box.top; y < s.box.bottom; ++y) {
    RowSpans(s, y, spans);
    if (spans.empty()) {
      // Once content has been seen, an empty row means any later content cannot form one
      // rectangle.
      if (haveRow) gapSeen = true;
      continue;
    }
    if (!haveRow) {
      first = spans.front();
      haveRow = true;
    } else if (gapSeen || spans.size() != 1 || !(spans.front() == first)) {
      simple = false;
    }
    if (spans.size() != 1) simple = false;
    // Spans are sorted, so the row's extent runs from the first span's start to the last span's
    // end.
    box.UnionRect(box, CRect(spans.front().x0, y, spans.back().x1, y + 1));
  }
  if (exact) *exact = box;
  if (!haveRow) return NULLREGION;
  return simple ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

}  // namespace gdi_detail

using namespace gdi_detail;

// A failed allocation returns before shape_ or created_ change, leaving the previous region
// intact. An empty rectangle still creates the region, as an empty one with a null shape.
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  try {
    shape_ = MakeRectShape(CRect(left, top, right, bottom));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  created_ = true;
  return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const CRect* rect) {
  if (!rect) return FALSE;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  const CRect r(left, top, right, bottom);
  // Out-of-range ellipses fail here, unlike rectangles, which MakeRectShape clamps.
  if (!RectInLimit(r)) return FALSE;
  try {
    shape_ = MakeEllipseShape(r);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  created_ = true;
  return TRUE;
}

BOOL CRgn::CreateEllipticRgnIndirect(const CRect* rect) {
  if (!rect) return FALSE;
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::CreatePolygonRgn(const CPoint* points, int count, int fillMode) {
  // A count of zero with a null array passes these checks and, like one or two points, creates an
  // empty region.
  if (count < 0 || (count > 0 && !points)) return FALSE;
  if (fillMode != ALTERNATE && fillMode != WINDING) return FALSE;
  // Every vertex is checked before anything is allocated.
  for (int i = 0; i < count; ++i) {
    if (!InLimit(points[i].x) || !InLimit(points[i].y)) return FALSE;
  }
  try {
    shape_ = MakePolygonShape(points, count, fillMode);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  created_ = true;
  return TRUE;
}

// Shape pointers are copied into locals before shape_ is replaced, which is why a or b may be this
// region. A combine node defers the operation to queries. Its box is the intersection for AND, a's
// box for DIFF, and the union for OR and XOR. Empty operands short-circuit: AND with an empty side
// or disjoint boxes is empty, DIFF returns a's shape when b is empty or cannot overlap, and OR or
// XOR with one empty side returns the other.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  // Relies on the modes being numbered consecutively from RGN_AND to RGN_COPY.
  if (mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  if (!a || !a->created_) return RGN_ERROR;
  if (mode != RGN_COPY && (!b || !b->created_)) return RGN_ERROR;
  ShapePtr sa = a->shape_;
  ShapePtr sb = mode == RGN_COPY ? nullptr : b->shape_;
  ShapePtr result;
  try {
    switch (mode) {
      case RGN_COPY: result = sa; break;
      case RGN_AND:
        if (sa && sb) {
          CRect box;
          if (box.IntersectRect(sa->box, sb->box)) {
            auto s = std::make_shared<RegionShape>();
            s->kind = ShapeKind::kCombine;
            s->op = mode;
            s->a = sa;
            s->b = sb;
            s->box = box;
            result = s;
          }
        }
        break;
      case RGN_DIFF:
        if (sa && sb) {
          CRect box;
          if (box.IntersectRect(sa->box, sb->box)) {
            auto s = std::make_shared<RegionShape>();
            s->kind = ShapeKind::kCombine;
            s->op = mode;
            s->a = sa;
            s->b = sb;
            s->box = sa->box;
            result = s;
          } else {
            result = sa;
          }
        } else {
          result = sa;
        }
        break;
      default:  // RGN_OR, RGN_XOR
        if (sa && sb) {
          auto s = std::make_shared<RegionShape>();
          s->kind = ShapeKind::kCombine;
          s->op = mode;
          s->a = sa;
          s->b = sb;
          s->box.UnionRect(sa->box, sb->box);
          result = s;
        } else {
          result = sa ? sa : sb;
        }
        break;
    }
  } catch (const std::bad_alloc&) {
    return RGN_ERROR;
  }
  shape_ = result;
  created_ = true;
  // The kind comes from scanning the result's pixels, not from its possibly loose box.
  return shape_ ? Classify(*shape_, nullptr) : NULLREGION;
}

// Checks the moved box against ±kRegionLimit in 64 bits, so an int overflow cannot pass the test.
// It then copies only the top node and shifts it. A combine node's operands stay shared and
// unshifted, and ox and oy carry the move. Polygon edge ends move by twice the offset because they
// are in doubled coordinates, while the edge lengths stay the same.
int CRgn::OffsetRgn(int dx, int dy) {
  if (!created_) return RGN_ERROR;
  if (!shape_) return NULLREGION;
  const CRect& box = shape_->box;
  CRect moved(box);
  const auto fits = [](std::int64_t v) { return v >= -kRegionLimit && v <= kRegionLimit; };
  if (!fits(static_cast<std::int64_t>(box.left) + dx) ||
      !fits(static_cast<std::int64_t>(box.right) + dx) ||
      !fits(static_cast<std::int64_t>(box.top) + dy) ||
      !fits(static_cast<std::int64_t>(box.bottom) + dy)) {
    return RGN_ERROR;
  }
  try {
    auto s = std::make_shared<RegionShape>(*shape_);
    s->box.OffsetRect(dx, dy);
    switch (s->kind) {
      case ShapeKind::kRect:
      case ShapeKind::kEllipse:
        s->rect.OffsetRect(dx, dy);
        break;
      case ShapeKind::kPolygon:
        for (Edge& e : s->edges) {
          e.x1 += 2 * static_cast<std::int64_t>(dx);
          e.y1 += 2 * static_cast<std::int64_t>(dy);
          e.y2 += 2 * static_cast<std::int64_t>(dy);
        }
        break;
      case ShapeKind::kCombine:
        s->ox += dx;
        s->oy += dy;
        break;
    }
    shape_ = s;
  } catch (const std::bad_alloc&) {
    return RGN_ERROR;
  }
  return Classify(*shape_, nullptr);
}

// The rectangle is emptied before any return, so callers get (0, 0, 0, 0) on error too. The box
// comes from Classify's row scan because a combine node's stored box can be larger than its
// pixels, as when two ellipses' boxes intersect.
int CRgn::GetRgnBox(CRect* rect) const {
  if (rect) rect->SetRectEmpty();
  if (!created_) return RGN_ERROR;
  if (!shape_) return NULLREGION;
  CRect box;
  const int kind = Classify(*shape_, &box);
  if (rect) *rect = box;
  return kind;
}

// Returns the region to the uncreated state; a second call returns FALSE.
BOOL CRgn::DeleteObject() {
  if (!created_) return FALSE;
  created_ = false;
  shape_.reset();
  return TRUE;
}

void CRgn::GetRowSpans(int y, std::vector<Span>& out) const {
  out.clear();
  if (shape_) RowSpans(*shape_, y, out);
}

namespace {

// Takes ownership of r on failure: a CRgn whose Create call failed is deleted and the caller gets
// nullptr, so every non-null handle from these functions is a created region.
HRGN Adopt(CRgn* r, BOOL ok) {
  if (!ok) {
    delete r;
    return nullptr;
  }
  return r;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // nothrow new turns an allocation failure into nullptr instead of an exception.
  CRgn* r = new (std::nothrow) CRgn;
  return r ? Adopt(r, r->CreateRectRgn(left, top, right, bottom)) : nullptr;
}

HRGN CreateRectRgnIndirect(const CRect* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  CRgn* r = new (std::nothrow) CRgn;
  return r ? Adopt(r, r->CreateEllipticRgn(left, top, right, bottom)) : nullptr;
}

HRGN CreatePolygonRgn(const CPoint* points, int count, int fillMode) {
  CRgn* r = new (std::nothrow) CRgn;
  return r ? Adopt(r, r->CreatePolygonRgn(points, count, fillMode)) : nullptr;
}

int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode) {
  return destination ? destination->CombineRgn(a, b, mode) : RGN_ERROR;
}

int OffsetRgn(HRGN region, int dx, int dy) { return region ? region->OffsetRgn(dx, dy) : RGN_ERROR; }

int GetRgnBox(HRGN region, CRect* rect) {
  if (!region) {
    if (rect) rect->SetRectEmpty();
    return RGN_ERROR;
  }
  return region->GetRgnBox(rect);
}

BOOL PtInRegion(HRGN region, int x, int y) { return region && region->PtInRegion(x, y); }

// Unlike CRgn::DeleteObject, this destroys the CRgn object itself, so the handle must not be used
// afterwards.
BOOL DeleteObject(HRGN region) {
  if (!region) return FALSE;
  delete region;
  return TRUE;
}

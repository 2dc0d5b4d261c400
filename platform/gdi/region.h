// Regions: sets of pixels built from rectangles, ellipses and polygons and
// combined with the set operations.
//
// Pixel rule. A region owns the integer pixel (x, y) when the pixel's centre
// (x + 0.5, y + 0.5) lies inside the shape:
// - rectangle (l, t, r, b): l <= x < r and t <= y < b (half-open; reversed
//   corners are normalised);
// - ellipse inscribed in the half-open rectangle (l, t, r, b): the centre lies
//   inside or on the ellipse with centre ((l + r) / 2, (t + b) / 2) and semi-axes
//   (r - l) / 2, (b - t) / 2, decided in exact integer arithmetic;
// - polygon: the centre is inside by the even-odd rule (ALTERNATE) or the
//   nonzero winding rule (WINDING). A centre lying exactly on an edge is
//   decided by a half-open crossing test: an edge counts when it crosses the
//   centre's row strictly to the right of the centre. So a centre on a left
//   edge is inside and one on a right edge is outside, and of two polygons
//   sharing an edge exactly one owns each pixel on it (a tiling leaves no gap
//   and no pixel owned twice). Degenerate polygons own nothing.
// Coordinates of ellipses and polygon vertices must lie within ±kRegionLimit
// (creation fails otherwise); rectangle coordinates are clamped to it.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_objects.h"

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Region kinds returned by CombineRgn, OffsetRgn and GetRgnBox.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr int kRegionLimit = 1 << 27;

namespace gdi_detail {

// A run of pixels [x0, x1) on one row.
struct Span {
  int x0;
  int x1;
  bool operator==(const Span&) const = default;
};

struct RegionShape;
using ShapePtr = std::shared_ptr<const RegionShape>;

// The pixels of one row of a shape, as sorted, disjoint, non-touching spans.
void RowSpans(const RegionShape& shape, int y, std::vector<Span>& out);
bool ShapeContains(const RegionShape& shape, int x, int y);
// Bounds that hold every pixel of the shape (exact for rectangles).
CRect ShapeBounds(const RegionShape& shape);

// Shapes the device context also fills; nullptr when they own no pixel or
// the coordinates are out of range.
ShapePtr MakePolygonShape(const CPoint* points, int count, int fillMode);
ShapePtr MakeEllipseShape(const CRect& rect);

}  // namespace gdi_detail

class CRgn : public CGdiObject {
 public:
  CRgn() : CGdiObject(Kind::kRegion) {}

  // Each Create function replaces what the region held before.
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const CRect* rect);
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  BOOL CreateEllipticRgnIndirect(const CRect* rect);
  // count >= 3 vertices (fewer give an empty region), fillMode ALTERNATE or
  // WINDING. Fails for a null array, a negative count, another fill mode or
  // vertices beyond ±kRegionLimit.
  BOOL CreatePolygonRgn(const CPoint* points, int count, int fillMode);

  // This region becomes a op b (RGN_COPY: a copy of a; b may then be null).
  // Either operand may be this region itself. Returns the kind of the result,
  // or RGN_ERROR (region unchanged) for a bad mode or an uncreated operand.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
  // Moves the region; RGN_ERROR when uncreated or when it would leave the
  // coordinate range.
  int OffsetRgn(int dx, int dy);
  int OffsetRgn(CPoint delta) { return OffsetRgn(delta.x, delta.y); }
  // The smallest rectangle holding every pixel of the region ((0, 0, 0, 0)
  // when empty); returns the region's kind, RGN_ERROR when uncreated.
  int GetRgnBox(CRect* rect) const;

  // Whether the region owns pixel (x, y). An uncreated region owns nothing.
  BOOL PtInRegion(int x, int y) const { return shape_ && gdi_detail::ShapeContains(*shape_, x, y); }
  BOOL PtInRegion(CPoint p) const { return PtInRegion(p.x, p.y); }

  bool IsCreated() const override { return created_; }
  BOOL DeleteObject() override;

  // The pixels of row y (for filling).
  void GetRowSpans(int y, std::vector<gdi_detail::Span>& out) const;

 private:
  bool created_ = false;
  gdi_detail::ShapePtr shape_;  // null while created means empty
};

// Handle-style calls, for code written against the plain functions. A region
// made by these is released with DeleteObject.
using HRGN = CRgn*;
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const CRect* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const CPoint* points, int count, int fillMode);
int CombineRgn(HRGN destination, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, CRect* rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL DeleteObject(HRGN region);

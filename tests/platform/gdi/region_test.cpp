/*
 * Checks the region code pixel by pixel. A pixel belongs to a region when its centre, at (x + 0.5,
 * y + 0.5), lies inside the shape, and ties on an edge are settled so that tiles sharing an edge
 * never both own a pixel. Rectangles and ellipses are checked against hand-worked tables and
 * closed formulas. Polygons in both fill modes are compared with the floating-point ray cast in
 * Classify, which skips centres lying on an edge. Further tests cover combining, offsetting, row
 * spans, bounding boxes and the handle-based free functions, including the RGN_ERROR, NULLREGION,
 * SIMPLEREGION and COMPLEXREGION results and regions left unchanged by refused calls.
 */
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

// ---- Independent references ----------------------------------------------------

// Distance-free even-odd and winding tests in floating point on the pixel
// centre; `onEdge` tells that the centre lies (nearly) on an edge, where the
// floating test is not trusted.
struct Reference {
  // Flips once per edge crossed by a ray from the centre towards larger x, so true means an odd
  // number of crossings.
  bool evenOdd = false;
  // Sum of signed crossings of that ray: +1 where the edge runs towards larger y, -1 where it runs
  // towards smaller y; nonzero means inside for the WINDING mode.
  int winding = 0;
  bool onEdge = false;
};

// Tests the centre of pixel (x, y) against the closed polygon, whose last vertex joins the first.
// Example: for the triangle (0,0),(4,0),(0,4) and pixel (1,1), the centre (1.5,1.5) is crossed to
// its right only by the edge from (4,0) to (0,4), at x = 2.5, giving evenOdd true and winding +1.
Reference Classify(const std::vector<CPoint>& poly, int x, int y) {
  const double px = x + 0.5, py = y + 0.5;
  Reference r;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double x1 = poly[i].x, y1 = poly[i].y;
    const double x2 = poly[(i + 1) % n].x, y2 = poly[(i + 1) % n].y;
    // On the segment?
    const double cross = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
    // A near-zero cross product only says the centre is on the edge's line; the bounding-box
    // check, with the same slack, keeps it on the segment itself.
    if (std::abs(cross) < 1e-9 && px >= std::min(x1, x2) - 1e-9 && px <= std::max(x1, x2) + 1e-9 &&
        py >= std::min(y1, y2) - 1e-9 && py <= std::max(y1, y2) + 1e-9) {
      r.onEdge = true;
    }
    // An edge counts only when its ends lie on opposite sides of py, so horizontal edges never
    // count, and y2 - y1 below is never zero.
    if ((y1 > py) != (y2 > py)) {
      const double xc = x1 + (py - y1) * (x2 - x1) / (y2 - y1);
      if (xc > px) {
        r.evenOdd = !r.evenOdd;
        r.winding += y2 > y1 ? 1 : -1;
      }
    }
  }
  return r;
}

// Returns the pointer from the free CreatePolygonRgn, or nullptr on failure; the tests release it
// with DeleteObject.
CRgn* Poly(const std::vector<CPoint>& p, int mode = ALTERNATE) {
  return CreatePolygonRgn(p.data(), static_cast<int>(p.size()), mode);
}

// ---- Rectangles and empty regions --------------------------------------------

TEST(GdiRegion, RectangleIsHalfOpen) {
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{2, 3, true},   {5, 3, true},  {6, 3, false}, {1, 3, false}, {2, 2, false},
               {2, 7, true},   {2, 8, false}, {5, 7, true},  {6, 8, false}};
  // Both corner orders must give the same pixels and box: columns 2 to 5 and rows 3 to 7, with the
  // right and bottom edges excluded.
  for (const CRect& r : {CRect(2, 3, 6, 8), CRect(6, 8, 2, 3)}) {  // reversed corners too
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgnIndirect(&r));
    for (const Case& c : cases) EXPECT_EQ(rgn.PtInRegion(c.x, c.y) != 0, c.in) << c.x << "," << c.y;
    CRect box;
    EXPECT_EQ(rgn.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(2, 3, 6, 8));
  }
}

TEST(GdiRegion, EmptyRegionsOwnNothing) {
  CRgn uncreated;
  // An uncreated region contains no point, and GetRgnBox reports RGN_ERROR while still clearing
  // the box it was given.
  EXPECT_FALSE(uncreated.PtInRegion(0, 0));
  CRect box(1, 2, 3, 4);
  EXPECT_EQ(uncreated.GetRgnBox(&box), RGN_ERROR);
  EXPECT_EQ(box, CRect());
  // Degenerate shapes still create a region, but one that owns no pixel and reports NULLREGION
  // with an empty box: a zero-width rectangle, an all-zero one, a zero-width ellipse and three
  // collinear points.
  CRgn rects[4];
  rects[0].CreateRectRgn(5, 5, 5, 10);
  rects[1].CreateRectRgn(0, 0, 0, 0);
  rects[2].CreateEllipticRgn(3, 3, 3, 9);
  const CPoint line[] = {{0, 0}, {4, 4}, {8, 8}};  // zero area
  rects[3].CreatePolygonRgn(line, 3, ALTERNATE);
  for (CRgn& r : rects) {
    EXPECT_TRUE(r.IsCreated());
    for (int y = -1; y < 12; ++y)
      for (int x = -1; x < 12; ++x) EXPECT_FALSE(r.PtInRegion(x, y));
    EXPECT_EQ(r.GetRgnBox(&box), NULLREGION);
    EXPECT_EQ(box, CRect());
  }
  // The free function accepts a null pointer and answers false.
  EXPECT_FALSE(PtInRegion(nullptr, 0, 0));
}

// ---- Polygons --------------------------------------------------------------------

TEST(GdiRegion, TriangleByHand) {
  CRgn* rgn = Poly({{0, 0}, {4, 0}, {0, 4}});
  ASSERT_NE(rgn, nullptr);
  // Centres with x + y + 1 < 4; those on the hypotenuse (x + y = 3) lie on a right edge.
  for (int y = -1; y < 6; ++y)
    for (int x = -1; x < 6; ++x)
      EXPECT_EQ(PtInRegion(rgn, x, y) != 0, x >= 0 && y >= 0 && x + y <= 2) << x << "," << y;
  CRect box;
  // COMPLEXREGION because the rows differ in width; the box ends at 3 since the widest row holds
  // pixels 0 to 2.
  EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
  EXPECT_EQ(box, CRect(0, 0, 3, 3));
  EXPECT_TRUE(DeleteObject(rgn));
}

TEST(GdiRegion, AxisAlignedPolygonEqualsRectangle) {
  // The pixel-centre rule gives a polygon on integer corners exactly the half-open rectangle:
  // columns -3 to 3 and rows 2 to 5.
  CRgn* poly = Poly({{-3, 2}, {4, 2}, {4, 6}, {-3, 6}});
  CRgn rect;
  rect.CreateRectRgn(-3, 2, 4, 6);
  for (int y = 0; y < 8; ++y)
    for (int x = -5; x < 6; ++x) EXPECT_EQ(poly->PtInRegion(x, y), rect.PtInRegion(x, y));
  DeleteObject(poly);
}

// Builds a self-intersecting five-point star by visiting every second vertex of a regular
// pentagon, starting at the top, with coordinates rounded to integers.
std::vector<CPoint> Pentagram(int cx, int cy, int radius) {
  std::vector<CPoint> star;
  for (int k = 0; k < 5; ++k) {
    const double a = -std::numbers::pi / 2 + (k * 2 % 5) * 2 * std::numbers::pi / 5;  // vertices 0, 2, 4, 1, 3
    star.push_back(CPoint(cx + static_cast<int>(std::lround(radius * std::cos(a))),
                          cy + static_cast<int>(std::lround(radius * std::sin(a)))));
  }
  return star;
}

TEST(GdiRegion, AlternateAndWindingOnAPentagram) {
  const std::vector<CPoint> star = Pentagram(50, 50, 45);
  CRgn* alt = Poly(star, ALTERNATE);
  CRgn* wind = Poly(star, WINDING);
  ASSERT_TRUE(alt && wind);
  // The ray from the inner pentagon crosses two star edges running the same way, so even-odd
  // leaves the pentagon out while winding fills it.
  EXPECT_FALSE(alt->PtInRegion(50, 52));  // the inner pentagon
  EXPECT_TRUE(wind->PtInRegion(50, 52));
  // The top vertex rounds to (50, 5), so (50, 12) lies in the top arm, which both modes fill.
  EXPECT_TRUE(alt->PtInRegion(50, 12));  // near the top point
  EXPECT_TRUE(wind->PtInRegion(50, 12));
  int compared = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const Reference r = Classify(star, x, y);
      // Centres on an edge are skipped because the floating-point test cannot settle them.
      if (r.onEdge) continue;
      ++compared;
      ASSERT_EQ(alt->PtInRegion(x, y) != 0, r.evenOdd) << x << "," << y;
      ASSERT_EQ(wind->PtInRegion(x, y) != 0, r.winding != 0) << x << "," << y;
    }
  // Guards against a vacuous pass: at least 9000 of the 10000 pixels must be off every edge.
  EXPECT_GT(compared, 9000);
  DeleteObject(alt);
  DeleteObject(wind);
}

TEST(GdiRegion, RandomPolygonsMatchTheReference) {
  // A fixed seed gives the same polygons on each run, so a failure can be reproduced from the
  // printed polygon number.
  std::srand(11);
  for (int n = 0; n < 60; ++n) {
    std::vector<CPoint> p;
    // The polygons have 3 to 7 vertices with coordinates from -10 to 39, and may cross themselves
    // or repeat a vertex; the scan from -12 to 41 covers them with a margin.
    const int count = 3 + std::rand() % 5;
    for (int i = 0; i < count; ++i) p.push_back(CPoint(std::rand() % 50 - 10, std::rand() % 50 - 10));
    for (int mode : {ALTERNATE, WINDING}) {
      CRgn rgn;
      ASSERT_TRUE(rgn.CreatePolygonRgn(p.data(), count, mode));
      for (int y = -12; y < 42; ++y)
        for (int x = -12; x < 42; ++x) {
          const Reference r = Classify(p, x, y);
          if (r.onEdge) continue;
          ASSERT_EQ(rgn.PtInRegion(x, y) != 0, mode == ALTERNATE ? r.evenOdd : r.winding != 0)
              << n << " " << x << "," << y;
        }
    }
  }
}

// Every pixel of the covered area lies in exactly one tile.
void ExpectExactCover(const std::vector<std::vector<CPoint>>& tiles, const CRect& area) {
  std::vector<CRgn*> regions;
  for (const auto& t : tiles) {
    regions.push_back(Poly(t));
    ASSERT_NE(regions.back(), nullptr);
  }
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      int owners = 0;
      for (CRgn* r : regions) owners += r->PtInRegion(x, y) ? 1 : 0;
      // Zero owners means a gap between tiles and two or more means an overlap, so every shared
      // edge and vertex must go to exactly one side.
      ASSERT_EQ(owners, 1) << x << "," << y;
    }
  for (CRgn* r : regions) DeleteObject(r);
}

TEST(GdiRegion, SharedEdgesBelongToExactlyOnePolygon) {
  // Two triangles splitting a square along either diagonal.
  ExpectExactCover({{{0, 0}, {10, 0}, {10, 10}}, {{0, 0}, {10, 10}, {0, 10}}}, CRect(0, 0, 10, 10));
  ExpectExactCover({{{10, 0}, {0, 10}, {0, 0}}, {{10, 0}, {10, 10}, {0, 10}}}, CRect(0, 0, 10, 10));
  // Two rectangles sharing a vertical edge, and two sharing a horizontal one.
  ExpectExactCover({{{0, 0}, {5, 0}, {5, 8}, {0, 8}}, {{5, 0}, {9, 0}, {9, 8}, {5, 8}}},
                   CRect(0, 0, 9, 8));
  ExpectExactCover({{{0, 0}, {9, 0}, {9, 3}, {0, 3}}, {{0, 3}, {9, 3}, {9, 8}, {0, 8}}},
                   CRect(0, 0, 9, 8));
  // A pyramid block: four triangles around an apex, also with the apex on the block's edge.
  for (CPoint apex : {CPoint(4, 3), CPoint(0, 3), CPoint(7, 7)}) {
    // With apex (0, 3) the left triangle collapses onto the block's edge, and with (7, 7) two
    // triangles collapse; a zero-area tile must own nothing while the others still cover every
    // pixel.
    ExpectExactCover({{{0, 0}, {7, 0}, apex},
                      {{7, 0}, {7, 7}, apex},
                      {{7, 7}, {0, 7}, apex},
                      {{0, 7}, {0, 0}, apex}},
                     CRect(0, 0, 7, 7));
  }
}

TEST(GdiRegion, HexagonLatticeTilesThePlane) {
  // Hexagons 2a = 12 wide and 4h = 16 tall; rows are 3h = 12 apart and odd rows shift by a, so
  // neighbouring hexagons share slanted and vertical edges.
  const int a = 6, h = 4;
  std::vector<std::vector<CPoint>> tiles;
  // Indices -1 to 5 place tile centres from -12 to 66 across and from -12 to 60 down, beyond the
  // tested 48 × 48 square on every side.
  for (int j = -1; j <= 5; ++j)
    for (int i = -1; i <= 5; ++i) {
      const int cx = 2 * a * i + ((j & 1) ? a : 0), cy = 3 * h * j;
      tiles.push_back({{cx, cy - 2 * h}, {cx + a, cy - h}, {cx + a, cy + h},
                       {cx, cy + 2 * h}, {cx - a, cy + h}, {cx - a, cy - h}});
    }
  ExpectExactCover(tiles, CRect(0, 0, 48, 48));
}

TEST(GdiRegion, JitteredQuadrilateralsTileThePlane) {
  std::srand(5);
  // Each grid point moves by -3 to 3 from its 10-step position, so the outer points stay within 3
  // of 0 and of 60, and the tested square from 4 to 55 lies wholly inside the mesh.
  const int n = 7, s = 10;
  CPoint grid[n][n];
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      grid[j][i] = CPoint(i * s + std::rand() % 7 - 3, j * s + std::rand() % 7 - 3);
  std::vector<std::vector<CPoint>> quads, triangles;
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      quads.push_back({grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i]});
      // Both triangles split the cell along the same diagonal, from grid[j][i] to grid[j + 1][i +
      // 1].
      triangles.push_back({grid[j][i], grid[j][i + 1], grid[j + 1][i + 1]});
      triangles.push_back({grid[j][i], grid[j + 1][i + 1], grid[j + 1][i]});
    }
  ExpectExactCover(quads, CRect(4, 4, 56, 56));
  ExpectExactCover(triangles, CRect(4, 4, 56, 56));
}

TEST(GdiRegion, BadPolygonArgumentsFail) {
  const CPoint tri[] = {{0, 0}, {4, 0}, {0, 4}};
  const CPoint far[] = {{0, 0}, {kRegionLimit + 1, 0}, {0, 4}};
  CRgn rgn;
  // Fill mode 0, a null vertex array, a negative count and a vertex past kRegionLimit each fail
  // and leave the region uncreated.
  EXPECT_FALSE(rgn.CreatePolygonRgn(tri, 3, 0));
  EXPECT_FALSE(rgn.CreatePolygonRgn(nullptr, 3, ALTERNATE));
  EXPECT_FALSE(rgn.CreatePolygonRgn(tri, -1, ALTERNATE));
  EXPECT_FALSE(rgn.CreatePolygonRgn(far, 3, ALTERNATE));
  EXPECT_FALSE(rgn.IsCreated());
  EXPECT_EQ(CreatePolygonRgn(far, 3, ALTERNATE), nullptr);
  EXPECT_TRUE(rgn.CreatePolygonRgn(tri, 2, ALTERNATE));  // too few vertices: empty
  EXPECT_FALSE(rgn.PtInRegion(0, 0));
  // Vertices far beyond any picture, but within range, are fine.
  const CPoint big[] = {{-100000, -100000}, {100000, -100000}, {0, 100000}};
  EXPECT_TRUE(rgn.CreatePolygonRgn(big, 3, ALTERNATE));
  EXPECT_TRUE(rgn.PtInRegion(0, 0));
  // The left edge passes x = -99999.25 at this centre's height, so the centre (-99998.5, -99998.5)
  // lies just inside it, while (100000, -99999) lies beyond the right edge.
  EXPECT_TRUE(rgn.PtInRegion(-99999, -99999));
  EXPECT_FALSE(rgn.PtInRegion(100000, -99999));
}

// ---- Ellipses ---------------------------------------------------------------------

TEST(GdiRegion, EllipseByHandAndByFormula) {
  CRgn e;
  e.CreateEllipticRgn(0, 0, 4, 4);  // a 4 × 4 circle: all but the corners
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(e.PtInRegion(x, y) != 0, !((x == 0 || x == 3) && (y == 0 || y == 3)));
  // A reversed rectangle is included too; the reference normalizes it and expects the region to
  // give the same pixels.
  for (const CRect& r : {CRect(1, 2, 12, 9), CRect(-7, -3, 8, 20), CRect(10, 10, 2, 4)}) {
    CRgn rgn;
    rgn.CreateEllipticRgnIndirect(&r);
    CRect n = r;
    n.NormalizeRect();
    const double cx = (n.left + n.right) / 2.0, cy = (n.top + n.bottom) / 2.0;
    const double a = n.Width() / 2.0, b = n.Height() / 2.0;
    for (int y = n.top - 2; y < n.bottom + 2; ++y)
      for (int x = n.left - 2; x < n.right + 2; ++x) {
        // A pixel is inside when its centre, scaled so the ellipse becomes the unit circle, lies
        // on or within that circle. Example: in the 4 × 4 circle, pixel (0, 0) gives u = v = -0.75
        // and a sum of 1.125, so it is outside, while (1, 0) gives 0.0625 + 0.5625 = 0.625, so it
        // is inside.
        const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
        EXPECT_EQ(rgn.PtInRegion(x, y) != 0, u * u + v * v <= 1 + 1e-12) << x << "," << y;
      }
  }
}

// ---- Combining, moving, bounds ---------------------------------------------------

TEST(GdiRegion, CombineOperations) {
  // a and b overlap in the square covering 3 to 5 in both axes.
  CRgn a, b;
  a.CreateRectRgn(0, 0, 6, 6);
  b.CreateRectRgn(3, 3, 9, 9);
  struct Case {
    int mode;
    int kind;
    CRect box;
  } cases[] = {{RGN_AND, SIMPLEREGION, CRect(3, 3, 6, 6)},
               {RGN_OR, COMPLEXREGION, CRect(0, 0, 9, 9)},
               {RGN_XOR, COMPLEXREGION, CRect(0, 0, 9, 9)},
               {RGN_DIFF, COMPLEXREGION, CRect(0, 0, 6, 6)},
               {RGN_COPY, SIMPLEREGION, CRect(0, 0, 6, 6)}};
  // RGN_DIFF keeps a's box because removing the corner leaves a's top and left parts; RGN_COPY
  // ignores b.
  for (const Case& c : cases) {
    CRgn r;
    EXPECT_EQ(r.CombineRgn(&a, &b, c.mode), c.kind) << c.mode;
    CRect box;
    EXPECT_EQ(r.GetRgnBox(&box), c.kind);
    EXPECT_EQ(box, c.box) << c.mode;
    for (int y = -1; y < 10; ++y)
      for (int x = -1; x < 10; ++x) {
        const bool ia = x >= 0 && x < 6 && y >= 0 && y < 6, ib = x >= 3 && x < 9 && y >= 3 && y < 9;
        const bool want = c.mode == RGN_AND ? ia && ib
                          : c.mode == RGN_OR ? ia || ib
                          : c.mode == RGN_XOR ? ia != ib
                          : c.mode == RGN_DIFF ? ia && !ib
                                               : ia;
        EXPECT_EQ(r.PtInRegion(x, y) != 0, want) << c.mode << " " << x << "," << y;
      }
  }
  CRgn far, r;
  far.CreateRectRgn(20, 20, 30, 30);
  // The operands are disjoint, so their intersection is empty and subtracting far leaves a whole.
  EXPECT_EQ(r.CombineRgn(&a, &far, RGN_AND), NULLREGION);
  EXPECT_EQ(r.CombineRgn(&a, &far, RGN_DIFF), SIMPLEREGION);
  // Two halves joined make one rectangle again.
  CRgn left, right;
  left.CreateRectRgn(0, 0, 3, 4);
  right.CreateRectRgn(3, 0, 7, 4);
  // Two touching rectangles of equal height are merged into one, which gives SIMPLEREGION.
  EXPECT_EQ(r.CombineRgn(&left, &right, RGN_OR), SIMPLEREGION);
  // The destination may be an operand.
  EXPECT_EQ(a.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(a.PtInRegion(8, 8));
  EXPECT_TRUE(a.PtInRegion(0, 0));
  // Bad requests leave the region alone.
  CRgn uncreated;
  // An uncreated operand or an unknown mode gives RGN_ERROR, and r keeps the union of left and
  // right, columns 0 to 6, so (6, 0) stays inside.
  EXPECT_EQ(r.CombineRgn(&a, &uncreated, RGN_OR), RGN_ERROR);
  EXPECT_EQ(r.CombineRgn(&a, &b, 9), RGN_ERROR);
  EXPECT_TRUE(r.PtInRegion(6, 0));
}

TEST(GdiRegion, CombinedShapesAndOffsets) {
  CRgn tri, ell, combined;
  const CPoint t[] = {{0, 0}, {20, 0}, {0, 20}};
  tri.CreatePolygonRgn(t, 3, ALTERNATE);
  ell.CreateEllipticRgn(5, 5, 25, 25);
  combined.CombineRgn(&tri, &ell, RGN_XOR);
  CRgn moved[3];
  // The copies are moved while the originals stay put for comparison.
  moved[0].CopyRgn(&tri);
  moved[1].CopyRgn(&ell);
  moved[2].CopyRgn(&combined);
  const CRgn* originals[3] = {&tri, &ell, &combined};
  for (int i = 0; i < 3; ++i) {
    // After a move of (-7, 4), pixel (x, y) of the copy must match the original at (x + 7, y - 4).
    EXPECT_NE(moved[i].OffsetRgn(-7, 4), RGN_ERROR);
    for (int y = -5; y < 35; ++y)
      for (int x = -10; x < 30; ++x)
        ASSERT_EQ(moved[i].PtInRegion(x, y), originals[i]->PtInRegion(x + 7, y - 4)) << i;
    CRect box, moved_box;
    originals[i]->GetRgnBox(&box);
    moved[i].GetRgnBox(&moved_box);
    box.OffsetRect(-7, 4);
    EXPECT_EQ(moved_box, box);
  }
  // The spans of each row agree with the point test.
  for (const CRgn* r : {&tri, &ell, &combined, &moved[2]}) {
    std::vector<gdi_detail::Span> spans;
    for (int y = -5; y < 35; ++y) {
      // GetRowSpans fills half-open column spans [x0, x1) for row y; their union must match
      // PtInRegion across the whole scan.
      r->GetRowSpans(y, spans);
      for (int x = -10; x < 30; ++x) {
        bool inSpan = false;
        for (const auto& s : spans) inSpan = inSpan || (x >= s.x0 && x < s.x1);
        ASSERT_EQ(inSpan, r->PtInRegion(x, y) != 0) << x << "," << y;
      }
    }
  }
  CRgn uncreated;
  EXPECT_EQ(uncreated.OffsetRgn(1, 1), RGN_ERROR);
  CRgn edge;
  edge.CreateRectRgn(0, 0, 4, 4);
  // An offset of kRegionLimit is refused, and the region stays where it was, as (0, 0) shows.
  EXPECT_EQ(edge.OffsetRgn(kRegionLimit, 0), RGN_ERROR);
  EXPECT_TRUE(edge.PtInRegion(0, 0));
}

TEST(GdiRegion, HandleCallsCreateTestAndDelete) {
  HRGN r = CreateRectRgn(0, 0, 2, 2);
  HRGN e = CreateEllipticRgn(0, 0, 4, 4);
  ASSERT_TRUE(r && e);
  // The destination is also the first operand; the union of the 2 × 2 square and the 4 × 4 circle
  // takes in (3, 1), whose centre (3.5, 1.5) lies inside the circle.
  EXPECT_EQ(CombineRgn(r, r, e, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  EXPECT_TRUE(PtInRegion(r, 3, 1));
  // After a move of (1, 1) the circle's box, 0 to 4, becomes 1 to 5, and (0, 0) is outside.
  EXPECT_EQ(OffsetRgn(r, 1, 1), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(r, 0, 0));
  CRect box;
  EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
  EXPECT_EQ(box, CRect(1, 1, 5, 5));
  EXPECT_TRUE(DeleteObject(r));
  EXPECT_TRUE(DeleteObject(e));
  // Null handles are refused: DeleteObject returns false and CombineRgn returns RGN_ERROR.
  EXPECT_FALSE(DeleteObject(static_cast<HRGN>(nullptr)));
  EXPECT_EQ(CombineRgn(nullptr, nullptr, nullptr, RGN_OR), RGN_ERROR);
}

}  // namespace

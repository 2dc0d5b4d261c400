// The tile routines against a reference built the slow way: the lattice
// point by point from band to band, one system region per tile and a region
// test per pixel. The routines compute rows directly; the bytes must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "effects/lattice.h"
#include "effects/tiles.h"
#include "image/zn_image.h"
#include "platform/base/crt_random.h"
#include "platform/gdi/region.h"
#include "support/bmp_pixels.h"
#include "support/patterned_image.h"

namespace {

using lumareth::effects::PolygonRows;
using lumareth::effects::TriangleLattice;

// ---- The reference lattice, band by band as the definition builds it --------------------------
struct RefLattice {
  // s is the side, h the band height, half the half side and y0 the row of band 0's lower points.
  // n counts point columns from −s in steps of s while below the width, R counts bands from −s in
  // steps of h while below the height, and P is n plus extra. Example: side 10 on 100 × 80 gives h
  // 8, n 11 (−10 … 90) and R 12 (−10, −2, … 78).
  int s, h, half, y0, n, R, P;
  std::vector<std::vector<CPoint>> A, B, C;

  RefLattice(int side, int width, int height, int extra, int bands) {
    s = side;
    h = static_cast<int>(0.87 * s);
    half = s / 2;
    // Truncation goes toward zero: side 10 gives 8.7 − 10 = −1.3 → −1, side 5 gives −0.65 → 0 and
    // side 20 gives −2.6 → −2.
    y0 = static_cast<int>(0.87 * s - s);
    n = 0;
    for (int v = -s; v < width; v += s) ++n;
    R = 0;
    for (int v = -s; v < height; v += h) ++R;
    P = n + extra;
    // bands adds extra rows past R, so tiles that reach one or two bands below can index A[M + 1]
    // or A[M + 2].
    const int count = R + bands;
    A.assign(count, std::vector<CPoint>(P));
    B = A;
    C = A;
    // In band 0, A runs along row −s every s from −s. C sits half a side right at row y0. Each B
    // is the previous C, and the first B is made up at −s − half.
    for (int i = 0; i < P; ++i) {
      A[0][i] = CPoint(-s + i * s, -s);
      C[0][i] = CPoint(-s + half + i * s, y0);
      B[0][i] = i == 0 ? CPoint(-s - half, y0) : C[0][i - 1];
    }
    for (int M = 1; M < count; ++M) {
      // A band's upper points come from the band above: its C points after an odd band step, its B
      // points after an even one. This shifts the rows half a side left and right in turn.
      for (int i = 0; i < P; ++i) A[M][i] = M % 2 == 1 ? C[M - 1][i] : B[M - 1][i];
      // B and C lie one band height below A, half a side either side. After the first column, B
      // repeats the previous C and C steps one side to the right.
      B[M][0] = CPoint(A[M][0].x - half, A[M][0].y + h);
      C[M][0] = CPoint(A[M][0].x + half, A[M][0].y + h);
      for (int i = 1; i < P; ++i) {
        B[M][i] = C[M][i - 1];
        C[M][i] = CPoint(C[M][i - 1].x + s, C[M][i - 1].y);
      }
    }
  }
};

struct RefTile {
  std::vector<CPoint> v;
  // The bounding box to scan, taken from the vertices, is inclusive on all four sides.
  int x0, x1, y0, y1;  // inclusive
};

// Kind 0 gives triangles, kind 1 rhombuses and anything else hexagons, as vertex lists in the
// order the regions are made.
std::vector<RefTile> RefTiles(const RefLattice& L, int kind) {
  std::vector<RefTile> tiles;
  if (kind == 0) {
    for (int M = 0; M < L.R; ++M)
      for (int i = 0; i <= L.P - 2; ++i) {
        // Two triangles per band and point. One has apex A over base B–C. The other, upside down,
        // has base A[i]–A[i+1] over C. Points go up to P − 2 because the second triangle uses i +
        // 1.
        tiles.push_back({{L.A[M][i], L.B[M][i], L.C[M][i]}, L.B[M][i].x, L.C[M][i].x, L.A[M][i].y, L.B[M][i].y});
        tiles.push_back(
            {{L.A[M][i], L.A[M][i + 1], L.C[M][i]}, L.A[M][i].x, L.A[M][i + 1].x, L.A[M][i].y, L.C[M][i].y});
      }
  } else if (kind == 1) {
    for (int M = 0; M < L.R; M += 2)
      for (int i = 1; i <= L.P - 2; ++i) {
        // Even bands start at point 1 and close the rhombus with the next band's C one point to
        // the left. Odd bands below start at point 0 and use the C at the same point.
        const CPoint T = L.C[M + 1][i - 1];
        tiles.push_back({{L.A[M][i], L.B[M][i], T, L.C[M][i]}, L.B[M][i].x, L.C[M][i].x, L.A[M][i].y, T.y});
      }
    for (int M = 1; M < L.R; M += 2)
      for (int i = 0; i <= L.P - 2; ++i) {
        const CPoint T = L.C[M + 1][i];
        tiles.push_back({{L.A[M][i], L.B[M][i], T, L.C[M][i]}, L.B[M][i].x, L.C[M][i].x, L.A[M][i].y, T.y});
      }
  } else {
    const auto hex = [&](int M, int i) {
      // A hexagon spans two bands, closing through A two bands down at i and i + 1. Cells step
      // three points along, and odd bands start one point in so the cells interlock.
      tiles.push_back({{L.A[M][i], L.B[M][i], L.A[M + 2][i], L.A[M + 2][i + 1], L.C[M][i + 1], L.A[M][i + 1]},
                       L.B[M][i].x, L.C[M][i + 1].x, L.A[M][i].y, L.A[M + 2][i].y});
    };
    for (int M = 0; M < L.R; M += 2)
      for (int i = 0; i < L.P - 2; i += 3) hex(M, i);
    if (L.R > 1)
      for (int M = 1; M < L.R; M += 2)
        for (int i = 1; i < L.P - 2; i += 3) hex(M, i);
  }
  return tiles;
}

// Calls fn(x, row) for the pixels of the tile's range inside the picture
// that its region holds.
void ForRegionPixels(const RefTile& t, int w, int h, const std::function<void(int, int)>& fn) {
  CRgn region;
  region.CreatePolygonRgn(t.v.data(), static_cast<int>(t.v.size()), ALTERNATE);
  for (int y = t.y0; y <= t.y1; ++y)
    for (int x = t.x0; x <= t.x1; ++x)
      if (x >= 0 && x < w && y >= 0 && y < h && region.PtInRegion(x, y)) fn(x, y);
}

// The polygon tiling the slow way.
std::vector<BYTE> ReferencePolygonTiles(const CZnImage& source, int side, int kind) {
  // Two extra points and two extra bands keep every index of RefTiles in range.
  const RefLattice L(side, source.width, source.height, 2, 2);
  // Starts from a copy of the source, so pixels that no tile covers keep their value.
  std::vector<BYTE> out = Plane(source);
  const int w = source.width, h = source.height;
  for (const RefTile& t : RefTiles(L, kind)) {
    // 64-bit sums. Each channel's mean is the truncated quotient.
    std::int64_t sum[3] = {0, 0, 0}, count = 0;
    ForRegionPixels(t, w, h, [&](int x, int y) {
      const BYTE* p = PixelAt(source.pixels, w, x, y);
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++count;
    });
    // A tile wholly outside the picture has no pixels and is skipped, which avoids dividing by
    // zero.
    if (count == 0) continue;
    ForRegionPixels(t, w, h, [&](int x, int y) {
      // Uses the same byte offset as the source pixel, so out keeps the source layout and stride.
      BYTE* p = out.data() + (PixelAt(source.pixels, w, x, y) - source.pixels);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<BYTE>(sum[k] / count);
    });
  }
  return out;
}

// ---- The lattice --------------------------------------------------------------------------------

TEST(TileLattice, ConstantsOfTheWorkedSides) {
  struct Case {
    int side, h, y0, half;
  };
  // Each case follows the formulas: side 5 gives h = (int)4.35 = 4, y0 = (int)−0.65 = 0, half 2.
  // Side 100 gives 87, (int)−13 = −13, 50.
  for (const Case c : {Case{5, 4, 0, 2}, Case{10, 8, -1, 5}, Case{20, 17, -2, 10}, Case{100, 87, -13, 50}}) {
    SCOPED_TRACE(c.side);
    const TriangleLattice l(c.side, 100, 80);
    EXPECT_EQ(l.BandHeight(), c.h);
    EXPECT_EQ(l.FirstBase(), c.y0);
    EXPECT_EQ(l.Half(), c.half);
  }
  // Side 10 on 100 x 80: 11 point columns, 12 bands.
  const TriangleLattice ten(10, 100, 80);
  EXPECT_EQ(ten.ColumnCount(), 11);
  EXPECT_EQ(ten.RowCount(), 12);
  // Hexagons of side 20 on a width of 100 have 6 columns (8 points), 101 gives 7.
  EXPECT_EQ(TriangleLattice(20, 100, 60).ColumnCount(), 6);
  EXPECT_EQ(TriangleLattice(20, 101, 60).ColumnCount(), 7);
}

TEST(TileLattice, PointsFollowTheBandByBandDefinition) {
  for (int side : {5, 7, 20, 33}) {
    SCOPED_TRACE(side);
    // The lattice must match the reference for all R + 2 bands and three extra points.
    const RefLattice ref(side, 64, 64, 3, 2);
    const TriangleLattice l(side, 64, 64);
    for (int M = 0; M < ref.R + 2; ++M)
      for (int i = 0; i < ref.P; ++i) {
        EXPECT_EQ(l.A(M, i), ref.A[M][i]) << M << " " << i;
        EXPECT_EQ(l.B(M, i), ref.B[M][i]) << M << " " << i;
        EXPECT_EQ(l.C(M, i), ref.C[M][i]) << M << " " << i;
      }
  }
}

TEST(TileLattice, HexagonCellOfTheWorkedExample) {
  // Spacing 20: cell (band 0, point 0) and cell (band 1, point 1).
  const TriangleLattice l(20, 100, 60);
  const auto cell00 = lumareth::effects::HexagonTile(l, 0, 0);
  // Traced on the reference: A[0][0] = (−20, −20) and B[0][0] = (−30, −2). A[2][0] = B[1][0] =
  // (−10 − 10, −2 + 17) = (−20, 15).
  const CPoint expected00[6] = {{-20, -20}, {-30, -2}, {-20, 15}, {0, 15}, {10, -2}, {0, -20}};
  const auto cell11 = lumareth::effects::HexagonTile(l, 1, 1);
  const CPoint expected11[6] = {{10, -2}, {0, 15}, {10, 32}, {30, 32}, {40, 15}, {30, -2}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(cell00.v[k], expected00[k]);
    EXPECT_EQ(cell11.v[k], expected11[k]);
  }
}

// ---- Polygon rows against the system region ------------------------------------------------------

TEST(PolygonRowsTest, OwnsExactlyThePixelsTheRegionOwns) {
  // The fixed seed makes the 200 random polygons repeatable. Vertex counts cycle through 3 to 6
  // and coordinates lie in −10 … 29. The scan window −12 … 31 adds a margin of pixels outside.
  CrtSrand(7);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 3 + trial % 4;
    std::vector<CPoint> v;
    for (int k = 0; k < n; ++k) v.emplace_back(CrtRand() % 40 - 10, CrtRand() % 40 - 10);
    CRgn region;
    region.CreatePolygonRgn(v.data(), n, ALTERNATE);
    const PolygonRows rows(v.data(), n);
    for (int y = -12; y < 32; ++y) {
      // Marks the half-open runs [x0, x1) that ForRow reports inside the window. Both the runs and
      // Contains must match the region at every pixel.
      std::vector<bool> byRuns(44, false);
      rows.ForRow(y, [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
          if (x >= -12 && x < 32) byRuns[static_cast<std::size_t>(x + 12)] = true;
      });
      for (int x = -12; x < 32; ++x) {
        const bool inRegion = region.PtInRegion(x, y) != FALSE;
        ASSERT_EQ(rows.Contains(x, y), inRegion) << "trial " << trial << " at " << x << "," << y;
        ASSERT_EQ(byRuns[static_cast<std::size_t>(x + 12)], inRegion) << "trial " << trial;
      }
    }
  }
}

// Every pixel of a triangle or rhombus tiling belongs to exactly one tile.
TEST(PolygonRowsTest, SharedEdgesBelongToExactlyOneTile) {
  for (int side : {5, 6, 20}) {
    SCOPED_TRACE(side);
    const TriangleLattice l(side, 40, 40);
    // Counts how many tiles paint each pixel. Any value other than 1 means a gap, or an edge owned
    // by two tiles.
    std::vector<int> owners(40 * 40, 0);
    const auto count = [&](const lumareth::effects::LatticeTile& t) {
      const PolygonRows rows(t.v, t.count);
      lumareth::effects::ForEachPolygonPixel(rows, t.left, t.firstRow, t.right, t.lastRow, 40, 40,
                                             [&](int x, int y) { ++owners[static_cast<std::size_t>(y * 40 + x)]; });
    };
    // Two extra points cover the picture's right edge. The second callback is ignored.
    lumareth::effects::ForEachTriangle(l, l.ColumnCount() + 2, count, [](int) {});
    for (int k = 0; k < 40 * 40; ++k) ASSERT_EQ(owners[static_cast<std::size_t>(k)], 1) << "pixel " << k;
  }
}

// ---- The polygon tiles ---------------------------------------------------------------------------------

struct TilingCase {
  int side, w, h;
};

TEST(PolygonTiles, AgreeWithOneRegionPerTile) {
  // The cases include odd sizes and a side of 100 that is larger than the 50 × 40 picture.
  for (const TilingCase c : {TilingCase{5, 37, 29}, TilingCase{7, 40, 33}, TilingCase{20, 64, 48}, TilingCase{100, 50, 40}})
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(testing::Message() << "side " << c.side << " kind " << kind);
      auto image = Patterned(c.w, c.h);
      // The reference is computed from the untouched pixels before the base copy is taken and the
      // routine runs.
      const std::vector<BYTE> expected = ReferencePolygonTiles(*image, c.side, kind);
      image->CopyPixelsToBase();
      if (kind == 0) image->TileTriangles(c.side);
      if (kind == 1) image->TileRhombuses(c.side);
      if (kind == 2) image->TileHexagons(c.side);
      EXPECT_EQ(Plane(*image), expected);
    }
}

TEST(PolygonTiles, OneColourPictureStaysTheSame) {
  for (int kind = 0; kind < 3; ++kind) {
    // A single-colour picture has that colour as every mean, so every kind of tiling must leave it
    // unchanged.
    CZnImage image(30, 20, 12, 200, 77);
    const std::vector<BYTE> before = Plane(image);
    image.CopyPixelsToBase();
    if (kind == 0) image.TileTriangles(5);
    if (kind == 1) image.TileRhombuses(5);
    if (kind == 2) image.TileHexagons(5);
    EXPECT_EQ(Plane(image), before) << kind;
  }
}

// Side 20 on a width of 100 draws no hexagon at point 6 (columns 90 to 130),
// so the notch right of the odd band's last hexagon keeps the picture; at a
// width of 101 that hexagon is drawn.
TEST(PolygonTiles, HexagonNotchColumnsKeepThePicture) {
  // Width 100 gives 6 columns and width 101 gives 7, so in row 0 only width 101 paints columns 93,
  // 95 and 99.
  for (int w : {100, 101}) {
    auto image = Patterned(w, 12);
    const std::vector<BYTE> before = Plane(*image);
    image->CopyPixelsToBase();
    image->TileHexagons(20);
    for (int x : {93, 95, 99}) {
      const std::size_t at = static_cast<std::size_t>(PixelAt(image->pixels, w, x, 0) - image->pixels);
      const bool kept = image->pixels[at] == before[at] && image->pixels[at + 1] == before[at + 1] &&
                        image->pixels[at + 2] == before[at + 2];
      EXPECT_EQ(kept, w == 100) << "width " << w << " column " << x;
    }
  }
}

TEST(PolygonTiles, UnusableSideLeavesTheBaseCopy) {
  auto image = Patterned(20, 10);
  const std::vector<BYTE> before = Plane(*image);
  image->CopyPixelsToBase();
  // Fills the pixels with 9 so a match with the original proves that a side of 1 copies the base
  // back.
  std::fill(image->pixels, image->pixels + image->PlaneSize(), BYTE{9});
  image->TileTriangles(1);
  EXPECT_EQ(Plane(*image), before);
}

// ---- Disc and sphere tiles ---------------------------------------------------------------------------

struct DiscCase {
  lumareth::effects::DiscStyle style;
  // shade scales distance into darkening and brightness is added. ratio times spacing is the disc
  // radius. light 0 means the centre and 1 to 6 pick an edge.
  int spacing, shade, brightness;
  double ratio;
  int light;
};

// One style the slow way: hexagon regions of the lattice with n + 3 points,
// the rules written out.
std::vector<BYTE> ReferenceDiscTiles(const CZnImage& source, const DiscCase& c, BYTE red, BYTE green, BYTE blue) {
  using lumareth::effects::DiscStyle;
  // Three extra points, one more than the polygon reference, so the hexagon columns reach past the
  // right edge.
  const RefLattice L(c.spacing, source.width, source.height, 3, 2);
  std::vector<BYTE> out = Plane(source);
  const int w = source.width, h = source.height;
  // Light positions 1..6 as (vertex, vertex), vertices from the bottom left
  // counter-clockwise with y the stored row.
  const int lights[6][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 1}};
  for (const RefTile& t : RefTiles(L, 2)) {
    std::int64_t sum[3] = {0, 0, 0}, count = 0;
    ForRegionPixels(t, w, h, [&](int x, int y) {
      const BYTE* p = PixelAt(source.pixels, w, x, y);
      for (int k = 0; k < 3; ++k) sum[k] += p[k];
      ++count;
    });
    int mean[3] = {0, 0, 0};
    // A cell with no pixels inside the picture keeps mean 0. Its pixel loop never runs anyway.
    for (int k = 0; k < 3 && count > 0; ++k) mean[k] = static_cast<int>(sum[k] / count);
    int cx = 0, cy = 0;
    for (const CPoint& p : t.v) {
      cx += p.x;
      cy += p.y;
    }
    // The centre is the truncated mean of the six vertices. For cell (band 1, point 1): 120 / 6 =
    // 20 and 90 / 6 = 15, giving (20, 15).
    cx /= 6;
    cy /= 6;
    int lx = cx, ly = cy;
    if (c.light > 0) {
      const CPoint a = t.v[lights[c.light - 1][0]], b = t.v[lights[c.light - 1][1]];
      lx = (cx + a.x + b.x) / 3;
      ly = (cy + a.y + b.y) / 3;
    }
    // Stored in pixel byte order, so the red argument goes to byte 2.
    const BYTE bg[3] = {blue, green, red};
    ForRegionPixels(t, w, h, [&](int x, int y) {
      BYTE* p = out.data() + (PixelAt(source.pixels, w, x, y) - source.pixels);
      const double dc = std::sqrt(static_cast<double>((cy - y) * (cy - y) + (cx - x) * (cx - x)));
      const double dl = std::sqrt(static_cast<double>((ly - y) * (ly - y) + (lx - x) * (lx - x)));
      const auto clamp = [](double v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); };
      // Pixels at or beyond the radius, and all pixels when the ratio is NaN, take the background.
      // RoundedBumps is the exception and keeps the source pixel there.
      if (!(dc < c.spacing * c.ratio)) {
        if (c.style != DiscStyle::RoundedBumps)
          for (int k = 0; k < 3; ++k) p[k] = bg[k];
        return;
      }
      // Inside the disc: Discs paint the mean and Spheres darken the mean by distance to the
      // light. RoundedBumps darken the source by distance to the centre, PatternedSpheres by
      // distance to the light, and PatternedDiscs keep the source.
      for (int k = 0; k < 3; ++k) {
        switch (c.style) {
          case DiscStyle::Discs: p[k] = static_cast<BYTE>(mean[k]); break;
          case DiscStyle::Spheres: p[k] = clamp(mean[k] + c.brightness - std::trunc(c.shade * dl)); break;
          case DiscStyle::RoundedBumps: p[k] = clamp(p[k] + c.brightness - std::trunc(c.shade * dc)); break;
          case DiscStyle::PatternedSpheres: p[k] = clamp(p[k] + c.brightness - std::trunc(c.shade * dl)); break;
          case DiscStyle::PatternedDiscs: break;
        }
      }
    });
  }
  return out;
}

TEST(DiscTiles, AgreeWithOneRegionPerCell) {
  using lumareth::effects::DiscStyle;
  const DiscCase cases[] = {
      {DiscStyle::Discs, 20, 0, 0, 0.4, 0},          {DiscStyle::Spheres, 20, 5, 50, 0.8, 2},
      {DiscStyle::Spheres, 10, 1, 100, 1.1, 0},      {DiscStyle::RoundedBumps, 12, 3, 40, 0.9, 0},
      {DiscStyle::PatternedSpheres, 16, 2, 30, 0.7, 4}, {DiscStyle::PatternedSpheres, 9, 1, 20, 1.1, 0},
      {DiscStyle::PatternedDiscs, 20, 0, 0, 0.5, 0},  {DiscStyle::Spheres, 15, 4, 60, 0.9, 6},
  };
  for (const DiscCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.style) << " spacing " << c.spacing);
    auto image = Patterned(48, 40);
    // Colour 10, 20, 30 is passed in red, green, blue order to both the reference and the routine.
    const std::vector<BYTE> expected = ReferenceDiscTiles(*image, c, 10, 20, 30);
    image->CopyPixelsToBase();
    switch (c.style) {
      case DiscStyle::Discs: image->TileDiscs(c.spacing, c.ratio, 10, 20, 30); break;
      case DiscStyle::Spheres:
        image->TileSpheres(c.spacing, c.shade, c.brightness, c.ratio, 10, 20, 30, c.light);
        break;
      case DiscStyle::RoundedBumps: image->TileRoundedBumps(c.spacing, c.shade, c.brightness, c.ratio); break;
      case DiscStyle::PatternedSpheres:
        image->TilePatternedSpheres(c.spacing, c.shade, c.brightness, c.ratio, 10, 20, 30, c.light);
        break;
      case DiscStyle::PatternedDiscs: image->TilePatternedDiscs(c.spacing, c.ratio, 10, 20, 30); break;
    }
    EXPECT_EQ(Plane(*image), expected);
  }
}

// Shade 1, brightness 1 on one colour: the light point itself is the mean +
// 1, and the centre cell of a honeycomb is shaded all over.
TEST(DiscTiles, SphereValueAtTheLightPoint) {
  CZnImage image(40, 40, 100, 100, 100);
  image.CopyPixelsToBase();
  // Radius 22 covers the whole cell. At the light point dl is 0: 100 + 1 = 101. One pixel right
  // gives 100, and five right give 100 + 1 − 5 = 96.
  image.TileSpheres(20, 1, 1, 1.1, 0, 0, 0, 0);
  // Cell (band 1, point 1) has its centre at (20, 15).
  EXPECT_EQ(image.GetRed(20, 15), 101);
  EXPECT_EQ(image.GetRed(21, 15), 100);
  EXPECT_EQ(image.GetRed(25, 15), 96);
}

TEST(DiscTiles, PatternedDiscsCoveringTheCellLeaveThePicture) {
  auto image = Patterned(40, 30);
  const std::vector<BYTE> before = Plane(*image);
  image->CopyPixelsToBase();
  // A radius of 12 on spacing 10 reaches every pixel of each cell. No background is painted, and
  // the inside is left as it was.
  image->TilePatternedDiscs(10, 1.2, 0, 0, 0);
  EXPECT_EQ(Plane(*image), before);
}

TEST(DiscTiles, UnusableArgumentsLeaveTheBaseCopy) {
  auto image = Patterned(20, 10);
  const std::vector<BYTE> before = Plane(*image);
  image->CopyPixelsToBase();
  // Light 7 is past 1 to 6, spacing 1 and a NaN ratio follow. Each must leave the pixels equal to
  // the base copy.
  image->TileSpheres(20, 1, 1, 0.5, 0, 0, 0, 7);
  EXPECT_EQ(Plane(*image), before);
  image->TileDiscs(1, 0.5, 0, 0, 0);
  EXPECT_EQ(Plane(*image), before);
  image->TileDiscs(20, std::nan(""), 0, 0, 0);
  EXPECT_EQ(Plane(*image), before);
}

}  // namespace

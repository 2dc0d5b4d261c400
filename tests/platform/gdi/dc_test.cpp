/*
 * Tests the software device context. CDC draws into RasterSurface pixels through the CPen, CBrush
 * and CBitmap objects selected into it, and these tests pin down the exact pixels touched by each
 * kind of drawing: points, lines, fills, rectangles, ellipses, polygons and block transfers.
 * Coordinates are half-open: a line's end point and a rectangle's right and bottom edges are not
 * drawn. MemDC pairs a memory context with a bitmap of the given size, black unless a colour is
 * given. With and Without return the sets of pixels that have or lack a colour. Later tests cover
 * surfaces attached with an origin and clip, change reports, and the text handler.
 */
#include "platform/gdi/dc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/gdi_test_util.h"

namespace {

using gditest::MemDC;
using gditest::PixelSet;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// ---- Bitmaps, selection, pixels ------------------------------------------

TEST(GdiBitmap, CompatibleBitmapSizes) {
  CDC dc;
  // A memory context made from no other context, used only to create bitmaps for.
  dc.CreateCompatibleDC(nullptr);
  struct Case {
    int w, h;
    BOOL ok;
  } cases[] = {{4, 3, TRUE}, {0, 0, TRUE}, {0, 5, TRUE}, {5, 0, TRUE},
               {-1, 5, FALSE}, {5, -1, FALSE}, {70000, 1, FALSE}};
  for (const Case& c : cases) {
    CBitmap b;
    EXPECT_EQ(b.CreateCompatibleBitmap(&dc, c.w, c.h), c.ok) << c.w << "x" << c.h;
    if (c.ok) {
      EXPECT_EQ(b.GetSize(), CSize(c.w, c.h));
      ASSERT_TRUE(b.GetSurface());
      // Each pixel takes three bytes, so all w*h*3 bytes must start at zero.
      for (int i = 0; i < c.w * c.h * 3; ++i) EXPECT_EQ(b.GetSurface()->Bits()[i], 0);  // black
    } else {
      EXPECT_FALSE(b.IsCreated());
    }
  }
}

TEST(GdiBitmap, ZeroSizeBitmapDrawsNothing) {
  MemDC m(0, 0);
  m.dc.FillSolidRect(0, 0, 10, 10, kWhite);
  m.dc.MoveTo(0, 0);
  m.dc.LineTo(5, 5);
  // A zero-size bitmap has no pixel to set or read. The fill and line above must simply draw
  // nothing.
  EXPECT_EQ(m.dc.SetPixel(0, 0, kWhite), CLR_INVALID);
  EXPECT_EQ(m.dc.GetPixel(0, 0), CLR_INVALID);
  MemDC target(3, 3, kRed);
  // Blitting from the empty source succeeds but copies nothing, so all nine pixels stay red.
  EXPECT_TRUE(target.dc.BitBlt(0, 0, 3, 3, &m.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(target.With(kRed).size(), 9u);
}

TEST(GdiDC, MemoryDCStartsWithEmptyBitmapAndStockObjects) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // A fresh memory context holds a default bitmap with no pixels, so reads fail until a real
  // bitmap is selected.
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
  CPen pen(PS_SOLID, 1, kRed);
  CBrush brush(kRed);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 2, 2);
  // Each SelectObject returns what it replaced, which shows the starting selections: stock black
  // pen, stock white brush and the default bitmap.
  EXPECT_EQ(dc.SelectObject(&pen), GetStockGdiObject(BLACK_PEN));
  EXPECT_EQ(dc.SelectObject(&brush), GetStockGdiObject(WHITE_BRUSH));
  EXPECT_EQ(dc.SelectObject(&bitmap), GetDefaultBitmap());
  // SelectStockObject also returns the object it replaced, here the red brush.
  EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &brush);
  EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(&pen)), &pen);
  // With the 2×2 bitmap selected, (1,1) reads black and (2,1) lies outside it.
  EXPECT_EQ(dc.GetPixel(1, 1), kBlack);
  EXPECT_EQ(dc.GetPixel(2, 1), CLR_INVALID);
}

TEST(GdiDC, UncreatedObjectsAreRefused) {
  MemDC m(2, 2);
  CPen pen;
  CBrush brush;
  CBitmap bitmap;
  // Objects that were never created are refused with nullptr.
  EXPECT_EQ(m.dc.SelectObject(&pen), nullptr);
  EXPECT_EQ(m.dc.SelectObject(&brush), nullptr);
  EXPECT_EQ(m.dc.SelectObject(&bitmap), nullptr);
  EXPECT_EQ(m.dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
  EXPECT_EQ(m.dc.SelectStockObject(12345), nullptr);
  EXPECT_FALSE(pen.CreatePen(PS_SOLID, 3, kRed));  // wide pens are not drawn
  // An unknown pen style is refused as well.
  EXPECT_FALSE(pen.CreatePen(17, 1, kRed));
  // A bitmap cannot go into a context that is not a memory context.
  CDC window;
  // A context with an attached surface is not a memory context, so it accepts no bitmap.
  window.AttachSurface(RasterSurface::Create(2, 2));
  CBitmap b;
  b.CreateCompatibleBitmap(nullptr, 1, 1);
  EXPECT_EQ(window.SelectObject(&b), nullptr);
  // Stock objects are never deleted.
  EXPECT_FALSE(GetStockGdiObject(BLACK_PEN)->DeleteObject());
  EXPECT_TRUE(GetStockGdiObject(BLACK_PEN)->IsCreated());
}

TEST(GdiDC, DeletingSelectedObjectsKeepsDrawing) {
  MemDC m(4, 1);
  {
    CPen pen(PS_SOLID, 1, kRed);
    m.dc.SelectObject(&pen);
    // The pen is deleted while selected and then goes out of scope. The line below must still come
    // out red, with its end pixel at x=2 left black.
    pen.DeleteObject();
  }
  m.dc.MoveTo(0, 0);
  m.dc.LineTo(2, 0);
  EXPECT_EQ(m.dc.GetPixel(0, 0), kRed);
  EXPECT_EQ(m.dc.GetPixel(1, 0), kRed);
  EXPECT_EQ(m.dc.GetPixel(2, 0), kBlack);
}

TEST(GdiDC, SetPixelGetPixelExact) {
  MemDC m(5, 4);
  const COLORREF colours[] = {RGB(1, 2, 3), RGB(255, 0, 128), RGB(0, 255, 1), RGB(254, 253, 252),
                              RGB(0, 0, 0), RGB(255, 255, 255)};
  int i = 0;
  for (COLORREF c : colours) {
    // The six colours go to consecutive pixels of the 5-wide bitmap row by row, so the sixth lands
    // at (0,1).
    const int x = i % 5, y = i / 5;
    EXPECT_EQ(m.dc.SetPixel(x, y, c), c);
    EXPECT_EQ(m.dc.GetPixel(x, y), c);
    ++i;
  }
  // Bytes are blue, green, red, top row first.
  const BYTE* b = m.bitmap.GetSurface()->Bits();
  // Pixel (0,0) was set to RGB(1,2,3), so its three bytes read 3, 2, 1.
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 2);
  EXPECT_EQ(b[2], 1);
  // The top byte of a colour is not a colour.
  EXPECT_TRUE(m.dc.SetPixelV(4, 3, 0xAA102030));
  EXPECT_EQ(m.dc.GetPixel(4, 3), 0x00102030u);
  struct Out {
    int x, y;
  } outside[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 4}, {5, 4}, {-100000, 100000}};
  for (const Out& o : outside) {
    EXPECT_EQ(m.dc.GetPixel(o.x, o.y), CLR_INVALID) << o.x << "," << o.y;
    EXPECT_EQ(m.dc.SetPixel(o.x, o.y, kWhite), CLR_INVALID);
    EXPECT_FALSE(m.dc.SetPixelV(o.x, o.y, kWhite));
  }
  EXPECT_EQ(m.With(kWhite).size(), 1u);  // only the one set inside
}

// ---- Lines -----------------------------------------------------------------

struct LineCase {
  // One line from from to to, with the exact set of pixels it should colour.
  const char* name;
  CPoint from, to;
  PixelSet expected;
};

TEST(GdiLine, EndPointExcluded) {
  // LineTo steps one pixel at a time along the longer axis from the start, rounds the other axis
  // and stops before the target. A zero-length line draws nothing.
  const LineCase cases[] = {
      {"horizontal", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"horizontal reversed", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
      {"vertical", {3, 6}, {3, 2}, {{3, 6}, {3, 5}, {3, 4}, {3, 3}}},
      {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {"anti-diagonal", {3, 0}, {0, 3}, {{3, 0}, {2, 1}, {1, 2}}},
      // Minor offsets i × 2 / 4 = 0, 0.5, 1, 1.5 rounded with halves away from the start.
      {"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      // i × 1 / 3 = 0, 0.33, 0.67 rounded.
      {"steep", {0, 0}, {1, 3}, {{0, 0}, {0, 1}, {1, 2}}},
      {"steep upwards", {6, 7}, {5, 4}, {{6, 7}, {6, 6}, {5, 5}}},
      {"zero length", {2, 2}, {2, 2}, {}},
  };
  for (const LineCase& c : cases) {
    MemDC m(8, 8);
    CPen pen(PS_SOLID, 1, kWhite);
    m.dc.SelectObject(&pen);
    m.dc.MoveTo(c.from);
    EXPECT_TRUE(m.dc.LineTo(c.to));
    EXPECT_EQ(m.With(kWhite), c.expected) << c.name;
    // The current position moves to the target even though that pixel is not drawn.
    EXPECT_EQ(m.dc.GetCurrentPosition(), c.to) << c.name;
    m.dc.SelectObject(m.dc.SelectStockObject(BLACK_PEN));
  }
}

TEST(GdiLine, DefaultPenIsSolidBlackOnePixel) {
  MemDC m(3, 6, kWhite);
  // A histogram bar: from (x, ch - 2) up to (x, t); row t itself is not drawn.
  m.dc.MoveTo(1, 4);
  m.dc.LineTo(1, 1);
  EXPECT_EQ(m.With(kBlack), (PixelSet{{1, 4}, {1, 3}, {1, 2}}));
  m.dc.MoveTo(0, 4);
  m.dc.LineTo(0, 4);  // a bar of count 0 draws nothing
  EXPECT_EQ(m.With(kBlack).size(), 3u);
}

// Checks 300 seeded random lines: each has max(|dx|, |dy|) pixels, includes its start and excludes
// its end, and every pixel lies within half a pixel of the ideal line.
TEST(GdiLine, RandomLinesHaveLineProperties) {
  std::srand(7);
  for (int n = 0; n < 300; ++n) {
    const CPoint a(std::rand() % 40, std::rand() % 40), b(std::rand() % 40, std::rand() % 40);
    MemDC m(40, 40);
    CPen pen(PS_SOLID, 1, kWhite);
    m.dc.SelectObject(&pen);
    m.dc.MoveTo(a);
    m.dc.LineTo(b);
    const PixelSet s = m.With(kWhite);
    const int adx = std::abs(b.x - a.x), ady = std::abs(b.y - a.y);
    ASSERT_EQ(static_cast<int>(s.size()), std::max(adx, ady)) << n;
    if (s.empty()) continue;
    EXPECT_TRUE(s.count({a.x, a.y}));
    EXPECT_FALSE(s.count({b.x, b.y}));
    for (auto [x, y] : s) {
      // Within half a pixel of the ideal line along the minor axis.
      if (adx >= ady) {
        const double ideal = a.y + (b.y - a.y) * double(x - a.x) / (b.x - a.x);
        // The tiny tolerance admits exact half-pixel offsets, which rounding may place on either
        // side.
        EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9);
      } else {
        const double ideal = a.x + (b.x - a.x) * double(y - a.y) / (b.y - a.y);
        EXPECT_LE(std::abs(x - ideal), 0.5 + 1e-9);
      }
    }
  }
}

TEST(GdiLine, ClippedLongLine) {
  MemDC m(6, 4);
  CPen pen(PS_SOLID, 1, kWhite);
  m.dc.SelectObject(&pen);
  // Endpoints a billion pixels off the surface must be clipped correctly, leaving exactly row 2 of
  // the 6-wide surface white.
  m.dc.MoveTo(-1000000000, 2);
  m.dc.LineTo(1000000000, 2);
  PixelSet row;
  for (int x = 0; x < 6; ++x) row.insert({x, 2});
  EXPECT_EQ(m.With(kWhite), row);
  m.dc.MoveTo(2000000000, -2000000000);
  m.dc.LineTo(-2000000000, 2000000000);  // passes far from the surface's corner
  m.dc.MoveTo(-2000000000, -2000000000);
  m.dc.LineTo(2000000000, 2000000000);  // the main diagonal through (0,0)..(3,3)
  EXPECT_EQ(m.With(kWhite).size(), 6u + 3u);  // (2,2) was already white
  EXPECT_TRUE(m.With(kWhite).count({0, 0}));
  EXPECT_TRUE(m.With(kWhite).count({3, 3}));
}

TEST(GdiLine, RectangleByFourLinesDrawsEachOutlinePixelOnce) {
  // XOR with the pen shows pixels drawn twice (they cancel).
  MemDC m(8, 8);
  CPen pen(PS_SOLID, 1, kRed);
  m.dc.SelectObject(&pen);
  m.dc.SetROP2(R2_XORPEN);
  const int l = 1, t = 2, r = 6, b = 5;
  m.dc.MoveTo(l, t);
  m.dc.LineTo(l, b);
  m.dc.LineTo(r, b);
  m.dc.LineTo(r, t);
  // The four sides share their corners. Because each side skips its end point, every corner is
  // drawn once and none cancels under XOR.
  m.dc.LineTo(l, t);
  PixelSet outline;
  for (int x = l; x <= r; ++x) outline.insert({x, t}), outline.insert({x, b});
  for (int y = t; y <= b; ++y) outline.insert({l, y}), outline.insert({r, y});
  EXPECT_EQ(m.With(kRed), outline);
  EXPECT_EQ(m.Without(kBlack), outline);

  MemDC e(4, 4);
  e.dc.SelectObject(&pen);
  // Each of the four sides collapses to the point (0,0) and has zero length, so nothing is drawn.
  for (CPoint p : {CPoint(0, 0), CPoint(0, 0), CPoint(0, 0), CPoint(0, 0)}) e.dc.LineTo(p);
  EXPECT_TRUE(e.Without(kBlack).empty());  // the empty rectangle draws nothing
}

TEST(GdiLine, DottedPenAlternatesAndContinues) {
  MemDC m(4, 10, kBlack);
  CPen dot(PS_DOT, 1, kGrey);
  CPen* old = m.dc.SelectObject(&dot);
  // Opaque background (the default): gaps take the background colour.
  m.dc.MoveTo(0, 8);
  m.dc.LineTo(0, 0);
  for (int y = 8; y >= 1; --y) {
    // PS_DOT alternates one pen pixel with one gap, starting with the pen at the start point. Gaps
    // take the background colour, white by default.
    EXPECT_EQ(m.dc.GetPixel(0, y), (8 - y) % 2 == 0 ? kGrey : kWhite) << y;
  }
  EXPECT_EQ(m.dc.GetPixel(0, 0), kBlack);  // end point
  // Transparent background: gaps are left alone.
  m.dc.SetBkMode(TRANSPARENT);
  m.dc.MoveTo(1, 8);
  m.dc.LineTo(1, 0);
  for (int y = 8; y >= 1; --y) {
    EXPECT_EQ(m.dc.GetPixel(1, y), (8 - y) % 2 == 0 ? kGrey : kBlack) << y;
  }
  // The pattern continues into the next line: 3 pixels (on, off, on), then
  // the next line starts with a gap. MoveTo starts it afresh.
  m.dc.SetBkMode(OPAQUE);
  m.dc.SetBkColor(kRed);
  m.dc.MoveTo(2, 9);
  m.dc.LineTo(2, 6);
  m.dc.LineTo(2, 2);
  // Rows 9..7 come from the first line (on, off, on). The second line's first pixel, row 6, is
  // therefore a red gap.
  const COLORREF expected[] = {kGrey, kRed, kGrey, kRed, kGrey, kRed, kGrey};  // rows 9..3
  for (int i = 0; i < 7; ++i) EXPECT_EQ(m.dc.GetPixel(2, 9 - i), expected[i]) << i;
  m.dc.MoveTo(3, 9);
  m.dc.LineTo(3, 8);
  m.dc.MoveTo(3, 7);
  // Each MoveTo restarts the pattern, so both one-pixel lines begin with the pen colour.
  m.dc.LineTo(3, 6);
  EXPECT_EQ(m.dc.GetPixel(3, 9), kGrey);
  EXPECT_EQ(m.dc.GetPixel(3, 7), kGrey);
  EXPECT_EQ(m.dc.SelectObject(old), &dot);
  // Once the old pen is selected back, deleting the dotted pen succeeds.
  EXPECT_TRUE(dot.DeleteObject());
}

// ---- Fills and shapes ------------------------------------------------------

PixelSet Box(int l, int t, int r, int b) {
  // Collects the half-open block [l,r)×[t,b), which is empty when either range is empty.
  PixelSet s;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) s.insert({x, y});
  return s;
}

TEST(GdiFill, FillRectIsHalfOpen) {
  struct Case {
    CRect rect;
    PixelSet expected;
  } cases[] = {
      {CRect(1, 1, 4, 3), Box(1, 1, 4, 3)},
      {CRect(0, 0, 1, 1), Box(0, 0, 1, 1)},
      {CRect(2, 2, 2, 5), {}},
      {CRect(4, 3, 1, 1), {}},  // reversed: nothing
      {CRect(-5, -5, 2, 100), Box(0, 0, 2, 6)},
  };
  // FillRect with a brush and FillSolidRect must give the same pixels. Both clip to the surface
  // and draw nothing for reversed or zero-width rectangles. The last case clips to 2 columns by 6
  // rows.
  for (const Case& c : cases) {
    MemDC m(6, 6);
    CBrush brush(kRed);
    m.dc.FillRect(&c.rect, &brush);
    EXPECT_EQ(m.With(kRed), c.expected);
    EXPECT_EQ(m.dc.GetBkColor(), kWhite);  // FillRect keeps the background colour
    MemDC n(6, 6);
    n.dc.FillSolidRect(&c.rect, kRed);
    EXPECT_EQ(n.With(kRed), c.expected);
  }
  MemDC m(6, 6);
  m.dc.FillSolidRect(1, 2, 3, 2, kRed);  // x, y, width, height
  EXPECT_EQ(m.With(kRed), Box(1, 2, 4, 4));
  // Unlike FillRect, FillSolidRect leaves its colour as the background colour. Here it filled
  // [1,4)×[2,4).
  EXPECT_EQ(m.dc.GetBkColor(), kRed);
  CBrush hollow;
  hollow.CreateHollowBrush();
  CRect all(0, 0, 6, 6);
  // A hollow brush fills nothing, so the red block is unchanged.
  m.dc.FillRect(&all, &hollow);
  EXPECT_EQ(m.With(kRed), Box(1, 2, 4, 4));
}

TEST(GdiFill, FillIsNotMixedByRop) {
  MemDC m(3, 1, kRed);
  m.dc.SetROP2(R2_XORPEN);
  CRect r(0, 0, 2, 1);
  m.dc.FillSolidRect(&r, kRed);
  // Fills ignore the XOR mode. Red XOR red would give black, yet all three pixels stay red.
  EXPECT_EQ(m.With(kRed).size(), 3u);
}

TEST(GdiShape, RectangleOutlineAndFill) {
  struct Case {
    CRect rect;
    PixelSet outline, inside;
  } cases[] = {
      {CRect(1, 1, 5, 4),
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}},
       {{2, 2}, {3, 2}}},
      {CRect(5, 4, 1, 1),  // reversed corners: the same box
       {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}},
       {{2, 2}, {3, 2}}},
      {CRect(2, 1, 3, 4), {{2, 1}, {2, 2}, {2, 3}}, {}},
      {CRect(0, 0, 2, 2), Box(0, 0, 2, 2), {}},
      {CRect(3, 3, 3, 5), {}, {}},
  };
  // Rectangle draws the pen outline on the border pixels of the half-open box and fills the rest
  // with the brush. Reversed corners give the same box, a one-pixel-wide box is all outline, and a
  // zero-width box draws nothing.
  for (const Case& c : cases) {
    MemDC m(7, 6);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kGrey);
    m.dc.SelectObject(&pen);
    m.dc.SelectObject(&brush);
    m.dc.Rectangle(&c.rect);
    EXPECT_EQ(m.With(kRed), c.outline);
    EXPECT_EQ(m.With(kGrey), c.inside);
    // No other pixel may change, so the drawn set is exactly outline plus inside.
    EXPECT_EQ(m.Without(kBlack).size(), c.outline.size() + c.inside.size());
    // With the hollow brush the inside stays.
    MemDC h(7, 6);
    h.dc.SelectObject(&pen);
    h.dc.SelectStockObject(NULL_BRUSH);
    h.dc.Rectangle(&c.rect);
    EXPECT_EQ(h.Without(kBlack), c.outline);
  }
}

// The elliptic pixel set written independently: centre (x + 0.5, y + 0.5)
// inside or on the ellipse inscribed in [l, r) × [t, b).
bool InEllipse(int x, int y, int l, int t, int r, int b) {
  // cx and cy are the box centre, a and bb the half-axes. The 1e-12 keeps centres that lie exactly
  // on the curve inside.
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, a = (r - l) / 2.0, bb = (b - t) / 2.0;
  const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / bb;
  return u * u + v * v <= 1.0 + 1e-12;
}

TEST(GdiShape, EllipseInsideItsBoxAndSymmetric) {
  // The boxes mix a single pixel, odd and even sizes and very thin shapes, so rounding and
  // symmetry are exercised in both directions.
  const CRect rects[] = {CRect(0, 0, 1, 1), CRect(0, 0, 4, 4), CRect(1, 2, 12, 9),
                         CRect(0, 0, 17, 16), CRect(2, 1, 4, 15), CRect(3, 3, 30, 5)};
  for (const CRect& rc : rects) {
    MemDC m(32, 20);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kGrey);
    m.dc.SelectObject(&pen);
    m.dc.SelectObject(&brush);
    m.dc.Ellipse(&rc);
    PixelSet drawn = m.Without(kBlack), expected;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 32; ++x)
        if (InEllipse(x, y, rc.left, rc.top, rc.right, rc.bottom)) expected.insert({x, y});
    EXPECT_EQ(drawn, expected) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    for (auto [x, y] : drawn) {
      EXPECT_TRUE(rc.PtInRect(CPoint(x, y)));
      // Mirror images through the box's centre lines are drawn too, in the same colour.
      const int mx = rc.left + rc.right - 1 - x, my = rc.top + rc.bottom - 1 - y;
      EXPECT_EQ(m.dc.GetPixel(mx, y), m.dc.GetPixel(x, y));
      EXPECT_EQ(m.dc.GetPixel(x, my), m.dc.GetPixel(x, y));
      // Outline pixels have a neighbour outside; filled ones do not.
      const bool edge = !drawn.count({x - 1, y}) || !drawn.count({x + 1, y}) ||
                        !drawn.count({x, y - 1}) || !drawn.count({x, y + 1});
      EXPECT_EQ(m.dc.GetPixel(x, y), edge ? kRed : kGrey);
    }
  }
}

TEST(GdiShape, SmallEllipsesByHand) {
  MemDC m(4, 4);
  CPen pen(PS_SOLID, 1, kRed);
  m.dc.SelectObject(&pen);
  m.dc.Ellipse(0, 0, 4, 4);
  // A 4 × 4 circle: every pixel but the four corners.
  PixelSet expected = Box(0, 0, 4, 4);
  for (auto p : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) expected.erase(p);
  EXPECT_EQ(m.Without(kBlack), expected);
  // All nine centres lie inside the circle of radius 1.5: eight outline
  // pixels in the default pen (black) around the default brush (white).
  MemDC n(3, 3, kRed);
  n.dc.Ellipse(0, 0, 3, 3);
  PixelSet ring = Box(0, 0, 3, 3);
  ring.erase({1, 1});
  EXPECT_EQ(n.With(kBlack), ring);
  EXPECT_EQ(n.With(kWhite), (PixelSet{{1, 1}}));
}

TEST(GdiShape, PolygonFillThenOutline) {
  MemDC m(6, 6);
  CPen pen(PS_SOLID, 1, kRed);
  CBrush brush(kGrey);
  m.dc.SelectObject(&pen);
  m.dc.SelectObject(&brush);
  const CPoint tri[] = {{0, 0}, {4, 0}, {0, 4}};
  EXPECT_TRUE(m.dc.Polygon(tri, 3));
  // Region pixels: centres with x + y + 1 < 4, i.e. x + y <= 2 (the
  // hypotenuse is a right edge). The outline: the three lines without end points.
  EXPECT_EQ(m.With(kRed), (PixelSet{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {3, 1}, {2, 2},
                                    {1, 3}, {0, 4}, {0, 3}, {0, 2}, {0, 1}}));
  EXPECT_EQ(m.With(kGrey), (PixelSet{{1, 1}}));
  // A single point or a null point array is refused.
  EXPECT_FALSE(m.dc.Polygon(tri, 1));
  EXPECT_FALSE(m.dc.Polygon(nullptr, 3));
}

TEST(GdiShape, XorDrawingTwiceRestores) {
  MemDC m(24, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) m.dc.SetPixelV(x, y, RGB(x * 10, y * 12, (x * y) & 0xFF));
  std::vector<COLORREF> before;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) before.push_back(m.dc.GetPixel(x, y));
  CPen pen(PS_SOLID, 1, kWhite);
  m.dc.SelectObject(&pen);
  m.dc.SelectStockObject(HOLLOW_BRUSH);
  m.dc.SetROP2(R2_XORPEN);
  // The line, the rectangle with reversed corners and the ellipse all XOR with white and a hollow
  // brush. Drawing them twice restores every pixel only if each shape touches each of its own
  // pixels once per pass.
  auto draw = [&] {
    m.dc.MoveTo(2, 3);
    m.dc.LineTo(21, 17);
    m.dc.Rectangle(15, 12, 3, 1);
    m.dc.Ellipse(4, 2, 22, 19);
  };
  auto same = [&] {
    std::size_t i = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 24; ++x)
        if (m.dc.GetPixel(x, y) != before[i++]) return false;
    return true;
  };
  draw();
  EXPECT_FALSE(same());
  // XOR with white flips all 24 colour bits of the line's start pixel, index 3*24+2 in row-major
  // order.
  EXPECT_EQ(m.dc.GetPixel(2, 3), before[3 * 24 + 2] ^ 0xFFFFFF);
  draw();
  EXPECT_TRUE(same());
}

// ---- Block transfer ----------------------------------------------------------

COLORREF Tag(int x, int y) { return RGB(x + 1, y + 1, 77); }

// Tag gives each position its own colour, so a copied pixel shows where it came from.
void FillTags(MemDC& m) {
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.Width(); ++x) m.dc.SetPixelV(x, y, Tag(x, y));
}

TEST(GdiBlit, CopiesAndClipsToBothSurfaces) {
  struct Case {
    int x, y, w, h, xs, ys;
  } cases[] = {{0, 0, 4, 4, 0, 0}, {2, 1, 4, 4, 0, 0}, {-1, -2, 3, 5, 1, 0},
               {0, 0, 4, 4, -2, -1}, {1, 1, 10, 10, 2, 2}, {0, 0, 0, 3, 0, 0}};
  for (const Case& c : cases) {
    MemDC src(4, 4), dst(5, 5, kRed);
    FillTags(src);
    EXPECT_TRUE(dst.dc.BitBlt(c.x, c.y, c.w, c.h, &src.dc, c.xs, c.ys, SRCCOPY));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        // A destination pixel is copied only if it lies in the requested block and its source lies
        // inside the 4×4 source. For example, with x=2, y=1, xs=ys=0, destination (3,2) takes
        // Tag(1,1). A zero-width block succeeds and copies nothing.
        const int sx = x - c.x + c.xs, sy = y - c.y + c.ys;
        const bool copied = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 &&
                            sx < 4 && sy >= 0 && sy < 4;
        EXPECT_EQ(dst.dc.GetPixel(x, y), copied ? Tag(sx, sy) : kRed) << x << "," << y;
      }
  }
}

TEST(GdiBlit, OverlappingCopyWithinOneSurface) {
  MemDC m(5, 5);
  FillTags(m);
  // The copy moves down-right onto an overlapping area, so each source pixel must be read before
  // it is overwritten.
  EXPECT_TRUE(m.dc.BitBlt(1, 1, 4, 4, &m.dc, 0, 0, SRCCOPY));
  for (int y = 1; y < 5; ++y)
    for (int x = 1; x < 5; ++x) EXPECT_EQ(m.dc.GetPixel(x, y), Tag(x - 1, y - 1));
  // Copying back up-left overlaps the other way and must restore the original top-left 4×4.
  EXPECT_TRUE(m.dc.BitBlt(0, 0, 4, 4, &m.dc, 1, 1, SRCCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(m.dc.GetPixel(x, y), Tag(x, y));
}

TEST(GdiBlit, RefusesWhatItDoesNotDo) {
  MemDC a(2, 2), b(2, 2);
  EXPECT_FALSE(a.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  // A raster operation code other than SRCCOPY, a null source or a negative width each return
  // FALSE.
  EXPECT_FALSE(a.dc.BitBlt(0, 0, 2, 2, &b.dc, 0, 0, 0x00330008));
  EXPECT_FALSE(a.dc.BitBlt(0, 0, -2, 2, &b.dc, 0, 0, SRCCOPY));
}

// ---- Window surfaces, origin, clip, change reports ---------------------------

TEST(GdiDC, AttachedSurfaceWithOriginAndClip) {
  auto surface = RasterSurface::Create(10, 8);
  CDC dc;
  // A child area at (3, 2) of size 4 × 3 inside the surface.
  dc.AttachSurface(surface, CPoint(3, 2), CRect(3, 2, 7, 5));
  // The clip box is given in context coordinates: the 4×3 area starting at the origin.
  EXPECT_EQ(dc.GetClipBox(), CRect(0, 0, 4, 3));
  CRect all(-10, -10, 100, 100);
  // The huge fill is cut to the clip, so only [3,7)×[2,5) of the surface turns red.
  dc.FillSolidRect(&all, kRed);
  PixelSet red;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x)
      if (surface->GetPixel(x, y) == kRed) red.insert({x, y});
  EXPECT_EQ(red, Box(3, 2, 7, 5));
  EXPECT_EQ(dc.GetPixel(0, 0), kRed);
  EXPECT_EQ(dc.GetPixel(4, 0), CLR_INVALID);
  EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
  dc.SetPixelV(1, 1, kGrey);
  // Context point (1,1) plus origin (3,2) is surface pixel (4,3).
  EXPECT_EQ(surface->GetPixel(4, 3), kGrey);
  // SetViewportOrg returns the old origin. With origin (0,0), the same pixel is read at (4,3),
  // which the clip still covers.
  EXPECT_EQ(dc.SetViewportOrg(0, 0), CPoint(3, 2));
  EXPECT_EQ(dc.GetPixel(4, 3), kGrey);
  dc.DetachSurface();
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
}

TEST(GdiDC, ChangesAreReported) {
  auto surface = RasterSurface::Create(10, 10);
  std::vector<CRect> reports;
  surface->SetChangeHandler([&](const CRect& r) { reports.push_back(r); });
  CDC dc;
  dc.AttachSurface(surface);
  CRect r(2, 3, 5, 4);
  dc.FillSolidRect(&r, kRed);
  dc.SetPixelV(9, 9, kRed);
  dc.SetPixelV(20, 20, kRed);  // outside: nothing to report
  dc.MoveTo(0, 0);
  dc.LineTo(3, 0);
  // Each call that changes pixels reports one rectangle around them. The pixel outside the surface
  // reports nothing, and the line covers x 0..2 of row 0 because its end is excluded.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0], CRect(2, 3, 5, 4));
  EXPECT_EQ(reports[1], CRect(9, 9, 10, 10));
  EXPECT_EQ(reports[2], CRect(0, 0, 3, 1));
  // TakeChangedRect returns the union of all changes since the last take, here exactly
  // (0,0,10,10), and then clears it.
  EXPECT_EQ(surface->TakeChangedRect(), CRect(0, 0, 10, 10));
  EXPECT_TRUE(surface->ChangedRect().IsRectEmpty());
  // Extreme coordinates are reported cut to the drawable area.
  reports.clear();
  dc.AttachSurface(surface, CPoint(3, 2), CRect(3, 2, 8, 6));
  CRect huge(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  dc.FillSolidRect(&huge, kGrey);
  dc.Rectangle(&huge);
  ASSERT_EQ(reports.size(), 2u);
  // The clip (3,2,8,6) is given in surface coordinates, and both huge calls report exactly that.
  EXPECT_EQ(reports[0], CRect(3, 2, 8, 6));
  EXPECT_EQ(reports[1], CRect(3, 2, 8, 6));
}

TEST(GdiDC, TextGoesToTheInstalledHandler) {
  MemDC m(4, 4);
  std::vector<std::string> texts;
  // The handler is set on CDC itself and receives the drawing context, the position and the text
  // unchanged.
  CDC::SetTextOutHandler([&](CDC& dc, int x, int y, const std::string& s) {
    EXPECT_EQ(&dc, &m.dc);
    texts.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + s);
  });
  EXPECT_TRUE(m.dc.TextOut(2, 3, "画像"));
  CDC::SetTextOutHandler(nullptr);
  // With no handler installed, TextOut still returns TRUE and nothing is recorded.
  EXPECT_TRUE(m.dc.TextOut(0, 0, "x"));
  EXPECT_EQ(texts, std::vector<std::string>{"2,3:画像"});
}

}  // namespace

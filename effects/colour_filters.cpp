// The colour filters: two colours over the brightness, one colour over a
// fixed pattern of pixels, and the hue filters that keep each pixel's luma
// and colour strength while giving it a hue of their own.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "effects/effect_contract.h"
#include "effects/hue_model.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"
#include "platform/gdi/region.h"

namespace {

using lumareth::effects::HalfDegreeAngle;
using lumareth::effects::HueAngleCache;
using lumareth::effects::HueOfPosition;
using lumareth::effects::HueRoutineColor;
using lumareth::effects::LumaMetalOrder;
using lumareth::effects::StoreChannel;

constexpr double kOneIn255 = 0.00392156862745098;

std::size_t RowOffset(int stride, int row) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride);
}

// Calls fn(base pixel, output pixel, column, stored row) for every pixel,
// stored rows upward, one progress step per row.
template <typename Fn>
void ForEachPixel(const CZnImage& image, Fn&& fn) {
  const int stride = image.Stride();
  for (int r = 0; r < image.height; ++r) {
    const BYTE* in = image.basePixels + RowOffset(stride, r);
    BYTE* out = image.pixels + RowOffset(stride, r);
    for (int x = 0; x < image.width; ++x) fn(in + x * 3, out + x * 3, x, r);
    ProgressStep();
  }
}

// Paints `color` where selects(column, stored row) holds; copies the base
// elsewhere.
template <typename Selects>
void PaintPattern(CZnImage& image, COLORREF color, Selects&& selects) {
  if (!image.PrepareEffectOutput()) return;
  const BYTE blue = static_cast<BYTE>((color >> 16) & 0xFF);
  const BYTE green = static_cast<BYTE>((color >> 8) & 0xFF);
  const BYTE red = static_cast<BYTE>(color & 0xFF);
  ForEachPixel(image, [&](const BYTE* in, BYTE* out, int x, int r) {
    const bool painted = selects(x, r);
    out[0] = painted ? blue : in[0];
    out[1] = painted ? green : in[1];
    out[2] = painted ? red : in[2];
  });
}

bool Odd(int v) { return (v & 1) != 0; }

// Every pixel takes the hue hueAt(column, stored row).
template <typename HueAt>
void RepaintHues(CZnImage& image, HueAt&& hueAt) {
  if (!image.PrepareEffectOutput()) return;
  HueAngleCache angles;
  ForEachPixel(image, [&](const BYTE* in, BYTE* out, int x, int r) {
    const auto c = HueRoutineColor(in[2], in[1], in[0], angles.Of(hueAt(x, r)));
    out[0] = c.blue;
    out[1] = c.green;
    out[2] = c.red;
  });
}

}  // namespace

void CZnImage::ColorFilterTwoColors(BYTE red1, BYTE green1, BYTE blue1, BYTE red2, BYTE green2, BYTE blue2) {
  if (!PrepareEffectOutput()) return;
  const int first[3] = {blue1, green1, red1};
  const int second[3] = {blue2, green2, red2};
  ForEachPixel(*this, [&](const BYTE* in, BYTE* out, int, int) {
    const double y = LumaMetalOrder(in[2], in[1], in[0]);
    for (int c = 0; c < 3; ++c) out[c] = StoreChannel((first[c] * y + second[c] * (255 - y)) * kOneIn255);
  });
}

void CZnImage::StripesHorizontal(COLORREF color) {
  PaintPattern(*this, color, [](int, int r) { return Odd(r); });
}

void CZnImage::StripesVertical(COLORREF color) {
  PaintPattern(*this, color, [](int x, int) { return Odd(x); });
}

void CZnImage::ColorFilterHighDensity(COLORREF color) {
  PaintPattern(*this, color, [](int x, int r) { return Odd(x) || Odd(r); });
}

void CZnImage::ColorFilterLowDensity(COLORREF color) {
  PaintPattern(*this, color, [](int x, int r) { return Odd(x) && Odd(r); });
}

void CZnImage::ColorFilterMediumDensity(COLORREF color) {
  PaintPattern(*this, color, [](int x, int r) { return Odd(x) == Odd(r); });
}

void CZnImage::ColorFilterSingleHue(short hue) {
  RepaintHues(*this, [hue](int, int) { return static_cast<int>(hue); });
}

void CZnImage::HueGradationHorizontal(int interval, int baseHue) {
  RepaintHues(*this, [=](int, int r) { return HueOfPosition(r, interval, baseHue); });
}

void CZnImage::HueGradationVertical(int interval, int baseHue) {
  RepaintHues(*this, [=](int x, int) { return HueOfPosition(x, interval, baseHue); });
}

void CZnImage::HueGradationLeftDiagonal(int interval, int baseHue) {
  RepaintHues(*this, [=](int x, int r) { return HueOfPosition(static_cast<double>(x) + r, interval, baseHue); });
}

void CZnImage::HueGradationRightDiagonal(int interval, int baseHue) {
  RepaintHues(*this, [=](int x, int r) { return HueOfPosition(static_cast<double>(x) - r, interval, baseHue); });
}

void CZnImage::HueGradationConcentric(int interval, int baseHue) {
  const int cx = width / 2;
  const int cy = height / 2;
  RepaintHues(*this, [=](int x, int r) {
    const double dx = cx - x;
    const double dy = cy - r;
    return HueOfPosition(std::trunc(std::sqrt(dx * dx + dy * dy)), interval, baseHue);
  });
}

void CZnImage::HueGradationRotation(int interval, int baseHue) {
  const int cx = width / 2;
  const int cy = height / 2;
  RepaintHues(*this, [=](int x, int r) { return HueOfPosition(HalfDegreeAngle(cx - x, cy - r), interval, baseHue); });
}

COLORREF CZnImage::HueRotatedColor(int interval, int baseHue, BYTE red, BYTE green, BYTE blue, int centerX,
                                   int centerY, int x, int y) {
  const int h = HueOfPosition(HalfDegreeAngle(centerX - x, centerY - y), interval, baseHue);
  const auto c = HueRoutineColor(red, green, blue, lumareth::effects::AngleOfHue(h));
  return static_cast<COLORREF>(c.red) | static_cast<COLORREF>(c.green) << 8 | static_cast<COLORREF>(c.blue) << 16;
}

namespace {

// The honeycomb of the hexagon rotation: three grids of points (top points
// A, left points L, centre points M), rows of a triangular lattice of
// spacing `side` across and trunc(0.87 × side) up, starting one side below
// and left of the picture's bottom-left pixel.
struct HexLattice {
  int rows = 0;
  int cols = 0;
  std::vector<CPoint> top, left, centre;

  CPoint& A(int k, int i) { return top[Index(k, i)]; }
  CPoint& L(int k, int i) { return left[Index(k, i)]; }
  CPoint& M(int k, int i) { return centre[Index(k, i)]; }
  std::size_t Index(int k, int i) const { return static_cast<std::size_t>(k) * cols + i; }
};

HexLattice BuildHexLattice(int a, int t, int width, int height) {
  const int hs = a / 2;
  HexLattice g;
  int columns = 0;
  for (long long v = -a; v < width; v += a) ++columns;
  int steps = 0;
  long long v = -a;
  do {
    v += t;
    ++steps;
  } while (v < height);
  g.cols = columns + 2;
  g.rows = steps + 2;
  const std::size_t n = static_cast<std::size_t>(g.rows) * g.cols;
  g.top.resize(n);
  g.left.resize(n);
  g.centre.resize(n);
  const int y1 = static_cast<int>(0.87 * a - a);
  g.A(0, 0) = CPoint(-a, -a);
  g.L(0, 0) = CPoint(-a - hs, y1);
  g.M(0, 0) = CPoint(hs - a, y1);
  for (int i = 1; i < g.cols; ++i) {
    g.A(0, i) = CPoint(g.A(0, i - 1).x + a, g.A(0, i - 1).y);
    g.L(0, i) = g.M(0, i - 1);
    g.M(0, i) = CPoint(g.M(0, i - 1).x + a, g.M(0, i - 1).y);
  }
  for (int k = 1; k < g.rows; ++k) {
    for (int i = 0; i < g.cols; ++i) g.A(k, i) = (k % 2 == 0) ? g.L(k - 1, i) : g.M(k - 1, i);
    g.L(k, 0) = CPoint(g.A(k, 0).x - hs, g.A(k, 0).y + t);
    g.M(k, 0) = CPoint(g.A(k, 0).x + hs, g.A(k, 0).y + t);
    for (int i = 1; i < g.cols; ++i) {
      g.L(k, i) = g.M(k, i - 1);
      g.M(k, i) = CPoint(g.L(k, i).x + a, g.L(k, i).y);
    }
  }
  return g;
}

}  // namespace

void CZnImage::HueGradationHexagonRotation(int side, int interval, int baseHue) {
  if (!PrepareEffectOutput()) return;
  // The pixels no hexagon covers keep the picture as it was.
  KeepBase();
  // A side of 1 makes the lattice's rows 0 apart: nothing to tile. A side
  // beyond kMaxHexSide would take the lattice's points out of the int range.
  constexpr int kMaxHexSide = 1 << 24;
  if (side < 2 || side > kMaxHexSide) return;
  const int a = side;
  const int t = static_cast<int>(0.87 * a);
  HexLattice g = BuildHexLattice(a, t, width, height);
  const int stride = Stride();
  auto paint = [&](int k, int i) {
    const CPoint vertices[6] = {g.A(k, i), g.L(k, i), g.A(k + 2, i), g.A(k + 2, i + 1), g.M(k, i + 1), g.A(k, i + 1)};
    CRgn region;
    region.CreatePolygonRgn(vertices, 6, ALTERNATE);
    const CPoint centre = g.M(k, i);
    for (int y = std::max(0, vertices[0].y); y <= std::min(height - 1, vertices[2].y); ++y)
      for (int x = std::max(0, vertices[1].x); x <= std::min(width - 1, vertices[4].x); ++x) {
        if (!region.PtInRegion(x, y)) continue;
        const BYTE* in = basePixels + RowOffset(stride, y) + x * 3;
        const COLORREF c = HueRotatedColor(interval, baseHue, in[2], in[1], in[0], centre.x, centre.y, x, y);
        BYTE* out = pixels + RowOffset(stride, y) + x * 3;
        out[0] = static_cast<BYTE>((c >> 16) & 0xFF);
        out[1] = static_cast<BYTE>((c >> 8) & 0xFF);
        out[2] = static_cast<BYTE>(c & 0xFF);
      }
    region.DeleteObject();
  };
  const int bands = g.rows - 2;
  for (int band = 0, k = 0; band < (bands + 1) / 2; ++band, k += 2) {
    ProgressStep(t);
    for (int i = 0; i < g.cols - 2; i += 3) paint(k, i);
  }
  if (bands > 1)
    for (int band = 0, k = 1; band < bands / 2; ++band, k += 2) {
      ProgressStep(t);
      for (int i = 1; i < g.cols - 2; i += 3) paint(k, i);
    }
}

// The colour filters: two colours over the brightness, one colour over a
// fixed pattern of pixels, and the hue filters that keep each pixel's luma
// and colour strength while giving it a hue of their own.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "effects/effect_contract.h"
#include "effects/hex_lattice.h"
#include "effects/hue_model.h"
#include "image/row_bands.h"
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

// The reciprocal of 255; the two-colour filter multiplies by it in place of dividing.
constexpr double kOneIn255 = 0.00392156862745098;

// Both factors are widened before the multiply, so the offset of a late row in a large plane does
// not overflow int.
std::size_t RowOffset(int stride, int row) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride);
}

// Calls fn(base pixel, output pixel, column, stored row) for every pixel.
// Every pixel is computed on its own, so the rows run in bands on several
// threads (each band with its own `state`, made by makeState()); the
// progress steps, one per row, stay on the calling thread.
template <typename MakeState, typename Fn>
void ForEachPixelWith(const CZnImage& image, MakeState&& makeState, Fn&& fn) {
  const int stride = image.Stride();
  lumareth::image::ForEachRowBand(image.height, static_cast<std::size_t>(image.width), [&](int first, int last) {
    auto state = makeState();
    for (int r = first; r < last; ++r) {
      const BYTE* in = image.basePixels + RowOffset(stride, r);
      BYTE* out = image.pixels + RowOffset(stride, r);
      // Three bytes per pixel, stored blue, green, red.
      for (int x = 0; x < image.width; ++x) fn(state, in + x * 3, out + x * 3, x, r);
    }
  });
  // The number of steps is always height, one per stored row, whatever the band split.
  for (int r = 0; r < image.height; ++r) ProgressStep();
}

struct NoState {};

template <typename Fn>
void ForEachPixel(const CZnImage& image, Fn&& fn) {
  // Effects without per-band state use the same banding, with an empty state that is thrown away.
  ForEachPixelWith(
      image, [] { return NoState{}; },
      [&fn](NoState&, const BYTE* in, BYTE* out, int x, int r) { fn(in, out, x, r); });
}

// Paints `color` where selects(column, stored row) holds; copies the base
// elsewhere.
template <typename Selects>
void PaintPattern(CZnImage& image, COLORREF color, Selects&& selects) {
  // False for an empty picture or one with no base plane; then nothing is written.
  if (!image.PrepareEffectOutput()) return;
  // A COLORREF holds red in the low byte and blue in bits 16..23, while the plane stores blue
  // first, so the bytes are split out into plane order: 0x00FF8000 gives blue 255, green 128, red
  // 0.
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
  ForEachPixelWith(
      image, [] { return std::make_unique<HueAngleCache>(); },
      [&](std::unique_ptr<HueAngleCache>& angles, const BYTE* in, BYTE* out, int x, int r) {
    // HueRoutineColor takes red, green, blue, so the base bytes are passed in reverse, and the
    // result is written back blue first.
    const auto c = HueRoutineColor(in[2], in[1], in[0], angles->Of(hueAt(x, r)));
    out[0] = c.blue;
    out[1] = c.green;
    out[2] = c.red;
  });
}

}  // namespace

void CZnImage::ColorFilterTwoColors(BYTE red1, BYTE green1, BYTE blue1, BYTE red2, BYTE green2, BYTE blue2) {
  if (!PrepareEffectOutput()) return;
  // Kept in plane order (blue, green, red), so that c indexes the matching byte.
  const int first[3] = {blue1, green1, red1};
  const int second[3] = {blue2, green2, red2};
  ForEachPixel(*this, [&](const BYTE* in, BYTE* out, int, int) {
    const double y = LumaMetalOrder(in[2], in[1], in[0]);
    // The weights sum to 1, so y lies in 0..255: y = 255 gives the first colour, y = 0 the second,
    // and y = 127.5 the point halfway between; the result is truncated by StoreChannel.
    for (int c = 0; c < 3; ++c) out[c] = StoreChannel((first[c] * y + second[c] * (255 - y)) * kOneIn255);
  });
}

void CZnImage::StripesHorizontal(COLORREF color) {
  // Only odd stored rows are painted, so every second row takes the colour.
  PaintPattern(*this, color, [](int, int r) { return Odd(r); });
}

void CZnImage::StripesVertical(COLORREF color) {
  PaintPattern(*this, color, [](int x, int) { return Odd(x); });
}

void CZnImage::ColorFilterHighDensity(COLORREF color) {
  // Three of every 2 x 2 pixels are painted; low density paints one and medium density the two on
  // a diagonal.
  PaintPattern(*this, color, [](int x, int r) { return Odd(x) || Odd(r); });
}

void CZnImage::ColorFilterLowDensity(COLORREF color) {
  PaintPattern(*this, color, [](int x, int r) { return Odd(x) && Odd(r); });
}

void CZnImage::ColorFilterMediumDensity(COLORREF color) {
  // A checkerboard: the pixels whose column and row are both even or both odd.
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
  // The left diagonal keys on x + r and the right one on x − r, which is negative where the row is
  // larger than the column.
  RepaintHues(*this, [=](int x, int r) { return HueOfPosition(static_cast<double>(x) + r, interval, baseHue); });
}

void CZnImage::HueGradationRightDiagonal(int interval, int baseHue) {
  RepaintHues(*this, [=](int x, int r) { return HueOfPosition(static_cast<double>(x) - r, interval, baseHue); });
}

void CZnImage::HueGradationConcentric(int interval, int baseHue) {
  // The centre comes from integer halving: widths 4 and 5 both give column 2.
  const int cx = width / 2;
  const int cy = height / 2;
  RepaintHues(*this, [=](int x, int r) {
    const double dx = cx - x;
    const double dy = cy - r;
    // The distance is truncated to whole pixels, so each ring of hue is at least one pixel wide:
    // dx 3 and dy 4 give 5, while dx 1 and dy 1 give 1.414, which becomes 1.
    return HueOfPosition(std::trunc(std::sqrt(dx * dx + dy * dy)), interval, baseHue);
  });
}

void CZnImage::HueGradationRotation(int interval, int baseHue) {
  const int cx = width / 2;
  const int cy = height / 2;
  // The hue follows the angle of the offset from the centre, so the hues turn around the picture's
  // middle.
  RepaintHues(*this, [=](int x, int r) { return HueOfPosition(HalfDegreeAngle(cx - x, cy - r), interval, baseHue); });
}

COLORREF CZnImage::HueRotatedColor(int interval, int baseHue, BYTE red, BYTE green, BYTE blue, int centerX,
                                   int centerY, int x, int y) {
  const int h = HueOfPosition(HalfDegreeAngle(centerX - x, centerY - y), interval, baseHue);
  // A single pixel around any centre, with the hue converted through AngleOfHue on each call and
  // not through a cache.
  const auto c = HueRoutineColor(red, green, blue, lumareth::effects::AngleOfHue(h));
  // Packed with red in the low byte and blue in bits 16..23, the reverse of PaintPattern's split.
  return static_cast<COLORREF>(c.red) | static_cast<COLORREF>(c.green) << 8 | static_cast<COLORREF>(c.blue) << 16;
}

void CZnImage::HueGradationHexagonRotation(int side, int interval, int baseHue) {
  if (!PrepareEffectOutput()) return;
  // A side of 1 makes the lattice's rows 0 apart: nothing to tile.
  if (side < 2 || side > lumareth::effects::kMaxHexSide) {
    // The side is out of range, so the picture is left equal to the base.
    KeepBase();
    return;
  }
  // The pixels no hexagon covers are not written.
  lumareth::effects::HexLattice lattice(side, width, height);
  const int stride = Stride();
  const int rise = lattice.Rise();
  HueAngleCache angles;
  // The first callback reports progress rise steps at a time.
  lattice.ForEachHexagon([rise](int) { ProgressStep(rise); }, [&](const CPoint* vertices, CPoint centre) {
    CRgn region;
    region.CreatePolygonRgn(vertices, 6, ALTERNATE);
    // The scan covers the box from vertex 0's row to vertex 2's row and from vertex 1's column to
    // vertex 4's column, clipped to the plane, and keeps the points the region owns.
    for (int y = std::max(0, vertices[0].y); y <= std::min(height - 1, vertices[2].y); ++y)
      for (int x = std::max(0, vertices[1].x); x <= std::min(width - 1, vertices[4].x); ++x) {
        if (!region.PtInRegion(x, y)) continue;
        // HueRotatedColor, with the angles of the hues looked up.
        const BYTE* in = basePixels + RowOffset(stride, y) + x * 3;
        // The offset is taken from this hexagon's own centre, so each hexagon turns its hues
        // around itself.
        const int h = HueOfPosition(HalfDegreeAngle(centre.x - x, centre.y - y), interval, baseHue);
        const auto c = HueRoutineColor(in[2], in[1], in[0], angles.Of(h));
        BYTE* out = pixels + RowOffset(stride, y) + x * 3;
        out[0] = c.blue;
        out[1] = c.green;
        out[2] = c.red;
      }
    // Each region is deleted once its hexagon is painted, so at most one exists at a time.
    region.DeleteObject();
  });
}

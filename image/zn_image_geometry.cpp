// Geometric transforms and resampling: flips, quarter turns, checkerboard
// mirrors, nearest and bilinear scaling, the clean reduction, cylinder rolls,
// the square crop, the in-place resizes, the aspect trim and the cut-out.
//
// Arithmetic is the pixel routines' own: doubles, truncation toward zero,
// bytes clamped to 0..255. Every index a formula produces is kept inside the
// plane it reads, so small pictures (one pixel wide or high) are safe.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "image/pixel_math.h"
#include "image/zn_image.h"
#include "platform/base/message_pump.h"
#include "platform/base/progress.h"

namespace {

// Every plane holds 3 bytes per pixel, whatever `bytesPerPixel` says.
constexpr int kPixel = 3;

// The cylinder rolls' circumference factor, 2 × 3.14159265358979.
constexpr double kTwoPi = 2 * 3.14159265358979;

std::size_t OffsetOf(int stride, int x, int row) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) +
         static_cast<std::size_t>(x) * kPixel;
}

void CopyPixel(BYTE* to, const BYTE* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// A picture to work on: a present source plane and both sides at least 1.
bool HasPicture(const CZnImage& image, const BYTE* source) {
  return source != nullptr && image.width > 0 && image.height > 0;
}

// Rewrites every pixel of `out` (same geometry as `base`) with the base pixel
// that `map(x, row)` names; one progress step per row.
template <typename Map>
void RemapSameSize(const BYTE* base, BYTE* out, int width, int height, Map map) {
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      const auto [sx, sr] = map(x, r);
      CopyPixel(out + OffsetOf(stride, x, r), base + OffsetOf(stride, sx, sr));
    }
    ProgressStep();
  }
}

// Positions along one axis scaled from oldLength to newLength with the factor
// newLength ÷ (oldLength − 1). A side of one pixel makes that factor infinite,
// which puts every output position on 0: we take that case without dividing.
double ScaledPosition(int i, int newLength, int oldLength) {
  if (oldLength <= 1) return 0.0;
  const double scale = static_cast<double>(newLength) / (oldLength - 1);
  return i / scale;
}

// Nearest neighbour: source index trunc(i ÷ (newLength ÷ (oldLength − 1)) + 0.5).
std::vector<int> NearestIndices(int newLength, int oldLength) {
  std::vector<int> index(static_cast<std::size_t>(newLength));
  for (int i = 0; i < newLength; ++i) {
    const int s = TruncToInt(ScaledPosition(i, newLength, oldLength) + 0.5);
    index[static_cast<std::size_t>(i)] = std::clamp(s, 0, oldLength - 1);
  }
  return index;
}

// One axis of the bilinear interpolation: the two neighbours and the weight of
// the second. At the last index (and on a side of one pixel) the second
// neighbour would lie past the picture; its weight is then 0, so it is taken
// as the first one.
struct Tap {
  int i0;
  int i1;
  double d;
};

std::vector<Tap> BilinearTaps(int newLength, int oldLength) {
  std::vector<Tap> taps(static_cast<std::size_t>(newLength));
  for (int i = 0; i < newLength; ++i) {
    const double f = ScaledPosition(i, newLength, oldLength);
    const int i0 = std::clamp(TruncToInt(f), 0, oldLength - 1);
    taps[static_cast<std::size_t>(i)] = {i0, std::min(i0 + 1, oldLength - 1), f - TruncToInt(f)};
  }
  return taps;
}

// Bilinear interpolation of the whole of `src` (w pixels wide) into `dst`
// along the given taps, row by row from the bottom; `beforeRow` and
// `afterRow` run around each output row, and the work stops when `beforeRow`
// says false.
template <typename Before, typename After>
void Bilinear(const BYTE* src, int w, BYTE* dst, const std::vector<Tap>& columns, const std::vector<Tap>& rows,
              Before beforeRow, After afterRow) {
  const int newWidth = static_cast<int>(columns.size());
  const int newHeight = static_cast<int>(rows.size());
  const int inStride = CZnImage::StrideOf(w);
  const int outStride = CZnImage::StrideOf(newWidth);
  for (int i = 0; i < newHeight; ++i) {
    if (!beforeRow()) return;
    const Tap& ty = rows[static_cast<std::size_t>(i)];
    const double dy = ty.d;
    const BYTE* row0 = src + OffsetOf(inStride, 0, ty.i0);
    const BYTE* row1 = src + OffsetOf(inStride, 0, ty.i1);
    BYTE* out = dst + OffsetOf(outStride, 0, i);
    for (int j = 0; j < newWidth; ++j) {
      const Tap& tx = columns[static_cast<std::size_t>(j)];
      const double dx = tx.d;
      const BYTE* p00 = row0 + tx.i0 * kPixel;
      const BYTE* p10 = row0 + tx.i1 * kPixel;
      const BYTE* p01 = row1 + tx.i0 * kPixel;
      const BYTE* p11 = row1 + tx.i1 * kPixel;
      // The four weights, each the same product as in the per-channel sum
      // (1 − dx) × dy × P01 + (1 − dy) × dx × P10 + dy × dx × P11 +
      // (1 − dx) × (1 − dy) × P00, added in that order.
      const double w01 = (1 - dx) * dy;
      const double w10 = (1 - dy) * dx;
      const double w11 = dy * dx;
      const double w00 = (1 - dx) * (1 - dy);
      for (int k = 0; k < kPixel; ++k) {
        const double v = w01 * p01[k] + w10 * p10[k] + w11 * p11[k] + w00 * p00[k];
        out[j * kPixel + k] = ChannelFromReal(v);
      }
    }
    afterRow();
  }
}

// One axis of the area average: block start trunc(i ÷ k + 0.5) and block length
// trunc(1 ÷ k) with k = newLength ÷ oldLength, cut to the picture.
struct Span {
  int begin;
  int end;
};

std::vector<Span> AreaSpans(int newLength, int oldLength) {
  const double k = static_cast<double>(newLength) / oldLength;
  const int length = TruncToInt(1 / k);
  std::vector<Span> spans(static_cast<std::size_t>(newLength));
  for (int i = 0; i < newLength; ++i) {
    const int begin = std::clamp(TruncToInt(i / k + 0.5), 0, oldLength);
    spans[static_cast<std::size_t>(i)] = {begin, std::min(begin + length, oldLength)};
  }
  return spans;
}

// The clean reduction's blocks: start trunc(i ÷ k), length trunc(1 ÷ k) with
// k = newLength ÷ (oldLength − 1). A side of one pixel makes k infinite: every
// block starts at 0 and is empty.
std::vector<Span> CleanSpans(int newLength, int oldLength) {
  std::vector<Span> spans(static_cast<std::size_t>(newLength), Span{0, 0});
  if (oldLength <= 1) return spans;
  const double k = static_cast<double>(newLength) / (oldLength - 1);
  const int length = TruncToInt(1 / k);
  for (int i = 0; i < newLength; ++i) {
    const int begin = std::clamp(TruncToInt(i / k), 0, oldLength);
    spans[static_cast<std::size_t>(i)] = {begin, std::min(begin + length, oldLength)};
  }
  return spans;
}

// One position of a cylinder roll: where it reads and how much it darkens.
struct RollTap {
  int source;
  double darkening;
};

// For the 2R output positions along a side of `length` pixels, R =
// trunc(length ÷ 2π): angle = acos(1 − k ÷ R), source = (offset +
// trunc(angle × length ÷ 2π + 0.5)) modulo length, darkening = shade × (R −
// R × sin(angle)). A negative offset wraps like a positive one.
std::vector<RollTap> RollTaps(int length, double shade, int offset) {
  const int radius = TruncToInt(length / kTwoPi);
  std::vector<RollTap> taps(static_cast<std::size_t>(2 * radius));
  for (int k = 0; k < 2 * radius; ++k) {
    const double angle = std::acos(1 - static_cast<double>(k) / radius);
    const std::int64_t turned =
        static_cast<std::int64_t>(offset) + TruncToInt(angle * length / kTwoPi + 0.5);
    const std::int64_t source = ((turned % length) + length) % length;
    taps[static_cast<std::size_t>(k)] = {static_cast<int>(source),
                                         shade * (radius - radius * std::sin(angle))};
  }
  return taps;
}

// A byte minus the darkening, truncated toward zero and clamped to 0..255
// (saturating for any finite darkening).
BYTE Darken(BYTE value, double darkening) {
  const double v = value - darkening;
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<BYTE>(TruncToInt(v));
}

void WriteDarkened(BYTE* to, const BYTE* from, double darkening) {
  to[0] = Darken(from[0], darkening);
  to[1] = Darken(from[1], darkening);
  to[2] = Darken(from[2], darkening);
}

// The queue drain before each output row of the in-place resizes. Painting
// during the drain sees the new size, the rows below the current one done and
// the rest black. Whatever runs in the drain must leave the image alone; should
// it replace the picture all the same, the resize stops rather than write into
// a plane it no longer owns.
bool DrainBeforeRow(const CZnImage& image, const BYTE* target, int newWidth, int newHeight) {
  DrainMessageQueue();
  return image.pixels == target && image.width == newWidth && image.height == newHeight;
}

// A new zero-filled plane held until the image takes it.
using Plane = std::unique_ptr<BYTE[]>;

}  // namespace

// ---- Planes after a size change ------------------------------------------------

void CZnImage::TakeResizedPixels(BYTE* plane, int newWidth, int newHeight) {
  FreePlane(pixels);
  if (newWidth != width || newHeight != height) {
    // The overlay and mask cannot keep a size the picture no longer has. The
    // base does keep it for now: the caller copied the picture there for this
    // call and frees it right after.
    FreePlane(overPixels);
    FreePlane(maskPixels);
    maskChanged = overChanged = baseChanged = false;
  }
  width = newWidth;
  height = newHeight;
  pixels = plane;
  bytesPerPixel = kPixel;
}

BYTE* CZnImage::SwapInResizedPixels(BYTE* fresh, int newWidth, int newHeight) {
  BYTE* old = pixels;
  pixels = nullptr;
  ChangeGeometry(newWidth, newHeight);
  pixels = fresh;
  bytesPerPixel = kPixel;
  return old;
}

// ---- Flips and checkerboard mirrors -----------------------------------------------

void CZnImage::FlipVertical() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int h = height;
  RemapSameSize(basePixels, pixels, width, height,
                [h](int x, int r) { return std::pair{x, h - 1 - r}; });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipHorizontal() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int w = width;
  RemapSameSize(basePixels, pixels, width, height,
                [w](int x, int r) { return std::pair{w - 1 - x, r}; });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipBoth() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int w = width, h = height;
  RemapSameSize(basePixels, pixels, width, height,
                [w, h](int x, int r) { return std::pair{w - 1 - x, h - 1 - r}; });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipHalfHorizontal() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int w = width;
  RemapSameSize(basePixels, pixels, width, height, [w](int x, int r) {
    return (x + r) % 2 == 0 ? std::pair{x, r} : std::pair{w - 1 - x, r};
  });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipHalfVertical() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int h = height;
  RemapSameSize(basePixels, pixels, width, height, [h](int x, int r) {
    return (x + r) % 2 == 0 ? std::pair{x, r} : std::pair{x, h - 1 - r};
  });
  bytesPerPixel = kPixel;
}

void CZnImage::FlipHalfBoth() {
  if (!HasPicture(*this, basePixels)) return;
  if (!pixels) pixels = NewPlane(true);
  const int w = width, h = height;
  RemapSameSize(basePixels, pixels, width, height, [w, h](int x, int r) {
    return (x + r) % 2 == 0 ? std::pair{x, r} : std::pair{w - 1 - x, h - 1 - r};
  });
  bytesPerPixel = kPixel;
}

// ---- Quarter turns -------------------------------------------------------------------

void CZnImage::RotateRight() {
  if (!HasPicture(*this, basePixels)) return;
  const int w = width, h = height;
  Plane plane(NewPlaneOf(h, w, true));
  const int inStride = Stride();
  const int outStride = StrideOf(h);
  // New (x, r) = base (w − 1 − r, x); the new picture is h wide and w high.
  for (int r = 0; r < w; ++r)
    for (int x = 0; x < h; ++x)
      CopyPixel(plane.get() + OffsetOf(outStride, x, r), basePixels + OffsetOf(inStride, w - 1 - r, x));
  TakeResizedPixels(plane.release(), h, w);
}

void CZnImage::RotateLeft() {
  if (!HasPicture(*this, basePixels)) return;
  const int w = width, h = height;
  Plane plane(NewPlaneOf(h, w, true));
  const int inStride = Stride();
  const int outStride = StrideOf(h);
  // New (x, r) = base (r, h − 1 − x).
  for (int r = 0; r < w; ++r) {
    for (int x = 0; x < h; ++x)
      CopyPixel(plane.get() + OffsetOf(outStride, x, r), basePixels + OffsetOf(inStride, r, h - 1 - x));
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), h, w);
}

// ---- Scaling and the clean reduction -------------------------------------------------

void CZnImage::ScaleNearest(int newWidth, int newHeight) {
  if (!HasPicture(*this, basePixels) || newWidth <= 0 || newHeight <= 0) return;
  Plane plane(NewPlaneOf(newWidth, newHeight, true));
  const std::vector<int> columns = NearestIndices(newWidth, width);
  const std::vector<int> rows = NearestIndices(newHeight, height);
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  for (int i = 0; i < newHeight; ++i) {
    const int sr = rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < newWidth; ++j)
      CopyPixel(plane.get() + OffsetOf(outStride, j, i),
                basePixels + OffsetOf(inStride, columns[static_cast<std::size_t>(j)], sr));
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

void CZnImage::ScaleBilinear(int newWidth, int newHeight) {
  if (!HasPicture(*this, basePixels) || newWidth <= 0 || newHeight <= 0) return;
  Plane plane(NewPlaneOf(newWidth, newHeight, true));
  const std::vector<Tap> columns = BilinearTaps(newWidth, width);
  const std::vector<Tap> rows = BilinearTaps(newHeight, height);
  Bilinear(basePixels, width, plane.get(), columns, rows, [] { return true; }, [] { ProgressStep(); });
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

void CZnImage::ReduceClean(int newWidth, int newHeight, COLORREF ignoreColor) {
  if (!HasPicture(*this, basePixels) || newWidth <= 0 || newHeight <= 0) return;
  const BYTE ignore[kPixel] = {GetBValue(ignoreColor), GetGValue(ignoreColor), GetRValue(ignoreColor)};
  Plane plane(NewPlaneOf(newWidth, newHeight, true));
  const std::vector<Span> columns = CleanSpans(newWidth, width);
  const std::vector<Span> rows = CleanSpans(newHeight, height);
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  for (int i = 0; i < newHeight; ++i) {
    const Span rs = rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < newWidth; ++j) {
      const Span cs = columns[static_cast<std::size_t>(j)];
      std::int64_t sum[kPixel] = {0, 0, 0};
      std::int64_t count = 0;
      for (int r = rs.begin; r < rs.end; ++r) {
        for (int x = cs.begin; x < cs.end; ++x) {
          const BYTE* p = basePixels + OffsetOf(inStride, x, r);
          if (p[0] == ignore[0] && p[1] == ignore[1] && p[2] == ignore[2]) continue;
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          ++count;
        }
      }
      BYTE* out = plane.get() + OffsetOf(outStride, j, i);
      for (int k = 0; k < kPixel; ++k)
        out[k] = count > 0 ? static_cast<BYTE>(sum[k] / count) : ignore[k];
    }
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

// ---- Cylinder rolls ---------------------------------------------------------------------

void CZnImage::RollHorizontal(double shade, int offset) {
  if (!HasPicture(*this, basePixels) || !std::isfinite(shade)) return;
  const std::vector<RollTap> taps = RollTaps(width, shade, offset);
  // A picture narrower than 2π pixels rolls to a picture 0 pixels wide.
  const int newWidth = static_cast<int>(taps.size());
  const int h = height;
  Plane plane(NewPlaneOf(newWidth, h, true));
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  for (int r = 0; r < h; ++r) {
    for (int k = 0; k < newWidth; ++k) {
      const RollTap& t = taps[static_cast<std::size_t>(k)];
      WriteDarkened(plane.get() + OffsetOf(outStride, k, r), basePixels + OffsetOf(inStride, t.source, r),
                    t.darkening);
    }
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), newWidth, h);
}

void CZnImage::RollVertical(double shade, int offset) {
  if (!HasPicture(*this, basePixels) || !std::isfinite(shade)) return;
  const std::vector<RollTap> taps = RollTaps(height, shade, offset);
  const int newHeight = static_cast<int>(taps.size());
  const int w = width, h = height;
  Plane plane(NewPlaneOf(w, newHeight, true));
  const int stride = Stride();
  // Positions are picture rows from the top: output picture row k is stored
  // row newHeight − 1 − k and reads stored row h − 1 − source.
  for (int r = 0; r < newHeight; ++r) {
    const RollTap& t = taps[static_cast<std::size_t>(newHeight - 1 - r)];
    const int sr = h - 1 - t.source;
    for (int x = 0; x < w; ++x)
      WriteDarkened(plane.get() + OffsetOf(stride, x, r), basePixels + OffsetOf(stride, x, sr), t.darkening);
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), w, newHeight);
}

// ---- Square crop and in-place resizes ------------------------------------------------------

void CZnImage::CropToSquare(int size) {
  if (!HasPicture(*this, pixels) || width == height) return;
  if (size <= 0 || size > std::min(width, height)) return;
  const int w = width, h = height;
  // Wide: the centred columns of the stored rows 0 .. size − 1. Tall: the
  // columns 0 .. size − 1 of the top rows.
  const int x0 = w > h ? (w - size) / 2 : 0;
  const int r0 = w > h ? 0 : h - size;
  const int inStride = Stride();
  Plane old(SwapInResizedPixels(NewPlaneOf(size, size, true), size, size));
  const int outStride = Stride();
  for (int r = 0; r < size; ++r)
    std::memcpy(pixels + OffsetOf(outStride, 0, r), old.get() + OffsetOf(inStride, x0, r0 + r),
                static_cast<std::size_t>(size) * kPixel);
}

void CZnImage::Resize(int newWidth, int newHeight) {
  if (!HasPicture(*this, pixels) || newWidth <= 0 || newHeight <= 0) return;
  const int w = width, h = height;
  if (!(newWidth <= w && newHeight <= h)) {
    ResizeBilinear(newWidth, newHeight);
    return;
  }
  // Area averaging: each output pixel is the mean of its block, the blocks
  // starting at trunc(i ÷ k + 0.5) and trunc(1 ÷ k) long.
  Plane fresh(NewPlaneOf(newWidth, newHeight, true));
  const std::vector<Span> columns = AreaSpans(newWidth, w);
  const std::vector<Span> rows = AreaSpans(newHeight, h);
  const int inStride = Stride();
  Plane old(SwapInResizedPixels(fresh.release(), newWidth, newHeight));
  const int outStride = Stride();
  for (int i = 0; i < newHeight; ++i) {
    if (!DrainBeforeRow(*this, pixels, newWidth, newHeight)) return;
    const Span rs = rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < newWidth; ++j) {
      const Span cs = columns[static_cast<std::size_t>(j)];
      std::int64_t sum[kPixel] = {0, 0, 0};
      for (int r = rs.begin; r < rs.end; ++r) {
        const BYTE* p = old.get() + OffsetOf(inStride, cs.begin, r);
        for (int x = cs.begin; x < cs.end; ++x, p += kPixel) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const std::int64_t counted =
          static_cast<std::int64_t>(rs.end - rs.begin) * static_cast<std::int64_t>(cs.end - cs.begin);
      const std::int64_t count = counted > 0 ? counted : 1;
      BYTE* out = pixels + OffsetOf(outStride, j, i);
      for (int k = 0; k < kPixel; ++k) out[k] = static_cast<BYTE>(sum[k] / count);
    }
  }
}

void CZnImage::ResizeBilinear(int newWidth, int newHeight) {
  if (!HasPicture(*this, pixels) || newWidth <= 0 || newHeight <= 0) return;
  Plane fresh(NewPlaneOf(newWidth, newHeight, true));
  const std::vector<Tap> columns = BilinearTaps(newWidth, width);
  const std::vector<Tap> rows = BilinearTaps(newHeight, height);
  const int w = width;
  Plane old(SwapInResizedPixels(fresh.release(), newWidth, newHeight));
  BYTE* const target = pixels;
  Bilinear(old.get(), w, target, columns, rows,
           [this, target, newWidth, newHeight] { return DrainBeforeRow(*this, target, newWidth, newHeight); },
           [] {});
}

// ---- Aspect trim and cut-out ------------------------------------------------------------------

void CZnImage::TrimToAspect(int ratioVertical, int ratioHorizontal) {
  if (!HasPicture(*this, basePixels) || ratioVertical <= 0 || ratioHorizontal <= 0) return;
  const double a = ratioVertical, b = ratioHorizontal;
  const int w = width, h = height;
  int newWidth = w, newHeight = h, x0 = 0, r0 = 0;
  if (h / a >= w / b) {
    newHeight = std::min(TruncToInt(a * w / b), h);
    r0 = (h - newHeight) / 2;
  } else {
    newWidth = std::min(TruncToInt(b * h / a), w);
    x0 = (w - newWidth) / 2;
  }
  // A ratio so extreme that a side would vanish leaves the picture as it is.
  if (newWidth <= 0 || newHeight <= 0) return;
  Plane plane(NewPlaneOf(newWidth, newHeight, true));
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  for (int r = 0; r < newHeight; ++r)
    std::memcpy(plane.get() + OffsetOf(outStride, 0, r), basePixels + OffsetOf(inStride, x0, r0 + r),
                static_cast<std::size_t>(newWidth) * kPixel);
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

void CZnImage::CutOut(int x, int y, int newWidth, int newHeight) {
  if (!HasPicture(*this, basePixels) || newWidth <= 0 || newHeight <= 0) return;
  const int w = width, h = height;
  Plane plane(NewPlaneOf(newWidth, newHeight, true));
  const int inStride = Stride();
  const int outStride = StrideOf(newWidth);
  static constexpr BYTE kWhite[kPixel] = {255, 255, 255};
  // Picture rows from the top: output row i is stored row newHeight − 1 − i.
  // Sources before the picture's left or top edge are white as well as those
  // past its right or bottom edge.
  for (int i = 0; i < newHeight; ++i) {
    const std::int64_t sy = static_cast<std::int64_t>(y) + i;
    const bool rowInside = sy >= 0 && sy <= h - 1;
    const int sr = rowInside ? h - 1 - static_cast<int>(sy) : 0;
    BYTE* out = plane.get() + OffsetOf(outStride, 0, newHeight - 1 - i);
    for (int k = 0; k < newWidth; ++k) {
      const std::int64_t sx = static_cast<std::int64_t>(x) + k;
      const bool inside = rowInside && sx >= 0 && sx <= w - 1;
      CopyPixel(out + static_cast<std::size_t>(k) * kPixel,
                inside ? basePixels + OffsetOf(inStride, static_cast<int>(sx), sr) : kWhite);
    }
    ProgressStep();
  }
  TakeResizedPixels(plane.release(), newWidth, newHeight);
}

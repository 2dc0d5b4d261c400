// Drawing the image's planes into a device context.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/zn_image.h"

namespace {

// A bottom-up 24-bit DIB of our own, for the parts and subsampled overviews.
struct TempDib {
  int width;
  int height;
  int stride;
  std::vector<BYTE> bits;
  TempDib(int w, int h, BYTE fill)
      : width(w), height(h), stride(CZnImage::StrideOf(w)),
        bits(static_cast<std::size_t>(stride) * h, fill) {}
  BYTE* Row(int r) { return bits.data() + static_cast<std::size_t>(r) * stride; }
  DibDesc Desc() const {
    DibDesc d;
    d.width = width;
    d.height = height;
    return d;
  }
};

// Paints a DIB at 1:1 through a white memory bitmap and copies it to pDC at (x, y).
void PaintDib(CDC* pDC, int x, int y, int w, int h, const BYTE* bits, const DibDesc& desc,
              int srcWidth, int srcHeight) {
  CDC memDC;
  memDC.CreateCompatibleDC(pDC);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, w, h);
  CBitmap* old = memDC.SelectObject(&bitmap);
  memDC.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  if (bits && w > 0 && h > 0) {
    memDC.StretchDIBits(0, 0, w, h, 0, 0, srcWidth, srcHeight, bits, desc, DIB_RGB_COLORS, SRCCOPY);
  }
  pDC->BitBlt(x, y, w, h, &memDC, 0, 0, SRCCOPY);
  memDC.SelectObject(old);
  memDC.DeleteDC();
}

}  // namespace

void CZnImage::Draw(CDC* pDC, float scale) {
  RecomposeIfChanged();
  DrawPlane(pixels, pDC, scale);
}
void CZnImage::DrawBase(CDC* pDC, float scale) { DrawPlane(basePixels, pDC, scale); }
void CZnImage::DrawMask(CDC* pDC, float scale) { DrawPlane(maskPixels, pDC, scale); }
void CZnImage::DrawOver(CDC* pDC, float scale) { DrawPlane(overPixels, pDC, scale); }

// Draws one plane with its picture size and draw offset multiplied by scale and truncated, so
// width 100 at scale 0.333 gives 33 pixels; `!(scale > 0)` also rejects NaN.
void CZnImage::DrawPlane(const BYTE* plane, CDC* pDC, float scale) {
  if (!pDC || !(scale > 0)) return;
  // The products of the float scale, taken in double precision.
  const double s = scale;
  const int dw = static_cast<int>(width * s);
  const int dh = static_cast<int>(height * s);
  const int x0 = static_cast<int>(drawOffsetX * s);
  const int y0 = static_cast<int>(drawOffsetY * s);
  if (dw <= 0 || dh <= 0) return;

  // With no plane, a white rectangle of the scaled size is still painted.
  if (!plane) {
    PaintDib(pDC, x0, y0, dw, dh, nullptr, DibDesc{}, 0, 0);
    return;
  }
  DibDesc whole;
  whole.width = width;
  whole.height = height;
  if (scale >= 1.0f) {
    // Enlarged by the device's transfer, straight from the plane.
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, dw, dh);
    CBitmap* old = memDC.SelectObject(&bitmap);
    memDC.FillSolidRect(0, 0, dw, dh, RGB(255, 255, 255));
    memDC.StretchDIBits(0, 0, dw, dh, 0, 0, width, height, plane, whole, DIB_RGB_COLORS, SRCCOPY);
    pDC->BitBlt(x0, y0, dw, dh, &memDC, 0, 0, SRCCOPY);
    memDC.SelectObject(old);
    memDC.DeleteDC();
    return;
  }
  // Shrunk by taking source pixel trunc(destination ÷ scale): divisions, not
  // multiplications by the inverse, so the columns picked match exactly.
  TempDib dib(dw, dh, 0);
  const int stride = Stride();
  std::vector<int> columns(dw);
  for (int x = 0; x < dw; ++x) columns[x] = std::min(static_cast<int>(x / s), width - 1);
  for (int i = 0; i < dh; ++i) {
    // Source and destination rows are both in storage order, so the bottom-up layout carries over
    // without flipping.
    const int row = std::min(static_cast<int>(i / s), height - 1);
    const BYTE* src = plane + static_cast<std::size_t>(row) * stride;
    BYTE* out = dib.Row(i);
    for (int x = 0; x < dw; ++x) std::memcpy(out + x * 3, src + columns[x] * 3, 3);
  }
  PaintDib(pDC, x0, y0, dw, dh, dib.bits.data(), dib.Desc(), dw, dh);
}

// Copies the picture pixels under rect, in picture coordinates, into a white DIB and paints it at
// the device origin. Only the columns between max(left, 0) and min(right, width) are copied.
void CZnImage::DrawPart(CDC* pDC, CRect rect) {
  RecomposeIfChanged();
  if (!pDC) return;
  const int w = rect.Width();
  const int h = rect.Height();
  if (w <= 0 || h <= 0) return;
  // Parts of the rectangle outside the picture stay white rather than being
  // read from outside the plane.
  TempDib dib(w, h, 255);
  if (pixels) {
    const int stride = Stride();
    const int x0 = std::max(rect.left, 0);
    const int x1 = std::min(rect.right, width);
    for (int r = 0; r < h; ++r) {
      const int row = rect.top + r;
      // Rows outside the plane, or a rect with no columns inside it, keep their white fill.
      if (row < 0 || row >= height || x0 >= x1) continue;
      std::memcpy(dib.Row(r) + (x0 - rect.left) * 3,
                  pixels + static_cast<std::size_t>(row) * stride + x0 * 3, (x1 - x0) * 3);
    }
  }
  PaintDib(pDC, 0, 0, w, h, pixels ? dib.bits.data() : nullptr, dib.Desc(), w, h);
}

// Paints the part of rect that overlaps the picture at that same place on the device.
void CZnImage::DrawClipped(CDC* pDC, CRect rect) {
  RecomposeIfChanged();
  if (!pDC) return;
  CRect part;
  if (!part.IntersectRect(rect, GetImageRect())) return;
  const int w = part.Width();
  const int h = part.Height();
  TempDib dib(w, h, 0);
  if (pixels) {
    const int stride = Stride();
    for (int i = 0; i < h; ++i) {
      // Converts the top-down rectangle to bottom-up storage. DIB row i shows device row
      // part.bottom - 1 - i, which is stored at height - part.bottom + i. For example, with height
      // 100, bottom 100 and i 0, storage row 0 is used.
      const int row = height - part.bottom + i;
      std::memcpy(dib.Row(i), pixels + static_cast<std::size_t>(row) * stride + part.left * 3, w * 3);
    }
  }
  PaintDib(pDC, part.left, part.top, w, h, pixels ? dib.bits.data() : nullptr, dib.Desc(), w, h);
}

// Returns a new plane that is white everywhere except black at points inside region. Each y is
// flipped to storage row height - 1 - y. A null region gives an all-white plane.
BYTE* CZnImage::RegionPlane(CRgn* region) const {
  BYTE* plane = NewFilledPlane(255);
  if (!region) return plane;
  const int stride = Stride();
  for (int y = 0; y < height; ++y) {
    BYTE* row = plane + static_cast<std::size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      if (region->PtInRegion(x, y)) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = 0;
    }
  }
  return plane;
}

// An empty picture leaves the current mask as it is.
void CZnImage::MaskFromRegion(CRgn* region) {
  if (width <= 0 || height <= 0) return;
  BYTE* plane = RegionPlane(region);
  // Padding of a region mask is the plane's fill value, 255.
  const int stride = Stride();
  for (int r = 0; r < height; ++r)
    std::memset(plane + static_cast<std::size_t>(r) * stride + width * 3, 255, stride - width * 3);
  ReplaceMask(plane);
}

// Without a mask this becomes MaskFromRegion. Otherwise the region is merged with the existing
// mask.
void CZnImage::AddMaskRegion(CRgn* region) {
  if (!maskPixels) {
    MaskFromRegion(region);
    return;
  }
  // The unique_ptr frees the temporary plane on every path out of the method.
  std::unique_ptr<BYTE[]> temp(RegionPlane(region));
  const int stride = Stride();
  for (int r = 0; r < height; ++r)
    std::memset(temp.get() + static_cast<std::size_t>(r) * stride + width * 3, 255, stride - width * 3);
  const std::size_t bytes = PlaneSize();
  // A byte-wise minimum keeps black from either plane, so the region's black area is added to the
  // mask. For example, 255 and 0 give 0. The padding stays as the mask had it, since the temporary
  // padding is 255.
  for (std::size_t i = 0; i < bytes; ++i) maskPixels[i] = std::min(maskPixels[i], temp[i]);
  maskChanged = true;
}

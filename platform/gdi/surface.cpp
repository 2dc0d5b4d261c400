/*
 * Stores a surface's pixels and tracks which part of it changed. MarkChanged clips the rectangle
 * to the surface and grows the accumulated change. It then either calls the handler at once or,
 * while a batch is open, collects into batched_ until the outermost EndChangeBatch reports it.
 */
#include "platform/gdi/surface.h"

#include <new>

std::shared_ptr<RasterSurface> RasterSurface::Create(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  try {
    auto surface = std::make_shared<RasterSurface>();
    surface->bytes_.assign(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height), 0);
    surface->width_ = width;
    surface->height_ = height;
    return surface;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

COLORREF RasterSurface::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const BYTE* p = Row(y) + static_cast<std::size_t>(x) * 3;
  // Bytes are stored blue, green, red, so red sits at offset 2.
  return RGB(p[2], p[1], p[0]);
}

void RasterSurface::PutPixel(int x, int y, COLORREF colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  BYTE* p = Row(y) + static_cast<std::size_t>(x) * 3;
  p[0] = GetBValue(colour);
  p[1] = GetGValue(colour);
  p[2] = GetRValue(colour);
}

void RasterSurface::MarkChanged(const CRect& rect) {
  CRect clipped;
  // A rectangle wholly off the surface is neither recorded nor reported.
  if (!clipped.IntersectRect(rect, Bounds())) return;
  changed_.UnionRect(changed_, clipped);
  if (batchDepth_ > 0) {
    batched_.UnionRect(batched_, clipped);
    return;
  }
  if (handler_) handler_(clipped);
}

void RasterSurface::EndChangeBatch(bool report) {
  // An end without an open batch returns at once, and inner ends only decrement the depth.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  const CRect batched = batched_;
  batched_.SetRectEmpty();
  if (report && handler_ && !batched.IsRectEmpty()) handler_(batched);
}

CRect RasterSurface::TakeChangedRect() {
  CRect r = changed_;
  changed_.SetRectEmpty();
  return r;
}

// The retained picture of a window: what drawing into the window leaves
// behind. Drawing lands here and stays until something draws over it; a
// desktop backend shows these bytes when the toolkit asks it to paint.
// Rows run top-down, three bytes per pixel in the order blue, green, red,
// with no padding between rows.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/types.h"

namespace lumareth::ui {

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, COLORREF fill) { Resize(width, height, fill); }

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t stride() const { return static_cast<std::size_t>(width_) * 3; }
  BYTE* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * stride(); }
  const BYTE* row(int y) const { return bytes_.data() + static_cast<std::size_t>(y) * stride(); }
  std::vector<BYTE>& bytes() { return bytes_; }
  const std::vector<BYTE>& bytes() const { return bytes_; }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Colour of a pixel; outside the surface the answer is CLR_INVALID.
  COLORREF GetPixel(int x, int y) const {
    if (!Contains(x, y)) return 0xFFFFFFFF;
    const BYTE* p = row(y) + static_cast<std::size_t>(x) * 3;
    return RGB(p[2], p[1], p[0]);
  }
  // Writes one pixel; points outside the surface are ignored.
  void SetPixel(int x, int y, COLORREF c) {
    if (!Contains(x, y)) return;
    BYTE* p = row(y) + static_cast<std::size_t>(x) * 3;
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
  }
  // Fills the part of `r` that lies on the surface.
  void Fill(const CRect& r, COLORREF c) {
    CRect clip;
    if (!clip.IntersectRect(r, CRect(0, 0, width_, height_))) return;
    for (int y = clip.top; y < clip.bottom; ++y)
      for (int x = clip.left; x < clip.right; ++x) SetPixel(x, y, c);
  }
  // New size; the pixels that stay on the surface keep their colour, new
  // ones get `fill`. Negative sizes count as zero.
  void Resize(int width, int height, COLORREF fill) {
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    Surface old = *this;
    width_ = width;
    height_ = height;
    bytes_.assign(static_cast<std::size_t>(width) * height * 3, 0);
    Fill(CRect(0, 0, width, height), fill);
    for (int y = 0; y < height && y < old.height_; ++y)
      for (int x = 0; x < width && x < old.width_; ++x) SetPixel(x, y, old.GetPixel(x, y));
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<BYTE> bytes_;
};

}  // namespace lumareth::ui

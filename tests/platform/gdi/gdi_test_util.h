// Helpers shared by the drawing-layer tests.
#pragma once

#include <set>
#include <utility>

#include "platform/gdi/gdi.h"

namespace gditest {

using PixelSet = std::set<std::pair<int, int>>;

// A memory context with a width × height bitmap filled with background.
struct MemDC {
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  MemDC(int width, int height, COLORREF background = RGB(0, 0, 0)) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    old = dc.SelectObject(&bitmap);
    CRect all(0, 0, width, height);
    CBrush brush(background);
    dc.FillRect(&all, &brush);  // leaves the background colour white
  }
  ~MemDC() {
    dc.SelectObject(old);
    dc.DeleteDC();
  }
  int Width() const { return bitmap.GetSize().cx; }
  int Height() const { return bitmap.GetSize().cy; }
  PixelSet With(COLORREF colour) const {
    PixelSet s;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (dc.GetPixel(x, y) == colour) s.insert({x, y});
    return s;
  }
  PixelSet Without(COLORREF colour) const {
    PixelSet s;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (dc.GetPixel(x, y) != colour) s.insert({x, y});
    return s;
  }
};

}  // namespace gditest

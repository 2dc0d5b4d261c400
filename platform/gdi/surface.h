// A 24-bit raster surface: the pixels a device context draws into.
//
// Rows are stored top-down (row 0 is the top row), each pixel as three bytes
// blue, green, red, rows packed without padding (stride = 3 × width). Values are
// kept exactly: what is written is what is read back.
//
// A surface can report its changes: every drawing operation marks the device
// rectangle it may have touched. The window layer either installs a change
// handler (called once per operation, so it should only merge the rectangle
// into an update region) or collects the accumulated rectangle later with
// TakeChangedRect. Drawing that goes pixel by pixel opens a change batch
// around its work, so that the handler hears of it once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/types.h"

// Returned by GetPixel outside the drawable area.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

class RasterSurface {
 public:
  // The largest width or height a surface may have.
  static constexpr int kMaxSide = 65535;

  RasterSurface() = default;  // 0 × 0

  // A surface of width × height, every pixel black. Zero sizes are allowed;
  // negative or oversized ones, or a failed allocation, give nullptr.
  static std::shared_ptr<RasterSurface> Create(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t Stride() const { return static_cast<std::size_t>(width_) * 3; }
  CRect Bounds() const { return CRect(0, 0, width_, height_); }

  BYTE* Bits() { return bytes_.data(); }
  const BYTE* Bits() const { return bytes_.data(); }
  BYTE* Row(int y) { return bytes_.data() + Stride() * static_cast<std::size_t>(y); }
  const BYTE* Row(int y) const { return bytes_.data() + Stride() * static_cast<std::size_t>(y); }

  // The colour of a pixel, CLR_INVALID outside the surface.
  COLORREF GetPixel(int x, int y) const;
  // Writes one pixel (the top byte of the colour is ignored); does nothing
  // outside the surface. Does not mark a change: drawing code marks its
  // whole operation once.
  void PutPixel(int x, int y, COLORREF colour);

  // Change tracking.
  void MarkChanged(const CRect& rect);
  CRect ChangedRect() const { return changed_; }
  CRect TakeChangedRect();
  void SetChangeHandler(std::function<void(const CRect&)> handler) { handler_ = std::move(handler); }

  // Change batches. While a batch is open, MarkChanged only collects (the
  // changed rectangle still grows at once); when the last open batch ends,
  // the handler is called once with the union of what was marked meanwhile,
  // and not at all when nothing was. Batches nest: each BeginChangeBatch
  // needs one EndChangeBatch; an end without a begin does nothing. With
  // `report` false the batch ends without calling the handler (for a window
  // that is going away).
  void BeginChangeBatch() { ++batchDepth_; }
  void EndChangeBatch(bool report = true);
  bool InChangeBatch() const { return batchDepth_ > 0; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<BYTE> bytes_;
  CRect changed_;
  std::function<void(const CRect&)> handler_;
  int batchDepth_ = 0;
  CRect batched_;  // marked while a batch is open, not yet reported
};

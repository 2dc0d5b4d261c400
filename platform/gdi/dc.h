// Device contexts: drawing into a RasterSurface with pens, brushes, lines,
// shapes, pixels and block transfers.
//
// A device context draws into whatever surface it targets: a memory context
// (CreateCompatibleDC) into the bitmap selected into it, a window's context
// into the window's retained surface, which the window layer attaches with
// AttachSurface together with the device origin and clip rectangle of the
// window. Every operation is clipped to the surface and to that clip
// rectangle, and marks the device rectangle it may have changed on the
// surface (RasterSurface::MarkChanged), so that the window layer can repaint.
//
// Coordinates are logical: device = logical + viewport origin.
//
// Raster rules:
// - MoveTo/LineTo: the line runs from the current position to the end point,
//   which is not drawn, and becomes the current position. Along the major
//   axis every step draws one pixel; the minor coordinate after i steps is
//   i × minor / major rounded to nearest, halves away from the start. A line
//   of length zero draws nothing.
// - A dotted pen (PS_DOT) paints pen, gap, pen, gap ... pixel by pixel. The
//   pattern starts with a pen pixel at each MoveTo and continues across the
//   following LineTo calls. Gap pixels take the background colour when the
//   background mode is OPAQUE (the default, white), and are left alone when
//   it is TRANSPARENT. Rectangle and Polygon outlines start their own pattern
//   at their first corner; ellipse outlines are drawn solid.
// - The raster operation (SetROP2: R2_COPYPEN, the default, or R2_XORPEN)
//   applies to pen and brush drawing of lines, rectangles, ellipses and
//   polygons, not to FillRect, FillSolidRect, SetPixel or the transfers. A
//   figure drawn twice with R2_XORPEN restores every pixel.
// - Rectangle(l, t, r, b) (corners normalised): the outline is the border of
//   the half-open box, columns l and r - 1, rows t and b - 1, each pixel drawn
//   once; the brush fills the inside (l + 1 .. r - 2, t + 1 .. b - 2).
// - Ellipse(l, t, r, b): the pixels of the elliptic region of the same box
//   (see region.h); those with a neighbour (left, right, above, below)
//   outside it form the outline, the others are filled with the brush.
// - Polygon: the brush fills the pixels of the polygon region (fill mode of
//   SetPolyFillMode, ALTERNATE by default), then the pen draws the closed
//   outline as lines from each vertex to the next.
// - FillRect and FillSolidRect fill the half-open rectangle; a rectangle with
//   right <= left or bottom <= top fills nothing. FillSolidRect also makes
//   the colour the background colour, as the framework's does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/base/geometry.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

// Raster operations of the block transfers.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Colour table usage of a DIB.
constexpr UINT DIB_RGB_COLORS = 0;
// Mixing modes of pens and brushes.
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// What StretchDIBits needs of a DIB's header: width, height (positive:
// bottom-up rows, the only layout accepted), bits per pixel (24 only) and
// compression (0, uncompressed, only). Rows of the pixel bytes are padded to
// a multiple of 4 bytes and hold blue, green, red per pixel.
struct DibDesc {
  LONG width = 0;
  LONG height = 0;
  WORD bitCount = 24;
  DWORD compression = 0;
};

class CDC;
using HDC = CDC*;

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Makes this a memory context: it draws into the bitmap selected into it,
  // initially a 0 × 0 one. pDC may be null. Any earlier state is dropped.
  BOOL CreateCompatibleDC(CDC* pDC);
  // Releases the target and resets the context; drawing then does nothing.
  BOOL DeleteDC();

  // For the window layer: draw into surface, with the device origin at
  // origin (the viewport origin is set to it) and clipped to clip (device
  // coordinates; it is intersected with the surface).
  void AttachSurface(std::shared_ptr<RasterSurface> surface, CPoint origin, const CRect& clip);
  void AttachSurface(std::shared_ptr<RasterSurface> surface);
  void DetachSurface();
  RasterSurface* GetSurface() const { return surface_.get(); }
  HDC GetSafeHdc() { return this; }

  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(CPoint p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const { return origin_; }
  // The drawable part of the target in logical coordinates.
  CRect GetClipBox() const;

  // Selecting returns the object selected before (initially the stock black
  // pen, white brush and, in a memory context, the 0 × 0 bitmap), or nullptr
  // when the object cannot be selected (null, not created, a bitmap into a
  // context that is not a memory context). The context keeps what it needs:
  // deleting a selected pen, brush or bitmap leaves it drawing as before.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectObject(CGdiObject* object);
  CGdiObject* SelectStockObject(int index);

  int SetROP2(int mode);  // the previous mode; 0 (unchanged) for an unsupported one
  int GetROP2() const { return rop2_; }
  int SetBkMode(int mode);  // the previous mode; 0 (unchanged) for an unknown one
  int GetBkMode() const { return bkMode_; }
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const { return bkColour_; }
  COLORREF SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const { return textColour_; }
  int SetPolyFillMode(int mode);  // the previous mode; 0 (unchanged) for an unknown one
  int GetPolyFillMode() const { return polyFillMode_; }

  CPoint MoveTo(int x, int y);  // returns the previous position
  CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(CPoint p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return position_; }

  void FillRect(const CRect* rect, CBrush* brush);
  void FillSolidRect(const CRect* rect, COLORREF colour);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const CRect* rect);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(const CRect* rect);
  BOOL Polygon(const CPoint* points, int count);

  // SetPixel returns the colour written, CLR_INVALID outside the drawable
  // area; GetPixel returns the exact colour, CLR_INVALID outside.
  COLORREF SetPixel(int x, int y, COLORREF colour);
  COLORREF SetPixel(CPoint p, COLORREF colour) { return SetPixel(p.x, p.y, colour); }
  BOOL SetPixelV(int x, int y, COLORREF colour);
  BOOL SetPixelV(CPoint p, COLORREF colour) { return SetPixelV(p.x, p.y, colour); }
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(CPoint p) const { return GetPixel(p.x, p.y); }

  // Copies width × height pixels from (xSrc, ySrc) of source to (x, y), SRCCOPY
  // only. Pixels whose source or destination lies outside the respective
  // drawable area are skipped; the rest land exactly where they would
  // unclipped. Source and destination may be the same context.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);

  // Transfers the source rectangle of a DIB (xSrc, ySrc, srcWidth, srcHeight;
  // rows counted from the bottom, ySrc being the lowest row) to the
  // destination rectangle, SRCCOPY and DIB_RGB_COLORS only. The lowest
  // source row lands on the lowest destination row. Sizes are mapped by
  // nearest neighbour: destination column j (from the left) takes source
  // column xSrc + floor(j × srcWidth / destWidth), destination row i
  // (counted from the bottom) takes source row ySrc + floor(i × srcHeight /
  // destHeight); equal sizes copy exactly. The result is clipped to the
  // drawable area. Returns the number of source rows, 0 when refused:
  // null bits, a header other than 24-bit uncompressed bottom-up, a source
  // rectangle not inside the DIB, or a zero or negative size (mirroring is
  // not offered). bits must hold height rows of the padded row length.
  int StretchDIBits(int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, const void* bits, const DibDesc& info, UINT usage,
                    DWORD rop);

  // Text is drawn by the text handler the backend installs (glyphs are the
  // backend's business); without one the call draws nothing. Always TRUE.
  BOOL TextOut(int x, int y, const std::string& utf8);

  using TextOutHandler = std::function<void(CDC& dc, int x, int y, const std::string& utf8)>;
  static void SetTextOutHandler(TextOutHandler handler);

 protected:
  bool IsMemoryDC() const { return memoryDC_; }

 private:
  bool DeviceClip(CRect* clip) const;
  void PlotPen(int dx, int dy, COLORREF colour, const CRect& clip);
  void DrawLine(CPoint from, CPoint to, int* styleStep, CRect* touched);
  void FillSpansRow(int y, int x0, int x1, COLORREF colour, bool useRop, const CRect& clip);
  void ResetState();

  std::shared_ptr<RasterSurface> surface_;
  bool memoryDC_ = false;
  bool hasClip_ = false;
  CRect clip_;  // device coordinates, when hasClip_
  CPoint origin_;

  CPen* pen_ = nullptr;
  int penStyle_ = PS_SOLID;
  COLORREF penColour_ = 0;
  CBrush* brush_ = nullptr;
  bool brushHollow_ = false;
  COLORREF brushColour_ = 0x00FFFFFF;
  CBitmap* bitmap_ = nullptr;

  CPoint position_;
  int styleStep_ = 0;
  int rop2_ = R2_COPYPEN;
  int bkMode_ = OPAQUE;
  COLORREF bkColour_ = 0x00FFFFFF;
  COLORREF textColour_ = 0;
  int polyFillMode_ = ALTERNATE;
};

// The plain-function form of the DIB transfer, taking the DIB's header as
// any struct with the usual fields (biWidth, biHeight, biBitCount,
// biCompression), or a header-plus-colours struct holding one as bmiHeader.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const DibDesc& info, UINT usage,
                  DWORD rop);

template <class Info>
  requires requires(const Info& h) {
    h.biWidth;
    h.biHeight;
    h.biBitCount;
    h.biCompression;
  }
DibDesc DibDescFromHeader(const Info& h) {
  DibDesc d;
  d.width = static_cast<LONG>(h.biWidth);
  d.height = static_cast<LONG>(h.biHeight);
  d.bitCount = static_cast<WORD>(h.biBitCount);
  d.compression = static_cast<DWORD>(h.biCompression);
  return d;
}

template <class Info>
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const Info* info, UINT usage,
                  DWORD rop) {
  if (!info) return 0;
  DibDesc d;
  if constexpr (std::is_same_v<Info, DibDesc>) {
    d = *info;
  } else if constexpr (requires { info->bmiHeader; }) {
    d = DibDescFromHeader(info->bmiHeader);
  } else {
    d = DibDescFromHeader(*info);
  }
  return StretchDIBits(dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight,
                       bits, d, usage, rop);
}

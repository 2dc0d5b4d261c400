// The per-pixel preview routines the effect dialogs share, and the preview
// buffer they read and write.
//
// A preview routine reads the w x h area at the top-left corner of a source
// device context pixel by pixel (GetPixel) into buffers of its own, computes,
// and writes every pixel of the same area of the target pixel by pixel
// (SetPixelV), unchanged pixels included. Source and target may be the same
// context: the whole area is read before anything is written.
//
// Arguments a preview cannot use write nothing, so the target keeps what it
// shows (the unprocessed region): a null context or kernel, w or h not in
// 1..RasterSurface::kMaxSide, a kernel size that is not a positive odd
// number, a divisor of 0, a spread below 1.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/dc.h"

class CProgressCtrl;

namespace lumareth::effects {

// ---- The preview buffer ---------------------------------------------------------------
// w x h pixels of three values each, blue, green, red, rows from the top of
// the area as displayed, no padding.

// The index of the blue value of pixel (x, y); green and red follow it.
inline std::size_t PreviewIndex(int x, int y, int w) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
}

// Reads the w x h area of `source`, row by row from the top, with GetPixel:
// blue = the colour shifted right by 16 bits, green = its bits 8..15, red =
// its bits 0..7, each converted to T. (A pixel outside the source's drawable
// area reads CLR_INVALID, which gives 255, 255, 255 in bytes and a blue of
// -1 in signed 16-bit values.)
template <class T>
std::vector<T> ReadPreviewBuffer(CDC& source, int w, int h) {
  std::vector<T> values(PreviewIndex(0, h, w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = source.GetPixel(x, y);
      T* p = values.data() + PreviewIndex(x, y, w);
      p[0] = static_cast<T>(c >> 16);
      p[1] = static_cast<T>((c >> 8) & 0xFF);
      p[2] = static_cast<T>(c & 0xFF);
    }
  return values;
}

// Writes every pixel of the w x h area of `target` with SetPixelV, row by
// row from the top and left to right, as the colour (red, green, blue) of
// the buffer. The values must lie in 0..255.
template <class T>
void WritePreviewBuffer(CDC& target, const std::vector<T>& values, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const T* p = values.data() + PreviewIndex(x, y, w);
      target.SetPixelV(x, y, RGB(static_cast<BYTE>(p[2]), static_cast<BYTE>(p[1]), static_cast<BYTE>(p[0])));
    }
}

// Whether a preview can work on a w x h area.
bool PreviewAreaValid(int w, int h);

// ---- Convolutions -----------------------------------------------------------------------
// The kernel holds n x n weights row by row from the top, n odd, a = (n - 1)
// / 2: cell (i, j) weights the pixel i - a rows below and j - a columns to
// the right of the pixel computed (row 0 weights the pixels a rows above
// it), as the kernel looks on screen. Only the inner pixels, a or more away
// from every edge, are computed, rows outer, left to right; each channel's
// sum starts at 0 and adds every cell, zero cells included, and q = sum /
// divisor truncated toward zero (the sum wraps to 32 bits, as the commands'
// convolution does, which no kernel of 11 x 11 or less can reach). The a
// outermost rows and columns come out white (255, 255, 255), and an area at
// most 2a wide or high wholly white.
//
// With a progress bar, each routine drives it as the dialogs show it; with
// none, nothing is reported.

// Passes of the kernel over one working copy of the area, each pixel's q
// limited to 0..255 and written back into the working copy at once: later
// pixels of a pass read the values already computed above and to the left,
// each pass works on the result of the one before, and the border keeps its
// source values. Writes the last pass's values (passes of 0 or less: a white
// area). Progress: range 0..passes x h, position 0; +1 at the start of every
// inner row of every pass; position passes x h at the end.
void PreviewConvolveInPlace(CDC* source, CDC* target, const short* kernel, int n, int divisor, int passes, int w,
                            int h, CProgressCtrl* progress = nullptr);

// One pass; each inner pixel becomes 255 - q, limited to 0..255: a flat
// area under a kernel whose weights sum to 0 comes out white, a strong edge
// dark. Progress as PreviewConvolve.
void PreviewConvolveInverted(CDC* source, CDC* target, const short* kernel, int n, int divisor, int w, int h,
                             CProgressCtrl* progress = nullptr);

// One pass; each inner pixel becomes q limited to 0..255. Progress: range
// 0..h, position 0; +1 after every inner row; position h at the end.
void PreviewConvolve(CDC* source, CDC* target, const short* kernel, int n, int divisor, int w, int h,
                     CProgressCtrl* progress = nullptr);

// ---- Tone and scatter -------------------------------------------------------------------

// The metallic tone: every channel v becomes MetalTable(k)[v]. With `grey`
// (the calling dialog's grey mode) every pixel first becomes the grey
// 0.11 B + 0.59 G + 0.30 R, in that order, truncated.
void PreviewMetal(CDC* source, CDC* target, int k, int w, int h, bool grey);

// The scatter: the generator is reseeded with 0, then for every pixel, rows
// outer, exactly two draws, dy = rand() % spread - spread / 2 and then dx
// the same way; the pixel takes the source colour at the first of the four
// mirrored positions of PickDisplaced that lies inside the area (the row
// offset mirrored first), or keeps its own colour when none does. Every
// pixel takes its colour from the unscattered source.
void PreviewSpray(CDC* source, CDC* target, int w, int h, int spread);

}  // namespace lumareth::effects

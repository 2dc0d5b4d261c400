/*
 * Implements the shared preview routines: each checks its arguments, reads the area into a buffer,
 * computes a new buffer and writes every pixel back. The convolutions share Quotient for the
 * weighted sum and Limit for clamping, plus three helpers that drive an optional progress bar.
 * ConvolveOnce serves both the plain and the inverted single pass, while the in-place form feeds
 * each result back into its working copy. Metal maps every channel through one table, and spray
 * copies pixels from displaced positions of the untouched original.
 */
#include "dialogs/effects/preview_routines.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "effects/effect_contract.h"
#include "platform/ui/controls.h"

namespace lumareth::effects {

bool PreviewAreaValid(int w, int h) {
  return w > 0 && h > 0 && w <= RasterSurface::kMaxSide && h <= RasterSurface::kMaxSide;
}

namespace {

// An even or non-positive n has no centre cell, and a divisor of 0 would divide by zero in
// Quotient.
bool ConvolutionValid(CDC* source, CDC* target, const short* kernel, int n, int divisor, int w, int h) {
  return source && target && kernel && n >= 1 && n % 2 == 1 && divisor != 0 && PreviewAreaValid(w, h);
}

// q of one channel of the inner pixel (x, y): the kernel over the working
// values around it, the sum wrapped to 32 bits, divided with truncation.
long long Quotient(const std::vector<short>& working, const short* kernel, int n, int divisor, int w, int x, int y,
                   int channel) {
  // With n = 3, a = 1: kernel row i reads image row y − 1 + i, columns x − 1 to x + 1.
  const int a = (n - 1) / 2;
  long long sum = 0;
  for (int i = 0; i < n; ++i) {
    // Only inner pixels are passed in, so x − a and y − a + i stay inside the buffer.
    const short* row = working.data() + PreviewIndex(x - a, y - a + i, w) + channel;
    const short* weights = kernel + static_cast<std::size_t>(i) * static_cast<std::size_t>(n);
    // Weights step by one short per column and pixels by three shorts, one per channel.
    for (int j = 0; j < n; ++j) sum += static_cast<long long>(weights[j]) * row[static_cast<std::size_t>(j) * 3];
  }
  // The sum is cut to 32 bits first, then integer division rounds toward zero: −7 / 2 gives −3.
  return static_cast<long long>(static_cast<std::int32_t>(sum)) / divisor;
}

// Values above 255 become 255, then values below 0 become 0.
BYTE Limit(long long value) {
  if (value > 255) value = 255;
  if (value < 0) value = 0;
  return static_cast<BYTE>(value);
}

void StartProgress(CProgressCtrl* progress, long long upper) {
  if (!progress) return;
  // SetRange32 takes int, so the range is capped at INT_MAX.
  progress->SetRange32(0, static_cast<int>(std::min<long long>(upper, INT_MAX)));
  progress->SetPos(0);
}

void StepProgress(CProgressCtrl* progress) {
  if (progress) progress->SetPos(progress->GetPos() + 1);
}

void EndProgress(CProgressCtrl* progress, long long upper) {
  if (progress) progress->SetPos(static_cast<int>(std::min<long long>(upper, INT_MAX)));
}

// The single-pass convolutions: each inner pixel's q (or 255 - q) limited
// to 0..255 over a white output.
void ConvolveOnce(CDC* source, CDC* target, const short* kernel, int n, int divisor, int w, int h,
                  CProgressCtrl* progress, bool inverted) {
  if (!ConvolutionValid(source, target, kernel, n, divisor, w, h)) return;
  StartProgress(progress, h);
  const std::vector<short> working = ReadPreviewBuffer<short>(*source, w, h);
  // Starts white, so the border rows and columns the loop skips stay 255.
  std::vector<BYTE> output(working.size(), 255);
  const int a = (n - 1) / 2;
  // With n = 3 on a 10 x 10 area, rows and columns 1..8 are computed; an area 2 wide or high
  // computes nothing.
  for (int y = a; y < h - a; ++y) {
    for (int x = a; x < w - a; ++x)
      for (int c = 0; c < 3; ++c) {
        const long long q = Quotient(working, kernel, n, divisor, w, x, y, c);
        // The inverted form subtracts before limiting, so q = −10 becomes 265 and then 255.
        output[PreviewIndex(x, y, w) + static_cast<std::size_t>(c)] = Limit(inverted ? 255 - q : q);
      }
    StepProgress(progress);
  }
  EndProgress(progress, h);
  WritePreviewBuffer(*target, output, w, h);
}

}  // namespace

void PreviewConvolveInPlace(CDC* source, CDC* target, const short* kernel, int n, int divisor, int passes, int w,
                            int h, CProgressCtrl* progress) {
  if (!ConvolutionValid(source, target, kernel, n, divisor, w, h)) return;
  // Negative passes count as none in the progress range; 3 passes on h = 100 give a range of
  // 0..300.
  const long long steps = static_cast<long long>(std::max(passes, 0)) * h;
  StartProgress(progress, steps);
  std::vector<short> working = ReadPreviewBuffer<short>(*source, w, h);
  // Output starts white, so its border, and with no passes the whole area, comes out white.
  std::vector<BYTE> output(working.size(), 255);
  const int a = (n - 1) / 2;
  for (int pass = 0; pass < passes; ++pass)
    for (int y = a; y < h - a; ++y) {
      // Steps before each row, where ConvolveOnce steps after it.
      StepProgress(progress);
      for (int x = a; x < w - a; ++x)
        for (int c = 0; c < 3; ++c) {
          const BYTE q = Limit(Quotient(working, kernel, n, divisor, w, x, y, c));
          const std::size_t i = PreviewIndex(x, y, w) + static_cast<std::size_t>(c);
          output[i] = q;
          // Writing q into the working copy at once lets later pixels of the same pass read this
          // new value.
          working[i] = q;
        }
    }
  EndProgress(progress, steps);
  WritePreviewBuffer(*target, output, w, h);
}

void PreviewConvolveInverted(CDC* source, CDC* target, const short* kernel, int n, int divisor, int w, int h,
                             CProgressCtrl* progress) {
  ConvolveOnce(source, target, kernel, n, divisor, w, h, progress, true);
}

void PreviewConvolve(CDC* source, CDC* target, const short* kernel, int n, int divisor, int w, int h,
                     CProgressCtrl* progress) {
  ConvolveOnce(source, target, kernel, n, divisor, w, h, progress, false);
}

void PreviewMetal(CDC* source, CDC* target, int k, int w, int h, bool grey) {
  if (!source || !target || !PreviewAreaValid(w, h)) return;
  std::vector<BYTE> pixels = ReadPreviewBuffer<BYTE>(*source, w, h);
  if (grey)
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
      // The buffer is blue-first, so red, green and blue are passed from offsets 2, 1 and 0.
      const BYTE g = StoreChannel(LumaPreviewOrder(pixels[i + 2], pixels[i + 1], pixels[i]));
      pixels[i] = pixels[i + 1] = pixels[i + 2] = g;
    }
  // Grey or not, one table maps all three channels.
  const std::array<BYTE, 256> table = MetalTable(k);
  for (BYTE& v : pixels) v = table[v];
  WritePreviewBuffer(*target, pixels, w, h);
}

void PreviewSpray(CDC* source, CDC* target, int w, int h, int spread) {
  if (!source || !target || spread < 1 || !PreviewAreaValid(w, h)) return;
  const std::vector<BYTE> original = ReadPreviewBuffer<BYTE>(*source, w, h);
  // Reads only from `original` and writes into `output`, so a pixel already moved is never read as
  // a source.
  std::vector<BYTE> output = original;
  // Every pixel takes its colour from the unscattered copy.
  ScatterUniform(
      h, w, spread,
      [&](int y, int x, int fromY, int fromX) {
        const std::size_t to = PreviewIndex(x, y, w);
        const std::size_t from = PreviewIndex(fromX, fromY, w);
        for (std::size_t c = 0; c < 3; ++c) output[to + c] = original[from + c];
      },
      [](int) {});
  WritePreviewBuffer(*target, output, w, h);
}

}  // namespace lumareth::effects

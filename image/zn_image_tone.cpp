// Per-pixel tone and colour operations: colour balance, hue / saturation /
// brightness, levels, histograms, gamma, negative, greyscale, posterize,
// two-tone, diagonal edges, the over-plane colour shifts and the
// saturation boost. Each output pixel comes from the base pixel at the same
// place (the edge operations also from one neighbour).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "image/pixel_math.h"
#include "image/zn_image.h"
#include "image/row_bands.h"
#include "image/tone_maps.h"
#include "platform/base/crt_random.h"
#include "platform/base/progress.h"

namespace {

using lumareth::image::RealToByte;
using lumareth::image::ToneLuma;

// An integer channel value clamped to 0..255 without wrapping.
BYTE ClampWide(std::int64_t value) {
  return static_cast<BYTE>(std::clamp<std::int64_t>(value, 0, 255));
}

// The luma of the edge tests, heavier on red: 0.11 B + 0.59 G + 0.33 R.
double EdgeLuma(const BYTE* p) { return 0.11 * p[0] + 0.59 * p[1] + 0.33 * p[2]; }

BYTE* RowOf(BYTE* plane, int stride, std::int64_t r) {
  return plane + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride);
}
const BYTE* RowOf(const BYTE* plane, int stride, std::int64_t r) {
  return plane + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride);
}

// Calls map.Row(input row, output row, width) for every stored row.
// Every pixel is mapped on its own, so the rows run in bands on several
// threads.
template <typename Map>
void MapRowsInBands(const BYTE* from, BYTE* to, int width, int height, const Map& map) {
  const int stride = CZnImage::StrideOf(width);
  lumareth::image::ForEachRowBand(height, static_cast<std::size_t>(width), [&](int first, int last) {
    for (int r = first; r < last; ++r) map.Row(RowOf(from, stride, r), RowOf(to, stride, r), width);
  });
}

// The same with one progress step per row, on the calling thread.
template <typename Map>
void MapRows(const BYTE* from, BYTE* to, int width, int height, const Map& map) {
  MapRowsInBands(from, to, width, height, map);
  for (int r = 0; r < height; ++r) ProgressStep();
}

// Calls fn(input pixel, output pixel) for every pixel, stored rows upward and
// columns left to right, with one progress step per row.
template <typename Fn>
void MapPixels(const BYTE* from, BYTE* to, int width, int height, Fn&& fn) {
  struct PerPixel {
    Fn& fn;
    void Row(const BYTE* in, BYTE* out, int n) const {
      for (int x = 0; x < n; ++x) fn(in + x * 3, out + x * 3);
    }
  };
  MapRows(from, to, width, height, PerPixel{fn});
}

// Whole rows, padding included, with one progress step per row.
void CopyRows(const BYTE* from, BYTE* to, int width, int height) {
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height; ++r) {
    std::memcpy(RowOf(to, stride, r), RowOf(from, stride, r), static_cast<std::size_t>(stride));
    ProgressStep();
  }
}

// A dot of dotWidth columns and dotHeight rows with its lower-left corner at
// (x, r), clipped to the picture.
void PaintDot(BYTE* plane, int width, int height, std::int64_t x, std::int64_t r,
              std::int64_t dotWidth, std::int64_t dotHeight, BYTE red, BYTE green, BYTE blue) {
  const int stride = CZnImage::StrideOf(width);
  const std::int64_t top = std::min<std::int64_t>(r + dotHeight, height);
  const std::int64_t right = std::min<std::int64_t>(x + dotWidth, width);
  for (std::int64_t i = std::max<std::int64_t>(r, 0); i < top; ++i) {
    BYTE* row = RowOf(plane, stride, i);
    for (std::int64_t j = std::max<std::int64_t>(x, 0); j < right; ++j) {
      BYTE* p = row + j * 3;
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
}

// The diagonal edge loop: fn(pixel, neighbour one up and one right, output)
// for rows 0 .. height − 2 and columns 0 .. width − 2.
template <typename Fn>
void MapDiagonal(const BYTE* from, BYTE* to, int width, int height, Fn&& fn) {
  const int stride = CZnImage::StrideOf(width);
  for (int r = 0; r < height - 1; ++r) {
    const BYTE* in = RowOf(from, stride, r);
    const BYTE* above = RowOf(from, stride, r + 1);
    BYTE* out = RowOf(to, stride, r);
    for (int x = 0; x < width - 1; ++x) fn(in + x * 3, above + (x + 1) * 3, out + x * 3);
    ProgressStep();
  }
}

}  // namespace

bool CZnImage::PrepareBaseToPixels() {
  if (width <= 0 || height <= 0 || !basePixels) return false;
  if (!pixels) pixels = NewPlane(true);
  return true;
}

void CZnImage::ChangeRGB(short red, short green, short blue) {
  if (!PrepareBaseToPixels()) return;
  MapRows(basePixels, pixels, width, height, lumareth::image::ChannelShift(blue, green, red));
}

void CZnImage::ChangeBrightness(short value) { ChangeRGB(value, value, value); }

void CZnImage::ChangeHSB(short hue, short saturation, short brightness) {
  if (!PrepareBaseToPixels()) return;
  MapRows(basePixels, pixels, width, height, lumareth::image::HueShift(hue, saturation, brightness));
}

void CZnImage::FillColor(BYTE red, BYTE green, BYTE blue) {
  if (width <= 0 || height <= 0) return;
  if (!pixels) pixels = NewPlane(true);
  for (int r = 0; r < height; ++r) {
    PaintDot(pixels, width, height, 0, r, width, 1, red, green, blue);
    ProgressStep();
  }
}

void CZnImage::ColorAverageBaseToOver(BYTE red, BYTE green, BYTE blue) {
  if (width <= 0 || height <= 0 || !basePixels) return;
  const int stride = Stride();
  std::int64_t sum[3] = {0, 0, 0};
  for (int r = 0; r < height; ++r) {
    const BYTE* row = RowOf(basePixels, stride, r);
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k) sum[k] += row[x * 3 + k];
  }
  const std::int64_t count = static_cast<std::int64_t>(width) * height;
  const int shift[3] = {blue - static_cast<int>(sum[0] / count),
                        green - static_cast<int>(sum[1] / count),
                        red - static_cast<int>(sum[2] / count)};
  if (!overPixels) overPixels = NewPlane(true);
  for (int r = 0; r < height; ++r) {
    const BYTE* in = RowOf(basePixels, stride, r);
    BYTE* out = RowOf(overPixels, stride, r);
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k) out[x * 3 + k] = ClampToByte(in[x * 3 + k] + shift[k]);
  }
  overChanged = true;
}

void CZnImage::ChangeCMYBaseToOver(short cyan, short magenta, short yellow) {
  if (width <= 0 || height <= 0 || !basePixels) return;
  if (!overPixels) overPixels = NewPlane(true);
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    const BYTE* in = RowOf(basePixels, stride, r);
    BYTE* out = RowOf(overPixels, stride, r);
    for (int x = 0; x < width; ++x) {
      const BYTE* p = in + x * 3;
      BYTE* q = out + x * 3;
      q[0] = ClampToByte(p[0] + cyan + magenta - 3 * yellow);
      q[1] = ClampToByte(p[1] + cyan + yellow - 3 * magenta);
      q[2] = ClampToByte(p[2] + magenta + yellow - 3 * cyan);
    }
  }
  overChanged = true;
}

void CZnImage::Levels(float outLow, float outHigh, float inLow, float inHigh, int channel) {
  if (channel < 0 || channel > 3) return;
  // An empty input range becomes one step wide, upward unless it sits at 255.
  if (inLow == inHigh) {
    if (inLow != 255) {
      inHigh = inLow + 1;
    } else {
      inLow = inHigh - 1;
    }
  }
  // Only reals too large to take a step of 1 are left without a width.
  const double inRange = static_cast<double>(inHigh) - static_cast<double>(inLow);
  if (inRange == 0) return;
  if (!PrepareBaseToPixels()) return;
  const double slope = (static_cast<double>(outHigh) - static_cast<double>(outLow)) / inRange;
  BYTE table[256];
  for (int v = 0; v < 256; ++v) {
    const double value = outLow + slope * (v - static_cast<double>(inLow));
    // The result is held in single precision before it is clamped and
    // truncated: 254.99999999999997 becomes 255.
    table[v] = value > 255.0 ? 255 : value >= 0.0 ? RealToByte(static_cast<float>(value)) : 0;
  }
  // The bytes written: all three, or only red, green or blue. No progress.
  const int first = channel == 0 ? 0 : channel == 1 ? 2 : channel == 2 ? 1 : 0;
  const int last = channel == 0 ? 2 : first;
  MapRowsInBands(basePixels, pixels, width, height, lumareth::image::ByteTable(table, first, last));
}

void CZnImage::GetHistograms(int* red, int* green, int* blue) {
  if (!red || !green || !blue) return;
  if (!pixels) Compose();
  std::fill_n(red, 256, 0);
  std::fill_n(green, 256, 0);
  std::fill_n(blue, 256, 0);
  if (!pixels || width <= 0 || height <= 0) return;
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    const BYTE* row = RowOf(pixels, stride, r);
    for (int x = 0; x < width; ++x) {
      ++blue[row[x * 3]];
      ++green[row[x * 3 + 1]];
      ++red[row[x * 3 + 2]];
    }
  }
}

void CZnImage::Gamma(double red, double green, double blue) {
  if (red == 0 || green == 0 || blue == 0) return;
  if (!PrepareBaseToPixels()) return;
  // A channel's result depends on its own byte only: one table per channel.
  const double power[3] = {1 / blue, 1 / green, 1 / red};
  BYTE table[3][256];
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 256; ++v) table[k][v] = RealToByte(255 * std::pow(v * 0.00392156862745098, power[k]));
  MapPixels(basePixels, pixels, width, height, [&table](const BYTE* in, BYTE* out) {
    for (int k = 0; k < 3; ++k) out[k] = table[k][in[k]];
  });
}

void CZnImage::Invert() {
  if (!PrepareBaseToPixels()) return;
  MapRows(basePixels, pixels, width, height, lumareth::image::Complement());
}

void CZnImage::Grayscale() {
  if (!PrepareBaseToPixels()) return;
  MapRows(basePixels, pixels, width, height, lumareth::image::ToneGrey());
}

void CZnImage::Posterize(int levels) {
  if (levels < 1) return;
  if (!PrepareBaseToPixels()) return;
  // Bands [k × step, (k + 1) × step) for k below levels − 1, and the last
  // band from (levels − 1) × step up to 256; each byte takes its band's upper
  // bound, 256 being written as 255.
  const int step = 255 / levels;
  BYTE table[256];
  for (int v = 0; v < 256; ++v) {
    const int band = step == 0 ? levels - 1 : std::min(v / step, levels - 1);
    table[v] = band == levels - 1 ? 255 : static_cast<BYTE>((band + 1) * step);
  }
  MapRows(basePixels, pixels, width, height, lumareth::image::ByteTable(table, 0, 2));
}

void CZnImage::TwoTone(int threshold) {
  if (!PrepareBaseToPixels()) return;
  MapPixels(basePixels, pixels, width, height, [threshold](const BYTE* in, BYTE* out) {
    out[0] = out[1] = out[2] = ToneLuma(in) > threshold ? 255 : 0;
  });
}

void CZnImage::AddNoiseUniform(BYTE red, BYTE green, BYTE blue, int stepX, int stepY,
                               int dotWidth, int dotHeight) {
  if (stepX < 1 || stepY < 1) return;
  if (!PrepareBaseToPixels()) return;
  CopyRows(basePixels, pixels, width, height);
  for (std::int64_t r = 0; r < height; r += stepY) {
    ProgressStep(stepY);
    for (std::int64_t x = 0; x < width; x += stepX)
      PaintDot(pixels, width, height, x, r, dotWidth, dotHeight, red, green, blue);
  }
}

void CZnImage::AddNoiseRandom(BYTE red, BYTE green, BYTE blue, int dotWidth, int dotHeight,
                              int chance) {
  if (chance < 1 || dotWidth < 0 || dotHeight < 0) return;
  if (!PrepareBaseToPixels()) return;
  CrtSrand(0);
  CopyRows(basePixels, pixels, width, height);
  // One draw per position, rows upward, columns left to right: the dots lie
  // wholly inside the picture.
  for (int r = 0; r < height - dotHeight; ++r) {
    for (int x = 0; x < width - dotWidth; ++x)
      if (CrtRand() % chance == 0)
        PaintDot(pixels, width, height, x, r, dotWidth, dotHeight, red, green, blue);
    ProgressStep();
  }
}

void CZnImage::EdgeOnBlack() {
  if (!PrepareBaseToPixels()) return;
  MapDiagonal(basePixels, pixels, width, height, [](const BYTE* p, const BYTE* n, BYTE* out) {
    for (int k = 0; k < 3; ++k) out[k] = static_cast<BYTE>(p[k] ^ n[k]);
  });
}

void CZnImage::EdgeOnWhite() {
  if (!PrepareBaseToPixels()) return;
  MapDiagonal(basePixels, pixels, width, height, [](const BYTE* p, const BYTE* n, BYTE* out) {
    for (int k = 0; k < 3; ++k) out[k] = static_cast<BYTE>(p[k] ^ (255 - n[k]));
  });
}

void CZnImage::EdgeShade(int threshold, int shift) {
  if (!PrepareBaseToPixels()) return;
  MapDiagonal(basePixels, pixels, width, height,
              [=](const BYTE* p, const BYTE* n, BYTE* out) {
                const double yp = EdgeLuma(p), yn = EdgeLuma(n);
                if (!(std::fabs(yp - yn) >= threshold)) return;
                const BYTE* darker = yp > yn ? n : p;
                for (int k = 0; k < 3; ++k) out[k] = ClampWide(std::int64_t{darker[k]} + shift);
              });
}

void CZnImage::EdgeColor(int threshold, COLORREF color) {
  if (!PrepareBaseToPixels()) return;
  const BYTE red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
  MapDiagonal(basePixels, pixels, width, height,
              [=](const BYTE* p, const BYTE* n, BYTE* out) {
                if (!(std::fabs(EdgeLuma(p) - EdgeLuma(n)) >= threshold)) return;
                out[0] = blue;
                out[1] = green;
                out[2] = red;
              });
}

void CZnImage::BoostSaturation(double amount) {
  if (width <= 0 || height <= 0 || !overPixels || !basePixels) return;
  if (!pixels) pixels = NewPlane(true);
  const int stride = Stride();
  const double keep = 1 + amount;
  for (int r = 0; r < height; ++r) {
    const BYTE* over = RowOf(overPixels, stride, r);
    const BYTE* base = RowOf(basePixels, stride, r);
    BYTE* out = RowOf(pixels, stride, r);
    for (int i = 0; i < width * 3; ++i) out[i] = RealToByte(keep * over[i] - amount * base[i]);
  }
}

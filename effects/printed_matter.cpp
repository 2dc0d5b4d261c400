// Printed matter: every pixel reduced to two or three inks, by an ordered
// threshold matrix or by error diffusion.
//
// Error diffusion gathers: a pixel's value is its own source value plus
// 1/48 of the weighted errors (source minus what `pixels` holds) of its
// twelve earlier neighbours, two rows back and two columns either side:
//     1 3 5 3 1      (two rows back)
//     3 5 7 5 3      (one row back)
//     5 7 *          (this row)
// A neighbour the diffusion has not written has no error while `pixels`
// still holds the picture there (after the caller's base copy); in a plane
// made black for the call it carries its whole value. The two outermost
// rows and columns, which the diffusion does not visit, then repeat the
// rows and columns two places further in (the nearest written ones where
// the picture is only five pixels across). A picture less than five
// pixels wide or high has no such inner area: there every pixel is
// diffused, the neighbours outside the picture counting as written
// without error.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace {

using lumareth::effects::LumaRgbOrder;

// One ink as the blue, green, red bytes it writes, with its luma.
struct Ink {
  BYTE bgr[3] = {0, 0, 0};
  double luma = 0.0;
};

Ink InkOf(int blue, int green, int red) {
  Ink ink;
  ink.bgr[0] = static_cast<BYTE>(blue);
  ink.bgr[1] = static_cast<BYTE>(green);
  ink.bgr[2] = static_cast<BYTE>(red);
  ink.luma = LumaRgbOrder(ink.bgr[2], ink.bgr[1], ink.bgr[0]);
  return ink;
}

Ink InkOf(COLORREF color) {
  return InkOf(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
               static_cast<int>(color & 0xFF));
}

// Dark, middle and light ink; the middle is the mean of the other two per
// channel, by integer division, except in black and white, where it is 128.
struct Palette {
  Ink dark, middle, light;
};

Palette PaletteOf(COLORREF darkColor, COLORREF lightColor) {
  const Ink dark = InkOf(darkColor);
  const Ink light = InkOf(lightColor);
  return {dark,
          InkOf((dark.bgr[0] + light.bgr[0]) / 2, (dark.bgr[1] + light.bgr[1]) / 2, (dark.bgr[2] + light.bgr[2]) / 2),
          light};
}

Palette MonoPalette() { return {InkOf(0, 0, 0), InkOf(128, 128, 128), InkOf(255, 255, 255)}; }

constexpr COLORREF kWhite = 0xFFFFFF;

// The level of a truncated value: 0 dark, 1 middle, 2 light.
int Level(int v, bool threeLevels) {
  if (!threeLevels) return v < 128 ? 0 : 2;
  return v >= 171 ? 2 : (v > 85 ? 1 : 0);
}

BYTE ChannelLevel(int level) { return level == 2 ? 255 : (level == 1 ? 128 : 0); }

const Ink& InkAt(const Palette& palette, int level) {
  return level == 2 ? palette.light : (level == 1 ? palette.middle : palette.dark);
}

std::size_t At(int stride, int row, int x) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x) * 3;
}

// The rows and columns the diffusion visits: 2 .. n - 3, or everything
// in a picture less than five pixels across.
struct Span {
  int first, last;
};
bool HasInnerArea(const CZnImage& image) { return image.width >= 5 && image.height >= 5; }
Span Visited(int n, bool inner) { return inner ? Span{2, n - 3} : Span{0, n - 1}; }

// The weighted sum of the twelve earlier neighbours' errors of (row, x);
// neighbours outside the picture count as 0.
template <typename T>
double GatherErrors(const std::vector<T>& errors, int width, int row, int x) {
  static constexpr int kWeights[3][5] = {{1, 3, 5, 3, 1}, {3, 5, 7, 5, 3}, {5, 7, 0, 0, 0}};
  T sum = 0;
  for (int dy = -2; dy <= 0; ++dy) {
    const int r = row + dy;
    if (r < 0) continue;
    const int last = dy == 0 ? -1 : 2;
    for (int dx = -2; dx <= last; ++dx) {
      const int c = x + dx;
      if (c < 0 || c >= width) continue;
      sum += kWeights[dy + 2][dx + 2] * errors[static_cast<std::size_t>(r) * width + c];
    }
  }
  return static_cast<double>(sum);
}

constexpr double kOneIn48 = 1.0 / 48;

// The errors before the diffusion, one per pixel: 0 where the diffusion
// writes (each is set before a later pixel reads it); elsewhere, on the
// border it never visits, error(row, x), read from `pixels` as it is.
template <typename T, typename Error>
std::vector<T> ErrorsBefore(int width, int height, Span rows, Span cols, Error error) {
  std::vector<T> errors(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), T{0});
  // Columns from .. to - 1 of row r.
  const auto seed = [&](int r, int from, int to) {
    for (int x = from; x < to; ++x) errors[static_cast<std::size_t>(r) * width + x] = error(r, x);
  };
  for (int r = 0; r < height; ++r) {
    if (r < rows.first || r > rows.last) {
      seed(r, 0, width);
      continue;
    }
    seed(r, 0, cols.first);
    seed(r, cols.last + 1, width);
  }
  return errors;
}

// The row (column) a border row (column) repeats: two places further in, or
// the nearest visited one where the picture is five pixels across.
int BorderSource(int index, int n) {
  if (index < 2) return std::min(index + 2, n - 3);
  return std::max(index - 2, 2);
}

// The border fill of the channels first..last (inclusive) after a
// diffusion: rows first (every column), then columns (every row).
void FillBorder(CZnImage& image, int first, int last) {
  if (!HasInnerArea(image)) return;
  const int stride = image.Stride();
  BYTE* p = image.pixels;
  for (int row : {0, 1, image.height - 2, image.height - 1}) {
    const int from = BorderSource(row, image.height);
    for (int x = 0; x < image.width; ++x)
      for (int c = first; c <= last; ++c) p[At(stride, row, x) + c] = p[At(stride, from, x) + c];
  }
  for (int row = 0; row < image.height; ++row)
    for (int x : {0, 1, image.width - 2, image.width - 1}) {
      const int from = BorderSource(x, image.width);
      for (int c = first; c <= last; ++c) p[At(stride, row, x) + c] = p[At(stride, row, from) + c];
    }
}

// Diffusion of the luma onto the palette's inks, all three bytes written.
void DiffuseLuma(CZnImage& image, const Palette& palette, bool threeLevels) {
  if (!image.PrepareEffectOutput()) return;
  const int w = image.width;
  const int stride = image.Stride();
  const bool inner = HasInnerArea(image);
  const Span rows = Visited(image.height, inner);
  const Span cols = Visited(w, inner);
  std::vector<double> errors = ErrorsBefore<double>(w, image.height, rows, cols, [&](int r, int x) {
    const BYTE* in = image.basePixels + At(stride, r, x);
    const BYTE* now = image.pixels + At(stride, r, x);
    return LumaRgbOrder(in[2], in[1], in[0]) - LumaRgbOrder(now[2], now[1], now[0]);
  });
  for (int r = rows.first; r <= rows.last; ++r) {
    for (int x = cols.first; x <= cols.last; ++x) {
      const BYTE* in = image.basePixels + At(stride, r, x);
      const double source = LumaRgbOrder(in[2], in[1], in[0]);
      const double value = source + GatherErrors(errors, w, r, x) * kOneIn48;
      const Ink& ink = InkAt(palette, Level(static_cast<int>(value), threeLevels));
      std::copy(ink.bgr, ink.bgr + 3, image.pixels + At(stride, r, x));
      errors[static_cast<std::size_t>(r) * w + x] = source - ink.luma;
    }
    ProgressStep();
  }
  FillBorder(image, 0, 2);
}

// Diffusion of each channel on its own: blue, green, red, one whole pass
// (with its border fill) each.
void DiffuseChannels(CZnImage& image, bool threeLevels) {
  if (!image.PrepareEffectOutput()) return;
  const int w = image.width;
  const int stride = image.Stride();
  const bool inner = HasInnerArea(image);
  const Span rows = Visited(image.height, inner);
  const Span cols = Visited(w, inner);
  for (int channel = 0; channel < 3; ++channel) {
    // Read when the pass starts: the earlier passes wrote other channels.
    std::vector<int> errors = ErrorsBefore<int>(w, image.height, rows, cols, [&](int r, int x) {
      const std::size_t i = At(stride, r, x) + static_cast<std::size_t>(channel);
      return static_cast<int>(image.basePixels[i]) - static_cast<int>(image.pixels[i]);
    });
    for (int r = rows.first; r <= rows.last; ++r) {
      for (int x = cols.first; x <= cols.last; ++x) {
        const int source = image.basePixels[At(stride, r, x) + channel];
        const double value = source + GatherErrors(errors, w, r, x) * kOneIn48;
        const BYTE out = ChannelLevel(Level(static_cast<int>(value), threeLevels));
        image.pixels[At(stride, r, x) + channel] = out;
        errors[static_cast<std::size_t>(r) * w + x] = source - out;
      }
      ProgressStep();
    }
    FillBorder(image, channel, channel);
  }
}

// The ordered dither's threshold of stored row r, column x.
int Threshold(const int* matrix, int n, int r, int x) {
  return matrix[static_cast<std::size_t>(r % n) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x % n)];
}

// Ordered dither of the truncated luma: light where it exceeds the threshold.
void OrderLuma(CZnImage& image, const int* matrix, int n, const Ink& dark, const Ink& light) {
  if (!image.PrepareEffectOutput()) return;
  if (!matrix || n < 1) {
    image.KeepBase();
    return;
  }
  const int stride = image.Stride();
  for (int r = 0; r < image.height; ++r) {
    for (int x = 0; x < image.width; ++x) {
      const BYTE* in = image.basePixels + At(stride, r, x);
      const int luma = static_cast<int>(LumaRgbOrder(in[2], in[1], in[0]));
      const Ink& ink = luma > Threshold(matrix, n, r, x) ? light : dark;
      std::copy(ink.bgr, ink.bgr + 3, image.pixels + At(stride, r, x));
    }
    ProgressStep();
  }
}

}  // namespace

void CZnImage::PrintMonoOrdered(const int* matrix, int n) {
  const Palette mono = MonoPalette();
  OrderLuma(*this, matrix, n, mono.dark, mono.light);
}

void CZnImage::PrintColorOrdered(const int* matrix, int n) {
  if (!PrepareEffectOutput()) return;
  if (!matrix || n < 1) {
    KeepBase();
    return;
  }
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      const int t = Threshold(matrix, n, r, x);
      const BYTE* in = basePixels + At(stride, r, x);
      BYTE* out = pixels + At(stride, r, x);
      for (int c = 0; c < 3; ++c) out[c] = in[c] > t ? 255 : 0;
    }
    ProgressStep();
  }
}

void CZnImage::PrintMonoErrorDiffusion() { DiffuseLuma(*this, MonoPalette(), false); }
void CZnImage::PrintColorErrorDiffusion() { DiffuseChannels(*this, false); }
void CZnImage::PrintColorThreeLevel() { DiffuseChannels(*this, true); }
void CZnImage::PrintMonoThreeLevel() { DiffuseLuma(*this, MonoPalette(), true); }

void CZnImage::PrintSingleColorOrdered(const int* matrix, int n, COLORREF printColor) {
  OrderLuma(*this, matrix, n, InkOf(printColor), InkOf(kWhite));
}
void CZnImage::PrintSingleColorErrorDiffusion(COLORREF printColor) {
  DiffuseLuma(*this, PaletteOf(printColor, kWhite), false);
}
void CZnImage::PrintSingleColorThreeLevel(COLORREF printColor) {
  DiffuseLuma(*this, PaletteOf(printColor, kWhite), true);
}

void CZnImage::PrintTwoColorOrdered(const int* matrix, int n, COLORREF darkColor, COLORREF lightColor) {
  OrderLuma(*this, matrix, n, InkOf(darkColor), InkOf(lightColor));
}
void CZnImage::PrintTwoColorErrorDiffusion(COLORREF darkColor, COLORREF lightColor) {
  DiffuseLuma(*this, PaletteOf(darkColor, lightColor), false);
}
void CZnImage::PrintTwoColorThreeLevel(COLORREF darkColor, COLORREF lightColor) {
  DiffuseLuma(*this, PaletteOf(darkColor, lightColor), true);
}

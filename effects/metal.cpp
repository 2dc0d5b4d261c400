// The metallic tone effects: one tone curve, scaled by a strength, applied to
// the grey of the picture, to each colour channel, or blended with the
// picture. Each pass makes one progress step per row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/effect_contract.h"
#include "image/row_bands.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace {

using lumareth::effects::LumaMetalOrder;
using lumareth::effects::MetalTable;
using lumareth::effects::StoreChannel;

// 1 / 255 as the blend has always written it (it is the double nearest
// 1 / 255): the blend multiplies by it instead of dividing.
constexpr double kOneIn255 = 0.00392156862745098;

// The grey byte of a pixel (blue, green, red): (0.59 G + 0.30 R) + 0.11 B,
// clamped and truncated.
BYTE GreyOf(const BYTE* pixel) { return StoreChannel(LumaMetalOrder(pixel[2], pixel[1], pixel[0])); }

std::size_t RowOffset(int stride, int row) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride);
}

// Calls fn(pixel of `from`, pixel of `to`, column, stored row) for every
// pixel, in bands of rows on several threads (each pixel from its own source
// pixel: the order does not show), then makes one progress step per row.
template <typename Fn>
void ForEachPixel(const BYTE* from, BYTE* to, int width, int height, Fn&& fn) {
  const int stride = CZnImage::StrideOf(width);
  lumareth::image::ForEachRowBand(height, static_cast<std::size_t>(width), [&](int first, int last) {
    for (int r = first; r < last; ++r) {
      const BYTE* in = from + RowOffset(stride, r);
      BYTE* out = to + RowOffset(stride, r);
      for (int x = 0; x < width; ++x) fn(in + x * 3, out + x * 3, x, r);
    }
  });
  for (int r = 0; r < height; ++r) ProgressStep();
}

// Every channel byte of `from` through the table into `to`.
void MapChannels(const BYTE* from, BYTE* to, int width, int height, const std::array<BYTE, 256>& table) {
  ForEachPixel(from, to, width, height, [&table](const BYTE* in, BYTE* out, int, int) {
    out[0] = table[in[0]];
    out[1] = table[in[1]];
    out[2] = table[in[2]];
  });
}

// The grey byte of every pixel, row by row from stored row 0, one progress
// step per row.
std::vector<BYTE> GreyPlane(const BYTE* plane, int width, int height) {
  const int stride = CZnImage::StrideOf(width);
  std::vector<BYTE> greys;
  greys.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int r = 0; r < height; ++r) {
    const BYTE* in = plane + RowOffset(stride, r);
    for (int x = 0; x < width; ++x) greys.push_back(GreyOf(in + x * 3));
    ProgressStep();
  }
  return greys;
}

}  // namespace

void CZnImage::MetalGray(int k) {
  if (!PrepareEffectOutput()) return;
  // The grey goes into the base plane itself: the caller drops that copy
  // right after the effect.
  ForEachPixel(basePixels, basePixels, width, height, [](const BYTE* in, BYTE* out, int, int) {
    const BYTE grey = GreyOf(in);
    out[0] = grey;
    out[1] = grey;
    out[2] = grey;
  });
  MapChannels(basePixels, pixels, width, height, MetalTable(k));
}

void CZnImage::MetalColor(int k) {
  if (!PrepareEffectOutput()) return;
  MapChannels(basePixels, pixels, width, height, MetalTable(k));
}

void CZnImage::Illustration(int k, int weight) {
  if (!PrepareEffectOutput()) return;
  // The grey stays in a plane of its own: the base keeps its colours for
  // the blend.
  const std::vector<BYTE> greys = GreyPlane(basePixels, width, height);
  const auto w = static_cast<std::size_t>(width);
  const std::array<BYTE, 256> table = MetalTable(k);
  // The weighted sum is an integer (64-bit, so no weight overflows it); the
  // division is a product with the fixed reciprocal.
  const std::int64_t toneWeight = weight;
  const std::int64_t pictureWeight = 255 - toneWeight;
  ForEachPixel(basePixels, pixels, width, height, [&](const BYTE* in, BYTE* out, int x, int r) {
    const std::int64_t tone = table[greys[static_cast<std::size_t>(r) * w + static_cast<std::size_t>(x)]];
    for (int c = 0; c < 3; ++c) {
      const std::int64_t sum = toneWeight * tone + pictureWeight * in[c];
      out[c] = StoreChannel(static_cast<double>(sum) * kOneIn255);
    }
  });
}

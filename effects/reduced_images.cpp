// The reduced images: the picture shrunk to 1/N by block means and tiled over
// itself plainly, in a checker with the full-size picture, or mirrored tile
// by tile like a kaleidoscope.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace {

enum class Tiling { Fill, Translucent, Kaleidoscope };

// The small picture: b x n pixels, three bytes each, row i from the bottom.
struct SmallPicture {
  int columns = 0;
  int rows = 0;
  std::vector<BYTE> bytes;

  std::size_t Index(int j, int i) const {
    return (static_cast<std::size_t>(i) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(j)) * 3;
  }
  const BYTE* At(int j, int i) const { return bytes.data() + Index(j, i); }
  BYTE* At(int j, int i) { return bytes.data() + Index(j, i); }
};

// Small pixel (j, i) is the mean of the block of stored rows from trunc(i /
// sy), trunc(1 / sy) of them, and columns from trunc(j / sx), trunc(1 / sx)
// of them, with sy = n / (H - 1) and sx = b / (W - 1); a block without a
// pixel stays black. One progress step per small row.
SmallPicture Reduce(const CZnImage& image, int divisor) {
  SmallPicture small;
  small.columns = image.width / divisor;
  small.rows = image.height / divisor;
  small.bytes.assign(static_cast<std::size_t>(small.columns) * static_cast<std::size_t>(small.rows) * 3, 0);
  const double sy = static_cast<double>(small.rows) / (image.height - 1);
  const double sx = static_cast<double>(small.columns) / (image.width - 1);
  const int blockRows = static_cast<int>(1 / sy);
  const int blockColumns = static_cast<int>(1 / sx);
  const std::size_t stride = static_cast<std::size_t>(image.Stride());
  for (int i = 0; i < small.rows; ++i) {
    const int row0 = static_cast<int>(i / sy);
    for (int j = 0; j < small.columns; ++j) {
      const int column0 = static_cast<int>(j / sx);
      std::int64_t sum[3] = {0, 0, 0};
      std::int64_t count = 0;
      for (int r = row0; r < row0 + blockRows && r < image.height; ++r)
        for (int x = column0; x < column0 + blockColumns && x < image.width; ++x) {
          const BYTE* p = image.basePixels + static_cast<std::size_t>(r) * stride + static_cast<std::size_t>(x) * 3;
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          ++count;
        }
      if (count == 0) continue;
      BYTE* out = small.At(j, i);
      for (int k = 0; k < 3; ++k) out[k] = static_cast<BYTE>(sum[k] / count);
    }
    ProgressStep();
  }
  return small;
}

void ReducedImage(CZnImage& image, int divisor, Tiling tiling) {
  if (!image.PrepareEffectOutput()) return;
  // The small picture needs a pixel (N at most each side) and the block
  // scales a picture of at least 2 x 2.
  if (divisor < 1 || divisor > image.width || divisor > image.height || image.width < 2 || image.height < 2) {
    image.KeepBase();
    return;
  }
  const SmallPicture small = Reduce(image, divisor);
  const int b = small.columns;
  const int n = small.rows;
  const std::size_t stride = static_cast<std::size_t>(image.Stride());
  for (int r = 0; r < image.height; ++r) {
    BYTE* out = image.pixels + static_cast<std::size_t>(r) * stride;
    const BYTE* base = image.basePixels + static_cast<std::size_t>(r) * stride;
    for (int c = 0; c < image.width; ++c) {
      const BYTE* from = nullptr;
      switch (tiling) {
        case Tiling::Fill: from = small.At(c % b, r % n); break;
        case Tiling::Translucent:
          from = (c % 2 == r % 2) ? base + static_cast<std::size_t>(c) * 3 : small.At(c % b, r % n);
          break;
        case Tiling::Kaleidoscope: {
          const int row = (r / n) % 2 == 1 ? r % n : n - 1 - r % n;
          const int column = (c / b) % 2 == 1 ? c % b : b - 1 - c % b;
          from = small.At(column, row);
          break;
        }
      }
      BYTE* p = out + static_cast<std::size_t>(c) * 3;
      p[0] = from[0];
      p[1] = from[1];
      p[2] = from[2];
    }
    ProgressStep();
  }
}

}  // namespace

void CZnImage::ReducedImageFill(int divisor) { ReducedImage(*this, divisor, Tiling::Fill); }
void CZnImage::ReducedImageTranslucent(int divisor) { ReducedImage(*this, divisor, Tiling::Translucent); }
void CZnImage::ReducedImageKaleidoscope(int divisor) { ReducedImage(*this, divisor, Tiling::Kaleidoscope); }

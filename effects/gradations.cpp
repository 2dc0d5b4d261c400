// The two-colour gradations: a mix of two colours that follows the pixel's
// position, with the picture's luma laid over it on a black or white base.
#include <cstddef>

#include "effects/effect_contract.h"
#include "effects/gradation_mix.h"
#include "image/row_bands.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

namespace {

using lumareth::effects::GradationChannel;
using lumareth::effects::GradationShape;
using lumareth::effects::GradationWeights;
using lumareth::effects::LumaRgbOrder;

// Blue, green, red of a COLORREF.
struct Bgr {
  int c[3];
};
// COLORREF keeps red in the low byte, so the result runs blue, green, red. Example: 0x00FF8000
// gives {255, 128, 0}.
Bgr Split(COLORREF color) {
  return {{static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
           static_cast<int>(color & 0xFF)}};
}

// Reads each pixel from basePixels and writes the result to pixels; if PrepareEffectOutput fails,
// the picture is left as it was.
void Gradate(CZnImage& image, GradationShape shape, COLORREF color2, COLORREF color1, int cx, int cy, bool whiteBase) {
  if (!image.PrepareEffectOutput()) return;
  const GradationWeights weights(shape, image.width, image.height, cx, cy);
  const double divisor = weights.Divisor();
  const Bgr end = Split(color2);
  const Bgr start = Split(color1);
  const auto stride = static_cast<std::size_t>(image.Stride());
  // Every pixel on its own: the rows run in bands on several threads, the
  // progress steps stay on the calling thread.
  lumareth::image::ForEachRowBand(image.height, static_cast<std::size_t>(image.width), [&](int first, int last) {
    // r is a stored row, counted upward, which is what GradationWeights::At expects as its y.
    for (int r = first; r < last; ++r) {
      const BYTE* in = image.basePixels + static_cast<std::size_t>(r) * stride;
      BYTE* out = image.pixels + static_cast<std::size_t>(r) * stride;
      // Pixels are three bytes in blue, green, red order, so out[k] matches the Bgr index k.
      for (int x = 0; x < image.width; ++x, in += 3, out += 3) {
        double endWeight = 0.0;
        double startWeight = 0.0;
        weights.At(x, r, endWeight, startWeight);
        // The stored bytes are reversed because LumaRgbOrder takes red first.
        const double y = LumaRgbOrder(in[2], in[1], in[0]);
        for (int k = 0; k < 3; ++k)
          out[k] = GradationChannel(y, end.c[k], start.c[k], endWeight, startWeight, divisor, whiteBase);
      }
    }
  });
  // One progress step per row, so the step count equals the image height.
  for (int r = 0; r < image.height; ++r) ProgressStep();
}

constexpr bool kWhite = true;
constexpr bool kBlack = false;

}  // namespace

// For left to right, the divisor is w and the end weight is x. With w = 5, column 0 is the pure
// start colour and column 4 mixes end × 4/5 with no start. The origin is unused, so 0, 0 is
// passed.
void CZnImage::GradationLeftToRightBlackBase(COLORREF color2, COLORREF color1) {
  Gradate(*this, GradationShape::LeftToRight, color2, color1, 0, 0, kBlack);
}
void CZnImage::GradationLeftToRightWhiteBase(COLORREF color2, COLORREF color1) {
  Gradate(*this, GradationShape::LeftToRight, color2, color1, 0, 0, kWhite);
}
// Row y = 0 is the bottom row and takes end weight h − 1, so the start colour is at the top and
// the end colour at the bottom.
void CZnImage::GradationTopToBottomBlackBase(COLORREF color2, COLORREF color1) {
  Gradate(*this, GradationShape::TopToBottom, color2, color1, 0, 0, kBlack);
}
void CZnImage::GradationTopToBottomWhiteBase(COLORREF color2, COLORREF color1) {
  Gradate(*this, GradationShape::TopToBottom, color2, color1, 0, 0, kWhite);
}
// The divisor is the distance to the origin's farthest corner, truncated. Example: origin (0, 0)
// in a 4 x 4 area gives √18 ≈ 4.24, so 4.
void CZnImage::GradationCircleBlackBase(COLORREF color2, COLORREF color1, int cx, int cy) {
  Gradate(*this, GradationShape::Circle, color2, color1, cx, cy, kBlack);
}
void CZnImage::GradationCircleWhiteBase(COLORREF color2, COLORREF color1, int cx, int cy) {
  Gradate(*this, GradationShape::Circle, color2, color1, cx, cy, kWhite);
}
// Only cx shapes the weights; the divisor is the larger of the distances from cx to column 0 and
// to column w − 1.
void CZnImage::GradationCenterToSidesBlackBase(COLORREF color2, COLORREF color1, int cx, int cy) {
  Gradate(*this, GradationShape::CenterToSides, color2, color1, cx, cy, kBlack);
}
void CZnImage::GradationCenterToSidesWhiteBase(COLORREF color2, COLORREF color1, int cx, int cy) {
  Gradate(*this, GradationShape::CenterToSides, color2, color1, cx, cy, kWhite);
}
void CZnImage::GradationCenterToTopBottomBlackBase(COLORREF color2, COLORREF color1, int cx, int cy) {
  Gradate(*this, GradationShape::CenterToTopBottom, color2, color1, cx, cy, kBlack);
}
void CZnImage::GradationCenterToTopBottomWhiteBase(COLORREF color2, COLORREF color1, int cx, int cy) {
  Gradate(*this, GradationShape::CenterToTopBottom, color2, color1, cx, cy, kWhite);
}
void CZnImage::GradationSquareBlackBase(COLORREF color2, COLORREF color1, int cx, int cy) {
  Gradate(*this, GradationShape::Square, color2, color1, cx, cy, kBlack);
}
void CZnImage::GradationSquareWhiteBase(COLORREF color2, COLORREF color1, int cx, int cy) {
  Gradate(*this, GradationShape::Square, color2, color1, cx, cy, kWhite);
}

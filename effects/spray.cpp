// The uniform spray: every pixel takes the colour of a random neighbour.
#include <cstddef>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "platform/base/progress.h"

using lumareth::effects::ScatterUniform;

void CZnImage::SprayUniform(int radius) {
  if (!PrepareEffectOutput()) return;
  // rand() % radius needs a radius of at least 1 (washi can ask for 0 on a
  // small picture): nothing to scatter then.
  if (radius < 1) {
    KeepBase();
    return;
  }
  const auto stride = static_cast<std::size_t>(Stride());
  ScatterUniform(
      height, width, radius,
      [&](int row, int col, int srcRow, int srcCol) {
        const BYTE* in = basePixels + static_cast<std::size_t>(srcRow) * stride + static_cast<std::size_t>(srcCol) * 3;
        BYTE* out = pixels + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(col) * 3;
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      },
      [](int) { ProgressStep(); });
}

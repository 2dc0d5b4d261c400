// The uniform spray: every pixel takes the colour of a random neighbour.
#include <cstddef>

#include "effects/effect_contract.h"
#include "image/zn_image.h"
#include "platform/base/crt_random.h"
#include "platform/base/progress.h"

using lumareth::effects::PickDisplaced;
using lumareth::effects::ReseedGenerator;

void CZnImage::SprayUniform(int radius) {
  if (!PrepareEffectOutput()) return;
  // rand() % radius needs a radius of at least 1 (washi can ask for 0 on a
  // small picture): nothing to scatter then.
  if (radius < 1) {
    KeepBase();
    return;
  }
  ReseedGenerator();
  const int half = radius / 2;
  const int stride = Stride();
  for (int r = 0; r < height; ++r) {
    BYTE* out = pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride);
    for (int x = 0; x < width; ++x) {
      // Two draws for every pixel, the row offset first, even where no source
      // is found: pixel n always takes draws 2n + 1 and 2n + 2.
      const int dy = CrtRand() % radius - half;
      const int dx = CrtRand() % radius - half;
      int srcRow = 0;
      int srcCol = 0;
      if (!PickDisplaced(r, x, dy, dx, height, width, srcRow, srcCol)) continue;
      const BYTE* in = basePixels + static_cast<std::size_t>(srcRow) * static_cast<std::size_t>(stride) +
                       static_cast<std::size_t>(srcCol) * 3;
      out[x * 3] = in[0];
      out[x * 3 + 1] = in[1];
      out[x * 3 + 2] = in[2];
    }
    ProgressStep();
  }
}

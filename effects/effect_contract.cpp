/*
 * Builds the strength-scaled metallic tone table and gives CZnImage the shared effect steps:
 * readying the output plane, copying the base into it, and sorting bytes.
 */
#include "effects/effect_contract.h"

#include <algorithm>
#include <cstring>

#include "image/zn_image.h"

namespace lumareth::effects {

std::array<BYTE, 256> MetalTable(int k) {
  std::array<BYTE, 256> table{};
  for (int v = 0; v < 256; ++v) {
    // Example: v = 0 gives curve 219 and drop 36 × k / 10, so k = 10 stores 219 and k = 70 stores
    // 3.
    const long long drop = static_cast<long long>(255 - MetalCurve(v)) * k / 10;
    table[static_cast<std::size_t>(v)] = static_cast<BYTE>(std::clamp<long long>(255 - drop, 0, 255));
  }
  return table;
}

}  // namespace lumareth::effects

bool CZnImage::PrepareEffectOutput() {
  if (width <= 0 || height <= 0 || !basePixels) return false;
  // The output plane is allocated only when none exists yet.
  if (!pixels) pixels = NewPlane(true);
  return true;
}

void CZnImage::KeepBase() {
  // The copy is skipped when the output plane is the base itself.
  if (pixels && basePixels && pixels != basePixels)
    std::memcpy(pixels, basePixels, static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height));
}

void CZnImage::SortBytes(BYTE* buffer, int first, int last) {
  // Quicksort around the middle byte; the recursion takes the left part, the
  // loop the right one.
  while (first < last) {
    const BYTE pivot = buffer[(first + last) / 2];
    int i = first;
    int j = last;
    while (i <= j) {
      while (buffer[i] < pivot) ++i;
      while (buffer[j] > pivot) --j;
      if (i <= j) {
        std::swap(buffer[i], buffer[j]);
        ++i;
        --j;
      }
    }
    // first and last are inclusive bounds.
    if (first < j) SortBytes(buffer, first, j);
    first = i;
  }
}
